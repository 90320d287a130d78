// Two plobs processes play a ranked golf hole over tools/steamhub with the
// joiner reaching the hub through the tests' fault relay, on stepped clocks
// in lockstep (MatchRunHarness.h).
//
// What a cut means here: in lockstep the hub lets no process run its next
// step before every stepping process has reported its last, so a cut
// between the joiner and the hub stops both games' clocks, and no time-out
// counted on a game's clock can trip while it lasts. A cut is told apart
// only by the links' wall-clock time-out (5 to 10 seconds without an
// answer, SteamEnet): a 3 s cut only delays both games, which then play
// the hole out in step; a 10 s cut loses the hub for the joiner, whose
// match ends with the pop-up "the connection to the network was lost" and
// comes back to the menus, and loses the joiner for the host, whose hub
// drops it from the lobby: the host is told that its opponent has lost the
// connection, plays the hole out alone and comes back to the menus (as a
// host whose joiner's process is killed does, HoleEndRunTest). A hub
// killed in the middle
// of the hole is lost to both, which both come back to the menus with the
// pop-up; once the hub is started again, each game signs in again by
// itself. A host whose process is killed in the middle of the hole is lost
// to the joiner only: the joiner counts as the host from then on, is told
// that the host's player has lost the connection, and plays the hole out
// alone, as a host whose joiner is killed does.
//
// The window of steps a game may run past the hub's last go is chosen per
// run: datagrams held back 50 to 150 ms take a round trip of about 200 ms
// to the hub and back, so a game that waited for every go would run five
// steps a second; 64 steps a round trip keep such a run to minutes.
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "../matchrun/MatchRunHarness.h"
#include "match/MatchDriverTrace.h"

