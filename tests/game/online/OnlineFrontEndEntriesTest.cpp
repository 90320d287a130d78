// What the front-end manager asks of the online area: a chat manager for
// the chat screens, made by its class and handed over uninitialised with
// the caller's reference; and the local gamer's event inbox for the
// new-message notice: its revision, and whether an event is unread.
#include <gtest/gtest.h>

#include "MatchTestSupport.h"
#include "game/net/CommunityTestSupport.h"
#include "net/hEvent.h"
#include "net/net.h"
#include "net/tEvent.h"
#include "net/tGamer.h"
#include "online/ChatMan.h"
#include "online/OnlineService.h"

namespace {

using nettest::Text;

class OnlineFrontEndEntriesTest : public nettest::CommunityFixture {
 protected:
  // The game's classes, made by their identifiers as in the game.
  void SetUp() override {
    matchtest::StartEngine();
    CommunityFixture::SetUp();
  }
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

  net::gamer = OpenGamer("max");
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

  // A deletion raises the gamer's revision once its gate lets it pass.
  const uint32_t revision = s.GetInboxRevision();
  net::gamer.Remove(net::hEvent(pOlder));
  EXPECT_TRUE(PumpUntil([&] { return s.GetInboxRevision() != revision; }, 64, 100));
  EXPECT_EQ(s.GetInboxRevision(), revision + 1);
  EXPECT_EQ(s.GetInboxRevision(), net::gamer.GetRevision());
  net::gamer.Done();
  EXPECT_EQ(s.GetInboxRevision(), 0u);
  EXPECT_FALSE(s.HasUnreadInboxEvents());
}

}  // namespace
