// Whole-game snapshots received from outside, restored into the battle's
// projectile rounds: the first byte of an input chooses the snapshot kind
// (bit 0: kind 2, else kind 1); the rest is the task part of a tree holding
// the activity registry, the collision manager and the weapon manager with
// its pools and single rounds (every battle round class), in which a banana
// bomb has burst into its bananas, a cluster bomb and a grenade fly, and a
// dynamite stick lies still. A restore either takes or leaves the whole
// input; after it the tree is stepped (fuses, bursts from the restored
// pools, explosions and endings over whatever was restored), the bombs'
// fuses are forced, the rounds are launched again, and the tree is written
// again. The tree is brought back as built for the next input.
//
// With the environment variable ZYM_BATTLE_ROUNDS_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and
// exits.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "golf/Round.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace BattleRoundsSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;

// The battle weapons whose rounds the tree flies, and where.
struct Launch {
  int32_t m_iWeapon;
  float m_fX, m_fY, m_fVx, m_fVy;
};
const Launch kLaunches[] = {
    {4, 20.0f, 40.0f, 10.0f, 20.0f},   // banana bomb
    {3, 40.0f, 40.0f, -5.0f, 15.0f},   // cluster bomb
    {2, 60.0f, 40.0f, 0.0f, 0.0f},     // grenade
    {5, 80.0f, 40.0f, 0.0f, -5.0f},    // dynamite
    {0, 100.0f, 40.0f, 30.0f, 5.0f},   // bazooka
    {36, 120.0f, 60.0f, 50.0f, 0.0f},  // napalm strike
};

Round* LaunchRound(WeaponMan& man, const Launch& l, uint32_t time) {
  Round* p = man.GetRoundOfWeapon(l.m_iWeapon, 0);
  if (!p || !p->GetWeaponData()) return nullptr;
  XVector3 at = {l.m_fX, l.m_fY, 0.0f};
  p->ResetRound(time, at, false, false);
  p->SetVelocity(l.m_fVx, l.m_fVy, false);
  return p;
}

// root: the registry, the collision manager and the weapon manager (its
// rounds below it); the rounds launched and the banana burst.
void BuildTree() {
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  ActivityMan::s_ActiveHandleID = 0;
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<ActivityMan>(pRoot);
  Fuzz::AddTask<CollisionMan>(pRoot);
  WeaponMan* pMan = Fuzz::AddTask<WeaponMan>(pRoot);
  for (const Launch& l : kLaunches) LaunchRound(*pMan, l, 0);
  if (Round* pBanana = pMan->GetRoundOfWeapon(4, 0)) pBanana->TimerExpired(48);
  for (uint32_t t = 16; t <= 160; t += 16) s_pTaskMan->LogicUpdate(t);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_BATTLE_ROUNDS_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 1048576) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (uint32_t t = 176; t <= 800; t += 16) s_pTaskMan->LogicUpdate(t);
    if (WeaponMan* pMan = WeaponMan::c_pTheInstance) {
      // The bombs' fuses, whatever the restored pools hold.
      for (int32_t weapon : {4, 3}) {
        Round* p = pMan->GetRoundOfWeapon(weapon, 0);
        if (p && p->IsInFlight()) p->TimerExpired(816);
      }
      for (const Launch& l : kLaunches) LaunchRound(*pMan, l, 832);
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    for (uint32_t t = 848; t <= 1200; t += 16) s_pTaskMan->LogicUpdate(t);
  }
  return 0;
}

}  // namespace BattleRoundsSnapshotFuzz

ZYM_FUZZ_TARGET(BattleRoundsSnapshot, BattleRoundsSnapshotFuzz::TestOneInput, BattleRoundsSnapshotFuzz::Initialize);
