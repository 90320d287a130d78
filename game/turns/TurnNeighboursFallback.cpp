#include "turns/TurnNeighboursFallback.h"

namespace {
TurnNeighboursFallback l_theTurnNeighboursFallback;
}  // namespace

GameInterfaceSlot<ITurnNeighbours> g_TurnNeighbours("ITurnNeighbours", l_theTurnNeighboursFallback);

bool TurnNeighboursFallback::IsLandscapeSetUpDone(TaskObject*) { return true; }
bool TurnNeighboursFallback::GetPracticeRangeWind(float&) { return false; }
bool TurnNeighboursFallback::GetTutorialWind(float&) { return false; }
void TurnNeighboursFallback::ForwardInputToTutorials(uint32_t, uint32_t, uint32_t) {}
bool TurnNeighboursFallback::HasPracticeRange() { return false; }
bool TurnNeighboursFallback::IsTutorialWaiting() { return false; }
bool TurnNeighboursFallback::GetTutorialCredits(uint32_t&) { return false; }
bool TurnNeighboursFallback::IsTutorial3Running() { return false; }
void TurnNeighboursFallback::UnlockNextTutorial() {}
void TurnNeighboursFallback::SetCurrentClub(uint32_t, bool) {}
uint32_t TurnNeighboursFallback::GetSurfaceDefaultClub(Plob*) { return 4; }
void TurnNeighboursFallback::WeaponTurnStarted() {}
void TurnNeighboursFallback::ResetWeaponTurn() {}
bool TurnNeighboursFallback::CurrentPlobCanFire() { return true; }
void TurnNeighboursFallback::ResetHeldWeapon(Plob*) {}
void TurnNeighboursFallback::PlaceLandscapeWeapons(uint32_t) {}
void TurnNeighboursFallback::HideRuvaBall() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::HideRuvaBall");
}
bool TurnNeighboursFallback::HasCrateMan() { return false; }
bool TurnNeighboursFallback::AddNewCrate(uint32_t) { return false; }
void TurnNeighboursFallback::PlaceCrateDrop(uint32_t) {}
void TurnNeighboursFallback::CheckpointTurnStarted() {}
void TurnNeighboursFallback::HazardsTurnStarted() {}
void TurnNeighboursFallback::ResetHoleShotData() {}
void TurnNeighboursFallback::ResetShotData(uint32_t) {}
void TurnNeighboursFallback::RuvaScoringPreTurn() {}
void TurnNeighboursFallback::CheckStartEvents() {}
bool TurnNeighboursFallback::AreEventBannersIdle() { return true; }
void TurnNeighboursFallback::UpdateFlagWind(float) {}
bool TurnNeighboursFallback::GetFlagPosition(XVector3&) { return false; }
uint32_t TurnNeighboursFallback::GetIntroCameraState() { return 0; }
void TurnNeighboursFallback::BeginIntroFlyOver() {}
void TurnNeighboursFallback::EnableHudComponent(uint32_t, bool) {}
void TurnNeighboursFallback::PushHudState() {}
void TurnNeighboursFallback::EnableHud(bool) {}
void TurnNeighboursFallback::PopHudState() {}
void TurnNeighboursFallback::TrackCurrentPlob() {}
void TurnNeighboursFallback::SetGameCameraMode(uint32_t) {}
uint32_t TurnNeighboursFallback::GetChallengeTime(uint32_t) { return 0; }
TaskObject* TurnNeighboursFallback::ShowPopupWindow(const char*, const char*, TaskObject*) { return nullptr; }
void TurnNeighboursFallback::ClosePopupWindow(const char*, TaskObject*, TaskObject*) {}
uint32_t TurnNeighboursFallback::GetBackgroundEvent() { return 0; }
void TurnNeighboursFallback::FinishBackgroundEvent() {}
void TurnNeighboursFallback::StartBackgroundSuddenDeath(uint32_t) {}
void TurnNeighboursFallback::StartSuddenDeathSound() {}
void TurnNeighboursFallback::PlobSpeech(Plob*, uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::PlobSpeech");
}
void TurnNeighboursFallback::ShowCommentary(uint32_t) {}
void TurnNeighboursFallback::PlobNameChanged(uint32_t) {}
void TurnNeighboursFallback::StoreRestartLandscape() {}
void TurnNeighboursFallback::StartTurnCommon() {}
void TurnNeighboursFallback::StopCameraFollowing() {}
void TurnNeighboursFallback::ApplyTeamModifiers(Plob*) {}
void TurnNeighboursFallback::ShowLayOfTheLand() {}
void TurnNeighboursFallback::StartComputerPlayer(Plob*) {}
bool TurnNeighboursFallback::AreSkillShotTargetsOpening() { return false; }
void TurnNeighboursFallback::KillMarkedPlobs() {}
void TurnNeighboursFallback::ShowDummyBall(Plob*) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::ShowDummyBall");
}
void TurnNeighboursFallback::ResetHazardHits() {}
void TurnNeighboursFallback::StartAimPreview() {}
uint32_t TurnNeighboursFallback::GetSurfaceKind(Plob*) { return 0; }
bool TurnNeighboursFallback::ApplyPendingWeaponUtility(uint32_t) { return false; }
void TurnNeighboursFallback::ClearCameraZoomHack() {}
bool TurnNeighboursFallback::HasWeaponFired() { return false; }
void TurnNeighboursFallback::ShowReticle() {}
bool TurnNeighboursFallback::IsInteractiveObjectRunning() { return false; }
void TurnNeighboursFallback::EnablePlobNameTags(uint32_t) {}
void TurnNeighboursFallback::CopyLandscapeToVideoMemory() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::CopyLandscapeToVideoMemory");
}
void TurnNeighboursFallback::MarkLandscapeNotCuttable() {}
void TurnNeighboursFallback::HideLoadingIcon() {}
void TurnNeighboursFallback::MarkQuickGameEntered() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::MarkQuickGameEntered");
}
void TurnNeighboursFallback::SetReturnedAfterGame() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::SetReturnedAfterGame");
}
void TurnNeighboursFallback::HideSkillShotTargets() {}
void TurnNeighboursFallback::UpdateSkillShotTargets() {}
bool TurnNeighboursFallback::CurrentPlobCanFireWeapon(uint32_t) { return false; }
void TurnNeighboursFallback::CancelHeldWeaponFiring() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::CancelHeldWeaponFiring");
}
bool TurnNeighboursFallback::IsHeldWeaponLocked() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::IsHeldWeaponLocked");
  return false;
}
uint32_t TurnNeighboursFallback::GetBridgePiecesLeft() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::GetBridgePiecesLeft");
  return 5;
}
bool TurnNeighboursFallback::IsPracticeRangeIdle() { return true; }
bool TurnNeighboursFallback::IsPracticeRangeMenuUp() { return false; }
void TurnNeighboursFallback::StartTargeting() {}
void TurnNeighboursFallback::EndTargeting() {}
bool TurnNeighboursFallback::IsTargetCursorActive() { return false; }
uint32_t TurnNeighboursFallback::ProcessTargetCursorInput(uint32_t, uint32_t, uint32_t) { return 3; }
bool TurnNeighboursFallback::IsBallControlKeptOn() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::IsBallControlKeptOn");
  return false;
}
void TurnNeighboursFallback::ShowClubBag(bool, uint32_t) {}
uint32_t TurnNeighboursFallback::GetClubBagSelectionType() { return 0; }
void TurnNeighboursFallback::CheckHudMouseClick(bool, float, float, bool) {}
bool TurnNeighboursFallback::IsHudComponentClicked(uint32_t, uint32_t) { return false; }
void TurnNeighboursFallback::HudProcessInput(uint32_t, uint32_t, uint32_t) {}
void TurnNeighboursFallback::ForwardInputToInteractiveObjects(uint32_t, uint32_t, uint32_t) {}
void TurnNeighboursFallback::EndComputerPlayerTurn(Plob*) {}
void TurnNeighboursFallback::SpectatorsReact(bool) {}
void TurnNeighboursFallback::HazardsTurnEnded() {}
bool TurnNeighboursFallback::AreAllTargetHazardsDestroyed(bool) { return false; }
bool TurnNeighboursFallback::AreSkillShotTargetsLeft() { return true; }
void TurnNeighboursFallback::SkillShotTurnEnded() {}
bool TurnNeighboursFallback::AreCratesLeft() { return false; }
void TurnNeighboursFallback::SetAudioPitch(float) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::SetAudioPitch");
}
void TurnNeighboursFallback::MultiplyBlurEffect(uint32_t, float) {}
void TurnNeighboursFallback::RestoreBlurEffect(uint32_t) {}
void TurnNeighboursFallback::RaiseWater() {}
bool TurnNeighboursFallback::HasBackground() { return false; }
void TurnNeighboursFallback::SendBackgroundEvent(uint32_t) {}
void TurnNeighboursFallback::UpdateBackgroundSpecialEvent() {}
float TurnNeighboursFallback::GetChipInExtraTime(bool) { return 0.0f; }
void TurnNeighboursFallback::PulseTimerHud() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::PulseTimerHud");
}
void TurnNeighboursFallback::ClearAimingDots() {}
void TurnNeighboursFallback::StopFlightArrows() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::StopFlightArrows");
}
void TurnNeighboursFallback::ShowPowerBarZero() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::ShowPowerBarZero");
}
void TurnNeighboursFallback::PlobHeardGameEnded(Plob*) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::PlobHeardGameEnded");
}
bool TurnNeighboursFallback::CanPlobReachBall(Plob*) { return false; }
