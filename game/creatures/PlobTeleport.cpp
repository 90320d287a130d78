// Plob's lightning strike, teleports, survival respawn, invisibility and
// poison.
#include <cstring>

#include "XBase/XTextStream.h"
#include "XMath/FastTrig.h"
#include "backdrop/api/IBackdrop.h"
#include "base/PlayEvents.h"
#include "base/PlobsVAZUnit.h"
#include "battle/api/IBattleObjects.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "course/api/ICourseObjects.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "frontend/api/IFrontEnd.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "scoring/StatsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/ITurns.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

namespace {

// Sounds of the game bank.
constexpr uint32_t kSoundTeleportOut = 25;
constexpr uint32_t kSoundTeleportIn = 26;
constexpr uint32_t kSoundInvisibilityOn = 13;
// The creature's own sounds that serve the lightning.
constexpr uint32_t kStormSound = 5;
constexpr uint32_t kBoltSound = 6;
// The statistics counter of strategic moves; a teleport counts one.
constexpr uint32_t kStatStrategicMoves = 5;
// The strike leans this far from the vertical (radians).
constexpr float kStrikeAngle = 3.14159265f / 6.0f;
// The cloud stands this far up the strike line from the strike point; the
// ray starts this far above the landscape's height.
constexpr float kCloudDistance = 80.0f;
constexpr float kRayClearance = 100.0f;
constexpr float kBoltWidthStep = 2.0f;
constexpr float kBoltWidthMax = 8.0f;
// The backdrop's flash levels while the storm gathers, at the bolt and
// after it.
constexpr float kFlashGathering = -1000.0f;
constexpr float kFlashBolt = 0.0f;
// A respawned creature shows its arrival after this wait (ms).
constexpr uint32_t kRespawnArrivalWait = 500;
// A revived creature collides as a creature does.
constexpr uint32_t kRevivedMask = 0x3FF9FFE;

// The text with every "%name%" replaced by the value.
XString ReplacePlaceholder(const XString& text, const char* pName, const char* pValue) {
  const std::string key = std::string("%") + pName + "%";
  std::string s = text.c_str();
  // The search goes on behind the inserted value, so a value that itself contains the key is not
  // expanded again and the loop ends. With the key "%PlobName%" (10 characters) and the value
  // "Bob", the next search starts at + 3.
  for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + std::strlen(pValue)))
    s.replace(at, key.size(), pValue);
  return XString(s.c_str());
}

// Ends the running strike's framing of the camera, or brings it back.
void SetStrokeFraming(bool bOn) {
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  if (!pCamera) return;
  if (bOn)
    pCamera->StartTracking();
  else
    pCamera->StopTracking();
}

// A null effect is ignored. The position is set first, so the emitters are created with the effect
// already at the given point.
void StartEffect(BaseParticleEffect* pEffect, const XVector3& at) {
  if (!pEffect) return;
  pEffect->SetPosition(at);
  pEffect->CreateEmitters(true, false);
}

// A null effect, or one with no active emitter, is left alone, so the caller need not know whether
// the effect was ever started.
void StopEffect(BaseParticleEffect* pEffect) {
  if (pEffect && pEffect->AnyEmittersActive()) pEffect->StopParticles();
}

}  // namespace

// Breaks a strike off at any step. Step 0 matches no case of UpdateState_UsingLightningStrike, so
// nothing more happens there, but the creature's state itself is not changed here. A phantom never
// lit the backdrop and so must not switch it off under the real strike.
void Plob::EndLightningStrike() {
  if (!IsPhantom()) g_Backdrop->SetBackdropLightning(false, kFlashGathering);
  EndActivity(m_iActivityId);
  EndActivity(m_iCloudActivityId);
  m_uStateStep = 0;
}

// A negative id means that no activity is held. The id is taken by reference and reset to -1 even
// without a manager, so a second call does nothing and the "id < 0" tests before each Register
// hold again.
void Plob::EndActivity(int32_t& id) {
  if (id >= 0 && ActivityMan::c_pTheInstance) ActivityMan::c_pTheInstance->Unregister((uint32_t)id);
  id = -1;
}

void Plob::KeepUtilityPose() {
  EnableCollisions(CollisionMan::kClassLandscape);
  PlayUtilityHoldAnims();
}

