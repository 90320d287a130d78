// What callers of IOnlineScreens get while nothing is registered: no online
// front end, so nothing is pushed, started or offered. Tests derive their
// fakes from it.
#pragma once

#include "online/api/IOnlineScreens.h"

class OnlineScreensFallback : public IOnlineScreens {
 public:
  void PushLeaderboardsScreen() override;
  void PushOnlineEntryScreen() override;
  void PushConnectionChoiceScreen() override;
  void PushWarZoneMatchSetUp() override;
  void PushPCMultiPlayerScreen() override;
  void PushSteamLobbyScreen() override;
  bool SteamLobbyScreenExists() override;
  void LobbySchemeChanged() override;
  void SubmitLeaderboardData() override;
  void OfferSurvivalHighScore(uint32_t theme, uint32_t score) override;
  bool StartBoardSnapshotDownloads(uint64_t gamer) override;
  bool AreBoardSnapshotDownloadsBusy() override;
  void PushBoardSnapshotScreen() override;
  bool StartStatsSummary(uint64_t gamer) override;
};
