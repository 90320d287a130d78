// The weapon manager's battle objects: taking entries from the pools (and
// reusing the oldest), placing mines, electromagnets, sentry guns, targets
// and flames, the landscape's placements at the start of a game, waking
// objects near a point, the electromagnets' combined force and the
// Armageddon meteor shower.
#include <algorithm>
#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "backdrop/api/IBackdrop.h"
#include "base/PlobsVAZUnit.h"
#include "battle/api/IBattleObjects.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "core/GameOptions.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "golf/Round.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/TaskMan.h"

namespace {

constexpr float kBattlePi = 3.14159265f;
constexpr float kBattleDegreesToRadians = kBattlePi / 180.0f;
// Placement record kinds that the manager places.
constexpr uint32_t kRecordMine = 3;
constexpr uint32_t kRecordFlames = 5;
constexpr uint32_t kRecordElectromagnet = 6;
constexpr uint32_t kRecordSentryGun = 7;
constexpr uint32_t kRecordTarget = 8;
// A record parameter of -1 stands for "not given"; PlaceFromRecords swaps it for a default before
// the value is used as a count, a mode or a health.
constexpr int32_t kUnset = -1;
// The collision class of mines, kept clear of random electromagnets.
constexpr uint32_t kClassMine = 0x80;
constexpr uint32_t kMeteorSound = 0;
constexpr uint32_t kFlameKindRandomFire = 5;
// A shower's first meteor falls this long after the start.
constexpr uint32_t kFirstMeteorDelay = 2000;
constexpr uint32_t kArmageddonZoomLevel = 2;
// Caps the pull or push of a single magnet, since a force that falls with the square of the
// distance would otherwise grow without limit close to it.
constexpr float kMaxMagnetForce = 1000.0f;
constexpr float kMinMagnetStrength = 0.00001f;
// Keeps the divisions by the squared distance and by the length away from zero when the point sits
// on the magnet.
constexpr float kMinMagnetDistanceSq = 0.0000000001f;
// An attracting electromagnet leaves alone what is closer than 4 units.
constexpr float kAttractDeadZoneSq = 16.0f;

// Asked only about objects the pools hold, so that a game without them never
// reaches for the interface.
IBattleObjects& BattleObjects() { return g_BattleObjects.Get(); }

// The game's clock: its times go into the logic records and decisions, so
// they must be those every peer of a match shares, not the engine's logic
// time, which counts from the process's start.
uint32_t BattleTime() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

// The collision record of a body that holds one, else null.
CollisionVolume* BattleVolumeOf(CollidableEntity* p) {
  CollisionsService* pColl = CollisionsService::Running();
  // The id is signed, so a negative one must be ruled out before the cast, which would turn it
  // into a huge index.
  if (!p || !pColl || p->GetCollisionVolumeId() < 0 || (uint32_t)p->GetCollisionVolumeId() >= pColl->GetNumVolumes())
    return nullptr;
  return p->GetCollisionVolume();
}

// A body without a collision record, or a null one, counts as a point of radius 0.
float BattleCollisionRadius(CollidableEntity* p) {
  const CollisionVolume* pVolume = BattleVolumeOf(p);
  return pVolume ? pVolume->m_fRadius : 0.0f;
}

bool InBattleList(uint32_t id, std::initializer_list<uint32_t> ids) {
  for (uint32_t i : ids)
    if (i == id) return true;
  return false;
}

// Reports failure when no landscape is running, which callers treat like a search that found no
// room: they skip that object or try again.
bool BattleRandomPlacement(float radius, bool bCheckObjects, XVector3& out, uint32_t tries) {
  LandscapeService* pLand = LandscapeService::Running();
  return pLand && pLand->GetRandomPlacement(radius, bCheckObjects, out, 0, 0, tries);
}

}  // namespace

// ---- Pool entries ------------------------------------------------------------

void WeaponMan::PlacePoolObject(uint32_t pool, uint32_t i, TaskObject* pObject) {
  // A null object empties the slot. The new object gains its reference before the old one loses
  // its own, so putting the same object back into its slot can't destroy it in between.
  if (pool >= kNumPools || i >= kPools[pool].m_uCount) return;
  if (pObject) pObject->AddRef();
  if (m_Pools[pool][i]) m_Pools[pool][i]->Release();
  m_Pools[pool][i] = pObject;
}

