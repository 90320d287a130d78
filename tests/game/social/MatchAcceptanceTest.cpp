// Accepting a match invitation over a real session on a scripted lobby whose
// owner is the host: the match mode follows the invited match's published
// play and clan modes, a game in progress returns to the front end first,
// greetings for other players and greetings not sent by the host are
// consumed without effect, and the host's greeting of this gamer rebuilds
// the screens with the lobby on top; a session that dies ends in the error
// with the input and the hold given back.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SocialTestSupport.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontendMan.h"
#include "frontend/ScreenStack.h"
#include "match/WiFiData.h"
#include "net/hDataPage.h"
#include "net/hEvent.h"
#include "net/hMatch.h"
#include "net/hSession.h"
#include "net/tBuddy.h"
#include "net/tBuddyList.h"
#include "net/tDataDesc.h"
#include "net/tEvent.h"
#include "net/tEventIter.h"
#include "net/tGamer.h"
#include "net/tMatch.h"
#include "online/api/OnlineFrontEndFallback.h"
#include "social/UserProfileUtils.h"

namespace socialtest {
namespace accept {
namespace {

using UPU = UserProfileUtils;
using nettest::kHost;
using nettest::kPeerA;
using nettest::kPeerB;

// A descriptor that builds no screen: stands for the online screens.
class NamedDescriptor final : public ScreenStack {
 public:
  explicit NamedDescriptor(const char* pName) : ScreenStack(pName) {}
  void Create() override {}
};

class RecordingHooks : public OnlineFrontEndFallback {
 public:
  void ResetMatch(int32_t mode) override { m_resets.push_back(mode); }
  void SetHoldForFindGames(bool bHold) override { m_bHold = bHold; }
  void PushConnectionChoice() override { BaseScreen::PushDescriptor(new NamedDescriptor("connection choice")); }
  void PushOnlineHub() override { BaseScreen::PushDescriptor(new NamedDescriptor("online hub")); }
  void PushOpenLobby() override { BaseScreen::PushDescriptor(new NamedDescriptor("open lobby")); }
  std::vector<int32_t> m_resets;
  bool m_bHold = false;
};

nettest::Bytes Greeting(uint64_t id) {
  nettest::Bytes bytes{128};
  for (int i = 0; i < 8; ++i) bytes.push_back((uint8_t)(id >> (8 * i)));
  return bytes;
}

class MatchAcceptanceTest : public SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    if (HasFatalFailure()) return;
    std::vector<std::pair<std::string, std::string>> texts = Texts();
    texts.push_back({"Net.Req.Maccept", "req Maccept %GAMER%"});
    texts.push_back({"Net.Err.Maccept", "err Maccept %GAMER%"});
    LoadTexts(texts);
    // This machine joins as the second member; the host owns the lobby.
    m_lobby.m_members = {kHost, kPeerA, kPeerB};
    m_lobby.m_local = kPeerA;
    m_lobby.m_bHost = false;
    SignInLocal("Rex");
    if (HasFatalFailure()) return;
    ASSERT_EQ(net::gamer.GetId(), kPeerA);
    UPU::Reset();
    m_pOldHooks = g_OnlineFrontEnd.Register(&m_hooks);
    // The game's flow in the front end, served to the areas below as the
    // program serves it.
    m_pFlow = ZymCreate<GameFlow>();
    m_pFlow->m_nState = GameFlow::kState_Frontend;
    m_pOldFlow = g_Flow.Register(&GameFlowService::Instance());
    FrontendMan::g_iBlock[0] = FrontendMan::g_iBlock[1] = 0;
    net::gamer.Get()->GetBuddyList()->Create(Text("pal").Get(), net::tBuddy::kFlag_Accepted);
    Pump(4);
  }
  void TearDown() override {
    UPU::Reset();
    net::session.Kill();
    PumpUntil([] { return net::session.IsDead(); });
    net::session.Done();
    g_Flow.Register(m_pOldFlow);
    g_OnlineFrontEnd.Register(m_pOldHooks);
    FrontendMan::g_iBlock[0] = FrontendMan::g_iBlock[1] = 0;
    SocialFixture::TearDown();
    m_pFlow = nullptr;
  }
  static void Pump(int count) {
    for (int i = 0; i < count; ++i) net::Update();
  }
  // Logic steps: the acceptance, the clock, the network layer, then the
  // game flow's part, played here: a pending request to go to the front end
  // is taken (noted) and the flow is in the front end by the next step.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) {
      UPU::Update();
      TestNow() += 100;
      net::Update();
      if (m_pFlow->m_nRequest != GameFlow::kRequest_None) {
        m_taken.push_back(m_pFlow->m_nRequest);
        if (m_pFlow->m_nRequest == GameFlow::kRequest_Frontend) m_pFlow->m_nState = GameFlow::kState_Frontend;
        m_pFlow->m_nRequest = GameFlow::kRequest_None;
      }
    }
  }
  // A published match with its play and clan modes, and an invitation to
  // it from "pal".
  static net::hMatch Match(int32_t playMode, int32_t clanMode) {
    net::hDataDesc desc = WiFiData::GetHostDataDesc();
    net::hMatch match(net::tMatch::Create(desc.Get()));
    net::hDataPage page = match.GetDataPage();
    page.SetSint32("aPlayMode", playMode);
    page.SetSint32("aClanMode", clanMode);
    return match;
  }
  static net::hEvent Invitation() {
    net::tEvent* p = net::tEvent::Create(net::tEvent::kCode_Minvite, Text("pal").Get(), nullptr);
    net::gamer.Get()->Deliver(p);
    return net::hEvent(p);
  }
  // Starts the acceptance, answers Yes and steps until the session has
  // joined and waits for its greeting.
  void AcceptAndJoin(const net::hMatch& match) {
    UPU::Maccept(Invitation(), match);
    EXPECT_EQ(TopAlert(), "req Maccept pal");
    Answer(1);
    Steps(1);
    EXPECT_EQ(TopAlert(), "Net.Pen.Maccept");
    EXPECT_EQ(FrontendMan::g_iBlock[0], 1);
    EXPECT_EQ(FrontendMan::g_iBlock[1], 1);
    for (int i = 0; i < 32 && !(net::session.IsValid() && !net::session.IsBusy()); ++i) Steps(1);
    ASSERT_TRUE(net::session.IsValid());
    ASSERT_FALSE(net::session.IsDead());
    Steps(2);
    ASSERT_TRUE(UPU::IsBusy());
  }
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < m_pManager->GetStackSize(); ++i) names.push_back(m_pManager->GetStackEntry(i)->GetName());
    return names;
  }

  RecordingHooks m_hooks;
  ZymPtr<GameFlow> m_pFlow;
  // The requests the game flow took, in order.
  std::vector<uint32_t> m_taken;
  IOnlineFrontEnd* m_pOldHooks = nullptr;
  IGameFlow* m_pOldFlow = nullptr;
};

