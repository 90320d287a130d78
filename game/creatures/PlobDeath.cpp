// The creature leaving play: its death (the die clip and the plunger, then
// an explosion and a gravestone), drowning (sinking for a while), surrender
// with the white flag, giving up a go, the death mark of a battle weapon,
// reaching an exit point and falling out of the world.
#include <string>

#include "XApp/SSRandom.h"
#include "backdrop/api/IBackdrop.h"
#include "base/PlayEvents.h"
#include "core/GameOptions.h"
#include "course/api/ICourseObjects.h"
#include "creatures/ExplosionMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/api/IFrontEnd.h"
#include "golf/WeaponsService.h"
#include "hud/api/IHud.h"
#include "landscape/BaseLandscape.h"
#include "online/api/INetwork.h"
#include "physics/CollisionMan.h"
#include "scoring/StatsMan.h"
#include "scoring/StatsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/ActivityMan.h"
#include "turns/api/ITurns.h"
#include "tutorials/api/ITutorials.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

namespace plobdeath {

// m_uFlags bits: the white flag is held; the rope is being fired; the
// creature left through an exit point.
constexpr uint32_t kFlagSurrendered = 0x2000;
constexpr uint32_t kFlagExited = 0x20000000;
// The HUD component switched off when the creature leaves play.
constexpr uint32_t kHudComponentPlob = 4;
// The states a drowning creature splashes in: Jumping, Falling, Blasted,
// Teleporting, OnJetPack and EmergencyTeleport.
constexpr uint32_t kSplashStates = 0x2040870;
// The baseball bat.
constexpr uint32_t kWeaponBaseballBat = 31;
// The indices of "Drown", "Sink" and "FireSurrender" in the other clips.
constexpr uint32_t kDrownClip = 15;
constexpr uint32_t kSinkClip = 16;
constexpr uint32_t kFireSurrenderClip = 19;
constexpr uint32_t kNoBank = 0xFFFFFFFFu;
// The idle figure of the match statistics a skipped turn adds.
constexpr uint32_t kSkipIdle = 7;

// The speech rules: not while the phantom creature is active, not without
// a bank (the caller has already left out a phantom speaker).
void Say(uint32_t bank, uint32_t sound, bool bForce) {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan || bank == kNoBank) return;
  if (pMan->GetPhantom() && pMan->GetCurrentPlob() == pMan->GetPhantom()) return;
  pMan->PlayPlobSpeech(bank, sound, bForce);
}

void PlayOnce(BaseMesh* pMesh, int32_t anim, bool bLoop, float speed) {
  if (pMesh && anim >= 0) pMesh->PlayAnim((uint32_t)anim, speed, bLoop, false, 0.0f, false);
}

// The dead creature's explosion at the point, with the game options'
// creature explosion settings, then its sound; nothing without an
// explosion manager.
void Explode(const Plob* pSource, const XVector3& at) {
  ExplosionMan* pMan = ExplosionMan::c_pTheInstance;
  if (!pMan) return;
  const ExplosionTweaks& t = *GameOptions::GetPlobExplosionTweaks();
  ExplosionData d;
  d.m_fOuterDamageRadius = t.m_fOuterDamageRadius;
  d.m_fInnerDamageRadius = t.m_fInnerDamageRadius;
  d.m_fMaxDamage = t.m_fMaxDamage;
  d.m_fMinDamage = t.m_fMinDamage;
  d.m_fOuterPushRadius = t.m_fOuterPushRadius;
  d.m_fInnerPushRadius = t.m_fInnerPushRadius;
  d.m_fMaxPush = t.m_fMaxPush;
  d.m_fMinPush = t.m_fMinPush;
  d.m_fCentreX = at.x;
  d.m_fCentreY = at.y;
  d.m_fLandscapeCutRadius = t.m_fLandscapeCutRadius;
  d.m_fCritMultiplier = 1.0f;
  pMan->Explosion(&d, pSource);
  pMan->PlaySound();
}

}  // namespace plobdeath

