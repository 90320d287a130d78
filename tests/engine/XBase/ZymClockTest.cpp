// The millisecond clock: counts from the whole second of its first reading,
// follows the monotonic clock, and its hires and microsecond faces.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

#include "XBase/ZymClock.h"

namespace {

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TEST(ZymClockTest, FirstReadingOfAProcessIsBelowOneSecond) {
  // The threadsafe style starts the child as a fresh process, so the clock
  // has not been read there before.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        uint32_t t = ZymGetSystemTime();
        std::fprintf(stderr, "first reading %u\n", t);
        std::exit(t < 1000 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "first reading");
}

TEST(ZymClockTest, FollowsTheMonotonicClock) {
  // steady_clock reads the same monotonic clock; bracketing both readings
  // bounds the engine's elapsed time from both sides (each side may lose
  // up to one millisecond to truncation).
  const int64_t outer0 = SteadyMs();
  const uint32_t t0 = ZymGetSystemTime();
  const int64_t inner0 = SteadyMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
  const int64_t inner1 = SteadyMs();
  const uint32_t t1 = ZymGetSystemTime();
  const int64_t outer1 = SteadyMs();
  const int64_t elapsed = (int64_t)(uint32_t)(t1 - t0);
  EXPECT_GE(elapsed, inner1 - inner0 - 1);
  EXPECT_LE(elapsed, outer1 - outer0 + 1);
  EXPECT_GE(elapsed, 24);
}

TEST(ZymClockTest, HiresTimeIsTheMillisecondTimeWidened) {
  const uint32_t before = ZymGetSystemTime();
  const uint64_t hires = ZymGetHiresTime();
  const uint32_t after = ZymGetSystemTime();
  EXPECT_EQ(hires >> 32, 0u);
  EXPECT_GE(hires, before);
  EXPECT_LE(hires, after);
}

TEST(ZymClockTest, TimeAsMicroSecondsDividesByAThousand) {
  const struct {
    uint32_t in, out;
  } cases[] = {{0, 0}, {999, 0}, {1000, 1}, {1999, 1}, {123456, 123}, {0x80000000u, 2147483}, {0xFFFFFFFFu, 4294967}};
  for (const auto& c : cases) EXPECT_EQ(ZymTimeAsMicroSeconds(c.in), c.out) << c.in;
}

namespace {
uint32_t g_uGivenTime = 0;
uint32_t GivenClock() { return g_uGivenTime; }
}  // namespace

TEST(ZymClockTest, AGivenSourceDrivesBothFacesUntilTakenAway) {
  ZymSetClockSource(&GivenClock);
  const uint32_t times[] = {0, 16, 0xFFFFFFF0u};
  for (uint32_t t : times) {
    g_uGivenTime = t;
    EXPECT_EQ(ZymGetSystemTime(), t);
    EXPECT_EQ(ZymGetHiresTime(), uint64_t(t));
  }
  // Back on the system clock: it moves on its own again.
  ZymSetClockSource(nullptr);
  g_uGivenTime = 0xFFFFFFF0u;
  const uint32_t t0 = ZymGetSystemTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const uint32_t t1 = ZymGetSystemTime();
  EXPECT_NE(t0, 0xFFFFFFF0u);
  EXPECT_GE((uint32_t)(t1 - t0), 4u);
}
