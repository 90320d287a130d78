// Whole-game snapshots received from outside, restored into the weapon
// manager and its rounds: the first byte of an input chooses the snapshot
// kind (bit 0: kind 2, else kind 1); the rest is the task part of a tree
// holding the collision manager, the weapon manager (with its held weapon)
// and two rounds bound to weapon records (one of them the manager's golf
// ball place). A restore
// either takes or leaves the whole input; after it the tree is stepped (the
// rounds' flights, fuses, countdown and endings over whatever was
// restored), the manager's queries and countdown run, and the tree is
// written again. The tree is brought back as built for the next input.
//
// With the environment variable ZYM_WEAPON_SNAPSHOT_SEEDS set to a folder,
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
#include "golf/Round.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "shell/PlobsVAZStartup.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace WeaponSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;

// The manager whose golf ball place the fuzzed tree fills with a plain
// round (the golf ball's own class is not needed to reach the readers).
class SeededWeaponMan : public WeaponMan {
 public:
  void PlaceBall(TaskObject* p) { PlaceSingle(kNumSingles - 1, p); }
};

// root: the collision manager, the weapon manager, then a grenade in
// flight and the golf ball at rest.
void BuildTree() {
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<CollisionMan>(pRoot);
  SeededWeaponMan* pMan = Fuzz::AddTask<SeededWeaponMan>(pRoot);
  Round* pGrenade = Fuzz::AddTask<Round>(pRoot);
  pGrenade->m_pWeaponData = pMan->GetWeaponData(2);
  XVector3 start = {10.0f, 30.0f, 0.0f};
  pGrenade->ResetRound(0, start, false, false);
  pGrenade->SetVelocity(20.0f, 10.0f, false);
  Round* pBall = Fuzz::AddTask<Round>(pRoot);
  pBall->m_pWeaponData = pMan->GetWeaponData(kWeaponId_RuvaBall);
  pMan->PlaceBall(pBall);
  pMan->SetCurrentClub(1, false);
  pMan->SetTargetPosition(XVector3{5.0f, 6.0f, 0.0f});
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_WEAPON_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  // Whole parts of the tree must fit: the weapon manager's pools of rounds
  // make a kind-1 part of 150 to 450 KB.
  if (size < 1 || size > 1048576) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (uint32_t step = 1; step <= 4; ++step) s_pTaskMan->LogicUpdate(step * 16);
    if (WeaponMan* pMan = WeaponMan::c_pTheInstance) {
      pMan->GetCurrentActiveRound();
      pMan->GetRuvaRound();
      pMan->UpdateNumberSprites();
      pMan->PostRestoreSnapshot();
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(80);
  }
  return 0;
}

}  // namespace WeaponSnapshotFuzz

ZYM_FUZZ_TARGET(WeaponSnapshot, WeaponSnapshotFuzz::TestOneInput, WeaponSnapshotFuzz::Initialize);
