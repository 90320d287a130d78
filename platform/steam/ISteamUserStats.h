// Statistics, achievements and leaderboards of the local user, kept by the
// hub. Statistics are read and written locally once they arrived
// (RequestCurrentStats) and sent to the hub by StoreStats. Another user's
// statistics, as the hub last stored them, are read once they arrived
// (RequestUserStats).
#pragma once

#include <cstdint>

#include "steam/SteamTypes.h"

class ISteamUserStats {
 public:
  // Result: UserStatsReceived_t.
  virtual bool RequestCurrentStats() = 0;
  virtual bool GetStat(const char* pchName, int32_t* pData) = 0;
  virtual bool SetStat(const char* pchName, int32_t nData) = 0;
  virtual bool GetAchievement(const char* pchName, bool* pbAchieved) = 0;
  virtual bool SetAchievement(const char* pchName) = 0;
  virtual bool ClearAchievement(const char* pchName) = 0;
  // Result: UserStatsStored_t (and UserAchievementStored_t per new one).
  virtual bool StoreStats() = 0;
  virtual bool ResetAllStats(bool bAchievementsToo) = 0;
  // Result and callback: UserStatsReceived_t naming the user.
  virtual SteamAPICall_t RequestUserStats(uint64_t steamIDUser) = 0;
  virtual bool GetUserStat(uint64_t steamIDUser, const char* pchName, int32_t* pData) = 0;
  virtual int GetAchievementIcon(const char* pchName) = 0;
  virtual const char* GetAchievementDisplayAttribute(const char* pchName, const char* pchKey) = 0;
  // Result: LeaderboardFindResult_t.
  virtual SteamAPICall_t FindOrCreateLeaderboard(const char* pchLeaderboardName,
                                                 ELeaderboardSortMethod eLeaderboardSortMethod,
                                                 ELeaderboardDisplayType eLeaderboardDisplayType) = 0;
  virtual SteamAPICall_t FindLeaderboard(const char* pchLeaderboardName) = 0;
  virtual const char* GetLeaderboardName(SteamLeaderboard_t hSteamLeaderboard) = 0;
  virtual int GetLeaderboardEntryCount(SteamLeaderboard_t hSteamLeaderboard) = 0;
  // Result: LeaderboardScoreUploaded_t.
  virtual SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t hSteamLeaderboard,
                                                ELeaderboardUploadScoreMethod eLeaderboardUploadScoreMethod,
                                                int32_t nScore, const int32_t* pScoreDetails,
                                                int cScoreDetailsCount) = 0;
  // Result: LeaderboardScoresDownloaded_t.
  virtual SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t hSteamLeaderboard,
                                                    ELeaderboardDataRequest eLeaderboardDataRequest, int nRangeStart,
                                                    int nRangeEnd) = 0;
  virtual bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t hSteamLeaderboardEntries, int index,
                                             LeaderboardEntry_t* pLeaderboardEntry, int32_t* pDetails,
                                             int cDetailsMax) = 0;

 protected:
  ~ISteamUserStats() = default;
};