TEST_F(MatchAcceptanceTest, TheModeFollowsThePublishedPlayAndClanModes) {
  struct Case {
    int32_t m_play;
    int32_t m_clan;
    std::vector<int32_t> m_resets;
  };
  // Leaving the running match first resets to 5; an unknown clan mode keeps
  // it there.
  const Case cases[] = {
      {0, 2, {5, 0}}, {1, 0, {5, 1}}, {1, 1, {5, 3}}, {1, 2, {5, 2}}, {1, 7, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_play) + " " + std::to_string(c.m_clan));
    m_hooks.m_resets.clear();
    AcceptAndJoin(Match(c.m_play, c.m_clan));
    EXPECT_EQ(m_hooks.m_resets, c.m_resets);
    EXPECT_TRUE(m_hooks.m_bHold);
    m_lobby.m_inbox[kHost].push_back(Greeting(kPeerA));
    for (int i = 0; i < 16 && UPU::IsBusy(); ++i) Steps(1);
    EXPECT_FALSE(UPU::IsBusy());
    net::session.Kill();
    PumpUntil([] { return net::session.IsDead(); });
    net::session.Done();
  }
}

TEST_F(MatchAcceptanceTest, OnlyTheHostsGreetingOfThisGamerRebuildsTheScreensDownToTheLobby) {
  // In a game: the acceptance asks for the front end and waits for it.
  m_pFlow->m_nState = GameFlow::kState_InGame;
  AcceptAndJoin(Match(1, 0));
  EXPECT_EQ(m_taken, (std::vector<uint32_t>{GameFlow::kRequest_Frontend}));
  // The invitation was answered and left the inbox.
  net::tEventIter events;
  events.Init(net::gamer);
  EXPECT_TRUE(events.Null());

  // The host greets another player; another member forges a greeting of
  // this gamer. Each is consumed, one a step, and the wait goes on.
  m_lobby.m_inbox[kHost].push_back(Greeting(kPeerB));
  m_lobby.m_inbox[kPeerB].push_back(Greeting(kPeerA));
  Pump(2);
  Steps(4);
  EXPECT_TRUE(UPU::IsBusy());
  EXPECT_EQ(TopAlert(), "Net.Pen.Maccept");
  EXPECT_EQ(m_pManager->GetStackSize(), 0);
  EXPECT_FALSE(net::session.RecvMessage(128, 128).IsValid());

  m_lobby.m_inbox[kHost].push_back(Greeting(kPeerA));
  for (int i = 0; i < 16 && UPU::IsBusy(); ++i) Steps(1);
  EXPECT_FALSE(UPU::IsBusy());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_EQ(FrontendMan::g_iBlock[0], 0);
  EXPECT_EQ(FrontendMan::g_iBlock[1], 0);
  EXPECT_TRUE(m_hooks.m_bHold);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"NewMain", "connection choice", "online hub", "open lobby"}));
}

