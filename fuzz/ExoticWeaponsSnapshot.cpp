// Whole-game snapshots received from outside, restored into the battle
// weapons with records of their own: the first byte of an input chooses the
// snapshot kind (bit 0: kind 2, else kind 1); the rest is the task part of a
// tree holding the activity registry, the collision manager, the turn
// logic, the weapon manager with its pools and single rounds (among them a
// homing missile in flight, a holy hand grenade counting down, a kamikaze
// and a dragon ball in flight, and two flames, one flying, one settled and
// burning the land) and the target cursor, targeting. A restore either
// takes or leaves the whole input; after it the tree is stepped (flights,
// homing, countdowns, burning, cursor), the cursor takes a pad and the tree
// is written again. The tree is brought back as built for the next input.
//
// With the environment variable ZYM_EXOTIC_WEAPONS_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "battle/DragonBallRound.h"
#include "battle/Flame.h"
#include "battle/HolyHandGrenadeRound.h"
#include "battle/HomingRound.h"
#include "battle/KamikazeRound.h"
#include "battle/TargetMan.h"
#include "data/CommonGameData.h"
#include "golf/WeaponMan.h"
#include "input/GamePad.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/TurnLogic.h"

namespace ExoticWeaponsSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
// The game data the turn logic's teams are set up from: no game slots.
std::unique_ptr<CommonGameData> s_pData;

void Launch(Round* p, float x, float y, float vx, float vy) {
  XVector3 start = {x, y, 0.0f};
  p->ResetRound(0, start, false, false);
  p->SetVelocity(vx, vy, false);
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
  pMan->SetTargetPosition(XVector3{40.0f, 30.0f, 0.0f});
  if (Round* p = pMan->GetSingleRound(HomingRound::kWeaponId)) Launch(p, 10.0f, 30.0f, 40.0f, 5.0f);
  if (Round* p = pMan->GetSingleRound(HolyHandGrenadeRound::kWeaponId)) {
    Launch(p, 20.0f, 10.0f, 0.0f, 0.0f);
    if (p->GetClass()->IsA(&HolyHandGrenadeRound::c_class))
      static_cast<HolyHandGrenadeRound*>(p)->m_uExplosionTime = 1500;
  }
  if (Round* p = pMan->GetSingleRound(KamikazeRound::kWeaponId)) Launch(p, 30.0f, 20.0f, 30.0f, 0.0f);
  if (Round* p = pMan->GetSingleRound(DragonBallRound::kWeaponId)) Launch(p, 40.0f, 20.0f, -20.0f, 0.0f);
  TaskObject* pFirst = pMan->GetPoolObject(WeaponMan::kPoolFlames, 0);
  TaskObject* pSecond = pMan->GetPoolObject(WeaponMan::kPoolFlames, 1);
  if (pFirst && pFirst->GetClass()->IsA(&Flame::c_class))
    static_cast<Flame*>(pFirst)->CreateFlame(XVector3{50.0f, 40.0f, 0.0f}, XVector3{3.0f, 10.0f, 0.0f}, 2);
  if (pSecond && pSecond->GetClass()->IsA(&Flame::c_class)) {
    Flame* pSettled = static_cast<Flame*>(pSecond);
    pSettled->CreateFlame(XVector3{60.0f, 5.0f, 0.0f}, XVector3{0.0f, 0.0f, 0.0f}, 4);
    pSettled->ChangeState(Flame::FLAME_SETTLED);
    pSettled->StartBurningLand();
  }
  TargetMan* pTargets = Fuzz::AddTask<TargetMan>(pRoot);
  pTargets->StartTargeting(false);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_EXOTIC_WEAPONS_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 1048576) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (uint32_t step = 1; step <= 4; ++step) s_pTaskMan->LogicUpdate(step * 16);
    if (TargetMan* pTargets = TargetMan::c_pTheInstance) {
      GamePad pad;
      pad.m_uHeld = TargetMan::kPadLeft | TargetMan::kPadUp;
      pad.m_uPressed = TargetMan::kPadCross | TargetMan::kPadTriangle;
      if (pTargets->IsTargeting()) pTargets->ProcessTargetInput(pad);
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(80);
  }
  return 0;
}

}  // namespace ExoticWeaponsSnapshotFuzz

ZYM_FUZZ_TARGET(ExoticWeaponsSnapshot, ExoticWeaponsSnapshotFuzz::TestOneInput, ExoticWeaponsSnapshotFuzz::Initialize);
