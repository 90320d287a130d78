/*
 * Loads the challenge table and the rule settings through the shared text parser and answers
 * look-ups on the result. Loading empties the slots, gathers the file's columns in local arrays
 * and copies a row into its slot only after its indexes pass a range check. The look-ups read the
 * slots as they stand, so before loading they meet only empty ones.
 */
#include "data/RuvaChallengeCatalogue.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymBase.h"
#include "core/ParserMan.h"

namespace {

// The file counts from 1; 0 stays 0.
uint16_t FromOne(uint32_t value) {
  // The file's 3 becomes 2, while 0 and 1 both become 0. Without the test a 0 would wrap to 65535,
  // the empty mark, and the range check would refuse the challenge.
  uint16_t v = uint16_t(value);
  return v != 0 ? uint16_t(v - 1) : v;
}

}  // namespace

void RuvaChallengeCatalogue::SetupRuvaChallengeInfo() {
  constexpr uint32_t n = kNumChallenges;
  // Clearing comes before the parser test, so a repeated call or a missing parser leaves no slot
  // of an earlier load.
  for (RuvaChallengeInfo& info : m_RuvaChallengeInfo) info = RuvaChallengeInfo();

  uint32_t prerequisiteCourses[n], prerequisiteHoles[n], types[n], courses[n], holes[n];
  XString details[n], names[n];
  for (uint32_t i = 0; i < n; ++i) {
    // Marks a row without a prerequisite course; the test below reads it at 32 bits, before
    // FromOne cuts the value.
    prerequisiteCourses[i] = 0xFFFFFFFF;
    prerequisiteHoles[i] = types[i] = courses[i] = holes[i] = 0;
  }

  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (!pParser) return;
  pParser->SetTokenUint("PrerequisiteCourse", prerequisiteCourses, n);
  pParser->SetTokenUint("PrerequisiteHole", prerequisiteHoles, n);
  pParser->SetTokenString("DetailTextID", details, n);
  pParser->SetTokenUint("ChallengeType", types, n);
  pParser->SetTokenString("ChallengeNameID", names, n);
  pParser->SetTokenUint("ChallengeCourse", courses, n);
  pParser->SetTokenUint("ChallengeHole", holes, n);
  pParser->SetTokenUint("ChipIn_InitialTime", &m_ChipIn_InitialTime, 1);
  pParser->SetTokenUint("ChipIn_AdditionalGreenTime", &m_ChipIn_AdditionalGreenTime, 1);
  pParser->SetTokenUint("ChipIn_AdditionalHoleTime", &m_ChipIn_AdditionalHoleTime, 1);
  pParser->SetTokenFloat("ChipIn_ScoreMultiplier", &m_ChipIn_ScoreMultiplier, 1);
  pParser->SetTokenFloat("SkillShot_ScoreMultiplier", &m_SkillShot_ScoreMultiplier, 1);
  pParser->SetTokenUint("SkillShot_ScoreMaxTime", &m_SkillShot_ScoreMaxTime, 1);
  pParser->SetTokenFloat("Target_ScoreMultiplier", &m_Target_ScoreMultiplier, 1);
  pParser->SetTokenUint("Target_ScoreMaxTime", &m_Target_ScoreMaxTime, 1);
  pParser->SetTokenFloat("TimeAttack_ScoreMultiplier", &m_TimeAttack_ScoreMultiplier, 1);
  pParser->SetTokenUint("TimeAttack_ScoreMaxTime", &m_TimeAttack_ScoreMaxTime, 1);
  pParser->SetTokenFloat("KeepUps_ScoreMultiplier", &m_KeepUps_ScoreMultiplier, 1);
  pParser->ParseFile(kRuvaChallengesFileId);

  for (uint32_t i = 0; i < n; ++i) {
    // The row is skipped but the table is not closed up, so slot i keeps matching row i of the
    // file.
    if (prerequisiteCourses[i] == 0xFFFFFFFF) continue;
    // Built in a local record so that a refused challenge leaves its slot wholly empty.
    RuvaChallengeInfo info;
    info.m_PrerequisiteCourse = FromOne(prerequisiteCourses[i]);
    info.m_PrerequisiteHole = FromOne(prerequisiteHoles[i]);
    info.m_DetailTextID = details[i];
    info.m_ChallengeType = uint16_t(types[i]);
    info.m_ChallengeNameID = names[i];
    info.m_ChallengeCourse = FromOne(courses[i]);
    info.m_ChallengeHole = FromOne(holes[i]);
    // The unlock rules and the game set-ups index the course catalogue with
    // these values: a challenge naming no real hole or rule is refused.
    if (info.m_PrerequisiteCourse >= kChallengeCourses || info.m_ChallengeCourse >= kChallengeCourses ||
        info.m_PrerequisiteHole >= kChallengeHoleSlots || info.m_ChallengeHole >= kChallengeHoleSlots ||
        info.m_ChallengeType < kChallenge_SkillShot || info.m_ChallengeType > kChallenge_KeepUps) {
      g_Global_LogContext.Error().PrintF("RuvaChallenges.txt: challenge %u names no course, hole or rule; ignored\n",
                                         i);
      continue;
    }
    m_RuvaChallengeInfo[i] = info;
  }
}

RuvaChallengeCatalogue::RuvaChallengeInfo* RuvaChallengeCatalogue::GetRuvaChallengeInfo(uint8_t index) {
  ZYM_ASSERT(index < kNumChallenges);
  // Points into the catalogue's own table; the slot may be empty, which the caller tells with
  // IsEmpty.
  return &m_RuvaChallengeInfo[index];
}

const RuvaChallengeCatalogue::RuvaChallengeInfo* RuvaChallengeCatalogue::GetRuvaChallengeInfo(uint8_t index) const {
  ZYM_ASSERT(index < kNumChallenges);
  return &m_RuvaChallengeInfo[index];
}

const RuvaChallengeCatalogue::RuvaChallengeInfo* RuvaChallengeCatalogue::FindChallengeOnHole(uint32_t course,
                                                                                             uint32_t hole) const {
  // The lowest index wins. Empty slots hold 65535 as course and hole, and the IsEmpty test keeps
  // them from matching a search for those values.
  for (const RuvaChallengeInfo& info : m_RuvaChallengeInfo)
    if (!info.IsEmpty() && info.m_ChallengeCourse == course && info.m_ChallengeHole == hole) return &info;
  return nullptr;
}
