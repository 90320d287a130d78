// Whole-game snapshots received from outside, restored into the direct-fire
// rounds: the first byte of an input chooses the snapshot kind (bit 0:
// kind 2, else kind 1); the rest is the task part of a tree holding the
// activity registry, the collision manager, the turn logic and the weapon
// manager with its pools and single rounds, among them a shotgun about to
// blast, an uzi in the middle of its burst, a bat and a prod that have
// struck and a fire punch under way. A restore either takes or leaves the
// whole input; after it the tree is stepped (blasts, bullets, swings, the
// rounds' ends) and written again. The tree is brought back as built for
// the next input.
//
// With the environment variable ZYM_DIRECT_FIRE_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "battle/BaseballBatRound.h"
#include "battle/FirePunchRound.h"
#include "battle/ProdRound.h"
#include "battle/ShotgunRound.h"
#include "battle/UziRound.h"
#include "data/CommonGameData.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/TurnLogic.h"

namespace DirectFireSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
// The game data the turn logic's teams are set up from: no game slots.
std::unique_ptr<CommonGameData> s_pData;

// The weapon's round fired from the point at the angle (radians).
Round* Fire(WeaponMan* pMan, int32_t weapon, float x, float y, float angle) {
  Round* p = pMan->GetSingleRound(weapon);
  if (!p) return nullptr;
  XVector3 start = {x, y, 0.0f};
  p->ResetRound(0, start, false, false);
  p->SetOrientation(XVector3{0.0f, 0.0f, angle}, true, false);
  return p;
}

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
  // The manager makes its pools and single rounds from the built classes.
  WeaponMan* pMan = Fuzz::AddTask<WeaponMan>(pRoot);
  Fire(pMan, ShotgunRound::kWeaponId, 10.0f, 20.0f, 3.1f);
  if (Round* p = Fire(pMan, UziRound::kWeaponId, 20.0f, 20.0f, 2.8f); p && p->GetClass()->IsA(&UziRound::c_class)) {
    static_cast<UziRound*>(p)->m_BulletsLeft = 12;
    static_cast<UziRound*>(p)->m_StepsToNextBullet = 2;
  }
  if (Round* p = Fire(pMan, BaseballBatRound::kWeaponId, 30.0f, 20.0f, 0.0f);
      p && p->GetClass()->IsA(&BaseballBatRound::c_class))
    static_cast<BaseballBatRound*>(p)->m_bFired = 1;
  if (Round* p = Fire(pMan, ProdRound::kWeaponId, 40.0f, 20.0f, 0.0f); p && p->GetClass()->IsA(&ProdRound::c_class))
    static_cast<ProdRound*>(p)->m_bFired = 1;
  if (Round* p = Fire(pMan, FirePunchRound::kWeaponId, 50.0f, 20.0f, 0.0f);
      p && p->GetClass()->IsA(&FirePunchRound::c_class))
    static_cast<FirePunchRound*>(p)->m_bStarted = 1;
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_DIRECT_FIRE_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  // Whole parts of the tree must fit: the weapon manager's pools of rounds
  // make a kind-1 part of 150 to 450 KB.
  if (size < 1 || size > 1048576) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (uint32_t step = 1; step <= 6; ++step) s_pTaskMan->LogicUpdate(step * 16);
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(2000);
  }
  return 0;
}

}  // namespace DirectFireSnapshotFuzz

ZYM_FUZZ_TARGET(DirectFireSnapshot, DirectFireSnapshotFuzz::TestOneInput, DirectFireSnapshotFuzz::Initialize);
