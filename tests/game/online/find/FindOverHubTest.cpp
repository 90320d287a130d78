// The game search form over the in-process hub: another client hosts a
// lobby, this machine's network layer runs on its Steam service, and a
// confirmed search ends in "WiFi.Err.Search" (the infrastructure finder
// lists no matches) and the rebuilt form.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "FindTestSupport.h"
#include "match/WiFiError.h"
#include "net/hAccount.h"
#include "net/hString.h"
#include "net/net.h"
#include "net/tMatchIter.h"
#include "online/WiFiFindSetupScreen.h"
#include "steamservice/SteamLobbyService.h"
#include "widgets/ScrolledMenu.h"

namespace findtest {
namespace {

using Form = WiFiFindSetupScreen;

// Alice is this machine's client and lends its Steam interface to the lobby service, while bob is
// a second client on the same hub. Both depend on the hub that m_Online sets up, so they are
// created after it and released before it.
class FindOverHubTest : public boardtest::BoardsFixture {
 protected:
  void SetUp() override {
    BoardsFixture::SetUp();
    if (HasFatalFailure()) return;
    WiFiError::Reset();
    m_Online.SetUp();
    // The larger of the two clocks is the base, so time does not go back between tests: with Now()
    // at 7000 and a lower hub clock, the test starts at 1007000.
    onlinetest::Clock() = std::max(onlinetest::Clock(), Now()) + 1000000;
    m_pAlice = std::make_unique<onlinetest::Peer>(*m_Online.hub, "alice", true);
    m_pBob = std::make_unique<onlinetest::Peer>(*m_Online.hub, "bob");
    SteamLobbyService::Instance().SetSteam(&m_pAlice->Steam());
    g_LobbyService.Register(&SteamLobbyService::Instance());
    net::Startup(1);
    // Startup only begins the opening, so frames run until the matron is open, and only then does
    // the sign-in start.
    ASSERT_TRUE(RunNet([] { return net::matron.Get()->IsInState(net::tTask::kState_Open); }));
    net::hAccount account;
    net::hString name;
    name.Init("alice");
    account.Init(name, net::hString());
    account.SignIn();
    net::gamer.Init(account);
    ASSERT_TRUE(RunNet([] { return net::gamer.IsSignedIn(); }));
  }
  void TearDown() override {
    GenericScreen::HideAlertEx(Form::kAlert);
    while (m_pManager && m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    // The finder must be dead before Done(), and the matron before the lobby service is
    // unregistered. These waits are not asserted, so the rest of the clean-up runs even after a
    // timeout.
    net::finder.Kill();
    RunNet([] { return net::finder.IsDead(); });
    net::finder.Done();
    net::Shutdown();
    RunNet([] { return net::matron.IsDead(); });
    net::Update();
    g_LobbyService.Register(nullptr);
    SteamLobbyService::Instance().SetSteam(nullptr);
    m_pBob.reset();
    m_pAlice.reset();
    m_Online.TearDown();
    WiFiError::Reset();
    BoardsFixture::TearDown();
  }
  // One frame of both clients and of the layer.
  void Frame() {
    onlinetest::Clock() += 16;
    m_pAlice->Frame();
    m_pBob->Frame();
    // Bob's frame has just run, so alice is put back in use before the layer updates on her
    // service.
    m_pAlice->Use();
    net::Update();
  }
  // The condition is tested before each frame and once after the last, so one that already holds
  // costs no frame.
  bool RunNet(const std::function<bool()>& done, int frames = 400) {
    for (int i = 0; i < frames && !done(); ++i) Frame();
    return done();
  }

  // The empty TestBody makes the fixture usable as a plain member, and the using lines open the
  // members that this class calls itself.
  struct OnlinePart : public onlinetest::OnlineFixture {
    void TestBody() override {}
    using onlinetest::OnlineFixture::Host;
    using onlinetest::OnlineFixture::SetUp;
    using onlinetest::OnlineFixture::TearDown;
  } m_Online;
  std::unique_ptr<onlinetest::Peer> m_pAlice;
  std::unique_ptr<onlinetest::Peer> m_pBob;
};

TEST_F(FindOverHubTest, ASearchWhileAnotherClientHostsReportsNoMatchAndTheFormReturns) {
  m_Online.Host(*m_pBob);
  m_pAlice->Use();
  Form::ScreenStackPush(0);
  m_pManager->ScreenStackForceTransition();
  Drain();
  auto* p = dynamic_cast<Form*>(m_pManager->GetActiveScreen());
  ASSERT_NE(p, nullptr);
  p->OnSearch();
  ASSERT_EQ(AlertText(), "WiFi.Req.Search");
  Answer(1);
  bool bError = false;
  // RunNet would not step the form, so this loop updates it after each frame, for up to 600 frames
  // or 9600 ms of hub time.
  for (int i = 0; i < 600 && !bError; ++i) {
    Frame();
    p->LogicUpdate(16);
    bError = AlertText() == "WiFi.Err.Search";
  }
  ASSERT_TRUE(bError);
  // The finder asked the hub and holds no match.
  ASSERT_TRUE(net::finder.IsValid());
  net::tMatchIter it;
  it.Init(net::finder);
  // Null straight after Init means there is not even a first match.
  EXPECT_TRUE(it.Null());
  Answer(1);
  p->LogicUpdate(16);
  EXPECT_TRUE(p->IsIdle());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_EQ(Stack().back(), "WiFiFindSetupScreen");
  ScrolledMenu* pMenu = MenuOf(Form::kListName);
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(pMenu->CountItems(), 10u);
}

}  // namespace
}  // namespace findtest
