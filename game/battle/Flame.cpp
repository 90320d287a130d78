/*
 * Drives one reusable fire fragment through its states. Initialize builds it and parks it,
 * CreateFlame puts it into flight, LogicUpdate settles it once the body rests, and DestroyFlame
 * parks it again for the next throw. While it is settled, BurnStep runs the land burning and a
 * periodic search for bodies, each timed by its own due time on the game's clock. The activity
 * handle taken for flight and for land burning holds the turn, so it must be given back when these
 * end. The alive bit and the state change together, and RestoreFrom refuses a record where they
 * disagree.
 */
#include "battle/Flame.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptions.h"
#include "creatures/ExplosionsService.h"
#include "creatures/Plob.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/SoundMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/GameLogic.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(Flame, XEntityClass, CollidableEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3B4E7A91, 0x52C6,
                      0x4D0F, 0x9A7B, 0x1E63C85F20D4);
ZYM_INTERFACE_MAP(Flame, ZYM_INTERFACE(IXSerializable));

namespace {

// The game's clock: its times go into the logic records and decisions, so
// they must be those every peer of a match shares, not the engine's logic
// time, which counts from the process's start.
uint32_t FlameTime() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

uint32_t FlameTurnCounter() { return TurnsService::Instance().GetTurnCounter(); }

// Switches the flame's volume on or off while the collision manager holds
// it; a volume index the manager's table does not hold (no manager, or a
// damaged restore) counts as none.
void FlameVolumeActive(CollidableEntity& flame, bool bActive) {
  CollisionsService* pColl = CollisionsService::Running();
  const int32_t id = flame.GetCollisionVolumeId();
  if (pColl && id >= 0 && (uint32_t)id < pColl->GetNumVolumes()) flame.SetCollisionVolumeActive(bActive);
}

// Ground or a body within the range below the point.
bool FlameGroundBelow(const XVector3& p, float range, CollidableEntity* pSelf) {
  // A result of -1 is read as nothing found within the range. Without a running collision manager
  // the answer is false, so a flame then neither stops on land nor sinks into it.
  CollisionsService* pColl = CollisionsService::Running();
  return pColl && pColl->HeightCheck(p, range, pSelf, 0, false, nullptr) != -1.0f;
}

}  // namespace

Flame::Flame() = default;

Flame::~Flame() {
  m_pEmberEffect = nullptr;
  m_pFireEffect = nullptr;
}

// Returns null when the object cannot be created, which is why the effect pointers are tested
// before each use. The effect becomes a child task of the flame before it is given its named
// effect; without a task manager it stays unparented.
ZymPtr<BaseParticleEffect> Flame::MakeFlameEffect(const char* pName) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
  ZymPtr<BaseParticleEffect> pEffect(pObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pObject.Get()) : nullptr);
  if (!pEffect) return pEffect;
  pEffect->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pEffect.Get());
  pEffect->InitialiseEffect(pName);
  return pEffect;
}

// ---- Life cycle ---------------------------------------------------------------

void Flame::Initialize() {
  CollidableEntity::Initialize();
  m_State = FLAME_NONE;
  m_ExpiryTurn = 0;
  m_CreationTime = 0;
  m_Activity = -1;
  m_NextObjectCheck = 0;
  m_NextDamageTime = 0;
  m_BurnEndTime = 0;
  m_NextBurnTime = 0;
  m_HitsLeft = kHits;
  m_Flags = 0;
  m_pFireEffect = MakeFlameEffect("DH_PetrolBombFire");
  m_pEmberEffect = MakeFlameEffect("FireEmber01");

  CollisionVolume volume;
  // Half sizes of 2 and a raise of 2 put the volume's lower edge at the flame's own position: with
  // y at 10 it covers 10 to 14.
  volume.m_vOffset = XVector3{0.0f, 2.0f, 0.0f};
  volume.m_fRadius = 0.0f;
  volume.m_fHalfWidth = 2.0f;
  volume.m_fHalfHeight = 2.0f;
  volume.m_vCentre = XVector3{GetPosition().x, GetPosition().y + 2.0f, 0.0f};
  AddCollisionVolume(volume);
  // The volume is added switched off, since a parked flame must meet nothing until CreateFlame
  // switches it on.
  FlameVolumeActive(*this, false);
  SetCollisionClass(kFlameClass);
  // The broad clearing comes before the enabling. All bits of kMetClasses (0x419) lie inside
  // kClearedClasses, so the other order would switch them off again.
  DisableCollisions(kClearedClasses);
  EnableCollisions(kMetClasses);
  m_fRestitution = 0.0f;
  m_fAirResistance = kAirResistance;
  SetPosition(kParkedAt, kParkedAt, true);
  SetAtRest(true);
  m_LastWind = 0.0f;
}

