/*
 * Takes the network layer from startup to wind-down and checks the root task held by net::matron,
 * the mode, the message encoding, the locks and the diagnostics trail. Startup(1) selects
 * infrastructure mode and makes the root; Startup(0) selects ad-hoc mode without one. Tasks
 * advance in net::Update, so the tests wait with PumpUntil, which calls it until a condition holds
 * or its limit runs out. The layer is global, so TearDown shuts it down and pumps until the root
 * is gone.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "NetTestSupport.h"
#include "net/hMessage.h"
#include "net/hStorage.h"
#include "net/locker.h"
#include "net/net.h"
#include "net/tMatron.h"
#include "net/tMessageAdhoc.h"
#include "net/tMessageInfra.h"
#include "net/tStorage.h"
#include "net/tasklist.h"

namespace {

using net::tTask;

// Updates the layer until the condition holds; false when it never does.
bool PumpUntil(const std::function<bool()>& condition, int limit = 64) {
  // The condition is tested before each update, so one that already holds costs no update.
  for (int i = 0; i < limit; ++i) {
    if (condition()) return true;
    net::Update();
  }
  // The last update may have been the one that met the condition.
  return condition();
}

// The size bounds the text because bytes of an earlier, longer text can follow its end.
std::string Trail() { return std::string(net::GetTrail(), net::GetTrailSize()); }

class NetFrameTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Every test leaves the layer stopped, the root gone and the list empty.
    net::Shutdown();
    // A matron that holds no task also counts as dead, so this passes after an ad-hoc startup too.
    EXPECT_TRUE(PumpUntil([] { return net::matron.IsDead(); }));
    net::Update();
    EXPECT_FALSE(net::matron.IsValid());
    EXPECT_EQ(net::g_matron, nullptr);
    EXPECT_EQ(net::tasklist::GetCount(), 0u);
  }
};

TEST_F(NetFrameTest, StartupOpensTheRootAndItsKillWindsTheLayerDown) {
  net::Startup(1);
  EXPECT_TRUE(net::IsInfra());
  EXPECT_FALSE(net::IsAdhoc());
  ASSERT_TRUE(net::matron.IsValid());
  EXPECT_EQ(net::g_matron, net::matron.Get());
  ASSERT_TRUE(PumpUntil(
      [] { return net::matron.Get()->GetStates() == tTask::kState_Open && net::matron.GetStorage() != nullptr; }));
  EXPECT_EQ(net::matron.GetStorage()->GetStates(), tTask::kState_Open);
  EXPECT_TRUE(net::locker::IsEnabled(0));
  EXPECT_TRUE(net::locker::IsEnabled(1));
  const std::string opened = Trail();
  for (const char* pLine : {"opening\n", "opened\n", "starting global storage\n", "global storage started\n"})
    EXPECT_NE(opened.find(pLine), std::string::npos) << pLine;

  // While the root exists, messages use the infrastructure encoding.
  net::hMessage message;
  // Init picks the encoding at the time of the call: the same handle gets a tMessageInfra here and
  // a tMessageAdhoc once the root is gone.
  message.Init(140);
  EXPECT_NE(dynamic_cast<net::tMessageInfra*>(message.Get()), nullptr);

  // Another task of the layer, still running when the root is killed.
  net::hStorage other(net::tStorage::Create(net::hGamer()));
  // The handle lets the test read the task's state and result after the task list has dropped it.
  other.Get()->Open();
  ASSERT_TRUE(PumpUntil([&] { return !other.IsBusy(); }));
  ASSERT_FALSE(other.IsDead());

  net::matron.Kill();
  ASSERT_TRUE(PumpUntil([] { return net::matron.IsDead(); }));
  // The root ends last: the other task was killed and dropped before it.
  EXPECT_TRUE(other.IsDead());
  EXPECT_EQ(other.GetResult(), 0);
  // Of the two services enabled at startup, the wind-down disables 1 and leaves 0 enabled.
  EXPECT_FALSE(net::locker::IsEnabled(1));
  EXPECT_TRUE(net::locker::IsEnabled(0));
  EXPECT_EQ(net::tasklist::GetCount(), 0u);
  // The update that saw the root dead let go of it.
  EXPECT_FALSE(net::matron.IsValid());
  EXPECT_EQ(net::g_matron, nullptr);
  EXPECT_NE(Trail().find("clean-up completed\n"), std::string::npos);

  message.Init(141);
  EXPECT_NE(dynamic_cast<net::tMessageAdhoc*>(message.Get()), nullptr);
}

TEST_F(NetFrameTest, RootKilledBeforeItsFirstUpdateEndsAtOnce) {
  net::Startup(1);
  // With no update in between, the root has not begun to open. A single update then runs its
  // clean-up and lets go of it, and global storage is not started.
  net::matron.Kill();
  net::Update();
  EXPECT_FALSE(net::matron.IsValid());
  EXPECT_EQ(net::g_matron, nullptr);
  const std::string trail = Trail();
  EXPECT_NE(trail.find("clean-up completed\n"), std::string::npos);
  EXPECT_EQ(trail.find("starting global storage"), std::string::npos);
  EXPECT_FALSE(net::locker::IsEnabled(1));
}

TEST_F(NetFrameTest, ShutdownReturnsAtOnceAndTheRootEndsOnLaterUpdates) {
  net::Startup(1);
  ASSERT_TRUE(PumpUntil([] { return net::matron.IsValid() && net::matron.Get()->GetStates() == tTask::kState_Open; }));
  // The mode is cleared inside the call, but the root is still busy, so updates must go on until
  // it is dead.
  net::Shutdown();
  EXPECT_FALSE(net::IsInfra());
  EXPECT_FALSE(net::IsAdhoc());
  EXPECT_TRUE(net::matron.IsBusy());
  EXPECT_TRUE(PumpUntil([] { return net::matron.IsDead(); }));
  // Started again once the dead root has been let go.
  net::Startup(1);
  EXPECT_TRUE(net::IsInfra());
  EXPECT_TRUE(net::matron.IsValid());
  EXPECT_TRUE(net::matron.IsBusy());
}

TEST_F(NetFrameTest, SecondStartupWhileTheRootIsHeldDoesNothing) {
  net::Startup(1);
  net::tMatron* pRoot = net::matron.Get();
  // Asks for the other mode, so a startup that did take effect would show in both the mode and the
  // root pointer.
  net::Startup(0);
  EXPECT_TRUE(net::IsInfra());
  EXPECT_EQ(net::matron.Get(), pRoot);
}

TEST_F(NetFrameTest, AdhocStartupHasNoRoot) {
  net::Startup(0);
  EXPECT_TRUE(net::IsAdhoc());
  EXPECT_FALSE(net::matron.IsValid());
  net::Update();
  EXPECT_EQ(net::tasklist::GetCount(), 0u);
  net::hMessage message;
  message.Init(150);
  EXPECT_NE(dynamic_cast<net::tMessageAdhoc*>(message.Get()), nullptr);
}

TEST_F(NetFrameTest, StartupSetsTheDiagnosticsLevels) {
  // Lowered first, so that the 3 read below must come from Startup.
  net::tDebug::SetGlobalLevel(0);
  net::Startup(0);
  EXPECT_EQ(net::tDebug::GetGlobalLevel(), 3);
  for (const char* pRealm : {"net::tBitDemon", "net::tSession"}) {
    const net::tDebug::Realm* pEntry = net::tDebug::FindRealm(pRealm);
    ASSERT_NE(pEntry, nullptr) << pRealm;
    EXPECT_EQ(pEntry->m_level, 3) << pRealm;
  }
}

TEST_F(NetFrameTest, TrailStartsAgainWhenATextWouldPassItsEnd) {
  net::Startup(0);
  EXPECT_EQ(net::GetTrailSize(), 0u);
  // Leaves room for exactly ten characters. The ten digits then fill the trail to kTrailSize
  // without a restart, and the next three characters no longer fit and go to the front.
  std::string big(net::kTrailSize - 10, 'a');
  net::tDebug::SpoolS(big.c_str());
  EXPECT_EQ(net::GetTrailSize(), net::kTrailSize - 10);
  net::tDebug::SpoolS("0123456789");
  EXPECT_EQ(net::GetTrailSize(), net::kTrailSize);
  net::tDebug::SpoolS("xyz");
  EXPECT_EQ(net::GetTrailSize(), 3u);
  // The fourth character is left from the run of 'a': a restart overwrites from the front and does
  // not clear the rest.
  EXPECT_EQ(std::string(net::GetTrail(), 4), "xyza");
}

TEST_F(NetFrameTest, RootWithoutEveryMemoryHookFailsWithNullPointer) {
  // Sets the root up by hand in place of net::Startup: hooks, task list, then the root. One hook
  // is taken away before the root's first update, which is enough to make it fail.
  nettest::InstallHooks();
  net::tSetup::Get().SetAlignedRealloc(nullptr);
  net::tasklist::Init();
  net::matron.Init(4893, net::hMatron::kMode_Infra);
  ASSERT_TRUE(net::matron.IsValid());
  net::tTask* pRoot = net::matron.Get();
  // Keeps the root alive after the matron lets go of it, so that its result can still be read; the
  // DecRef below gives this reference back.
  pRoot->IncRef();
  EXPECT_TRUE(PumpUntil([] { return net::matron.IsDead(); }));
  EXPECT_EQ(pRoot->GetResult(), net::kResult_NullPointer);
  EXPECT_FALSE(net::g_live);
  const std::string& text = nettest::Spooled();
  EXPECT_NE(text.find("one or more memory allocation functions not set\n"), std::string::npos);
  EXPECT_NE(text.find("kResult_NullPointer trapped by net::matron::Update_Init_Open in realm net::tMatron"),
            std::string::npos);
  EXPECT_NE(text.find("failed with 'kResult_NullPointer'"), std::string::npos);
  pRoot->DecRef();
  // The hooks are global; this puts back the one removed above before TearDown and later tests
  // run.
  nettest::InstallHooks();
}

}  // namespace
