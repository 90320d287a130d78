// The match results screen: its headline for a winner, a draw, a missing
// team logic and a winner path without a winner, and the single-player
// mission's words; the team rows with the cursor on Continue; the
// statistics page whose Continue row runs the continue callback once; the
// pages advancing by themselves only in a networked match not yet won; and
// the post-tutorial placeholder.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "data/TeamData.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "game/screens/LandscapeScreensTestSupport.h"
#include "game/screens/SessionStandIn.h"
#include "online/api/OnlineScreensFallback.h"
#include "screens/ScreensService.h"
#include "screens/intro/PostTutorialScreen.h"
#include "screens/results/ResultsScreen.h"
#include "turns/TeamLogic.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

namespace resultstest {

using screentest::Str;

// A namespace-scope counter outlives each test, so SetUp zeroes it. The screen takes a plain
// function pointer, which cannot capture the fixture, hence the free function and the global.
int g_iContinues = 0;
void OnContinue() { ++g_iContinues; }

class ResultsTest : public screentest::LandscapeScreenFixture {
 protected:
  // A fatal failure in the base SetUp only returns from that function, so it is checked here
  // before the game data is touched.
  void SetUp() override {
    screentest::LandscapeScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    g_iContinues = 0;
    LoadTexts({{"Text.RoundWinner", "%TeamName% wins!"},
               {"Text.Draw", "Draw!"},
               {"Text.ChalFail-1", "Failed"},
               {"Text.ChalComp-1", "Complete"},
               {"Text.Continue", "Continue"}});
    Game().m_nNumTeams = 2;
    Game().m_Slots[0].m_Title = "Reds";
    Game().m_Slots[1].m_Title = "Blues";
    Game().m_Slots[1].m_nAlliedGroup = 1;
    m_Lines = {{XString("Best shot"), XColor4ub{255, 0, 0, 255}}, {XString("Most kills"), XColor4ub{0, 0, 255, 255}}};
  }
  // The fixture drops its own references first, since the checks after the base teardown expect
  // the screen instance to be gone and the advance deadline to be back at kNever.
  void TearDown() override {
    m_pTeams = nullptr;
    m_pScreen = nullptr;
    screentest::LandscapeScreenFixture::TearDown();
    EXPECT_EQ(nullptr, ResultsScreen::c_pTheInstance);
    EXPECT_EQ(ResultsScreen::kNever, ResultsScreen::g_auto_next);
  }
  // Builds the screen from m_Lines as it stands, so a test changes the lines, the teams and the
  // clock before calling this. The instance is then picked up from the class's static pointer.
  void Push() {
    vistest::Logged(
        [&] { ScreensService::Instance().PushResultsScreen(uint32_t(m_Lines.size()), m_Lines.data(), &OnContinue); });
    m_pScreen = ResultsScreen::c_pTheInstance;
    ASSERT_TRUE(m_pScreen);
    ASSERT_TRUE(ScreensService::Instance().HasResultsScreen());
  }
  // Asked for afresh on each use rather than kept, because pressing Continue can put another
  // page's menu in place. Null when the screen has no results box, which Rows turns into an empty
  // list.
  ScrolledMenu* Menu() const { return m_pScreen->GetResults() ? m_pScreen->GetResults()->pMenu() : nullptr; }
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (uint32_t i = 0; Menu() && i < Menu()->CountItems(); ++i)
      out.push_back(Str(Menu()->GetItem(i)->GetIdentifier()));
    return out;
  }
  // Runs whatever row the cursor rests on, so a test that presses Continue also relies on the
  // cursor having been placed there. Needs a page with a menu.
  void Press() {
    Menu()->GetItem(Menu()->GetCursor())->OnCross();
    Drain();
  }

  std::vector<ResultLine> m_Lines;
  ZymPtr<TeamLogic> m_pTeams;
  ZymPtr<ResultsScreen> m_pScreen;
};

