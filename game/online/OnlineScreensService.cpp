#include "online/OnlineScreensService.h"

#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "match/WiFiGameMachine.h"
#include "match/WiFiGameSessionPort.h"
#include "match/WiFiUtils.h"
#include "net/hGamer.h"
#include "net/hMessage.h"
#include "net/hSession.h"
#include "net/hString.h"
#include "net/net.h"
#include "online/LeaderboardsScreen_PC.h"
#include "online/PCMultiPlayerScreen.h"
#include "online/SteamLobbyScreen.h"
#include "online/WarZoneMatchSetUp.h"
#include "online/WiFiBoardSnapshotLoadScreen.h"
#include "online/WiFiSelectScreen.h"
#include "online/XboxLiveScreen.h"
#include "social/UserProfileLandViewScreen.h"
#include "social/UserProfileSchemeViewScreen.h"
#include "social/UserProfileUtils.h"
#include "steamservice/NetSteam.h"
#include "steamservice/SteamAchievements.h"
#include "steamservice/SteamLeaderboards.h"

namespace {

// What the account service told the screens' operations.
class ScreensCallback final : public WiFiUtils::tCallback {
 public:
  void OnSuccess() override { m_bSucceeded = true; }
  void OnFailure() override { m_bSucceeded = false; }
  void OnCancel() override { m_bSucceeded = false; }
  bool m_bSucceeded = false;
};

ScreensCallback g_signIn;
ScreensCallback g_signOut;

}  // namespace

OnlineScreensService& OnlineScreensService::Instance() {
  static OnlineScreensService s_service;
  return s_service;
}

void OnlineScreensService::PushLeaderboardsScreen() { LeaderboardsScreen_PC::ScreenStackPush(); }
void OnlineScreensService::PushOnlineEntryScreen() { XboxLiveScreen::ScreenStackPush(); }
void OnlineScreensService::PushConnectionChoiceScreen() { WiFiSelectScreen::ScreenStackPush(); }

void OnlineScreensService::SubmitLeaderboardData() {
  if (g_bSteamEnabled) SteamLeaderboards::SubmitLeaderboardData();
}

void OnlineScreensService::OfferSurvivalHighScore(uint32_t theme, uint32_t score) {
  if (!g_bSteamEnabled || g_bFilesHaveBeenModified) return;
  switch (theme) {
    case 0:
      SteamAchievements::UpdateBCManhattenScore(score);
      break;
    case 1:
      SteamAchievements::UpdateBCMedievilScore(score);
      break;
    case 2:
      SteamAchievements::UpdateBCSportScore(score);
      break;
    case 3:
      SteamAchievements::UpdateBCConstructionScore(score);
      break;
    case 4:
      SteamAchievements::UpdateBCCheeseScore(score);
      break;
    case 5:
      SteamAchievements::UpdateBCRandomScore(score);
      break;
    default:
      g_Global_LogContext.Warning().PrintF("OnlineScreensService: no survival arena %u\n", theme);
      break;
  }
}

bool OnlineScreensService::StartOnlineSignIn(const XString& name) {
  if (WiFiUtils::IsBusy()) return false;
  g_signIn.m_bSucceeded = false;
  WiFiUtils::SignIn(name, &g_signIn);
  return true;
}

bool OnlineScreensService::IsOnlineSignInBusy() { return WiFiUtils::IsBusy(); }

bool OnlineScreensService::HasOnlineSignInSucceeded() { return g_signIn.m_bSucceeded; }

bool OnlineScreensService::IsLocalGamerSignedIn() { return net::gamer.IsSignedIn(); }

bool OnlineScreensService::StartOnlineSignOut() {
  if (WiFiUtils::IsBusy()) return false;
  g_signOut.m_bSucceeded = false;
  WiFiUtils::SignOut(&g_signOut);
  return true;
}

bool OnlineScreensService::IsOnlineSignOutBusy() { return WiFiUtils::IsBusy(); }

