// Two plobs processes play a networked golf match over tools/steamhub on
// loopback, each driven by a match driver file (separate user folders,
// offscreen video, null audio): the host publishes, the joiner finds it,
// both play the hole's turns and trace every turn-end check. The traces
// must agree check by check with every check in step; with a collision
// mask bit or a task byte flipped on the peer that did not lead a turn,
// that check is out of step with the lead as source, the other peer takes
// exactly the differing hunks, and the next check is in step again. And a
// hub that dies in the middle of a match: both games run on.
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MatchRunHarness.h"
#include "online/MatchDriverTrace.h"

namespace {

using matchrun::MatchRunTest;
using matchrun::Process;
using matchrun::ReadFile;
using matchrun::Shots;
using matchrun::Tail;

TEST_F(MatchRunTest, TwoProcessesAgreeAtEveryCheck) {
  ASSERT_NO_FATAL_FAILURE(PlayMatch("checks 5\n" + Shots(6)));
  std::string why;
  EXPECT_TRUE(MatchDriverTrace::Agree(m_Host.m_Read, m_Join.m_Read, why)) << why << "\nhost:\n"
                                                                          << ReadFile(m_Host.m_Trace) << "join:\n"
                                                                          << ReadFile(m_Join.m_Trace) << "host log:\n"
                                                                          << Tail(m_Host.m_Log);
  EXPECT_GE(m_Host.m_Read.GetChecks().size(), 5u);
}

// The faults both drivers name: a collision mask bit at the end of turn 3
// and a task byte at the end of turn 5, each forced by the peer that did not
// lead that turn. Those checks are out of step on both peers with the same
// source; the summaries differ only in the flipped part's CRC-32; the peer
// that flipped takes exactly one hunk (the one bit lies in one hunk) and the
// source none; every other check, the next one included, is in step with
// equal summaries.
TEST_F(MatchRunTest, AFlippedMaskBitAndTaskByteAreRepairedFromTheLead) {
  ASSERT_NO_FATAL_FAILURE(PlayMatch("checks 7\nfault 3 landscape 700 3\nfault 5 task 1000 0\n" + Shots(8)));
  const auto& a = m_Host.m_Read.GetChecks();
  const auto& b = m_Join.m_Read.GetChecks();
  const std::string traces = "host:\n" + ReadFile(m_Host.m_Trace) + "join:\n" + ReadFile(m_Join.m_Trace);
  ASSERT_EQ(a.size(), b.size()) << traces;
  ASSERT_GE(a.size(), 7u) << traces;
  for (size_t i = 0; i < a.size(); ++i) {
    const MatchDriverTrace::Check& x = a[i];
    const MatchDriverTrace::Check& y = b[i];
    EXPECT_EQ(x.m_Own.m_clock, y.m_Own.m_clock) << i;
    EXPECT_EQ(x.m_Own.m_landSize, y.m_Own.m_landSize) << i;
    EXPECT_EQ(x.m_Own.m_taskSize, y.m_Own.m_taskSize) << i;
    EXPECT_EQ(0, std::memcmp(x.m_Own.m_randState, y.m_Own.m_randState, sizeof x.m_Own.m_randState)) << i;
    const bool bLand = i == 3;
    const bool bTask = i == 5;
    if (!bLand && !bTask) {
      EXPECT_TRUE(x.m_bInStep && y.m_bInStep) << i << "\n" << traces;
      EXPECT_EQ(x.m_Own.m_landCrc, y.m_Own.m_landCrc) << i;
      EXPECT_EQ(x.m_Own.m_taskCrc, y.m_Own.m_taskCrc) << i;
      EXPECT_EQ(0u, x.m_uHunks + y.m_uHunks) << i;
      continue;
    }
    EXPECT_FALSE(x.m_bInStep) << i << "\n" << traces;
    EXPECT_FALSE(y.m_bInStep) << i;
    EXPECT_NE(0u, x.m_uSource) << i;
    EXPECT_EQ(x.m_uSource, y.m_uSource) << i;
    EXPECT_EQ(bLand, x.m_Own.m_landCrc != y.m_Own.m_landCrc) << i;
    EXPECT_EQ(bTask, x.m_Own.m_taskCrc != y.m_Own.m_taskCrc) << i;
    // One peer flipped one bit: it takes that one hunk, the source none.
    EXPECT_EQ(1u, x.m_uHunks + y.m_uHunks) << i << "\n" << traces;
    EXPECT_EQ(0u, x.m_uHunks * y.m_uHunks) << i;
  }
}

// The hub dies once the first check is traced. Both games learn within
// seconds, by their links' time-out, that the hub is gone; their stepped
// clocks then run on free, so each ends on its own (the match's end, or
// its driver's step limit) and exits cleanly.
TEST_F(MatchRunTest, WhenTheHubDiesBothGamesRunOnAndEndCleanly) {
  const std::string hub = StartHub();
  ASSERT_FALSE(hub.empty()) << Tail(m_Dir / "hub.log");
  std::vector<std::unique_ptr<Process>> processes;
  for (Peer* p : {&m_Host, &m_Join}) {
    processes.push_back(StartPeer(*p, hub,
                                  std::string("role ") + (p == &m_Host ? "host" : "join") +
                                      "\nsession plobs-match-run\nlimit 8000\n" + Shots(8)));
    ASSERT_TRUE(processes.back()->Started());
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(6);
  while (("\n" + ReadFile(m_Host.m_Trace)).find("\ncheck 0 ") == std::string::npos) {
    ASSERT_LT(processes[0]->Poll(), 0) << "the host ended before its first check\n" << Tail(m_Host.m_Log);
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << Tail(m_Host.m_Log);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  m_pHub->Kill();
  EXPECT_EQ(0, processes[0]->Wait(600000)) << Tail(m_Host.m_Log);
  EXPECT_EQ(0, processes[1]->Wait(600000)) << Tail(m_Join.m_Log);
  for (Peer* p : {&m_Host, &m_Join}) {
    EXPECT_NE(ReadFile(p->m_Log).find("Lost the connection to the Steam hub"), std::string::npos) << p->m_pName << "\n"
                                                                                                  << Tail(p->m_Log);
    std::string error;
    EXPECT_TRUE(p->m_Read.Parse(ReadFile(p->m_Trace), error)) << p->m_pName << ": " << error;
    EXPECT_FALSE(p->m_Read.GetChecks().empty()) << p->m_pName;
  }
}

}  // namespace
