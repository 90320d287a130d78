/*
 * Supplies the default behind g_Screens, which lets callers run without any front-end screen.
 * Methods that would build a screen or start a game go through NoScreen, which logs the absence
 * once per method; marks, updates and queries stay silent. Queries answer as if no screen existed,
 * and methods that return a result report failure through null or false, so callers have to handle
 * those values.
 */
#include "screens/api/ScreensFallback.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
// Defined above g_Screens because the slot's constructor takes it as an argument.
ScreensFallback l_theScreensFallback;

// A screen the return from a game would push that is not built: said once
// in the log, so a return that leaves the stack short is never silent.
void NoScreen(bool& bSaid, const char* pName) {
  // bSaid refers to the calling method's own static flag. Two calls of PushCampaignScreen and one
  // of PushCareerScreen therefore log two lines: the second campaign call finds its flag set and
  // returns here.
  if (bSaid) return;
  bSaid = true;
  g_PlobsVAZ_LogContext.Warning().PrintF("Front end: the screen %s is not built; nothing is pushed\n", pName);
}
}  // namespace

GameInterfaceSlot<IScreens> g_Screens("IScreens", l_theScreensFallback);

void ScreensFallback::PushRuvaFoyerScreen() {
  // Each method needs a flag of its own; a shared one would let the first absent screen silence
  // the reports of all the others.
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "RuvaFoyerScreen");
}
void ScreensFallback::PushRuvaMultiplayerScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "RuvaMultiplayerScreen");
}
void ScreensFallback::PushGameSetUp() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "GameSetUp");
}
void ScreensFallback::PushNextHoleScreen(int32_t, bool) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "NextHoleScreen");
}
void ScreensFallback::PushRuvaSinglePlayerScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "RuvaSinglePlayerScreen");
}
void ScreensFallback::PushCampaignScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "CampaignScreen");
}
void ScreensFallback::PushTournamentScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "TournamentScreen");
}
void ScreensFallback::PushCareerScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "CareerScreen");
}
void ScreensFallback::PushSelectHoleScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "SelectHoleScreen");
}
void ScreensFallback::PushRuvaChallengeTypeScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "RuvaChallengeTypeScreen");
}
void ScreensFallback::PushRuvaChallengeHoleScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "RuvaChallengeHoleScreen");
}
void ScreensFallback::PushMultiHotSeatScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "MultiHotSeatScreen");
}
void ScreensFallback::PushMultiGameTypeScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "MultiGameTypeScreen");
}
// The marks log nothing; PushNextHoleScreen is the method that reports the absent screen.
void ScreensFallback::SetRestartStandardMatch() {}
void ScreensFallback::SetReplayCareerHole() {}
void ScreensFallback::PushAttractScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "AttractScreen");
}
void ScreensFallback::PushProfileSelectScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "Select Profile");
}
// The flag limits only the log line: each call returns null, so a caller filling a grid gets no
// cell and no reference to release.
BaseWindow* ScreensFallback::CreateHoleGridItem(const char*, uint32_t, uint32_t, BaseWindow*, bool) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "HoleGridItem");
  return nullptr;
}
void ScreensFallback::ResumeIntroWizard() {}
// Agrees with PushPauseMenu below, which shows nothing: the answer is still false after a push.
bool ScreensFallback::IsPauseMenuOnScreen() { return false; }
void ScreensFallback::PushPauseMenu() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "UserProfileHomeScreen");
}
bool ScreensFallback::IsControlsScreenOpen() { return false; }
// True, because there is no current tab to filter by; false would make the caller discard its
// input.
bool ScreensFallback::IsRelevantControlInput(const Message*) { return true; }
void ScreensFallback::LockControlsScreen(bool) {}
void ScreensFallback::UpdateMappingDisplays() {}
void ScreensFallback::SetKeyChanged(bool) {}
// The parameters are not read, so the callback is dropped, and a flow that goes on only through it
// stops here.
void ScreensFallback::PushResultsScreen(uint32_t, const ResultLine*, ScreenChoiceCallback) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "ResultsScreen");
}
bool ScreensFallback::HasResultsScreen() { return false; }
void ScreensFallback::PushPostSinglePlayerScreen(ScreenChoiceCallback) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "PostSinglePlayerScreen");
}
// The index is not looked at: any value gives false, on the first call and on later ones, though
// only the first is logged.
bool ScreensFallback::PlayCampaign(uint32_t) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "CampaignGameScreen");
  return false;
}
bool ScreensFallback::PlayWarZoneMission(uint32_t) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "DLCCampaignScreen");
  return false;
}
bool ScreensFallback::PlayPuzzle(uint32_t) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "PuzzleGameScreen");
  return false;
}
