// ScreensHooks: what the front-end screens ask of parts that are built above
// them or later: screens that other work adds (pushed through here until
// they exist), the first-run wizard, the Steam invitation that started the
// program, the match session with its messages and their senders, the match
// synchronisation's host, mode and round, the lobby's notices, the file
// windows and the Steam statistics.
//
// Reached through g_ScreensHooks; each method says what a caller gets while
// nothing is registered. Unregistered means offline: no session, no lobby,
// this machine the only player.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "base/GameInterfaceSlot.h"

class BaseScreen;
class SchemeData;

class TeamData;
class UserProfileData;

class TeamData;

// A message taken from the match session: who sent it and its bytes (the
// type byte first, then the fields, little-endian).
struct SessionMessage {
  uint64_t m_uSender = 0;
  std::vector<uint8_t> m_Bytes;
  uint8_t GetType() const { return m_Bytes.empty() ? 0 : m_Bytes[0]; }
};

// A file window's answer: the screen that opened it and the file's name.
using FileWindowCallback = void (*)(BaseScreen* pScreen, const XString& name);

class ScreensHooks {
 public:
  // ---- Attract screen, profile choice, foyer, single-player menu, career
  // course and hole choice -------------------------------------------------
  // The Steam invitation the program was started by: whether one was
  // accepted, its lobby, and the application's pending lobby (0 none).
  // Unregistered: no invitation, lobby 0, no pending lobby (set does
  // nothing).
  virtual bool HasAcceptedInvitation() = 0;
  virtual uint64_t GetInvitationLobbyID() = 0;
  virtual uint64_t GetPendingLobbyID() = 0;
  virtual void SetPendingLobbyID(uint64_t lobby) = 0;
  // The multiplayer menu that joins the pending lobby. Unregistered: nothing
  // is pushed.
  virtual void PushPCMultiPlayerScreen() = 0;
  // The first-run wizard: in progress, declined by the player, its state,
  // and a step on. Unregistered: the wizard's own answers (IntroWizard).
  virtual bool IsIntroWizardInProgress() = 0;
  virtual bool IsIntroWizardDeclined() = 0;
  virtual uint32_t GetIntroWizardState() = 0;
  virtual void IntroWizardNext() = 0;
  // IntroWizard::Leave (the pause menu's quit while the wizard runs).
  // Unregistered: the wizard leaves.
  virtual void LeaveIntroWizard() = 0;
  // The screens the foyer, the single-player menu and the hole choice push.
  // Unregistered: nothing is pushed.
  virtual void PushLeaderboardsScreen() = 0;

  // ---- Landscape set-up, preview and transfer; results and summary ----
  // This peer owns the session (hSession::IsLocal). Unregistered: false.
  virtual bool IsSessionLocal() = 0;
  // The gamer id of the session's owner, the only sender whose landscape
  // messages are acted on. Unregistered: 0.
  virtual uint64_t GetSessionHostId() = 0;
  // hSession::SendMessage: to every member, the sender included.
  // Unregistered: the message goes nowhere.
  virtual void SendSessionMessage(const std::vector<uint8_t>& bytes) = 0;
  // hSession::RecvMessage: the oldest queued message whose type lies in
  // [first, last], with its sender; false when there is none.
  // Unregistered: false.
  virtual bool RecvSessionMessage(uint8_t first, uint8_t last, SessionMessage& out) = 0;

  // WiFiGame: a networked match is set up or played, one is in play.
  // Unregistered: the network service's answer.
  virtual bool IsMatchActive() = 0;
  virtual bool IsMatchInPlay() = 0;
  // WiFiGame::AmWeHost (true also with no peers). Unregistered: true.
  virtual bool AmWeHost() = 0;
  // WiFiGame::GetMode. Unregistered: 5, offline.
  virtual uint32_t GetMatchMode() = 0;
  // WiFiGame::EnterRound and IsInRound. Unregistered: nothing; false.
  virtual void EnterRound() = 0;
  virtual bool IsInRound() = 0;
  // WiFiGame::GetLandData: true once the host's landscape data of the match
  // start is complete, with the data (null and 0 for none).
  // Unregistered: true, no data.
  virtual bool GetLandData(const uint8_t*& pData, uint32_t& size) = 0;
  // net::IsAdhoc or net::IsInfra: a network mode is up. Unregistered: no.
  virtual bool IsNetworkModeUp() = 0;

