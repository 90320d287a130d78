// The statistics variable and the frame counter.
#include <gtest/gtest.h>

#include "XApp/FpsCounter.h"
#include "XApp/XStatVar.h"

namespace {

using ZymHelp::FpsCounter;
using ZymHelp::XStatVar;

TEST(XStatVar, WithoutAWindowNothingIsRegistered) {
  XStatVar v;
  // The window holds no samples until SetHistorySize is called, so even the last counter keeps its
  // initial value.
  v.Register(5, 2.0f);
  EXPECT_EQ(v.GetHistorySize(), 0);
  EXPECT_EQ(v.GetDiffSum(), 0u);
  EXPECT_EQ(v.GetValueSum(), 0.0f);
  EXPECT_EQ(v.GetLastCounter(), 0xFFFFFFFFu);
}

TEST(XStatVar, TheWindowKeepsTheLastSamples) {
  XStatVar v;
  v.SetHistorySize(3);
  // Counters 10, 12, 17, 18: differences 0, 2, 5, 1.
  v.Register(10, 1.0f);
  v.Register(12, 2.0f);
  v.Register(17, 4.0f);
  // Differences 0 + 2 + 5 and values 1 + 2 + 4 both give 7. The third sample fills the window, so
  // the write position is back at 0.
  EXPECT_EQ(v.GetDiffSum(), 7u);
  EXPECT_EQ(v.GetValueSum(), 7.0f);
  EXPECT_EQ(v.GetWritePosition(), 0);
  v.Register(18, 8.0f);  // replaces (0, 1.0)
  // Differences: 7 - 0 + 1 = 8. Values: 7 - 1 + 8 = 14.
  EXPECT_EQ(v.GetDiffSum(), 8u);
  EXPECT_EQ(v.GetValueSum(), 14.0f);
  EXPECT_EQ(v.GetLastCounter(), 18u);
  EXPECT_EQ(v.GetWritePosition(), 1);
  // A new window starts again.
  v.SetHistorySize(2);
  EXPECT_EQ(v.GetDiffSum(), 0u);
  EXPECT_EQ(v.GetValueSum(), 0.0f);
  EXPECT_EQ(v.GetLastCounter(), 0xFFFFFFFFu);
  v.Register(100, 3.0f);
  EXPECT_EQ(v.GetDiffSum(), 0u);
}

TEST(FpsCounter, FramesPerSecondOverTheLastHundredFrames) {
  FpsCounter fps;
  EXPECT_EQ(fps.GetHistorySize(), 100);
  // No duration yet.
  EXPECT_EQ(fps.GetFps(), 0.0f);
  for (uint32_t frame = 1; frame <= 100; ++frame) fps.Register(frame, 20.0f);
  // The first sample has no difference: 99 frames over 2000 ms.
  EXPECT_EQ(fps.GetFps(), 49.5f);
  // Frame 101 replaces the sample with difference 0, leaving 100 frames over 2000 ms.
  fps.Register(101, 20.0f);
  EXPECT_EQ(fps.GetFps(), 50.0f);
  // These 199 samples replace the whole window: 100 frames over 1000 ms.
  for (uint32_t frame = 102; frame <= 300; ++frame) fps.Register(frame, 10.0f);
  EXPECT_EQ(fps.GetFps(), 100.0f);
}

TEST(FpsCounter, TinyDurationSumsGiveZero) {
  FpsCounter fps;
  fps.Register(1, 0.0005f);
  // The durations add up to about 0.0009, which still counts as none; the third sample brings them
  // to about 0.0019.
  fps.Register(2, 0.0004f);
  EXPECT_EQ(fps.GetFps(), 0.0f);
  fps.Register(3, 0.001f);
  EXPECT_GT(fps.GetFps(), 0.0f);
}

TEST(FpsCounter, UpdateCountsFramesOnTheClock) {
  FpsCounter fps;
  fps.Start();
  EXPECT_EQ(fps.GetFrameNumber(), 0u);
  uint32_t start = fps.GetPreviousTime();
  fps.Update();
  fps.Update();
  EXPECT_EQ(fps.GetFrameNumber(), 2u);
  EXPECT_GE(fps.GetPreviousTime(), start);
  EXPECT_EQ(fps.GetLastCounter(), 2u);
  // Counters 1 and 2 were registered, and the first has no difference.
  EXPECT_EQ(fps.GetDiffSum(), 1u);
}

}  // namespace