// The flag is cleared before the colour is refreshed, so that UpdateSkinColour sees the cured
// state.
void Plob::CurePoison() {
  m_uFlags2 &= ~kFlag2Poisoned;
  UpdateSkinColour();
}

// ---- Teleports --------------------------------------------------------------

void Plob::UpdateState_Teleporting() { UpdateTeleport(false); }

void Plob::UpdateState_EmergencyTeleport() { UpdateTeleport(true); }

// With velocity and gravity at zero the creature hangs where it is until step 6 of UpdateTeleport
// gives gravity back. The step is set after ChangePlobState, so 1 stands whatever the state change
// does to it. The target is not set here.
void Plob::StartEmergencyTeleport() {
  m_uFlags |= kFlagVisible;
  m_uTimer = 0;
  m_fGravityFactor = 0.0f;
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
  ChangePlobState(EmergencyTeleport);
  m_uStateStep = 1;
}

// A sequence driven by m_uStateStep. Step 1 makes ready; each of the steps 2 to 8 waits for
// m_uTimer, does one action and sets the next wait, so a call advances by one step at most. Step 8
// ends the sequence with step 0. The emergency form shares the steps but takes no ammunition,
// plays no sound and has no weapon target.
void Plob::UpdateTeleport(bool bEmergency) {
  KeepUtilityPose();
  // Once the creature has arrived it keeps every collision.
  if (m_uStateStep >= 7) EnableCollisions(kTeleportMask);
  const bool bPhantom = IsPhantom();
  WeaponsService* pWeapons = WeaponsService::Running();
  if (m_uStateStep == 1) {
    // The teleport waits for its target; the emergency teleport's was set
    // by the creature manager.
    if (!bEmergency) {
      // The step stays at 1, so the target is asked for again on each update until it is valid.
      if (!pWeapons || !pWeapons->IsTargetPositionValid()) return;
      XVector3 target;
      pWeapons->GetTargetPosition(target);
      // The creature's centre is put 3 units below the chosen point: a target at y = 50 gives 47.
      m_vTargetPos = XVector3{target.x, target.y - 3.0f, target.z};
    }
    // The phantom copy runs through the same steps, but registers no activity and leaves the
    // statistics alone. An emergency teleport counts as a strategic move too.
    if (!bPhantom) {
      if (m_iActivityId < 0 && ActivityMan::c_pTheInstance)
        m_iActivityId =
            ActivityMan::c_pTheInstance->Register("Teleport", bEmergency ? 0 : 3, bEmergency ? nullptr : &m_Trackable);
      StatsService::Instance().AddTurnStat(kStatStrategicMoves, 1);
    }
    m_uTimer = m_uTime + kTeleportWaits[0];
    m_uStateStep = 2;
    return;
  }
  // Step 0 means that nothing is running. The upper bound keeps the index into kTeleportWaits
  // below from growing past the sequence.
  if (m_uStateStep < 2 || m_uStateStep > 8 || m_uTime < m_uTimer) return;
  switch (m_uStateStep) {
    case 2:
      StartEffect(m_pTeleportEffect.Get(), GetPosition());
      if (!bEmergency && !bPhantom) SoundMan::PlaySound(SoundMan::kBank_Game, kSoundTeleportOut);
      break;
    case 3:
      // The ammunition goes only now, once the departure effect has had its wait, and not while
      // the target is still being chosen.
      if (!bEmergency && pWeapons) pWeapons->ReduceAmmo(kUtilityTeleport);
      // The creature stays hidden from here to step 6, so the jump in step 4 is not seen.
      m_uFlags &= ~kFlagVisible;
      if (bEmergency) HideWeapon();
      break;
    case 4:
      // One effect serves both ends: it is stopped at the old place before the move and started
      // again at the target in step 5.
      StopEffect(m_pTeleportEffect.Get());
      SetPosition(m_vTargetPos, true);
      break;
    case 5:
      StartEffect(m_pTeleportEffect.Get(), m_vTargetPos);
      if (!bEmergency && !bPhantom) SoundMan::PlaySound(SoundMan::kBank_Game, kSoundTeleportIn);
      break;
    case 6:
      m_uFlags |= kFlagVisible;
      // The top of the fall is set to the arrival height. Otherwise the drop would be measured
      // from a height reached before the teleport.
      m_fFallTopY = m_vTargetPos.y;
      // Without ground contact, with gravity back and not at rest, the creature drops from the
      // target point under the normal physics.
      m_uFlags &= ~kFlagOnGround;
      m_fGravityFactor = 1.0f;
      SetAtRest(false);
      EnableCollisions(kTeleportMask);
      break;
    case 7:
      StopEffect(m_pTeleportEffect.Get());
      if (m_pHeldMesh) m_pHeldMesh->DestroyMesh();
      LeaveFallAnim();
      m_uFlags |= kFlagVisible;
      break;
    // Only step 8 gets here, because the guard above lets no other value through. Only the real
    // creature ends the turn.
    default:
      m_uFlags |= kFlagVisible;
      EndActivity(m_iActivityId);
      m_uStateStep = 0;
      if (!bPhantom) m_uFlags |= kFlagTurnOver;
      ChangePlobState(Falling);
      if (pWeapons) pWeapons->InvalidateTarget();
      // Leaving here skips the common advance below, which would index kTeleportWaits with step 0
      // minus 1 and start the sequence again.
      return;
  }
  // The wait belongs to the step just done: step 2 uses kTeleportWaits[1] and goes on to step 3.
  // Entry 0 is used by step 1, and step 7 uses entry 6, the last one read.
  m_uTimer = m_uTime + kTeleportWaits[m_uStateStep - 1];
  ++m_uStateStep;
}

