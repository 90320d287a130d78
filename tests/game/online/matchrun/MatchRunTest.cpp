// Two plobs processes play a networked golf match over tools/steamhub on
// loopback, each driven by a match driver file (separate user folders,
// offscreen video, null audio): the host publishes, the joiner finds it,
// both play the hole's turns and trace every turn-end check. The traces
// must agree check by check with every check in step; with a collision
// mask bit or a task byte flipped on the peer that did not lead a turn,
// that check is out of step with the lead as source, the other peer takes
// exactly the differing hunks, and the next check is in step again.
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MatchRunHarness.h"
#include "match/MatchDriverTrace.h"

namespace {

using matchrun::MatchRunTest;
using matchrun::ReadFile;
using matchrun::Shots;
using matchrun::Tail;

// These runs check the traces, nothing drawn: the hole played to its end
// (HoleEndRunTest) draws.
TEST_F(MatchRunTest, TwoProcessesAgreeAtEveryCheck) {
  m_uDrawEvery = matchrun::kDrawSeldom;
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
  m_uDrawEvery = matchrun::kDrawSeldom;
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

}  // namespace
