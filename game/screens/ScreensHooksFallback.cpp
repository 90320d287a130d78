#include "screens/ScreensHooksFallback.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "profile/UserProfileMan.h"
#include "tasks/INetwork.h"

namespace {
ScreensHooksFallback l_theScreensHooksFallback;

// A screen a golf menu would push that is not built: said once in the log,
// so a choice that leads nowhere is never silent.
void NoScreen(bool& bSaid, const char* pName) {
  if (bSaid) return;
  bSaid = true;
  g_PlobsVAZ_LogContext.Warning().PrintF("Golf menus: the screen %s is not built; nothing is pushed\n", pName);
}

// Said once in the log, so an offline answer is never silent.
void Once(bool& bSaid, const char* pWhat) {
  if (bSaid) return;
  bSaid = true;
  g_PlobsVAZ_LogContext.Warning().PrintF("Screens: %s is not built; offline answer\n", pWhat);
}
}  // namespace

GameInterfaceSlot<ScreensHooks> g_ScreensHooks("ScreensHooks", l_theScreensHooksFallback);

bool ScreensHooksFallback::HasAcceptedInvitation() { return false; }
uint64_t ScreensHooksFallback::GetInvitationLobbyID() { return 0; }
uint64_t ScreensHooksFallback::GetPendingLobbyID() { return 0; }
void ScreensHooksFallback::SetPendingLobbyID(uint64_t) {}
void ScreensHooksFallback::PushPCMultiPlayerScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "PCMultiPlayerScreen");
}
bool ScreensHooksFallback::IsIntroWizardInProgress() { return false; }
bool ScreensHooksFallback::IsIntroWizardDeclined() { return false; }
uint32_t ScreensHooksFallback::GetIntroWizardState() { return 0; }
void ScreensHooksFallback::IntroWizardNext() {}
void ScreensHooksFallback::LeaveIntroWizard() {}
void ScreensHooksFallback::PushLeaderboardsScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "LeaderboardsScreen_PC");
}

bool ScreensHooksFallback::IsSessionLocal() { return false; }
uint64_t ScreensHooksFallback::GetSessionHostId() { return 0; }
void ScreensHooksFallback::SendSessionMessage(const std::vector<uint8_t>&) {}
bool ScreensHooksFallback::RecvSessionMessage(uint8_t, uint8_t, SessionMessage&) { return false; }
bool ScreensHooksFallback::IsMatchActive() { return g_Network->IsMatchActive(); }
bool ScreensHooksFallback::IsMatchInPlay() { return g_Network->IsMatchInPlay(); }
bool ScreensHooksFallback::AmWeHost() { return true; }
uint32_t ScreensHooksFallback::GetMatchMode() { return 5; }
void ScreensHooksFallback::EnterRound() {}
bool ScreensHooksFallback::IsInRound() { return false; }
bool ScreensHooksFallback::GetLandData(const uint8_t*& pData, uint32_t& size) {
  pData = nullptr;
  size = 0;
  return true;
}
bool ScreensHooksFallback::IsNetworkModeUp() { return false; }
uint32_t ScreensHooksFallback::GetLobbyMemberCount() { return 0; }
uint64_t ScreensHooksFallback::GetLobbyPlayerId(uint32_t) { return 0; }
bool ScreensHooksFallback::HasAllCustomLandscapeData(uint64_t) { return true; }
void ScreensHooksFallback::ServerLoadedCustomLandscape() {}
void ScreensHooksFallback::ClientReceivedCustomLandscape() {}
bool ScreensHooksFallback::OpenFileSelectionWindow(BaseScreen*, bool, FileWindowCallback, FileWindowCallback) {
  static bool s_bSaid = false;
  Once(s_bSaid, "the file selection window");
  return false;
}
bool ScreensHooksFallback::OpenFileSaveWindow(BaseScreen*, FileWindowCallback, FileWindowCallback) {
  static bool s_bSaid = false;
  Once(s_bSaid, "the file save window");
  return false;
}
void ScreensHooksFallback::OfferSurvivalHighScore(uint32_t, uint32_t) {
  static bool s_bSaid = false;
  Once(s_bSaid, "the Steam statistics");
}
uint32_t ScreensHooksFallback::GetLastTutorialPlayed() { return uint32_t(UserProfileMan::GetCurrentTutorial()) + 1; }
bool ScreensHooksFallback::IsSteamServiceInLobby() { return false; }
bool ScreensHooksFallback::SteamLobbyScreenExists() { return false; }
void ScreensHooksFallback::PushSteamLobbyScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "SteamLobbyScreen");
}
void ScreensHooksFallback::SubmitLeaderboardData() {
  static bool s_bSaid = false;
  Once(s_bSaid, "the Steam leaderboards");
}

void ScreensHooksFallback::BeginIntroWizard() {
  static bool s_bSaid = false;
  Once(s_bSaid, "the first-run wizard");
}
void ScreensHooksFallback::PushDebugScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "DebugScreen");
}

bool ScreensHooksFallback::StartOnlineSignIn(const XString&) {
  static bool s_bSaid = false;
  Once(s_bSaid, "the online sign-in");
  return false;
}
bool ScreensHooksFallback::IsOnlineSignInBusy() { return false; }
bool ScreensHooksFallback::HasOnlineSignInSucceeded() { return false; }
void ScreensHooksFallback::PushWarZoneMatchSetUp() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "WarZoneMatchSetUp");
}

void ScreensHooksFallback::IntroWizardUseTeam(TeamData*) {}
bool ScreensHooksFallback::IsInLobby() { return false; }
bool ScreensHooksFallback::IsThisMyLobby() { return true; }
void ScreensHooksFallback::LobbySchemeChanged() {
  static bool s_bSaid = false;
  Once(s_bSaid, "The lobby's scheme notice");
}