// Finds a free spot, restores the hit points and then joins the teleport sequence at step 5. The
// steps before it, which take ammunition, hide the creature and move it, are skipped because the
// placing is done here.
void Plob::SurvivalTeleportRespawn(int32_t hitPoints) {
  XVector3 point = GetPosition();
  bool bPlaced = false;
  if (LandscapeService* pLandMan = LandscapeService::Running()) {
    // A bounded search, the same on every peer: a level with no free spot
    // must not hold the game up for ever.
    for (uint32_t attempt = 0; attempt < kRespawnAttempts && !bPlaced; ++attempt) {
      bPlaced = pLandMan->GetRandomPlacement(11.0f, true, point, 0, 0, 1000);
      if (!bPlaced) g_PlobsVAZ_LogContext.Message().PrintF("didn't place plob\n");
    }
  }
  // The forced placement moves the creature itself, so the point is read back from it. With no
  // landscape running and no index in the manager, the point is still the position the creature
  // had.
  if (!bPlaced) {
    PlobMan* pMan = PlobMan::c_pTheInstance;
    const int32_t index = pMan ? pMan->GetPlobIndex(this) : -1;
    if (index >= 0) {
      g_PlobsVAZ_LogContext.Warning().PrintF("Plob: no free spot to respawn; the creature is put down by force\n");
      pMan->ForcePlobPlacement((uint32_t)index);
      point = GetPosition();
    }
  }
  SetPosition(point, true);
  // Switching off first makes the activation a real change even when the creature was still
  // active.
  SetActive(false);
  SetActive(true);
  EnableCollisions(kTeleportMask);
  m_iHitPoints = hitPoints;
  if (!IsPhantom()) CurePoison();
  TidyUpPlob();
  IdleAnimReset();
  // It arrives with the arrival effect.
  ChangePlobState(Teleporting);
  // Set after ChangePlobState so that the sequence surely starts at 5. Step 1 is never run, so
  // m_vTargetPos must be filled in here: steps 5 and 6 read it for the effect and for the top of
  // the fall.
  m_uStateStep = 5;
  ClearUtilityHoldAnims();
  m_vTargetPos = point;
  // An id already held is kept, since overwriting it would leave that activity registered with
  // nobody to end it. Step 8 ends whichever one is held.
  if (!IsPhantom() && m_iActivityId < 0 && ActivityMan::c_pTheInstance) {
    XString name;
    name.PrintF("Teleport%s", m_sPlobName.c_str());
    m_iActivityId = ActivityMan::c_pTheInstance->Register(name.c_str(), 3, &m_Trackable);
  }
  // Respawned at m_uTime 10000, the creature shows its arrival effect on the first update at 10500
  // or later.
  m_uTimer = m_uTime + kRespawnArrivalWait;
  GiveRandomName();
}

// ---- Invisibility and poison ---------------------------------------------------

