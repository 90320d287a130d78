// The board choice, the board set-up with its viewer requests and the
// board viewer, over the network layer started in infrastructure mode with
// a signed-in gamer: the own-clan item without and with a clan, the periods
// and views each board offers, the name lists of the friends and own-clan
// requests, Go ending in the no-data alert of its view, and the viewer's
// pages of ten rows.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "BoardsTestSupport.h"
#include "XBase/ZymClock.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "game/net/ScriptedLobby.h"
#include "net/hAccount.h"
#include "net/hBuddy.h"
#include "net/hClan.h"
#include "net/net.h"
#include "net/tStatsViewer.h"
#include "net/tString.h"
#include "net/tasklist.h"
#include "online/WiFiBoardAwardsScreen.h"
#include "online/WiFiBoardSelectScreen.h"
#include "online/WiFiBoardSetupScreen.h"
#include "online/WiFiBoardSummaryScreen.h"
#include "online/WiFiBoardViewerScreen.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TextMenuItem.h"

namespace boardtest {
namespace {

// Stands in for the system clock while a test runs. The value lives in a function static, so it
// carries over from test to test and moves only forward: SetUp adds 100000 and PumpUntil adds its
// step. Time stands still unless a test moves it.
uint32_t& Now() {
  static uint32_t s_now = 5000;
  return s_now;
}
uint32_t ReadNow() { return Now(); }

net::hString Name(const char* pText) {
  net::hString s;
  s.Init(pText);
  return s;
}

// The summary has no descriptor of its own: a test's makes it by class.
class SummaryDescriptor final : public ScreenStack {
 public:
  SummaryDescriptor() : ScreenStack("Board Summary") {}
  void Create() override { BaseScreen::CreateScreen(CLSID_WiFiBoardSummaryScreen); }
};

// Brings the network layer up to a signed-in gamer before each test and takes it down again
// afterwards. The order matters both ways: the clock and the lobby are in place before
// net::Startup, the layer must be open before the account signs in, and the lobby and clock are
// withdrawn only once the layer's root task has ended.
class BoardScreensTest : public BoardsFixture {
 protected:
  void SetUp() override {
    BoardsFixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so the failure has to
    // be checked here before the network is started on a half-built fixture.
    if (HasFatalFailure()) return;
    // Only the texts with a clan wording are loaded. The tests expect the other items under their
    // bare keys, such as "WiFi.Hdr.AllGamers".
    LoadTexts({{"Net.Opt.ClanA", "My clan"},
               {"Net.Opt.ClanB", "Members of %CLAN%"},
               {"WiFi.Hdr.IntraClan", "Members of %CLAN%"}});
    // Moved before the clock is installed, so the layer starts at a time later than any the
    // preceding test reached.
    Now() += 100000;
    ZymSetClockSource(&ReadNow);
    g_LobbyService.Register(&m_lobby);
    net::Startup(1);
    ASSERT_TRUE(PumpUntil([] { return net::matron.Get()->IsInState(net::tTask::kState_Open); }));
    net::hAccount account;
    account.Init(Name("Golfer"), net::hString());
    account.SignIn();
    net::gamer.Init(account);
    // Signing in needs time to pass as well as updates: up to 64 updates of 100 each, so at most
    // 6400 on the test clock.
    ASSERT_TRUE(PumpUntil([] { return net::gamer.IsSignedIn(); }, 64, 100));
  }
  void TearDown() override {
    // A test may end with the set-up's alert still showing, as the name list test does while its
    // fetch is pending.
    GenericScreen::HideAlertEx(WiFiBoardSetupScreen::kAlert);
    while (m_pManager && m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    // The clan was made on the signed-in gamer, so its handle is given up while the network layer
    // is still running.
    m_Social.m_clan.Done();
    net::Shutdown();
    // Shutdown only begins the ending; the tasks finish over further updates. The lobby stays
    // registered until they have, since it is a member of this fixture and its registration must
    // not outlast it.
    EXPECT_TRUE(PumpUntil([] { return net::matron.IsDead(); }, 256));
    net::Update();
    g_LobbyService.Register(nullptr);
    ZymSetClockSource(nullptr);
    BoardsFixture::TearDown();
  }
  // Tests the condition before each update and once more after the last, so a limit of 64 means at
  // most 64 updates and 65 checks. With the default step of 0 the clock does not move, which suits
  // work that waits for updates alone.
  static bool PumpUntil(const std::function<bool()>& condition, int limit = 64, uint32_t step = 0) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      Now() += step;
      net::Update();
    }
    return condition();
  }
  // A clan of the name owned by the signed-in gamer, as the player's.
  void JoinClan(const char* pName) {
    // An assertion here leaves only this helper, so after a failure the calling test goes on, with
    // the member flag not set.
    m_Social.m_clan.Init(net::gamer, Name(pName));
    ASSERT_TRUE(m_Social.m_clan.IsValid());
    PumpUntil([&] { return !m_Social.m_clan.IsBusy(); });
    m_Social.m_bMember = true;
  }
  // Completes the pending stack change before looking, because a push alone does not yet make the
  // screen active. The result is null when the active screen is of another class, which the
  // callers check first.
  template <class S>
  S* Active() {
    m_pManager->ScreenStackForceTransition();
    Drain();
    return dynamic_cast<S*>(m_pManager->GetActiveScreen());
  }
  // The option texts of the menu's option item at the row.
  static std::vector<std::string> Options(const WiFiBoardSetupScreen* p, bool bViews) {
    // Reads the lists the screen holds, not the menu's items, and turns each entry into its text
    // key through the screen's static tables. The order is the order offered, so a position in the
    // result is also the index that Choose takes.
    std::vector<std::string> texts;
    const uint32_t n = bViews ? p->GetViewCount() : p->GetModeCount();
    for (uint32_t i = 0; i < n; ++i)
      texts.push_back(bViews ? WiFiBoardSetupScreen::g_view_basis[p->GetView(i)]
                             : WiFiBoardSetupScreen::g_mode_basis[p->GetMode(i)]);
    return texts;
  }
  static std::string ItemText(ScrolledMenu* pMenu, uint32_t row) {
    auto* p = dynamic_cast<TextMenuItem*>(pMenu->GetItem(row));
    return p ? p->GetTextKey().c_str() : "";
  }

