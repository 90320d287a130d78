// Whole-game snapshots received from outside, restored into the explosion
// manager and the golf mine: the first byte of an input chooses the
// snapshot kind (bit 0: kind 2, else kind 1); the rest is the task part of
// a tree holding the activity registry, the collision manager, the weapon
// manager, the explosion manager with three live explosions and a golf
// mine that has armed and been triggered by a spectator. A restore either
// takes or leaves the whole input; after it the tree is stepped (the
// explosions end and move, the mine ticks, arms, triggers and detonates
// over whatever was restored), a further explosion goes off, the mine is
// launched again, and the tree is written again. The tree is brought back as
// built for the next input.
//
// With the environment variable ZYM_EXPLOSION_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and
// exits.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "creatures/ExplosionMan.h"
#include "golf/RuvaMineRound.h"
#include "golf/WeaponMan.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace ExplosionSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;

// The manager whose golf-mine place the fuzzed tree fills with its mine.
class SeededWeaponMan : public WeaponMan {
 public:
  void PlaceMine(TaskObject* p) { PlaceSingle(kNumSingles - 2, p); }
};

// root: the registry, the collision manager, the weapon manager, the
// explosion manager, a spectator and the mine.
void BuildTree() {
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<ActivityMan>(pRoot);
  Fuzz::AddTask<CollisionMan>(pRoot);
  SeededWeaponMan* pWeapons = Fuzz::AddTask<SeededWeaponMan>(pRoot);
  WeaponData& mine = *pWeapons->GetWeaponData(kWeaponId_RuvaMine);
  mine.SetDefaultWeaponData(kWeaponId_RuvaMine);
  mine.m_round.fFuseTime = 1.0f;
  ExplosionMan* pMan = Fuzz::AddTask<ExplosionMan>(pRoot);

  CollidableEntity* pSpectator = Fuzz::AddTask<CollidableEntity>(pRoot);
  pSpectator->SetPosition(60.0f, 40.0f, false);
  CollisionVolume v;
  v.m_fHalfWidth = v.m_fHalfHeight = v.m_fRadius = 1.0f;
  v.m_vCentre = XVector3{60.0f, 40.0f, 0.0f};
  pSpectator->AddCollisionVolume(v);
  pSpectator->SetCollisionClass(0x20000);
  pSpectator->SetAtRest(true);

  RuvaMineRound* pMine = Fuzz::AddTask<RuvaMineRound>(pRoot);
  pWeapons->PlaceMine(pMine);
  XVector3 at = {55.0f, 40.0f, 0.0f};
  pMine->ResetRound(0, at, false, false);
  pMine->m_fGravityFactor = 0.0f;
  pMine->SetAtRest(true);
  for (uint32_t t = 0; t <= 3024; t += 16) pMine->LogicUpdate(t);

  pMan->LogicUpdate(3024);
  ExplosionData d;
  d.m_fOuterDamageRadius = 10.0f;
  d.m_fInnerDamageRadius = 2.0f;
  d.m_fMaxDamage = 40.0f;
  d.m_fOuterPushRadius = 8.0f;
  d.m_fMaxPush = 50.0f;
  d.m_uGraphicsFlag = 1;
  for (float x : {10.0f, 100.0f, 200.0f}) {
    d.m_fCentreX = x;
    d.m_fCentreY = 20.0f;
    pMan->Explosion(&d, nullptr);
  }
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_EXPLOSION_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  // Whole parts of the tree must fit: the weapon manager's pools of rounds
  // make a kind-1 part of 150 to 450 KB.
  if (size < 1 || size > 1048576) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (uint32_t step = 1; step <= 8; ++step) s_pTaskMan->LogicUpdate(3024 + step * 500);
    if (ExplosionMan* pMan = ExplosionMan::c_pTheInstance) {
      ExplosionData d;
      d.m_fOuterDamageRadius = 30.0f;
      d.m_fOuterPushRadius = 30.0f;
      d.m_fMaxPush = 10.0f;
      d.m_fCentreX = 55.0f;
      d.m_fCentreY = 40.0f;
      pMan->Explosion(&d, nullptr);
      pMan->PlaySound();
    }
    if (WeaponMan* pWeapons = WeaponMan::c_pTheInstance) {
      Round* pRound = pWeapons->GetRuvaMineRound();
      if (pRound && pRound->GetClass()->IsA(&RuvaMineRound::c_class)) {
        XVector3 at = {30.0f, 40.0f, 0.0f};
        pRound->ResetRound(8000, at, false, false);
      }
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(8016);
  }
  return 0;
}

}  // namespace ExplosionSnapshotFuzz

ZYM_FUZZ_TARGET(ExplosionSnapshot, ExplosionSnapshotFuzz::TestOneInput, ExplosionSnapshotFuzz::Initialize);
