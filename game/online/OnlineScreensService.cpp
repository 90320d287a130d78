/*
 * Opens online screens for the rest of the game and runs the downloads some of them need.
 * Snapshots follow an order: StartBoardSnapshotDownloads, then polling
 * AreBoardSnapshotDownloadsBusy, then PushBoardSnapshotScreen, which hands the files over and
 * drops the service's own. The statistics summary is a separate request, and both find their gamer
 * through FindGamer. ReleaseHandles lets go of whatever is still held.
 */
#include "online/OnlineScreensService.h"

#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "match/WiFiGameMachine.h"
#include "match/WiFiGameSessionPort.h"
#include "match/WiFiStats.h"
#include "match/WiFiUtils.h"
#include "net/hGamer.h"
#include "net/hString.h"
#include "net/net.h"
#include "online/LeaderboardsScreen_PC.h"
#include "online/PCMultiPlayerScreen.h"
#include "online/SteamLobbyScreen.h"
#include "online/WarZoneMatchSetUp.h"
#include "online/WiFiBoardSnapshotLoadScreen.h"
#include "online/WiFiSelectScreen.h"
#include "online/XboxLiveScreen.h"
#include "social/UserProfileUtils.h"
#include "steamservice/SteamAchievements.h"
#include "steamservice/SteamLeaderboards.h"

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
  // With Steam off or game files modified, the score is dropped before any achievement sees it.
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
      // Themes 0 to 5 each have their own function; any other value is only logged.
      g_Global_LogContext.Warning().PrintF("OnlineScreensService: no survival arena %u\n", theme);
      break;
  }
}

bool OnlineScreensService::SteamLobbyScreenExists() { return SteamLobbyScreen::c_pTheInstance != nullptr; }

void OnlineScreensService::PushSteamLobbyScreen() { SteamLobbyScreen::ScreenStackPush(); }

void OnlineScreensService::PushWarZoneMatchSetUp() { WarZoneMatchSetUp::ScreenStackPush(); }

void OnlineScreensService::PushPCMultiPlayerScreen() { PCMultiPlayerScreen::ScreenStackPush(); }

net::hGamer OnlineScreensService::FindGamer(uint64_t gamer) {
  net::hGamer target = UserProfileUtils::FindViewedGamer(gamer);
  // The local gamer is used only when no viewed gamer matches and the identifiers are equal. The
  // test against 0 keeps an unset identifier from matching. The result can still be invalid, so
  // callers check it.
  if (!target.IsValid() && gamer != 0 && net::gamer.IsValid() && net::gamer.GetId() == gamer) target = net::gamer;
  return target;
}

bool OnlineScreensService::StartBoardSnapshotDownloads(uint64_t gamer) {
  // Earlier downloads are stopped and released before the gamer is looked up, so a failed start
  // leaves no old snapshots behind.
  for (net::hFile& file : m_snapshots) {
    file.Kill();
    file.Done();
  }
  // A profile view downloads the snapshots of the gamer it shows, the
  // profile editor those of the signed-in gamer.
  const net::hGamer target = FindGamer(gamer);
  if (!target.IsValid()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("OnlineScreensService: no gamer %llu to fetch snapshots of\n",
                                           static_cast<unsigned long long>(gamer));
    return false;
  }
  for (uint32_t i = 0; i < 4; ++i) {
    char name[32];
    // For i = 2 this gives public:\scoreboard2.dat, 23 characters, which fits the 32-byte buffer
    // with its terminator.
    std::snprintf(name, sizeof(name), "public:\\scoreboard%u.dat", i);
    net::hString storageName;
    storageName.Init(name);
    m_snapshots[i].Init(target, storageName);
  }
  return true;
}

// One running file is enough for true. False says only that none is running, not that each
// download succeeded.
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

void OnlineScreensService::LobbySchemeChanged() {
  // Without an instance there is no lobby screen to tell, so the change is ignored.
  if (SteamLobbyScreen::c_pTheInstance) SteamLobbyScreen::OnChangedScheme();
}

void OnlineScreensService::ReleaseHandles() {
  // The snapshots and the summary outlive the calls that start them, so both are released here.
  for (net::hFile& file : m_snapshots) file.Done();
  m_summary.Done();
}

bool OnlineScreensService::StartStatsSummary(uint64_t gamer) {
  const net::hGamer target = FindGamer(gamer);
  if (!target.IsValid()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("OnlineScreensService: no gamer %llu to fetch a statistics summary of\n",
                                           static_cast<unsigned long long>(gamer));
    return false;
  }
  const int64_t board = WiFiStats::GetBoardId(WiFiStats::kBoard_AllGamers, WiFiStats::kMode_Permanent);
  // Tested while still signed: cast to uint64_t, -1 would become a huge board number.
  if (board < 0) return false;
  // The summary takes an array of names, so the single gamer goes in as an array of one.
  const net::hString names[1] = {target.GetName()};
  m_summary.Init(uint64_t(board), WiFiStats::GetDataDesc(uint64_t(board)), names, 1);
  // True means the request was set up, not that its data has arrived.
  return m_summary.IsValid();
}
