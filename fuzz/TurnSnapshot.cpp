// Whole-game snapshots received from outside, restored into the in-game
// root and the turn logic: the first byte of an input chooses the snapshot
// kind (bit 0: kind 2, else kind 1); the rest is the task part of a tree
// holding a game root and a turn logic. A restore either takes or leaves the
// whole input; after it the turn logic answers its timer and the wind, runs
// its timer and countdown a few updates, and both records are written
// again. The tree is brought back as built for the next input.
//
// With the environment variable ZYM_TURN_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "XMath/XMathUnit.h"
#include "XNet/XNetUnit.h"
#include "shell/PlobsVAZStartup.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/GameLogic.h"
#include "turns/TurnLogic.h"

namespace TurnSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;

// root: the game root (never initialised, so it creates no managers), then
// the turn logic in the middle of a turn.
void BuildTree() {
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  GameLogic* pLogic = ZymCreate<GameLogic>();
  s_pTaskMan->AddChild(pRoot, pLogic);
  TurnLogic* pTurn = ZymCreate<TurnLogic>();
  pTurn->m_eMainState = TurnLogic::HotSeat;
  pTurn->m_uTurnTimer = 4000;
  pTurn->m_fWind = 0.5f;
  s_pTaskMan->AddChild(pRoot, pTurn);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_TURN_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    // The tree is not stepped after the restore: a restored root in its
    // landscape choice would start a game.
    if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) {
      (void)pTurn->GetCurrentTimer();
      (void)GameLogic::GetWindSpeed();
      for (int step = 0; step < 4; ++step) {
        pTurn->UpdateCurrentTimer();
        pTurn->PlayCountdownTimerSounds();
      }
      // The turn's records written again.
      std::vector<uint8_t> again(pTurn->GetDataSize());
      SnapshotWriter out(again.data(), (uint32_t)again.size());
      pTurn->SnapshotTo(out);
      if (GameLogic* pLogic = GameLogic::c_pTheInstance) {
        std::vector<uint8_t> root(pLogic->GetDataSize());
        SnapshotWriter rootOut(root.data(), (uint32_t)root.size());
        pLogic->SnapshotTo(rootOut);
      }
    }
  }
  return 0;
}

}  // namespace TurnSnapshotFuzz

ZYM_FUZZ_TARGET(TurnSnapshot, TurnSnapshotFuzz::TestOneInput, TurnSnapshotFuzz::Initialize);
