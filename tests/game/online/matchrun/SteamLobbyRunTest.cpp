// Two plobs processes walk the game's own menus into a Steam lobby by
// their start-up options alone: the golf main menu's Multi Player, the
// multiplayer menu's Network Game, the Steam set-up's automatic start (the
// first process creates the lobby, the second, started once that lobby
// exists, finds and joins it), readiness asked on every step, and the
// lobby's own start. The match drivers only observe: they press nothing,
// say what the screen shows and trace the first turn-end check. Both reach
// the lobby and the networked match, the information overlay's match state
// leaves "Idle", and both trace the first check in step with equal
// summaries.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "MatchRunHarness.h"
#include "match/MatchDriverTrace.h"

namespace {

using matchrun::InOrder;
using matchrun::MatchRunTest;
using matchrun::Process;
using matchrun::ReadFile;
using matchrun::Tail;

// The options both processes read from their "local.cfg".
const char* const kWalkOptions =
    "/SKIPLOGO\n"
    "\"/MAINMENU:MULTI PLAYER\"\n"
    "\"/MULTIPLAYER:NETWORK GAME\"\n"
    "/MATCHTYPE:PLAYER\n"
    "/NUMPLAYERS:2\n"
    "/AUTOSTARTMATCH\n"
    "/ALWAYSREADY\n"
    "/SHOWSTEAMINFO\n";

TEST_F(MatchRunTest, TheStartUpOptionsWalkBothProcessesThroughTheSteamLobbyIntoTheMatch) {
  const std::string hub = StartHub();
  ASSERT_FALSE(hub.empty()) << Tail(m_Dir / "hub.log");
  m_Host.m_Options = std::string(kWalkOptions) + "/AUTOCREATELOBBY\n";
  m_Join.m_Options = kWalkOptions;
  // Alone in its lobby the first process is idle: the hub holds its clock
  // while the second starts, however long that takes.
  const std::string driver = "observe\nchecks 1\n";
  std::vector<std::unique_ptr<Process>> processes;
  processes.push_back(StartPeer(m_Host, hub, driver));
  ASSERT_TRUE(processes.back()->Started());
  ASSERT_TRUE(WaitForOutput(m_Host, *processes.back(), "MatchDriver: in the Steam lobby as its owner"))
      << Tail(m_Host.m_Log);
  ASSERT_TRUE(
      WaitForOutput(m_Host, *processes.back(), "MatchDriver: alone in its lobby: idle until another process comes"))
      << Tail(m_Host.m_Log);
  processes.push_back(StartPeer(m_Join, hub, driver));
  ASSERT_TRUE(processes.back()->Started());
  ASSERT_NO_FATAL_FAILURE(EndBoth(processes));

  const std::vector<std::string> menus = {"MatchDriver: overlay WiFiGame State: Idle",
                                          "MatchDriver: screen RuvaFoyerScreen", "MatchDriver: screen MultiPlayer",
                                          "MatchDriver: screen SteamMatchSetup"};
  for (const Peer* p : {&m_Host, &m_Join}) {
    const std::string log = ReadFile(p->m_Log);
    const bool bHost = p == &m_Host;
    std::vector<std::string> walk = menus;
    // The owner is in its lobby before its lobby screen is up; the member's
    // screen comes first and then joins.
    const std::vector<std::string> lobby =
        bHost ? std::vector<std::string>{"MatchDriver: in the Steam lobby as its owner",
                                         "MatchDriver: screen SteamLobbyScreen", "MatchDriver: Steam lobby members 2"}
              : std::vector<std::string>{"MatchDriver: screen SteamLobbyScreen",
                                         "MatchDriver: in the Steam lobby as its member",
                                         "MatchDriver: Steam lobby members 2"};
    walk.insert(walk.end(), lobby.begin(), lobby.end());
    // The match's hand-out and the first turn: the overlay's state line
    // leaves "Idle".
    walk.push_back("MatchDriver: overlay WiFiGame State: Init_Gdata");
    walk.push_back("MatchDriver: overlay WiFiGame State: Wait_Turn");
    walk.push_back("MatchDriver: every check asked for is traced");
    std::string missing;
    EXPECT_TRUE(InOrder(log, walk, missing)) << p->m_pName << " never said \"" << missing << "\"\n" << Tail(p->m_Log);
    // Ready (3) on its own row; the member may not have seen the owner's
    // row become ready before it came.
    const bool bReady = log.find("MatchDriver: Steam lobby ready states 3 3") != std::string::npos ||
                        (!bHost && log.find("MatchDriver: Steam lobby ready states 0 3") != std::string::npos);
    EXPECT_TRUE(bReady) << p->m_pName << "\n" << Tail(p->m_Log);
    // Nothing was pressed by the driver: the lobby started the match.
    EXPECT_EQ(log.find("MatchDriver: both peers are in: play"), std::string::npos) << p->m_pName;
  }

  // The first check on both: in step, with equal summaries (clock, both
  // parts' sizes and CRC-32s, random stream). The first turn's hot-seat
  // banner waits for its player's press, which an observer never makes, so
  // the match gives no second check.
  ASSERT_EQ(m_Host.m_Read.GetChecks().size(), 1u) << ReadFile(m_Host.m_Trace);
  ASSERT_EQ(m_Join.m_Read.GetChecks().size(), 1u) << ReadFile(m_Join.m_Trace);
  EXPECT_EQ(m_Host.m_Read.GetChecks()[0].m_uNumber, 0u);
  std::string why;
  EXPECT_TRUE(MatchDriverTrace::Agree(m_Host.m_Read, m_Join.m_Read, why)) << why << "\nhost:\n"
                                                                          << ReadFile(m_Host.m_Trace) << "join:\n"
                                                                          << ReadFile(m_Join.m_Trace);
}

// A game in its Steam lobby with the Steam information overlay up ends
// cleanly whichever way it ends: closed by the window system while its hub
// is there (SIGTERM, which SDL turns into the same quit as the window's
// close button), or quitting by itself once the loss of its hub has sent
// it back to the menus. The overlay's text lines go back to the resource
// manager's pools before the engine's clean-up empties them: the game ends
// with status 0 and its shut-down's last line, no assertion and no
// graphical instance left over.
struct LobbyEnd {
  const char* m_pName;
  bool m_bLoseHub;
};

class LobbyEndRunTest : public MatchRunTest, public ::testing::WithParamInterface<LobbyEnd> {};

TEST_P(LobbyEndRunTest, TheGameShutsDownCleanly) {
  const std::string hub = StartHub();
  ASSERT_FALSE(hub.empty()) << Tail(m_Dir / "hub.log");
  m_Host.m_Options = std::string(kWalkOptions) + "/AUTOCREATELOBBY\n";
  // Alone in its lobby the game waits for a second player for ever: only
  // the end under test ends it.
  std::unique_ptr<Process> process = StartPeer(m_Host, hub, "observe\nlimit 10000000\n");
  ASSERT_TRUE(process->Started());
  ASSERT_TRUE(WaitForOutput(m_Host, *process, "MatchDriver: screen SteamLobbyScreen")) << Tail(m_Host.m_Log);
  ASSERT_TRUE(WaitForOutput(m_Host, *process, "MatchDriver: overlay WiFiGame State: Idle")) << Tail(m_Host.m_Log);
  if (GetParam().m_bLoseHub) {
    m_pHub->Kill();
    m_pHub->Wait(10000);
  } else {
    process->Stop();
  }
  EXPECT_EQ(0, WaitWhileMoving(*process)) << Tail(m_Host.m_Log);
  m_pHub->Stop();
  const std::string log = ReadFile(m_Host.m_Log);
  if (GetParam().m_bLoseHub) {
    EXPECT_NE(log.find("MatchDriver: the connection was lost and the game is back at the menus"), std::string::npos)
        << Tail(m_Host.m_Log);
  }
  EXPECT_EQ(log.find("Assertion failed"), std::string::npos) << Tail(m_Host.m_Log);
  EXPECT_EQ(log.find("graphical instances were not freed"), std::string::npos) << Tail(m_Host.m_Log);
  EXPECT_NE(log.find("Out OF iPhone Main startup"), std::string::npos) << Tail(m_Host.m_Log);
}

INSTANTIATE_TEST_SUITE_P(Ends, LobbyEndRunTest,
                         ::testing::Values(LobbyEnd{"ClosedByTheWindowSystem", false}, LobbyEnd{"HubLost", true}),
                         [](const ::testing::TestParamInfo<LobbyEnd>& info) { return info.param.m_pName; });

}  // namespace
