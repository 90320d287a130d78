// The leaderboards screen driven headless against the in-process hub: the
// golf foyer's entry pushes it; its first view is the global first page of
// the first board; the paging buttons are disabled while a download runs
// and come back with the table; Next and Previous page, Next on the last
// page changes nothing; the scope alternates between friends and around
// the player, the period between ongoing and weekly boards.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "game/online/front/OnlineFrontTestSupport.h"
#include "game/steamservice/SteamServiceTestSupport.h"
#include "online/LeaderboardsScreen_PC.h"
#include "online/OnlineScreensService.h"
#include "screens/foyer/RuvaFoyerScreen.h"
#include "steamservice/SteamLeaderboards.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/StaticMesh.h"
#include "widgets/TabularTextItem.h"

namespace {

using SL = SteamLeaderboards;
using LS = LeaderboardsScreen_PC;

class LeaderboardsScreenTest : public fronttest::HubScreensFixture {
 protected:
  void SetUp() override {
    fronttest::HubScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    SL::Reset();
    m_UseOnline.emplace(g_OnlineScreens, &OnlineScreensService::Instance());
    m_pAlice = std::make_unique<onlinetest::Peer>(*m_Online.hub, "alice");
    m_pAlice->Use();
    SL::RetrieveLeaderboardData();
    ASSERT_TRUE(onlinetest::RunUntil({m_pAlice.get()}, [] { return SL::AreAllLeaderboardsRetrieved(); }));
    // 25 players on the ongoing skill-shot board of course 1; alice is not
    // among them.
    for (int i = 1; i <= 25; ++i) {
      bool changed;
      int32_t before, after;
      m_Online.store->Upload(SL::GetHandle(1), m_Online.store->UserAccount("p" + std::to_string(i)), 1000 - i, false,
                             &changed, &before, &after);
    }
  }
  void TearDown() override {
    m_pAlice.reset();
    m_UseOnline.reset();
    SL::Reset();
    fronttest::HubScreensFixture::TearDown();
  }
  LS* Screen() { return dynamic_cast<LS*>(m_pManager->GetActiveScreen()); }
  LS* PushFromFoyer() {
    RuvaFoyerScreen::ScreenStackPush();
    auto* pFoyer = dynamic_cast<RuvaFoyerScreen*>(m_pManager->GetActiveScreen());
    EXPECT_NE(nullptr, pFoyer);
    if (!pFoyer) return nullptr;
    Run(10);
    pFoyer->OnLeaderboards();
    return Screen();
  }
  // Frames of the client and updates of the screen until the table is
  // filled.
  bool Settle() {
    for (int i = 0; i < 2000; ++i) {
      m_pAlice->Frame();
      Run(1);
      if (Screen() && !Screen()->IsRefreshPending()) return true;
      m_pAlice->Context().WaitForMessage(1);
    }
    return false;
  }
  // The ranks in the table's rows.
  std::vector<int> Ranks() {
    std::vector<int> out;
    ScrolledMenu* pMenu = Screen() ? Screen()->GetResults() : nullptr;
    if (!pMenu) return out;
    for (uint32_t i = 0; i < pMenu->CountItems(); ++i) {
      auto* p = dynamic_cast<TabularTextItem*>(pMenu->GetItem(i));
      if (p && p->GetIdentifier() == XString("sName")) out.push_back(std::stoi(p->GetString(0).c_str()));
    }
    return out;
  }
  static std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int r = first; r <= last; ++r) out.push_back(r);
    return out;
  }
  bool PagingEnabled(bool bEnabled) {
    for (uint32_t i = 0; i < LS::kNumPagingButtons; ++i) {
      StaticMesh* p = Screen()->GetPagingButton(i);
      if (!p || p->IsEnabled() != bEnabled) return false;
    }
    return true;
  }
  std::unique_ptr<onlinetest::Peer> m_pAlice;
  std::optional<ScopedGameInterface<IOnlineScreens>> m_UseOnline;
};

}  // namespace

TEST(LeaderboardsScreenButtons, EachButtonHoldsItsOngoingAndWeeklyBoard) {
  for (uint32_t i = 0; i < LS::kNumButtons; ++i) {
    EXPECT_EQ((int32_t)(2 * i + 1), LS::c_pButtons[i].m_iOngoing);
    EXPECT_EQ((int32_t)(2 * i), LS::c_pButtons[i].m_iWeekly);
  }
  EXPECT_STREQ("FEText.Skillshot1", LS::GetLeaderboardNameMeta(0));
  EXPECT_STREQ("FEText.TimeAttack3", LS::GetLeaderboardNameMeta(6));
  EXPECT_STREQ("FEText.Keepups4", LS::GetLeaderboardNameMeta(19));
  EXPECT_STREQ("", LS::GetLeaderboardNameMeta(20));
}