  nettest::ScriptedLobby m_lobby;
};

TEST_F(BoardScreensTest, TheOwnClanItemIsDisabledWithoutAClanAndNamesTheClanOtherwise) {
  WiFiBoardSelectScreen::ScreenStackPush();
  ASSERT_NE(Active<WiFiBoardSelectScreen>(), nullptr);
  ScrolledMenu* pMenu = MenuOf(WiFiBoardSelectScreen::kListName);
  ASSERT_NE(pMenu, nullptr);
  ASSERT_EQ(pMenu->CountItems(), 6u);
  EXPECT_EQ(ItemText(pMenu, 0), "WiFi.Hdr.AllGamers");
  EXPECT_EQ(ItemText(pMenu, 2), "My clan");
  EXPECT_FALSE(pMenu->GetItem(2)->IsEnabled());
  EXPECT_EQ(ItemText(pMenu, 5), "WiFi.Hdr.HardCases");
  // Back pops the choice at once.
  Circle(m_pManager->GetActiveScreen()->GetRootWindow()->FindChild(WiFiBoardSelectScreen::kListName));
  EXPECT_TRUE(Stack().empty());

  // The first screen has been popped by now. The board choice is opened afresh with the clan in
  // place, and its menu is fetched again because the old pointer belonged to the popped screen.
  JoinClan("Reds");
  WiFiBoardSelectScreen::ScreenStackPush();
  ASSERT_NE(Active<WiFiBoardSelectScreen>(), nullptr);
  pMenu = MenuOf(WiFiBoardSelectScreen::kListName);
  EXPECT_EQ(ItemText(pMenu, 2), "Members of Reds");
  EXPECT_TRUE(pMenu->GetItem(2)->IsEnabled());
  // Choosing a board pushes its set-up.
  Press(pMenu, 4);
  auto* pSetup = Active<WiFiBoardSetupScreen>();
  ASSERT_NE(pSetup, nullptr);
  EXPECT_EQ(pSetup->GetBoard(), WiFiStats::kBoard_ValiantFailures);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Board Select", "Board Setup"}));
}

TEST_F(BoardScreensTest, EachBoardOffersItsPeriodsAndViews) {
  struct Case {
    WiFiStats::eBoard board;
    bool bMember;
    std::vector<std::string> modes;
    std::vector<std::string> views;
  };
  const std::vector<std::string> all4 = {"WiFi.Opt.Weekly", "WiFi.Opt.Monthly", "WiFi.Opt.Annually",
                                         "WiFi.Opt.Permanent"};
  const std::vector<std::string> weekly = {"WiFi.Opt.Weekly"};
  const std::vector<std::string> views4 = {"WiFi.Opt.OwnRank", "WiFi.Opt.Topmost", "WiFi.Opt.Friends",
                                           "WiFi.Opt.Recent"};
  // Membership changes one board's views: the inter-clan board offers the own rank only to a
  // member. The own-clan board is tried only as a member, since the board choice disables its item
  // otherwise.
  const Case cases[] = {
      {WiFiStats::kBoard_AllGamers, false, all4, views4},
      {WiFiStats::kBoard_InterClan, false, all4, {"WiFi.Opt.Topmost"}},
      {WiFiStats::kBoard_InterClan, true, all4, {"WiFi.Opt.OwnRank", "WiFi.Opt.Topmost"}},
      {WiFiStats::kBoard_IntraClan, true, all4, {"WiFi.Opt.Topmost"}},
      {WiFiStats::kBoard_ZoffasDrawers, false, weekly, views4},
      {WiFiStats::kBoard_ValiantFailures, false, weekly, views4},
      {WiFiStats::kBoard_HardCases, false, weekly, views4},
  };
  for (const Case& c : cases) {
    // The flag alone is enough for this test; no clan is made.
    m_Social.m_bMember = c.bMember;
    WiFiBoardSetupScreen::ScreenStackPush(c.board);
    auto* p = Active<WiFiBoardSetupScreen>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Options(p, false), c.modes) << c.board;
    EXPECT_EQ(Options(p, true), c.views) << c.board;
    // Two option rows and Go.
    ScrolledMenu* pMenu = MenuOf(WiFiBoardSetupScreen::kListName);
    ASSERT_EQ(pMenu->CountItems(), 3u);
    EXPECT_NE(dynamic_cast<OptionMenuItem*>(pMenu->GetItem(0)), nullptr);
    EXPECT_EQ(ItemText(pMenu, 2), "WiFi.Hdr.BoardGo");
    // Each case pops its set-up, so that the next one's menu is looked up on a stack without the
    // previous screen.
    m_pManager->ScreenStackPop();
    Drain();
  }
}