// Gives null for a bad pool or index, an empty slot and an object of another class alike, so loops
// over a pool need just one null test before the static cast is relied upon.
Round* WeaponMan::PoolRound(uint32_t pool, uint32_t i) const {
  TaskObject* p = pool < kNumPools && i < kPools[pool].m_uCount ? m_Pools[pool][i] : nullptr;
  return p && p->GetClass()->IsA(&Round::c_class) ? static_cast<Round*>(p) : nullptr;
}

CollidableEntity* WeaponMan::PoolBody(uint32_t pool, uint32_t i) const {
  TaskObject* p = pool < kNumPools && i < kPools[pool].m_uCount ? m_Pools[pool][i] : nullptr;
  return p && p->GetClass()->IsA(&CollidableEntity::c_class) ? static_cast<CollidableEntity*>(p) : nullptr;
}

// Looks without taking: the round found is not activated, so a second call before it flies returns
// the same one. The pool test sits in the loop condition ahead of the table lookup, so a bad pool
// number ends as null.
Round* WeaponMan::FirstFreeRound(uint32_t pool) const {
  for (uint32_t i = 0; pool < kNumPools && i < kPools[pool].m_uCount; ++i) {
    Round* p = PoolRound(pool, i);
    if (p && !p->IsInFlight()) return p;
  }
  return nullptr;
}

Round* WeaponMan::GetTotemRound(uint8_t i) { return PoolRound(kPoolTotems, i); }
Round* WeaponMan::GetMineRound(uint32_t i) { return PoolRound(kPoolMines, i); }
CollidableEntity* WeaponMan::GetSentryGun(uint32_t i) { return PoolBody(kPoolSentryGuns, i); }

// Hands out a free round if there is one, else ends the round with the earliest reset time and
// hands that out. The result is null when the pool holds no rounds at all. The caller has to reset
// the round before it means anything in its new place.
Round* WeaponMan::TakeOrReuseRound(uint32_t pool, bool bMines) {
  if (Round* pFree = FirstFreeRound(pool)) {
    pFree->Activate();
    return pFree;
  }
  Round* pOldest = nullptr;
  uint32_t oldest = 0;
  for (uint32_t i = 0; i < kPools[pool].m_uCount; ++i) {
    Round* p = PoolRound(pool, i);
    if (!p) continue;
    // Mines and electromagnets keep their reset times behind different calls, so bMines has to
    // match the pool passed in.
    const uint32_t t = bMines ? BattleObjects().GetMineResetTime(p) : BattleObjects().GetElectromagnetResetTime(p);
    // The strict comparison lets the lowest slot win a tie: reset times of 500, 300 and 300 choose
    // the second slot. With a fixed slot order, equal times give the same choice on each run.
    if (!pOldest || t < oldest) {
      pOldest = p;
      oldest = t;
    }
  }
  if (pOldest) pOldest->DeactivateRound(Round::kResultBattleEnded);
  return pOldest;
}

// Unlike the overload with an index, which just looks a mine up, this one takes a mine and may end
// the oldest to get it.
Round* WeaponMan::GetMineRound() { return TakeOrReuseRound(kPoolMines, true); }
Round* WeaponMan::GetElectromagnetRound() { return TakeOrReuseRound(kPoolElectromagnets, false); }

// Follows the same policy as TakeOrReuseRound, but in one pass: an inactive gun is returned as
// soon as it is met, and the oldest noted so far then goes unused. An active gun is shut down only
// after the whole pool proved busy.
CollidableEntity* WeaponMan::GetSentryGun() {
  CollidableEntity* pOldest = nullptr;
  uint32_t oldest = 0;
  for (uint32_t i = 0; i < kPools[kPoolSentryGuns].m_uCount; ++i) {
    CollidableEntity* p = PoolBody(kPoolSentryGuns, i);
    if (!p) continue;
    if (!BattleObjects().IsSentryGunActive(p)) {
      p->Activate();
      return p;
    }
    const uint32_t t = BattleObjects().GetSentryGunResetTime(p);
    if (!pOldest || t < oldest) {
      pOldest = p;
      oldest = t;
    }
  }
  if (pOldest) BattleObjects().DeactivateSentryGun(pOldest);
  return pOldest;
}

uint32_t WeaponMan::GetNumActiveMines() {
  uint32_t n = 0;
  for (uint32_t i = 0; i < kPools[kPoolMines].m_uCount; ++i)
    if (Round* p = PoolRound(kPoolMines, i); p && p->IsInFlight()) ++n;
  return n;
}

