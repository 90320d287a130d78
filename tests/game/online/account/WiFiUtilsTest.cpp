// The account service over the network layer, run by the task manager's
// frames as the game runs it: a sign-in of a fresh profile creates the
// account, fills the statistics cache and ends in one success with no
// message while the front end holds its input; a refused sign-in shows its
// error, then the disconnection, and fails; a declined sign-out cancels at
// once; a password change with no account held is acknowledged.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/GameOptions.h"
#include "data/UserProfileData.h"
#include "game/social/SocialTestSupport.h"
#include "match/WiFiStats.h"
#include "match/WiFiUtils.h"
#include "net/hStatsEditor.h"
#include "net/net.h"
#include "net/tasklist.h"
#include "online/OnlineService.h"
#include "online/api/INetwork.h"
#include "profile/UserProfileMan.h"
#include "tasks/TaskMan.h"

namespace socialtest {
namespace {

// Counts each outcome it is told.
class Outcome final : public WiFiUtils::tCallback {
 public:
  void OnSuccess() override { ++m_success; }
  void OnFailure() override { ++m_failure; }
  void OnCancel() override { ++m_cancel; }
  int m_success = 0;
  int m_failure = 0;
  int m_cancel = 0;
};

class WiFiUtilsTest : public SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    if (HasFatalFailure()) return;
    WiFiUtils::Reset();
    GameOptions::Reset();
    UserProfileMan::Init();
    m_pOldNetwork = g_Network.Register(&OnlineService::Instance());
  }
  void TearDown() override {
    WiFiUtils::Reset();
    UserProfileMan::Kill();
    g_Network.Register(m_pOldNetwork);
    SocialFixture::TearDown();
  }
  // One frame of the game: the clock moves 100 ms, the task manager's
  // graphic update runs the account service, and one logic step pumps the
  // network layer. Each new text of the service's alert is noted.
  void Frame() {
    TestNow() += 100;
    m_pTaskMan->GraphicUpdate(TestNow());
    net::Update();
    Drain();
    const std::string shown = TopIdentifier() == "wfu" ? TopAlert() : "";
    if (!shown.empty() && (m_shown.empty() || m_shown.back() != shown || m_bHidden)) m_shown.push_back(shown);
    m_bHidden = shown.empty();
  }
  // Frames until the service is idle; false when it is still busy.
  bool FramesUntilIdle(int limit = 200) {
    for (int i = 0; i < limit && WiFiUtils::IsBusy(); ++i) Frame();
    return !WiFiUtils::IsBusy();
  }
  // Frames until the service's alert shows the text, answering nothing.
  bool FramesUntilShown(const std::string& text, int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      if (TopIdentifier() == "wfu" && TopAlert() == text) return true;
      Frame();
    }
    return false;
  }

  INetwork* m_pOldNetwork = nullptr;
  std::vector<std::string> m_shown;
  bool m_bHidden = true;
  Outcome m_outcome;
};

TEST_F(WiFiUtilsTest, AFreshProfileSignsInBusyUntilTheEndFillsTheCacheAndSucceedsOnce) {
  WiFiStats::g_completion_count = 77;
  WiFiStats::g_completion_flags[0] = WiFiStats::g_completion_flags[1] = 0xFFu;
  for (int64_t& points : WiFiStats::g_allgamers_points) points = 77;
  WiFiUtils::SignIn("Rex", &m_outcome);
  // The front end holds its input and the game flow its home menu.
  EXPECT_TRUE(WiFiUtils::IsBusy());
  EXPECT_TRUE(g_Network->IsOnlineUtilsBusy());
  int frames = 0;
  while (WiFiUtils::IsBusy() && frames < 200) {
    EXPECT_EQ(m_outcome.m_success + m_outcome.m_failure + m_outcome.m_cancel, 0) << "frame " << frames;
    Frame();
    ++frames;
  }
  ASSERT_FALSE(WiFiUtils::IsBusy());
  EXPECT_FALSE(g_Network->IsOnlineUtilsBusy());
  EXPECT_EQ(m_outcome.m_success, 1);
  EXPECT_EQ(m_outcome.m_failure + m_outcome.m_cancel, 0);
  // A successful sign-in says nothing.
  EXPECT_TRUE(m_shown.empty()) << m_shown.front();
  // The gamer is signed in under the account's name, and the cache holds
  // what the boards gave (nothing is on a board without a server).
  EXPECT_TRUE(net::gamer.IsSignedIn());
  EXPECT_STREQ(net::gamer.GetName().GetText(), "Rex");
  EXPECT_EQ(WiFiStats::g_completion_count, 0u);
  EXPECT_EQ(WiFiStats::g_completion_flags[0], 0u);
  EXPECT_EQ(WiFiStats::g_completion_flags[1], 0u);
  for (int64_t points : WiFiStats::g_allgamers_points) EXPECT_EQ(points, 0);
  // Later frames call nothing more.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(m_outcome.m_success, 1);
}

