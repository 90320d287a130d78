/*
 * Looks up credits and movie numbers by campaign index, and queues a campaign's movie at most once
 * per profile.
 */
#include "profile/Campaigns.h"

#include "flow/api/IGameFlow.h"
#include "profile/UserProfileMan.h"

uint32_t Campaigns::GetCampaignCredits(uint8_t campaign) {
  if (campaign >= kNumCampaigns) return 0;
  if (campaign == 29) return 1000;
  if (campaign == 5 || campaign == 11 || campaign == 17 || campaign == 23) return 100;
  return 20;
}

uint32_t Campaigns::GetCampaignMovie(uint32_t campaign) {
  // Every fifth campaign from 0 to 30 has a movie, numbered from 1.
  if (campaign > 30 || campaign % 5 != 0) return 0;
  // Campaign 10 gives 10 / 5 + 1 = 3; adding 1 keeps 0 free to mean no movie.
  return campaign / 5 + 1;
}

void Campaigns::TriggerCampaignMovie(uint32_t campaign) {
  const uint32_t movie = GetCampaignMovie(campaign);
  if (movie == 0 || UserProfileMan::HasPlayedCampaignMovie(movie)) return;
  g_Flow->SetPendingMovie(movie);
  UserProfileMan::SetCampaignMoviePlayed(movie, true);
}
