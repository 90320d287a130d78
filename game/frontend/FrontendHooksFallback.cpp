/*
 * Answers the FrontendHooks calls with neutral results, so a caller needs no test for a missing
 * front end. Pushes log a warning the first time and do nothing else; queries return false, zero,
 * null or -1, with one exception that returns true. The warnings run through NoScreen and the
 * other notes through NoteUnansweredMethod, and both rely on a static flag kept inside the calling
 * method. The slot g_FrontendHooks holds the single fallback object defined here.
 */
#include "frontend/FrontendHooksFallback.h"

#include "base/PlobsVAZUnit.h"
#include "frontend/BaseWindow.h"

namespace {
// Defined before the slot that takes it: objects in one source file are constructed in order of
// definition and destroyed in reverse, so the slot does not outlive its fallback.
FrontendHooksFallback l_theFrontendHooksFallback;

// A screen the return from a game would push that is not built: said once
// in the log, so a return that leaves the stack short is never silent.
void NoScreen(bool& bSaid, const char* pName) {
  // The flag belongs to the caller and is passed by reference, so setting it here silences later
  // calls from that same method.
  if (bSaid) return;
  bSaid = true;
  g_PlobsVAZ_LogContext.Warning().PrintF("Front end: the screen %s is not built; nothing is pushed\n", pName);
}
}  // namespace

// Hands the fallback to the slot as what callers get until something else is registered.
GameInterfaceSlot<FrontendHooks> g_FrontendHooks("FrontendHooks", l_theFrontendHooksFallback);

void FrontendHooksFallback::PushRuvaFoyerScreen() {
  // Each push method has its own static flag, so a warning about this screen does not mute the one
  // about GameSetUp.
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "RuvaFoyerScreen");
}
void FrontendHooksFallback::PushRuvaMultiplayerScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "RuvaMultiplayerScreen");
}
void FrontendHooksFallback::PushGameSetUp() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "GameSetUp");
}
// The arguments are ignored and share one flag: a call with challenge 3 after one with -1 logs
// nothing more.
void FrontendHooksFallback::PushNextHoleScreen(int32_t, bool) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "NextHoleScreen");
}
void FrontendHooksFallback::PushRuvaSinglePlayerScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "RuvaSinglePlayerScreen");
}
void FrontendHooksFallback::PushCampaignScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "CampaignScreen");
}
void FrontendHooksFallback::PushTournamentScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "TournamentScreen");
}
void FrontendHooksFallback::PushCareerScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "CareerScreen");
}
void FrontendHooksFallback::PushSelectHoleScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "SelectHoleScreen");
}
void FrontendHooksFallback::PushRuvaChallengeTypeScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "RuvaChallengeTypeScreen");
}
void FrontendHooksFallback::PushRuvaChallengeHoleScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "RuvaChallengeHoleScreen");
}
void FrontendHooksFallback::PushMultiHotSeatScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "MultiHotSeatScreen");
}
void FrontendHooksFallback::PushMultiGameTypeScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "MultiGameTypeScreen");
}
// These two set state and push nothing, so they stay silent.
void FrontendHooksFallback::SetRestartStandardMatch() {}
void FrontendHooksFallback::SetReplayCareerHole() {}
void FrontendHooksFallback::PushAttractScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "AttractScreen");
}
void FrontendHooksFallback::PushProfileSelectScreen() {
  static bool s_bSaid = false;
  // The logged name differs from the method name; search the log for this text.
  NoScreen(s_bSaid, "Select Profile");
}
ZymPtr<BaseWindow> FrontendHooksFallback::CreateHoleGridItem(const char*, uint32_t, uint32_t, BaseWindow*, bool) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "HoleGridItem");
  // The empty pointer means no item was made, so the caller must test it before use.
  return {};
}
void FrontendHooksFallback::ResumeIntroWizard() {}
bool FrontendHooksFallback::IsPauseMenuOnScreen() { return false; }
void FrontendHooksFallback::PushPauseMenu() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "UserProfileHomeScreen");
}
TaskObject* FrontendHooksFallback::CreateChatManager() {
  static bool s_bNoted = false;
  // This is a missing answer, not a missing screen, so it goes through the slot's own note with
  // its own flag.
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "FrontendHooks::CreateChatManager");
  return nullptr;
}
// Neither lock method keeps a count, so their order and balance do not matter here.
void FrontendHooksFallback::EnterMatchLock() {}
void FrontendHooksFallback::LeaveMatchLock() {}
bool FrontendHooksFallback::IsMatchInPlay() { return false; }
bool FrontendHooksFallback::IsNetworkUtilityBusy() { return false; }
uint32_t FrontendHooksFallback::GetInboxRevision() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "FrontendHooks::GetInboxRevision");
  // A constant revision makes a caller that compares it with the last one seen find no further
  // change.
  return 0;
}
bool FrontendHooksFallback::HasUnreadInboxEvents() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "FrontendHooks::HasUnreadInboxEvents");
  return false;
}
BaseWindow* FrontendHooksFallback::GetOnScreenKeyboard() { return nullptr; }
bool FrontendHooksFallback::IsTutorialRunning() { return false; }
uint32_t FrontendHooksFallback::GetNumActivePopUps() { return 0; }
// False tells the caller the input was not taken, so it goes on to its other receivers.
bool FrontendHooksFallback::GiveInputToModalLocationBox(uint32_t, uint32_t, uint32_t) { return false; }
void FrontendHooksFallback::EnsureAlertScreen() {}
bool FrontendHooksFallback::IsAlertScreenBeingConstructed() { return false; }
bool FrontendHooksFallback::IsAlertOnScreen() { return false; }
// Not 0 or 1, so a caller testing for option 1 does not take this as an answer.
int32_t FrontendHooksFallback::GetAlertOption(const char*) { return -1; }
void FrontendHooksFallback::HideAlert(const char*) {}
bool FrontendHooksFallback::AlertScreenExists() { return false; }
void FrontendHooksFallback::KillAlertScreen() {}
BaseWindow* FrontendHooksFallback::GetAlertRoot() { return nullptr; }
// The callbacks are neither stored nor run, so a caller must not wait for an answer.
void FrontendHooksFallback::ShowPrompt(const char*, const XString&, const XString&, const XString&, const XString&,
                                       const ZymPtr<FrontEndCallback>&, const ZymPtr<FrontEndCallback>&,
                                       const ZymPtr<FrontEndCallback>&) {}