TEST_F(MatchAcceptanceTest, WhileTheGameLoadsTheAcceptanceWaitsThenLeavesTheCredits) {
  m_pFlow->m_nState = GameFlow::kState_LoadingFrontend;
  UPU::Maccept(Invitation(), Match(0, 0));
  Answer(1);
  Steps(8);
  // Neither the front end, a game nor the credits: nothing asked, no join.
  EXPECT_TRUE(UPU::IsBusy());
  EXPECT_TRUE(m_taken.empty());
  EXPECT_FALSE(net::session.IsValid());
  m_pFlow->m_nState = GameFlow::kState_Credits;
  for (int i = 0; i < 8 && !net::session.IsValid(); ++i) Steps(1);
  EXPECT_EQ(m_taken, (std::vector<uint32_t>{GameFlow::kRequest_Frontend}));
  EXPECT_TRUE(net::session.IsValid());
  EXPECT_EQ(m_hooks.m_resets, (std::vector<int32_t>{5, 0}));
}

TEST_F(MatchAcceptanceTest, ASessionThatDiesEndsInTheErrorWithInputAndHoldGivenBack) {
  AcceptAndJoin(Match(0, 0));
  net::session.Kill();
  for (int i = 0; i < 16 && TopAlert() == "Net.Pen.Maccept"; ++i) Steps(1);
  EXPECT_EQ(TopAlert(), "err Maccept pal");
  EXPECT_FALSE(m_hooks.m_bHold);
  EXPECT_EQ(FrontendMan::g_iBlock[0], 0);
  EXPECT_EQ(FrontendMan::g_iBlock[1], 0);
  EXPECT_FALSE(net::session.IsValid());
  Answer(1);
  Steps(1);
  EXPECT_FALSE(UPU::IsBusy());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_EQ(m_pManager->GetStackSize(), 0);
}

}  // namespace
}  // namespace accept
}  // namespace socialtest