bool Plob::HandleInput_FireButton_Utility_Invisibility() {
  // False means that nothing was done and the utility is still waiting for the button. True is
  // returned once it has been spent.
  if (!(m_Pad.m_uHeld & kPadFire)) return false;
  if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->ReduceAmmo(kUtilityInvisibility);
  // The call passes the team and not this creature, so the effect is asked for the team as a
  // whole.
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->TriggerInvisibility(m_uTeam);
  PlayEvents::Commentary(g_FrontEnd->GetText("Com.Invisibility.Fired"));
  if (!IsPhantom()) SoundMan::PlaySound(SoundMan::kBank_Game, kSoundInvisibilityOn);
  m_uSelected = 0xFFFFFFFFu;
  return true;
}

void Plob::PoisonPlob() {
  if (IsPhantom()) return;
  // The commentary comes only when the creature was not poisoned before. The flag has to be tested
  // before it is set below, or the line would never be spoken.
  if (!(m_uFlags2 & kFlag2Poisoned))
    PlayEvents::Commentary(
        ReplacePlaceholder(g_FrontEnd->GetText("Com.Plob.Poisoned"), "PlobName", m_sPlobName.c_str()));
  m_uFlags2 |= kFlag2Poisoned;
  UpdateSkinColour();
}

// ---- Lightning strike -----------------------------------------------------------

void Plob::CastLightningRay(XVector3& target, bool bStrikeDirection) {
  float s = 0.0f, c = 1.0f;
  // The angle's sign picks the side the bolt comes from. Without bStrikeDirection s is 0.5, so the
  // start lies towards smaller x; with it s is -0.5 and the start lies towards larger x.
  FastTrig::SinCos0(bStrikeDirection ? -kStrikeAngle : kStrikeAngle, s, c);
  const float height =
      kRayClearance +
      (LandscapeService::Instance().IsRunning() ? LandscapeService::Instance().GetLandscape()->GetWorldHeight() : 0.0f);
  // Sine and cosine form a unit vector, so height is the distance along the slanted line, not the
  // rise. With a landscape height of 200 the distance is 300, and the start lies 150 to the side
  // and about 260 above the target.
  const XVector3 start = {target.x + -s * height, target.y + c * height, target.z};
  XVector3 end = target;
  // On a hit the target moves to the end point of the check; without one it stays as the caller
  // gave it.
  if (CollisionsService::Instance().RayCheck(start, end, nullptr, 0, nullptr)) target = end;
}

// Picks the owner of the live volume whose centre is nearest to the point. Squared distances are
// compared, so kLightningReachSq must be a square too. The test is strict: a centre exactly at the
// reach is not taken, and of two equally near ones the first stays.
CollidableEntity* Plob::FindLightningVictim(const XVector3& point) {
  CollisionsService* pMan = CollisionsService::Running();
  if (!pMan) return nullptr;
  CollidableEntity* pBest = nullptr;
  float best = kLightningReachSq;
  for (uint32_t i = 0; i < pMan->GetNumVolumes(); ++i) {
    const CollisionVolume* v = pMan->GetCollisionVolume(i);
    if (!v || v->m_iOwner < 0 || !v->IsLive()) continue;
    const float dx = v->m_vCentre.x - point.x, dy = v->m_vCentre.y - point.y, dz = v->m_vCentre.z - point.z;
    const float d = dx * dx + dy * dy + dz * dz;
    if (d < best) {
      CollidableEntity* pOwner = pMan->GetOwner(v->m_iOwner);
      // A volume whose owner cannot be found must not lower the best distance, or it would hide a
      // valid owner a little farther off.
      if (!pOwner) continue;
      best = d;
      pBest = pOwner;
    }
  }
  return pBest;
}

// Tells what a strike would hit without zapping it, by the same ray and the same search as the
// real one. The target comes back moved to the point the ray reached.
CollidableEntity* Plob::SimulateLightningStrike(XVector3& target, bool bStrikeDirection) {
  CastLightningRay(target, bStrikeDirection);
  return FindLightningVictim(target);
}