void Flame::CleanUp() {
  CollidableEntity::CleanUp();
  for (BaseParticleEffect* p : {m_pFireEffect.Get(), m_pEmberEffect.Get()})
    if (p) p->DestroyEmitters(false, false);
}

// Gives back a held handle before taking a new one, so that repeated calls, such as
// StartBurningLand on a flame still in flight, leave one registration at most. Without an activity
// manager the handle stays -1.
void Flame::RegisterActivity() {
  RemoveActivity();
  if (ActivityMan* pActivities = ActivityMan::c_pTheInstance)
    m_Activity = pActivities->Register("Flame", 3, &m_Trackable);
}

void Flame::RemoveActivity() {
  if (m_Activity != -1 && ActivityMan::c_pTheInstance) ActivityMan::c_pTheInstance->Unregister((uint32_t)m_Activity);
  m_Activity = -1;
}

void Flame::CreateFlame(const XVector3& position, const XVector3& velocity, int32_t lifetime) {
  m_Flags |= kAlive;
  SetPosition(position, true);
  SetVelocity(velocity, true);
  FlameVolumeActive(*this, true);
  SetAtRest(false);
  ForceStationaryCounterReset();
  // The expiry is an absolute turn number: thrown in turn 12 with a lifetime of 3, the flame dies
  // at the first update that finds the counter at 15 or more.
  m_ExpiryTurn = FlameTurnCounter() + (uint32_t)lifetime;
  m_CreationTime = FlameTime();
  // Zero makes both checks due at once, so the first settled step already searches for bodies and
  // may hurt them.
  m_NextObjectCheck = 0;
  m_NextDamageTime = 0;
  // A reused flame does not carry the land burning of its earlier life.
  m_BurnEndTime = 0;
  m_NextBurnTime = 0;
  m_HitsLeft = kHits;
  // Coming from FLAME_NONE, neither branch of ChangeState applies, so the flight factors, the
  // emitters and the activity have to be set up below.
  ChangeState(FLAME_FLYING);
  m_fGravityFactor = kFlyingGravity;
  m_fWindFactor = kFlyingWind;
  if (BaseParticleEffect* pEmber = m_pEmberEffect.Get()) {
    pEmber->CreateEmitters(true, false);
    pEmber->SetPosition(position);
  }
  if (BaseParticleEffect* pFire = m_pFireEffect.Get()) pFire->CreateEmitters(false, false);
  RegisterActivity();
}

// Acts on the two moves between flying and settled; for other pairs it just stores the state.
// Settling does not give back the activity here, because LogicUpdate has already done so for a
// resting body. The state is stored last, since both branches compare with the old one.
void Flame::ChangeState(EFLAMESTATE state) {
  if (state == FLAME_FLYING && m_State == FLAME_SETTLED) {
    m_fGravityFactor = kFlyingGravity;
    m_fWindFactor = kFlyingWind;
    if (m_pFireEffect) m_pFireEffect->StopParticles();
    if (m_pEmberEffect) m_pEmberEffect->StartParticles();
    RegisterActivity();
  } else if (state == FLAME_SETTLED && m_State == FLAME_FLYING) {
    SoundMan::PlaySound((SoundMan::BankID)kSoundBank, kIgniteSound);
    // Without a wind factor the settled flame no longer drifts as a body. While the land burns,
    // the wind reaches it through the velocity set in BurnLand instead.
    m_fGravityFactor = 1.0f;
    m_fWindFactor = 0.0f;
    if (m_pEmberEffect) m_pEmberEffect->StopParticles();
    if (m_pFireEffect) m_pFireEffect->StartParticles();
  }
  m_State = state;
}

void Flame::BlastFlame(const XVector3& impulse) {
  // The state changes before the impulse, so that the flame flies off with its flight gravity and
  // wind factor and holds the turn again.
  if (m_State == FLAME_SETTLED) ChangeState(FLAME_FLYING);
  ApplyImpulse(impulse);
}

