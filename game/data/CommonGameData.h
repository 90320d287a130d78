// CommonGameData: the game's common data object, held by the start-up
// service for the life of the process. This part holds the catalogues read
// from the text data at start: the mission mappings that turn a mission's
// menu position into its script number, and the badges and watches of the
// golf shop. Game thread only.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

class CommonGameData {
 public:
  static constexpr uint32_t kNumBadges = 11;
  static constexpr uint32_t kNumWatches = 10;
  static constexpr uint32_t kMaxShotVariations = 30;
  static constexpr uint32_t kNumPuzzleMissions = 30;
  static constexpr uint32_t kNumCampaignMissions = 35;
  static constexpr uint32_t kNumTimeAttackMissions = 10;
  static constexpr uint32_t kNumWarZoneMissions = 31;
  // Text file ids of the catalogues.
  static constexpr int32_t kMissionMappingsFileId = 8;
  static constexpr int32_t kBadgesFileId = 242;
  static constexpr int32_t kWatchesFileId = 243;

  struct BadgeInfo {
    XString m_Name;
    XString m_Description;
    XString m_Resource;
    uint32_t m_nLuck = 0;
    uint32_t m_nShotVariations = 0;
  };

  struct WatchInfo {
    XString m_Name;
    XString m_Description;
    XString m_Resource;
    uint32_t m_nDuration = 0;
  };

  // Identity defaults, then "Scripts/MissionMappings.txt" over them.
  void SetupMissionMappings();
  // Reads "Badges.txt"; shot variations are capped at 30.
  void SetupBadgeInfo();
  // Reads "Watches.txt".
  void SetupWatchInfo();

  const BadgeInfo& GetBadgeInfo(uint32_t i) const;
  const WatchInfo& GetWatchInfo(uint32_t i) const;

  // Script numbers by menu position, read in place by the mission screens.
  uint8_t m_PuzzleMissionMapping[kNumPuzzleMissions] = {};
  uint8_t m_CampaignMissionMapping[kNumCampaignMissions] = {};
  uint8_t m_TimeAttackMissionMapping[kNumTimeAttackMissions] = {};
  uint8_t m_WarZoneMissionMapping[kNumWarZoneMissions] = {};

 private:
  BadgeInfo m_BadgeInfo[kNumBadges];
  WatchInfo m_WatchInfo[kNumWatches];
};