TEST_F(WiFiUtilsTest, ConnectingCreatesTheAccountOfAProfileNotYetOnlineAndEndsInOneCallback) {
  WiFiUtils::Create("Ada", &m_outcome);
  EXPECT_TRUE(WiFiUtils::IsBusy());
  ASSERT_TRUE(FramesUntilIdle());
  EXPECT_EQ(m_outcome.m_success + m_outcome.m_failure + m_outcome.m_cancel, 1);
  EXPECT_EQ(m_outcome.m_success, 1);
  EXPECT_STREQ(net::gamer.GetName().GetText(), "Ada");
}

TEST_F(WiFiUtilsTest, AFailedSignInShowsItsErrorThenTheDisconnectionAndFails) {
  struct Case {
    bool m_bRootFails;
    const char* m_pError;
  };
  // The service root closes while it opens; or the gamer closes while it
  // signs in.
  const Case cases[] = {{true, "err con"}, {false, "err signin Rex"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pError);
    WiFiUtils::Reset();
    m_outcome = Outcome();
    m_shown.clear();
    WiFiUtils::SignIn("Rex", &m_outcome);
    if (c.m_bRootFails) {
      net::matron.Kill();
    } else {
      for (int i = 0; i < 100 && !net::gamer.IsValid(); ++i) Frame();
      ASSERT_TRUE(net::gamer.IsValid());
      net::gamer.Kill();
    }
    ASSERT_TRUE(FramesUntilShown(c.m_pError));
    const uint32_t shownAt = TestNow();
    // The error waits for its answer.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(WiFiUtils::IsBusy());
    EXPECT_TRUE(g_Network->IsOnlineUtilsBusy());
    Answer(1);
    ASSERT_TRUE(FramesUntilShown("ack dis"));
    // The disconnection waits out the error's 3000 ms.
    EXPECT_GE(TestNow() - shownAt, WiFiUtils::kMessageTime);
    EXPECT_EQ(m_outcome.m_failure, 0);
    Answer(2);
    ASSERT_TRUE(FramesUntilIdle());
    EXPECT_EQ(m_shown, (std::vector<std::string>{c.m_pError, "ack dis"}));
    EXPECT_EQ(m_outcome.m_failure, 1);
    EXPECT_EQ(m_outcome.m_success + m_outcome.m_cancel, 0);
    EXPECT_FALSE(GenericScreen::IsInStack("wfu"));
    // The layer was shut down.
    EXPECT_FALSE(net::gamer.IsValid());
    EXPECT_FALSE(net::IsInfra());
  }
}

TEST_F(WiFiUtilsTest, DecliningTheSignOutCancelsAtOnceAndKeepsTheLayer) {
  WiFiUtils::SignIn("Rex", &m_outcome);
  ASSERT_TRUE(FramesUntilIdle());
  ASSERT_EQ(m_outcome.m_success, 1);
  Outcome signOut;
  WiFiUtils::SignOut(&signOut);
  ASSERT_TRUE(FramesUntilShown("req select Rex"));
  Answer(2);
  Frame();
  EXPECT_FALSE(WiFiUtils::IsBusy());
  EXPECT_EQ(signOut.m_cancel, 1);
  EXPECT_EQ(signOut.m_success + signOut.m_failure, 0);
  EXPECT_FALSE(GenericScreen::IsInStack("wfu"));
  EXPECT_TRUE(net::IsInfra());
  EXPECT_TRUE(net::gamer.IsSignedIn());
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(m_shown, (std::vector<std::string>{"req select Rex"}));
  EXPECT_EQ(signOut.m_cancel, 1);
}