namespace pd = plobdeath;

// ---- Death ------------------------------------------------------------------------

void Plob::StartPlobDeathSequence() {
  HideWeapon();
  LeaveFallAnim();
  if (m_pMesh) m_pMesh->StopAnim(false);
  SetTailNodes(0.0f, 0.0f, 0.0f);
  pd::PlayOnce(m_pMesh.Get(), m_uDieAnimIdx, false, 1.0f);
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (pMan) {
    pMan->PlaceDeathMesh(this, false);
    pMan->PlaceDeathMesh(this, true);
    if (BaseMesh* pPlunger = pMan->GetDeathMesh()) pd::PlayOnce(pPlunger, pPlunger->GetAnimID("Die"), false, 1.0f);
  }
  if ((m_uFlags & pd::kFlagSurrendered) && m_pHeldMesh)
    pd::PlayOnce(m_pHeldMesh.Get(), m_pHeldMesh->GetAnimID("Base"), false, 1.0f);
  if (!IsPhantom()) {
    SoundMan::PlaySound(SoundMan::kBank_Game, 68);
    if (m_iActivityId < 0 && ActivityMan::c_pTheInstance)
      m_iActivityId = ActivityMan::c_pTheInstance->Register("dying plob", 3, &m_Trackable);
  }
  m_uTimer = m_uTime + 2000;
  m_fGravityFactor = 0.0f;
  SetVelocity(0.0f, 0.0f, false);
  ChangePlobState(Dying);
  if (!IsPhantom()) {
    // Drawn before the rules are tested: every peer draws the same.
    const uint32_t cry = XApp::SSRLogicalRandUInt(2) ? 31u : 4u;
    pd::Say(m_uSpeechBank, cry, false);
  }
}

void Plob::UpdateState_Dying() {
  DisableCollisions(CollisionMan::kMaskEverything);
  if (m_uTime < m_uTimer) return;
  const XVector3 at = GetPosition();
  pd::Explode(this, at);
  // A computer team's creature in a survival game leaves no gravestone.
  const bool bSurvival =
      CommonGameData::c_pTheInstance && CommonGameData::GetLogicType() == CommonGameData::kLogicType_Survival;
  if (!(bSurvival && IsAI())) {
    const TeamData* pTeam = CommonGameData::c_pTheInstance && m_uTeam < CommonGameData::kNumGameSlots
                                ? CommonGameData::GetGameSlotTeam(m_uTeam)
                                : nullptr;
    PlobMan* pMan = PlobMan::c_pTheInstance;
    const int32_t index = pMan ? pMan->GetPlobIndex(this) : -1;
    if (index >= 0) g_CourseObjects->RaiseGravestone((uint32_t)index, pTeam ? pTeam->GetGraveStone() : 0, at);
  }
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->PlaceDeathMesh(this, false);
  ChangePlobState(Idle);
  SetActive(false);
  EndActivity(m_iActivityId);
}

// ---- Drowning ---------------------------------------------------------------------