void OnlineScreensService::ChangeOnlinePassword() {
  if (WiFiUtils::IsBusy() || !net::gamer.IsSignedIn()) return;
  WiFiUtils::SetPassword(XString(net::gamer.GetName().GetText()), nullptr);
}

bool OnlineScreensService::IsGamerValid(uint64_t gamer) { return UserProfileUtils::FindViewedGamer(gamer).IsValid(); }

XString OnlineScreensService::GetGamerName(uint64_t gamer) {
  return XString(UserProfileUtils::FindViewedGamer(gamer).GetName().GetText());
}

namespace {
// The viewed gamer of the token; 0 stands for the local gamer.
net::hGamer ViewedOrLocal(uint64_t gamer) {
  const net::hGamer viewed = UserProfileUtils::FindViewedGamer(gamer);
  return viewed.IsValid() || gamer != 0 ? viewed : net::gamer;
}
}  // namespace

void OnlineScreensService::PushLandViewOf(uint64_t gamer) {
  UserProfileLandViewScreen::ScreenStackPush(ViewedOrLocal(gamer));
}

void OnlineScreensService::PushSchemeViewOf(uint64_t gamer) {
  UserProfileSchemeViewScreen::ScreenStackPush(ViewedOrLocal(gamer));
}

XString OnlineScreensService::GetGamerIcons(uint64_t gamer) {
  return UserProfileUtils::GetIcons(UserProfileUtils::FindViewedGamer(gamer).GetName());
}

void OnlineScreensService::ReleaseViewedGamer(uint64_t gamer) { UserProfileUtils::ReleaseViewedGamer(gamer); }

namespace {
// The screens ask about the game's own match, over the session.
void BindMatch() { WiFiGame::Bind(nullptr, &WiFiGameSessionPort::Instance()); }
}  // namespace

bool OnlineScreensService::AmWeHost() {
  BindMatch();
  return WiFiGame::AmWeHost();
}

uint32_t OnlineScreensService::GetMatchMode() {
  BindMatch();
  return (uint32_t)WiFiGame::GetMode();
}

void OnlineScreensService::EnterRound() {
  BindMatch();
  WiFiGame::EnterRound();
}

bool OnlineScreensService::IsInRound() {
  BindMatch();
  return WiFiGame::IsInRound();
}

bool OnlineScreensService::GetLandData(const uint8_t*& pData, uint32_t& size) {
  BindMatch();
  pData = nullptr;
  size = 0;
  return WiFiGame::GetLandData(&pData, &size);
}
bool OnlineScreensService::IsSessionLocal() { return net::session.IsLocal(); }

uint64_t OnlineScreensService::GetSessionHostId() {
  BindMatch();
  // The match's host once its start message came; before that (and once
  // it has left) the peer the match counts as host.
  const WiFiGame::Match& m = WiFiGame::Current();
  if (m.m_hostId != 0) return m.m_hostId;
  return m.m_peers.m_count != 0 ? m.m_peers.m_peers[0].m_id : 0;
}

void OnlineScreensService::SendSessionMessage(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return;
  net::hMessage message;
  message.Init(bytes[0]);
  for (size_t i = 1; i < bytes.size(); ++i) message.Set8(bytes[i]);
  net::session.SendMessage(message);
}

bool OnlineScreensService::RecvSessionMessage(uint8_t first, uint8_t last, SessionMessage& out) {
  net::hMessage message = net::session.RecvMessage(first, last);
  if (!message.IsValid()) return false;
  out.m_uSender = message.GetSender();
  out.m_Bytes.assign(1, message.GetType());
  // The fields follow the type byte; a message is never more than a few
  // kilobytes, and GetUnread counts only what is there.
  while (message.GetUnread() != 0) {
    uint8_t b = 0;
    message.Get8(&b);
    out.m_Bytes.push_back(b);
  }
  return true;
}

bool OnlineScreensService::SteamLobbyScreenExists() { return SteamLobbyScreen::c_pTheInstance != nullptr; }

void OnlineScreensService::PushSteamLobbyScreen() { SteamLobbyScreen::ScreenStackPush(); }

void OnlineScreensService::PushWarZoneMatchSetUp() { WarZoneMatchSetUp::ScreenStackPush(); }