void Flame::StartBurningLand() {
  // A dead flame is suspended and would never give the activity back, so
  // that the turn would wait for it for ever.
  if (!IsAlive()) return;
  const uint32_t now = FlameTime();
  m_BurnEndTime = now + GameOptions::GetFlameLandBurnTime();
  // The first cut is due at once, but cutting is done in BurnStep, so a flame still in flight
  // starts it after settling, if the burn time has not run out by then.
  m_NextBurnTime = now;
  RegisterActivity();
}

void Flame::StopBurningLand() {
  if (m_State == FLAME_SETTLED) {
    // Zero means no burning, so BurnStep will not run its closing branch as well. The activity
    // below is given back in any state.
    m_BurnEndTime = 0;
    m_NextBurnTime = 0;
    SetVelocity(0.0f, 0.0f, false);
  }
  RemoveActivity();
}

// The object is kept for another CreateFlame: it is parked with its volume off, and the next
// LogicUpdate suspends it.
void Flame::DestroyFlame() {
  m_Flags &= ~kAlive;
  m_State = FLAME_NONE;
  for (BaseParticleEffect* p : {m_pFireEffect.Get(), m_pEmberEffect.Get()})
    if (p) p->DestroyEmitters(false, false);
  RemoveActivity();
  FlameVolumeActive(*this, false);
  SetAtRest(true);
  SetPosition(kParkedAt, kParkedAt, true);
}

// ---- Logic ----------------------------------------------------------------------

int32_t Flame::LogicUpdate(uint32_t time) {
  // The body's step comes first, so that the checks below see its new position and rest state.
  CollidableEntity::LogicUpdate(time);
  if (!IsAlive()) {
    if (!IsSuspended()) Suspend();
    return 16;
  }
  float water = 0.0f;
  const bool bDrowned = WaterMan::GetRunningLevel(water) && GetPosition().y < water;
  if (FlameTurnCounter() >= m_ExpiryTurn || bDrowned) {
    // The hiss is for drowning alone; a flame whose lifetime ends in the same step goes silently.
    if (bDrowned && FlameTurnCounter() < m_ExpiryTurn) SoundMan::PlaySound((SoundMan::BankID)kSoundBank, kHissSound);
    DestroyFlame();
    return 16;
  }
  if (IsAtRest()) RemoveActivity();
  if (m_State == FLAME_FLYING) {
    if (m_pEmberEffect) m_pEmberEffect->SetPosition(GetPosition());
    if (IsAtRest()) ChangeState(FLAME_SETTLED);
  } else if (m_State == FLAME_SETTLED) {
    BurnStep(time);
  }
  return 16;
}

void Flame::BurnStep(uint32_t time) {
  const XVector3& p = GetPosition();
  if (m_pFireEffect) m_pFireEffect->SetPosition(XVector3{p.x, p.y - 2.0f, p.z});
  if (time < m_BurnEndTime) {
    BurnLand(time, true);
  } else if (m_BurnEndTime != 0) {
    // Runs once after the burn time: m_BurnEndTime goes to 0 and the velocity that BurnLand sets
    // is cleared, or the flame would go on sinking.
    BurnLand(time, false);
    m_BurnEndTime = 0;
    m_NextBurnTime = 0;
    SetVelocity(0.0f, 0.0f, false);
    RemoveActivity();
  }
  if (time >= m_NextObjectCheck) {
    m_NextObjectCheck = time + kObjectCheckPeriod;
    // True means the last hit is used up. The flame is parked by then, so the step must end here.
    if (CheckForObjects(time)) {
      DestroyFlame();
      return;
    }
  }
  const float wind = GameLogic::GetWindSpeed();
  if (std::fabs(wind - m_LastWind) > 0.00001f) {
    m_LastWind = wind;
    if (m_pFireEffect) m_pFireEffect->SetWindVector(XVector3{wind, 0.0f, 0.0f});
  }
}

