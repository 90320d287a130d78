// What the front-end manager asks of the online area: a chat manager for
// the chat screens, made by its class and handed over uninitialised with
// the caller's reference; and the local gamer's event inbox for the
// new-message notice: its revision, and whether an event is unread.
#include <gtest/gtest.h>

#include "game/match/MatchTestSupport.h"
#include "game/net/NetTestSupport.h"
#include "game/net/ScriptedLobby.h"
#include "net/hAccount.h"
#include "net/hEvent.h"
#include "net/net.h"
#include "net/tEvent.h"
#include "net/tGamer.h"
#include "net/tTask.h"
#include "online/ChatMan.h"
#include "online/OnlineService.h"

namespace {

using nettest::Text;

// The game's classes, made by their identifiers as in the game, and the
// network layer up over a scripted lobby on the engine's own clock: the
// community classes' gates remember the times they let attempts through,
// so a clock of the test's own would hold up the tests after this one.
class OnlineFrontEndEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    matchtest::StartEngine();
    g_LobbyService.Register(&m_lobby);
    net::Startup(1);
    for (int i = 0; i < 64 && !net::matron.Get()->IsInState(net::tTask::kState_Open); ++i) net::Update();
    ASSERT_TRUE(net::matron.Get()->IsInState(net::tTask::kState_Open));
  }
  void TearDown() override {
    net::gamer.Done();
    net::Shutdown();
    for (int i = 0; i < 256 && !net::matron.IsDead(); ++i) net::Update();
    EXPECT_TRUE(net::matron.IsDead());
    g_LobbyService.Register(nullptr);
  }

  nettest::ScriptedLobby m_lobby;
};

TEST_F(OnlineFrontEndEntriesTest, AChatManagerComesUninitialisedWithTheCallersReference) {
  TaskObject* pTask = OnlineService::Instance().CreateChatManager();
  ASSERT_NE(pTask, nullptr);
  ChatMan* pChat = dynamic_cast<ChatMan*>(pTask);
  ASSERT_NE(pChat, nullptr);
  EXPECT_EQ(pTask->GetRefCount(), 1u);
  EXPECT_EQ(ChatMan::c_pTheInstance, pChat);
  EXPECT_EQ(pChat->GetIndicator(), nullptr);
  EXPECT_EQ(pChat->GetNumStatements(), 0u);
  pTask->Release();
  EXPECT_EQ(ChatMan::c_pTheInstance, nullptr);
}

TEST_F(OnlineFrontEndEntriesTest, TheNoticeReadsTheLocalGamersInbox) {
  OnlineService& s = OnlineService::Instance();
  // Without a local gamer there is no inbox.
  EXPECT_EQ(s.GetInboxRevision(), 0u);
  EXPECT_FALSE(s.HasUnreadInboxEvents());

  // The local gamer stands for a user whose account is not signed in:
  // its inbox is there at once, and nothing here steps it.
  net::hAccount account;
  account.Init(Text("max"), net::hString());
  net::gamer.Init(account);
  net::tGamer* pGamer = net::gamer.Get();
  ASSERT_NE(pGamer, nullptr);
  EXPECT_FALSE(s.HasUnreadInboxEvents());
  net::tEvent* pOlder = net::tEvent::Create(net::tEvent::kCode_Binvite, Text("ada").Get(), nullptr);
  net::tEvent* pNewer = net::tEvent::Create(net::tEvent::kCode_Cleft, Text("ben").Get(), Text("owls").Get());
  pGamer->Deliver(pOlder);
  pGamer->Deliver(pNewer);
  EXPECT_TRUE(s.HasUnreadInboxEvents());
  // Every event is looked at, not only the newest.
  net::hEvent(pNewer).MarkAsRead();
  EXPECT_TRUE(s.HasUnreadInboxEvents());
  net::hEvent(pOlder).MarkAsRead();
  EXPECT_FALSE(s.HasUnreadInboxEvents());

  // The revision is the gamer's: a message to the gamer raises it.
  const uint32_t revision = s.GetInboxRevision();
  pGamer->HandleMessage(nullptr);
  EXPECT_EQ(s.GetInboxRevision(), revision + 1);
  EXPECT_NE(s.GetInboxRevision(), 0u);
  net::gamer.Done();
  EXPECT_EQ(s.GetInboxRevision(), 0u);
  EXPECT_FALSE(s.HasUnreadInboxEvents());
}

}  // namespace