void Plob::LightningStrikeZapObject(CollidableEntity* pObject) {
  if (!pObject) return;
  const uint32_t cls = pObject->GetCollisionClass();
  switch (cls) {
    case CollisionMan::kClassPlob: {
      Plob* pPlob = PlobMan::FindPlob(pObject);
      // Lightning heals a poisoned creature and does it no damage here.
      if (pPlob && !pPlob->IsPhantom()) pPlob->CurePoison();
      break;
    }
    case 0x8:
    case 0x10:
      // Crates and barrels.
      pObject->AddPendingDamage(100, false, false);
      break;
    case 0x20: {
      // A gravestone brings its creature back while the team has strength.
      uint32_t index = 0;
      // Every check comes before the first change, so a failed one leaves both the gravestone and
      // the dead creature as they were.
      if (!g_CourseObjects->GetGravestonePlob(pObject, index)) break;
      PlobMan* pMan = PlobMan::c_pTheInstance;
      Plob* pDead = pMan && index < pMan->GetNumPlobs() ? pMan->GetPlob(index) : nullptr;
      if (!pDead || g_Turns->GetTeamStrength(pDead->m_uTeam) == 0) break;
      pDead->SetActive(true);
      pDead->SetPosition(pObject->GetPosition(), true);
      pDead->m_iHitPoints = 0;
      pDead->TidyUpPlob();
      pDead->ChangePlobState(Idle);
      pDead->EnableCollisions(kRevivedMask);
      // The gravestone goes last, because its position is read above to place the creature.
      g_CourseObjects->RemoveGravestone(pObject);
      break;
    }
    case CollisionMan::kClassRound:
    case CollisionMan::kClassMine:
    case 0x200:
    case 0x1000: {
      // Electromagnets, mines, sentry guns and totems.
      const uint32_t group = CommonGameData::c_pTheInstance && m_uTeam < CommonGameData::GetGameSlotCount()
                                 ? CommonGameData::GetGameSlotAlliedGroup(m_uTeam)
                                 : 0;
      // The sentry gun call is made only when the battle objects did not know the object. The
      // group is 0 without the common data or for a team beyond the slots.
      if (!g_BattleObjects->ZapBattleRound(pObject, cls)) g_CourseObjects->ZapSentryGun(pObject, cls, group);
      break;
    }
    default:
      break;
  }
}

// Five steps in m_uStateStep: aim and gather the storm, strike, zap, darken, finish. The phantom
// runs them with the same waits, but without sounds, backdrop, activities, camera or turn flags.
// Each case sets the next step and timer itself.
void Plob::UpdateState_UsingLightningStrike() {
  KeepUtilityPose();
  const bool bPhantom = IsPhantom();
  switch (m_uStateStep) {
    case 1: {
      WeaponsService* pWeapons = WeaponsService::Running();
      if (!pWeapons || !pWeapons->IsTargetPositionValid()) return;
      pWeapons->ReduceAmmo(kUtilityLightningStrike);
      pWeapons->GetTargetPosition(m_vStrikePos);
      // The target has been copied to m_vStrikePos by now, so it can be given up; the later steps
      // use only the copy.
      pWeapons->InvalidateTarget();
      g_BattleObjects->EndTargeting();
      const bool bDirection = pWeapons->GetStrikeDirection() != 0;
      // This may move m_vStrikePos to where the ray lands, so it has to come before the cloud
      // position is worked out.
      CastLightningRay(m_vStrikePos, bDirection);
      m_fBoltWidth = 0.0f;
      float s = 0.0f, c = 1.0f;
      FastTrig::SinCos0(bDirection ? -kStrikeAngle : kStrikeAngle, s, c);
      // The signs match those in CastLightningRay, so the cloud stands on the bolt's line. A
      // strike at x = 100, y = 20 without the direction flag puts it at x = 60 and y of about
      // 89.3.
      m_vCloudPos = XVector3{m_vStrikePos.x + -s * kCloudDistance, m_vStrikePos.y + c * kCloudDistance, m_vStrikePos.z};
      if (!bPhantom) {
        ActivityMan* pActivities = ActivityMan::c_pTheInstance;
        if (m_iActivityId < 0 && pActivities) {
          // The position is filled in before Register is given the pointer, so the activity has
          // the strike point from the start.
          m_Trackable.m_Position = m_vStrikePos;
          m_iActivityId = pActivities->Register("Lightning Strike", 3, &m_Trackable);
        }
        SetStrokeFraming(false);
        m_CloudTrackable.m_Position = m_vCloudPos;
        if (m_iCloudActivityId < 0 && pActivities)
          m_iCloudActivityId = pActivities->Register("LightningCloud", 3, &m_CloudTrackable);
        if (m_pSounds[kStormSound]) m_pSounds[kStormSound]->Play(false);
        g_Backdrop->SetBackdropLightning(true, kFlashGathering);
        m_uFlags |= kFlagEndTurnRequest;
      }
      m_uTimer = m_uTime + kLightningWaits[0];
      m_uStateStep = 2;
      return;
    }
    case 2:
      if (m_uTime < m_uTimer) return;
      if (!bPhantom) {
        if (m_pSounds[kBoltSound]) m_pSounds[kBoltSound]->Play(false);
        g_Backdrop->SetBackdropLightning(true, kFlashBolt);
      }
      m_uStateStep = 3;
      m_uTimer = m_uTime + kLightningWaits[1];
      return;
    case 3:
      // Growth is counted in updates, not in time: the width goes 2, 4, 6, 8 over four updates and
      // then stays. It stands before the timer test so that it runs during the wait.
      if (m_fBoltWidth < kBoltWidthMax) m_fBoltWidth += kBoltWidthStep;
      if (m_uTime < m_uTimer) return;
      // The victim is looked for now and not when the ray was cast, so whatever moved into or out
      // of reach during the waits counts where it stands at this moment.
      LightningStrikeZapObject(FindLightningVictim(m_vStrikePos));
      if (!bPhantom) g_Backdrop->SetBackdropLightning(true, kFlashGathering);
      m_uStateStep = 4;
      m_uTimer = m_uTime + kLightningWaits[2];
      return;
    case 4:
      if (m_uTime < m_uTimer) return;
      if (!bPhantom) g_Backdrop->SetBackdropLightning(false, kFlashGathering);
      m_uStateStep = 5;
      m_uTimer = m_uTime + kLightningWaits[3];
      return;
    case 5:
      if (m_uTime < m_uTimer) return;
      EndActivity(m_iActivityId);
      EndActivity(m_iCloudActivityId);
      if (!bPhantom) SetStrokeFraming(true);
      // Step 0 is set before the change to Idle, so no step of the strike is left over.
      m_uStateStep = 0;
      if (!bPhantom) m_uFlags |= kFlagTurnOver;
      ChangePlobState(Idle);
      return;
    default:
      return;
  }
}

