/*
 * Flies the golf ball as a projectile round and drives the parachute canopy shown with it. Each
 * logic step moves the canopy on, runs the projectile's own step and then ends a flight that has
 * left the landscape sideways. The canopy rests on two values: the wanted parachute state, which
 * opening, closing, rest and water change, and the canopy phase, which follows it step by step. A
 * simulation copy takes the same step through RunSimulation, but skips the landing reports and the
 * picture set-up. Initialize binds the weapon record, so it has to run before ResetRound.
 */
#include "golf/RuvaBallRound.h"

#include <cstdio>

#include "XBase/XTextStream.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XMeshInstance.h"
#include "backdrop/api/IBackdrop.h"
#include "base/PlobsVAZUnit.h"
#include "course/api/IHazards.h"
#include "creatures/api/ICreatures.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "golf/SimulationData.h"
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "scoring/StatsService.h"
#include "sound/BaseSound.h"
#include "sound/RandomSound.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(RuvaBallRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x8D2F6B13,
                      0xA4E7, 0x4C05, 0x91B8, 0x27E4C6D05A39);
ZYM_INTERFACE_MAP(RuvaBallRound, ZYM_INTERFACE(IXSerializable));

namespace {

// The team sides whose explosions have their own pictures.
constexpr uint8_t kDarkSide = 1;
constexpr uint8_t kLightSide = 2;

}  // namespace

RuvaBallRound::RuvaBallRound() = default;

RuvaBallRound::~RuvaBallRound() {
  m_pCloseSound = nullptr;
  m_pLoopSound = nullptr;
  m_pOpenSound = nullptr;
  m_pCanopy = nullptr;
}

// Turns a clip length into whole milliseconds: 2.5 gives 2500. The negated test also sends NaN to
// 0, and the upper limit keeps the cast inside the range of uint32_t.
uint32_t RuvaBallRound::LengthMs(float seconds) {
  const float ms = seconds * 1000.0f;
  if (!(ms > 0.0f)) return 0;
  // A clip of more than a day is no canopy clip; it holds at the limit.
  return ms < 86400000.0f ? (uint32_t)ms : 86400000u;
}

// ---- Life cycle -------------------------------------------------------------

void RuvaBallRound::Initialize() {
  ProjectileRound::Initialize();
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  m_pWeaponData = pMan ? pMan->GetWeaponData(kWeaponId_RuvaBall) : nullptr;
  if (m_pWeaponData && m_RoundMesh) {
    const XString& name = m_pWeaponData->m_resources.names[WeaponData::kRes_RoundMesh];
    if (!name.IsEmpty()) m_RoundMesh->InitialiseMesh(name.c_str());
  }
  m_uPhysicsFlags |= kPathDots | kSurfaceTypes | kBall;
  m_uRoundFlags &= ~kEffectRunning;

  m_pCanopy = MakeMesh();
  // A negative id stands for a clip that is not there. PlayCanopy skips it and its length stays 0,
  // so the phase timed by it ends at the next step instead of hanging.
  m_iStartAnim = m_iLoopAnim = m_iEndAnim = -1;
  m_fStartLength = m_fEndLength = 0.0f;
  if (BaseMesh* pCanopy = m_pCanopy.Get()) {
    pCanopy->InitialiseMesh("RuvaParachute");
    // No resource manager (a program without graphics): no canopy to show.
    if (ZymGetGrm()) pCanopy->CreateMesh(kCanopyScene);
    m_iStartAnim = pCanopy->GetAnimID("Start");
    m_iLoopAnim = pCanopy->GetAnimID("Loop");
    m_iEndAnim = pCanopy->GetAnimID("End");
    if (m_iStartAnim >= 0) m_fStartLength = pCanopy->GetAnimLength((uint32_t)m_iStartAnim);
    if (m_iEndAnim >= 0) m_fEndLength = pCanopy->GetAnimLength((uint32_t)m_iEndAnim);
  }
  ShowCanopy(false);
  m_iCanopyPhase = kCanopyHidden;
  m_iParachuteState = kParachuteClosed;
  m_uCanopyTime = 0;

  m_pOpenSound = BaseSound::Create(kOpenSound, kParachuteBank, false, this);
  m_pLoopSound = BaseSound::Create(kLoopSound, kParachuteBank, true, this);
  m_pCloseSound = BaseSound::Create(kCloseSound, kParachuteBank, false, this);
  for (BaseSound* p : {m_pOpenSound.Get(), m_pLoopSound.Get(), m_pCloseSound.Get()})
    if (p) p->m_uTrackedObject = m_Trackable.m_uID;
}

