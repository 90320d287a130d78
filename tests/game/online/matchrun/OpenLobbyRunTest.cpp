// Two plobs processes meet in the open lobby: each driver opens the session
// and puts the open lobby on its screen stack instead of entering play
// itself; the lobby's hand-shake (both ready requests, the host's
// confirmation) must enter play on both processes, and the match that
// follows must keep its turn-end checks in step.
#include <gtest/gtest.h>
#include <string>

#include "MatchRunHarness.h"
#include "match/MatchDriverTrace.h"

namespace {

using matchrun::MatchRunTest;
using matchrun::ReadFile;
using matchrun::Shots;
using matchrun::Tail;

TEST_F(MatchRunTest, TheOpenLobbyEntersPlayOnBothProcesses) {
  // The run checks the hand-shake and the traces, nothing drawn.
  m_uDrawEvery = matchrun::kDrawSeldom;
  ASSERT_NO_FATAL_FAILURE(PlayMatch("lobby open\nchecks 3\n" + Shots(4)));
  for (const Peer* p : {&m_Host, &m_Join}) {
    const std::string log = ReadFile(p->m_Log);
    EXPECT_NE(log.find("MatchDriver: session open, hole set up, open lobby on the screen"), std::string::npos)
        << p->m_pName << "\n"
        << Tail(p->m_Log);
    EXPECT_NE(log.find("MatchDriver: the open lobby entered play"), std::string::npos) << p->m_pName << "\n"
                                                                                       << Tail(p->m_Log);
    // The driver's own start is not taken: the lobby entered play.
    EXPECT_EQ(log.find("MatchDriver: both peers are in: play"), std::string::npos) << p->m_pName;
  }
  std::string why;
  EXPECT_TRUE(MatchDriverTrace::Agree(m_Host.m_Read, m_Join.m_Read, why)) << why << "\nhost:\n"
                                                                          << ReadFile(m_Host.m_Trace) << "join:\n"
                                                                          << ReadFile(m_Join.m_Trace);
  EXPECT_GE(m_Host.m_Read.GetChecks().size(), 3u);
  for (const MatchDriverTrace::Check& c : m_Host.m_Read.GetChecks()) EXPECT_TRUE(c.m_bInStep) << c.m_uNumber;
}

}  // namespace
