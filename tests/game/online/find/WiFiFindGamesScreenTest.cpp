// The game search results in infrastructure mode over a scripted lobby: the
// table of the finder's matches (the own game left out, at most 25 rows,
// the row identifiers, the host's icons, completion and occupancy), the
// details pop-up, the join question naming the host, a search again that
// finds nothing, a back press acting once, and the rules a join follows:
// the match mode a join starts, and the welcome that lets the player in.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FindTestSupport.h"
#include "frontend/BaseScreen.h"
#include "match/WiFiData.h"
#include "match/WiFiGameMachine.h"
#include "net/hDataDesc.h"
#include "net/hFinder.h"
#include "net/hMatch.h"
#include "net/hMessage.h"
#include "net/tFinder.h"
#include "net/tMatch.h"
#include "net/tMessage.h"
#include "online/WiFiFindGamesScreen.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TextMenuItem.h"

namespace findtest {
namespace {

using Games = WiFiFindGamesScreen;

class FindGamesTest : public FindFixture {
 protected:
  void SetUp() override {
    FindFixture::SetUp();
    if (HasFatalFailure()) return;
    m_lobby.m_bNoLobbies = true;
    LoadTexts({{"WiFi.Req.SearchJoin", "Join the game of %GAME%?"}});
    net::finder.Init(1, WiFiData::GetAllGamersDesc(), WiFiData::GetHostDataDesc());
    ASSERT_TRUE(net::finder.IsValid());
  }
  void TearDown() override {
    GenericScreen::HideAlertEx(Games::kAlert);
    FindFixture::TearDown();
  }
  // A found match of the host, with its completion and slots.
  void Found(const net::hString& host, int32_t completion, int32_t used, int32_t open) {
    const net::hDataDesc desc = WiFiData::GetHostDataDesc();
    net::hMatch match(net::tMatch::Create(desc.Get()));
    ASSERT_TRUE(match.IsValid());
    match.GetDataPage().SetString("aHostName", host);
    match.GetDataPage().SetSint32("aHostComp", completion);
    match.Get()->SetUsedPubSlots(used);
    match.Get()->SetOpenPubSlots(open);
    net::finder.Get()->DeliverFound(match.Get());
  }
  Games* Push() {
    Games::ScreenStackPush();
    return Active<Games>();
  }
  static std::string Cell(ScrolledMenu* pMenu, uint32_t row, uint32_t column) {
    auto* p = dynamic_cast<TabularTextItem*>(pMenu->GetItem(row));
    return p ? p->GetString(column).c_str() : "?";
  }
};

TEST_F(FindGamesTest, TheTableListsTheFoundMatchesOfOthersUpToTwentyFiveRows) {
  m_Social.m_icons = "+";
  for (int i = 0; i < 30; ++i) {
    if (i == 1) {
      // The local machine's own published game.
      Found(net::gamer.GetName(), 99, 1, 3);
      continue;
    }
    Found(Name(("Host" + std::to_string(i)).c_str()), 40 + i, 1 + i % 3, 3 - i % 3);
  }
  Games* p = Push();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(net::finder.IsValid());
  EXPECT_TRUE(Games::GetFinder().IsValid());
  EXPECT_TRUE(WiFiError::g_hold_for_find_games);
  ASSERT_EQ(p->GetMatchCount(), Games::kMaxRows);
  ScrolledMenu* pMenu = MenuOf(Games::kListName);
  ASSERT_NE(pMenu, nullptr);
  ASSERT_EQ(pMenu->CountItems(), Games::kMaxRows + 1);
  // Row 2 is the fourth found match (the own game is not listed).
  EXPECT_EQ(std::string(pMenu->GetItem(0)->GetIdentifier().c_str()), " ");
  EXPECT_EQ(std::string(pMenu->GetItem(2)->GetIdentifier().c_str()), "\"");
  EXPECT_EQ(Cell(pMenu, 0, 0), "+Host0");
  EXPECT_EQ(Cell(pMenu, 2, 0), "+Host3");
  EXPECT_EQ(Cell(pMenu, 2, 1), "43%");
  EXPECT_EQ(Cell(pMenu, 2, 2), "1/4");
  EXPECT_EQ(Cell(pMenu, 24, 0), "+Host25");
  auto* pAgain = dynamic_cast<TextMenuItem*>(pMenu->GetItem(Games::kMaxRows));
  ASSERT_NE(pAgain, nullptr);
  EXPECT_EQ(std::string(pAgain->GetTextKey().c_str()), "WiFi.Hdr.SearchAgain");

  // The third row's identifier acts on matches slot 2: its details and the
  // join question naming its host.
  p->OnDetails("\"");
  Drain();
  EXPECT_NE(p->GetRootWindow()->FindChild("WiFiGameTypeSelect"), nullptr);
  p->OnGame("\"");
  EXPECT_EQ(AlertId(), Games::kAlert);
  EXPECT_EQ(AlertText(), "Join the game of Host3?");
  Answer(2);
  p->LogicUpdate(16);
  EXPECT_TRUE(p->IsIdle());
  EXPECT_EQ(AlertCount(), 0);
  // Identifiers that name no listed row do nothing.
  for (const char* pId : {"", "9", "  ", "space"}) {
    p->OnGame(pId);
    EXPECT_TRUE(p->IsIdle()) << pId;
  }
  EXPECT_EQ(AlertCount(), 0);

  // Searching again with the matches still found rebuilds the same table.
  p->OnSearchAgain();
  Answer(1);
  p->LogicUpdate(16);
  ASSERT_TRUE(StepUntil(p, [&] { return p->IsIdle(); }));
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_EQ(p->GetMatchCount(), Games::kMaxRows);
  pMenu = MenuOf(Games::kListName);
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(pMenu->CountItems(), Games::kMaxRows + 1);
  EXPECT_EQ(Cell(pMenu, 2, 0), "+Host3");
}

TEST_F(FindGamesTest, WithoutMatchesTheListIsBlankAndSearchingAgainReportsTheError) {
  Games* p = Push();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetMatchCount(), 0u);
  ScrolledMenu* pMenu = MenuOf(Games::kListName);
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(Rows(pMenu), (std::vector<std::string>{"space", "space", "space", "space", "space", "space", "space",
                                                   "space", "space", "space", ""}));
  m_lobby.m_calls.clear();
  p->OnSearchAgain();
  EXPECT_EQ(AlertText(), "WiFi.Req.Search");
  Answer(1);
  p->LogicUpdate(16);
  EXPECT_EQ(AlertText(), "WiFi.Pen.Search");
  ASSERT_TRUE(StepUntil(p, [] { return AlertText() == "WiFi.Err.Search"; }));
  Answer(1);
  p->LogicUpdate(16);
  EXPECT_TRUE(p->IsIdle());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_EQ(MenuOf(Games::kListName)->CountItems(), 11u);
}

TEST_F(FindGamesTest, BackActsOnceAndTheHoldEndsWithTheScreen) {
  Games* p = Push();
  ASSERT_NE(p, nullptr);
  ZymPtr<Games> pHeld(p);
  const size_t depth = Stack().size();
  p->OnCancel();
  p->OnCancel();
  Drain();
  EXPECT_EQ(Stack().size(), depth - 1);
  EXPECT_TRUE(Games::IsLeaving());
  // The stack entry's end stopped the listed search.
  EXPECT_FALSE(Games::GetFinder().IsValid());
  pHeld = nullptr;
  for (int i = 0; i < 4; ++i) {
    m_pTaskMan->LogicUpdate(0);
    Drain();
  }
  EXPECT_FALSE(WiFiError::g_hold_for_find_games);
}

TEST_F(FindGamesTest, AJoinEndsInTheOpenLobbyOnTheHostsWelcomeOfThisPlayer) {
  // The lobby's owner hosts; this machine and another member are in it.
  m_lobby.m_bHost = false;
  m_lobby.m_members = {nettest::kPeerA, m_lobby.m_local, nettest::kPeerB};
  Found(Name("Hosty"), 50, 1, 3);
  net::finder.Get()->GetHead()->SetSint32("aPlayMode", 1);
  net::finder.Get()->GetHead()->SetSint32("aClanMode", 2);
  WiFiGame::Reset(WiFiGame::kMode_Offline);
  Games* p = Push();
  ASSERT_NE(p, nullptr);
  // Held: the screen's own leaving frees it.
  ZymPtr<Games> pHeld(p);
  p->OnGame(" ");
  EXPECT_EQ(AlertText(), "Join the game of Hosty?");
  Answer(1);
  p->LogicUpdate(16);
  EXPECT_EQ(AlertText(), "WiFi.Pen.SearchJoin");
  EXPECT_EQ(WiFiGame::GetMode(), WiFiGame::kMode_InterClan);
  ASSERT_TRUE(net::session.IsValid());
  ASSERT_TRUE(StepUntil(p, [] { return !net::session.IsBusy(); }));
  ASSERT_FALSE(net::session.IsDead());
  const uint64_t own = net::gamer.GetId();
  auto welcome = [](uint64_t id) {
    nettest::Bytes b = {Games::kMsg_Welcome};
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(id >> (8 * i)));
    return b;
  };
  // A welcome for somebody else, and one for this player that is not the
  // host's, are consumed and change nothing.
  m_lobby.m_inbox[nettest::kPeerA].push_back(welcome(own + 1));
  m_lobby.m_inbox[nettest::kPeerB].push_back(welcome(own));
  for (int i = 0; i < 8; ++i) {
    net::Update();
    p->LogicUpdate(16);
  }
  // Still searching: no lobby pushed.
  EXPECT_EQ(Stack().back(), "WiFiFindGamesScreen");
  EXPECT_EQ(AlertText(), "WiFi.Pen.SearchJoin");
  // The host's welcome of this player replaces the screen by the lobby.
  m_lobby.m_inbox[nettest::kPeerA].push_back(welcome(own));
  for (int i = 0; i < 8 && !Games::IsLeaving(); ++i) {
    net::Update();
    p->LogicUpdate(16);
  }
  EXPECT_TRUE(Games::IsLeaving());
  EXPECT_EQ(AlertCount(), 0);
  // The search results left the stack and the open lobby is on top.
  const std::vector<std::string> names = Stack();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "WiFiLobbyScreen");
  EXPECT_EQ(std::count(names.begin(), names.end(), std::string("WiFiFindGamesScreen")), 0);
}