TEST_F(BoardScreensTest, NameListsHoldTheGamerAndAtMostSixtyThreeOthers) {
  for (int i = 0; i < 70; ++i) {
    net::hBuddy buddy;
    buddy.Init(net::gamer, Name(("buddy" + std::to_string(i)).c_str()));
  }
  // The condition is never true, so this runs exactly 8 updates to let the buddies settle.
  PumpUntil([] { return false; }, 8);
  net::hString names[WiFiBoardSetupScreen::kMaxNames];
  const net::hClan noClan;
  const int32_t count = WiFiBoardSetupScreen::GatherNames(
      WiFiStats::kBoard_AllGamers, WiFiBoardSetupScreen::kView_Friends, net::gamer, noClan, names);
  // 70 buddies plus the gamer would be 71 names; the list stops at 64, the gamer first and then 63
  // buddies.
  ASSERT_EQ(count, 64);
  EXPECT_STREQ(names[0].GetText(), "Golfer");
  std::vector<std::string> buddies;
  for (int i = 1; i < count; ++i) buddies.push_back(names[i].GetText() ? names[i].GetText() : "");
  // Counts the names that begin with "buddy". A total of 63 shows that no slot after the first is
  // empty or repeats the gamer. Which buddies were kept is left open.
  EXPECT_EQ(
      std::count_if(buddies.begin(), buddies.end(), [](const std::string& s) { return s.rfind("buddy", 0) == 0; }), 63);

  // Go on the friends view asks the viewer for those 64 names, then ends in
  // the friends' no-data alert, since the service has no rows.
  WiFiBoardSetupScreen::ScreenStackPush(WiFiStats::kBoard_AllGamers);
  auto* p = Active<WiFiBoardSetupScreen>();
  ASSERT_NE(p, nullptr);
  // Both arguments are positions in the offered lists: period 1 is monthly and view 2 is friends,
  // which the board id checked below confirms.
  p->Choose(1, 2);
  p->OnGo();
  ASSERT_TRUE(p->GetViewer().IsValid());
  EXPECT_EQ(p->GetViewer().Get()->GetArgument(), 64);
  EXPECT_EQ(p->GetViewer().Get()->GetBoard(),
            uint64_t(WiFiStats::GetBoardId(WiFiStats::kBoard_AllGamers, WiFiStats::kMode_Monthly)));
  // Nothing has been updated since Go, so the fetch is still pending and its waiting alert is up.
  // TearDown hides it.
  EXPECT_EQ(AlertText(), "WiFi.Pen.Fetching");
}

