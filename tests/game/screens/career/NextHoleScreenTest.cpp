// The next-hole screen through the front end's return from a game: which
// game each continuing return screen sets up and starts, with the golfers
// of the game just played.
#include <gtest/gtest.h>
#include <string>

#include "frontend/FrontendMan.h"
#include "game/screens/GolferScreensTestSupport.h"
#include "golf/ScoreCardMan.h"
#include "screens/career/NextHoleScreen.h"
#include "screens/golfers/PlobSelectScreen.h"

namespace {

class NextHoleTest : public screenstest::ScreensFixture {
 protected:
  void SetUp() override {
    screenstest::ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    NextHoleScreen::ms_bRestartStandardMatch = 0;
    NextHoleScreen::ms_bReplayCareerHole = 0;
  }
  // A game of the type on the course's hole with the slots' team count.
  void Played(uint32_t type, uint32_t course, uint32_t first, uint32_t hole, uint32_t teams) {
    Game().m_nRuvaGameType = type;
    Game().m_nCurrentCourse = course;
    Game().m_nFirstHole = first;
    Game().m_nCurrentHole = hole;
    Game().m_nNumTeams = teams;
  }
  // The front end comes back from the game with the return screen.
  void Return(uint32_t returnScreen) {
    m_pData->SetReturnScreen(returnScreen);
    m_pManager->ReturnFromGame();
  }
  std::string TopName() {
    ScreenStack* p = m_pManager->GetStackEntry(m_pManager->GetStackSize() - 1);
    return p ? p->GetName() : "";
  }
};

TEST_F(NextHoleTest, ContinuingReturnScreensSetUpTheNextGameAndLoadIt) {
  // The challenge offered after career hole 5 of course 1: skill shot on
  // course 2, hole 7.
  CommonGameData::RuvaChallengeInfo* pChallenge = m_pData->GetRuvaChallengeInfo(3);
  ASSERT_NE(nullptr, pChallenge);
  pChallenge->m_PrerequisiteCourse = 1;
  pChallenge->m_PrerequisiteHole = 5;
  pChallenge->m_ChallengeType = 1;
  pChallenge->m_ChallengeCourse = 2;
  pChallenge->m_ChallengeHole = 7;

  struct Case {
    const char* pName;
    uint32_t returnScreen;
    int32_t nextChallenge;
    uint32_t type, course, hole;
    uint32_t expectType, expectCourse, expectHole, expectTeams;
  } cases[] = {
      {"next career hole", 15, -1, 1, 1, 5, 1, 1, 6, 1},
      {"the same career hole again", 24, -1, 1, 1, 5, 1, 1, 5, 1},
      {"next hot-seat hole", 15, -1, 2, 0, 12, 2, 0, 13, 3},
      {"the challenge after the career hole", 18, 3, 1, 1, 5, 3, 2, 7, 1},
  };
  PlobSelectScreen::c_ReturnScreen = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    Played(c.type, c.course, c.hole, c.hole, c.type == 2 ? 3 : 1);
    if (c.nextChallenge >= 0) m_pData->SetNextChallenge(c.nextChallenge);
    m_pFlow->m_nRequest = GameFlow::kRequest_None;
    Return(c.returnScreen);
    EXPECT_EQ("NextHoleScreen", TopName());
    ASSERT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
    EXPECT_EQ(c.expectType, Game().m_nRuvaGameType);
    EXPECT_EQ(c.expectCourse, Game().m_nCurrentCourse);
    EXPECT_EQ(c.expectHole, Game().m_nCurrentHole);
    EXPECT_EQ(c.expectTeams, Game().m_nNumTeams);
    EXPECT_EQ(-1, m_pData->GetNextChallenge());
    EXPECT_EQ(0, NextHoleScreen::ms_bReplayCareerHole);
    // Leaving a later hole comes back where the golfer choice was left
    // (a hot-seat match records its own).
    EXPECT_EQ(c.type == 2 ? 22u : 20u, m_pData->GetReturnScreen());
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }

  // The challenge over (19): the career hole after the one it was offered
  // on, with the challenge's golfer (the return cleared the team count, the
  // career set-up makes it one again).
  Game().m_nNumTeams = 1;
  m_pFlow->m_nRequest = GameFlow::kRequest_None;
  Return(19);
  ASSERT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  EXPECT_EQ(1u, Game().m_nRuvaGameType);
  EXPECT_EQ(1u, Game().m_nCurrentCourse);
  EXPECT_EQ(6u, Game().m_nCurrentHole);
  EXPECT_EQ(1u, Game().m_nNumTeams);
}

TEST_F(NextHoleTest, RestartingAHotSeatMatchGoesBackToItsFirstHoleWithAnEmptyCard) {
  ScoreCardMan* pCards = ScoreCardMan::c_pTheInstance;
  ASSERT_NE(nullptr, pCards);
  pCards->CreateCustomGameScoreCard(2);
  pCards->SetStrokes(ScoreCardMan::kScoreCard_CurrentGame, 0, 10, 4);
  pCards->SetStrokes(ScoreCardMan::kScoreCard_CurrentGame, 1, 11, 6);
  Played(2, 2, 10, 14, 2);
  Return(23);
  ASSERT_EQ(GameFlow::kRequest_LoadGame, m_pFlow->m_nRequest);
  EXPECT_EQ(2u, Game().m_nRuvaGameType);
  EXPECT_EQ(2u, Game().m_nCurrentCourse);
  EXPECT_EQ(10u, Game().m_nCurrentHole);
  EXPECT_EQ(2u, Game().m_nNumTeams);
  EXPECT_EQ(0u, pCards->GetStrokes(ScoreCardMan::kScoreCard_CurrentGame, 0, 10));
  EXPECT_EQ(0u, pCards->GetStrokes(ScoreCardMan::kScoreCard_CurrentGame, 1, 11));
  EXPECT_EQ(0, NextHoleScreen::ms_bRestartStandardMatch);

  // The flag is used once: the next return plays the next hole.
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  m_pFlow->m_nRequest = GameFlow::kRequest_None;
  Return(15);
  EXPECT_EQ(11u, Game().m_nCurrentHole);
  pCards->CreateCustomGameScoreCard(0);
}

TEST_F(NextHoleTest, TheScreenShowsNothingAndReturnsThatDoNotContinueLeaveItOut) {
  Played(1, 0, 3, 3, 1);
  Return(15);
  BaseScreen* pScreen = m_pManager->GetActiveScreen();
  ASSERT_NE(nullptr, dynamic_cast<NextHoleScreen*>(pScreen));
  ASSERT_NE(nullptr, pScreen->GetRootWindow());
  EXPECT_EQ(0u, pScreen->GetRootWindow()->GetChildCount());
  for (uint32_t i = 0; i < 4; ++i) EXPECT_STREQ("", pScreen->GetRootWindow()->GetDefButtonText(i).c_str());
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);

  for (uint32_t returnScreen : {0u, 20u, 21u, 22u}) {
    SCOPED_TRACE(returnScreen);
    m_pFlow->m_nRequest = GameFlow::kRequest_None;
    Return(returnScreen);
    EXPECT_NE("NextHoleScreen", TopName());
    EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);
  }
}

}  // namespace