TEST_F(WiFiUtilsTest, AConfirmedSignOutShutsTheLayerDownAndSucceeds) {
  WiFiUtils::SignIn("Rex", &m_outcome);
  ASSERT_TRUE(FramesUntilIdle());
  Outcome signOut;
  WiFiUtils::SignOut(&signOut);
  ASSERT_TRUE(FramesUntilShown("req select Rex"));
  Answer(1);
  ASSERT_TRUE(FramesUntilShown("ack dis"));
  Answer(1);
  ASSERT_TRUE(FramesUntilIdle());
  EXPECT_EQ(m_shown, (std::vector<std::string>{"req select Rex", "pen dis Rex", "ack dis"}));
  EXPECT_EQ(signOut.m_success, 1);
  EXPECT_FALSE(net::gamer.IsValid());
  EXPECT_FALSE(net::IsInfra());
}

TEST_F(WiFiUtilsTest, APasswordChangeWithNoAccountHeldIsAcknowledged) {
  WiFiUtils::SetPassword("Rex", &m_outcome);
  ASSERT_TRUE(FramesUntilShown("ack repass Rex"));
  EXPECT_EQ(m_shown, (std::vector<std::string>{"pen repass Rex", "ack repass Rex"}));
  EXPECT_TRUE(WiFiUtils::IsBusy());
  Answer(1);
  ASSERT_TRUE(FramesUntilIdle());
  EXPECT_EQ(m_outcome.m_success, 1);
  EXPECT_EQ(m_outcome.m_failure + m_outcome.m_cancel, 0);
}

TEST_F(WiFiUtilsTest, AProfileInPasswordModeOneTakesTheOptionsAccountPassword) {
  EXPECT_STREQ(GameOptions::GetAccountPassword().c_str(), "52840736");
  GameOptions::SetAccountPassword("tulip");
  UserProfileMan::SetPassMode(1);
  WiFiUtils::SignIn("Rex", &m_outcome);
  ASSERT_TRUE(FramesUntilIdle());
  EXPECT_EQ(m_outcome.m_success, 1);
  EXPECT_EQ(UserProfileMan::GetPassMode(), 2);
  EXPECT_STREQ(UserProfileMan::GetCurrent()->GetPassWord().c_str(), "tulip");
  // A profile in another mode keeps its password.
  WiFiUtils::Reset();
  UserProfileMan::SetPassMode(0);
  UserProfileMan::SetPassWord("kept");
  net::Shutdown();
  for (int i = 0; i < 64 && net::matron.IsValid(); ++i) {
    net::Update();
    if (net::matron.IsDead()) net::matron.Done();
  }
  WiFiUtils::SignIn("Rex", &m_outcome);
  ASSERT_TRUE(FramesUntilIdle());
  EXPECT_EQ(m_outcome.m_success, 2);
  EXPECT_STREQ(UserProfileMan::GetCurrent()->GetPassWord().c_str(), "kept");
}

TEST_F(WiFiUtilsTest, TheRatingResetPumpsTheLayerABoundedTimeAndStopsWhatStillRuns) {
  WiFiUtils::SignIn("Rex", &m_outcome);
  ASSERT_TRUE(FramesUntilIdle());
  for (int i = 0; i < 8; ++i) net::Update();
  const uint32_t tasks = net::tasklist::GetCount();
  // Pumped enough, every save ends within the frame.
  EXPECT_EQ(WiFiUtils::ResetRatings(WiFiUtils::kMaxResetPumps), 0);
  // Not pumped at all, the four saves still run: they are stopped rather
  // than waited for, and end on the layer's next updates.
  EXPECT_EQ(WiFiUtils::ResetRatings(0), 4);
  EXPECT_TRUE(PumpUntil([&] { return net::tasklist::GetCount() == tasks; }, 16));
}

}  // namespace
}  // namespace socialtest
