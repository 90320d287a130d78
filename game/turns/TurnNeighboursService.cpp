#include "turns/TurnNeighboursService.h"

#include "camera/Camera.h"
#include "camera/CameraMan.h"
#include "camera/PathDots.h"
#include "camera/RuvaCamera.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "golf/CheckpointMan.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "scoring/EventsManager.h"
#include "scoring/EventsSFX.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsMan.h"
#include "sound/SoundMan.h"
#include "turns/GameKind.h"

TurnNeighboursService& TurnNeighboursService::Instance() {
  static TurnNeighboursService s_instance;
  return s_instance;
}

void TurnNeighboursService::UpdateFlagWind(float) {
  // The flag reads the game's wind itself, the one source the turn logic's
  // wind also comes from.
  if (RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag()) pFlag->UpdateWindAnim();
}

bool TurnNeighboursService::GetFlagPosition(XVector3& position) {
  return RuvaFlagMan::GetRunningFlagPosition(position);
}

void TurnNeighboursService::SetCurrentClub(uint32_t club, bool bAnnounce) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance; pMan && club <= WeaponMan::kClubNone)
    pMan->SetCurrentClub(club, bAnnounce);
}

void TurnNeighboursService::WeaponTurnStarted() {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->TurnStarted();
}

void TurnNeighboursService::PlaceLandscapeWeapons(uint32_t count) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->PlaceLandscapeWeapons(count);
}

void TurnNeighboursService::ResetWeaponTurn() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  if (!pMan) return;
  pMan->SetWeaponFired(false);
  pMan->ResetMagnetAndAirstrikeSettings();
}

bool TurnNeighboursService::CurrentPlobCanFire() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pMan || !pPlob) return TurnNeighboursFallback::CurrentPlobCanFire();
  return pMan->CurrentPlobCanFire(pPlob->m_uSelected);
}

bool TurnNeighboursService::CurrentPlobCanFireWeapon(uint32_t id) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  if (!pMan || !PlobMan::GetRunningCurrentPlob()) return TurnNeighboursFallback::CurrentPlobCanFireWeapon(id);
  return pMan->CurrentPlobCanFire(id);
}

bool TurnNeighboursService::HasWeaponFired() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetWeaponHasFired() : TurnNeighboursFallback::HasWeaponFired();
}

void TurnNeighboursService::ApplyTeamModifiers(Plob* pPlob) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance; pMan && pPlob) pMan->ApplyRuvaTeamModifiers(pPlob->m_uTeam);
}

namespace {
// The collision type at the creature's position, or null.
const CollisionMan::CollisionTypes* SurfaceUnder(const Plob* pPlob) {
  CollisionMan* pMan = CollisionMan::c_pTheInstance;
  return pMan && pPlob ? pMan->GetCollisionType(pPlob->GetPosition(), 0.0f) : nullptr;
}
}  // namespace

uint32_t TurnNeighboursService::GetSurfaceDefaultClub(Plob* pPlob) {
  const CollisionMan::CollisionTypes* pType = SurfaceUnder(pPlob);
  return pType ? pType->m_CollisionDefaultClub : TurnNeighboursFallback::GetSurfaceDefaultClub(pPlob);
}

uint32_t TurnNeighboursService::GetSurfaceKind(Plob* pPlob) {
  const CollisionMan::CollisionTypes* pType = SurfaceUnder(pPlob);
  return pType ? pType->m_LandscapeType : TurnNeighboursFallback::GetSurfaceKind(pPlob);
}

uint32_t TurnNeighboursService::GetChallengeTime(uint32_t golfType) {
  const CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return TurnNeighboursFallback::GetChallengeTime(golfType);
  switch (golfType) {
    case GameKind::kChipIn:
      return pData->m_ChipIn_InitialTime;
    case GameKind::kSkillShot:
      return pData->m_SkillShot_ScoreMaxTime;
    case GameKind::kTimeAttack:
      return pData->m_TimeAttack_ScoreMaxTime;
    case GameKind::kTargets:
      return pData->m_Target_ScoreMaxTime;
    default:
      return TurnNeighboursFallback::GetChallengeTime(golfType);
  }
}

float TurnNeighboursService::GetChipInExtraTime(bool bGreen) {
  const CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return TurnNeighboursFallback::GetChipInExtraTime(bGreen);
  return (float)(bGreen ? pData->m_ChipIn_AdditionalGreenTime : pData->m_ChipIn_AdditionalHoleTime);
}

void TurnNeighboursService::CheckpointTurnStarted() {
  if (CheckpointMan* pMan = CheckpointMan::c_pTheInstance) pMan->TurnStarted();
}

