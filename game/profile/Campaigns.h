// Campaigns: the credits each of the 30 campaigns gives when completed, and
// the campaign movies, each shown once per profile.
#pragma once

#include <cstdint>

class Campaigns {
 public:
  static constexpr uint32_t kNumCampaigns = 30;

  // 0 above campaign 29.
  static uint32_t GetCampaignCredits(uint8_t campaign);
  // The movie of a campaign (0 for none).
  static uint32_t GetCampaignMovie(uint32_t campaign);
  // For a campaign with a movie not yet shown to the current profile: the
  // movie becomes the game flow's pending movie and is marked shown.
  static void TriggerCampaignMovie(uint32_t campaign);
};
