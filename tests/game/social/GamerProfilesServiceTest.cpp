// The medal and location boxes' questions answered from the network layer's
// public profiles: a viewed gamer's medals and location, the local gamer
// recognised through its view, the profile editor's view number of the
// local gamer, a location written and uploaded, and a number no view holds
// answering nothing.
#include <gtest/gtest.h>

#include "SocialTestSupport.h"
#include "net/hAccount.h"
#include "net/hGamer.h"
#include "net/hPublicProfile.h"
#include "social/GamerProfilesService.h"
#include "social/UserProfileUtils.h"

namespace socialtest {
namespace profiles {
namespace {

using UPU = UserProfileUtils;

class GamerProfilesServiceTest : public SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    if (HasFatalFailure()) return;
    SignInLocal("Rex");
    if (HasFatalFailure()) return;
    UPU::Reset();
  }
  void TearDown() override {
    UPU::Reset();
    SocialFixture::TearDown();
  }
  GamerProfilesService& Service() { return GamerProfilesService::Instance(); }
};

TEST_F(GamerProfilesServiceTest, AViewedGamersMedalsAndLocationComeFromItsPublicProfile) {
  const uint64_t local = UPU::HoldViewedGamer(net::gamer);
  net::hAccount account;
  account.Init(Text("Sue"), net::hString());
  net::hGamer sue;
  sue.Init(account);
  ASSERT_TRUE(PumpUntil([&] { return !sue.IsBusy(); }, 64, 100));
  const uint64_t other = UPU::HoldViewedGamer(sue);

  EXPECT_TRUE(Service().IsLocalGamer(local));
  EXPECT_FALSE(Service().IsLocalGamer(other));
  EXPECT_FALSE(Service().IsLocalGamer(0));
  EXPECT_FALSE(Service().IsLocalGamer(other + 100));

  net::hPublicProfile profile;
  profile.Init(net::gamer);
  ASSERT_TRUE(profile.IsValid());
  profile.SetOfflineMedal(2, true);
  profile.SetNetworkMedal(5, true);
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(Service().GetOfflineMedal(local, i), i == 2) << i;
    EXPECT_EQ(Service().GetNetworkMedal(local, i), i == 5) << i;
    EXPECT_FALSE(Service().GetOfflineMedal(other, i)) << i;
  }
  // Only six medals a row are asked about.
  profile.SetOfflineMedal(6, true);
  EXPECT_FALSE(Service().GetOfflineMedal(local, 6));
  EXPECT_FALSE(Service().GetOfflineMedal(other + 100, 2));

  // A new location is written and uploaded; the upload runs, then ends.
  Service().UploadLocation(local, 51.5, -0.125);
  EXPECT_EQ(profile.GetLatitude(), 51.5);
  EXPECT_EQ(profile.GetLongitude(), -0.125);
  EXPECT_EQ(Service().GetLatitude(local), 51.5);
  EXPECT_EQ(Service().GetLongitude(local), -0.125);
  EXPECT_TRUE(Service().IsUploadBusy(local));
  EXPECT_TRUE(PumpUntil([&] { return !Service().IsUploadBusy(local); }, 64, 100));
  EXPECT_EQ(Service().GetLatitude(other), 0.0);
  EXPECT_EQ(Service().GetLatitude(other + 100), 0.0);
  // Nothing to upload for a number no view holds.
  Service().UploadLocation(other + 100, 1.0, 2.0);
  EXPECT_FALSE(Service().IsUploadBusy(other + 100));

  UPU::ReleaseViewedGamer(other);
  UPU::ReleaseViewedGamer(local);
  EXPECT_FALSE(Service().IsLocalGamer(local));
  EXPECT_TRUE(PumpUntil([&] { return sue.IsDead(); }, 64, 100));
}