uint32_t WeaponMan::GetNumActiveWeaponTargets() {
  uint32_t n = 0;
  for (uint32_t i = 0; i < kPools[kPoolWeaponTargets].m_uCount; ++i)
    if (CollidableEntity* p = PoolBody(kPoolWeaponTargets, i); p && BattleObjects().IsWeaponTargetActive(p)) ++n;
  return n;
}

// Deactivates the targets without asking first whether they are active; empty slots are passed
// over.
void WeaponMan::RemoveAllTargets() {
  for (uint32_t i = 0; i < kPools[kPoolWeaponTargets].m_uCount; ++i)
    if (CollidableEntity* p = PoolBody(kPoolWeaponTargets, i)) BattleObjects().DeactivateWeaponTarget(p);
}

// The active round must be the very object held as single round 16 before it is handed to the
// flying query, which expects that kind of round.
bool WeaponMan::IsSuperSheepActive() {
  Round* pActive = GetCurrentActiveRound();
  if (!pActive || pActive != GetSingleRound(16)) return false;
  return g_BattleObjects->IsSuperSheepFlying(pActive);
}

// Same list as for the rope and the parachute, with 45 added. A weapon id not listed is refused.
bool WeaponMan::CanFireOnJetPack(uint32_t id) {
  return InBattleList(id, {0, 2, 3, 4, 5, 15, 16, 20, 26, 30, 33, 37, 44, 45});
}
bool WeaponMan::CanFireOnNinjaRope(uint32_t id) {
  return InBattleList(id, {0, 2, 3, 4, 5, 15, 16, 20, 26, 30, 33, 37, 44});
}
bool WeaponMan::CanFireOnParachute(uint32_t id) { return CanFireOnNinjaRope(id); }

// ---- Placements ----------------------------------------------------------------

void WeaponMan::Lift(CollidableEntity* pObject, XVector3& pos) {
  // Raises the caller's own position by the body's radius plus half a unit, so that the body rests
  // clear of the surface instead of overlapping it. A radius of 3 at a height of 10 gives 13.5.
  pos.y = pos.y + 0.5f + BattleCollisionRadius(pObject);
}

// Here dud is a three-way choice: 1 makes a dud, 0 leaves it to chance, and other values give a
// live mine. The position passed in is changed by the lift. If the pool has no mine to give,
// nothing is placed.
void WeaponMan::PlaceMine(XVector3& pos, uint32_t dud, bool bFlag) {
  Round* pMine = GetMineRound();
  if (!pMine) return;
  Lift(pMine, pos);
  pMine->ResetRound(BattleTime(), pos, false, false);
  BattleObjects().SetMinePlaced(pMine);
  pMine->RemoveFromActivityMan();
  bool bDud = dud == 1;
  if (dud == 0) {
    const SchemeData* pScheme = CommonGameData::c_pTheInstance ? CommonGameData::GetScheme() : nullptr;
    const bool bNoDuds = pScheme && pScheme->GetDisableMineDuds();
    // The random number is drawn only when the scheme allows duds, so the scheme also decides how
    // far the shared logical sequence advances. A draw of 0.97 makes a dud and 0.96 does not.
    bDud = !bNoDuds && XApp::SSRLogicalRandFloat() >= 0.97f;
  }
  BattleObjects().SetMineDud(pMine, bDud);
  BattleObjects().SetMineFlag(pMine, bFlag);
}

// Mode 0 attracts and mode 1 repels, the same meaning GetCombinedElectromagneticForceAtPoint gives
// them. The mode travels through the manager's own field, which is borrowed for the length of the
// reset.
void WeaponMan::PlaceElectromagnet(XVector3& pos, bool bAttract, uint32_t health) {
  Round* pMagnet = GetElectromagnetRound();
  if (!pMagnet) return;
  // The electromagnet copies the manager's mode at its reset.
  const uint32_t mode = m_uMagnetMode;
  m_uMagnetMode = bAttract ? 0 : 1;
  Lift(pMagnet, pos);
  pMagnet->ResetRound(BattleTime(), pos, false, false);
  // Put back straight after the reset, or placing a magnet would change the mode the manager had
  // been set to.
  m_uMagnetMode = mode;
  // Written after the reset, so the health asked for is the one that stands.
  pMagnet->m_iHitPoints = (int32_t)health;
}

// Does not lift the position as the other placements do, so a caller that needs clearance above
// the ground must add it first.
void WeaponMan::PlaceSentryGun(XVector3& pos, uint32_t facing, int32_t group, uint32_t health) {
  CollidableEntity* pGun = GetSentryGun();
  if (!pGun) return;
  BattleObjects().ResetSentryGun(pGun, BattleTime(), pos, facing);
  BattleObjects().SetSentryGunAlliedGroup(pGun, group);
  pGun->m_iHitPoints = (int32_t)health;
}

