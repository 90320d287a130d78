// Whole-game snapshots received from outside, restored into the teams: the
// first byte of an input chooses the snapshot kind (bit 0: kind 2, else
// kind 1); the rest is the task part of a tree holding the team logic set
// up for three teams in two allied groups. A restore either takes or leaves
// the whole input; after it the teams are updated, asked for the next
// creatures in every game kind the order of play knows (battle, hot-seat
// golf and other golf), their ammunition, times and medal counters are
// worked, and the tree is written again. The tree is brought back as
// built for the next input.
//
// With the environment variable ZYM_TEAM_SNAPSHOT_SEEDS set to a folder,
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
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "shell/PlobsVAZStartup.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/TeamLogic.h"

namespace TeamLogicSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
CommonGameData* s_pGameData = nullptr;

// The game slots: three teams of 2, 1 and 3 creatures, the first two
// allied.
void SetUpGameData() {
  s_pGameData = new CommonGameData();
  ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
  pScheme->SetPlobHealth(100);
  CommonGameData::SetScheme(pScheme.Get());
  const uint8_t plobs[3] = {2, 1, 3};
  const uint8_t groups[3] = {1, 1, 2};
  for (uint32_t i = 0; i < 3; ++i) {
    ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
    pTeam->SetNumPlobs(plobs[i]);
    pTeam->SetAlliedGroup(groups[i]);
    s_pGameData->AppendGameSlot(pTeam.Get(), 0, "T");
  }
  s_pGameData->CompleteFrontendToGameData();
}

void BuildTree() {
  if (!s_pGameData) SetUpGameData();
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  TeamLogic* pTeams = ZymCreate<TeamLogic>();
  pTeams->Initialize();
  s_pTaskMan->AddChild(pRoot, pTeams);
  CommonGameData::SetLogicType(0);
  pTeams->InitialiseTeams();
  pTeams->GetNextPlob(false);
  pTeams->GetNextPlob(false);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

// Works every operation that reads the restored records.
void Exercise(TeamLogic* pTeams) {
  const uint32_t kinds[3][2] = {{0, 0}, {4, 2}, {4, 1}};
  for (const auto& kind : kinds) {
    CommonGameData::SetLogicType(kind[0]);
    s_pGameData->GetGameData().m_nRuvaGameType = kind[1];
    for (int i = 0; i < 3; ++i) pTeams->GetNextPlob(false);
  }
  CommonGameData::SetLogicType(0);
  s_pGameData->GetGameData().m_nRuvaGameType = 0;
  for (uint32_t team = 0; team < TeamLogic::kMaxTeams + 1; ++team) {
    pTeams->IncreaseAmmo(team, team * 13, 3);
    pTeams->ReduceAmmo(team, team * 13);
    pTeams->UpdateCurrentTeamTimer();
    pTeams->ReachedExitPoint(team);
    pTeams->GetNumLivePlobs(team);
    pTeams->GetPlobIndex(team, team);
    pTeams->IsTeamLocal(team);
  }
  pTeams->GetCurrentPlayerID();
  pTeams->IsCurrentTeamLocal();
  pTeams->UpdateMedalsPostTurn();
  pTeams->UpdateMedalsPostRound();
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_TEAM_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (int step = 0; step < 2; ++step) s_pTaskMan->LogicUpdate(0);
    if (TeamLogic* pTeams = TeamLogic::c_pTheInstance) Exercise(pTeams);
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
  }
  return 0;
}

}  // namespace TeamLogicSnapshotFuzz

ZYM_FUZZ_TARGET(TeamLogicSnapshot, TeamLogicSnapshotFuzz::TestOneInput, TeamLogicSnapshotFuzz::Initialize);
