// Whole-game snapshots received from outside, restored into the held
// weapon: the first byte of an input chooses the snapshot kind (bit 0:
// kind 2, else kind 1); the rest is the task part of a tree holding the
// collision manager and the weapon manager with its held weapon (armed with
// the golf ball, the iron in hand, fire held) and a round in the golf
// ball's place. A restore either takes or leaves the whole input; after it
// the held weapon's state machine runs over whatever was restored (firing,
// bursts, waiting for rounds in flight), the fire button is pressed and let
// go, the aim is set and the tree is written again. The tree is brought back as
// built for the next input.
//
// With the environment variable ZYM_HELD_WEAPON_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and
// exits.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "golf/Round.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace HeldWeaponSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;

class BallWeaponMan : public WeaponMan {
 public:
  void PlaceBall(TaskObject* p) { PlaceSingle(kNumSingles - 1, p); }
};

// root: the collision manager, the weapon manager (the held weapon its
// first child), then the round in the golf ball's place.
void BuildTree() {
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  XApp::SSRCreateLogicalState(1);
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<CollisionMan>(pRoot);
  BallWeaponMan* pMan = Fuzz::AddTask<BallWeaponMan>(pRoot);
  Round* pBall = Fuzz::AddTask<Round>(pRoot);
  pBall->m_pWeaponData = pMan->GetWeaponData(kWeaponId_RuvaBall);
  pMan->PlaceBall(pBall);
  pMan->SetCurrentClub(1, false);
  if (Weapon* pHeld = pMan->GetWeapon()) {
    pHeld->ResetWeapon(kWeaponId_RuvaBall);
    pHeld->SetPosition(XVector3{20.0f, 40.0f, 0.0f});
    pHeld->SetAimAngle(30.0f);
    pHeld->SetPowerLevel(0.7f);
    pHeld->HandleFireButton(true);
    s_pTaskMan->LogicUpdate(0);
  }
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_HELD_WEAPON_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  // Whole parts of the tree must fit: the weapon manager's pools of rounds
  // make a kind-1 part of 150 to 450 KB.
  if (size < 1 || size > 1048576) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    WeaponMan* pMan = WeaponMan::c_pTheInstance;
    Weapon* pHeld = pMan ? pMan->GetWeapon() : nullptr;
    if (pHeld) pHeld->PostRestoreSnapshot();
    for (uint32_t step = 1; step <= 4; ++step) s_pTaskMan->LogicUpdate(step * 16);
    if (pHeld) {
      pHeld->HandleFireButton(false);
      pHeld->SetAimAngle(45.0f);
      pHeld->HandleFireButton(true);
      pHeld->GetNumShots();
      pHeld->TurnEnded();
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(80);
  }
  return 0;
}

}  // namespace HeldWeaponSnapshotFuzz

ZYM_FUZZ_TARGET(HeldWeaponSnapshot, HeldWeaponSnapshotFuzz::TestOneInput, HeldWeaponSnapshotFuzz::Initialize);
