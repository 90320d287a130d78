// The application's clean-up pumps the network layer until its match maker
// is dead, but only so many times: a layer that never stops cannot hold the
// shut-down.
#include <gtest/gtest.h>

#include "game/base/ScopedGameInterface.h"
#include "online/api/NetworkFallback.h"
#include "shell/PlobsVAZApp.h"

namespace {

// A network layer whose match maker dies after a number of updates.
struct DyingNetwork : NetworkFallback {
  uint32_t m_uUpdates = 0;
  uint32_t m_uDeadAfter = 0;
  void NetUpdate() override { ++m_uUpdates; }
  bool IsNetMatronDead() override { return m_uUpdates >= m_uDeadAfter; }
};

TEST(PlobsVAZAppNetShutdown, WaitsForTheMatchMakerOnlySoLong) {
  struct Case {
    uint32_t m_uDeadAfter;  // updates until it reports itself dead; ~0u never
    uint32_t m_uUpdates;    // updates expected
    bool m_bDead;
  };
  for (const Case& c : {Case{0, 0, true}, Case{1, 1, true}, Case{42, 42, true},
                        Case{PlobsVAZApp::kNetShutdownUpdates, PlobsVAZApp::kNetShutdownUpdates, true},
                        Case{~0u, PlobsVAZApp::kNetShutdownUpdates, false}}) {
    DyingNetwork network;
    network.m_uDeadAfter = c.m_uDeadAfter;
    ScopedGameInterface<INetwork> use(g_Network, &network);
    EXPECT_EQ(PlobsVAZApp::PumpNetworkUntilDead(), c.m_bDead) << c.m_uDeadAfter;
    EXPECT_EQ(network.m_uUpdates, c.m_uUpdates) << c.m_uDeadAfter;
  }
  // Without a network layer there is nothing to wait for.
  ASSERT_FALSE(g_Network.IsRegistered());
  EXPECT_TRUE(PlobsVAZApp::PumpNetworkUntilDead());
}

}  // namespace
