/*
 * Keeps a round on the held weapon and gives it the means to hit what lies in a cone before it.
 * CheckForEntitiesInRange fills a hit table with bodies that are in reach, inside the cone and in
 * plain view; DamageEntitiesInRange then pushes and hurts those bodies, or records the result in a
 * simulation. The check must run first, because the damage step reads only the table. Entries are
 * packed from slot 0 and the first null entity ends them. Resetting the round empties the table.
 */
#include "battle/DirectFireRound.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XMath/FastTrig.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/Round.h"
#include "golf/SimulationData.h"
#include "golf/Weapon.h"
#include "golf/WeaponData.h"
#include "golf/WeaponsService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"

ZYM_DEFINE_CLASS_FULL(DirectFireRound, XEntityClass, Round, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xB76FE70F, 0x96D5,
                      0x4D9C, 0xAA2A, 0xF9E06888739F);
ZYM_INTERFACE_MAP(DirectFireRound, ZYM_INTERFACE(IXSerializable));

DirectFireRound::DirectFireRound() = default;

DirectFireRound::~DirectFireRound() = default;

// ---- Life cycle -------------------------------------------------------------

void DirectFireRound::Initialize() {
  Round::Initialize();
  ClearHits();
}

void DirectFireRound::CleanUp() { Round::CleanUp(); }

void DirectFireRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                     const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  Round::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
}

void DirectFireRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  // The base reset comes first so that the zero gravity and wind and the disabled collisions set
  // below are what remains.
  Round::ResetRound(time, start, bIgnore, bSub);
  ClearHits();
  m_fGravityFactor = 0.0f;
  m_fWindFactor = 0.0f;
  SetVolumeActive(false);
  DisableCollisions(kClearedMask);
}

int32_t DirectFireRound::LogicUpdate(uint32_t time) {
  Round::LogicUpdate(time);
  // Placed after the base step, so the weapon's position overrides any movement made there. With
  // no service running or no weapon held, the round stays where the step left it.
  if (IsInFlight())
    if (WeaponsService* pMan = WeaponsService::Running(); pMan && pMan->GetWeapon())
      SetPosition(pMan->GetWeapon()->GetPosition(), true);
  return 16;
}

int32_t DirectFireRound::GraphicUpdate(uint32_t time) {
  Round::GraphicUpdate(time);
  return 0;
}

bool DirectFireRound::RunSimulation(uint32_t time) {
  // This is a virtual call, so a derived round's own step runs here.
  LogicUpdate(time);
  return (m_uRoundFlags & kSimulationEnded) != 0;
}

// ---- Hit table --------------------------------------------------------------

void DirectFireRound::ClearHits() {
  m_pNearestTarget = nullptr;
  for (uint32_t i = 0; i < kMaxHits; ++i) {
    m_aHitEntities[i] = nullptr;
    m_aHitDistances[i] = 0.0f;
    m_aHitPoints[i] = XVector3{0.0f, 0.0f, 0.0f};
  }
}

uint32_t DirectFireRound::CountHits() const {
  uint32_t n = 0;
  while (n < kMaxHits && m_aHitEntities[n]) ++n;
  return n;
}

XVector3 DirectFireRound::FireDirection() const {
  float s = 0.0f, c = 0.0f;
  FastTrig::SinCos0(GetOrientation().z, s, c);
  // At rotation 0 the round points along negative x, and at a quarter turn straight down.
  return XVector3{-c, -s, 0.0f};
}

XVector3 DirectFireRound::VolumeCentre(CollidableEntity* pBody, float& radius) {
  radius = 0.0f;
  XVector3 c = pBody->GetPosition();
  // The volume is asked for only when the body has one and the service is running. Otherwise the
  // body counts as a point: its position with radius 0.
  if (pBody->GetCollisionVolumeId() >= 0 && CollisionsService::Instance().IsRunning())
    if (const CollisionVolume* pVolume = pBody->GetCollisionVolume()) {
      c = pVolume->m_vCentre;
      radius = pVolume->m_fRadius;
    }
  return c;
}