TEST_F(BoardScreensTest, GoEndsInTheNoDataAlertOfItsViewAndNeverPushesTheViewer) {
  // Membership gives the inter-clan board its own-rank view, so view 0 there ends in the "S"
  // alert. On the own-clan board view 0 is the topmost one and ends in the "T" alert.
  JoinClan("Reds");
  struct Case {
    WiFiStats::eBoard board;
    uint32_t view;
    const char* alert;
  };
  const Case cases[] = {
      {WiFiStats::kBoard_AllGamers, 0, "WiFi.Nil.SFetching"}, {WiFiStats::kBoard_AllGamers, 1, "WiFi.Nil.TFetching"},
      {WiFiStats::kBoard_AllGamers, 2, "WiFi.Nil.BFetching"}, {WiFiStats::kBoard_HardCases, 3, "WiFi.Nil.GFetching"},
      {WiFiStats::kBoard_InterClan, 0, "WiFi.Nil.SFetching"}, {WiFiStats::kBoard_IntraClan, 0, "WiFi.Nil.TFetching"}};
  for (const Case& c : cases) {
    WiFiBoardSetupScreen::ScreenStackPush(c.board);
    auto* p = Active<WiFiBoardSetupScreen>();
    ASSERT_NE(p, nullptr);
    p->Choose(0, c.view);
    p->OnGo();
    EXPECT_EQ(AlertId(), WiFiBoardSetupScreen::kAlert);
    // The network update moves the fetch on and the screen's own update notices the result, so
    // both run in each round. The limit of 16 turns a fetch that does not end into a failed
    // comparison below.
    for (int i = 0; i < 16 && AlertText() == "WiFi.Pen.Fetching"; ++i) {
      net::Update();
      p->LogicUpdate(16);
    }
    EXPECT_EQ(AlertText(), c.alert) << c.board << " " << c.view;
    EXPECT_FALSE(p->GetViewer().IsValid());
    Answer(2);
    // The answer is acted on in the screen's next update; only then is it idle again with the
    // alert gone.
    p->LogicUpdate(16);
    EXPECT_TRUE(p->IsIdle());
    EXPECT_EQ(AlertCount(), 0);
    EXPECT_EQ(Stack().back(), "Board Setup");
    m_pManager->ScreenStackPop();
    Drain();
  }
}

