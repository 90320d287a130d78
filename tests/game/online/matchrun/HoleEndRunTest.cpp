// Two plobs processes play a networked golf hole to its end over
// tools/steamhub, each driver's own golfer playing the turns its team leads
// (separate user folders, offscreen video, null audio). The match is a
// ranked one, whose hole's end is the match's end: both traces hold equal
// summaries at every check with every check in step; both peers end the
// hole with every team holed out, the turn logic at the game's end and the
// match's session ended; and both leave the course on the scorecard and
// come back to the front end with the match reset; no check's snapshot is
// refused at its restore. And a hole whose joiner
// leaves halfway: the host plays it out alone and comes back.
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "MatchRunHarness.h"
#include "match/MatchDriverTrace.h"

namespace {

using matchrun::ReadFile;
using matchrun::Tail;

class HoleEndRunTest : public matchrun::MatchRunTest {};

// The teams' part of the driver's line of the hole's end, from a peer's
// output: ", team 0 N strokes holed, team 1 ...".
std::string HoleEndTeams(const std::string& log) {
  const size_t at = log.find("MatchDriver: end hole: ");
  if (at == std::string::npos) return "";
  const size_t end = log.find('\n', at);
  const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
  const size_t teams = line.find(", team ");
  return teams == std::string::npos ? "" : line.substr(teams);
}

TEST_F(HoleEndRunTest, TwoProcessesPlayAHoleToItsEndInStep) {
  ASSERT_NO_FATAL_FAILURE(PlayMatch("strokes auto\nstyle ranked\nhole 1 1\n"));
  const std::string traces = "host:\n" + ReadFile(m_Host.m_Trace) + "join:\n" + ReadFile(m_Join.m_Trace);
  std::string why;
  EXPECT_TRUE(MatchDriverTrace::Agree(m_Host.m_Read, m_Join.m_Read, why)) << why << "\n"
                                                                          << traces << "host log:\n"
                                                                          << Tail(m_Host.m_Log);
  // A check a turn (two teams, a stroke at least each) and the hole's last.
  EXPECT_GE(m_Host.m_Read.GetChecks().size(), 3u) << traces;

  for (const Peer* p : {&m_Host, &m_Join}) {
    SCOPED_TRACE(p->m_pName);
    const auto& ends = p->m_Read.GetEnds();
    ASSERT_EQ(2u, ends.size()) << traces << Tail(p->m_Log);
    // The hole over: the turn logic at the game's end, the match left play
    // and its session ended.
    EXPECT_EQ("hole", ends[0].m_Stage);
    EXPECT_TRUE(ends[0].m_uTurn == 21 || ends[0].m_uTurn == 22) << ends[0].m_uTurn;
    EXPECT_EQ("Wait_Reset", ends[0].m_Match);
    EXPECT_EQ(0u, ends[0].m_uMode);
    EXPECT_FALSE(ends[0].m_bInPlay);
    // Back at the front end: no game, the match reset to offline.
    EXPECT_EQ("out", ends[1].m_Stage);
    EXPECT_EQ(0u, ends[1].m_uTurn);
    EXPECT_EQ("Idle", ends[1].m_Match);
    EXPECT_EQ(5u, ends[1].m_uMode);
    EXPECT_FALSE(ends[1].m_bInPlay);
  }

  // Both peers saw both teams hole out, with the same strokes.
  const std::string host = HoleEndTeams(ReadFile(m_Host.m_Log));
  const std::string join = HoleEndTeams(ReadFile(m_Join.m_Log));
  const std::regex holed(", team 0 [1-9][0-9]* strokes holed, team 1 [1-9][0-9]* strokes holed");
  EXPECT_TRUE(std::regex_match(host, holed)) << host;
  EXPECT_EQ(host, join);
  EXPECT_NE(ReadFile(m_Host.m_Log).find("MatchDriver: the hole is played out and the game is back at the front end"),
            std::string::npos)
      << Tail(m_Host.m_Log);
  // Every check's snapshot was restored: none was refused for a task tree
  // that had changed since it was taken (the hole's last check included).
  for (const Peer* p : {&m_Host, &m_Join})
    EXPECT_EQ(ReadFile(p->m_Log).find("TaskMan: snapshot of"), std::string::npos) << p->m_pName;
}

TEST_F(HoleEndRunTest, WhenThePeerThatJoinedLeavesTheHostPlaysTheHoleOutAlone) {
  // The joiner's process ends without a word once two turns have been
  // checked. The host learns that its peer has left the lobby; the team
  // that peer played gives up its turns ("Net.PeepDown"), the host's team
  // plays the hole out, and the host leaves the course and comes back to
  // the front end.
  // The hole played to its end above draws; this run checks nothing drawn.
  m_uDrawEvery = matchrun::kDrawSeldom;
  const std::string hub = StartHub();
  ASSERT_FALSE(hub.empty()) << Tail(m_Dir / "hub.log");
  std::vector<std::unique_ptr<matchrun::Process>> processes;
  for (Peer* p : {&m_Host, &m_Join}) {
    processes.push_back(StartPeer(*p, hub,
                                  std::string("role ") + (p == &m_Host ? "host" : "join") +
                                      "\nsession plobs-match-run\nstrokes auto\nstyle ranked\nhole 1 1\n"));
    ASSERT_TRUE(processes.back()->Started());
  }
  matchrun::Liveness live(m_Dir);
  while (("\n" + ReadFile(m_Join.m_Trace)).find("\ncheck 1 ") == std::string::npos) {
    ASSERT_LT(processes[1]->Poll(), 0) << "the joiner ended before its second check\n" << Tail(m_Join.m_Log);
    ASSERT_TRUE(live.Moving()) << "the run stopped moving\n" << ReadFile(m_Join.m_Trace) << Tail(m_Join.m_Log);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  processes[1]->Kill();
  const int hostStatus = WaitWhileMoving(*processes[0]);
  m_pHub->Stop();
  ASSERT_EQ(0, hostStatus) << Tail(m_Host.m_Log);
  std::string error;
  ASSERT_TRUE(m_Host.m_Read.Parse(ReadFile(m_Host.m_Trace), error)) << error;
  const std::string log = ReadFile(m_Host.m_Log);
  EXPECT_NE(log.find("left lobby"), std::string::npos) << Tail(m_Host.m_Log);
  for (const MatchDriverTrace::Check& c : m_Host.m_Read.GetChecks()) EXPECT_TRUE(c.m_bInStep) << c.m_uNumber;
  const auto& ends = m_Host.m_Read.GetEnds();
  ASSERT_EQ(2u, ends.size()) << ReadFile(m_Host.m_Trace) << Tail(m_Host.m_Log);
  EXPECT_EQ("hole", ends[0].m_Stage);
  EXPECT_EQ("Wait_Reset", ends[0].m_Match);
  EXPECT_EQ("out", ends[1].m_Stage);
  EXPECT_EQ("Idle", ends[1].m_Match);
  EXPECT_EQ(5u, ends[1].m_uMode);
  // One team holed out, the other gave the hole up with its ball in play.
  const std::string teams = HoleEndTeams(log);
  const std::regex oneHoled(
      ", team 0 [0-9]+ strokes (holed, team 1 [0-9]+ strokes in play|in play, team 1 [0-9]+ strokes holed)");
  EXPECT_TRUE(std::regex_match(teams, oneHoled)) << teams;
  // The host's player was told, when the joiner's team came to play.
  if (teams.find("in play") != std::string::npos) {
    EXPECT_NE(log.find("has lost the connection and surrenders the turn"), std::string::npos) << Tail(m_Host.m_Log);
  }
  // Nothing ended the host's match: no network error.
  EXPECT_EQ(log.find("Network error"), std::string::npos) << Tail(m_Host.m_Log);
  EXPECT_NE(log.find("MatchDriver: the hole is played out and the game is back at the front end"), std::string::npos);
}

}  // namespace
