// Fuzz target of the packed text data reader: any bytes as the contents of
// "AllTxtFiles.bin", then the game's readers of those texts as at start-up,
// each registering its own tokens before it parses its files: the common
// game data's initialisation (the gameplay tunables, the mission mappings,
// the courses and holes, badges, watches, shop items, golf challenges and
// club tweaks) and the default time-attack records of a new profile.
//
// The parser and the common game data are made once: loading drops every
// text held before, and the initialisation resets what it fills; the club
// tweaks, which keep what their file does not give, are reset by hand.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"
#include "data/CommonGameData.h"
#include "data/UserProfileData.h"
#include "profile/TimeAttacks.h"

namespace PackedTextDataFuzz {

int TestOneInput(const uint8_t* data, size_t size) {
  Fuzz::StartGameUnitsOnce();
  if (size > 0xFFFFFFFFu) return 0;
  static ParserMan* s_pParser = [] {
    ParserMan* p = ZymCreate<ParserMan>();
    p->AddRef();
    return p;
  }();
  static CommonGameData* s_pGame = new CommonGameData;
  s_pParser->CleanUp();
  const bool bLoaded = s_pParser->LoadConcatBuffer(data, uint32_t(size)) >= 0;
  const uint32_t matched = s_pParser->GetMatchedLineCount();

  static_cast<ClubTweakCatalogue&>(*s_pGame) = ClubTweakCatalogue();
  s_pGame->Initialise(0);
  ZymPtr<UserProfileData> pProfile(ZymCreate<UserProfileData>());
  TimeAttacks::SetTimeAttackRecords(pProfile);
  // Taken: the block's header was read and a line of one of its texts
  // matched a reader's token.
  Fuzz::CountTaken(bLoaded && s_pParser->GetMatchedLineCount() != matched);

  if (s_pParser->GetTokenCount() != 0 || pProfile->m_TimeAttackRecords.GetCount() != TimeAttacks::kNumRecords)
    std::abort();
  for (uint32_t i = 0; i < CommonGameData::kNumBadges; ++i)
    if (s_pGame->GetBadgeInfo(i).m_nShotVariations > CommonGameData::kMaxShotVariations) std::abort();
  for (uint32_t c = 0; c < RuvaCourseCatalogue::kNumCourses; ++c) {
    const RuvaCourseCatalogue::CourseInfo* p = s_pGame->GetCourseInfo(c);
    if (p->m_NumCollisionTypes > RuvaCourseCatalogue::kMaxCollisionTypes ||
        p->m_NumObjectTypes > RuvaCourseCatalogue::kMaxObjectTypes)
      std::abort();
    for (uint32_t hole = 0; hole < RuvaCourseCatalogue::kNumHoleSlots; ++hole)
      if (p->GetHazardCount(hole) > RuvaCourseCatalogue::kMaxHazards || p->m_HoleOrder[hole] > 23) std::abort();
  }
  return 0;
}

}  // namespace PackedTextDataFuzz

ZYM_FUZZ_TARGET(PackedTextData, PackedTextDataFuzz::TestOneInput, nullptr);
