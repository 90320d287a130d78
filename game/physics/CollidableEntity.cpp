/*
 * Steps a physics body and keeps its collision record in line with it. LogicUpdate judges from the
 * last move whether the body sleeps, calls UpdatePhysics to integrate, has the collision manager
 * check the new position, then bounces and sends events. The position and velocity setters wake
 * the body through SetAtRest; code that writes those fields directly must see to that itself. The
 * volume lives in the manager's table and is reached by index through FindVolume, so the setters
 * built on it do nothing without one.
 */
#include "physics/CollidableEntity.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "XMath/InvSqrt.h"
#include "backdrop/api/IBackdrop.h"
#include "backdrop/api/IBubbles.h"
#include "base/PlobsVAZUnit.h"
#include "camera/api/ICameras.h"
#include "course/api/IHazards.h"
#include "creatures/api/ICreatures.h"
#include "golf/api/IWeapons.h"
#include "physics/CollisionMan.h"
#include "physics/PhysicsVector.h"
#include "scoring/api/IStats.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/IGameLogic.h"

ZYM_DEFINE_CLASS_FULL(CollidableEntity, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3C9E5A21,
                      0x7D04, 0x4B8E, 0x9F13, 0x6A2C8E41D05B);
ZYM_INTERFACE_MAP(CollidableEntity, ZYM_INTERFACE(IXSerializable));

uint32_t CollidableEntity::s_uBubbleCounter = 0;

namespace {

// 1/sqrt(s) for s > 0: the engine table's seed (the byte indexed by bits 17
// to 23 as mantissa, (380 - exponent) / 2 as exponent) and one Newton step.
float BodyInvSqrt(float s) {
  uint32_t bits;
  std::memcpy(&bits, &s, 4);
  const uint32_t e = (bits >> 23) & 0xFF;
  // The index joins the lowest exponent bit to the top six mantissa bits, because halving the
  // exponent drops that bit although it affects the root. For s = 4 the exponent field is 129, and
  // (380 - 129) / 2 = 125 puts the seed between 0.25 and 0.5, the true root being 0.5.
  const uint32_t seed = ((uint32_t)g_iSqrt[(bits >> 17) & 0x7F] << 15) | (((380 - e) / 2) << 23);
  float y;
  std::memcpy(&y, &seed, 4);
  return y * (3.0f - y * y * s) / 2.0f;
}

}  // namespace

CollidableEntity::CollidableEntity() : m_uPhysicsFlags(0) {}

CollidableEntity::~CollidableEntity() {
  // A body dropped without its clean-up must leave nothing in the collision
  // manager that would name it later.
  if (CollisionMan* pMan = CollisionMan::c_pTheInstance) pMan->ForgetBody(this);
}

void CollidableEntity::Initialize() {
  BaseEntity::Initialize();
  m_vPosition = m_vPrevPosition = m_vVelocity = m_vOrientation = XVector3{0.0f, 0.0f, 0.0f};
  m_uStationaryCount = m_uStationaryTotal = 0;
  m_fGravityFactor = 1.0f;
  m_fWindFactor = 0.0f;
  m_fAirResistance = 0.0001f;
  m_fAirResistanceFactor = 1.0f;
  m_fMass = 1.0f;
  m_fRestitution = 0.5f;
  m_fMagnetFactor = 0.0f;
  m_fLift = 0.0f;
  m_fFriction = 0.02f;
  m_iHitPoints = 1;
  m_iPendingDamage = 0;
  m_uLastLandHitTime = m_uLastObjectHitTime = 0;
  m_iCollisionVolumeId = -1;
  // Clears the low eight flags and 0x2000 but keeps the others, so kBall and kNoCollisions survive
  // a new Initialize. A word of 0x1C4 becomes 0x109.
  m_uPhysicsFlags = (m_uPhysicsFlags & ~(0xFFu | 0x2000u)) | kAtRest | kBubbles;
  m_sName = XString();
}

void CollidableEntity::CleanUp() {
  if (CollisionMan* pMan = CollisionMan::c_pTheInstance; pMan && m_iCollisionVolumeId >= 0)
    pMan->RemoveCollisionVolume((uint32_t)m_iCollisionVolumeId);
  m_iCollisionVolumeId = -1;
  BaseEntity::CleanUp();
}

void CollidableEntity::Suspend() {
  BaseEntity::Suspend();
  if (FindVolume()) CollisionMan::c_pTheInstance->SuspendCollisionVolume((uint32_t)m_iCollisionVolumeId);
}

