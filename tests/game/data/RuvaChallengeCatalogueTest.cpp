/*
 * Feeds challenge texts through the token parser into a RuvaChallengeCatalogue and checks the
 * slots and settings that come out. The fixture builds the texts with the file's numbers, which
 * count from one, while the catalogue is expected to hold courses and holes counted from zero.
 * Each read loads the parser first and then runs the set-up, which takes its tokens from there.
 * The last test runs the project's own file through the same path.
 */
#include <memory>
#include <string>

#include "RuvaCatalogueTestSupport.h"
#include "data/RuvaChallengeCatalogue.h"

namespace {

using ruvatest::Str;

class RuvaChallengeCatalogueTest : public ruvatest::RuvaTest {
 protected:
  // Takes numbers as the file writes them, before one is subtracted. The detail text's name is
  // built from the challenge's name, so "A" gives "ADesc" and a text placed in the wrong slot can
  // be told by its letter.
  static std::string Challenge(uint32_t preCourse, uint32_t preHole, uint32_t type, uint32_t course, uint32_t hole,
                               const char* pName = "C") {
    return "PrerequisiteCourse = " + std::to_string(preCourse) + "\r\nPrerequisiteHole = " + std::to_string(preHole) +
           "\r\nDetailTextID = " + pName + "Desc\r\nChallengeType = " + std::to_string(type) +
           "\r\nChallengeNameID = " + pName + "\r\nChallengeCourse = " + std::to_string(course) +
           "\r\nChallengeHole = " + std::to_string(hole) + "\r\n";
  }
  // The order matters: the set-up reads what the parser holds, so loading must come first. Calling
  // this again in one test reads into the same catalogue.
  void Read(const std::string& text) {
    Load({{RuvaChallengeCatalogue::kRuvaChallengesFileId, text}});
    m_pData->SetupRuvaChallengeInfo();
  }
  std::unique_ptr<RuvaChallengeCatalogue> m_pData = std::make_unique<RuvaChallengeCatalogue>();
};

TEST_F(RuvaChallengeCatalogueTest, ThreeChallengesFillThreeSlotsCountingFromZero) {
  EXPECT_STREQ(kTxtFilenames[RuvaChallengeCatalogue::kRuvaChallengesFileId], "RuvaChallenges.txt");
  Read(Challenge(1, 3, 1, 1, 19, "A") + Challenge(0, 0, 3, 2, 21, "B") + Challenge(4, 23, 5, 4, 23, "C"));
  // Courses and holes drop by one, so course 1, hole 19 becomes 0 and 18, while the type stays as
  // written. The second row shows that a prerequisite of 0 remains 0 and does not wrap round to
  // 0xFFFF.
  struct {
    uint16_t preCourse, preHole, type, course, hole;
    const char* name;
  } expected[] = {{0, 2, 1, 0, 18, "A"}, {0, 0, 3, 1, 20, "B"}, {3, 22, 5, 3, 22, "C"}};
  for (uint8_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const RuvaChallengeCatalogue::RuvaChallengeInfo* p = m_pData->GetRuvaChallengeInfo(i);
    EXPECT_EQ(p->m_PrerequisiteCourse, expected[i].preCourse);
    EXPECT_EQ(p->m_PrerequisiteHole, expected[i].preHole);
    EXPECT_EQ(p->m_ChallengeType, expected[i].type);
    EXPECT_EQ(p->m_ChallengeCourse, expected[i].course);
    EXPECT_EQ(p->m_ChallengeHole, expected[i].hole);
    EXPECT_EQ(Str(p->m_ChallengeNameID), expected[i].name);
    EXPECT_EQ(Str(p->m_DetailTextID), std::string(expected[i].name) + "Desc");
  }
  for (uint8_t i = 3; i < RuvaChallengeCatalogue::kNumChallenges; ++i) {
    const RuvaChallengeCatalogue::RuvaChallengeInfo* p = m_pData->GetRuvaChallengeInfo(i);
    EXPECT_TRUE(p->IsEmpty());
    EXPECT_EQ(p->m_PrerequisiteHole, 0xFFFF);
    EXPECT_EQ(p->m_ChallengeType, 0xFFFF);
    EXPECT_TRUE(p->m_ChallengeNameID.IsEmpty());
  }
  // The search takes numbers counted from zero: 1 and 20 find the challenge written as course 2,
  // hole 21. A hole without a challenge gives null.
  EXPECT_EQ(m_pData->FindChallengeOnHole(1, 20), m_pData->GetRuvaChallengeInfo(1));
  EXPECT_EQ(m_pData->FindChallengeOnHole(1, 19), nullptr);
  // The index one past the last slot must end the process, not return a pointer beyond the table.
  EXPECT_DEATH(m_pData->GetRuvaChallengeInfo(RuvaChallengeCatalogue::kNumChallenges), "");
}

TEST_F(RuvaChallengeCatalogueTest, ChallengesNamingNoRealHoleOrRuleAreRefused) {
  // Slot 0 good; 1 course 5; 2 hole 24; 3 type 0; 4 type 6; 5 prerequisite
  // course 70001 (low 16 bits 4465); 6 good.
  Read(Challenge(1, 1, 2, 1, 19) + Challenge(1, 1, 2, 5, 19) + Challenge(1, 1, 2, 1, 24) + Challenge(1, 1, 0, 1, 19) +
       Challenge(1, 1, 6, 1, 19) + Challenge(70001, 1, 2, 1, 19) + Challenge(2, 18, 4, 2, 22));
  EXPECT_FALSE(m_pData->GetRuvaChallengeInfo(0)->IsEmpty());
  // A refused challenge still uses up its slot, which stays empty; the good one written seventh is
  // found in slot 6 and has not moved up.
  for (uint8_t i = 1; i <= 5; ++i) EXPECT_TRUE(m_pData->GetRuvaChallengeInfo(i)->IsEmpty()) << int(i);
  EXPECT_EQ(m_pData->GetRuvaChallengeInfo(6)->m_ChallengeType, 4);
  EXPECT_EQ(m_pData->GetRuvaChallengeInfo(6)->m_PrerequisiteHole, 17);
}

TEST_F(RuvaChallengeCatalogueTest, SettingsKeepDefaultsUnlessGiven) {
  // The text gives three settings and no challenge, so the other settings must keep their defaults
  // and no slot may be filled.
  Read("SkillShot_ScoreMaxTime = 300000\r\nKeepUps_ScoreMultiplier = 0.5\r\nChipIn_AdditionalHoleTime = 90\r\n");
  EXPECT_EQ(m_pData->m_ChipIn_InitialTime, 20u);
  EXPECT_EQ(m_pData->m_ChipIn_AdditionalGreenTime, 20u);
  EXPECT_EQ(m_pData->m_ChipIn_AdditionalHoleTime, 90u);
  EXPECT_FLOAT_EQ(m_pData->m_ChipIn_ScoreMultiplier, 0.001f);
  EXPECT_FLOAT_EQ(m_pData->m_SkillShot_ScoreMultiplier, 0.001f);
  EXPECT_EQ(m_pData->m_SkillShot_ScoreMaxTime, 300000u);
  EXPECT_FLOAT_EQ(m_pData->m_Target_ScoreMultiplier, 0.001f);
  EXPECT_EQ(m_pData->m_Target_ScoreMaxTime, 600000u);
  EXPECT_FLOAT_EQ(m_pData->m_TimeAttack_ScoreMultiplier, 0.001f);
  EXPECT_EQ(m_pData->m_TimeAttack_ScoreMaxTime, 600000u);
  EXPECT_FLOAT_EQ(m_pData->m_KeepUps_ScoreMultiplier, 0.5f);
  for (uint8_t i = 0; i < RuvaChallengeCatalogue::kNumChallenges; ++i)
    EXPECT_TRUE(m_pData->GetRuvaChallengeInfo(i)->IsEmpty());
}

TEST_F(RuvaChallengeCatalogueTest, AReadReplacesEarlierChallenges) {
  Read(Challenge(1, 1, 1, 1, 19) + Challenge(1, 2, 2, 1, 20));
  Read(Challenge(2, 1, 3, 2, 21));
  // The course is 1 because the second text wrote 2. Slot 1 must be empty again, since the second
  // text has only one challenge and nothing may be left over from the first.
  EXPECT_EQ(m_pData->GetRuvaChallengeInfo(0)->m_ChallengeCourse, 1);
  EXPECT_TRUE(m_pData->GetRuvaChallengeInfo(1)->IsEmpty());
}

TEST_F(RuvaChallengeCatalogueTest, NextChallenge) {
  // -1 stands for no challenge chosen, both at the start and after clearing, so slot 0 remains a
  // valid choice.
  EXPECT_EQ(m_pData->GetNextChallenge(), -1);
  m_pData->SetNextChallenge(7);
  EXPECT_EQ(m_pData->GetNextChallenge(), 7);
  m_pData->ClearNextChallenge();
  EXPECT_EQ(m_pData->GetNextChallenge(), -1);
}

// The project's file: CR LF lines, every slot filled, each challenge on a
// challenge hole (slots 18 to 22) after a career hole (slots 0 to 17).
TEST_F(RuvaChallengeCatalogueTest, ProjectChallengeFileIsConsistent) {
  std::string text = ruvatest::ReadText("RuvaChallenges.txt");
  ASSERT_TRUE(ruvatest::AllLinesCrLf(text));
  Read(text);
  for (uint8_t i = 0; i < RuvaChallengeCatalogue::kNumChallenges; ++i) {
    const RuvaChallengeCatalogue::RuvaChallengeInfo* p = m_pData->GetRuvaChallengeInfo(i);
    ASSERT_FALSE(p->IsEmpty()) << int(i);
    EXPECT_LT(p->m_PrerequisiteHole, 18) << int(i);
    EXPECT_GE(p->m_ChallengeHole, 18) << int(i);
    EXPECT_FALSE(p->m_ChallengeNameID.IsEmpty() || p->m_DetailTextID.IsEmpty()) << int(i);
    // One challenge per challenge hole.
    EXPECT_EQ(m_pData->FindChallengeOnHole(p->m_ChallengeCourse, p->m_ChallengeHole), p) << int(i);
  }
  EXPECT_GT(m_pData->m_KeepUps_ScoreMultiplier, 0.0f);
}

}  // namespace
