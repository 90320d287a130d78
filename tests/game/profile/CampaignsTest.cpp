#include "ProfileStoreTestSupport.h"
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
  static std::vector<uint32_t> s_pending;
  s_pending.clear();
  g_ProfileHooks.SetPendingMovie = [](uint32_t movie) { s_pending.push_back(movie); };
  Campaigns::TriggerCampaignMovie(5);
  Campaigns::TriggerCampaignMovie(5);
  Campaigns::TriggerCampaignMovie(3);
  Campaigns::TriggerCampaignMovie(30);
  Campaigns::TriggerCampaignMovie(35);
  EXPECT_EQ(s_pending, (std::vector<uint32_t>{2, 7}));
  EXPECT_TRUE(UserProfileMan::HasPlayedCampaignMovie(2));
  EXPECT_TRUE(UserProfileMan::HasPlayedCampaignMovie(7));
  EXPECT_FALSE(UserProfileMan::HasPlayedCampaignMovie(1));
}
