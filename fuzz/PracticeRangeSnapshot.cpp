// Whole-game snapshots received from outside, restored into the practice
// range: the first byte of an input chooses the snapshot kind (bit 0: kind
// 2, else kind 1); the rest is the task part of a tree holding the activity
// registry, the collision manager, the turn logic, the weapon manager with
// its pools (two practice targets placed, one of them hit), the target
// cursor and the practice range, adjusting the wind. A restore either takes
// or leaves the whole input; after it the tree is stepped (the targets drop
// and burst), the range takes a pad and the tree is written again. The tree
// is brought back as built for the next input.
//
// With the environment variable ZYM_PRACTICE_RANGE_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "battle/FiringRange.h"
#include "battle/TargetMan.h"
#include "battle/WeaponTarget.h"
#include "data/CommonGameData.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/TurnLogic.h"

namespace PracticeRangeSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
// The game data the turn logic's teams are set up from: no game slots.
std::unique_ptr<CommonGameData> s_pData;

void BuildTree() {
  s_pData.reset();
  s_pData = std::make_unique<CommonGameData>();
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  ActivityMan::s_ActiveHandleID = 0;
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<ActivityMan>(pRoot);
  Fuzz::AddTask<CollisionMan>(pRoot);
  Fuzz::AddTask<TurnLogic>(pRoot)->m_uTurnCounter = 3;
  // The manager makes its pools from the built classes.
  WeaponMan* pMan = Fuzz::AddTask<WeaponMan>(pRoot);
  XVector3 first = {20.0f, 30.0f, 0.0f};
  XVector3 second = {40.0f, 10.0f, 0.0f};
  pMan->PlaceTarget(first);
  pMan->PlaceTarget(second);
  TaskObject* pHit = pMan->GetPoolObject(WeaponMan::kPoolWeaponTargets, 1);
  if (pHit && pHit->GetClass()->IsA(&WeaponTarget::c_class))
    static_cast<WeaponTarget*>(pHit)->AddPendingDamage(1, false, false);
  Fuzz::AddTask<TargetMan>(pRoot);
  FiringRange* pRange = Fuzz::AddTask<FiringRange>(pRoot);
  pRange->AdjustWind();
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_PRACTICE_RANGE_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  // Whole parts of the tree must fit: the weapon manager's pools of rounds
  // make a kind-1 part of 150 to 450 KB.
  if (size < 1 || size > 1048576) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (uint32_t step = 1; step <= 4; ++step) s_pTaskMan->LogicUpdate(step * 16);
    if (FiringRange* pRange = FiringRange::c_pTheInstance) {
      pRange->AdjustWind();
      pRange->m_Pad.m_uPressed = FiringRange::kPadRight;
      pRange->ProcessInput(80, 0, 0);
      pRange->AddTargets();
      if (TargetMan* pCursor = TargetMan::c_pTheInstance) pCursor->m_iLastResult = TargetMan::kResultChosen;
      s_pTaskMan->LogicUpdate(96);
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(112);
  }
  return 0;
}

}  // namespace PracticeRangeSnapshotFuzz

ZYM_FUZZ_TARGET(PracticeRangeSnapshot, PracticeRangeSnapshotFuzz::TestOneInput, PracticeRangeSnapshotFuzz::Initialize);
