#include "online/OnlineScreensService.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "online/LeaderboardsScreen_PC.h"
#include "online/NetSteam.h"
#include "online/SteamAchievements.h"
#include "online/SteamLeaderboards.h"

OnlineScreensService& OnlineScreensService::Instance() {
  static OnlineScreensService s_service;
  return s_service;
}

void OnlineScreensService::PushLeaderboardsScreen() { LeaderboardsScreen_PC::ScreenStackPush(); }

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