  // The lobby (NetSteam): its members, whether a member holds the custom
  // landscape, the host's notice that it loaded one and this player's
  // notice that it received it. Unregistered: no members (so every member
  // holds it), the notices go nowhere.
  virtual uint32_t GetLobbyMemberCount() = 0;
  virtual uint64_t GetLobbyPlayerId(uint32_t index) = 0;
  virtual bool HasAllCustomLandscapeData(uint64_t playerId) = 0;
  virtual void ServerLoadedCustomLandscape() = 0;
  virtual void ClientReceivedCustomLandscape() = 0;

  // FileSelectionWindow::Create and FileSaveWindow::CreateSave for the
  // screen; true when the window opened. Unregistered: false, no window.
  virtual bool OpenFileSelectionWindow(BaseScreen* pScreen, bool bFlag, FileWindowCallback pSelected,
                                       FileWindowCallback pCancelled) = 0;
  virtual bool OpenFileSaveWindow(BaseScreen* pScreen, FileWindowCallback pSaved, FileWindowCallback pCancelled) = 0;

  // The survival high score of the theme offered to its Steam statistic
  // (kept when higher; nothing when the data files were found modified).
  // Unregistered: nothing is offered.
  virtual void OfferSurvivalHighScore(uint32_t theme, uint32_t score) = 0;
  // BaseTutorial::c_uLastTutorialPlayed, the number of the tutorial played
  // last. Unregistered: the profile's current tutorial + 1 (on a first
  // completion the last one played is the next after the current).
  virtual uint32_t GetLastTutorialPlayed() = 0;

  // ---- Older main menu and single-player menu ---------------------------
  // The Steam service exists (NetSteam::GetInstance) and says this player is
  // in a lobby; a lobby screen exists; push the lobby screen; submit the
  // leaderboard data. Unregistered: no Steam service, so no lobby, no lobby
  // screen, nothing is pushed or submitted.
  virtual bool IsSteamServiceInLobby() = 0;
  virtual bool SteamLobbyScreenExists() = 0;
  virtual void PushSteamLobbyScreen() = 0;
  virtual void SubmitLeaderboardData() = 0;

  // ---- Local match set-up, standings, golf multiplayer menu, debug start
  // menu ------------------------------------------------------------------
  // IntroWizard::Begin. Unregistered: the wizard begins.
  virtual void BeginIntroWizard() = 0;

  // ---- Game-mode choice, team choice, campaign map and extra missions,
  // war-zone menu ----------------------------------------------------------
  // WiFiUtils::SignIn with the name; true when a sign-in started.
  // Unregistered: false, no sign-in (the live-match item does nothing).
  virtual bool StartOnlineSignIn(const XString& name) = 0;
  // WiFiUtils::IsBusy while that sign-in runs, and its result.
  // Unregistered: not busy, not signed in.
  virtual bool IsOnlineSignInBusy() = 0;
  virtual bool HasOnlineSignInSucceeded() = 0;
  // WarZoneMatchSetUp::ScreenStackPush. Unregistered: nothing is pushed.
  virtual void PushWarZoneMatchSetUp() = 0;
  // The online entry (quick or custom match) that the older multiplayer
  // menu opens once its sign-in succeeded, and the connection choice that
  // leads to the online hub. Unregistered: nothing is pushed.
  virtual void PushOnlineEntryScreen() = 0;
  virtual void PushConnectionChoiceScreen() = 0;

