/*
 * Flies a projectile through a small state machine: ResetRound makes it outbound, DeactivateRound
 * makes it idle, and LogicUpdate picks the work for each step from m_iState. In either flying
 * state KnockStuff throws resting bodies away from the path; the returning state also steers
 * towards the current creature's hand. CollisionEvent decides whether a hit ends the flight, is a
 * catch, is passed through or turns a return into an outbound flight. Simulated shots record
 * pushes in the simulation data and leave land, sounds and crates alone.
 */
#include "battle/BoomerangRound.h"

#include <cmath>
#include <vector>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "base/PlayEvents.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/SimulationData.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/BaseSound.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(BoomerangRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x18C7F04E,
                      0x6D25, 0x4391, 0xBE4A, 0x52F90D7C13B8);
ZYM_INTERFACE_MAP(BoomerangRound, ZYM_INTERFACE(IXSerializable));

namespace {

// Lengths up to this count as zero, so that directions are not divided by almost nothing.
constexpr float kBoomerangTiny = 1e-10f;

float BoomerangLength(const XVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Accepts a null sound, so callers can test the optional sounds directly.
bool BoomerangPlaying(BaseSound* pSound) { return pSound && pSound->IsPlaying(); }

}  // namespace

BoomerangRound::BoomerangRound() = default;

BoomerangRound::~BoomerangRound() { m_pTrail = nullptr; }

// ---- Life cycle -------------------------------------------------------------

void BoomerangRound::Initialize() {
  ProjectileRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  m_pTrail = MakeEffect();
  if (m_pTrail) m_pTrail->InitialiseEffect("Boomerang");
  m_iState = kIdle;
  m_uReserved = 0;
}

void BoomerangRound::CleanUp() { ProjectileRound::CleanUp(); }

int32_t BoomerangRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  return 0;
}

// Returns false and leaves the output untouched when there is no current creature, so callers must
// check the result before using the point.
bool BoomerangRound::HandPosition(XVector3& hand) const {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob) return false;
  hand = pPlob->GetPosition();
  hand.y += CurrentPlobService::Instance().GetCurrentPlobShotOffset();
  return true;
}

// ---- Flight -------------------------------------------------------------------

void BoomerangRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool) {
  // Passes false for the last argument whatever the caller gave, since a boomerang is never a
  // sub-round.
  ProjectileRound::ResetRound(time, start, bIgnore, false);
  m_iState = kOutbound;
  if (IsSimulation() || !m_pTrail) return;
  m_pTrail->SetPosition(GetPosition());
  m_pTrail->CreateEmitters(true, false);
}

void BoomerangRound::DeactivateRound(eShotResult result) {
  m_iState = kIdle;
  // The trail is destroyed only if its emitters exist, so ending a round that never showed one,
  // such as a simulated one, does no work here.
  if (m_pTrail && (m_pTrail->GetFlags() & BaseParticleEffect::kFlagCreated)) m_pTrail->DestroyEmitters(false, false);
  if (BoomerangPlaying(m_pFlightSound.Get())) m_pFlightSound->Stop();
  ProjectileRound::DeactivateRound(result);
}

// Pushes bodies around the current position with the weapon's full strength, whatever their
// distance within the radius. LogicUpdate reaches it once per step, directly when outbound and
// through UpdateStateReturning when returning.
void BoomerangRound::KnockStuff() {
  CollisionsService* pColl = CollisionsService::Running();
  WeaponsService* pMan = WeaponsService::Running();
  if (!pColl || !pMan) return;
  const float radius = pMan->GetOptions().m_fBoomerangSwirlyWindRadius;
  uint32_t count = 0;
  CollidableEntity** ppFound = pColl->SphereCheck(GetPosition(), radius, this, count, kKnockIgnores);
  // A thrown creature may check again: keep the list.
  const std::vector<CollidableEntity*> bodies(ppFound, ppFound ? ppFound + count : ppFound);
  CollidableEntity* pCurrent = PlobMan::GetRunningCurrentPlob();
  const float strength = m_pWeaponData->m_round.fMaxPush;
  for (CollidableEntity* pBody : bodies) {
    // The thrower is spared, and so is a body already moving: one thrown by an earlier step is not
    // pushed again until it rests.
    if (!pBody || pBody == pCurrent || !pBody->IsAtRest()) continue;
    const XVector3& at = pBody->GetPosition();
    const XVector3 away = {at.x - GetPosition().x, at.y - GetPosition().y, at.z - GetPosition().z};
    const float len = BoomerangLength(away);
    // Written as a negated comparison so that a length that is not a number is skipped too.
    if (!(len > kBoomerangTiny)) continue;
    // An offset of (3, 4, 0) with a strength of 10 gives (6, 8, 0).
    const XVector3 push = {away.x / len * strength, away.y / len * strength, away.z / len * strength};
    if (IsSimulation()) {
      SimulationData* pSim = m_pSimData;
      if (!pSim) continue;
      // Takes the first empty slot, which keeps entries from earlier steps; once the table is
      // full, further bodies are not recorded.
      uint32_t slot = 0;
      while (slot < SimulationData::kMaxExplosionBodies && pSim->m_pExplosionBodies[slot]) ++slot;
      if (slot == SimulationData::kMaxExplosionBodies) continue;
      pSim->m_pExplosionBodies[slot] = pBody;
      pSim->m_vExplosionPushes[slot] = push;
      continue;
    }
    const uint32_t cls = pBody->GetCollisionClass();
    // Both real and phantom creatures are looked up here; a body that yields no creature takes the
    // plain impulse below.
    Plob* pPlob =
        cls == CollisionMan::kClassPlob || cls == CollisionMan::kClassPhantomPlob ? PlobMan::FindPlob(pBody) : nullptr;
    if (pPlob) {
      // The blast leaves the velocity to its caller: the push sets it.
      pPlob->SetVelocity(push, true);
      pPlob->BlastPlob(push, true);
      // One knock sound at a time: while either plays, no other is started and no random number is
      // drawn.
      if (!BoomerangPlaying(m_pKnockSound1.Get()) && !BoomerangPlaying(m_pKnockSound2.Get())) {
        // The draw comes from the logical generator and precedes the null check, so it is used up
        // even without a sound. Moving it would shift later draws.
        BaseSound* pSound = XApp::SSRLogicalRandUInt(2) == 1 ? m_pKnockSound1.Get() : m_pKnockSound2.Get();
        if (pSound) pSound->Play(false);
      }
    } else {
      pBody->ApplyImpulse(push);
    }
  }
}

