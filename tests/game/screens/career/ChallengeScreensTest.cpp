// The golf challenge type and hole choices: the kind column with its name
// fitted to the panel, the kind remembered; the challenge records of one
// kind as hole cells in record order, their facts (best time, best score,
// target) and lock, a locked cell choosing nothing in silence, an open one
// leading to the golfer choice of the challenge game, the cursor remembered
// per kind, and the front end's rebuild for return screen 21.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "data/CommonGameData.h"
#include "game/frontend/TextTestSupport.h"
#include "game/screens/ScreensTestSupport.h"
#include "profile/UserProfileMan.h"
#include "screens/career/HoleGridItem.h"
#include "screens/career/RuvaChallengeHoleScreen.h"
#include "screens/career/RuvaChallengeTypeScreen.h"
#include "screens/golfers/PlobSelectScreen.h"
#include "widgets/GridList.h"

namespace {

class ChallengeScreensTest : public screentest::ScreensFixture {
 protected:
  // One challenge record: kind 1 to 5, course and hole played, the career
  // hole that opens it.
  struct Record {
    uint16_t m_Type, m_Course, m_Hole, m_PreCourse, m_PreHole;
  };
  void SetUp() override {
    screentest::ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadTexts({{"FEText.SkillShot", "Skill Shot"},
               {"FEText.SkillShotInfo", "Near the flag."},
               {"FEText.TimeAttack", "Time Attack"},
               {"FEText.BestTime", "Best time"},
               {"FEText.BestScore", "Best score"},
               {"FEText.TargetScore", "Target"}});
    // Slot order on purpose not course order: the grid follows the slots.
    const Record records[] = {{1, 2, 18, 2, 2}, {2, 0, 19, 0, 5}, {1, 0, 18, 0, 2}, {1, 1, 20, 1, 2}};
    uint8_t slot = 0;
    for (const Record& r : records) {
      RuvaChallengeCatalogue::RuvaChallengeInfo& info = *m_pData->GetRuvaChallengeInfo(slot++);
      info.m_ChallengeType = r.m_Type;
      info.m_ChallengeCourse = r.m_Course;
      info.m_ChallengeHole = r.m_Hole;
      info.m_PrerequisiteCourse = r.m_PreCourse;
      info.m_PrerequisiteHole = r.m_PreHole;
    }
    for (uint32_t c = 0; c < 4; ++c) {
      RuvaCourseCatalogue::CourseInfo& course = *m_pData->GetCourseInfo(c);
      for (uint32_t h = 18; h < 23; ++h) {
        course.m_ScoreThreshold[h] = 1000 * (c + 1) + h;
        course.m_InfoImage[h] = XString("SG/Holes/challenge.tga");
      }
    }
    m_pData->GetCourseInfo(0)->m_ScoreThreshold[18] = 12500;
    RuvaChallengeTypeScreen::ms_uLastItem = 0;
    for (uint32_t& last : RuvaChallengeHoleScreen::ms_uLastItem) last = 0;
  }
  RuvaChallengeHoleScreen* PushHoles(uint32_t gameType) {
    RuvaChallengeHoleScreen::ScreenStackPush(gameType);
    return dynamic_cast<RuvaChallengeHoleScreen*>(m_pManager->GetActiveScreen());
  }
  std::vector<std::string> Facts(const RuvaChallengeHoleScreen* p) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < RuvaChallengeHoleScreen::kNumFacts; ++i) out.push_back(p->GetFactValue(i).c_str());
    return out;
  }
};

TEST(ChallengeFacts, TimesAndScoresReadAsTheFactsShowThem) {
  struct Case {
    float ms;
    const char* text;
  } times[] = {{0.0f, "00:00.00"}, {5250.0f, "00:05.25"}, {75500.0f, "01:15.50"}, {600000.0f, "10:00.00"}};
  for (const Case& c : times) EXPECT_STREQ(c.text, RuvaChallengeHoleScreen::FormatTime(c.ms).c_str()) << c.ms;
  EXPECT_STREQ("12,500", RuvaChallengeHoleScreen::FormatScore(12500).c_str());
  EXPECT_STREQ("999", RuvaChallengeHoleScreen::FormatScore(999).c_str());
  EXPECT_STREQ("1,000,000", RuvaChallengeHoleScreen::FormatScore(1000000).c_str());
}