// Takes the first inactive target, which also stops the search, and otherwise recycles the one
// reset longest ago.
void WeaponMan::PlaceTarget(XVector3& pos) {
  CollidableEntity* pTarget = nullptr;
  CollidableEntity* pOldest = nullptr;
  uint32_t oldest = 0;
  for (uint32_t i = 0; i < kPools[kPoolWeaponTargets].m_uCount && !pTarget; ++i) {
    CollidableEntity* p = PoolBody(kPoolWeaponTargets, i);
    if (!p) continue;
    if (!BattleObjects().IsWeaponTargetActive(p)) {
      p->Activate();
      pTarget = p;
    } else if (const uint32_t t = BattleObjects().GetWeaponTargetResetTime(p); !pOldest || t < oldest) {
      pOldest = p;
      oldest = t;
    }
  }
  if (!pTarget && pOldest) {
    BattleObjects().DeactivateWeaponTarget(pOldest);
    pTarget = pOldest;
  }
  if (!pTarget) return;
  Lift(pTarget, pos);
  BattleObjects().ResetWeaponTarget(pTarget, BattleTime(), pos);
}

// Throws the flames in an upward fan inside 120 degrees, adding the given velocity to each. Flames
// come from the pool by the usual rule: a free one first, else the oldest is destroyed and lit
// again.
void WeaponMan::SpawnFlames(uint32_t count, const XVector3& pos, const XVector3& velocity, int32_t kind) {
  if (count == 0) return;
  // The gaps at both edges of the fan equal those between flames. Three flames give a step of 30
  // and angles of 30, 60 and 90, which are -30, 0 and 30 degrees from straight up once 60 is taken
  // off. The 64-bit sum keeps the largest count from wrapping to a division by zero.
  const float step = 120.0f / (float)((uint64_t)count + 1);
  float angle = step;
  for (uint32_t n = 0; n < count; ++n) {
    CollidableEntity* pFlame = nullptr;
    CollidableEntity* pOldest = nullptr;
    uint32_t oldest = 0;
    for (uint32_t i = 0; i < kPools[kPoolFlames].m_uCount && !pFlame; ++i) {
      CollidableEntity* p = PoolBody(kPoolFlames, i);
      if (!p) continue;
      if (!BattleObjects().IsFlameInUse(p)) {
        p->Activate();
        pFlame = p;
      } else if (const uint32_t t = BattleObjects().GetFlameCreationTime(p); !pOldest || t < oldest) {
        pOldest = p;
        oldest = t;
      }
    }
    if (!pFlame && pOldest) {
      BattleObjects().DestroyFlame(pOldest);
      pFlame = pOldest;
    }
    // Reached when the pool holds no flame bodies, in which case further turns of the loop could
    // not succeed either.
    if (!pFlame) return;
    const float f = GameOptions::GetFlameInitialSpeed();
    const float r = XApp::SSRLogicalRandFloat();
    // Varies the speed by a tenth either way: with a base of 10, a draw of 0 gives 11, 0.5 gives
    // 10 and 1 would give 9.
    const float s = f + 0.1f * f - 0.2f * f * r;
    const float theta = (angle - 60.0f) * kBattleDegreesToRadians;
    // An angle of 0 points straight up, and positive angles lean towards negative x, hence the
    // minus on the sine.
    const XVector3 v = {velocity.x - s * std::sin(theta), velocity.y + s * std::cos(theta), velocity.z};
    BattleObjects().CreateFlame(pFlame, pos, v, kind);
    angle = angle + step;
  }
}