TEST_F(FindGamesTest, AFailedJoinReportsItAndASessionLostBeforeTheWelcomeOnlyClosesTheAlert) {
  m_lobby.m_bHost = false;
  m_lobby.m_members = {nettest::kPeerA, m_lobby.m_local};
  Found(Name("Hosty"), 50, 1, 3);
  Games* p = Push();
  ASSERT_NE(p, nullptr);
  ZymPtr<Games> pHeld(p);
  auto run = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 64 && !done(); ++i) {
      Now() += 200000;
      net::Update();
      p->LogicUpdate(16);
    }
    return done();
  };

  // Never in the lobby: the session ends before it opens.
  m_lobby.m_bInLobby = false;
  WiFiGame::Reset(WiFiGame::kMode_Lobby);
  p->OnGame(" ");
  Answer(1);
  p->LogicUpdate(16);
  ASSERT_TRUE(run([] { return AlertText() == "WiFi.Err.SearchJoin"; }));
  EXPECT_FALSE(net::session.IsValid());
  EXPECT_EQ(WiFiGame::GetMode(), WiFiGame::kMode_Offline);
  Answer(2);
  p->LogicUpdate(16);
  EXPECT_TRUE(p->IsIdle());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_EQ(p->GetMatchCount(), 1u);

  // In the lobby, then out of it before any welcome: the pending alert
  // closes without a message and the screen stays.
  m_lobby.m_bInLobby = true;
  p->OnGame(" ");
  Answer(1);
  p->LogicUpdate(16);
  ASSERT_TRUE(run([] { return net::session.IsValid() && !net::session.IsBusy(); }));
  ASSERT_FALSE(net::session.IsDead());
  EXPECT_EQ(AlertText(), "WiFi.Pen.SearchJoin");
  m_lobby.m_bInLobby = false;
  ASSERT_TRUE(run([&] { return p->IsIdle(); }));
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_FALSE(Games::IsLeaving());
  EXPECT_EQ(Stack().back(), "WiFiFindGamesScreen");
}