TEST_F(BoardScreensTest, TheViewerListsTenRowsToAPageWithPaging) {
  net::hStatsViewer viewer;
  viewer.Init(2, WiFiStats::GetDataDesc(2), uint64_t(1), 10);
  ASSERT_TRUE(viewer.IsValid());
  // Rows are delivered straight to the viewer, without a fetch. 23 rows at ten to a page make
  // pages of 10, 10 and 3.
  for (int i = 0; i < 23; ++i) {
    const net::hString name = Name(("g" + std::to_string(i)).c_str());
    ASSERT_TRUE(viewer.Get()->Deliver(name.Get(), uint64_t(1000 + i)));
  }
  WiFiBoardViewerScreen::ScreenStackPush(WiFiStats::kBoard_AllGamers, WiFiStats::kMode_Weekly, 1, viewer);
  // The rows stay when the task that fetched them is stopped.
  viewer.Kill();
  viewer.Done();
  auto* p = Active<WiFiBoardViewerScreen>();
  ASSERT_NE(p, nullptr);
  ScrolledMenu* pMenu = MenuOf(WiFiBoardViewerScreen::kListName);
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(p->GetRowCount(), 23u);
  // Joins the first two columns, so "1,000. " and "g0" compare as one text. An item that is not
  // tabular gives an empty string.
  auto row = [&](uint32_t i) {
    auto* pItem = dynamic_cast<TabularTextItem*>(pMenu->GetItem(i));
    return pItem ? std::string(pItem->GetString(0).c_str()) + pItem->GetString(1).c_str() : std::string();
  };
  // Ten rows and the next page.
  ASSERT_EQ(Rows(pMenu).size(), 11u);
  EXPECT_EQ(row(0), "1,000. g0");
  EXPECT_EQ(Rows(pMenu).back(), WiFiBoardViewerScreen::kNextId);
  // The paging items follow the rows, so on the first page, with rows 0 to 9, index 10 is the next
  // page.
  Press(pMenu, 10);
  EXPECT_EQ(p->GetPage(), 1u);
  // A middle page has ten rows, then the previous page at index 10 and the next page at 11.
  ASSERT_EQ(Rows(pMenu).size(), 12u);
  EXPECT_EQ(row(0), "1,010. g10");
  EXPECT_EQ(Rows(pMenu)[10], WiFiBoardViewerScreen::kPreviousId);
  Press(pMenu, 11);
  // The last page: three rows and the previous page only.
  ASSERT_EQ(Rows(pMenu).size(), 4u);
  EXPECT_EQ(row(2), "1,022. g22");
  // With three rows at 0 to 2, index 3 is the previous page, which leads back to page 1, counted
  // from zero.
  Press(pMenu, 3);
  EXPECT_EQ(p->GetPage(), 1u);
  // Back pops the viewer.
  Circle(p->GetList());
  EXPECT_TRUE(Stack().empty());
}

}  // namespace
}  // namespace boardtest

