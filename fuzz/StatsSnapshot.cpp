// Whole-game snapshots received from outside, restored into the match
// statistics: the first byte of an input chooses the snapshot kind (bit 0:
// kind 2, else kind 1); the rest is the task part of a tree holding the
// statistics manager. A restore either takes or leaves the whole input;
// after it (the restore works the awards out again) the restored turn
// counters are closed into the totals of a fixed set of creatures and
// teams, the result lines are built and the tree is written again. The
// tree is brought back as built for the next input.
//
// With the environment variable ZYM_STATS_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "XMath/XMathUnit.h"
#include "XNet/XNetUnit.h"
#include "creatures/api/CreaturesFallback.h"
#include "scoring/StatsMan.h"
#include "shell/PlobsVAZStartup.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/api/TurnsFallback.h"

namespace StatsSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;

// Five creatures over three teams (the fourth team has none), the second
// creature current.
class Creatures : public CreaturesFallback {
 public:
  uint32_t GetNumPlobs() override { return kPlobs; }
  int32_t GetCurrentPlobId() override { return 1; }
  uint32_t* GetPlobStats(uint32_t id) override { return id < kPlobs ? m_Stats[id] : nullptr; }
  bool HasPlobWalked(uint32_t id) override { return id == 1; }
  bool IsPlobInPlay(uint32_t id) override { return id != 3; }
  uint32_t GetPlobSpeechBank(uint32_t) override { return 0; }
  uint32_t GetPlobTeam(uint32_t id) override { return id % 3; }

  static constexpr uint32_t kPlobs = 5;
  uint32_t m_Stats[kPlobs][StatsMan::kNumStats] = {};
};

Creatures s_Creatures;

class Teams : public TurnsFallback {
 public:
  bool HasTeamLogic() override { return true; }
  uint32_t GetNumTeams() override { return 4; }
};

Teams s_Teams;

void BuildTree() {
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  StatsMan* pStats = ZymCreate<StatsMan>();
  pStats->Initialize();
  s_pTaskMan->AddChild(s_pTaskMan->GetRootTask(), pStats);
  for (uint32_t k = 0; k < StatsMan::kNumStats; ++k) pStats->SetTurnStat(k, k * 3 + 1);
  for (uint32_t id = 0; id < Creatures::kPlobs; ++id)
    for (uint32_t k = 0; k < StatsMan::kNumStats; ++k) s_Creatures.m_Stats[id][k] = (id + 1) * (k + 2);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XMathStartup();
  XCtrStartup();
  XNetStartup();
  XAppStartup();
  PlobsVAZStartup();
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  XApp::SSRCreateLogicalState(1);
  g_Creatures.Register(&s_Creatures);
  g_Turns.Register(&s_Teams);
  Fuzz::StartEngine(Fuzz::ClassInit::kWhenUsed, "ZYM_STATS_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    if (StatsMan* pStats = StatsMan::c_pTheInstance) {
      pStats->EndCurrentTurn();
      uint32_t count = 0;
      const StatsMan::Stat* pList = nullptr;
      pStats->GetStats(count, pList);
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
  }
  return 0;
}

}  // namespace StatsSnapshotFuzz

ZYM_FUZZ_TARGET(StatsSnapshot, StatsSnapshotFuzz::TestOneInput, StatsSnapshotFuzz::Initialize);
