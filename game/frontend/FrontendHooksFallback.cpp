#include "frontend/FrontendHooksFallback.h"

namespace {
FrontendHooksFallback l_theFrontendHooksFallback;
}  // namespace

GameInterfaceSlot<FrontendHooks> g_FrontendHooks("FrontendHooks", l_theFrontendHooksFallback);

void FrontendHooksFallback::PushRuvaFoyerScreen() {}
void FrontendHooksFallback::PushRuvaMultiplayerScreen() {}
void FrontendHooksFallback::PushGameSetUp() {}
void FrontendHooksFallback::PushNextHoleScreen(int32_t, bool) {}
void FrontendHooksFallback::PushRuvaSinglePlayerScreen() {}
void FrontendHooksFallback::PushCampaignScreen() {}
void FrontendHooksFallback::PushTournamentScreen() {}
void FrontendHooksFallback::PushCareerScreen() {}
void FrontendHooksFallback::PushSelectHoleScreen() {}
void FrontendHooksFallback::PushRuvaChallengeTypeScreen() {}
void FrontendHooksFallback::PushRuvaChallengeHoleScreen() {}
void FrontendHooksFallback::PushMultiHotSeatScreen() {}
void FrontendHooksFallback::PushMultiGameTypeScreen() {}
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