void FrontendHooksFallback::OnClosePrompt() {}
bool FrontendHooksFallback::ParseLayoutFile(int32_t, BaseScreen*) { return false; }

bool FrontendHooksFallback::IsNavigableMenuItem(BaseWindow*) { return false; }

bool FrontendHooksFallback::IsControlsScreenOpen() { return false; }
// The one query answered true: a caller that filters on it drops no message.
bool FrontendHooksFallback::IsRelevantControlInput(const Message*) { return true; }
void FrontendHooksFallback::LockControlsScreen(bool) {}
void FrontendHooksFallback::UpdateMappingDisplays() {}
void FrontendHooksFallback::SetKeyChanged(bool) {}
// pContinue is dropped without being called; HasResultsScreen answers false so a caller can ask
// beforehand.
void FrontendHooksFallback::PushResultsScreen(uint32_t, const ResultLine*, ScreenChoiceCallback) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "ResultsScreen");
}
bool FrontendHooksFallback::HasResultsScreen() { return false; }
void FrontendHooksFallback::PushPostSinglePlayerScreen(ScreenChoiceCallback) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "PostSinglePlayerScreen");
}

bool FrontendHooksFallback::PlayCampaign(uint32_t) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "CampaignGameScreen");
  // The warning appears once, but false comes back on every call, so the caller can still tell
  // that nothing started.
  return false;
}
bool FrontendHooksFallback::PlayWarZoneMission(uint32_t) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "DLCCampaignScreen");
  return false;
}
bool FrontendHooksFallback::PlayPuzzle(uint32_t) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "PuzzleGameScreen");
  return false;
}