namespace boardtest {
namespace {

TEST_F(BoardScreensTest, AwardsShowTheirHoldersAndOpenTheirProfilesWhenNothingSocialRuns) {
  net::hStatsViewer viewers[3];
  XString titles[3] = {XString("Sharpshooter"), XString("Longest drive"), XString("Most birdies")};
  for (net::hStatsViewer& v : viewers) v.Init(9, WiFiStats::GetDataDesc(9), uint64_t(1), 1);
  // Awards 0 and 2 get a holder and award 1 is left without, so the list shows both kinds.
  ASSERT_TRUE(viewers[0].Get()->Deliver(Name("Ann").Get(), 1));
  ASSERT_TRUE(viewers[2].Get()->Deliver(Name("Cy").Get(), 1));
  m_Social.m_icons = "*";
  WiFiBoardAwardsScreen::ScreenStackPush(3, viewers, titles);
  auto* p = Active<WiFiBoardAwardsScreen>();
  ASSERT_NE(p, nullptr);
  ScrolledMenu* pMenu = MenuOf(WiFiBoardAwardsScreen::kListName);
  ASSERT_NE(pMenu, nullptr);
  // The row ids are single characters counted up from the space: row 0 is a space, row 1 "!" and
  // row 2 a double quote.
  EXPECT_EQ(Rows(pMenu), (std::vector<std::string>{" ", "!", "\""}));
  auto columns = [&](uint32_t i) {
    auto* pItem = dynamic_cast<TabularTextItem*>(pMenu->GetItem(i));
    return pItem ? std::vector<std::string>{pItem->GetString(0).c_str(), pItem->GetString(1).c_str()}
                 : std::vector<std::string>{};
  };
  EXPECT_EQ(columns(0), (std::vector<std::string>{"Sharpshooter", "*Ann"}));
  EXPECT_EQ(columns(1), (std::vector<std::string>{"Longest drive", "WiFi.Nil.Award"}));
  EXPECT_STREQ(pMenu->GetItem(1)->GetDefButtonText(0).c_str(), TextMan::GetText("FEText.Back").c_str());

  // An award without a holder does nothing; a held one waits for the
  // social operations to finish.
  Press(pMenu, 1);
  m_Social.m_bBusy = true;
  Press(pMenu, 2);
  // Covers both presses above: the award without a holder, and the held one chosen while a social
  // operation was running.
  EXPECT_TRUE(m_Social.m_Viewed.empty());
  m_Social.m_bBusy = false;
  Press(pMenu, 2);
  EXPECT_EQ(m_Social.m_Viewed, (std::vector<std::string>{"Cy"}));

  // Back twice pops the screen once.
  WiFiBoardSetupScreen::ScreenStackPush(WiFiStats::kBoard_AllGamers);
  m_pManager->ScreenStackForceTransition();
  Drain();
  WiFiBoardAwardsScreen::ScreenStackPush(3, viewers, titles);
  auto* pAwards = Active<WiFiBoardAwardsScreen>();
  ASSERT_NE(pAwards, nullptr);
  // Two screens lie below the awards now, so a second pop would show as a depth two lower instead
  // of one.
  const size_t depth = Stack().size();
  // Held here, so that the second press reaches a screen the first one's
  // pop has taken off the stack (the stack alone would free it at once).
  ZymPtr<WiFiBoardAwardsScreen> keepAwards(pAwards);
  pAwards->OnCancel();
  pAwards->OnCancel();
  Drain();
  EXPECT_EQ(Stack().size(), depth - 1);
}

TEST_F(BoardScreensTest, TheSummaryFormatsNothingWithoutBoardsAndBackPopsOnce) {
  // The set-up lies underneath so that a second pop would be seen: it would leave the stack empty.
  WiFiBoardSetupScreen::ScreenStackPush(WiFiStats::kBoard_AllGamers);
  m_pManager->ScreenStackForceTransition();
  Drain();
  m_pManager->ScreenStackPush(new SummaryDescriptor());
  auto* p = Active<WiFiBoardSummaryScreen>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetCount(), 0);
  // With a count of 0, index 0 is already past the end, and the answer is an empty text.
  EXPECT_TRUE(p->GetText(0).IsEmpty());
  EXPECT_TRUE(WiFiBoardSummaryScreen::IsBackPending());
  ZymPtr<WiFiBoardSummaryScreen> keepSummary(p);
  p->OnCancel();
  p->OnCancel();
  Drain();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Board Setup"}));
}

}  // namespace
}  // namespace boardtest