// With these two empty overrides the base versions do not run for the ball; its canopy state
// travels through SnapshotTo and RestoreFrom.
void RuvaBallRound::CustomSnapshot() {}
void RuvaBallRound::CustomRestore() {}

// ---- Flight -------------------------------------------------------------------

void RuvaBallRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  // A flight still open is closed as replaced before the base reset arms the round again.
  if (!IsSimulation()) DeactivateRound(kResultReplaced);
  // The round's reset, not the projectile's: the rest comment is said once
  // for the ball.
  Round::ResetRound(time, start, bIgnore, bSub);
  // These are set after the base reset, so whatever that reset put in them does not survive.
  // Moving them above the call would lose them.
  m_uBounceCount = 0;
  m_iParachuteState = kParachuteClosed;
  m_uLifetimeEnd = 0;
  if (IsSimulation()) return;

  StopAllTrailEffects(0);
  if (BaseMesh* pMesh = m_ExplosionMesh.Get()) {
    if (pMesh->m_pMesh) pMesh->DestroyMesh();
    // The explosion pictures follow the current team's affiliation: 1 takes the dark set, 2 the
    // light set, anything else the plain one. The side stays 0, and so plain, without game data,
    // with a team index past the slots or with an empty slot.
    uint8_t side = 0;
    const uint32_t team = CommonGameData::c_pTheInstance ? CommonGameData::GetCurrentTeam() : 0;
    if (CommonGameData::c_pTheInstance && team < CommonGameData::GetGameSlotCount())
      if (const TeamData* pTeam = CommonGameData::GetGameSlotTeam(team)) side = pTeam->GetAffiliation();
    pMesh->PemblesExtraSpecialSecretInitialiseMesh(side == kDarkSide    ? "ExplosionsDark"
                                                   : side == kLightSide ? "ExplosionsLight"
                                                                        : "Explosions");
  }
}

int32_t RuvaBallRound::LogicUpdate(uint32_t time) {
  // Rest is tested before this step's physics, so it is the state the last step left. Closing
  // here, ahead of UtilityParachuteUpdate, lets an open canopy begin to fold in this same step.
  if (IsAtRest()) {
    m_iParachuteState = kParachuteClosed;
    RemoveFromActivityMan();
    StopAllTrailEffects(0);
  }
  UtilityParachuteUpdate(time);
  ProjectileRound::LogicUpdate(time);
  // Past either side of the landscape there is no land to stop the ball, and
  // the wind with the ball's lift can hold it up for good, so the turn would
  // wait on it forever: beyond the margin the flight ends out of bounds.
  if (IsInFlight()) {
    // The position is read after the projectile step, so a ball carried over the margin is ended
    // in that very step. The flight test around it keeps a result already given from being
    // replaced. A ball exactly on the margin flies on.
    if (LandscapeService* pLand = LandscapeService::Running()) {
      const float x = GetPosition().x;
      if (x < -kSideMargin || x > pLand->GetLandscape()->GetWorldWidth() + kSideMargin)
        DeactivateRound(kResultOutOfBounds);
    }
  }
  return 16;
}

bool RuvaBallRound::RunSimulation(uint32_t time) {
  LogicUpdate(time);
  WeaponsService::Instance().UpdateFlag(time);
  // The ball's own step may have ended the flight, and the hazards may end it in turn, so the flag
  // is asked again before each stage.
  if (IsInFlight()) {
    g_Hazards->SimulateInteractiveObjects(time);
    g_Hazards->SimulateHazards(time);
  }
  if (IsInFlight()) {
    // Rest is asked before bounces, so a ball that has bounced and lies still counts as at rest.
    // Otherwise the first bounce ends the flight, unless the attached record has m_bToRest set;
    // without a record the first bounce is always the end.
    if (IsAtRest())
      DeactivateRound(kResultAtRest);
    else if (GetNumBounces() > 0 && !(m_pSimData && m_pSimData->m_bToRest))
      DeactivateRound(kResultSimFirstBounce);
  }
  return (m_uRoundFlags & kSimulationEnded) != 0;
}

void RuvaBallRound::HitWater() {
  g_Creatures->SwitchOffRuvaUtility(false);
  m_iParachuteState = kParachuteClosed;
  ProjectileRound::HitWater();
  if (IsSimulation()) return;
  // Done after the base handling so that the ball loses its speed whatever that left, and then
  // sinks under its own gravity factor. A simulation copy has returned by now.
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
  m_fGravityFactor = kSinkingGravity;
}