void WeaponMan::PlaceFromRecords() {
  const uint32_t records = CommonGameData::GetNumObjectPlacements();
  // Bounded by the table's size as well as by the stored count, so a count that is too large can't
  // read past the last record.
  for (uint32_t i = 0; i < records && i < CommonGameData::kMaxObjectPlacements; ++i) {
    const CommonGameData::ObjectPlacement* pRecord = CommonGameData::GetObjectPlacement(i);
    const uint32_t kind = pRecord->m_nKind;
    if (!InBattleList(kind, {kRecordMine, kRecordFlames, kRecordElectromagnet, kRecordSentryGun, kRecordTarget}))
      continue;
    XVector3 pos;
    // A position that can't be converted ends the pass, so the records after it are not placed
    // either.
    if (!LandscapeMan::PlacementToWorld(pRecord->m_fX, pRecord->m_fY, pos)) return;
    const int32_t p1 = pRecord->m_nParam[0];
    const int32_t p2 = pRecord->m_nParam[1];
    const int32_t p3 = pRecord->m_nParam[2];
    switch (kind) {
      case kRecordMine:
        // An unset parameter becomes 0, which leaves the dud to chance in PlaceMine.
        PlaceMine(pos, p1 == kUnset ? 0u : (uint32_t)p1, false);
        break;
      case kRecordFlames: {
        // A level file's count beyond the pool would only burn the same
        // 30 flames again (a huge one would hold the game for minutes).
        const uint32_t count = p2 <= 0 ? 0u : std::min((uint32_t)p2, kPools[kPoolFlames].m_uCount);
        SpawnFlames(count, pos, XVector3{0.0f, 0.0f, 0.0f}, p1 == kUnset ? 0 : p1);
        break;
      }
      case kRecordElectromagnet:
        // Both 0 and unset make a repelling magnet; other values make an attracting one.
        PlaceElectromagnet(pos, p1 != 0 && p1 != kUnset,
                           p2 == kUnset ? (uint32_t)m_Options.m_iElectromagnetInitialHealth : (uint32_t)p2);
        break;
      case kRecordSentryGun:
        // Groups are stored one higher than they are used: 1 becomes group 0 and 0 becomes -1,
        // while unset also gives group 0. The subtraction is done in 64 bits because the smallest
        // 32-bit value minus one would overflow.
        PlaceSentryGun(pos, p2 == 0 ? 1u : 0u, p1 == kUnset ? 0 : (int32_t)((int64_t)p1 - 1),
                       p3 == kUnset ? (uint32_t)m_Options.m_iSentryGunInitialHealth : (uint32_t)p3);
        break;
      // Only targets get here, since the list test above has already dropped kinds without a case.
      default:
        PlaceTarget(pos);
        break;
    }
  }
}

// Places the level's own records first, then the random mines, magnets, guns and flames. The
// random parts draw from the logical sequence, so changing their order or number changes the later
// results for the same seed.
void WeaponMan::PlaceLandscapeWeapons(uint32_t mines) {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (pData) PlaceFromRecords();
  const SchemeData* pScheme = pData ? CommonGameData::GetScheme() : nullptr;
  const uint32_t disableMines = pScheme ? pScheme->GetDisableMines() : 0;
  if (disableMines != 1) {
    // Setting 1 means no random mines and 2 means half of them, rounded down, so 7 becomes 3.
    // Mines from the records are placed whatever this setting says.
    const uint32_t n = disableMines == 2 ? mines / 2 : mines;
    for (uint32_t i = 0; i < n; ++i) {
      XVector3 out = {0.0f, 0.0f, 0.0f};
      // A mine for which no spot is found is dropped, so fewer than n may end up on the landscape.
      if (BattleRandomPlacement(15.0f, true, out, 1000)) PlaceMine(out, 0, false);
    }
  }
  // Single-player games stop here, with the records and random mines but without random magnets,
  // guns or flames.
  if (pData && pData->GetSinglePlayerMode() != 0) return;
  if (!pScheme || !pScheme->GetDisableElectroMagnets()) {
    // Looks a tenth further than a magnet's range, so that the objects tested for below lie
    // outside its pull when it is placed.
    const float reach = 1.1f * m_Options.m_fElectromagnetMaxRange;
    for (uint32_t magnet = 0; magnet < 2; ++magnet)
      for (uint32_t attempt = 0; attempt < 10; ++attempt) {
        XVector3 out = {0.0f, 0.0f, 0.0f};
        // A failed search uses up one of the ten attempts; a magnet that runs out of them is left
        // out.
        if (!BattleRandomPlacement(2.0f, false, out, 100)) continue;
        uint32_t count = 0;
        if (CollisionsService* pColl = CollisionsService::Running())
          pColl->SphereCheck(out, reach, nullptr, count, ~kClassMine);
        // Something other than a mine lies within reach, so another spot is tried. Without a
        // collision service the count stays 0 and the spot is accepted.
        if (count > 0) continue;
        const float r = XApp::SSRLogicalRandFloat();
        PlaceElectromagnet(out, r >= 0.5f, (uint32_t)m_Options.m_iElectromagnetInitialHealth);
        break;
      }
  }
  if (!pScheme || !pScheme->GetDisableSentryGuns()) {
    for (uint32_t attempt = 0; attempt < 2; ++attempt) {
      XVector3 out = {0.0f, 0.0f, 0.0f};
      if (!BattleRandomPlacement(20.0f, true, out, 1000)) continue;
      // Makes up for PlaceSentryGun not lifting the gun itself.
      out.y += 6.0f;
      const float r = XApp::SSRLogicalRandFloat();
      PlaceSentryGun(out, r >= 0.5f ? 1u : 0u, -1, (uint32_t)m_Options.m_iSentryGunInitialHealth);
    }
  }
  if (!pScheme || !pScheme->GetDisableFires()) {
    for (uint32_t attempt = 0; attempt < 4; ++attempt) {
      XVector3 out = {0.0f, 0.0f, 0.0f};
      if (BattleRandomPlacement(15.0f, true, out, 1000))
        SpawnFlames(1, out, XVector3{0.0f, 0.0f, 0.0f}, (int32_t)kFlameKindRandomFire);
    }
  }
}