TEST_F(FindGamesTest, AJoinStartsTheMatchModeOfTheHostsPage) {
  struct Case {
    int32_t play, clan;
    bool reset;
    uint32_t mode;
  };
  const Case cases[] = {{0, 0, true, WiFiGame::kMode_Lobby},
                        {0, 7, true, WiFiGame::kMode_Lobby},
                        {1, 0, true, WiFiGame::kMode_AllGamers},
                        {1, 1, true, WiFiGame::kMode_IntraClan},
                        {1, 2, true, WiFiGame::kMode_InterClan},
                        {1, 3, false, 0},
                        {1, -1, false, 0}};
  for (const Case& c : cases) {
    uint32_t mode = 99;
    EXPECT_EQ(Games::JoinMode(c.play, c.clan, &mode), c.reset) << c.play << " " << c.clan;
    if (c.reset) {
      EXPECT_EQ(mode, c.mode) << c.play << " " << c.clan;
    }
  }
}

TEST_F(FindGamesTest, OnlyTheHostsWelcomeOfTheLocalPlayerLetsItIn) {
  constexpr uint64_t kOwn = 0x1234;
  constexpr uint64_t kHost = 0x77;
  struct Case {
    uint8_t type;
    uint64_t id;
    uint64_t sender;
    bool bCheckHost;
    bool in;
  };
  const Case cases[] = {{128, kOwn, kHost, true, true},  {128, kOwn, 0x55, true, false},
                        {128, 0x99, kHost, true, false}, {129, kOwn, kHost, true, false},
                        {128, kOwn, 0x55, false, true},  {128, 0, kHost, true, false}};
  for (const Case& c : cases) {
    net::hMessage message;
    message.Init(c.type);
    ASSERT_TRUE(message.IsValid());
    message.Set64(c.id);
    message.Get()->SetSender(c.sender);
    EXPECT_EQ(Games::IsOwnWelcome(message, c.id == 0 ? 0 : kOwn, kHost, c.bCheckHost), c.in)
        << int(c.type) << " " << c.id << " " << c.sender;
  }
  net::hMessage empty;
  EXPECT_FALSE(Games::IsOwnWelcome(empty, kOwn, kHost, true));
}

