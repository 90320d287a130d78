// What callers of ScreensHooks get while nothing is registered: the parts
// the interface stands for are absent (offline, no session, no lobby, no
// file windows). Tests derive their fakes from it.
#pragma once

#include "screens/ScreensHooks.h"

// A concrete ScreensHooks whose calls cover invitations, lobbies, sessions, matches, file windows,
// sign-in, profiles and medals, so callers can go through the interface without first checking
// that someone has registered. It declares no fields, so nothing handed to one of its methods is
// kept here for another to return. The overrides are not final, which lets a derived class replace
// just the calls it cares about and inherit the rest. Since each is marked override, a signature
// changed in ScreensHooks must be changed here too, or the build stops.
class ScreensHooksFallback : public ScreensHooks {
 public:
  bool HasAcceptedInvitation() override;
  uint64_t GetInvitationLobbyID() override;
  uint64_t GetPendingLobbyID() override;
  // This class has no field for the lobby, so a fake that needs GetPendingLobbyID to return what
  // was set must add its own.
  void SetPendingLobbyID(uint64_t lobby) override;
  void PushPCMultiPlayerScreen() override;
  bool IsIntroWizardInProgress() override;
  bool IsIntroWizardDeclined() override;
  uint32_t GetIntroWizardState() override;
  void IntroWizardNext() override;
  void LeaveIntroWizard() override;
  void PushLeaderboardsScreen() override;
  bool IsSessionLocal() override;
  uint64_t GetSessionHostId() override;
  void SendSessionMessage(const std::vector<uint8_t>& bytes) override;
  bool RecvSessionMessage(uint8_t first, uint8_t last, SessionMessage& out) override;
  bool IsMatchActive() override;
  bool IsMatchInPlay() override;
  bool AmWeHost() override;
  uint32_t GetMatchMode() override;
  void EnterRound() override;
  bool IsInRound() override;
  // Pointer and size come back by reference and the bytes are const: the caller gets a view to
  // read, not a buffer to fill.
  bool GetLandData(const uint8_t*& pData, uint32_t& size) override;
  bool IsNetworkModeUp() override;
  uint32_t GetLobbyMemberCount() override;
  uint64_t GetLobbyPlayerId(uint32_t index) override;
  bool HasAllCustomLandscapeData(uint64_t playerId) override;
  void ServerLoadedCustomLandscape() override;
  void ClientReceivedCustomLandscape() override;
  bool OpenFileSelectionWindow(BaseScreen* pScreen, bool bFlag, FileWindowCallback pSelected,
                               FileWindowCallback pCancelled) override;
  bool OpenFileSaveWindow(BaseScreen* pScreen, FileWindowCallback pSaved, FileWindowCallback pCancelled) override;
  void OfferSurvivalHighScore(uint32_t theme, uint32_t score) override;
  uint32_t GetLastTutorialPlayed() override;
  bool IsSteamServiceInLobby() override;
  bool SteamLobbyScreenExists() override;
  void PushSteamLobbyScreen() override;
  void SubmitLeaderboardData() override;
  void BeginIntroWizard() override;
  // Start, busy and succeeded are separate calls, so a fake that overrides one should keep the
  // other two in step with it for callers that poll.
  bool StartOnlineSignIn(const XString& name) override;
  bool IsOnlineSignInBusy() override;
  bool HasOnlineSignInSucceeded() override;
  void PushWarZoneMatchSetUp() override;
  void PushOnlineEntryScreen() override;
  void PushConnectionChoiceScreen() override;
  // Team and scheme editors.
  void IntroWizardUseTeam(TeamData* pTeam) override;
  bool IsInLobby() override;
  bool IsThisMyLobby() override;
  void LobbySchemeChanged() override;
  // Profile menu, change, delete and editor screens.
  bool IsLocalGamerSignedIn() override;
  bool StartOnlineSignOut() override;
  bool IsOnlineSignOutBusy() override;
  void ChangeOnlinePassword() override;
  void PushLandViewOf(uint64_t gamer) override;
  void PushSchemeViewOf(uint64_t gamer) override;
  bool StartFlagUpload(const uint8_t* pData, uint32_t size) override;
  bool IsFlagUploadBusy() override;
  bool HasFlagUploadFailed() override;
  bool StartBoardSnapshotDownloads(uint64_t gamer) override;
  bool AreBoardSnapshotDownloadsBusy() override;
  void PushBoardSnapshotScreen() override;
  bool StartStatsSummary(uint64_t gamer) override;
  // Medal screens.
  uint64_t GetLocalGamer() override;
  bool UploadPublicMedals(uint64_t gamer, uint32_t offlineBits, uint32_t networkBits) override;
  bool IsPublicProfileBusy(uint64_t gamer) override;
  // Gamer profile view.
  bool IsGamerValid(uint64_t gamer) override;
  XString GetGamerName(uint64_t gamer) override;
  XString GetGamerIcons(uint64_t gamer) override;
  void ReleaseViewedGamer(uint64_t gamer) override;
};