void CollidableEntity::Activate() {
  BaseEntity::Activate();
  if (FindVolume()) CollisionMan::c_pTheInstance->ActivateCollisionVolume((uint32_t)m_iCollisionVolumeId);
}

void CollidableEntity::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  TaskObject::CompareSnaps(pFirst, pSecond);
}
void CollidableEntity::CustomSnapshot() {}
void CollidableEntity::CustomRestore() {}

// ---- Steps -------------------------------------------------------------

int32_t CollidableEntity::LogicUpdate(uint32_t t) {
  using namespace PhysicsVector;
  CollisionMan* pMan = CollisionMan::c_pTheInstance;
  const float gy = pMan ? pMan->GetGravity().y : 0.0f;
  // 0.000256 is 0.016 squared, so fall is the distance gravity adds to the move in one step, and
  // tau is its square for comparing with squared lengths. With gravity -100 and factor 1, fall is
  // -0.0256 and tau about 0.000655.
  const float fall = gy * m_fGravityFactor * 0.000256f;
  float tau = fall * fall;

  bool bTest = true;
  if (IsAtRest()) {
    m_uStationaryCount = 0;
    bTest = false;
  } else if (m_uPhysicsFlags & kBall) {
    // The factor acts on a squared length, so a ball counts as still for moves up to about 2.44
    // times the usual distance.
    tau = tau * 5.94f;
    // A slow ball that has touched nothing for more than 200 time units may be at the top of its
    // arc; the reset keeps it from falling asleep in mid-air.
    if (m_uStationaryCount > 10 && t - m_uLastLandHitTime > 200 && t - m_uLastObjectHitTime > 200)
      m_uStationaryCount = m_uStationaryTotal = 0;
  }
  if (bTest) {
    // The previous position was stored at the start of the last step, so this covers that step's
    // whole move, including any correction by the collision passes.
    const float d2 = LengthSquared(Sub(m_vPosition, m_vPrevPosition));
    if (!(d2 <= tau)) {
      m_uStationaryCount = 0;
    } else {
      ++m_uStationaryCount;
      ++m_uStationaryTotal;
      // Sleep comes after 15 still steps in a row, or at the 51st still step in total. A moving
      // step clears only the first counter, which lets a jittering body come to rest as well.
      if (m_uStationaryCount > 14 || m_uStationaryTotal > 50) {
        SetAtRest(true);
        m_uStationaryCount = m_uStationaryTotal = 0;
      }
    }
  }
  m_vPrevPosition = m_vPosition;

  bool bCollided = false;
  if (!IsAtRest()) {
    UpdatePhysics(t);
    if (!(m_uPhysicsFlags & kNoCollisions) && pMan) {
      const XVector3 remembered = m_vPosition;
      CollidableEntity* pOther = nullptr;
      XVector3 normal = {0.0f, 0.0f, 0.0f};
      bool bPassThrough = false;
      // Checks again after each hit, up to four passes, and stops at the first pass without one.
      // Only the last hit's body and normal are kept for the bounce and the events.
      for (int pass = 0; pass < 4; ++pass) {
        CollidableEntity* pHit = nullptr;
        XVector3 hitNormal = {0.0f, 0.0f, 0.0f};
        const bool bHit = pMan->CheckForCollisions(this, pHit, hitNormal);
        RefreshVolumeCentre();
        const uint32_t ownClass = GetCollisionClass();
        if (bHit) {
          bCollided = true;
          pOther = pHit;
          normal = hitNormal;
        }
        // For these pairs the crate does not stop the body: it returns to the position
        // UpdatePhysics gave it and no bounce follows, yet both bodies still receive their
        // CollisionEvent.
        if (bHit && pHit && pHit->GetCollisionClass() == CollisionMan::kClassCrate &&
            (ownClass == CollisionMan::kClassConcreteDonkey ||
             ((ownClass == CollisionMan::kClassPlob || ownClass == CollisionMan::kClassPhantomPlob) &&
              g_Creatures->GetCurrentPlob() == this && m_iPendingDamage <= 0))) {
          SetPosition(remembered, true);
          bPassThrough = true;
          break;
        }
        if (!bHit) break;
      }
      if (bCollided) {
        if (LengthSquared(normal) <= 1e-10f) normal = XVector3{0.0f, 1.0f, 0.0f};
        if (m_uPhysicsFlags & kBall) (pOther ? m_uLastObjectHitTime : m_uLastLandHitTime) = t;
        // Both velocities are copied before the bounce can change them, because the events report
        // the motion at impact. The other body gets the same normal, not a reversed one.
        const XVector3 vBefore = m_vVelocity;
        if (pOther) {
          const XVector3 oBefore = pOther->m_vVelocity;
          if (!bPassThrough) pMan->BounceCollidableEntities(this, pOther, normal);
          CollisionEvent(pOther, vBefore, normal, nullptr);
          pOther->CollisionEvent(this, oBefore, normal, nullptr);
        } else {
          const RuvaCourseCatalogue::CollisionTypes* pSurface = pMan->BounceCollidableEntities(this, nullptr, normal);
          CollisionEvent(nullptr, vBefore, normal, pSurface);
        }
      }
    }
  }
  if (pMan) pMan->IgnoreEntity(nullptr);
  if ((m_uPhysicsFlags & kPathDots) && !IsAtRest()) g_Cameras->AddPathDot(m_vPosition, m_vVelocity, 1.5f, bCollided, t);
  return 16;
}

