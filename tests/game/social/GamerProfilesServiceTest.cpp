// The medal and location boxes' questions answered from the network layer's
// public profiles: a viewed gamer's medals and location, the local gamer
// recognised through its view, a location written and uploaded, and a
// number no view holds answering nothing.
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

}  // namespace
}  // namespace profiles
}  // namespace socialtest