// ---- Wake-ups -----------------------------------------------------------------

void WeaponMan::ProdPool(uint32_t pool, const XVector3& p, float r, bool bMines) {
  // Wakes bodies in use whose collision sphere touches the sphere of radius r around p. The in-use
  // test depends on the pool: guns and targets are asked through the battle interface, rounds by
  // whether they are in flight.
  for (uint32_t i = 0; i < kPools[pool].m_uCount; ++i) {
    CollidableEntity* pBody = PoolBody(pool, i);
    const CollisionVolume* pVolume = BattleVolumeOf(pBody);
    // Also covers empty slots, because a null body has no collision record.
    if (!pVolume) continue;
    bool bTaken = false;
    if (pool == kPoolSentryGuns) {
      bTaken = BattleObjects().IsSentryGunActive(pBody);
    } else if (pool == kPoolWeaponTargets) {
      bTaken = BattleObjects().IsWeaponTargetActive(pBody);
    } else {
      const Round* pRound = PoolRound(pool, i);
      bTaken = pRound && pRound->IsInFlight();
    }
    // Bodies already moving need no waking, except that mines go on so their stationary count can
    // be restarted below.
    if (!bTaken || (!bMines && !pBody->IsAtRest())) continue;
    const float dx = pVolume->m_vCentre.x - p.x;
    const float dy = pVolume->m_vCentre.y - p.y;
    const float dz = pVolume->m_vCentre.z - p.z;
    const float reach = r + pVolume->m_fRadius;
    // Compares squares to avoid a root. Touching counts: with r 10 and a body radius of 2, a body
    // at distance 12 is still woken.
    if (reach * reach < dx * dx + dy * dy + dz * dz) continue;
    // A resting body is set moving again. The other branch is reached by mines alone: one that was
    // about to settle starts its count afresh and stays awake longer.
    if (pBody->IsAtRest())
      pBody->SetAtRest(false);
    else
      pBody->m_uStationaryCount = 0;
  }
}

void WeaponMan::ProdNearbyMines(const XVector3& p, float r) { ProdPool(kPoolMines, p, r, true); }
void WeaponMan::ProdNearbySentryGuns(const XVector3& p, float r) { ProdPool(kPoolSentryGuns, p, r, false); }
void WeaponMan::ProdNearbyElectromagnets(const XVector3& p, float r) { ProdPool(kPoolElectromagnets, p, r, false); }
void WeaponMan::ProdNearbyTotems(const XVector3& p, float r) { ProdPool(kPoolTotems, p, r, false); }
void WeaponMan::ProdNearbyWeaponTargets(const XVector3& p, float r) { ProdPool(kPoolWeaponTargets, p, r, false); }

// Compares addresses with the pool's slots, so a mine that is not in flight also counts.
bool WeaponMan::IsPoolMine(const CollidableEntity* pBody) const {
  if (!pBody) return false;
  for (uint32_t i = 0; i < kPools[kPoolMines].m_uCount; ++i)
    if (PoolBody(kPoolMines, i) == pBody) return true;
  return false;
}

// Writes just the x coordinates, packed without gaps and at most max of them; the result is how
// many entries are valid.
uint32_t WeaponMan::GetFlamesInUse(float* pX, uint32_t max) const {
  if (!pX) return 0;
  uint32_t n = 0;
  for (uint32_t i = 0; i < kPools[kPoolFlames].m_uCount && n < max; ++i) {
    CollidableEntity* p = PoolBody(kPoolFlames, i);
    if (p && BattleObjects().IsFlameInUse(p)) pX[n++] = p->GetPosition().x;
  }
  return n;
}