void Flame::BurnLand(uint32_t time, bool bCut) {
  const XVector3 p = GetPosition();
  if (FlameGroundBelow(p, 6.0f, this)) {
    const float wind = GameLogic::GetWindSpeed();
    // Renewed at each step of the burning, not just at the cuts, so the flame follows its pit down
    // while the wind carries it sideways: a wind of 0.5 gives 7.5 across and 15 down.
    SetVelocity(wind * 150.0f * 0.1f, -15.0f, false);
  }
  if (!bCut || time < m_NextBurnTime) return;
  m_NextBurnTime = time + kBurnPeriod;
  // Both draws come before the services are looked up, so each cut advances the logical random
  // sequence by two whether or not land is removed.
  const float r1 = XApp::SSRLogicalRandFloat();
  const float r2 = XApp::SSRLogicalRandFloat();
  // Each draw shifts the cut around a point 2 above the flame's position; a draw of 0.75 gives 4 *
  // 0.75 - 2 = 1.
  const XVector3 at = {p.x + (4.0f * r1 - 2.0f), p.y + 2.0f + (4.0f * r2 - 2.0f), 0.0f};
  if (ExplosionsService* pExplosions = ExplosionsService::Running())
    pExplosions->ApplyExplosionMask(at.x, at.y, 2.16f, false);
  // The radius reaches a little past the cut's 2.16, so that bodies resting on the rim are woken
  // too.
  if (CollisionsService* pColl = CollisionsService::Running())
    pColl->ProdNearbyObjects(kProdClasses, at, 2.26f, nullptr, false);
}

// Makes two passes over the bodies near: the first pushes or wakes them at every search, the
// second hurts them at most once per kDamagePeriod. A damage round costs one hit however many
// bodies it hurts.
bool Flame::CheckForObjects(uint32_t time) {
  CollisionsService* pColl = CollisionsService::Running();
  if (!pColl) return false;
  const XVector3& p = GetPosition();
  uint32_t count = 0;
  // The last argument names the classes to leave out, hence the complement of kHurtClasses.
  CollidableEntity** ppFound = pColl->SphereCheck(XVector3{p.x, p.y + 2.0f, 0.0f}, 4.0f, this, count, ~kHurtClasses);
  if (!ppFound || count == 0) return false;
  // The manager's list lasts only until its next query, which a blast may
  // make.
  CollidableEntity* ppBodies[CollisionMan::kMaxSphereHits];
  if (count > CollisionMan::kMaxSphereHits) count = CollisionMan::kMaxSphereHits;
  for (uint32_t k = 0; k < count; ++k) ppBodies[k] = ppFound[k];
  const float push = GameOptions::GetFlameObjectPush();
  const float fvx = GetVelocity().x;
  for (uint32_t i = 0; i < count; ++i) {
    CollidableEntity* pBody = ppBodies[i];
    if (!pBody) continue;
    if (pBody->GetCollisionClass() == kClassPlob && pBody->GetClass()->IsA(&Plob::c_class)) {
      Plob* pPlob = static_cast<Plob*>(pBody);
      const float pvx = pPlob->GetVelocity().x;
      const bool bFacingRight = pPlob->m_eFacing == 1;
      // The side is decided by the flame's own motion, then by the creature's, then by its facing.
      // With both still and m_eFacing at 1, the creature is thrown left.
      const bool bLeft = fvx < -0.00001f || (fvx <= 0.00001f && (pvx < -0.00001f || (pvx < 0.00001f && bFacingRight)));
      // The blast leaves the velocity to its caller (as the explosions do):
      // the creature's own motion is dropped and the push throws it.
      const XVector3 impulse = {(bLeft ? -0.34f : 0.34f) * push, 0.94f * push, 0.0f};
      // The factors 0.34 and 0.94 form a direction of about length 1, some 70 degrees above the
      // horizontal, so push alone sets the strength.
      if (pPlob->IsActive()) {
        pPlob->SetVelocity(0.0f, 0.0f, false);
        pPlob->SetVelocity(impulse, true);
      }
      pPlob->BlastPlob(impulse, true);
    } else {
      pBody->SetAtRest(false);
    }
  }
  if (time < m_NextDamageTime) return false;
  const int32_t damage = (int32_t)GameOptions::GetFlameObjectDamage();
  bool bDamaged = false;
  for (uint32_t i = 0; i < count; ++i) {
    CollidableEntity* pBody = ppBodies[i];
    // Gravestones are woken above but not hurt, and a round that finds nothing else costs no hit.
    if (!pBody || pBody->GetCollisionClass() == kClassGravestone) continue;
    pBody->AddPendingDamage(damage, false, false);
    bDamaged = true;
  }
  if (!bDamaged) return false;
  m_NextDamageTime = time + kDamagePeriod;
  m_HitsLeft -= 1;
  return m_HitsLeft <= 0;
}