void Plob::DrownPlob() {
  g_Hud->EnableHudComponent(pd::kHudComponentPlob, false);
  switch (m_eState) {
    case OnJetPack:
      StopUsingJetPack();
      break;
    case OnNinjaRope:
      StopUsingNinjaRope();
      break;
    case UsingDrill:
      StopUsingPneumaticDrill();
      break;
    case OnParachute:
      StopUsingParachute(true);
      break;
    case Teleporting:
    case EmergencyTeleport:
      // The first seven steps of a teleport are out of the water's reach.
      if (m_uStateStep <= 6) return;
      EnableCollisions(kTeleportMask);
      if (m_pTeleportEffect) m_pTeleportEffect->StopParticles();
      DestroyHeldMesh();
      StopPlobAnim();
      EndActivity(m_iActivityId);
      m_uStateStep = 0;
      if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->InvalidateTarget();
      break;
    case Drowning:
    case DoingKamikaze:
    case Dying:
      return;
    default:
      break;
  }
  PlobMan* pMan = PlobMan::c_pTheInstance;
  Plob* pCurrent = pMan ? pMan->GetCurrentPlob() : nullptr;
  if (!IsPhantom()) {
    if (m_eState & pd::kSplashStates) {
      const XVector3 p = GetPosition();
      g_Backdrop->AddWaterSplash(XVector3{p.x, p.y - 8.0f, p.z});
    }
    // A living creature of another team than the one whose turn it is
    // counts as a drowned enemy; the achievement is for people's turns.
    uint32_t turnState = 0;
    if (pCurrent && pCurrent != this && pCurrent->m_uTeam != m_uTeam && m_iHitPoints > 0 &&
        g_Turns->GetTurnLogicState(turnState)) {
      StatsService::Instance().AddTurnStat(StatsMan::kStatSecondResult, 1);
      if (!g_Turns->IsAITeam(pCurrent->m_uTeam)) g_Network->ReportWaterKill();
    }
    if ((m_uFlags & kFlagTrail) && m_pBlastedTrail) {
      m_pBlastedTrail->StopParticles();
      m_uFlags &= ~kFlagTrail;
    }
  }
  if (pCurrent == this) {
    m_uFlags &= ~(kFlagRopeFired | kFlagWeaponOut);
    CancelNinjaRope();
    HideWeapon();
  }
  ChangePlobState(Drowning);
  m_fAirResistance = 0.1f;
  const int32_t hitPoints = m_iHitPoints, pending = m_iPendingDamage;
  StopPlobAnim();
  EnableCollisions(CollisionMan::kMaskEverything);
  m_iHitPoints = 0;
  m_iPendingDamage = 0;
  EndActivity(m_iActivityId);
  if (!IsPhantom()) {
    if (ActivityMan::c_pTheInstance)
      m_iActivityId = ActivityMan::c_pTheInstance->Register("Drowning plob", 3, &m_Trackable);
    m_uFlags |= kFlagTurnOver;
  }
  m_uTimer = m_uTime + 4000;
  // Land between the creature and the water: it drowns on it; otherwise it
  // sinks.
  bool bLandAbove = false;
  float water = 0.0f;
  const BaseLandscape* pLand = CollisionMan::GetLand();
  const XVector3 p = GetPosition();
  if (pLand && g_Backdrop->GetWaterLevel(water)) bLandAbove = pLand->GetYCastDown(p.x, p.y, p.y - water) > -1.0f;
  pd::PlayOnce(m_pMesh.Get(), m_OtherAnimIdx[bLandAbove ? pd::kDrownClip : pd::kSinkClip], false, 1.0f);
  const XVector3 o = GetOrientation();
  SetOrientation(o.x, o.y, 0.0f, false);
  if ((m_uFlags & pd::kFlagSurrendered) && m_pHeldMesh)
    pd::PlayOnce(m_pHeldMesh.Get(), m_pHeldMesh->GetAnimID("Base"), false, 1.0f);
  if (!IsPhantom()) {
    SoundMan::PlaySound(SoundMan::kBank_Misc, XApp::SSRLogicalRandUInt(2) ? 59 : 58);
    if (pCurrent) {
      if (pCurrent == this || pCurrent->m_uTeam == m_uTeam)
        pd::Say(pCurrent->m_uSpeechBank, 30, false);
      else if (pCurrent->m_uWeapon == pd::kWeaponBaseballBat)
        pd::Say(SoundMan::kBank_Misc, 52, false);
      else
        pd::Say(pCurrent->m_uSpeechBank, 11, false);
    }
  }
  g_Turns->AddPlobDamage(hitPoints - pending, false);
}

