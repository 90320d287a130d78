// The application's clean-up pumps the network layer until its match maker
// is dead, but only so many times: a layer that never stops cannot hold the
// shut-down.
#include <gtest/gtest.h>

#include "shell/PlobsVAZApp.h"
#include "shell/ShellHooks.h"

namespace {

uint32_t g_uUpdates = 0;
uint32_t g_uDeadAfter = 0;

TEST(PlobsVAZAppNetShutdown, WaitsForTheMatchMakerOnlySoLong) {
  const ShellHooks saved = g_ShellHooks;
  struct Case {
    uint32_t m_uDeadAfter;  // updates until it reports itself dead; ~0u never
    uint32_t m_uUpdates;    // updates expected
    bool m_bDead;
  };
  for (const Case& c : {Case{0, 0, true}, Case{1, 1, true}, Case{42, 42, true},
                        Case{PlobsVAZApp::kNetShutdownUpdates, PlobsVAZApp::kNetShutdownUpdates, true},
                        Case{~0u, PlobsVAZApp::kNetShutdownUpdates, false}}) {
    g_uUpdates = 0;
    g_uDeadAfter = c.m_uDeadAfter;
    g_ShellHooks.NetUpdate = [] { ++g_uUpdates; };
    g_ShellHooks.NetIsDead = [] { return g_uUpdates >= g_uDeadAfter; };
    EXPECT_EQ(PlobsVAZApp::PumpNetworkUntilDead(), c.m_bDead) << c.m_uDeadAfter;
    EXPECT_EQ(g_uUpdates, c.m_uUpdates) << c.m_uDeadAfter;
  }
  // Without a network layer there is nothing to wait for.
  g_ShellHooks.NetIsDead = nullptr;
  g_uUpdates = 0;
  EXPECT_TRUE(PlobsVAZApp::PumpNetworkUntilDead());
  EXPECT_EQ(g_uUpdates, 0u);
  g_ShellHooks = saved;
}

}  // namespace