void TurnNeighboursService::ResetHoleShotData() {
  if (EventsManager* pMan = EventsManager::c_pTheInstance) pMan->ResetHoleData();
}

void TurnNeighboursService::ResetShotData(uint32_t team) {
  if (EventsManager* pMan = EventsManager::c_pTheInstance) pMan->ResetShotData(team);
}

void TurnNeighboursService::RuvaScoringPreTurn() {
  if (RuvaScoringMan* pMan = RuvaScoringMan::c_pTheInstance) pMan->TurnLogicPreTurn();
}

void TurnNeighboursService::CheckStartEvents() {
  if (EventsSFX* pEvents = EventsSFX::c_pTheInstance) pEvents->CheckForStartEvents();
}

bool TurnNeighboursService::AreEventBannersIdle() {
  const EventsSFX* pEvents = EventsSFX::c_pTheInstance;
  return !pEvents || pEvents->GetCurrentEvent() == EventsSFX::kNoEvent;
}

void TurnNeighboursService::SetGameCameraMode(uint32_t mode) {
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetCameraMode(mode);
}

void TurnNeighboursService::TrackCurrentPlob() {
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pCamera || !pPlob) return;
  pCamera->m_vTarget = pPlob->GetPosition();
  pCamera->m_vAnchor = pPlob->GetPosition();
  if (pCamera->m_uFlags & Camera::kFlag_Track) return;
  pCamera->m_uFlags |= Camera::kFlag_Track;
  pCamera->ResetOffset();
}

void TurnNeighboursService::StopCameraFollowing() {
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  if (!pCamera || !(pCamera->m_uFlags & Camera::kFlag_Track)) return;
  pCamera->m_uFlags &= ~Camera::kFlag_Track;
  pCamera->ResetOffset();
}

void TurnNeighboursService::StartTurnCommon() {
  if (StatsMan* pStats = StatsMan::c_pTheInstance) pStats->StartNewTurn();
}

void TurnNeighboursService::StartAimPreview() {
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  if (pCamera && pCamera->GetStage() != RuvaCamera::kStage_Aim) pCamera->SetAimNewPreview();
}

void TurnNeighboursService::ClearCameraZoomHack() { Camera::g_bCameraZoomHack = false; }

void TurnNeighboursService::ClearAimingDots() {
  if (PathDots* pDots = PathDots::c_pTheInstance) pDots->ClearTurnsDots();
}

void TurnNeighboursService::KillMarkedPlobs() {
  if (PlobMan* pPlobs = PlobMan::c_pTheInstance) pPlobs->ProcessMarkedForDeath();
}

namespace {
// "SUDDENDEATH" of the miscellaneous bank.
constexpr uint32_t kSuddenDeathSound = 14;
}  // namespace

void TurnNeighboursService::StartSuddenDeathSound() {
  SoundMan::PlaySound(SoundMan::kBank_Misc, kSuddenDeathSound);
  if (SoundMan* pSound = SoundMan::c_pTheInstance) {
    pSound->FreeMusic();
    pSound->LoadMusic(SoundMan::kMusic_SuddenDeath);
    pSound->PlayMusic();
  }
}

void TurnNeighboursService::StoreRestartLandscape() {
  if (LandscapeMan* pMan = LandscapeMan::c_pTheInstance) pMan->GetLandscape().UpdateRestartSnaphot();
}

void TurnNeighboursService::MarkLandscapeNotCuttable() {
  if (LandscapeMan* pMan = LandscapeMan::c_pTheInstance) {
    BaseLandscape& land = pMan->GetLandscape();
    land.SetFlags(land.GetFlags() | BaseLandscape::kFlagNoCut);
  }
}

void TurnNeighboursService::ResetHeldWeapon(Plob* pPlob) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  Weapon* pHeld = pMan ? pMan->GetWeapon() : nullptr;
  if (!pHeld || !pPlob) return;
  const int32_t id = (int32_t)pPlob->m_uUtility != -1 ? (int32_t)pPlob->m_uUtility : (int32_t)pPlob->m_uWeapon;
  if (id != -1) pHeld->ResetWeapon(id);
}

bool TurnNeighboursService::ApplyPendingWeaponUtility(uint32_t id) {
  PlobMan* pPlobs = PlobMan::c_pTheInstance;
  if (!pPlobs) return TurnNeighboursFallback::ApplyPendingWeaponUtility(id);
  pPlobs->SetPendingWeaponUtility((int32_t)id);
  return pPlobs->ApplyPendingWeaponUtility();
}

void TurnNeighboursService::ShowReticle() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  if (Weapon* pHeld = pMan ? pMan->GetWeapon() : nullptr) pHeld->ShowReticle();
}
