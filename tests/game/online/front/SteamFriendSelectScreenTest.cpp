// The friend picker driven headless against the in-process hub, where the
// other clients signed in are the local user's friends, all playing this
// game: friends listed by name without regard to case, "Invite" enabled
// only while a friend is picked, a friend going offline greyed out and
// unpicked at the next refresh, and "Invite" inviting the picked friends
// into the lobby, marking the lobby's invitations sent and going back.
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/online/front/OnlineFrontTestSupport.h"
#include "game/steamservice/SteamServiceTestSupport.h"
#include "online/SteamFriendSelectScreen.h"
#include "online/SteamLobbyScreen.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

namespace {

using Picker = SteamFriendSelectScreen;

class SteamFriendSelectScreenTest : public fronttest::AliceScreensFixture {
 protected:
  void SetUp() override {
    fronttest::AliceScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const char* pName : {"carl", "Bert", "anna"})
      m_Friends.push_back(std::make_unique<onlinetest::Peer>(*m_Online.hub, pName));
    Settle(10);
    SteamLobbyScreen::InvitationsSent(false);
  }
  void TearDown() override {
    SteamLobbyScreen::State() = SteamLobbyScreen::Module();
    m_Friends.clear();
    fronttest::AliceScreensFixture::TearDown();
  }
  void Settle(int steps) {
    for (int i = 0; i < steps; ++i) {
      FramePeers(m_Friends, *m_pAlice);
      Run(1);
    }
  }
  Picker* Push() { return PushScreen<Picker>(); }
  static std::vector<std::string> Names(const Picker& picker) {
    std::vector<std::string> out;
    for (const auto& f : picker.GetFriends()) out.push_back(f.m_strName.c_str());
    return out;
  }
  static const Picker::FriendInfo* Find(const Picker& picker, const char* pName) {
    for (const auto& f : picker.GetFriends())
      if (f.m_strName == pName) return &f;
    return nullptr;
  }

  std::vector<std::unique_ptr<onlinetest::Peer>> m_Friends;
};

TEST(SteamFriendSelectOrder, NamesCompareWithoutRegardToCase) {
  auto info = [](const char* pName) {
    Picker::FriendInfo f;
    f.m_strName = XString(pName);
    return f;
  };
  EXPECT_TRUE(Picker::FriendSortPred(info("anna"), info("Bert")));
  EXPECT_FALSE(Picker::FriendSortPred(info("Bert"), info("anna")));
  EXPECT_TRUE(Picker::FriendSortPred(info("bert"), info("Bertha")));
  EXPECT_FALSE(Picker::FriendSortPred(info("ANNA"), info("anna")));
  EXPECT_FALSE(Picker::FriendSortPred(info("anna"), info("ANNA")));
}

TEST_F(SteamFriendSelectScreenTest, FriendsSortedInviteOnlyWhilePickedAndOfflineFriendsUnpicked) {
  Picker* pPicker = Push();
  ASSERT_NE(pPicker, nullptr);
  EXPECT_EQ(Names(*pPicker), std::vector<std::string>({"anna", "Bert", "carl"}));
  for (const auto& f : pPicker->GetFriends()) EXPECT_EQ(f.m_uStatus, (uint32_t)Picker::kStatus_PlayingThis);
  // The menu: "Invite" first, then one item per friend.
  ASSERT_NE(pPicker->GetMenu(), nullptr);
  EXPECT_EQ(pPicker->GetMenu()->CountItems(), 4u);
  ASSERT_NE(pPicker->GetInviteItem(), nullptr);
  Settle(1);
  EXPECT_FALSE(pPicker->GetInviteItem()->IsEnabled());

  const uint64_t anna = Find(*pPicker, "anna")->m_uId;
  const uint64_t carl = Find(*pPicker, "carl")->m_uId;
  pPicker->OnClickFriend(anna);
  Settle(1);
  EXPECT_EQ(pPicker->GetPickedCount(), 1u);
  EXPECT_TRUE(pPicker->GetInviteItem()->IsEnabled());
  pPicker->OnClickFriend(anna);
  Settle(1);
  EXPECT_EQ(pPicker->GetPickedCount(), 0u);
  EXPECT_FALSE(pPicker->GetInviteItem()->IsEnabled());

  // Carl is picked and goes offline: the next refresh greys him out and
  // unpicks him; he cannot be picked again.
  pPicker->OnClickFriend(carl);
  ASSERT_EQ(pPicker->GetPickedCount(), 1u);
  m_Friends.erase(m_Friends.begin());
  Settle((int)(Picker::kRefreshMs / 16) + 20);
  EXPECT_EQ(Find(*pPicker, "carl")->m_uStatus, (uint32_t)Picker::kStatus_Offline);
  EXPECT_FALSE(Find(*pPicker, "carl")->m_bPicked);
  EXPECT_EQ(pPicker->GetPickedCount(), 0u);
  ASSERT_NE(Find(*pPicker, "carl")->m_pItem, nullptr);
  EXPECT_FALSE(Find(*pPicker, "carl")->m_pItem->IsEnabled());
  pPicker->OnClickFriend(carl);
  EXPECT_EQ(pPicker->GetPickedCount(), 0u);
  EXPECT_FALSE(pPicker->GetInviteItem()->IsEnabled());
}

TEST_F(SteamFriendSelectScreenTest, InviteSendsThePickedFriendsIntoTheLobbyAndReturns) {
  m_Online.Host(*m_pAlice, 4);
  m_pAlice->Use();
  Picker* pPicker = Push();
  ASSERT_NE(pPicker, nullptr);
  const uint64_t anna = Find(*pPicker, "anna")->m_uId;
  pPicker->OnClickFriend(anna);
  Settle(1);
  const size_t depth = Stack().size();
  pPicker->OnInvite();
  Settle(5);
  EXPECT_TRUE(SteamLobbyScreen::State().m_bInvitationsSent);
  EXPECT_EQ(Stack().size(), depth - 1);
  // Anna, and only she, holds the invitation.
  onlinetest::Peer* pAnna = m_Friends.back().get();
  ASSERT_EQ(pAnna->Id(), anna);
  ASSERT_TRUE(
      onlinetest::RunUntil({m_pAlice.get(), pAnna}, [&] { return pAnna->Steam().GetNumGameInvitations() == 1; }));
  EXPECT_EQ(pAnna->Steam().GetInvitationLobbyID(0), m_pAlice->Steam().GetLobbyID());
  EXPECT_EQ(m_Friends[1]->Steam().GetNumGameInvitations(), 0u);
}

}  // namespace
