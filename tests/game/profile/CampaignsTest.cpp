/*
 * Checks the credits for campaign numbers 0 to 39 and that a campaign movie reaches the game flow
 * once per profile. The triggers go through the global game flow, which a recorder replaces here,
 * while the profile store remembers the movies already played.
 */
#include "ProfileStoreTestSupport.h"
#include "flow/api/GameFlowFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "profile/Campaigns.h"

using profiletest::InitedStoreFixture;

TEST(Campaigns, CompletionCredits) {
  for (uint32_t c = 0; c < 40; ++c) {
    uint32_t expected = 20;
    if (c == 5 || c == 11 || c == 17 || c == 23) expected = 100;
    if (c == 29) expected = 1000;
    if (c >= 30) expected = 0;
    EXPECT_EQ(Campaigns::GetCampaignCredits(uint8_t(c)), expected) << c;
  }
}

TEST_F(InitedStoreFixture, CampaignMoviesPlayOncePerProfile) {
  // The game flow records the movies handed to it.
  class MovieFlow : public GameFlowFallback {
   public:
    void SetPendingMovie(uint32_t movie) override { m_Pending.push_back(movie); }
    std::vector<uint32_t> m_Pending;
  } flow;
  ScopedGameInterface<IGameFlow> useFlow(g_Flow, &flow);
  Campaigns::TriggerCampaignMovie(5);
  Campaigns::TriggerCampaignMovie(5);
  Campaigns::TriggerCampaignMovie(3);
  Campaigns::TriggerCampaignMovie(30);
  Campaigns::TriggerCampaignMovie(35);
  // Five calls leave two movies, in the order they were handed over. The repeated call for
  // campaign 5 adds no entry.
  EXPECT_EQ(flow.m_Pending, (std::vector<uint32_t>{2, 7}));
  EXPECT_TRUE(UserProfileMan::HasPlayedCampaignMovie(2));
  EXPECT_TRUE(UserProfileMan::HasPlayedCampaignMovie(7));
  EXPECT_FALSE(UserProfileMan::HasPlayedCampaignMovie(1));
}
