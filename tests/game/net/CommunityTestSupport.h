// What the community-service tests share: the layer started in
// infrastructure mode over a scripted lobby, on a clock the test moves (the
// community classes' retry gates read it), and pumping helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "ScriptedLobby.h"
#include "XBase/ZymClock.h"
#include "net/hAccount.h"
#include "net/hGamer.h"
#include "net/net.h"
#include "net/tTask.h"
#include "net/tasklist.h"

namespace nettest {

// The test clock: it only moves when a test moves it. Every fixture starts
// far past the previous one, so that the class-wide gates, which remember
// their last pass, let the first attempt of each test through.
inline uint32_t& TestNow() {
  static uint32_t s_now = 5000;
  return s_now;
}
inline uint32_t ReadTestNow() { return TestNow(); }

class CommunityFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TestNow() += 100000;
    ZymSetClockSource(&ReadTestNow);
    g_LobbyService.Register(&m_lobby);
    net::Startup(1);
    ASSERT_TRUE(PumpUntil([] { return net::matron.Get()->IsInState(net::tTask::kState_Open); }));
  }
  void TearDown() override {
    net::Shutdown();
    EXPECT_TRUE(PumpUntil([] { return net::matron.IsDead(); }, 256));
    net::Update();
    EXPECT_EQ(net::tasklist::GetCount(), 0u);
    g_LobbyService.Register(nullptr);
    ZymSetClockSource(nullptr);
  }
  // Pumps the layer (the clock moving by `step` ms per update) until the
  // condition holds; false when it still does not after `limit` updates.
  static bool PumpUntil(const std::function<bool()>& condition, int limit = 64, uint32_t step = 0) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      TestNow() += step;
      net::Update();
    }
    return condition();
  }
  static void Pump(int updates, uint32_t step = 0) {
    for (int i = 0; i < updates; ++i) {
      TestNow() += step;
      net::Update();
    }
  }
  // A signed-in account of that name.
  static net::hAccount SignedIn(const char* pName) {
    net::hAccount account;
    account.Init(Text(pName), net::hString());
    account.SignIn();
    return account;
  }
  // A signed-in gamer of that name, open (the clock moves 100 ms an
  // update, so the profile gate opens).
  static net::hGamer OpenGamer(const char* pName) {
    net::hGamer gamer;
    gamer.Init(SignedIn(pName));
    EXPECT_TRUE(PumpUntil([&] { return gamer.IsSignedIn(); }, 64, 100));
    return gamer;
  }

  ScriptedLobby m_lobby;
};

}  // namespace nettest