void CollidableEntity::UpdatePhysics(uint32_t t) {
  using namespace PhysicsVector;
  CollisionMan* pMan = CollisionMan::c_pTheInstance;
  const XVector3 v = m_vVelocity;
  const float s = LengthSquared(v);
  const XVector3 p = m_vPosition;
  const XVector3 g = pMan ? pMan->GetGravity() : XVector3{0.0f, 0.0f, 0.0f};

  float lift = 0.0f;
  if (m_fLift > 0.0f && p.y < 1500.0f && g_Stats->GetTurnStat(18) == 0 && g_Stats->GetTurnStat(26) == 0) {
    ICreatures& creatures = g_Creatures.Get();
    const uint32_t chosen = creatures.GetCurrentRuvaUtility();
    // Here s is the squared speed, so lift grows quadratically; it is later added to y alone,
    // whatever the direction of flight.
    if (creatures.GetCurrentActiveRuvaUtility() == 7 || (chosen != 2 && chosen != 3)) lift = m_fLift * s;
  }

  XVector3 drag = {0.0f, 0.0f, 0.0f};
  if (s > 1e-10f && m_fAirResistance > 1e-5f) {
    // Scaling v by k times the speed gives a drag against the motion that grows with the speed
    // squared. At speed 100 with resistance 0.0001 and factor 1 it is 1, taking about 0.016 off
    // the speed in one step.
    const float k = -(m_fAirResistance * m_fAirResistanceFactor);
    const float speed = s * BodyInvSqrt(s);
    drag = Scale(v, k * speed);
  }

  float wind = g_InGame->GetWindSpeed() * 150.0f * m_fWindFactor;
  // A ball that touched land at time 1000 feels no wind up to 1099.
  if ((m_uPhysicsFlags & kBall) && t - m_uLastLandHitTime <= 99) wind = 0.0f;

  XVector3 magnet = {0.0f, 0.0f, 0.0f};
  if (std::fabs(m_fMagnetFactor) > 1e-5f && s < 40000.0f) {
    magnet = Scale(g_Weapons->GetElectromagneticForce(p), m_fMagnetFactor);
    XVector3 hazard;
    if (g_Hazards->GetMagneticForce(p, hazard)) magnet = Add(magnet, Scale(hazard, m_fMagnetFactor));
    // A pull can hold the body almost still, so the rest counters start over while a magnet acts
    // on it.
    if (LengthSquared(magnet) > 1e-10f) m_uStationaryCount = m_uStationaryTotal = 0;
  }

  XVector3 nv;
  // The forces count as accelerations, with no division by m_fMass. The position below uses this
  // new velocity, not the old one (semi-implicit Euler).
  nv.x = v.x + (m_fGravityFactor * g.x + drag.x + wind + magnet.x) * kStep;
  nv.y = v.y + (m_fGravityFactor * g.y + drag.y + magnet.y + lift) * kStep;
  nv.z = v.z + (m_fGravityFactor * g.z + drag.z + magnet.z) * kStep;
  if (m_uPhysicsFlags & kBall) {
    const float s2 = LengthSquared(nv);
    if (s2 > kMaxBallSpeed * kMaxBallSpeed) {
      const float len = std::sqrt(s2);
      // Scaling all components alike keeps the direction: (600, 800, 0) has length 1000 and
      // becomes (240, 320, 0).
      nv = XVector3{nv.x * kMaxBallSpeed / len, nv.y * kMaxBallSpeed / len, nv.z * kMaxBallSpeed / len};
      std::printf("\nInitial Vel (%f) final (%f) \n", (double)s2, (double)LengthSquared(nv));
    }
  }
  m_vVelocity = nv;

  const float x = p.x + nv.x * kStep;
  const float y = p.y + nv.y * kStep;
  if (x != p.x || y != p.y) {
    m_vPosition = XVector3{x, y, 0.0f};
    SetAtRest(false);
    RefreshVolumeCentre();
  }
  Track(x, y);

  if (y < -100.0f) {
    // The hook runs before the body is put to rest, so an override still sees the falling
    // velocity.
    FallenTooLow();
    SetAtRest(true);
  } else if (y > 1000.0f) {
    std::printf("skywards pos %f,%f vel %f,%f\n", (double)x, (double)y, (double)nv.x, (double)nv.y);
  }

  if ((m_uPhysicsFlags & kBubbles) && y > 0.0f && g_Bubbles->HasBubbleMan()) {
    float level;
    // The counter is tested last, so it rises only for a body below the water level. It is shared:
    // a count of 1 makes no bubble, 2 makes one and starts again from 0.
    if (g_Backdrop->GetWaterLevel(level) && y < level && ++s_uBubbleCounter > 1) {
      g_Bubbles->CreateBubble(x, y);
      s_uBubbleCounter = 0;
    }
  }
}

