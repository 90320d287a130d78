// OnlineScreensService: what the front-end screens ask of the online area:
// the leaderboards screen the golf foyer pushes, the pending challenge
// scores the main menu submits, and the survival high scores the results
// screen offers to the Steam statistics. Every other question keeps the
// screens' fallback answer. The program's composition registers
// Instance() in g_ScreensHooks.
#pragma once

#include "screens/ScreensHooksFallback.h"

class OnlineScreensService : public ScreensHooksFallback {
 public:
  static OnlineScreensService& Instance();

  // LeaderboardsScreen_PC::ScreenStackPush.
  void PushLeaderboardsScreen() override;
  // SteamLeaderboards::SubmitLeaderboardData (nothing without Steam).
  void SubmitLeaderboardData() override;
  // The arena's SteamAchievements::UpdateBC...Score: theme 0 Manhatten,
  // 1 Medievil, 2 Sport, 3 Construction, 4 Cheese, 5 Random; nothing for
  // other themes, without Steam, or with the data files flagged as
  // modified.
  void OfferSurvivalHighScore(uint32_t theme, uint32_t score) override;
};
