/*
 * Answers the ScreensHooks questions while no other implementation is registered, as a machine
 * that is offline and alone. The object is given to the g_ScreensHooks slot as its default, so
 * callers need no null check of their own. Most methods return a fixed answer; the wizard,
 * match-state and tutorial ones ask IntroWizard, g_Network and UserProfileMan instead. The answers
 * have to agree with each other, since callers start an action, poll it and then read its result.
 * Many methods also leave a note in the log through a static flag of their own.
 */
#include "screens/ScreensHooksFallback.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "profile/UserProfileMan.h"
#include "screens/IntroWizard.h"
#include "tasks/INetwork.h"

namespace {
// Defined above g_ScreensHooks on purpose: objects in one source file are constructed in the order
// they are written, so the fallback exists before the slot takes a reference to it, and it is
// destroyed after the slot.
ScreensHooksFallback l_theScreensHooksFallback;

// A screen a golf menu would push that is not built: said once in the log,
// so a choice that leads nowhere is never silent.
void NoScreen(bool& bSaid, const char* pName) {
  // The flag belongs to the caller, which keeps it as a static local. The limit is therefore one
  // line per hook method for the whole run, and a menu item pressed ten times logs once.
  if (bSaid) return;
  bSaid = true;
  g_PlobsVAZ_LogContext.Warning().PrintF("Golf menus: the screen %s is not built; nothing is pushed\n", pName);
}

// Said once in the log, so an offline answer is never silent.
void Once(bool& bSaid, const char* pWhat) {
  // Works like NoScreen, but for a service instead of a screen, and its text tells the reader that
  // an offline answer was given.
  if (bSaid) return;
  bSaid = true;
  g_PlobsVAZ_LogContext.Warning().PrintF("Screens: %s is not built; offline answer\n", pWhat);
}
}  // namespace

// The name is the slot's label, and the second argument is the implementation used until another
// is registered.
GameInterfaceSlot<ScreensHooks> g_ScreensHooks("ScreensHooks", l_theScreensHooksFallback);

bool ScreensHooksFallback::HasAcceptedInvitation() { return false; }
uint64_t ScreensHooksFallback::GetInvitationLobbyID() { return 0; }
uint64_t ScreensHooksFallback::GetPendingLobbyID() { return 0; }
void ScreensHooksFallback::SetPendingLobbyID(uint64_t) {}
void ScreensHooksFallback::PushPCMultiPlayerScreen() {
  // The flag must be static and local to this method. As an ordinary local it would start false on
  // each call and log every time; shared between methods, the first screen reported would silence
  // the others.
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "PCMultiPlayerScreen");
}
// The first-run wizard is this area's own: its answers come from it.
bool ScreensHooksFallback::IsIntroWizardInProgress() { return IntroWizard::IsInProgress(); }
bool ScreensHooksFallback::IsIntroWizardDeclined() { return IntroWizard::IsWizardDeclined(); }
// Reads a static, so it gives an answer even when no wizard object exists.
uint32_t ScreensHooksFallback::GetIntroWizardState() { return IntroWizard::c_uCurrentState; }
void ScreensHooksFallback::IntroWizardNext() {
  // Without a running wizard there is nothing to advance, and the call does nothing.
  if (IntroWizard* pWizard = IntroWizard::c_pTheInstance) pWizard->Next();
}
void ScreensHooksFallback::LeaveIntroWizard() { IntroWizard::Leave(); }
void ScreensHooksFallback::PushLeaderboardsScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "LeaderboardsScreen_PC");
}

