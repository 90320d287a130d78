#include "turns/TurnNeighboursFallback.h"

namespace {
TurnNeighboursFallback l_theTurnNeighboursFallback;
}  // namespace

GameInterfaceSlot<ITurnNeighbours> g_TurnNeighbours("ITurnNeighbours", l_theTurnNeighboursFallback);

void TurnNeighboursFallback::SetCurrentClub(uint32_t, bool) {}
uint32_t TurnNeighboursFallback::GetSurfaceDefaultClub(Plob*) { return 4; }
void TurnNeighboursFallback::WeaponTurnStarted() {}
void TurnNeighboursFallback::ResetWeaponTurn() {}
bool TurnNeighboursFallback::CurrentPlobCanFire() { return true; }
void TurnNeighboursFallback::ResetHeldWeapon(Plob*) {}
void TurnNeighboursFallback::PlaceLandscapeWeapons(uint32_t) {}
void TurnNeighboursFallback::CheckpointTurnStarted() {}
void TurnNeighboursFallback::ResetHoleShotData() {}
void TurnNeighboursFallback::ResetShotData(uint32_t) {}
void TurnNeighboursFallback::RuvaScoringPreTurn() {}
void TurnNeighboursFallback::CheckStartEvents() {}
bool TurnNeighboursFallback::AreEventBannersIdle() { return true; }
void TurnNeighboursFallback::UpdateFlagWind(float) {}
bool TurnNeighboursFallback::GetFlagPosition(XVector3&) { return false; }
void TurnNeighboursFallback::TrackCurrentPlob() {}
void TurnNeighboursFallback::SetGameCameraMode(uint32_t) {}
uint32_t TurnNeighboursFallback::GetChallengeTime(uint32_t) { return 0; }
void TurnNeighboursFallback::StartSuddenDeathSound() {}
void TurnNeighboursFallback::StoreRestartLandscape() {}
void TurnNeighboursFallback::StartTurnCommon() {}
void TurnNeighboursFallback::StopCameraFollowing() {}
void TurnNeighboursFallback::ApplyTeamModifiers(Plob*) {}
void TurnNeighboursFallback::KillMarkedPlobs() {}
void TurnNeighboursFallback::StartAimPreview() {}
uint32_t TurnNeighboursFallback::GetSurfaceKind(Plob*) { return 0; }
bool TurnNeighboursFallback::ApplyPendingWeaponUtility(uint32_t) { return false; }
void TurnNeighboursFallback::ClearCameraZoomHack() {}
bool TurnNeighboursFallback::HasWeaponFired() { return false; }
void TurnNeighboursFallback::ShowReticle() {}
void TurnNeighboursFallback::CopyLandscapeToVideoMemory() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::CopyLandscapeToVideoMemory");
}
void TurnNeighboursFallback::MarkLandscapeNotCuttable() {}
bool TurnNeighboursFallback::CurrentPlobCanFireWeapon(uint32_t) { return false; }
float TurnNeighboursFallback::GetChipInExtraTime(bool) { return 0.0f; }
void TurnNeighboursFallback::ClearAimingDots() {}