void CollidableEntity::SetAtRest(bool bRest) {
  if (bRest) {
    if (IsAtRest()) return;
    // The velocity must be zeroed before the flag is set: SetVelocity wakes the body when the
    // value changes, which would clear the flag again.
    SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
    m_uPhysicsFlags |= kAtRest;
  } else if (IsAtRest()) {
    m_uStationaryCount = m_uStationaryTotal = 0;
    m_uPhysicsFlags &= ~kAtRest;
  }
}

// ---- Hooks ---------------------------------------------------------------

void CollidableEntity::CollisionEvent(CollidableEntity*, const XVector3&, const XVector3&,
                                      const RuvaCourseCatalogue::CollisionTypes*) {}
void CollidableEntity::FallenTooLow() {}

void CollidableEntity::ApplyImpulse(const XVector3& impulse) {
  SetVelocity(PhysicsVector::Add(m_vVelocity, impulse), false);
}

void CollidableEntity::AddPendingDamage(int32_t amount, bool, bool) {
  m_iPendingDamage = (int32_t)((uint32_t)m_iPendingDamage + (uint32_t)amount);
}

void CollidableEntity::HitObject(uint32_t damage, const XVector3& impulse) {
  AddPendingDamage((int32_t)damage, false, false);
  ApplyImpulse(impulse);
}

void CollidableEntity::ApplyPendingDamage() {
  // With 100 hit points, 150 pending leaves 0 and 30 leaves 70. A negative amount heals: -20
  // leaves 120.
  if (m_iHitPoints < m_iPendingDamage && m_iPendingDamage > 0)
    m_iHitPoints = 0;
  else
    m_iHitPoints = (int32_t)((uint32_t)m_iHitPoints - (uint32_t)m_iPendingDamage);
  m_iPendingDamage = 0;
}

// ---- Setters -------------------------------------------------------------

void CollidableEntity::Track(float x, float y) { m_Trackable.m_Position = XVector3{x, y, 0.0f}; }

void CollidableEntity::SetPosition(const XVector3& position, bool bMoveVolume) {
  SetPosition(position.x, position.y, bMoveVolume);
}

void CollidableEntity::SetPosition(float x, float y, bool bMoveVolume) {
  if (x != m_vPosition.x || y != m_vPosition.y) {
    m_vPosition = XVector3{x, y, 0.0f};
    SetAtRest(false);
    if (bMoveVolume) RefreshVolumeCentre();
  }
  Track(x, y);
}

void CollidableEntity::SetVelocity(const XVector3& velocity, bool) {
  if (std::memcmp(&velocity, &m_vVelocity, sizeof(XVector3)) == 0) return;
  m_vVelocity = velocity;
  SetAtRest(false);
}

void CollidableEntity::SetVelocity(float x, float y, bool bFlag) { SetVelocity(XVector3{x, y, 0.0f}, bFlag); }

