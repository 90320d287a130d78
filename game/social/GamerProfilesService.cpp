/*
 * Turns gamer numbers into network-layer handles and forwards the questions of the profile boxes
 * and screens to them. Two kinds of number arrive: view numbers, looked up through
 * UserProfileUtils, and the signed-in gamer's network id, compared with net::gamer. Profile
 * handles are built afresh for each call, so the service itself keeps just the local gamer's view
 * number and the flag's file task.
 */
#include "social/GamerProfilesService.h"

#include "net/hGamer.h"
#include "net/hPublicProfile.h"
#include "net/hString.h"
#include "net/net.h"
#include "net/tGamer.h"
#include "social/UserProfileLandViewScreen.h"
#include "social/UserProfileSchemeViewScreen.h"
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

// The public profile of the signed-in local gamer named by its id; empty
// for any other number.
net::hPublicProfile LocalProfileOf(uint64_t gamer) {
  net::hPublicProfile profile;
  // An id of 0 is refused first, since GetLocalGamer returns 0 for "nobody signed in".
  if (gamer != 0 && net::gamer.IsValid() && net::gamer.GetId() == gamer) profile.Init(net::gamer);
  return profile;
}

// The viewed gamer of the number; 0 stands for the local gamer.
net::hGamer ViewedOrLocal(uint64_t gamer) {
  const net::hGamer viewed = UserProfileUtils::FindViewedGamer(gamer);
  // Only 0 falls back to the local gamer: an unheld number such as 7 returns the invalid handle,
  // so a stale view is not mistaken for the player's own.
  return viewed.IsValid() || gamer != 0 ? viewed : net::gamer;
}

}  // namespace

GamerProfilesService& GamerProfilesService::Instance() {
  static GamerProfilesService s_service;
  return s_service;
}

bool GamerProfilesService::IsLocalGamer(uint64_t gamer) {
  const net::hGamer viewed = UserProfileUtils::FindViewedGamer(gamer);
  // The validity test comes first so that an unheld number does not count as local when no gamer
  // is signed in and both handles are empty.
  return viewed.IsValid() && viewed.Get() == net::gamer.Get();
}

bool GamerProfilesService::GetOfflineMedal(uint64_t gamer, uint32_t index) {
  // The index is checked before the profile is built; 0 to 5 pass, 6 and above give false.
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
  // The upload comes after both setters, so one upload carries the latitude and longitude
  // together.
  profile.Upload();
}

bool GamerProfilesService::IsUploadBusy(uint64_t gamer) { return ProfileOf(gamer).IsBusy(); }

bool GamerProfilesService::IsGamerValid(uint64_t gamer) { return UserProfileUtils::FindViewedGamer(gamer).IsValid(); }

XString GamerProfilesService::GetGamerName(uint64_t gamer) {
  return XString(UserProfileUtils::FindViewedGamer(gamer).GetName().GetText());
}

XString GamerProfilesService::GetGamerIcons(uint64_t gamer) {
  return UserProfileUtils::GetIcons(UserProfileUtils::FindViewedGamer(gamer).GetName());
}

void GamerProfilesService::ReleaseViewedGamer(uint64_t gamer) { UserProfileUtils::ReleaseViewedGamer(gamer); }

void GamerProfilesService::PushLandViewOf(uint64_t gamer) {
  UserProfileLandViewScreen::ScreenStackPush(ViewedOrLocal(gamer));
}

void GamerProfilesService::PushSchemeViewOf(uint64_t gamer) {
  UserProfileSchemeViewScreen::ScreenStackPush(ViewedOrLocal(gamer));
}

uint64_t GamerProfilesService::GetLocalGamer() { return net::gamer.IsValid() ? net::gamer.GetId() : 0; }

uint64_t GamerProfilesService::GetLocalGamerView() {
  if (!net::gamer.IsValid()) return 0;
  // A number whose view was released or holds another gamer fails this comparison, and a new view
  // is then held. net::gamer is known to be valid here.
  if (m_uLocalView != 0 && UserProfileUtils::FindViewedGamer(m_uLocalView).Get() == net::gamer.Get())
    return m_uLocalView;
  m_uLocalView = UserProfileUtils::HoldViewedGamer(net::gamer);
  return m_uLocalView;
}

bool GamerProfilesService::UploadPublicMedals(uint64_t gamer, uint32_t offlineBits, uint32_t networkBits) {
  net::hPublicProfile profile = LocalProfileOf(gamer);
  if (!profile.IsValid()) return false;
  for (uint32_t i = 0; i < kMedals; ++i) {
    // Bit i stands for medal i: offlineBits 5 sets medals 0 and 2, and bits from 6 up are ignored.
    // A zero bit leaves the medal as it was.
    if (offlineBits & (1u << i)) profile.SetOfflineMedal((int32_t)i, true);
    if (networkBits & (1u << i)) profile.SetNetworkMedal((int32_t)i, true);
  }
  profile.Upload();
  return true;
}

bool GamerProfilesService::IsPublicProfileBusy(uint64_t gamer) { return LocalProfileOf(gamer).IsBusy(); }

bool GamerProfilesService::StartFlagUpload(const uint8_t* pData, uint32_t size) {
  // An earlier upload is stopped and then let go before the handle is used again. This happens
  // even when the call goes on to return false, so a refused start still ends the upload before
  // it.
  m_flagFile.Kill();
  m_flagFile.Done();
  if (!net::gamer.IsValid() || !pData) return false;
  net::hString name;
  name.Init("public:\\xyzzy.ufd");
  m_flagFile.Init(net::gamer, name, pData, size);
  return true;
}

bool GamerProfilesService::IsFlagUploadBusy() { return m_flagFile.IsBusy(); }

bool GamerProfilesService::HasFlagUploadFailed() { return m_flagFile.IsDead(); }