// False here while AmWeHost below is true: no session exists to be owned, yet this machine decides
// for itself. Code that needs a real session has to ask this one.
bool ScreensHooksFallback::IsSessionLocal() { return false; }
uint64_t ScreensHooksFallback::GetSessionHostId() { return 0; }
void ScreensHooksFallback::SendSessionMessage(const std::vector<uint8_t>&) {}
// The out message is left untouched, so a caller may read it only after a true result. A loop that
// drains the queue ends at once.
bool ScreensHooksFallback::RecvSessionMessage(uint8_t, uint8_t, SessionMessage&) { return false; }
// This and the next method ask the network service live instead of giving a fixed no, so they
// follow a match that the service knows about.
bool ScreensHooksFallback::IsMatchActive() { return g_Network->IsMatchActive(); }
bool ScreensHooksFallback::IsMatchInPlay() { return g_Network->IsMatchInPlay(); }
bool ScreensHooksFallback::AmWeHost() { return true; }
uint32_t ScreensHooksFallback::GetMatchMode() { return 5; }
void ScreensHooksFallback::EnterRound() {}
bool ScreensHooksFallback::IsInRound() { return false; }
// True means the data is complete, not that there is any. A caller waiting for the host's
// landscape stops waiting at once, and must then treat null and size 0 as no data. Both outputs
// are written so that no stale pointer or size is left in the caller's variables.
bool ScreensHooksFallback::GetLandData(const uint8_t*& pData, uint32_t& size) {
  pData = nullptr;
  size = 0;
  return true;
}
bool ScreensHooksFallback::IsNetworkModeUp() {
  static bool s_bNoted = false;
  // Passes this method's own flag together with its full name, so the note identifies the hook
  // that was asked. Several methods below follow the same pattern.
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::IsNetworkModeUp");
  return false;
}
uint32_t ScreensHooksFallback::GetLobbyMemberCount() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::GetLobbyMemberCount");
  // With a count of 0 a loop over the members does not run, so GetLobbyPlayerId is not reached
  // from it.
  return 0;
}
uint64_t ScreensHooksFallback::GetLobbyPlayerId(uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::GetLobbyPlayerId");
  return 0;
}
bool ScreensHooksFallback::HasAllCustomLandscapeData(uint64_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::HasAllCustomLandscapeData");
  // True keeps a check that everyone holds the landscape from waiting for a player who will never
  // report.
  return true;
}
void ScreensHooksFallback::ServerLoadedCustomLandscape() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::ServerLoadedCustomLandscape");
}
void ScreensHooksFallback::ClientReceivedCustomLandscape() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::ClientReceivedCustomLandscape");
}
bool ScreensHooksFallback::OpenFileSelectionWindow(BaseScreen*, bool, FileWindowCallback, FileWindowCallback) {
  static bool s_bNoted = false;
  // This form adds a text of its own to the note. The false below tells the caller that no window
  // opened, and neither callback is called, so the caller must not wait for an answer.
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::OpenFileSelectionWindow",
                                              "the file selection window is not built; offline answer");
  return false;
}
bool ScreensHooksFallback::OpenFileSaveWindow(BaseScreen*, FileWindowCallback, FileWindowCallback) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::OpenFileSaveWindow",
                                              "the file save window is not built; offline answer");
  return false;
}
void ScreensHooksFallback::OfferSurvivalHighScore(uint32_t, uint32_t) {
  static bool s_bSaid = false;
  Once(s_bSaid, "the Steam statistics");
}
// Worked out from the profile, since no tutorial reports its number here. With a current tutorial
// of 3 the answer is 4, which fits a first completion; it is an assumption, not a record of what
// was played.
uint32_t ScreensHooksFallback::GetLastTutorialPlayed() { return uint32_t(UserProfileMan::GetCurrentTutorial()) + 1; }
bool ScreensHooksFallback::IsSteamServiceInLobby() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::IsSteamServiceInLobby");
  return false;
}
// Silent on purpose of being a mere question; the log line comes from PushSteamLobbyScreen, when
// something actually tries to open the screen.
bool ScreensHooksFallback::SteamLobbyScreenExists() { return false; }
void ScreensHooksFallback::PushSteamLobbyScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "SteamLobbyScreen");
}
void ScreensHooksFallback::SubmitLeaderboardData() {
  static bool s_bSaid = false;
  Once(s_bSaid, "the Steam leaderboards");
}

void ScreensHooksFallback::BeginIntroWizard() { IntroWizard::Begin(); }