// Pulls with a constant impulse towards a point that allows for the present motion, so that
// sideways drift is countered instead of circling the hand.
void BoomerangRound::UpdateStateReturning() {
  KnockStuff();
  XVector3 hand;
  if (!HandPosition(hand)) return;
  const XVector3 before = GetVelocity();
  const XVector3 quarter = {before.x * 0.25f, before.y * 0.25f, before.z * 0.25f};
  const XVector3& at = GetPosition();
  XVector3 aim = hand;
  const XVector3 toHand = {hand.x - at.x, hand.y - at.y, hand.z - at.z};
  // Far from the hand, the aim is shifted back by a quarter of the velocity. With the boomerang at
  // the origin, the hand at (100, 0, 0) and velocity (0, 40, 0), the aim is (100, -10, 0), which
  // pulls against the drift. With that velocity, within 7.5 units it aims at the hand itself.
  if (BoomerangLength(toHand) > 0.75f * BoomerangLength(quarter))
    aim = XVector3{hand.x - quarter.x, hand.y - quarter.y, hand.z - quarter.z};
  const XVector3 d = {aim.x - at.x, aim.y - at.y, aim.z - at.z};
  const float len = BoomerangLength(d);
  if (len > kBoomerangTiny)
    ProjectileRound::ApplyImpulse(XVector3{d.x / len * kReturnPull, d.y / len * kReturnPull, d.z / len * kReturnPull});
  const float speed = BoomerangLength(before);
  // The cap works on the velocity the step began with: at (250, 0, 0) the factor is 0.8 and the
  // result (200, 0, 0).
  if (speed > kMaxReturnSpeed) {
    const float s = kMaxReturnSpeed / speed;
    SetVelocity(XVector3{before.x * s, before.y * s, before.z * s}, true);
  }
}

void BoomerangRound::CatchBoomerang() {
  PlayEvents::Commentary(XString("Com.Boomerang.Caught"));
  DeactivateRound(kResultBattleEnded);
}

// Adds nothing to the land: it clears the box of each nearby creature that the boomerang's own
// volume overlaps.
void BoomerangRound::PasteIntoLandscape() {
  if (IsSimulation()) return;
  CreaturesService* pPlobs = CreaturesService::Running();
  LandscapeService* pLandMan = LandscapeService::Running();
  const CollisionVolume* pOwn = HasVolume() ? GetCollisionVolume() : nullptr;
  if (!pPlobs || !pLandMan || !pOwn) return;
  uint32_t count = 0;
  Plob** ppPlobs = pPlobs->GetPlobsInRange(GetPosition(), kCatchReach, count, nullptr);
  // Copied so that the loop does not depend on the service's own list.
  const std::vector<Plob*> plobs(ppPlobs, ppPlobs ? ppPlobs + count : ppPlobs);
  PCLandscape& land = *pLandMan->GetLandscape();
  for (Plob* pPlob : plobs) {
    const CollisionVolume* pBox = pPlob ? pPlob->FindPlobVolume() : nullptr;
    if (!pBox) continue;
    XVector3 normal;
    if (!CollisionMan::CheckVolumesForCollision(*pOwn, *pBox, GetVelocity(), normal)) continue;
    const XVector3& c = pBox->m_vCentre;
    // Left, top, right, bottom in pixels. A box centred at (50, 20) with half sizes 4 and 6 spans
    // x 46 to 54, and y from 26 down to 14.
    const int32_t rect[4] = {
        land.WorldToPixelX(c.x - pBox->m_fHalfWidth), land.WorldToPixelRow(c.y + pBox->m_fHalfHeight),
        land.WorldToPixelX(c.x + pBox->m_fHalfWidth), land.WorldToPixelRow(c.y - pBox->m_fHalfHeight)};
    land.ClearRectangle(rect, false);
  }
}

void BoomerangRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                    const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  ProjectileRound::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  // The base's handling may already have ended the round.
  if (!IsInFlight()) return;
  const bool bSim = IsSimulation();
  // No other body means the land was hit, which ends the flight in a simulation too.
  if (!pOther) {
    if (!bSim) {
      if (m_pLandSound) m_pLandSound->Play(false);
      PasteIntoLandscape();
    }
    DeactivateRound(kResultBattleEnded);
    return;
  }
  // In a simulation the thrower is not a catch; it goes on to the class test below like another
  // creature.
  if (pOther == PlobMan::GetRunningCurrentPlob() && !bSim) {
    CatchBoomerang();
    if (BoomerangPlaying(m_pFlightSound.Get())) m_pFlightSound->Stop();
    return;
  }
  const uint32_t cls = pOther->GetCollisionClass();
  if (cls == CollisionMan::kClassCrate && !bSim) {
    if (Plob* pPlob = PlobMan::GetRunningCurrentPlob()) pPlob->CollectCrate(pOther, true);
  }
  // Giving back the velocity from before the hit undoes the bounce. Crates come through here as
  // well, after being collected above.
  if (cls & kPassesThrough) {
    SetVelocity(velocityBefore, true);
    return;
  }
  if (m_iState == kReturning) {
    // Outbound flight needs the weapon's own gravity again, whatever factor the return used.
    m_fGravityFactor = m_pWeaponData->m_fGravityFactor;
    m_iState = kOutbound;
  }
  if (!bSim) {
    if (BoomerangPlaying(m_pFlightSound.Get())) m_pFlightSound->Stop();
    if (m_pHitSound && !m_pHitSound->IsPlaying()) m_pHitSound->Play(false);
  }
}

int32_t BoomerangRound::LogicUpdate(uint32_t time) {
  ProjectileRound::LogicUpdate(time);
  // Also catches a flight that the base's step has just ended, so no knock or catch follows it.
  if (!IsInFlight()) {
    if (!IsSuspended()) Suspend();
    return 16;
  }
  if (m_iState == kOutbound)
    KnockStuff();
  else if (m_iState == kReturning)
    UpdateStateReturning();
  // Rest ends an outbound flight only; a returning one has the hand test below.
  if (m_iState == kOutbound && IsAtRest()) {
    PasteIntoLandscape();
    DeactivateRound(kResultBattleEnded);
    return 16;
  }
  XVector3 hand;
  if (m_iState == kReturning && !IsSimulation() && HandPosition(hand)) {
    const XVector3& at = GetPosition();
    const XVector3 d = {hand.x - at.x, hand.y - at.y, hand.z - at.z};
    // The catch needs no contact: an offset of (3, 4, 0) is 5 units away and lies within the reach
    // of 8.
    if (BoomerangLength(d) <= kCatchReach) {
      CatchBoomerang();
      return 16;
    }
  }
  if (m_pTrail && !IsSimulation()) m_pTrail->SetPosition(GetPosition());
  return 16;
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t BoomerangRound::GetDataSize() { return kRecordSize + ProjectileRound::GetDataSize(); }

void BoomerangRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  ProjectileRound::CompareSnaps(pFirst, pSecond);
}
void BoomerangRound::CustomSnapshot() {}
void BoomerangRound::CustomRestore() {}

// State and reserved word precede the base's block, the order in which RestoreFrom reads them.
uint32_t BoomerangRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_iState);
  n += out.PutU32(m_uReserved);
  return n + ProjectileRound::SnapshotTo(out);
}

uint32_t BoomerangRound::RestoreFrom(SnapshotReader& in) {
  int32_t state = 0;
  uint32_t reserved = 0;
  uint32_t n = in.GetS32(state);
  n += in.GetU32(reserved);
  // An unknown state would match no branch in LogicUpdate, so the block is refused before anything
  // is stored.
  if (!in.IsFailed() && (state < kIdle || state > kLastState)) {
    g_PlobsVAZ_LogContext.Error().PrintF("BoomerangRound: snapshot refused (state %d)\n", (int)state);
    in.Fail();
  }
  n += ProjectileRound::RestoreFrom(in);
  // Both fields are written only if the reader is applying and the whole block, base included, was
  // accepted.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_iState = state;
  m_uReserved = reserved;
  return n;
}