TEST_F(ResultsTest, TheHeadlineNamesTheWinnerOrTheDrawOrSaysWhatIsMissing) {
  struct Case {
    const char* pName;
    bool bTeams;
    // Outside a race two standing groups mean a draw, while one group means the winner index
    // decides. Logic type 2 replaces the team headline with the mission's words, and game type 2
    // is the race.
    uint32_t logicType, gameType, groups;
    // A winner of -1 is none. In a race, exit result 0 names the winner although two groups still
    // stand; exit result 5 falls back on the group count, so two groups give "Draw!" and one gives
    // "Blues wins!".
    int32_t winner, exitResult;
    // Given to slot 1 only; slot 0 always gets 0. With winner 1 and control 2 the mission reads
    // "Failed", with winner 0 it reads "Complete".
    uint8_t winnerControl;
    const char* pHeadline;
  } cases[] = {
      {"no team logic", false, 0, 0, 1, 1, -1, 0, "Error"},
      {"one group standing", true, 0, 0, 1, 1, -1, 0, "Blues wins!"},
      {"a winner path without a winner", true, 0, 0, 1, -1, -1, 0, "No Winner?!"},
      {"two groups standing", true, 0, 0, 2, 0, -1, 0, "Draw!"},
      {"a race reached by one team", true, 0, 2, 2, 0, 0, 0, "Reds wins!"},
      {"a race tied at the exit, two standing", true, 0, 2, 2, 0, 5, 0, "Draw!"},
      {"a race tied at the exit, one standing", true, 0, 2, 1, 1, 5, 0, "Blues wins!"},
      {"a mission won by the player", true, 2, 0, 1, 0, -1, 0, "Complete"},
      {"a mission won by the computer", true, 2, 0, 1, 1, -1, 2, "Failed"},
      {"a mission drawn", true, 2, 0, 2, 0, -1, 0, "Failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    CommonGameData::SetLogicType(c.logicType);
    CommonGameData::GetScheme()->SetGameType(uint8_t(c.gameType));
    for (uint32_t i = 0; i < 2; ++i) {
      // New team data for every case, so that a control value set by an earlier row of the table
      // cannot carry over.
      ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
      pTeam->SetControl(i == 1 ? c.winnerControl : 0);
      Game().m_Slots[i].m_pTeam = pTeam;
    }
    // The logic is not handed to the screen, only kept alive here. The null case is the one that
    // expects "Error".
    m_pTeams = c.bTeams ? ZymCreate<TeamLogic>() : nullptr;
    if (m_pTeams) {
      m_pTeams->m_uNumLiveGroups = c.groups;
      m_pTeams->m_iWinner = c.winner;
      m_pTeams->m_iExitResult = c.exitResult;
    }
    Push();
    ASSERT_TRUE(Menu());
    auto* pHead = dynamic_cast<TextMenuItem*>(Menu()->GetItem(0));
    ASSERT_TRUE(pHead);
    EXPECT_EQ(Str(pHead->GetTextKey()), c.pHeadline);
    // Each case takes its screen down before the next Push: the fixture's reference, then the
    // stack, then the forced transition. The team logic is released last, so it stays alive while
    // the screen goes.
    m_pScreen = nullptr;
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
    m_pTeams = nullptr;
  }
}

TEST_F(ResultsTest, TeamRowsThenContinueWithTheCursorOnItAndTheStatisticsRunTheCallbackOnce) {
  Push();
  // The headline row, one row per team slot named by its index, then Continue, which makes the
  // last index 3.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Exclaimation", "0", "1", "Continue"}));
  EXPECT_EQ(Menu()->GetCursor(), 3u);
  EXPECT_EQ(m_Hooks.m_iLocks, 1);
  // Offline nothing advances by itself, whatever the clock says.
  standin::Session clock;
  // Sixteen below the 32-bit wrap, far past a deadline such as 16000, so a screen that had set one
  // would turn its page during these updates.
  standin::g_uNow = 0xFFFFFFF0u;
  for (int i = 0; i < 3; ++i) m_pScreen->LogicUpdate(i * 16);
  EXPECT_EQ(m_pScreen->GetPage(), ResultsScreen::kPage_Results);
  Press();
  EXPECT_EQ(m_pScreen->GetPage(), ResultsScreen::kPage_Statistics);
  // The lines, an empty row and Continue, the cursor on Continue.
  ASSERT_EQ(Menu()->CountItems(), 4u);
  EXPECT_EQ(Menu()->GetCursor(), 3u);
  EXPECT_EQ(Str(dynamic_cast<TextMenuItem*>(Menu()->GetItem(0))->GetTextKey()), "Best shot");
  // The first press only turned the page; the callback belongs to the Continue row of the
  // statistics.
  EXPECT_EQ(g_iContinues, 0);
  Press();
  EXPECT_EQ(g_iContinues, 1);
}

TEST_F(ResultsTest, EmptyStatisticsAndNoSlotsLeaveOnlyTheContinueRows) {
  Game().m_nNumTeams = 0;
  m_Lines.clear();
  Push();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Exclaimation", "Continue"}));
  EXPECT_EQ(Menu()->GetCursor(), 1u);
  Press();
  // With no lines the statistics keep just their empty row and Continue, so the cursor is on row
  // 1, against row 3 with two lines.
  EXPECT_EQ(Menu()->CountItems(), 2u);
  EXPECT_EQ(Menu()->GetCursor(), 1u);
}

TEST_F(ResultsTest, ANetworkedMatchNotYetWonAdvancesEvery15Seconds) {
  standin::Session session;
  standin::Peer& self = session.Add(1);
  // The only peer is both the host and the local player, which is enough to make the match a
  // networked one.
  session.m_uHost = 1;
  session.ActAs(self);
  // The clock is set before Push because the first deadline is taken while the screen is built:
  // 1000 + 15000 = 16000.
  standin::g_uNow = 1000;
  Push();
  EXPECT_EQ(ResultsScreen::g_auto_next, 16000u);
  // A page turns only once the clock is past its deadline, and the next deadline counts from that
  // moment. 16000 stays, 16001 turns and sets 31001; 31002 turns and sets 46002; 46003 runs the
  // callback and leaves the page at 2.
  const struct {
    uint32_t time;
    int32_t page;
    int continues;
  } steps[] = {{16000, 0, 0}, {16001, 1, 0}, {31001, 1, 0}, {31002, 2, 0}, {46002, 2, 0}, {46003, 2, 1}};
  for (const auto& s : steps) {
    standin::g_uNow = s.time;
    m_pScreen->LogicUpdate(s.time);
    EXPECT_EQ(m_pScreen->GetPage(), s.page) << s.time;
    EXPECT_EQ(g_iContinues, s.continues) << s.time;
  }
}

// The Steam statistic the survival page offers its score to.
class SurvivalHooks : public OnlineScreensFallback {
 public:
  // Keeps each call instead of sending it, so the test can tell a single offer from a repeated
  // one.
  void OfferSurvivalHighScore(uint32_t theme, uint32_t score) override { m_Offers.push_back({theme, score}); }
  std::vector<std::pair<uint32_t, uint32_t>> m_Offers;
};

TEST_F(ResultsTest, ASurvivalGameShowsItsOwnPageThatNeverAdvancesByItself) {
  SurvivalHooks hooks;
  // Declared after the hooks, so it goes out of scope first and the interface never points at a
  // destroyed object.
  ScopedGameInterface<IOnlineScreens> use(g_OnlineScreens, &hooks);
  CommonGameData::SetLogicType(3);
  m_pData->SetupSurvivalGame(2);
  // Set again after the setup call, so the type is 3 when the screen is pushed whatever the setup
  // leaves in it.
  CommonGameData::SetLogicType(3);
  Game().m_nNumTeams = 2;
  Push();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"", "Title", "Dummy Item", "Level", "Dummy Item", "Level", "Dummy Item",
                                              "Score", "Kills", "Turns", "Bonus", "Dummy Item", "Continue"}));
  EXPECT_EQ(Str(m_pScreen->GetResults()->GetTitleKey()), "FEText.SurvivalResult");
  EXPECT_EQ(Str(dynamic_cast<TextMenuItem*>(Menu()->GetItem(3))->GetTextKey()), "FEText.ThemeSport");
  // The offer is made by the push itself, before any row is pressed. Its theme is the 2 given to
  // SetupSurvivalGame, the same value that shows as "FEText.ThemeSport" in row 3.
  ASSERT_EQ(hooks.m_Offers.size(), 1u);
  EXPECT_EQ(hooks.m_Offers[0].first, 2u);
  EXPECT_EQ(ResultsScreen::g_auto_next, ResultsScreen::kNever);
  EXPECT_EQ(Menu()->GetCursor(), Menu()->CountItems() - 1);
  // One press is enough here: the callback runs straight from the results page, with no statistics
  // page between.
  Press();
  EXPECT_EQ(g_iContinues, 1);
  EXPECT_EQ(m_pScreen->GetPage(), ResultsScreen::kPage_Results);
}