void Flame::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                           const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  CollidableEntity::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  // Testing for pending damage keeps a lasting contact from piling it up. Damage by touch neither
  // costs a hit nor waits for m_NextDamageTime.
  if (m_State == FLAME_SETTLED && pOther && pOther->m_iPendingDamage < 1) {
    pOther->AddPendingDamage((int32_t)GameOptions::GetFlameObjectDamage(), false, false);
  } else if (m_State == FLAME_FLYING && !pOther && FlameGroundBelow(GetPosition(), 4.0f, this)) {
    // With no other body the contact is with land. Ground must lie within 4 below, so a flame that
    // strikes a steep face high up is not stopped there.
    SetVelocity(0.0f, 0.0f, false);
    // The body's rest test scales with the gravity it feels: at a flying
    // flame's quarter gravity one step's fall after a stop already counts
    // as motion, so that a flame lying on the land would never come to
    // rest and settle. Stopped on the land, it rests.
    SetAtRest(true);
  }
}

// ---- Snapshots --------------------------------------------------------------------

uint32_t Flame::GetDataSize() { return kRecordSize + CollidableEntity::GetDataSize(); }

void Flame::CustomSnapshot() {}
void Flame::CustomRestore() {}

uint32_t Flame::SnapshotTo(SnapshotWriter& out) {
  // The order must match RestoreFrom. These ten fields of 4 bytes make up kRecordSize; the effects
  // and m_LastWind are not recorded.
  uint32_t n = out.PutS32(m_State);
  n += out.PutU32(m_ExpiryTurn);
  n += out.PutU32(m_CreationTime);
  n += out.PutS32(m_Activity);
  n += out.PutU32(m_NextObjectCheck);
  n += out.PutU32(m_NextDamageTime);
  n += out.PutU32(m_BurnEndTime);
  n += out.PutU32(m_NextBurnTime);
  n += out.PutS32(m_HitsLeft);
  n += out.PutU32(m_Flags);
  return n + CollidableEntity::SnapshotTo(out);
}

uint32_t Flame::RestoreFrom(SnapshotReader& in) {
  int32_t state = 0, activity = -1, hits = 0;
  uint32_t expiry = 0, creation = 0, check = 0, damage = 0, burnEnd = 0, nextBurn = 0, flags = 0;
  uint32_t n = in.GetS32(state);
  n += in.GetU32(expiry);
  n += in.GetU32(creation);
  n += in.GetS32(activity);
  n += in.GetU32(check);
  n += in.GetU32(damage);
  n += in.GetU32(burnEnd);
  n += in.GetU32(nextBurn);
  n += in.GetS32(hits);
  n += in.GetU32(flags);
  if (!in.IsFailed()) {
    const bool bStateOk = state >= FLAME_NONE && state <= kLastState;
    // The alive bit must be set exactly when the state is not FLAME_NONE: state 1 with flags 0 is
    // refused, and so is state 0 with flags 1.
    const bool bFlagsOk = (flags & ~kAlive) == 0 && ((flags & kAlive) != 0) == (state != FLAME_NONE);
    const bool bHitsOk = hits >= 0 && hits <= kHits;
    if (!bStateOk || !bFlagsOk || !bHitsOk || activity < -1) {
      g_PlobsVAZ_LogContext.Error().PrintF("Flame: snapshot refused (state %d, flags %u, hits %d, activity %d)\n",
                                           (int)state, (unsigned)flags, (int)hits, (int)activity);
      in.Fail();
    }
  }
  n += CollidableEntity::RestoreFrom(in);
  // A reader that is not applying only has the record read and checked. The flame's own fields
  // change after the base block, too, was read without failure.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_State = state;
  m_ExpiryTurn = expiry;
  m_CreationTime = creation;
  m_Activity = activity;
  m_NextObjectCheck = check;
  m_NextDamageTime = damage;
  m_BurnEndTime = burnEnd;
  m_NextBurnTime = nextBurn;
  m_HitsLeft = hits;
  m_Flags = flags;
  return n;
}