bool OnlineScreensService::HasAcceptedInvitation() {
  const NetSteam* pSteam = NetSteam::PeekInstance();
  return pSteam && pSteam->HasAcceptedInvitation();
}

uint64_t OnlineScreensService::GetInvitationLobbyID() {
  const NetSteam* pSteam = NetSteam::PeekInstance();
  return pSteam ? pSteam->GetInvitationLobbyID() : 0;
}

uint64_t OnlineScreensService::GetPendingLobbyID() { return m_uPendingLobby; }

void OnlineScreensService::SetPendingLobbyID(uint64_t lobby) { m_uPendingLobby = lobby; }

void OnlineScreensService::PushPCMultiPlayerScreen() { PCMultiPlayerScreen::ScreenStackPush(); }

bool OnlineScreensService::StartBoardSnapshotDownloads(uint64_t gamer) {
  for (net::hFile& file : m_snapshots) {
    file.Kill();
    file.Done();
  }
  if (gamer == 0 || !net::gamer.IsValid() || net::gamer.GetId() != gamer) {
    g_PlobsVAZ_LogContext.Warning().PrintF("OnlineScreensService: no signed-in gamer %llu to fetch snapshots of\n",
                                           static_cast<unsigned long long>(gamer));
    return false;
  }
  for (uint32_t i = 0; i < 4; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "public:\\scoreboard%u.dat", i);
    net::hString storageName;
    storageName.Init(name);
    m_snapshots[i].Init(net::gamer, storageName);
  }
  return true;
}

bool OnlineScreensService::AreBoardSnapshotDownloadsBusy() {
  for (const net::hFile& file : m_snapshots)
    if (file.IsBusy()) return true;
  return false;
}

void OnlineScreensService::PushBoardSnapshotScreen() {
  WiFiBoardSnapshotLoadScreen::ScreenStackPush(m_snapshots);
  // The slot list holds its own copies; the service keeps no file past the
  // network layer's life.
  for (net::hFile& file : m_snapshots) file.Done();
}

bool OnlineScreensService::IsNetworkModeUp() { return net::IsAdhoc() || net::IsInfra(); }

uint64_t OnlineScreensService::GetLocalGamer() { return net::gamer.IsValid() ? net::gamer.GetId() : 0; }

bool OnlineScreensService::IsSteamServiceInLobby() {
  const NetSteam* pSteam = NetSteam::PeekInstance();
  return pSteam && pSteam->IsInLobby();
}

bool OnlineScreensService::IsInLobby() { return IsSteamServiceInLobby(); }

bool OnlineScreensService::IsThisMyLobby() {
  const NetSteam* pSteam = NetSteam::PeekInstance();
  return !pSteam || pSteam->IsThisMyLobby();
}

uint32_t OnlineScreensService::GetLobbyMemberCount() {
  const NetSteam* pSteam = NetSteam::PeekInstance();
  return pSteam ? pSteam->GetLobbyMemberCount() : 0;
}

uint64_t OnlineScreensService::GetLobbyPlayerId(uint32_t index) {
  NetSteam* pSteam = NetSteam::PeekInstance();
  return pSteam ? pSteam->GetLobbyPlayerID(index) : 0;
}

bool OnlineScreensService::HasAllCustomLandscapeData(uint64_t playerId) {
  const NetSteam* pSteam = NetSteam::PeekInstance();
  return !pSteam || pSteam->HasAllCustomLandscapeData(playerId);
}

void OnlineScreensService::ServerLoadedCustomLandscape() {
  if (NetSteam* pSteam = NetSteam::PeekInstance()) pSteam->ServerLoadedCustomlandscape();
}

void OnlineScreensService::ClientReceivedCustomLandscape() {
  if (NetSteam* pSteam = NetSteam::PeekInstance()) pSteam->ClientReceivedCustomlandscape();
}

void OnlineScreensService::LobbySchemeChanged() {
  if (SteamLobbyScreen::c_pTheInstance) SteamLobbyScreen::OnChangedScheme();
}