// LogicUpdate takes a resting ball out of the activity manager, so a push has to register it
// again.
void RuvaBallRound::ApplyImpulse(const XVector3& impulse) {
  ProjectileRound::ApplyImpulse(impulse);
  // A simulation copy registers nothing.
  if (!IsSimulation()) AddToActivityMan();
}

void RuvaBallRound::CreateMovementActivity() { AddToActivityMan(); }

// The fuse does not blow up the ball. Its activity is dropped, and the flight ends only if the
// backdrop has a water level and the ball is strictly below it; elsewhere it flies on.
void RuvaBallRound::TimerExpired(uint32_t) {
  RemoveFromActivityMan();
  float water = 0.0f;
  if (g_Backdrop->GetWaterLevel(water) && GetPosition().y < water) DeactivateRound(kResultWater);
}

// Replaces the base explosion: a call prints a line and leaves the flight as it is.
void RuvaBallRound::Explode() { std::printf("golfballs dont explode\n"); }

// ---- Landing report -------------------------------------------------------------

void RuvaBallRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                   const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  if (!IsSimulation()) {
    // A bounce sound still playing is left to finish, so quick bounces do not cut each other off.
    if (m_pBounceSound && !m_pBounceSound->IsPlaying()) SetBounceSound(GetPosition(), pSurfaceType, kBallGolf);
    if (!pOther) {
      // The sweep gives every land bounce its surface; a bounce without one
      // (a hole without course data) reports no landing rather than a ball
      // lost off every surface.
      if (pSurfaceType) {
        // The value reported is the area's own when the lookup succeeds with a nonzero value, the
        // surface's collision type when it succeeds with 0, and kNoAreaLanding when it fails.
        uint32_t landing = kNoAreaLanding;
        uint32_t areaValue = 0;
        if (CollisionsService::Instance().GetAreaValueAt(GetPosition(), areaValue))
          landing = areaValue != 0 ? areaValue : pSurfaceType->m_CollisionTypeValue;
        if (StatsService* pEvents = StatsService::Events())
          pEvents->RoundLandedOn(WeaponMan::GetCurrentPlobTeam(), pSurfaceType->m_LandscapeType, landing);
      }
      // Only a touch of the land, with no other body, switches the parachute utility off; bumping
      // into a body leaves it on.
      if (g_Creatures->GetCurrentActiveRuvaUtility() == kUtilityParachute) g_Creatures->SwitchOffRuvaUtility(false);
    }
  }
  ProjectileRound::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
}

// ---- Parachute -------------------------------------------------------------------

void RuvaBallRound::ShowCanopy(bool bShow) {
  // The canopy task can exist without a mesh instance, as when there is no resource manager, so
  // both are tested.
  if (m_pCanopy && m_pCanopy->m_pMesh) m_pCanopy->m_pMesh->SetVisibility(bShow);
}

void RuvaBallRound::PlayCanopy(int32_t anim, bool bLoop) {
  if (m_pCanopy && anim >= 0) m_pCanopy->PlayAnim((uint32_t)anim, 1.0f, bLoop, false, 0.0f, false);
}

// Sets the wish and plays the sound; the canopy itself appears at the next UtilityParachuteUpdate.
void RuvaBallRound::UtilityParachuteOpen() {
  m_iParachuteState = kParachuteOpen;
  if (m_pOpenSound) m_pOpenSound->Play(false);
}

void RuvaBallRound::UtilityParachuteClose(bool bHideNow) {
  if (m_pLoopSound) m_pLoopSound->Stop();
  // The old state is tested before it is overwritten, so closing a parachute that is already
  // closed makes no sound.
  if (m_iParachuteState == kParachuteOpen && m_pCloseSound) m_pCloseSound->Play(false);
  m_iParachuteState = kParachuteClosed;
  // Hiding now skips the folding clip. Otherwise UtilityParachuteUpdate plays it and hides the
  // canopy when its time is up.
  if (bHideNow) {
    m_iCanopyPhase = kCanopyHidden;
    ShowCanopy(false);
  }
}