uint32_t DirectFireRound::CheckForEntitiesInRange(uint32_t ignoreMask) {
  ClearHits();
  CollisionsService* pColl = CollisionsService::Running();
  if (!pColl || !m_pWeaponData) return 0;
  const float range = m_pWeaponData->m_fMaxRange;
  const XVector3 pos = GetPosition();

  uint32_t count = 0;
  CollidableEntity** ppFound = pColl->SphereCheck(pos, range, this, count, ignoreMask);
  // The manager's list lasts only until its next query; the rays below
  // make some.
  CollidableEntity* ppCandidates[CollisionMan::kMaxSphereHits];
  if (!ppFound) count = 0;
  // The copy has a fixed size, so the count is cut to it before anything is copied.
  if (count > CollisionMan::kMaxSphereHits) count = CollisionMan::kMaxSphereHits;
  for (uint32_t i = 0; i < count; ++i) ppCandidates[i] = ppFound[i];

  // The spread is the full cone in degrees: a spread of 60 gives a half angle of 30 degrees, about
  // 0.524 radians.
  const float half = 0.5f * m_pWeaponData->m_fSpreadAngle * kDegToRad;
  const XVector3 d = FireDirection();
  CollidableEntity* pShooter = PlobMan::GetRunningCurrentPlob();
  const uint32_t rayIgnore = ignoreMask | kNeverInTheWay;

  CollidableEntity* pFirstInLine = nullptr;
  XVector3 end = {pos.x + d.x * range, pos.y + d.y * range, pos.z + d.z * range};
  // The first body met straight ahead is remembered. It may skip the cone and view tests below,
  // but not the tests for being in front and in range.
  if (!pColl->RayCheck(pos, end, pShooter, rayIgnore, &pFirstInLine)) pFirstInLine = nullptr;

  uint32_t n = 0;
  for (uint32_t i = 0; i < count && n < kMaxHits; ++i) {
    CollidableEntity* pBody = ppCandidates[i];
    if (!pBody || pBody == pShooter) continue;
    float radius = 0.0f;
    const XVector3 c = VolumeCentre(pBody, radius);
    const XVector3 v = {c.x - pos.x, c.y - pos.y, c.z - pos.z};
    // The distance along the line of fire. A negative value means the body's centre is behind the
    // round.
    const float a = d.x * v.x + d.y * v.y + d.z * v.z;
    if (a < 0.0f) continue;
    const double dist = std::sqrt((double)v.x * (double)v.x + (double)v.y * (double)v.y + (double)v.z * (double)v.z);
    // Range is measured to the near edge of the body, while the distance stored below is to its
    // centre.
    if (dist - (double)radius > (double)range) continue;
    const float lengthSq = v.x * v.x + v.y * v.y + v.z * v.z;
    // Pythagoras gives the distance from the line of fire. Rounding can leave a tiny negative
    // square for a body right on the line, hence the absolute value.
    const float pSq = lengthSq - a * a;
    const float p = std::fabs(pSq) > kTiny ? std::sqrt(std::fabs(pSq)) : 0.0f;
    // The cone is tested against the body's edge. For a centre 10 away, 8 of it along the line,
    // the offset is 6; a radius of 2 leaves 4, and the angle is about 27 degrees. That passes a
    // half angle of 30, though the centre itself, at about 37, would not.
    const float e = p - radius > 0.0f ? p - radius : 0.0f;
    const float angle = std::atan2(e, a);
    const bool bFirst = pBody == pFirstInLine;
    if (!(angle <= half) && !bFirst) continue;
    if (!bFirst) {
      XVector3 to = c;
      CollidableEntity* pMet = nullptr;
      // Something else stands in between. A ray that is stopped without naming a body also rejects
      // the candidate.
      if (pColl->RayCheck(pos, to, pShooter, rayIgnore, &pMet) && pMet != pBody) continue;
    }
    m_aHitEntities[n] = pBody;
    m_aHitDistances[n] = (float)dist;
    m_aHitPoints[n] = c;
    ++n;
  }
  return n;
}

// ---- Damage -----------------------------------------------------------------

int32_t DirectFireRound::CappedUziDamage(float amount, int32_t pending) {
  int32_t whole = (int32_t)amount;
  // Only the room left below the cap is given out: with pending damage 4 short of it, a hit of 10
  // returns 4.
  if (pending >= kUziDamageCap) return 0;
  if (pending + whole > kUziDamageCap) whole = kUziDamageCap - pending;
  return whole;
}

