// OnlineScreensService: the online front end as the golf front end's
// screens see it (IOnlineScreens): the online screens they push, the game
// lobby's screen and its notice of a changed scheme, the pending challenge
// scores the main menu submits and the survival high scores the results
// screen offers to the Steam statistics, the board snapshots the profile
// editor downloads and the statistics summary the profile screens fetch.
// The program's composition registers Instance() in g_OnlineScreens.
#pragma once

#include <cstdint>

#include "net/hFile.h"
#include "net/hGamer.h"
#include "net/hStatsViewer.h"
#include "online/api/IOnlineScreens.h"

class OnlineScreensService : public IOnlineScreens {
 public:
  static OnlineScreensService& Instance();

  // LeaderboardsScreen_PC, XboxLiveScreen, WiFiSelectScreen,
  // WarZoneMatchSetUp, PCMultiPlayerScreen and SteamLobbyScreen, each
  // through its ScreenStackPush.
  void PushLeaderboardsScreen() override;
  void PushOnlineEntryScreen() override;
  void PushConnectionChoiceScreen() override;
  void PushWarZoneMatchSetUp() override;
  void PushPCMultiPlayerScreen() override;
  void PushSteamLobbyScreen() override;
  bool SteamLobbyScreenExists() override;
  void LobbySchemeChanged() override;
  // SteamLeaderboards::SubmitLeaderboardData (nothing without Steam).
  void SubmitLeaderboardData() override;
  // The arena's SteamAchievements::UpdateBC...Score: theme 0 Manhatten,
  // 1 Medievil, 2 Sport, 3 Construction, 4 Cheese, 5 Random; nothing for
  // other themes, without Steam, or with the data files flagged as
  // modified.
  void OfferSurvivalHighScore(uint32_t theme, uint32_t score) override;
  // The four snapshot files "public:\scoreboard0.dat" to 3 of the gamer
  // (the gamer a profile view holds under the number, else the signed-in
  // gamer named by its id); false, with a log line, for a number that names
  // no gamer; busy while any loads; the snapshot slots over the four
  // handles.
  bool StartBoardSnapshotDownloads(uint64_t gamer) override;
  bool AreBoardSnapshotDownloadsBusy() override;
  void PushBoardSnapshotScreen() override;
  // The statistics viewer on the all-gamers board of the permanent period,
  // with that board's record schema, over the one name of the gamer (the
  // gamer a profile view holds under the number, else the signed-in gamer
  // named by its id); false, with a log line, for a number that names no
  // gamer.
  bool StartStatsSummary(uint64_t gamer) override;
  // The viewer the last summary started (empty before the first).
  const net::hStatsViewer& GetSummaryViewer() const { return m_summary; }
  // Lets go of the snapshot files and the summary's viewer (before the
  // network layer shuts down).
  void ReleaseHandles();

 private:
  // The gamer a profile view holds under the number, else the signed-in
  // gamer when the number is its id; an empty handle for any other number.
  static net::hGamer FindGamer(uint64_t gamer);

  net::hFile m_snapshots[4];
  net::hStatsViewer m_summary;
};