void CollidableEntity::SetOrientation(const XVector3& o, bool bMoveVolume, bool bKeepResting) {
  if (o.x == m_vOrientation.x && o.y == m_vOrientation.y && o.z == m_vOrientation.z) return;
  // A z of 7 is stored as about 0.717; x and y are not wrapped. The early return compares with the
  // stored angle, so passing 7 again counts as a change and wakes the body unless bKeepResting is
  // set.
  m_vOrientation = XVector3{o.x, o.y, o.z - std::trunc(o.z / kTwoPi) * kTwoPi};
  if (!bKeepResting) SetAtRest(false);
  if (bMoveVolume) RefreshVolumeCentre();
}

void CollidableEntity::SetOrientation(float x, float y, float z, bool bMoveVolume) {
  SetOrientation(XVector3{x, y, z}, bMoveVolume, false);
}

// ---- Volume --------------------------------------------------------------

CollisionVolume* CollidableEntity::FindVolume() const {
  CollisionMan* pMan = CollisionMan::c_pTheInstance;
  // The sign alone is not enough, since a restored index may lie past the records the manager
  // currently holds.
  if (!pMan || m_iCollisionVolumeId < 0 || (uint32_t)m_iCollisionVolumeId >= pMan->GetNumVolumes()) return nullptr;
  return pMan->GetCollisionVolume((uint32_t)m_iCollisionVolumeId);
}

int32_t CollidableEntity::AddCollisionVolume(CollisionVolume volume) {
  CollisionMan* pMan = CollisionMan::c_pTheInstance;
  // Cleared first, so a refusal leaves the body without a volume. A volume it already had is not
  // removed here; that takes CleanUp.
  m_iCollisionVolumeId = -1;
  if (!pMan) return -1;
  const int32_t owner = pMan->TakeOwnerIndex(this);
  if (owner < 0) return -1;
  volume.m_iOwner = owner;
  volume.m_uFlags |= CollisionVolume::kEnabled;
  if (IsSuspended())
    volume.m_uFlags |= CollisionVolume::kSuspended;
  else
    volume.m_uFlags &= ~CollisionVolume::kSuspended;
  m_iCollisionVolumeId = pMan->AddCollisionVolume(volume);
  return m_iCollisionVolumeId;
}

CollisionVolume* CollidableEntity::GetCollisionVolume() {
  return CollisionMan::c_pTheInstance->GetCollisionVolume((uint32_t)m_iCollisionVolumeId);
}

void CollidableEntity::TakeCollisionVolume(const CollisionVolume& volume, uint32_t maskOff, uint32_t maskOn) {
  if (AddCollisionVolume(volume) >= 0 && CollisionMan::c_pTheInstance) SetCollisionVolumeActive(true);
  SetCollisionClass(volume.m_uClass);
  // Bits go off before others go on, so a class named in both masks is met: 0xF with 0x3 off and
  // 0x2 on gives 0xC, then 0xE.
  DisableCollisions(maskOff);
  EnableCollisions(maskOn);
}

void CollidableEntity::SetCollisionVolumeActive(bool bActive) {
  // Only a body with a volume in the live manager has one to switch.
  if (FindVolume()) CollisionMan::c_pTheInstance->SetCollisionVolumeActive((uint32_t)m_iCollisionVolumeId, bActive);
}

uint32_t CollidableEntity::GetCollisionClass() const {
  const CollisionVolume* pVolume = FindVolume();
  return pVolume ? pVolume->m_uClass : 0;
}

uint32_t CollidableEntity::GetCollisionMask() const {
  const CollisionVolume* pVolume = FindVolume();
  return pVolume ? pVolume->m_uMask : 0;
}

void CollidableEntity::SetCollisionClass(uint32_t collisionClass) {
  if (CollisionVolume* pVolume = FindVolume()) pVolume->m_uClass = collisionClass;
}

void CollidableEntity::EnableCollisions(uint32_t mask) {
  if (CollisionVolume* pVolume = FindVolume()) pVolume->m_uMask |= mask;
}

void CollidableEntity::DisableCollisions(uint32_t mask) {
  if (CollisionVolume* pVolume = FindVolume()) pVolume->m_uMask &= ~mask;
}

void CollidableEntity::RefreshVolumeCentre() {
  // The record holds its own centre, which does not follow m_vPosition by itself, so a change of
  // position needs this call before the next collision check.
  if (CollisionVolume* pVolume = FindVolume()) pVolume->m_vCentre = PhysicsVector::Add(m_vPosition, pVolume->m_vOffset);
}

// ---- Snapshot ------------------------------------------------------------

