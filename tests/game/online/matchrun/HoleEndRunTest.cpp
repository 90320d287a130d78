// Two plobs processes play a networked golf hole to its end over
// tools/steamhub, each driver's own golfer playing the turns its team leads
// (separate user folders, offscreen video, null audio). The match is a
// ranked one, whose hole's end is the match's end: both traces hold equal
// summaries at every check with every check in step; both peers end the
// hole with every team holed out, the turn logic at the game's end and the
// match's session ended; and both leave the course on the scorecard and
// come back to the front end with the match reset.
#include <gtest/gtest.h>
#include <regex>
#include <string>

#include "MatchRunHarness.h"
#include "online/MatchDriverTrace.h"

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
  ASSERT_NO_FATAL_FAILURE(PlayMatch("strokes auto\nstyle ranked\nhole 1 1\n", 840000));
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
}

}  // namespace
