/*
 * Checks the display queries against whatever display the machine has, so results are compared
 * with one another instead of with fixed sizes. The mode list is read in two steps: a call with no
 * buffer gives the count, then a second call fills a buffer. Sentinel values in the buffers show
 * which entries were written.
 */
#include <gtest/gtest.h>
#include <vector>

#include "platform/PlatformDisplay.h"

namespace {

// The current mode's size is one of the modes the display lists.
TEST(PlatformDisplayTest, MainDisplaySizeIsOneOfItsModes) {
  uint32_t width = 0, height = 0;
  ASSERT_EQ(PlatformDisplay::GetMainDisplaySize(&width, &height), ZYM_OK);
  EXPECT_GT(width, 0u);
  EXPECT_GT(height, 0u);

  uint32_t count = 0;
  ASSERT_EQ(PlatformDisplay::ListDisplayModes(nullptr, 0, &count), ZYM_OK);
  ASSERT_GT(count, 0u);
  // Two spare entries hold values unlike a real mode, and the capacity passed below includes them,
  // so a write beyond the real modes shows up.
  std::vector<PlatformDisplayMode> modes(count + 2, PlatformDisplayMode{0xDEAD, 0xBEEF, 7});
  uint32_t again = 0;
  ASSERT_EQ(PlatformDisplay::ListDisplayModes(modes.data(), count + 2, &again), ZYM_OK);
  EXPECT_EQ(again, count);
  bool found = false;
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_GT(modes[i].width, 0u);
    EXPECT_GT(modes[i].height, 0u);
    if (modes[i].width == width && modes[i].height == height) found = true;
  }
  EXPECT_TRUE(found);
  // Entries past the count are not touched.
  EXPECT_EQ(modes[count].width, 0xDEADu);
  EXPECT_EQ(modes[count + 1].refreshRate, 7u);
}

TEST(PlatformDisplayTest, ListingStopsAtTheCapacity) {
  uint32_t count = 0;
  ASSERT_EQ(PlatformDisplay::ListDisplayModes(nullptr, 0, &count), ZYM_OK);
  // The capacity passed is 1 although the array holds two: entry 0 must be overwritten, entry 1
  // must keep its 4, and the total must still be the full count.
  PlatformDisplayMode one[2] = {{1, 2, 3}, {4, 5, 6}};
  uint32_t total = 0;
  ASSERT_EQ(PlatformDisplay::ListDisplayModes(one, 1, &total), ZYM_OK);
  EXPECT_EQ(total, count);
  EXPECT_NE(one[0].width, 1u);
  EXPECT_EQ(one[1].width, 4u);
}

TEST(PlatformDisplayTest, NullOutputsAreRefused) {
  uint32_t value = 0;
  EXPECT_EQ(PlatformDisplay::GetMainDisplaySize(nullptr, &value), ZYM_E_POINTER);
  EXPECT_EQ(PlatformDisplay::GetMainDisplaySize(&value, nullptr), ZYM_E_POINTER);
  EXPECT_EQ(PlatformDisplay::ListDisplayModes(nullptr, 0, nullptr), ZYM_E_POINTER);
  // A null buffer is accepted with capacity 0, as the count query above uses it, but not with
  // capacity 3.
  EXPECT_EQ(PlatformDisplay::ListDisplayModes(nullptr, 3, &value), ZYM_E_POINTER);
}

TEST(PlatformDisplayTest, CursorHidesAndShows) {
  PlatformDisplay::HideCursor();
  EXPECT_FALSE(PlatformDisplay::IsCursorShown());
  PlatformDisplay::ShowCursor();
  EXPECT_TRUE(PlatformDisplay::IsCursorShown());
}

}  // namespace
