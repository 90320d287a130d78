// Whole-game snapshots received from outside, restored into the projectile
// rounds and the golf ball: the first byte of an input chooses the snapshot
// kind (bit 0: kind 2, else kind 1); the rest is the task part of a tree
// holding the collision manager, the weapon manager, a projectile round in
// flight and the golf ball in flight with its parachute open (the manager's
// golf ball). A restore either takes or leaves the whole input; after it the
// tree is stepped (flights, bounces, the canopy's state machine, rest and
// fuse handling over whatever was restored), the ball rebuilds its visuals,
// takes a simulated step and is reset for a new stroke, and the tree is
// written again. The tree is brought back as built for the next input.
//
// With the environment variable ZYM_BALL_SNAPSHOT_SEEDS set to a folder,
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
#include "golf/ProjectileRound.h"
#include "golf/RuvaBallRound.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "shell/PlobsVAZStartup.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace BallSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;

// The manager whose golf ball place the fuzzed tree fills with its ball.
class SeededWeaponMan : public WeaponMan {
 public:
  void PlaceBall(TaskObject* p) { PlaceSingle(kNumSingles - 1, p); }
};

// root: the collision manager, the weapon manager, then a grenade and the
// golf ball, both flying.
void BuildTree() {
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<CollisionMan>(pRoot);
  SeededWeaponMan* pMan = Fuzz::AddTask<SeededWeaponMan>(pRoot);
  WeaponData& ball = *pMan->GetWeaponData(kWeaponId_RuvaBall);
  ball.SetDefaultWeaponData(kWeaponId_RuvaBall);
  ball.m_fGravityFactor = 1.0f;
  pMan->GetWeaponData(2)->SetDefaultWeaponData(2);

  ProjectileRound* pGrenade = Fuzz::AddTask<ProjectileRound>(pRoot);
  pGrenade->m_pWeaponData = pMan->GetWeaponData(2);
  XVector3 start = {10.0f, 30.0f, 0.0f};
  pGrenade->ResetRound(0, start, false, false);
  pGrenade->SetVelocity(20.0f, 10.0f, false);
  pGrenade->m_uBounceCount = 2;

  RuvaBallRound* pBall = Fuzz::AddTask<RuvaBallRound>(pRoot);
  pMan->PlaceBall(pBall);
  XVector3 tee = {30.0f, 20.0f, 0.0f};
  pBall->ResetRound(0, tee, false, false);
  pBall->SetVelocity(40.0f, 60.0f, false);
  pBall->UtilityParachuteOpen();
  pBall->UtilityParachuteUpdate(16);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_BALL_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  // Whole parts of the tree must fit: the weapon manager's pools of rounds
  // make a kind-1 part of 150 to 450 KB.
  if (size < 1 || size > 1048576) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (uint32_t step = 1; step <= 4; ++step) s_pTaskMan->LogicUpdate(step * 16);
    if (WeaponMan* pMan = WeaponMan::c_pTheInstance) {
      Round* pRound = pMan->GetRuvaBallRound();
      if (pRound && pRound->GetClass()->IsA(&RuvaBallRound::c_class)) {
        RuvaBallRound* pBall = static_cast<RuvaBallRound*>(pRound);
        pBall->PostRestoreSnapshot();
        pBall->GraphicUpdate(80);
        pBall->UtilityParachuteUpdate(96);
        pBall->m_uRoundFlags |= Round::kSimulation;
        pBall->RunSimulation(112);
        XVector3 tee = {30.0f, 20.0f, 0.0f};
        pBall->m_uRoundFlags &= ~Round::kSimulation;
        pBall->ResetRound(128, tee, false, false);
      }
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(144);
  }
  return 0;
}

}  // namespace BallSnapshotFuzz

ZYM_FUZZ_TARGET(BallSnapshot, BallSnapshotFuzz::TestOneInput, BallSnapshotFuzz::Initialize);