TEST_F(ChallengeScreensTest, TheKindListOpensOnTheLastKindAndChoosingOnePushesItsHoles) {
  RuvaChallengeTypeScreen::ms_uLastItem = 1;
  RuvaChallengeTypeScreen::ScreenStackPush();
  auto* pKinds = dynamic_cast<RuvaChallengeTypeScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pKinds);
  Drain();
  GridList* pGrid = pKinds->GetGridList();
  ASSERT_NE(nullptr, pGrid);
  ASSERT_EQ(5u, pGrid->GetItemCount());
  EXPECT_EQ(1u, pGrid->GetCurrentIndex());
  ASSERT_NE(nullptr, pKinds->GetName());
  EXPECT_STREQ("Time Attack", texttest::Shown(pKinds->GetName()->GetTextInstance()).c_str());
  EXPECT_STREQ("common:/RuvaScreens/FE_challenge.tga", pKinds->GetShownIcon().c_str());
  EXPECT_STREQ("FEText.TimeAttackInfo", pKinds->GetShownDescription().c_str()) << "no text: the key";

  // The cursor on the chip-in: no translation, the key is the name.
  pGrid->SetCurrentItem(2);
  Drain();
  EXPECT_EQ(2u, RuvaChallengeTypeScreen::ms_uLastItem);
  EXPECT_STREQ("FEText.ChipIn", texttest::Shown(pKinds->GetName()->GetTextInstance()).c_str());
  pGrid->SetCurrentItem(0);
  Drain();
  EXPECT_STREQ("Near the flag.", pKinds->GetShownDescription().c_str());

  pGrid->GetItem(0)->OnCross();
  Drain();
  EXPECT_EQ((std::vector<std::string>{"RuvaChallengeTypeScreen", "RuvaChallengeHoleScreen"}), Stack());
  EXPECT_EQ(3u, RuvaChallengeHoleScreen::ms_GameType);
  EXPECT_EQ(0u, RuvaChallengeHoleScreen::ms_uGameTypeIndex);
  // Back: the kind last highlighted is current again.
  m_pManager->ScreenStackPop();
  Drain();
  pKinds = dynamic_cast<RuvaChallengeTypeScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pKinds);
  EXPECT_EQ(0u, pKinds->GetGridList()->GetCurrentIndex());
}

TEST_F(ChallengeScreensTest, TheNameIsFittedToItsWidthBetweenSizes12And18) {
  RuvaChallengeTypeScreen::ScreenStackPush();
  auto* pKinds = dynamic_cast<RuvaChallengeTypeScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pKinds);
  ASSERT_NE(nullptr, pKinds->GetName());
  struct Case {
    std::string text;
    float size;
  } cases[] = {{"Go", 18.0f}, {std::string(400, 'x'), 12.0f}};
  for (const Case& c : cases) {
    LoadTexts({{"FEText.SkillShot", c.text}});
    pKinds->OnHighlight(0);
    EXPECT_FLOAT_EQ(c.size, pKinds->GetName()->GetMaxScale()) << c.text.size();
  }
  // In between, the width less one over the text's width at scale 1.
  const float w = RuvaBaseScreen::GetGoodFontSize("x", 1000.0f, 1e9f, 0.0f);
  ASSERT_GT(w, 0.0f);
  const float unit = 999.0f / w;
  const size_t n = size_t(141.0f / (unit * 15.0f));
  ASSERT_GT(n, 0u);
  LoadTexts({{"FEText.SkillShot", std::string(n, 'x')}});
  pKinds->OnHighlight(0);
  EXPECT_NEAR(141.0f / (unit * float(n)), pKinds->GetName()->GetMaxScale(), 1e-3f);
}

