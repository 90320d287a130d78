#include "frontend/FrontendHooksFallback.h"

#include "base/PlobsVAZUnit.h"

namespace {
FrontendHooksFallback l_theFrontendHooksFallback;

// A screen the return from a game would push that is not built: said once
// in the log, so a return that leaves the stack short is never silent.
void NoScreen(bool& bSaid, const char* pName) {
  if (bSaid) return;
  bSaid = true;
  g_PlobsVAZ_LogContext.Warning().PrintF("Front end: the screen %s is not built; nothing is pushed\n", pName);
}
}  // namespace

GameInterfaceSlot<FrontendHooks> g_FrontendHooks("FrontendHooks", l_theFrontendHooksFallback);

void FrontendHooksFallback::PushRuvaFoyerScreen() {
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
void FrontendHooksFallback::SetRestartStandardMatch() {}
void FrontendHooksFallback::SetReplayCareerHole() {}
void FrontendHooksFallback::ResumeIntroWizard() {}
bool FrontendHooksFallback::IsPauseMenuOnScreen() { return false; }
TaskObject* FrontendHooksFallback::CreateChatManager() { return nullptr; }
void FrontendHooksFallback::EnterMatchLock() {}
void FrontendHooksFallback::LeaveMatchLock() {}
bool FrontendHooksFallback::IsMatchInPlay() { return false; }
bool FrontendHooksFallback::IsNetworkUtilityBusy() { return false; }
uint32_t FrontendHooksFallback::GetInboxRevision() { return 0; }
bool FrontendHooksFallback::HasUnreadInboxEvents() { return false; }
BaseWindow* FrontendHooksFallback::GetOnScreenKeyboard() { return nullptr; }
bool FrontendHooksFallback::IsTutorialRunning() { return false; }
uint32_t FrontendHooksFallback::GetNumActivePopUps() { return 0; }
bool FrontendHooksFallback::GiveInputToModalLocationBox(uint32_t, uint32_t, uint32_t) { return false; }
void FrontendHooksFallback::EnsureAlertScreen() {}
bool FrontendHooksFallback::IsAlertScreenBeingConstructed() { return false; }
bool FrontendHooksFallback::IsAlertOnScreen() { return false; }
int32_t FrontendHooksFallback::GetAlertOption(const char*) { return -1; }
void FrontendHooksFallback::HideAlert(const char*) {}
bool FrontendHooksFallback::AlertScreenExists() { return false; }
void FrontendHooksFallback::KillAlertScreen() {}
BaseWindow* FrontendHooksFallback::GetAlertRoot() { return nullptr; }
void FrontendHooksFallback::ShowPrompt(const char*, const XString&, const XString&, const XString&, const XString&,
                                       const ZymPtr<FrontEndCallback>&, const ZymPtr<FrontEndCallback>&,
                                       const ZymPtr<FrontEndCallback>&) {}
void FrontendHooksFallback::OnClosePrompt() {}
bool FrontendHooksFallback::ParseLayoutFile(int32_t, BaseScreen*) { return false; }

bool FrontendHooksFallback::IsNavigableMenuItem(BaseWindow*) { return false; }