// The profile editor's number for the signed-in gamer is a view's number,
// as the boxes take it (not its network id): it reaches the gamer's public
// profile, is handed out again while the gamer stays, is held anew once the
// views were let go, and is 0 once no gamer is signed in.
TEST_F(GamerProfilesServiceTest, TheLocalGamersViewNumberReachesItsPublicProfile) {
  const uint64_t view = Service().GetLocalGamerView();
  ASSERT_NE(view, 0u);
  EXPECT_NE(view, Service().GetLocalGamer());
  EXPECT_EQ(UPU::FindViewedGamer(view).Get(), net::gamer.Get());
  EXPECT_TRUE(Service().IsLocalGamer(view));
  EXPECT_FALSE(Service().IsLocalGamer(Service().GetLocalGamer()));
  net::hPublicProfile profile;
  profile.Init(net::gamer);
  ASSERT_TRUE(profile.IsValid());
  profile.SetOfflineMedal(3, true);
  EXPECT_TRUE(Service().GetOfflineMedal(view, 3));
  EXPECT_FALSE(Service().GetOfflineMedal(Service().GetLocalGamer(), 3));
  EXPECT_EQ(Service().GetLocalGamerView(), view);

  UPU::Reset();
  const uint64_t again = Service().GetLocalGamerView();
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, view);
  EXPECT_TRUE(Service().IsLocalGamer(again));

  net::gamer.Done();
  EXPECT_EQ(Service().GetLocalGamerView(), 0u);
}

// The medal notice's and the profile editor's uploads for the signed-in
// gamer named by its network id: newly earned medals are set (never
// cleared) in its public profile and uploaded; the flag is saved to its
// shared file, which this network layer's storage never takes, so the
// upload starts and then fails; no other gamer is reached.
TEST_F(GamerProfilesServiceTest, TheLocalGamersMedalsAndFlagAreUploadedUnderItsId) {
  const uint64_t me = Service().GetLocalGamer();
  ASSERT_NE(me, 0u);
  EXPECT_EQ(me, net::gamer.GetId());

  net::hPublicProfile profile;
  profile.Init(net::gamer);
  ASSERT_TRUE(profile.IsValid());
  profile.SetOfflineMedal(0, true);
  EXPECT_FALSE(Service().UploadPublicMedals(me + 1, 0x3Fu, 0x3Fu));
  EXPECT_FALSE(Service().UploadPublicMedals(0, 0x3Fu, 0x3Fu));
  EXPECT_FALSE(profile.GetOfflineMedal(1));
  ASSERT_TRUE(Service().UploadPublicMedals(me, 0x24u, 0x01u));
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(profile.GetOfflineMedal(i), i == 0 || i == 2 || i == 5) << i;
    EXPECT_EQ(profile.GetNetworkMedal(i), i == 0) << i;
  }
  EXPECT_TRUE(Service().IsPublicProfileBusy(me));
  EXPECT_FALSE(Service().IsPublicProfileBusy(me + 1));
  EXPECT_TRUE(PumpUntil([&] { return !Service().IsPublicProfileBusy(me); }, 64, 100));

  const uint8_t flag[] = {1, 2, 3, 4};
  EXPECT_FALSE(Service().StartFlagUpload(nullptr, 4));
  ASSERT_TRUE(Service().StartFlagUpload(flag, sizeof(flag)));
  EXPECT_TRUE(PumpUntil([&] { return !Service().IsFlagUploadBusy(); }, 64, 100));
  EXPECT_TRUE(Service().HasFlagUploadFailed());
  Service().ReleaseFlagUpload();

  // Signed out: no local gamer, nothing starts.
  net::gamer.Done();
  EXPECT_EQ(Service().GetLocalGamer(), 0u);
  EXPECT_FALSE(Service().UploadPublicMedals(me, 1u, 0u));
  EXPECT_FALSE(Service().StartFlagUpload(flag, sizeof(flag)));
}

}  // namespace
}  // namespace profiles
}  // namespace socialtest