// ---- Snapshot -----------------------------------------------------------------

uint32_t Plob::SnapshotLightning(SnapshotWriter& out) {
  uint32_t n = 0;
  // ReadLightning takes the fields in exactly this order: strike point, cloud point, bolt width,
  // cloud activity. A change here needs the same change there. The result is the sum of what the
  // writer returned.
  for (const XVector3* v : {&m_vStrikePos, &m_vCloudPos}) {
    n += out.PutFloat(v->x);
    n += out.PutFloat(v->y);
    n += out.PutFloat(v->z);
  }
  n += out.PutFloat(m_fBoltWidth);
  n += out.PutS32(m_iCloudActivityId);
  return n;
}

// Reads into a separate record, so the creature stays untouched until ApplyLightning is called
// with fields that were accepted.
uint32_t Plob::ReadLightning(SnapshotReader& in, LightningFields& f) {
  uint32_t n = 0;
  for (XVector3* v : {&f.m_vStrikePos, &f.m_vCloudPos}) {
    n += in.GetFloat(v->x);
    n += in.GetFloat(v->y);
    n += in.GetFloat(v->z);
  }
  n += in.GetFloat(f.m_fBoltWidth);
  n += in.GetS32(f.m_iCloudActivityId);
  // -1 stands for no activity and is valid; -2 or less is refused. A reader that has already
  // failed is passed over, so its leftover value is not reported as a bad id.
  if (!in.IsFailed() && f.m_iCloudActivityId < -1) {
    g_PlobsVAZ_LogContext.Error().PrintF("Plob: snapshot refused (cloud activity %d)\n", (int)f.m_iCloudActivityId);
    in.Fail();
  }
  return n;
}

void Plob::ApplyLightning(const LightningFields& f) {
  m_vStrikePos = f.m_vStrikePos;
  m_vCloudPos = f.m_vCloudPos;
  m_fBoltWidth = f.m_fBoltWidth;
  // The id is taken over without registering anything; a later EndActivity will unregister exactly
  // this number.
  m_iCloudActivityId = f.m_iCloudActivityId;
}
