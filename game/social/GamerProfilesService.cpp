#include "social/GamerProfilesService.h"

#include "net/hGamer.h"
#include "net/hPublicProfile.h"
#include "net/net.h"
#include "net/tGamer.h"
#include "social/UserProfileUtils.h"

namespace {

// The medals a box shows per row.
constexpr uint32_t kMedals = 6;

// The public profile of the gamer a view holds; empty for a number no view
// holds.
net::hPublicProfile ProfileOf(uint64_t gamer) {
  net::hPublicProfile profile;
  profile.Init(UserProfileUtils::FindViewedGamer(gamer));
  return profile;
}

}  // namespace

GamerProfilesService& GamerProfilesService::Instance() {
  static GamerProfilesService s_service;
  return s_service;
}

bool GamerProfilesService::IsLocalGamer(uint64_t gamer) {
  const net::hGamer viewed = UserProfileUtils::FindViewedGamer(gamer);
  return viewed.IsValid() && viewed.Get() == net::gamer.Get();
}

bool GamerProfilesService::GetOfflineMedal(uint64_t gamer, uint32_t index) {
  return index < kMedals && ProfileOf(gamer).GetOfflineMedal((int32_t)index);
}

bool GamerProfilesService::GetNetworkMedal(uint64_t gamer, uint32_t index) {
  return index < kMedals && ProfileOf(gamer).GetNetworkMedal((int32_t)index);
}

double GamerProfilesService::GetLatitude(uint64_t gamer) { return ProfileOf(gamer).GetLatitude(); }

double GamerProfilesService::GetLongitude(uint64_t gamer) { return ProfileOf(gamer).GetLongitude(); }

void GamerProfilesService::UploadLocation(uint64_t gamer, double latitude, double longitude) {
  net::hPublicProfile profile = ProfileOf(gamer);
  profile.SetLatitude(latitude);
  profile.SetLongitude(longitude);
  profile.Upload();
}

bool GamerProfilesService::IsUploadBusy(uint64_t gamer) { return ProfileOf(gamer).IsBusy(); }