TEST_F(ChallengeScreensTest, TheHolesOfOneKindAreListedInRecordOrderWithTheirLocks) {
  m_Logic.Finish(0, 2, false);
  RuvaChallengeHoleScreen* pHoles = PushHoles(3);
  ASSERT_NE(nullptr, pHoles);
  EXPECT_STREQ("Skill Shot", pHoles->GetTitleString().c_str());
  ASSERT_EQ(3u, pHoles->GetChallengeCount());
  EXPECT_EQ(
      (std::vector<uint32_t>{2, 18, 0, 18, 1, 20}),
      (std::vector<uint32_t>{pHoles->GetChallengeCourse(0), pHoles->GetChallengeHole(0), pHoles->GetChallengeCourse(1),
                             pHoles->GetChallengeHole(1), pHoles->GetChallengeCourse(2), pHoles->GetChallengeHole(2)}));
  GridList* pGrid = pHoles->GetGridList();
  ASSERT_NE(nullptr, pGrid);
  ASSERT_EQ(3u, pGrid->GetItemCount());
  for (uint32_t i = 0; i < 3; ++i) {
    auto* pCell = dynamic_cast<HoleGridItem*>(pGrid->GetItem(i));
    ASSERT_NE(nullptr, pCell);
    EXPECT_EQ(i != 1, pCell->QueryStatus(BaseGridItem::eStatusLocked)) << i;
    // A challenge cell shows its course's number.
    EXPECT_STREQ(std::to_string(pHoles->GetChallengeCourse(i) + 1).c_str(),
                 texttest::Shown(pCell->GetLabelText(HoleGridItem::kMainLabelText)).c_str());
  }
  // The first cell is current and locked.
  EXPECT_TRUE(pHoles->IsLockShown());
  EXPECT_STREQ("common:/RuvaScreens/SG/Holes/challenge.tga", pHoles->GetShownImage().c_str());

  // A locked cell chooses nothing and plays no sound.
  const std::string locked = itemtest::SoundsIn(vistest::Logged([&] {
    pHoles->OnSelect(0);
    Drain();
  }));
  EXPECT_TRUE(locked.empty()) << locked;
  EXPECT_EQ((std::vector<std::string>{"RuvaChallengeHoleScreen"}), Stack());

  // The open one: the golfer choice of a skill shot on its hole, back here.
  pGrid->SetCurrentItem(1);
  pHoles->OnHighlight(1);
  EXPECT_FALSE(pHoles->IsLockShown());
  pHoles->OnSelect(1);
  Drain();
  EXPECT_EQ((std::vector<std::string>{"RuvaChallengeHoleScreen", "PlobSelectScreen"}), Stack());
  EXPECT_EQ((std::vector<uint32_t>{3, 0, 18, 21}),
            (std::vector<uint32_t>{PlobSelectScreen::c_GameType, PlobSelectScreen::c_uCourse, PlobSelectScreen::c_uHole,
                                   PlobSelectScreen::c_ReturnScreen}));
}

// Every challenge of a new player was locked with nothing saying what
// opens it: a locked cell names its career hole, an open one says nothing.
TEST_F(ChallengeScreensTest, ALockedChallengeSaysWhichCareerHoleOpensIt) {
  LoadTexts({{"FEText.ChallengeOpensAfter", "Finish hole %HOLE% of %COURSE% within par to open this challenge."},
             {"FEText.Course.Funfair", "Carnival"},
             {"FEText.Course.Graveyard", "Graveyard"}});
  m_pData->GetCourseInfo(1)->m_CourseName = XString("FEText.Course.Funfair");
  m_pData->GetCourseInfo(2)->m_CourseName = XString("FEText.Course.Graveyard");
  m_Logic.Finish(0, 2, false);
  RuvaChallengeHoleScreen* pHoles = PushHoles(3);
  ASSERT_NE(nullptr, pHoles);
  GridList* pGrid = pHoles->GetGridList();
  ASSERT_NE(nullptr, pGrid);
  struct Case {
    uint32_t m_uCell;
    const char* m_pHint;
  } cases[] = {{0, "Finish hole 3 of Graveyard within par to open this challenge."},
               {1, ""},
               {2, "Finish hole 3 of Carnival within par to open this challenge."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_uCell);
    pGrid->SetCurrentItem(c.m_uCell);
    pHoles->OnHighlight(c.m_uCell);
    EXPECT_STREQ(c.m_pHint, pHoles->GetOpensHint().c_str());
  }
}

