// The leaderboards' table in a menu: the players count, the title row with
// its five columns, and one row per shown entry with the rank, the player's
// Steam name and the score; the friends style shows the rows of its page.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/frontend/TextTestSupport.h"
#include "game/steamservice/SteamServiceTestSupport.h"
#include "steamservice/SteamLeaderboards.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TextMenuItem.h"

namespace {

using SL = SteamLeaderboards;

// Combines two fixtures: the text fixture is the base, and the hub is a member whose SetUp and
// TearDown gtest does not call, so they are called by hand here. The hub comes up second and goes
// down first.
class LeaderboardTableTest : public texttest::TextFixture {
 protected:
  void SetUp() override {
    texttest::TextFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it is checked before
    // building on it.
    if (HasFatalFailure()) return;
    m_Online.SetUp();
    SL::Reset();
    LoadTexts({{"FEText.NumPlayers", "Players:"},
               {"FEText.Rank", "Rank"},
               {"FEText.PlayerName", "Name"},
               {"FEText.Score", "Score"}});
    m_pTop = MakeTop("Top");
  }
  void TearDown() override {
    // The leaderboards keep their state in statics, which would otherwise carry over into the next
    // test.
    SL::Reset();
    m_Online.TearDown();
    texttest::TextFixture::TearDown();
  }
  ScrolledMenu* MakeMenu() {
    ZymPtr<ScrolledMenu> pMenu =
        ScrolledMenu::Create("Results", XVector3{0.0f, 0.0f, 0.0f}, false, 250.0f, kTextJustification_Left, 23, m_pTop);
    EXPECT_TRUE(pMenu);
    return pMenu.Get();
  }
  // Each item: identifier, then its column texts joined by "|".
  static std::vector<std::string> Items(ScrolledMenu* pMenu) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < pMenu->CountItems(); ++i) {
      BaseMenuItem* p = pMenu->GetItem(i);
      std::string line = p->GetIdentifier().c_str();
      if (auto* pRow = dynamic_cast<TabularTextItem*>(p)) {
        // Empty columns still add their separator, so "sName|1||alice||90" stands for the columns
        // "1", "", "alice", "" and "90". Items that are neither rows nor texts give just their
        // identifier, as "Pad" does.
        for (uint32_t c = 0; c < 5; ++c) line += std::string("|") + pRow->GetString(c).c_str();
      } else if (auto* pText = dynamic_cast<TextMenuItem*>(p); pText && pText->GetText()) {
        line += std::string(" ") + pText->GetText()->GetText().c_str();
      }
      out.push_back(line);
    }
    return out;
  }
  onlinetest::HubPart m_Online;
  BaseWindow* m_pTop = nullptr;
};

}  // namespace

TEST_F(LeaderboardTableTest, TheTableShowsRanksNamesAndScoresOfThePage) {
  onlinetest::Peer alice(*m_Online.hub, "alice");
  onlinetest::Peer bob(*m_Online.hub, "bob");
  // The leaderboard calls are static and act for the current client, so each one is preceded by
  // the Use() of the player meant.
  alice.Use();
  SL::RetrieveLeaderboardData();
  ASSERT_TRUE(onlinetest::RunUntil({&alice, &bob}, [] { return SL::AreAllLeaderboardsRetrieved(); }));
  bob.Use();
  // Bob's lower score goes up first, so the expected order, alice with 90 before bob with 70,
  // cannot come from the order of uploading.
  SL::UploadRuvaLeaderboardScore(6, 1, 70);
  alice.Use();
  SL::UploadRuvaLeaderboardScore(6, 1, 90);
  // Waits until the hub's store holds both entries; a page fetched sooner could miss one and show
  // fewer than two players.
  ASSERT_TRUE(onlinetest::RunUntil(
      {&alice, &bob}, [&] { return m_Online.store->BoardCount(SL::GetHandle(SL::BoardOf(6, 1, 1))) == 2; }));
  alice.Use();
  SL::GetNewLeaderboard(SL::BoardOf(6, 1, 1), SL::kStyle_Global, 1, 10);
  ASSERT_TRUE(onlinetest::RunUntil({&alice}, [] { return SL::IsLeaderboardDisplayReady(); }));
  ScrolledMenu* pMenu = MakeMenu();
  ASSERT_NE(nullptr, pMenu);
  SL::FillResultsScreen(pMenu);
  const std::vector<std::string> expected = {
      "Players Players: 2", "Pad", "sTitle|Rank||Name||Score", "Pad", "sName|1||alice||90", "sName|2||bob||70"};
  EXPECT_EQ(expected, Items(pMenu));
  // Item 5 is the last of the six expected, bob's row.
  EXPECT_EQ((XColor4ub{255, 255, 225, 255}), pMenu->GetItem(5)->GetColour());
  EXPECT_FALSE(pMenu->HasActiveChild());
  // A second fill replaces the table.
  SL::FillResultsScreen(pMenu);
  EXPECT_EQ(expected, Items(pMenu));
}