void RuvaBallRound::UtilityParachuteUpdate(uint32_t now) {
  if (m_iParachuteState == kParachuteOpen) {
    switch (m_iCanopyPhase) {
      case kCanopyHidden:
        ShowCanopy(true);
        PlayCanopy(m_iStartAnim, false);
        m_uCanopyTime = now + LengthMs(m_fStartLength);
        m_iCanopyPhase = kCanopyOpening;
        break;
      case kCanopyOpening:
        if (now >= m_uCanopyTime) {
          PlayCanopy(m_iLoopAnim, true);
          m_iCanopyPhase = kCanopyOpen;
        }
        break;
      case kCanopyOpen: {
        // The loop sound waits until the opening sound has ended, and is started again whenever it
        // is found silent.
        const bool bOpenPlays = m_pOpenSound && m_pOpenSound->IsPlaying();
        const bool bLoopPlays = m_pLoopSound && m_pLoopSound->IsPlaying();
        if (!bOpenPlays && !bLoopPlays && m_pLoopSound) m_pLoopSound->Play(false);
        break;
      }
      // Opened again while folding: the end clip runs out and the canopy is hidden first, then the
      // next step opens it from the start.
      case kCanopyClosing:
        if (now >= m_uCanopyTime) {
          ShowCanopy(false);
          m_iCanopyPhase = kCanopyHidden;
        }
        break;
      default:
        break;
    }
  } else if (m_iParachuteState == kParachuteClosed) {
    switch (m_iCanopyPhase) {
      case kCanopyOpen:
        PlayCanopy(m_iEndAnim, false);
        m_uCanopyTime = now + LengthMs(m_fEndLength);
        m_iCanopyPhase = kCanopyClosing;
        break;
      case kCanopyClosing:
        if (now >= m_uCanopyTime) {
          ShowCanopy(false);
          m_iCanopyPhase = kCanopyHidden;
        }
        break;
      case kCanopyOpening:
        // Opened all the way first; it closes at the next step.
        if (now >= m_uCanopyTime) {
          PlayCanopy(m_iLoopAnim, true);
          m_iCanopyPhase = kCanopyOpen;
        }
        break;
      default:
        break;
    }
  }
}

// ---- Presentation -----------------------------------------------------------------

int32_t RuvaBallRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  if (m_pCanopy && m_pCanopy->m_pMesh) {
    m_pCanopy->m_pMesh->SetPosition(GetPosition(), true);
    m_pCanopy->m_pMesh->SetScale(XVector3{kCanopyScale, kCanopyScale, kCanopyScale}, true);
  }
  return 0;
}

void RuvaBallRound::PostRestoreSnapshot() {
  ProjectileRound::PostRestoreSnapshot();
  // The block holds no picture or sound, so both are set again from the restored state. An open
  // parachute goes straight to its loop clip whatever the phase, and the sounds stop; the update
  // step starts the loop sound again once the phase is open.
  if (m_iParachuteState == kParachuteOpen) {
    ShowCanopy(true);
    PlayCanopy(m_iLoopAnim, true);
  } else {
    ShowCanopy(false);
  }
  for (BaseSound* p : {m_pOpenSound.Get(), m_pLoopSound.Get(), m_pCloseSound.Get()})
    if (p) p->Stop();
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t RuvaBallRound::GetDataSize() { return kRecordSize + ProjectileRound::GetDataSize(); }

// Three 32-bit values go ahead of the projectile's block, and RestoreFrom has to read them in this
// same order.
uint32_t RuvaBallRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_iCanopyPhase);
  n += out.PutS32(m_iParachuteState);
  n += out.PutU32(m_uCanopyTime);
  return n + ProjectileRound::SnapshotTo(out);
}

uint32_t RuvaBallRound::RestoreFrom(SnapshotReader& in) {
  // The values wait in locals until the base block has been read too, so a refused or merely
  // checked snapshot leaves the canopy fields untouched.
  int32_t phase, state;
  uint32_t time;
  uint32_t n = in.GetS32(phase);
  n += in.GetS32(state);
  n += in.GetU32(time);
  // A phase outside this range would match no case in UtilityParachuteUpdate and the canopy would
  // stay stuck. The test relies on kCanopyOpening being the lowest phase and kCanopyHidden the
  // highest.
  if (phase < kCanopyOpening || phase > kCanopyHidden) {
    g_PlobsVAZ_LogContext.Error().PrintF("RuvaBallRound: snapshot refused (canopy phase %d)\n", (int)phase);
    in.Fail();
  }
  n += ProjectileRound::RestoreFrom(in);
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_iCanopyPhase = phase;
  m_iParachuteState = state;
  m_uCanopyTime = time;
  return n;
}