TEST_F(ChallengeScreensTest, TheFactsShowTheProfilesBestTimeAndScoreAndTheTarget) {
  m_Logic.Finish(0, 2, false);
  UserProfileMan::SkillShotTime(0, 9000.0f);
  UserProfileMan::SkillShotTime(0, 5250.0f);
  UserProfileMan::SkillShotTime(0, 7000.0f);
  UserProfileMan::SkillShotScore(0, 4321);
  // Another kind's records on the same course do not show.
  UserProfileMan::TimeAttackTime(0, 1000.0f);
  UserProfileMan::TimeAttackScore(0, 99999);
  RuvaChallengeHoleScreen::ms_uLastItem[0] = 1;
  RuvaChallengeHoleScreen* pHoles = PushHoles(3);
  ASSERT_NE(nullptr, pHoles);
  EXPECT_EQ(1u, pHoles->GetGridList()->GetCurrentIndex());
  EXPECT_EQ((std::vector<std::string>{"00:05.25", "4,321", "12,500"}), Facts(pHoles));
  // The first cell: nothing played on course 3 yet.
  pHoles->OnHighlight(0);
  EXPECT_EQ((std::vector<std::string>{"00:00.00", "0", "3,018"}), Facts(pHoles));
}

TEST_F(ChallengeScreensTest, EachKindRemembersItsCellAndReturnScreen21RebuildsTheRoad) {
  m_Logic.Finish(0, 2, false);
  m_Logic.Finish(1, 2, false);
  RuvaChallengeHoleScreen* pHoles = PushHoles(3);
  ASSERT_NE(nullptr, pHoles);
  pHoles->GetGridList()->SetCurrentItem(2);
  pHoles->PopScreen();
  EXPECT_EQ(2u, RuvaChallengeHoleScreen::ms_uLastItem[0]);
  // Time attack: one record; its own memory stays 0.
  pHoles = PushHoles(4);
  ASSERT_NE(nullptr, pHoles);
  EXPECT_STREQ("Time Attack", pHoles->GetTitleString().c_str());
  EXPECT_EQ(1u, pHoles->GetChallengeCount());
  EXPECT_EQ(0u, pHoles->GetGridList()->GetCurrentIndex());
  pHoles->PopScreen();
  EXPECT_EQ(2u, RuvaChallengeHoleScreen::ms_uLastItem[0]);
  EXPECT_EQ(0u, RuvaChallengeHoleScreen::ms_uLastItem[1]);

  // A kind with no records: the title follows, no cell is current.
  pHoles = PushHoles(7);
  ASSERT_NE(nullptr, pHoles);
  EXPECT_STREQ("FEText.KeepieUppies", pHoles->GetTitleString().c_str());
  EXPECT_EQ(0u, pHoles->GetChallengeCount());
  EXPECT_EQ(0u, pHoles->GetGridList()->GetItemCount());
  pHoles->PopScreen();

  // The rebuild after a skill shot game.
  RuvaChallengeHoleScreen::ms_GameType = 3;
  RuvaChallengeHoleScreen::ms_uGameTypeIndex = 0;
  m_pData->SetReturnScreen(21);
  m_pManager->ReturnFromGame();
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen", "RuvaSinglePlayerScreen", "RuvaChallengeTypeScreen",
                                      "RuvaChallengeHoleScreen"}),
            Stack());
  pHoles = dynamic_cast<RuvaChallengeHoleScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pHoles);
  EXPECT_EQ(2u, pHoles->GetGridList()->GetCurrentIndex());
  EXPECT_FALSE(pHoles->IsLockShown());
}

TEST_F(ChallengeScreensTest, AGameTypeThatIsNoChallengeShowsSkillShots) {
  RuvaChallengeHoleScreen* pHoles = PushHoles(1);
  ASSERT_NE(nullptr, pHoles);
  EXPECT_EQ(3u, RuvaChallengeHoleScreen::ms_GameType);
  EXPECT_EQ(3u, pHoles->GetChallengeCount());
  pHoles->PopScreen();
  pHoles = PushHoles(99);
  ASSERT_NE(nullptr, pHoles);
  EXPECT_EQ(0u, RuvaChallengeHoleScreen::ms_uGameTypeIndex);
}

}  // namespace