TEST_F(ResultsTest, ThePostTutorialScreenHasOneRowWhoseCallbackIsEmpty) {
  BaseScreen::ScreenStackPushT(ClsInfo<PostTutorialScreen>(), "PostTutorial");
  PostTutorialScreen* pScreen = Active<PostTutorialScreen>();
  ASSERT_TRUE(pScreen);
  auto* pBox = dynamic_cast<ListBox*>(pScreen->GetRootWindow()->FindChild("PostTutorial"));
  ASSERT_TRUE(pBox && pBox->pMenu());
  ASSERT_EQ(pBox->pMenu()->CountItems(), 1u);
  EXPECT_EQ(Str(pBox->pMenu()->GetItem(0)->GetIdentifier()), "Dummy");
  EXPECT_EQ(Str(dynamic_cast<TextMenuItem*>(pBox->pMenu()->GetItem(0))->GetTextKey()), "Dummy Option");
  // Neither choosing the row nor backing out of the box may reach the results screen's callback,
  // so the counter must still be 0 below.
  pBox->pMenu()->GetItem(0)->OnCross();
  pBox->OnCircle();
  Drain();
  EXPECT_EQ(g_iContinues, 0);
  // Without its list box the screen shows its layout only.
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  m_Hooks.m_bNoLayouts = true;
  BaseScreen::ScreenStackPushT(ClsInfo<PostTutorialScreen>(), "PostTutorial");
  vistest::Logged([&] { pScreen = Active<PostTutorialScreen>(); });
  ASSERT_TRUE(pScreen);
  EXPECT_EQ(pScreen->GetRootWindow()->FindChild("PostTutorial"), nullptr);
}

}  // namespace resultstest