TEST_F(LeaderboardsScreenTest, TheFoyerPushesItAndItsFirstViewIsTheGlobalFirstPage) {
  LS* pScreen = PushFromFoyer();
  ASSERT_NE(nullptr, pScreen);
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen", "LeaderboardsScreen_PC"}), Stack());
  EXPECT_EQ(1, pScreen->GetBoard());
  EXPECT_EQ(0u, pScreen->GetSelectedButton());
  EXPECT_TRUE(pScreen->IsOngoing());
  EXPECT_EQ(SL::kStyle_AroundPlayer, pScreen->GetScope());
  EXPECT_STREQ("FEText.ToolTipGlobal", pScreen->GetScopeCaption().c_str());
  EXPECT_STREQ("FEXText.Ongoing", pScreen->GetPeriodCaption().c_str());
  EXPECT_STREQ("FEText.Skillshot1", pScreen->GetBoardTitle().c_str());
  EXPECT_EQ(20u, pScreen->GetGridList()->GetItemCount());
  // While the download runs: the searching row, the paging buttons off.
  EXPECT_TRUE(pScreen->IsRefreshPending());
  EXPECT_TRUE(PagingEnabled(false));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Range(1, 10), Ranks());
  EXPECT_TRUE(PagingEnabled(true));
  EXPECT_FALSE(pScreen->GetResults()->HasActiveChild());
}

TEST_F(LeaderboardsScreenTest, NextAndPreviousPageAndNextOnTheLastPageChangesNothing) {
  LS* pScreen = PushFromFoyer();
  ASSERT_NE(nullptr, pScreen);
  ASSERT_TRUE(Settle());
  pScreen->ViewNextPage();
  EXPECT_TRUE(pScreen->IsRefreshPending());
  EXPECT_TRUE(PagingEnabled(false));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Range(11, 20), Ranks());
  EXPECT_TRUE(PagingEnabled(true));
  pScreen->ViewNextPage();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Range(21, 25), Ranks());

  pScreen->ViewNextPage();
  EXPECT_FALSE(pScreen->IsRefreshPending());
  EXPECT_TRUE(PagingEnabled(true));
  Settle();
  EXPECT_EQ(Range(21, 25), Ranks());

  pScreen->ViewPreviousPage();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Range(11, 20), Ranks());
  pScreen->ViewFirstPage();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Range(1, 10), Ranks());
  pScreen->ViewPreviousPage();
  EXPECT_FALSE(pScreen->IsRefreshPending());
  EXPECT_EQ(Range(1, 10), Ranks());
  pScreen->ViewLastPage();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Range(16, 25), Ranks());
}

TEST_F(LeaderboardsScreenTest, TheTogglesAlternateScopeAndPeriod) {
  LS* pScreen = PushFromFoyer();
  ASSERT_NE(nullptr, pScreen);
  ASSERT_TRUE(Settle());
  pScreen->ToggleGlobalFriends();
  EXPECT_EQ(SL::kStyle_Friends, pScreen->GetScope());
  EXPECT_STREQ("FEText.ToolTipFriends", pScreen->GetScopeCaption().c_str());
  ASSERT_TRUE(Settle());
  // Alice's friends (everyone signed in: only alice) have no scores.
  EXPECT_EQ(std::vector<int>{}, Ranks());
  pScreen->ToggleGlobalFriends();
  EXPECT_EQ(SL::kStyle_AroundPlayer, pScreen->GetScope());
  ASSERT_TRUE(Settle());
  // Alice is not on the board: the first global page instead.
  EXPECT_EQ(Range(1, 10), Ranks());

  pScreen->ToggleWeeklyOngoing();
  EXPECT_FALSE(pScreen->IsOngoing());
  EXPECT_EQ(0, pScreen->GetBoard());
  EXPECT_STREQ("FEXText.Weekly", pScreen->GetPeriodCaption().c_str());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(std::vector<int>{}, Ranks());
  pScreen->RetrieveLeaderboard2(6);
  EXPECT_EQ(12, pScreen->GetBoard());
  EXPECT_STREQ("FEText.TimeAttack3", pScreen->GetBoardTitle().c_str());
  EXPECT_EQ(6u, pScreen->GetGridList()->GetMarkedIndex());
}
