#include "data/CommonGameData.h"

#include "XBase/ZymBase.h"
#include "core/ParserMan.h"

void CommonGameData::SetupMissionMappings() {
  for (uint32_t i = 0; i < kNumPuzzleMissions; ++i) m_PuzzleMissionMapping[i] = uint8_t(i + 1);
  for (uint32_t i = 0; i < kNumCampaignMissions; ++i) m_CampaignMissionMapping[i] = uint8_t(i + 1);
  for (uint32_t i = 0; i < kNumTimeAttackMissions; ++i) m_TimeAttackMissionMapping[i] = uint8_t(i + 1);
  for (uint32_t i = 0; i < kNumWarZoneMissions; ++i) m_WarZoneMissionMapping[i] = uint8_t(i + 1);

  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (!pParser) return;
  // Lines beyond a table's size are dropped by the parser.
  pParser->SetTokenUint8("Puzzle", m_PuzzleMissionMapping, kNumPuzzleMissions);
  pParser->SetTokenUint8("Campaign", m_CampaignMissionMapping, kNumCampaignMissions);
  pParser->SetTokenUint8("TimeAttack", m_TimeAttackMissionMapping, kNumTimeAttackMissions);
  pParser->SetTokenUint8("WarZone", m_WarZoneMissionMapping, kNumWarZoneMissions);
  pParser->ParseFile(kMissionMappingsFileId);
}

void CommonGameData::SetupBadgeInfo() {
  XString names[kNumBadges];
  XString descriptions[kNumBadges];
  XString resources[kNumBadges];
  uint32_t luck[kNumBadges] = {};
  uint32_t shotVariations[kNumBadges] = {};

  if (ParserMan* pParser = ParserMan::c_pTheInstance) {
    pParser->SetTokenString("Name", names, kNumBadges);
    pParser->SetTokenString("Description", descriptions, kNumBadges);
    pParser->SetTokenString("Resource", resources, kNumBadges);
    pParser->SetTokenUint("Luck", luck, kNumBadges);
    pParser->SetTokenUint("ShotVariations", shotVariations, kNumBadges);
    pParser->ParseFile(kBadgesFileId);
  }

  for (uint32_t i = 0; i < kNumBadges; ++i) {
    BadgeInfo& badge = m_BadgeInfo[i];
    badge.m_Name = names[i];
    badge.m_Description = descriptions[i];
    badge.m_Resource = resources[i];
    badge.m_nLuck = luck[i];
    badge.m_nShotVariations = shotVariations[i] > kMaxShotVariations ? kMaxShotVariations : shotVariations[i];
  }
}

void CommonGameData::SetupWatchInfo() {
  XString names[kNumWatches];
  XString descriptions[kNumWatches];
  XString resources[kNumWatches];
  uint32_t durations[kNumWatches] = {};

  if (ParserMan* pParser = ParserMan::c_pTheInstance) {
    pParser->SetTokenString("Name", names, kNumWatches);
    pParser->SetTokenString("Description", descriptions, kNumWatches);
    pParser->SetTokenString("Resource", resources, kNumWatches);
    pParser->SetTokenUint("Duration", durations, kNumWatches);
    pParser->ParseFile(kWatchesFileId);
  }

  for (uint32_t i = 0; i < kNumWatches; ++i) {
    WatchInfo& watch = m_WatchInfo[i];
    watch.m_Name = names[i];
    watch.m_Description = descriptions[i];
    watch.m_Resource = resources[i];
    watch.m_nDuration = durations[i];
  }
}

const CommonGameData::BadgeInfo& CommonGameData::GetBadgeInfo(uint32_t i) const {
  ZYM_ASSERT(i < kNumBadges);
  return m_BadgeInfo[i];
}

const CommonGameData::WatchInfo& CommonGameData::GetWatchInfo(uint32_t i) const {
  ZYM_ASSERT(i < kNumWatches);
  return m_WatchInfo[i];
}
