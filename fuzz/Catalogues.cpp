// Fuzz target of the catalogue readers: the input, cut at the first two NUL
// bytes, stands for the mission mappings, badge and watch files, which the
// common game data then reads; the whole input is also read as a reward
// script whose ids the war-zone reward tables resolve.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"
#include "data/CommonGameData.h"
#include "data/ScriptMan.h"
#include "data/WarZoneRewardsProgress.h"

namespace CataloguesFuzz {

int TestOneInput(const uint8_t* data, size_t size) {
  Fuzz::StartGameUnitsOnce();
  if (size > 1 << 20) return 0;
  std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> parts = Fuzz::SplitAtNul(input, 3);
  const uint32_t ids[3] = {CommonGameData::kMissionMappingsFileId, CommonGameData::kBadgesFileId,
                           CommonGameData::kWatchesFileId};
  const std::string packed = Fuzz::PackTexts(kNumTxtFiles, [&](uint32_t id) {
    std::string text;
    for (int k = 0; k < 3; ++k)
      if (ids[k] == id) text = parts[k];
    return text;
  });

  ZymPtr<ParserMan> pParser(ZymCreate<ParserMan>());
  ZymPtr<ScriptMan> pScripts(ZymCreate<ScriptMan>());
  pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size()));
  CommonGameData game;
  game.SetupMissionMappings();
  game.SetupBadgeInfo();
  game.SetupWatchInfo();
  for (uint32_t i = 0; i < CommonGameData::kNumBadges; ++i)
    if (game.GetBadgeInfo(i).m_nShotVariations > CommonGameData::kMaxShotVariations) std::abort();

  REWARD_REQUIREMENT table[WarZoneRewardsProgress::kMaxRewards];
  WarZoneRewardsProgress::ResetTable(table);
  const uint32_t rewards =
      pScripts->ParseRewardsBuffer(input.data(), uint32_t(input.size()), table, WarZoneRewardsProgress::kMaxRewards);
  // Taken: a line of a table or a reward matched one of its readers'
  // tokens, or a reward section was stored.
  Fuzz::CountTaken(pParser->GetMatchedLineCount() != 0 || rewards != 0);
  WarZoneRewardsProgress::ResolveTable(table);
  for (const REWARD_REQUIREMENT& r : table)
    if (r.m_nRequirementCount > REWARD_REQUIREMENT::kMaxRequirements) std::abort();
  return 0;
}

}  // namespace CataloguesFuzz

ZYM_FUZZ_TARGET(Catalogues, CataloguesFuzz::TestOneInput, nullptr);