  // ---- Team and scheme editors, their holder and management screens ----
  // IntroWizard::UseTeam: the first-run wizard takes the team just stored.
  // Unregistered: the wizard takes it.
  virtual void IntroWizardUseTeam(TeamData* pTeam) = 0;
  // NetSteam::IsInLobby and IsThisMyLobby. Unregistered: not in a lobby,
  // and a lobby would be this player's.
  virtual bool IsInLobby() = 0;
  virtual bool IsThisMyLobby() = 0;
  // SteamLobbyScreen::OnChangedScheme: the lobby's players are sent the
  // new set-up. Unregistered: nothing is sent.
  virtual void LobbySchemeChanged() = 0;

  // ---- Profile menu, change, delete and editor screens -------------------
  // The local gamer is signed in to the online service (hGamer::IsSignedIn).
  // Unregistered: signed out.
  virtual bool IsLocalGamerSignedIn() = 0;
  // WiFiUtils::SignOut of the local gamer; true when a sign-out started.
  // Unregistered: false, nothing to sign out of.
  virtual bool StartOnlineSignOut() = 0;
  // WiFiUtils::IsBusy while that sign-out runs. Unregistered: not busy.
  virtual bool IsOnlineSignOutBusy() = 0;
  // The signed-in gamer's account and files, asked for by the profile
  // editor only while the gamer is signed in. WiFiUtils::SetPassword with
  // the gamer's name. Unregistered: nothing.
  virtual void ChangeOnlinePassword() = 0;
  // The gamer's shared landscapes and schemes. Unregistered: nothing pushed.
  virtual void PushLandViewOf(uint64_t gamer) = 0;
  virtual void PushSchemeViewOf(uint64_t gamer) = 0;
  // The flag upload to "public:\xyzzy.ufd": true when it started, busy while
  // it runs, and whether it failed. Unregistered: not started, not busy,
  // failed.
  virtual bool StartFlagUpload(const uint8_t* pData, uint32_t size) = 0;
  virtual bool IsFlagUploadBusy() = 0;
  virtual bool HasFlagUploadFailed() = 0;
  // The four board snapshot downloads ("public:\scoreboard0.dat" to 3), busy
  // while any runs, then the snapshot list on them. Unregistered: none
  // started, not busy, nothing pushed.
  virtual bool StartBoardSnapshotDownloads(uint64_t gamer) = 0;
  virtual bool AreBoardSnapshotDownloadsBusy() = 0;
  virtual void PushBoardSnapshotScreen() = 0;
  // The statistics viewer on the all-gamers board for the gamer's summary.
  // Unregistered: not started.
  virtual bool StartStatsSummary(uint64_t gamer) = 0;
  // ---- Medal screens -----------------------------------------------------
  // The signed-in local gamer's handle (net::gamer), 0 when none is valid.
  // Unregistered: 0.
  virtual uint64_t GetLocalGamer() = 0;
  // Sets the medal bits (offline medals 0..5, network medals 0..5) in the
  // gamer's public profile and starts its upload; true when the upload
  // started. Unregistered: false, nothing uploaded.
  virtual bool UploadPublicMedals(uint64_t gamer, uint32_t offlineBits, uint32_t networkBits) = 0;
  // The public profile's upload runs. Unregistered: no.
  virtual bool IsPublicProfileBusy(uint64_t gamer) = 0;
  // ---- Gamer profile view ------------------------------------------------
  // The handle refers to a gamer (hGamer::IsValid). Unregistered: no.
  virtual bool IsGamerValid(uint64_t gamer) = 0;
  // The gamer's name and the text of the gamer's status icons
  // (UserProfileUtils::GetIcons). Unregistered: empty.
  virtual XString GetGamerName(uint64_t gamer) = 0;
  virtual XString GetGamerIcons(uint64_t gamer) = 0;
  // Ends the gamer handle's task unless it is the local gamer's.
  // Unregistered: nothing.
  virtual void ReleaseViewedGamer(uint64_t gamer) = 0;

 protected:
  ~ScreensHooks() = default;
};

extern GameInterfaceSlot<ScreensHooks> g_ScreensHooks;