void DirectFireRound::RecordSimulatedHit(CollidableEntity* pBody, const XVector3& impulse, float damage) {
  if (!m_pSimData) return;
  SimulationData& sim = *m_pSimData;
  // The whole table is searched for the body before a free slot is used, so one body never takes
  // two slots. A repeated hit replaces the push and adds to the damage. When the table is full, a
  // new body is not recorded.
  for (uint32_t slot = 0; slot < SimulationData::kMaxExplosionBodies; ++slot) {
    if (sim.m_pExplosionBodies[slot] == pBody) {
      sim.m_vExplosionPushes[slot] = impulse;
      sim.m_fExplosionDamages[slot] += damage;
      return;
    }
  }
  for (uint32_t slot = 0; slot < SimulationData::kMaxExplosionBodies; ++slot) {
    if (!sim.m_pExplosionBodies[slot]) {
      sim.m_pExplosionBodies[slot] = pBody;
      sim.m_vExplosionPushes[slot] = impulse;
      sim.m_fExplosionDamages[slot] = damage;
      return;
    }
  }
}

void DirectFireRound::BlastCreature(CollidableEntity* pBody, const XVector3& impulse) {
  Plob* pPlob = PlobMan::FindPlob(pBody);
  if (!pPlob) {
    pBody->ApplyImpulse(impulse);
    return;
  }
  // The creature's blast leaves its velocity to the caller: the push
  // throws it.
  if (pPlob->IsActive()) pPlob->SetVelocity(impulse, true);
  pPlob->BlastPlob(impulse, true);
}

void DirectFireRound::DamageEntitiesInRange(float lift, bool bNearestOnly) {
  m_pNearestTarget = nullptr;
  if (!m_pWeaponData) return;
  const uint32_t count = CountHits();
  if (count == 0) return;
  uint32_t first = 0, last = count;
  if (bNearestOnly) {
    uint32_t best = 0;
    for (uint32_t i = 1; i < count; ++i)
      if (m_aHitDistances[i] < m_aHitDistances[best]) best = i;
    m_pNearestTarget = m_aHitEntities[best];
    first = best;
    last = best + 1;
  }
  const WeaponData& w = *m_pWeaponData;
  const WeaponData::DamageData_t& block = w.m_round;
  const float range = w.m_fMaxRange;
  const XVector3 pos = GetPosition();
  const bool bSim = IsSimulation();
  for (uint32_t i = first; i < last; ++i) {
    CollidableEntity* pBody = m_aHitEntities[i];
    const float dist = m_aHitDistances[i];
    const XVector3& c = m_aHitPoints[i];
    // The factor is 1 at the round and falls to 0 at full range. At distance 25 of 100 it is 0.75,
    // so damage between 10 and 50 comes to 40. A range near zero counts as full strength instead
    // of dividing by it.
    const float f = range > kTiny ? 1.0f - dist / range : 1.0f;
    XVector3 u = {c.x - pos.x, c.y - pos.y, c.z - pos.z};
    if (dist > kTiny) u = XVector3{u.x / dist, u.y / dist, u.z / dist};
    const float push = block.fMinPush + (block.fMaxPush - block.fMinPush) * f;
    // Lift adds a share of the push upwards: a push of 10 along x with lift 0.5 gives (10, 5, 0).
    const XVector3 impulse = {u.x * push, u.y * push + push * lift, u.z * push};
    const float damage = std::floor(block.fMinDamage + (block.fMaxDamage - block.fMinDamage) * f + 0.5f);
    if (bSim) {
      RecordSimulatedHit(pBody, impulse, damage);
      continue;
    }
    const uint32_t cls = pBody->GetCollisionClass();
    if (cls == kClassPlob || cls == kClassPhantomPlob) {
      Plob* pPlob = PlobMan::FindPlob(pBody);
      if (w.m_id == kUziWeapon && pPlob && (pPlob->m_eState & Plob::Sliding)) {
        const float r = XApp::SSRLogicalRandFloat();
        // The slide speed is 30 to 40 times the sideways part of the direction, but at least 10
        // either way. With a part of 0.1 and a roll of 0.5 it is 3.5 and becomes 10; exactly 0
        // becomes -10.
        float s = (r * 10.0f + 30.0f) * u.x;
        if (s > 0.0f && s < 10.0f)
          s = 10.0f;
        else if (s > -10.0f && s <= 0.0f)
          s = -10.0f;
        pPlob->StartSliding(s);
      } else {
        BlastCreature(pBody, impulse);
      }
    } else {
      pBody->ApplyImpulse(impulse);
    }
    if (w.m_id != kUziWeapon) {
      pBody->AddPendingDamage((int32_t)damage, false, false);
    } else if (const int32_t amount = CappedUziDamage(block.fMaxDamage, pBody->m_iPendingDamage); amount > 0) {
      pBody->AddPendingDamage(amount, false, false);
    }
  }
}