// ---- Electromagnetic force ------------------------------------------------------

void WeaponMan::GetCombinedElectromagneticForceAtPoint(const XVector3& p, XVector3& out) {
  out = XVector3{0.0f, 0.0f, 0.0f};
  const float range = m_Options.m_fElectromagnetMaxRange;
  const float rangeSq = range * range;
  // Chosen so that k / q equals the configured force exactly at maximum range. With a range of 100
  // and a force of 2, k is 20000: distance 100 gives 2 and distance 50 gives 8, before the
  // magnet's strength is applied.
  const float k = rangeSq * m_Options.m_fElectromagnetForceAtMaxRange;
  for (uint32_t i = 0; i < kPools[kPoolElectromagnets].m_uCount; ++i) {
    Round* pMagnet = PoolRound(kPoolElectromagnets, i);
    if (!pMagnet || !pMagnet->IsInFlight()) continue;
    const float s = BattleObjects().GetElectromagnetStrength(pMagnet);
    // Written as a negated test so that a strength that is not a number is skipped too; the range
    // tests below do the same.
    if (!(s > kMinMagnetStrength)) continue;
    const XVector3& at = pMagnet->GetPosition();
    const XVector3 d = {at.x - p.x, at.y - p.y, at.z - p.z};
    const float q = d.x * d.x + d.y * d.y + d.z * d.z;
    const uint32_t mode = BattleObjects().GetElectromagnetMode(pMagnet);
    if (!(q <= rangeSq) || !(q > (mode == 0 ? kAttractDeadZoneSq : kMinMagnetDistanceSq))) continue;
    float force = std::min(k * s / q, kMaxMagnetForce);
    // The vector d points from p to the magnet, so a positive force attracts and a negative one
    // repels.
    if (mode == 1) force = -force;
    const float length = std::sqrt(q);
    out.x += force * d.x / length;
    out.y += force * d.y / length;
    out.z += force * d.z / length;
  }
  // The early return leaves the sum of the pool magnets in out.
  if (!g_Backdrop->IsBackdropMagnetOn()) return;
  const XVector3 d = {m_vBackgroundMagnetPoint.x - p.x, m_vBackgroundMagnetPoint.y - p.y,
                      m_vBackgroundMagnetPoint.z - p.z};
  const float q = d.x * d.x + d.y * d.y + d.z * d.z;
  const float twiceRangeSq = (2.0f * range) * (2.0f * range);
  if (!(q > kMinMagnetDistanceSq) || !(q <= twiceRangeSq)) return;
  // The backdrop magnet reaches twice as far and, with a positive force setting, always repels, so
  // the cap is a lower bound. With range 100 and force 2 it gives -2 at distance 200 and -8 at
  // distance 100.
  const float force = std::max(-twiceRangeSq * m_Options.m_fElectromagnetForceAtMaxRange / q, -kMaxMagnetForce);
  const float length = std::sqrt(q);
  out.x += force * d.x / length;
  out.y += force * d.y / length;
  out.z += force * d.z / length;
}

// ---- Armageddon -------------------------------------------------------------------

void WeaponMan::StartArmageddon(uint32_t now) {
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) {
    // Kept for EndArmageddon, which restores the zoom and turns tracking back on.
    m_uSavedZoomLevel = pCamera->m_uZoomLevel;
    pCamera->SetZoomLevelIndex(kArmageddonZoomLevel);
    pCamera->StopTracking();
  }
  m_uMeteorsLeft = GameOptions::GetNumArmageddonMeteors();
  m_uNextMeteorTime = now + kFirstMeteorDelay;
  if (m_pArmageddonSound) m_pArmageddonSound->Play(false);
  ActivityMan* pActivities = ActivityMan::c_pTheInstance;
  // Gives back an activity still held from an earlier shower, since its handle is about to be
  // overwritten and could not be released afterwards.
  if (pActivities && m_iArmageddonActivity >= 0) pActivities->Unregister((uint32_t)m_iArmageddonActivity);
  m_iArmageddonActivity = pActivities ? pActivities->Register("Armageddon:WeaponMan::StartArmageddon", 1, nullptr) : -1;
  // A shower of no meteors would hold its activity for ever.
  if (m_uMeteorsLeft == 0) EndArmageddon();
}