// The name is ignored and false says no sign-in began. The two answers below agree with it: not
// busy, so polling ends at once, and not succeeded, so the caller takes the failed path.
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
// The name logged by this method and the next is that of the screen class, which differs from the
// hook's name; search the log for the class.
void ScreensHooksFallback::PushOnlineEntryScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "XboxLiveScreen");
}
void ScreensHooksFallback::PushConnectionChoiceScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "WiFiSelectScreen");
}

void ScreensHooksFallback::IntroWizardUseTeam(TeamData* pTeam) { IntroWizard::UseTeam(pTeam); }
bool ScreensHooksFallback::IsInLobby() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::IsInLobby");
  return false;
}
// True although IsInLobby is false. The pair reads as: no lobby now, and no other player's lobby
// to hold this one back, so a test for a foreign lobby must combine both.
bool ScreensHooksFallback::IsThisMyLobby() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::IsThisMyLobby");
  return true;
}
void ScreensHooksFallback::LobbySchemeChanged() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::LobbySchemeChanged",
                                              "the lobby's scheme notice is not built; offline answer");
}
bool ScreensHooksFallback::IsLocalGamerSignedIn() { return false; }
// False together with the idle IsOnlineSignOutBusy means there is nothing to wait for.
bool ScreensHooksFallback::StartOnlineSignOut() {
  static bool s_bSaid = false;
  Once(s_bSaid, "The online sign-out");
  return false;
}
bool ScreensHooksFallback::IsOnlineSignOutBusy() { return false; }
void ScreensHooksFallback::ChangeOnlinePassword() {
  static bool s_bSaid = false;
  Once(s_bSaid, "The online password change");
}
void ScreensHooksFallback::PushLandViewOf(uint64_t) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "UserProfileLandViewScreen");
}
void ScreensHooksFallback::PushSchemeViewOf(uint64_t) {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "UserProfileSchemeViewScreen");
}
bool ScreensHooksFallback::StartFlagUpload(const uint8_t*, uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::StartFlagUpload",
                                              "the flag upload is not built; offline answer");
  return false;
}
bool ScreensHooksFallback::IsFlagUploadBusy() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::IsFlagUploadBusy");
  return false;
}
// True is the consistent end of the upload sequence: not started, not busy, failed. A caller that
// skips the start result and polls still arrives at failure and not at a success that did not
// happen.
bool ScreensHooksFallback::HasFlagUploadFailed() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::HasFlagUploadFailed");
  return true;
}
// No download starts and the busy question below says no, so a caller that waits for the boards is
// not held up.
bool ScreensHooksFallback::StartBoardSnapshotDownloads(uint64_t) {
  static bool s_bSaid = false;
  Once(s_bSaid, "The board snapshot download");
  return false;
}
bool ScreensHooksFallback::AreBoardSnapshotDownloadsBusy() { return false; }
void ScreensHooksFallback::PushBoardSnapshotScreen() {
  static bool s_bSaid = false;
  NoScreen(s_bSaid, "WiFiBoardSnapshotLoadScreen");
}
bool ScreensHooksFallback::StartStatsSummary(uint64_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::StartStatsSummary",
                                              "the statistics summary is not built; offline answer");
  return false;
}
// 0 is the handle for no gamer, and IsGamerValid below rejects every handle, so the two agree.
uint64_t ScreensHooksFallback::GetLocalGamer() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::GetLocalGamer");
  return 0;
}
bool ScreensHooksFallback::UploadPublicMedals(uint64_t, uint32_t, uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::UploadPublicMedals",
                                              "the public profile's medal upload is not built; offline answer");
  return false;
}
bool ScreensHooksFallback::IsPublicProfileBusy(uint64_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ScreensHooks::IsPublicProfileBusy");
  return false;
}
bool ScreensHooksFallback::IsGamerValid(uint64_t) { return false; }
// An empty string, not a placeholder, so a screen that prints the name or the icons shows nothing
// for them.
XString ScreensHooksFallback::GetGamerName(uint64_t) { return XString(); }
XString ScreensHooksFallback::GetGamerIcons(uint64_t) { return XString(); }
void ScreensHooksFallback::ReleaseViewedGamer(uint64_t) {}
