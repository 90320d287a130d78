// The frame pacer: frames due on a 1/60 s grid, sleeps that make up what a
// frame left of its time, a late frame that keeps to the grid and a loop a
// frame or more behind that starts the grid again; a pacer at another rate.
#include <gtest/gtest.h>
#include <vector>

#include "ZymHelp/FramePacer.h"

using ZymHelp::FramePacer;

namespace {

// A clock that moves only when the loop works or sleeps.
uint64_t g_uNow = 0;
std::vector<uint64_t> g_Sleeps;

uint64_t FakeNow() { return g_uNow; }
void FakeSleep(uint64_t nanoseconds) {
  g_Sleeps.push_back(nanoseconds);
  g_uNow += nanoseconds;
}

class FramePacerTest : public testing::Test {
 protected:
  void SetUp() override {
    g_uNow = 1000;
    g_Sleeps.clear();
  }
};

constexpr uint64_t kMs = 1000000;

TEST_F(FramePacerTest, FramesKeepToTheGridOfTheRate) {
  FramePacer pacer(60, &FakeNow, &FakeSleep);
  const uint64_t period = pacer.GetPeriod();
  EXPECT_EQ(period, 16666666u);
  const uint64_t start = g_uNow;
  pacer.Wait();
  EXPECT_TRUE(g_Sleeps.empty()) << "the first frame only starts the grid";

  // Frames of 5 ms, 12 ms and 1 ms of work each end on the grid.
  const uint64_t work[] = {5 * kMs, 12 * kMs, 1 * kMs};
  for (size_t i = 0; i < 3; ++i) {
    g_uNow += work[i];
    pacer.Wait();
    EXPECT_EQ(g_uNow, start + (i + 1) * period) << i;
  }
  EXPECT_EQ(g_Sleeps, (std::vector<uint64_t>{period - 5 * kMs, period - 12 * kMs, period - 1 * kMs}));

  // A frame late by 4 ms does not sleep, and the one after keeps to the
  // grid: it sleeps less.
  g_Sleeps.clear();
  g_uNow += period + 4 * kMs;
  pacer.Wait();
  EXPECT_TRUE(g_Sleeps.empty());
  g_uNow += 2 * kMs;
  pacer.Wait();
  EXPECT_EQ(g_uNow, start + 5 * period);
  ASSERT_EQ(g_Sleeps.size(), 1u);
  EXPECT_EQ(g_Sleeps[0], period - 6 * kMs);
}

TEST_F(FramePacerTest, ALoopFarBehindStartsTheGridAgain) {
  FramePacer pacer(60, &FakeNow, &FakeSleep);
  const uint64_t period = pacer.GetPeriod();
  pacer.Wait();
  // Half a second of loading: no burst of frames after it.
  g_uNow += 500 * kMs;
  pacer.Wait();
  EXPECT_TRUE(g_Sleeps.empty());
  const uint64_t resumed = g_uNow;
  g_uNow += 3 * kMs;
  pacer.Wait();
  EXPECT_EQ(g_uNow, resumed + period);
  g_uNow += 3 * kMs;
  pacer.Wait();
  EXPECT_EQ(g_uNow, resumed + 2 * period);

  // A reset forgets the grid: the next wait only starts it.
  pacer.Reset();
  g_Sleeps.clear();
  g_uNow += 1 * kMs;
  pacer.Wait();
  EXPECT_TRUE(g_Sleeps.empty());
}

TEST_F(FramePacerTest, OtherRatesAndTheRealClock) {
  FramePacer thirty(30, &FakeNow, &FakeSleep);
  EXPECT_EQ(thirty.GetPeriod(), 33333333u);
  FramePacer none(0, &FakeNow, &FakeSleep);
  EXPECT_EQ(none.GetPeriod(), 1000000000u);

  // The system's steady clock moves on across a real sleep of the pacer.
  const uint64_t before = FramePacer::SteadyNow();
  FramePacer::SleepFor(2 * kMs);
  EXPECT_GE(FramePacer::SteadyNow() - before, 2 * kMs);
}

}  // namespace