void Plob::UpdateState_Drowning() {
  EnableCollisions(CollisionMan::kClassLandscape);
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->HideNumberSprites();
  if (m_uTime < m_uTimer && GetPosition().y > 0.0f) return;
  m_uDrowned = kDeathDrowned;
  StopPlobAnim();
  ChangePlobState(Idle);
  SetActive(false);
  EndActivity(m_iActivityId);
  g_Backdrop->TriggerBackgroundEvent(1);
}

// ---- Surrender and skipping a go ------------------------------------------------

void Plob::UpdateState_Surrendering() {
  EnableCollisions(CollisionMan::kClassLandscape);
  SetAtRest(true);
  if (m_pMesh && m_pMesh->GetCurrentAnim() < 0) PlayUtilityHoldAnims();
  if (!(m_uFlags & kFlagFireHeld)) return;
  pd::PlayOnce(m_pMesh.Get(), m_OtherAnimIdx[pd::kFireSurrenderClip], true, 1.0f);
  if (m_pHeldMesh) pd::PlayOnce(m_pHeldMesh.Get(), m_pHeldMesh->GetAnimID("FireSurrender"), true, 1.0f);
  ForceSurrender();
}

void Plob::ForceSurrender() {
  if (m_eState == OnJetPack) StopUsingJetPack();
  if (!IsPhantom()) m_uFlags |= kFlagTurnOver;
  m_uFlags &= ~kFlagWeaponOut;
  m_uFlags |= pd::kFlagSurrendered;
  HideWeapon();
  g_Turns->SurrenderTeam(m_uTeam);
  m_fGravityFactor = 1.0f;
  ChangePlobState(Idle);
}

void Plob::UpdateState_SkippingGo() {
  EnableCollisions(CollisionMan::kClassLandscape);
  SetAtRest(true);
  if (m_pMesh && m_pMesh->GetCurrentAnim() < 0) pd::PlayOnce(m_pMesh.Get(), m_uHoldUtilityAnimIdx, true, 1.0f);
  if (m_pHeldMesh && m_pHeldMesh->GetCurrentAnim() < 0)
    pd::PlayOnce(m_pHeldMesh.Get(), m_uUtilityHoldAnimIdx, true, 0.67f);
  if (!(m_uFlags & kFlagFireHeld)) return;
  Plob* pEnemy = g_Turns->GetAnEnemy(this);
  if (pEnemy && !pEnemy->IsPhantom()) pd::Say(pEnemy->m_uSpeechBank, 7, false);
  StatsService::Instance().AddTurnStat(StatsMan::kStatIdle, pd::kSkipIdle);
  if (!IsPhantom()) m_uFlags |= kFlagTurnOver;
  m_fGravityFactor = 1.0f;
  ChangePlobState(Idle);
  DestroyHeldMesh();
  StopPlobAnim();
  if (m_pSounds[4] && m_pSounds[4]->IsPlaying()) m_pSounds[4]->Stop();
}

// ---- Death mark, exit and the fall out of the world ------------------------------

void Plob::SetMarkedForDeath(uint32_t mark) {
  if (mark == 1) {
    const std::string key = "%PlobName%";
    const std::string name = m_sPlobName.c_str();
    std::string text = g_FrontEnd->GetText("Com.MarkedForDeath").c_str();
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + name.size()))
      text.replace(at, key.size(), name);
    PlayEvents::Commentary(XString(text.c_str()));
  }
  m_uMarkedForDeath = mark;
}

void Plob::ReachedExitPoint() {
  CancelCurrentUtility(kNone);
  ChangePlobState(Idle);
  m_uFlags |= pd::kFlagExited;
  SetActive(false);
  EndActivity(m_iActivityId);
  g_Hud->EnableHudComponent(pd::kHudComponentPlob, false);
}

void Plob::FallenTooLow() {
  if (g_Tutorials->IsBaseLessonRunning()) return;
  ChangePlobState(Idle);
  m_uFlags &= ~kFlagActive;
  m_uPhysicsFlags &= ~kSubclassOwn;
}