namespace {

uint32_t PutVector(SnapshotWriter& out, const XVector3& v) {
  return out.PutFloat(v.x) + out.PutFloat(v.y) + out.PutFloat(v.z);
}
uint32_t GetVector(SnapshotReader& in, XVector3& v) { return in.GetFloat(v.x) + in.GetFloat(v.y) + in.GetFloat(v.z); }

}  // namespace

uint32_t CollidableEntity::SnapshotTo(SnapshotWriter& out) {
  // The writes add up to kRecordSize: five vectors, nine factors and ten single words make 60 + 36
  // + 40 = 136 bytes. A new field has to go in here, at the same place in RestoreFrom, and into
  // that constant.
  uint32_t n = 0;
  n += out.PutU32(m_Trackable.m_uID);
  n += out.PutU32(m_Trackable.m_uReserved);
  n += PutVector(out, m_Trackable.m_Position);
  n += PutVector(out, m_vPosition);
  n += PutVector(out, m_vPrevPosition);
  n += PutVector(out, m_vVelocity);
  n += out.PutU32(m_uStationaryCount);
  n += out.PutU32(m_uStationaryTotal);
  n += PutVector(out, m_vOrientation);
  for (float f : {m_fGravityFactor, m_fWindFactor, m_fAirResistance, m_fAirResistanceFactor, m_fMass, m_fRestitution,
                  m_fMagnetFactor, m_fLift, m_fFriction})
    n += out.PutFloat(f);
  n += out.PutS32(m_iHitPoints);
  n += out.PutS32(m_iPendingDamage);
  n += out.PutU32(m_uLastLandHitTime);
  n += out.PutU32(m_uLastObjectHitTime);
  n += out.PutS32(m_iCollisionVolumeId);
  n += out.PutU32(m_uPhysicsFlags);
  return n + BaseEntity::SnapshotTo(out);
}

uint32_t CollidableEntity::RestoreFrom(SnapshotReader& in) {
  // All values are read into locals first, so a failed or non-applying read advances the reader
  // but leaves the fields of this class unchanged.
  uint32_t id, reserved, stationary, total, landTime, objectTime, flags;
  int32_t hitPoints, pending, volume;
  XVector3 tracked, position, prev, velocity, orientation;
  float factors[9];
  uint32_t n = 0;
  n += in.GetU32(id);
  n += in.GetU32(reserved);
  n += GetVector(in, tracked);
  n += GetVector(in, position);
  n += GetVector(in, prev);
  n += GetVector(in, velocity);
  n += in.GetU32(stationary);
  n += in.GetU32(total);
  n += GetVector(in, orientation);
  for (float& f : factors) n += in.GetFloat(f);
  n += in.GetS32(hitPoints);
  n += in.GetS32(pending);
  n += in.GetU32(landTime);
  n += in.GetU32(objectTime);
  n += in.GetS32(volume);
  n += in.GetU32(flags);
  // A trackable id of the table, and a record index of the manager or none.
  if (id >= Trackable::kMaxTrackables || volume < -1 || volume >= (int32_t)CollisionMan::kMaxVolumes) in.Fail();
  if (in.IsApplying() && !in.IsFailed()) {
    m_Trackable.TakeID(id);
    m_Trackable.m_uReserved = reserved;
    m_Trackable.m_Position = tracked;
    m_vPosition = position;
    m_vPrevPosition = prev;
    m_vVelocity = velocity;
    m_uStationaryCount = stationary;
    m_uStationaryTotal = total;
    m_vOrientation = orientation;
    float* fields[9] = {&m_fGravityFactor,       &m_fWindFactor, &m_fAirResistance,
                        &m_fAirResistanceFactor, &m_fMass,       &m_fRestitution,
                        &m_fMagnetFactor,        &m_fLift,       &m_fFriction};
    for (int i = 0; i < 9; ++i) *fields[i] = factors[i];
    m_iHitPoints = hitPoints;
    m_iPendingDamage = pending;
    m_uLastLandHitTime = landTime;
    m_uLastObjectHitTime = objectTime;
    // Only the index returns here, not the record, so FindVolume depends on the manager holding a
    // volume at that index.
    m_iCollisionVolumeId = volume;
    m_uPhysicsFlags = flags;
  }
  return n + BaseEntity::RestoreFrom(in);
}

uint32_t CollidableEntity::GetDataSize() { return kRecordSize + BaseEntity::GetDataSize(); }