// Launches at most one meteor per call. The count and the next time change only once a meteor has
// been launched, so a call that has to give up is simply repeated by the next one.
void WeaponMan::UpdateArmageddon(uint32_t now) {
  if (m_uMeteorsLeft == 0 || now < m_uNextMeteorTime) return;
  Round* pMeteor = FirstFreeRound(kPoolArmageddon);
  if (!pMeteor) {
    // Every meteor in flight: this one waits. A pool without any (their
    // class is not built) would hold the shower and its activity for ever.
    bool bAny = false;
    for (uint32_t i = 0; i < kPools[kPoolArmageddon].m_uCount && !bAny; ++i)
      bAny = PoolRound(kPoolArmageddon, i) != nullptr;
    if (!bAny) {
      g_PlobsVAZ_LogContext.Warning().PrintF("WeaponMan: no meteor rounds, the Armageddon ends\n");
      EndArmageddon();
    }
    return;
  }
  LandscapeService* pLandMan = LandscapeService::Running();
  if (!pLandMan) return;
  const BaseLandscape& land = *pLandMan->GetLandscape();
  // This is where the meteor should land; its starting point is worked out backwards from here.
  const float x = XApp::SSRLogicalRandFloat() * land.GetWorldWidth();
  const float h = land.GetWorldHeight();
  float ground = land.GetYCastDown(x, h, h);
  float water = 0.0f;
  // Over water the meteor is aimed at the surface, if that lies above the ground.
  if (g_Backdrop->GetWaterLevel(water) && water > ground) ground = water;
  const float v = GameOptions::GetArmageddonMeteorSpeed();
  // Spreads the direction up to 30 degrees (0.5235988 radians) to either side of straight down: a
  // draw of 0 gives -30, 0.5 gives 0 and 0.75 gives 15.
  const float phi = (2.0f * XApp::SSRLogicalRandFloat() - 1.0f) * 0.5235988f;
  const XVector3 velocity = {v * std::sin(phi), -v * std::cos(phi), 0.0f};
  // The sign is turned so that g is a positive downward acceleration, as the square root below
  // needs.
  float g = -CollisionMan::GetDefaultGravity();
  if (CollisionsService::Instance().IsLowGravity()) g = g * CollisionMan::GetLowGravityFactor();
  const float w = v * std::cos(phi);
  // The meteor starts 100 units above the top of the world. For a fall speed of 100, g of 100 and
  // a drop of 150, the root is 2 and the time 1: 100 from the speed plus 50 from gravity makes
  // 150.
  const float drop = h + 100.0f - ground;
  // The time the meteor falls to the ground: it lands at x. A meteor of
  // no speed drops straight down.
  const float t = w > 0.0f ? (w / g) * (std::sqrt(2.0f * g * drop / (w * w) + 1.0f) - 1.0f) : 0.0f;
  // Moved back by the sideways travel during the fall: for x 300, a sideways speed of 20 and a
  // fall of 1 second, it starts at 280.
  XVector3 start = {x - t * velocity.x, h + 100.0f, 0.0f};
  pMeteor->ResetRound(BattleTime(), start, false, false);
  // Set after the reset, so that the launch velocity is what the round keeps.
  pMeteor->SetVelocity(velocity, true);
  if (Weapon* pHeld = m_pHeldWeapon.Get()) pHeld->AddRoundInFlight();
  SoundMan::PlaySound(SoundMan::kBank_Game, kMeteorSound);
  --m_uMeteorsLeft;
  // The next delay counts from this launch, not from the time it was due, so a late meteor isn't
  // followed by a burst. The last launch ends the shower at once, while that meteor is still
  // falling.
  if (m_uMeteorsLeft > 0)
    m_uNextMeteorTime = now + GameOptions::GetArmageddonMeteorDelay();
  else
    EndArmageddon();
}

// Also serves a shower that never got going, with no meteors to drop or no rounds in the pool.
void WeaponMan::EndArmageddon() {
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) {
    pCamera->SetZoomLevelIndex(m_uSavedZoomLevel);
    pCamera->StartTracking();
  }
  m_uMeteorsLeft = 0;
  m_uNextMeteorTime = 0;
  if (m_pArmageddonSound && m_pArmageddonSound->IsPlaying()) m_pArmageddonSound->Stop();
  if (ActivityMan* pActivities = ActivityMan::c_pTheInstance; pActivities && m_iArmageddonActivity >= 0)
    pActivities->Unregister((uint32_t)m_iArmageddonActivity);
  // Marks the activity as released, so a second call doesn't unregister the handle again.
  m_iArmageddonActivity = -1;
}
