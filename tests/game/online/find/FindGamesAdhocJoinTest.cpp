// The ad-hoc results list over the ad-hoc transport, with a port standing
// in for the socket: a game the prober hears appears at the next update,
// and choosing it joins through the membership: a host that never answers
// ends in "WiFi.Err.SearchJoin" and the rebuilt list, a host whose roster
// lists this machine ends in the open lobby with the search stopped.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FindTestSupport.h"
#include "XBase/ZymClock.h"
#include "frontend/ScreenStack.h"
#include "game/net/AdhocTestSupport.h"
#include "match/WiFiError.h"
#include "match/WiFiGameMachine.h"
#include "net/confab.h"
#include "net/net.h"
#include "net/prober.h"
#include "net/socket.h"
#include "online/WiFiFindGamesScreen.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

namespace findtest {
namespace {

using Games = WiFiFindGamesScreen;
using adhoctest::Bytes;
using adhoctest::Datagram;

constexpr uint64_t kLocalNonce = 0x1122334455667788ull;
constexpr uint64_t kLocalId = ~kLocalNonce;
constexpr uint64_t kHostNonce = 0x5555666677778888ull;
constexpr uint64_t kHostId = ~kHostNonce;

Bytes Advert(uint64_t nonce, const std::string& name) {
  return Datagram(76, 0, 1).Put64(4, nonce).PutText(12, name).Get();
}

class FindGamesAdhocJoinTest : public boardtest::BoardsFixture {
 protected:
  void SetUp() override {
    BoardsFixture::SetUp();
    if (HasFatalFailure()) return;
    WiFiError::Reset();
    LoadTexts({{"WiFi.Req.SearchJoin", "Join the game of %GAME%?"}});
    MoveClockOn();
    ZymSetClockSource(&ReadNow);
    m_port.m_nonce = kLocalNonce;
    net::socket::SetTestPort(&m_port);
    net::Startup(0);
    ASSERT_TRUE(net::IsAdhoc());
    Games::ScreenStackPush();
    m_pManager->ScreenStackForceTransition();
    Drain();
    m_pScreen = dynamic_cast<Games*>(m_pManager->GetActiveScreen());
    ASSERT_NE(m_pScreen, nullptr);
    // Held: a join's leaving frees the screen.
    m_pHeld = ZymPtr<Games>(m_pScreen);
  }
  void TearDown() override {
    GenericScreen::HideAlertEx(Games::kAlert);
    while (m_pManager && m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    m_pHeld = nullptr;
    net::Shutdown();
    net::Update();
    net::socket::SetTestPort(nullptr);
    ZymSetClockSource(nullptr);
    WiFiError::Reset();
    BoardsFixture::TearDown();
  }
  // The transport and the screen for the milliseconds, in 10 ms frames.
  void Run(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 10) {
      Now() += 10;
      net::Update();
      if (!Games::IsLeaving()) m_pScreen->LogicUpdate(16);
    }
  }
  // Hears the host's game and asks to join it.
  void JoinTheHeardGame() {
    m_port.m_inbound.push_back(Advert(kHostNonce, "Links"));
    Run(20);
    ASSERT_EQ(m_pScreen->GetGameCount(), 1u);
    ScrolledMenu* pMenu = MenuOf(Games::kListName);
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(Rows(pMenu), (std::vector<std::string>{" ", "space", "space", "space", "space", "space", "space", "space",
                                                     "space", "space"}));
    m_pScreen->OnGame(" ");
    EXPECT_EQ(AlertText(), "Join the game of Links?");
    Answer(1);
    m_pScreen->LogicUpdate(16);
    EXPECT_EQ(AlertText(), "WiFi.Pen.SearchJoin");
    EXPECT_EQ(WiFiGame::GetMode(), WiFiGame::kMode_Lobby);
  }

  adhoctest::TestPort m_port;
  Games* m_pScreen = nullptr;
  ZymPtr<Games> m_pHeld;
};

TEST_F(FindGamesAdhocJoinTest, AHostThatNeverAnswersEndsInTheJoinError) {
  JoinTheHeardGame();
  // The join's request, sent at the next frame, names the heard host.
  Run(20);
  const std::vector<Bytes> requests = m_port.Sent(1, 1);
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(adhoctest::Read64(requests[0], 4), kHostNonce);
  // The game keeps advertising while the membership waits in vain.
  for (int i = 0; i < 22 && AlertText() != "WiFi.Err.SearchJoin"; ++i) {
    m_port.m_inbound.push_back(Advert(kHostNonce, "Links"));
    Run(1000);
  }
  EXPECT_EQ(AlertText(), "WiFi.Err.SearchJoin");
  Answer(2);
  m_pScreen->LogicUpdate(16);
  EXPECT_TRUE(m_pScreen->IsIdle());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_FALSE(Games::IsLeaving());
  EXPECT_EQ(Stack().back(), "WiFiFindGamesScreen");
}

TEST_F(FindGamesAdhocJoinTest, AHostWhoseRosterListsThisMachineLeadsToTheLobby) {
  JoinTheHeardGame();
  m_port.m_inbound.push_back(adhoctest::Ack(kHostNonce, 3, {{kHostId, "Hugh", 1}, {kLocalId, "Joe", 2}}));
  Run(20);
  EXPECT_FALSE(Games::IsLeaving());
  m_port.m_inbound.push_back(adhoctest::Syn(kHostNonce, 3, {kHostId, kLocalId}));
  Run(50);
  EXPECT_TRUE(Games::IsLeaving());
  // The search results gave way to the open lobby.
  ASSERT_EQ(m_pManager->GetStackSize(), 1);
  EXPECT_STREQ(m_pManager->GetStackEntry(0)->GetName(), "WiFiLobbyScreen");
  EXPECT_EQ(AlertCount(), 0);
  // The search stopped: the prober no longer probes.
  m_port.m_sent.clear();
  Run(2000);
  EXPECT_TRUE(m_port.Sent(0, 0).empty());
}

}  // namespace
}  // namespace findtest