// The ad-hoc list: the network layer runs the ad-hoc transport, whose
// prober has heard no game.
class FindGamesAdhocTest : public boardtest::BoardsFixture {
 protected:
  void SetUp() override {
    BoardsFixture::SetUp();
    if (HasFatalFailure()) return;
    WiFiError::Reset();
    net::Startup(0);
    ASSERT_TRUE(net::IsAdhoc());
  }
  void TearDown() override {
    while (m_pManager && m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    net::Shutdown();
    for (int i = 0; i < 64 && net::matron.IsValid() && !net::matron.IsDead(); ++i) net::Update();
    net::Update();
    WiFiError::Reset();
    BoardsFixture::TearDown();
  }
};

TEST_F(FindGamesAdhocTest, WithNoGameHeardTheListSaysSoAndBackEndsTheSearch) {
  Games::ScreenStackPush();
  m_pManager->ScreenStackForceTransition();
  Drain();
  auto* p = dynamic_cast<Games*>(m_pManager->GetActiveScreen());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetGameCount(), 0u);
  ScrolledMenu* pMenu = MenuOf(Games::kListName);
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(Rows(pMenu), (std::vector<std::string>{"nogames", "space", "space", "space", "space", "space", "space",
                                                   "space", "space", "space"}));
  auto* pFirst = dynamic_cast<TextMenuItem*>(pMenu->GetItem(0));
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(std::string(pFirst->GetTextKey().c_str()), "WiFi.Err.SearchEntry");
  EXPECT_FALSE(pFirst->IsNavigable());
  // No row names a game to join.
  p->OnGame(" ");
  EXPECT_TRUE(p->IsIdle());
  EXPECT_EQ(AlertCount(), 0);
  const size_t depth = Stack().size();
  Circle(p->GetRootWindow()->FindChild(Games::kListName));
  EXPECT_EQ(Stack().size(), depth - 1);
}

}  // namespace
}  // namespace findtest