namespace {

using matchrun::InOrder;
using matchrun::Process;
using matchrun::ReadFile;
using matchrun::Tail;

// The teams' part of the driver's line of the hole's end.
std::string HoleEndTeams(const std::string& log) {
  const size_t at = log.find("MatchDriver: end hole: ");
  if (at == std::string::npos) return "";
  const size_t end = log.find('\n', at);
  const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
  const size_t teams = line.find(", team ");
  return teams == std::string::npos ? "" : line.substr(teams);
}

struct BadLink {
  const char* m_name;
  UdpFaultRelay::Faults m_faults;
  // A cut of the joiner's link once its trace holds this check (0: none).
  uint32_t m_cutAtCheck;
  uint32_t m_cutMs;
  uint32_t m_window;
  uint32_t m_seed;
};

class NetFaultRunTest : public matchrun::MatchRunTest {
 protected:
  // Starts the hub and both peers, the joiner through the relay when its
  // faults are given; each peer's driver plays the ranked hole with its
  // own golfer and the extra lines.
  void Start(const UdpFaultRelay::Faults* pFaults, uint32_t seed, const std::string& extra) {
    // These runs check what the games agree on and how they end, nothing
    // drawn (the match runs draw every 16th step).
    m_uDrawEvery = matchrun::kDrawSeldom;
    m_Hub = StartHub();
    ASSERT_FALSE(m_Hub.empty()) << Tail(m_Dir / "hub.log");
    std::string joinHub = m_Hub;
    if (pFaults) {
      joinHub = StartRelay(m_Hub, *pFaults, seed);
      ASSERT_FALSE(joinHub.empty());
    }
    for (Peer* p : {&m_Host, &m_Join}) {
      const bool bHost = p == &m_Host;
      m_Processes.push_back(StartPeer(*p, bHost ? m_Hub : joinHub,
                                      std::string("role ") + (bHost ? "host" : "join") +
                                          "\nsession plobs-net-fault\nstrokes auto\nstyle ranked\nhole 1 1\n" + extra));
      ASSERT_TRUE(m_Processes.back()->Started());
    }
  }
  // Waits until the peer's trace holds the check.
  void WaitForCheck(Peer& p, Process& process, uint32_t check) {
    const std::string line = "\ncheck " + std::to_string(check) + " ";
    matchrun::Liveness live(m_Dir);
    while (("\n" + ReadFile(p.m_Trace)).find(line) == std::string::npos) {
      ASSERT_LT(process.Poll(), 0) << p.m_pName << " ended before check " << check << "\n" << Tail(p.m_Log);
      ASSERT_TRUE(live.Moving()) << "the run stopped moving\n" << ReadFile(p.m_Trace) << Tail(p.m_Log);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // Both processes end well; their traces read.
  void EndAndRead() {
    for (size_t i = 0; i < m_Processes.size(); ++i) {
      Peer& p = i == 0 ? m_Host : m_Join;
      EXPECT_EQ(0, WaitWhileMoving(*m_Processes[i])) << p.m_pName << "\n" << Tail(p.m_Log);
    }
    if (m_pHub) m_pHub->Stop();
    for (Peer* p : {&m_Host, &m_Join}) {
      std::string error;
      ASSERT_TRUE(p->m_Read.Parse(ReadFile(p->m_Trace), error)) << p->m_pName << ": " << error;
    }
  }
  // The peer's two end records: the first of the stage given, then back at
  // the front end with the match reset to offline.
  void ExpectEnds(const Peer& p, const char* pFirst) {
    SCOPED_TRACE(p.m_pName);
    const auto& ends = p.m_Read.GetEnds();
    ASSERT_EQ(2u, ends.size()) << ReadFile(p.m_Trace) << Tail(p.m_Log);
    EXPECT_EQ(pFirst, ends[0].m_Stage);
    EXPECT_EQ("out", ends[1].m_Stage);
    EXPECT_EQ("Idle", ends[1].m_Match);
    EXPECT_EQ(5u, ends[1].m_uMode);
    EXPECT_FALSE(ends[1].m_bInPlay);
  }
  // A match lost to a network error: noticed with the machine reset to
  // offline, the pop-up answered, the game back at the front end.
  void ExpectLost(const Peer& p) {
    ExpectEnds(p, "lost");
    const auto& ends = p.m_Read.GetEnds();
    if (ends.size() == 2) {
      EXPECT_EQ(5u, ends[0].m_uMode);
    }
    const std::string log = ReadFile(p.m_Log);
    EXPECT_NE(log.find("Lost the connection to the Steam hub"), std::string::npos) << Tail(p.m_Log);
    EXPECT_NE(log.find("answered the network error pop-up: Net.Err.Sleep"), std::string::npos) << Tail(p.m_Log);
    EXPECT_NE(log.find("the match was lost"), std::string::npos) << Tail(p.m_Log);
  }
  // A peer whose opponent has gone plays the hole out alone: told that the
  // opponent has lost the connection as the opponent's turn comes, its own
  // team holed and the other's ball left in play (or the other way round,
  // when the opponent had holed before it went), back at the front end.
  void ExpectPlayedOutAlone(const Peer& p) {
    ExpectEnds(p, "hole");
    const std::string log = ReadFile(p.m_Log);
    EXPECT_NE(log.find("left lobby"), std::string::npos) << Tail(p.m_Log);
    EXPECT_EQ(log.find("Network error"), std::string::npos) << Tail(p.m_Log);
    for (const MatchDriverTrace::Check& c : p.m_Read.GetChecks()) EXPECT_TRUE(c.m_bInStep) << c.m_uNumber;
    const std::string teams = HoleEndTeams(log);
    EXPECT_TRUE(std::regex_match(
        teams, std::regex(", team 0 [0-9]+ strokes (holed, team 1 [0-9]+ strokes in play|in play, team 1 [0-9]+ "
                          "strokes holed)")))
        << teams;
    if (teams.find("in play") != std::string::npos) {
      EXPECT_NE(log.find("has lost the connection and surrenders the turn"), std::string::npos) << Tail(p.m_Log);
    }
  }

  std::string m_Hub;
  std::vector<std::unique_ptr<Process>> m_Processes;
};

class BadLinkRunTest : public NetFaultRunTest, public ::testing::WithParamInterface<BadLink> {};

// When the host's process is killed in the middle of the hole.
struct HostKill {
  const char* m_name;
  // True: once the host's golfer has started a stroke of a turn it leads
  // after the joiner's second check, while the joiner replays it. False:
  // once the joiner's trace holds its second check, between two strokes.
  bool m_bInStroke;
};

class HostKilledRunTest : public NetFaultRunTest, public ::testing::WithParamInterface<HostKill> {};

}  // namespace

// The hole is played to its end in step whatever the link does that the
// links' time-out does not call a loss: every check agrees, both teams hole
// out with the same strokes, and both peers come back to the front end.
TEST_P(BadLinkRunTest, TheHoleIsPlayedOutInStep) {
  const BadLink& b = GetParam();
  m_uWindow = b.m_window;
  ASSERT_NO_FATAL_FAILURE(Start(&b.m_faults, b.m_seed, ""));
  if (b.m_cutAtCheck) {
    ASSERT_NO_FATAL_FAILURE(WaitForCheck(m_Join, *m_Processes[1], b.m_cutAtCheck));
    m_pRelay->Cut(b.m_cutMs);
  }
  ASSERT_NO_FATAL_FAILURE(EndAndRead());
  const std::string traces = "host:\n" + ReadFile(m_Host.m_Trace) + "join:\n" + ReadFile(m_Join.m_Trace);
  std::string why;
  EXPECT_TRUE(MatchDriverTrace::Agree(m_Host.m_Read, m_Join.m_Read, why)) << why << "\n" << traces;
  EXPECT_GE(m_Host.m_Read.GetChecks().size(), 3u) << traces;
  for (const Peer* p : {&m_Host, &m_Join}) {
    ExpectEnds(*p, "hole");
    for (const MatchDriverTrace::Check& c : p->m_Read.GetChecks()) EXPECT_TRUE(c.m_bInStep) << c.m_uNumber;
    EXPECT_EQ(ReadFile(p->m_Log).find("Lost the connection to the Steam hub"), std::string::npos) << p->m_pName;
    EXPECT_EQ(ReadFile(p->m_Log).find("TaskMan: snapshot of"), std::string::npos) << p->m_pName;
    // No message came up: no network error, no opponent given up.
    EXPECT_EQ(ReadFile(p->m_Log).find("Network error"), std::string::npos) << p->m_pName;
    EXPECT_EQ(ReadFile(p->m_Log).find("has lost the connection"), std::string::npos) << p->m_pName;
  }
  const std::string host = HoleEndTeams(ReadFile(m_Host.m_Log));
  EXPECT_TRUE(
      std::regex_match(host, std::regex(", team 0 [1-9][0-9]* strokes holed, team 1 [1-9][0-9]* strokes holed")))
      << host;
  EXPECT_EQ(host, HoleEndTeams(ReadFile(m_Join.m_Log)));
  // The relay did spoil the link.
  const UdpFaultRelay::Counts n = m_pRelay->GetCounts();
  if (b.m_faults.m_loss > 0) {
    EXPECT_GT(n.m_lost, 0u);
  }
  if (b.m_faults.m_duplicate > 0) {
    EXPECT_GT(n.m_duplicated, 0u);
  }
  if (b.m_faults.m_maxDelayMs > b.m_faults.m_minDelayMs) {
    EXPECT_GT(n.m_overtaken, 0u);
  }
  if (b.m_cutMs) {
    EXPECT_GT(n.m_cut, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Links, BadLinkRunTest,
                         ::testing::Values(BadLink{"Loss5", {0.05, 0.0, 0, 0}, 0, 0, 32, 11},
                                           BadLink{"Loss10", {0.10, 0.0, 0, 0}, 0, 0, 32, 15},
                                           BadLink{"Delay50To150", {0.0, 0.0, 50, 150}, 0, 0, 64, 12},
                                           BadLink{"Duplicate5", {0.0, 0.05, 0, 0}, 0, 0, 32, 13},
                                           BadLink{"Cut3s", {}, 2, 3000, 8, 14}),
                         [](const ::testing::TestParamInfo<BadLink>& info) { return info.param.m_name; });

// The host's process ends without a word in the middle of the hole. The
// hub gives its connection up and tells the lobby; the joiner, whose hub
// is still there, counts as the host from then on: no network error comes
// up, it is told that the host's player has lost the connection when that
// player's team comes to play (at once when the host went in the middle of
// its own stroke), that team gives up its turns (the joiner never plays
// them for it), the joiner's own team plays the hole out, and the joiner
// leaves the course and comes back to the front end, its process ending
// well.
TEST_P(HostKilledRunTest, TheJoinerIsToldAndPlaysTheHoleOutAlone) {
  const HostKill& k = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(nullptr, 0, ""));
  ASSERT_NO_FATAL_FAILURE(WaitForCheck(m_Join, *m_Processes[1], 1));
  if (k.m_bInStroke) {
    const size_t from = ReadFile(m_Host.m_Log).size();
    matchrun::Liveness live(m_Dir);
    while (ReadFile(m_Host.m_Log).find("MatchDriver: stroke of turn ", from) == std::string::npos) {
      ASSERT_LT(m_Processes[0]->Poll(), 0) << "the host ended before a stroke of its own\n" << Tail(m_Host.m_Log);
      ASSERT_TRUE(live.Moving()) << "the run stopped moving\n" << Tail(m_Host.m_Log);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  m_Processes[0]->Kill();
  const int joinStatus = WaitWhileMoving(*m_Processes[1]);
  m_pHub->Stop();
  ASSERT_EQ(0, joinStatus) << Tail(m_Join.m_Log);
  std::string error;
  ASSERT_TRUE(m_Join.m_Read.Parse(ReadFile(m_Join.m_Trace), error)) << error;
  ExpectPlayedOutAlone(m_Join);
  const std::string log = ReadFile(m_Join.m_Log);
  if (k.m_bInStroke) {
    EXPECT_NE(log.find("has lost the connection and surrenders the turn"), std::string::npos) << Tail(m_Join.m_Log);
  }
  // Nothing took the joiner out of its match: no lost hub, no pop-up.
  EXPECT_EQ(log.find("Lost the connection to the Steam hub"), std::string::npos) << Tail(m_Join.m_Log);
  EXPECT_EQ(log.find("network error pop-up"), std::string::npos) << Tail(m_Join.m_Log);
  EXPECT_NE(log.find("MatchDriver: the hole is played out and the game is back at the front end"), std::string::npos)
      << Tail(m_Join.m_Log);
}

INSTANTIATE_TEST_SUITE_P(Kills, HostKilledRunTest,
                         ::testing::Values(HostKill{"BetweenStrokes", false}, HostKill{"InStroke", true}),
                         [](const ::testing::TestParamInfo<HostKill>& info) { return info.param.m_name; });

// A 10 s cut of the joiner's link, longer than the links' time-out: its
// hub is lost to the joiner, whose match ends with the pop-up "the
// connection to the network was lost", and the joiner to the host, which
// is told so and plays the hole out alone; both come back to the menus.
TEST_F(NetFaultRunTest, ATenSecondCutEndsTheMatchForTheCutPeerAndTheOtherPlaysOn) {
  m_uWindow = 8;
  const UdpFaultRelay::Faults none;
  ASSERT_NO_FATAL_FAILURE(Start(&none, 21, ""));
  ASSERT_NO_FATAL_FAILURE(WaitForCheck(m_Join, *m_Processes[1], 1));
  m_pRelay->Cut(10000);
  ASSERT_NO_FATAL_FAILURE(EndAndRead());
  ExpectLost(m_Join);
  ExpectPlayedOutAlone(m_Host);
  EXPECT_GT(m_pRelay->GetCounts().m_cut, 0u);
}

// The hub dies once the first check is traced: both games lose it, their
// matches end within seconds with the pop-up "the connection to the
// network was lost" and both come back to the menus. Once the hub is
// started again on its address, each game signs in again by itself and its
// multiplayer menu offers the network game.
TEST_F(NetFaultRunTest, AHubKilledMidHoleSendsBothBackToTheMenusAndTheySignInAgain) {
  ASSERT_NO_FATAL_FAILURE(Start(nullptr, 0, "signin again\n"));
  ASSERT_NO_FATAL_FAILURE(WaitForCheck(m_Host, *m_Processes[0], 0));
  m_pHub->Kill();
  m_pHub->Wait(10000);
  // Both back at the front end, waiting at the multiplayer menu.
  for (size_t i = 0; i < 2; ++i) {
    Peer& p = i == 0 ? m_Host : m_Join;
    ASSERT_TRUE(WaitForOutput(p, *m_Processes[i], "waits at the front end for the game to sign in again"))
        << p.m_pName << "\n"
        << Tail(p.m_Log);
  }
  ASSERT_FALSE(StartHub(m_Hub).empty()) << Tail(m_Dir / "hub.log");
  ASSERT_NO_FATAL_FAILURE(EndAndRead());
  for (const Peer* p : {&m_Host, &m_Join}) {
    ExpectLost(*p);
    const std::string log = ReadFile(p->m_Log);
    EXPECT_NE(log.find("signed in again by itself"), std::string::npos) << p->m_pName;
    EXPECT_NE(log.find("signed in again: the multiplayer menu offers the network game"), std::string::npos)
        << p->m_pName << "\n"
        << Tail(p->m_Log);
    EXPECT_FALSE(p->m_Read.GetChecks().empty()) << p->m_pName;
  }
}

// Both games walk their own menus into a Steam lobby (the first creates it,
// the second finds and joins it) and sit there, not ready. The hub dies:
// both lose it within seconds, their lobby goes and the pop-up "the
// connection to the network was lost" comes up over the network game's
// set-up, where the player is back among the menus once it is answered.
// The hub is started again on its address: both sign in again by
// themselves.
TEST_F(NetFaultRunTest, AHubKilledAndRestartedInTheLobbySendsBothBackToTheMenusSignedInAgain) {
  m_Hub = StartHub();
  ASSERT_FALSE(m_Hub.empty()) << Tail(m_Dir / "hub.log");
  const std::string walk =
      "/SKIPLOGO\n\"/MAINMENU:MULTI PLAYER\"\n\"/MULTIPLAYER:NETWORK GAME\"\n/MATCHTYPE:PLAYER\n/NUMPLAYERS:2\n"
      "/AUTOSTARTMATCH\n";
  m_Host.m_Options = walk + "/AUTOCREATELOBBY\n";
  m_Join.m_Options = walk;
  // The observers press nothing but the error pop-up's answer; the games
  // run free once the hub has gone, so no step limit that a fast game
  // could use up.
  const std::string driver = "observe\nsignin again\nlimit 10000000\n";
  m_Processes.push_back(StartPeer(m_Host, m_Hub, driver));
  ASSERT_TRUE(WaitForOutput(m_Host, *m_Processes[0], "MatchDriver: in the Steam lobby as its owner"))
      << Tail(m_Host.m_Log);
  m_Processes.push_back(StartPeer(m_Join, m_Hub, driver));
  for (size_t i = 0; i < 2; ++i) {
    Peer& p = i == 0 ? m_Host : m_Join;
    ASSERT_TRUE(WaitForOutput(p, *m_Processes[i], "MatchDriver: Steam lobby members 2")) << p.m_pName << "\n"
                                                                                         << Tail(p.m_Log);
  }
  m_pHub->Kill();
  m_pHub->Wait(10000);
  for (size_t i = 0; i < 2; ++i) {
    Peer& p = i == 0 ? m_Host : m_Join;
    ASSERT_TRUE(WaitForOutput(p, *m_Processes[i], "MatchDriver: answered the network error pop-up: Net.Err.Sleep"))
        << p.m_pName << "\n"
        << Tail(p.m_Log);
  }
  ASSERT_FALSE(StartHub(m_Hub).empty()) << Tail(m_Dir / "hub.log");
  for (size_t i = 0; i < 2; ++i) {
    Peer& p = i == 0 ? m_Host : m_Join;
    EXPECT_EQ(0, WaitWhileMoving(*m_Processes[i])) << p.m_pName << "\n" << Tail(p.m_Log);
  }
  m_pHub->Stop();
  for (const Peer* p : {&m_Host, &m_Join}) {
    SCOPED_TRACE(p->m_pName);
    const std::string log = ReadFile(p->m_Log);
    std::string missing;
    EXPECT_TRUE(
        InOrder(log,
                {"MatchDriver: screen SteamLobbyScreen", "MatchDriver: Steam lobby members 2",
                 "Lost the connection to the Steam hub", "MatchDriver: out of the Steam lobby",
                 "MatchDriver: network error pop-up Net.Err.Sleep",
                 "MatchDriver: answered the network error pop-up: Net.Err.Sleep",
                 "MatchDriver: signed in to the online service", "the game is back at the menus and signed in again"},
                missing))
        << "never said \"" << missing << "\"\n"
        << Tail(p->m_Log);
    // Back among the menus: the network game's set-up is the last screen.
    const size_t last = log.rfind("MatchDriver: screen ");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(log.substr(last, log.find('\n', last) - last), "MatchDriver: screen SteamMatchSetup");
    // Only the lost connection was shown: no "no longer available".
    EXPECT_EQ(log.find("Network error 'FEText.Lobby.NotAvailable'"), std::string::npos);
  }
}
