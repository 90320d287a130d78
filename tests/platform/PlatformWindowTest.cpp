// Where the window goes on the display: whole on it, at the place asked
// for when it fits there.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/PlatformWindow.h"

namespace {

TEST(PlatformWindowTest, FitOnDisplayKeepsTheWholeWindowOnTheDisplay) {
  struct Case {
    int x, y;
    uint32_t width, height;
    int left, top;
    uint32_t displayWidth, displayHeight;
    int wantX, wantY;
  } cases[] = {
      // Fits where asked.
      {100, 100, 640, 480, 0, 0, 1280, 1024, 100, 100},
      // The display's size: its top left corner exactly.
      {100, 100, 1280, 1024, 0, 0, 1280, 1024, 0, 0},
      // Moved in as far as it must, each way on its own.
      {100, 100, 1240, 900, 0, 0, 1280, 1024, 40, 100},
      {100, 100, 1000, 1000, 0, 0, 1280, 1024, 100, 24},
      // Larger than the display: its top left corner shows.
      {100, 100, 2000, 1500, 0, 0, 1280, 1024, 0, 0},
      // Left of or above the display: brought onto it.
      {-50, -20, 320, 240, 0, 0, 1280, 1024, 0, 0},
      // A display that starts elsewhere on the desktop.
      {100, 100, 1920, 1080, 1280, 0, 1920, 1080, 1280, 0},
      {1380, 100, 800, 600, 1280, 0, 1920, 1080, 1380, 100},
      {3000, 900, 800, 600, 1280, 0, 1920, 1080, 2400, 480},
      // The largest window and a display far out: no overflow.
      {100, 100, 16384, 16384, 2000000000, 2000000000, 1024, 768, 2000000000, 2000000000},
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    PlatformWindow::FitOnDisplay(x, y, c.width, c.height, c.left, c.top, c.displayWidth, c.displayHeight);
    EXPECT_EQ(x, c.wantX) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
    EXPECT_EQ(y, c.wantY) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
  }
}

// The window the system opens, and one resized, take the place worked out
// for the main display.
TEST(PlatformWindowTest, AWindowTheSizeOfTheDisplayOpensAtItsCorner) {
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0) << SDL_GetError();
  ASSERT_GT(bounds.w, 200);
  ASSERT_GT(bounds.h, 200);
  {
    PlatformWindow window;
    ASSERT_EQ(window.Create("full", 100, 100, (uint32_t)bounds.w, (uint32_t)bounds.h), ZYM_OK);
    int x = -1, y = -1;
    window.GetPosition(&x, &y);
    EXPECT_EQ(x, bounds.x);
    EXPECT_EQ(y, bounds.y);
  }
  PlatformWindow window;
  ASSERT_EQ(window.Create("small", bounds.x + 100, bounds.y + 100, 160, 120), ZYM_OK);
  int x = -1, y = -1;
  window.GetPosition(&x, &y);
  EXPECT_EQ(x, bounds.x + 100);
  EXPECT_EQ(y, bounds.y + 100);
  ASSERT_EQ(window.SetSize((uint32_t)bounds.w - 30, (uint32_t)bounds.h), ZYM_OK);
  window.GetPosition(&x, &y);
  EXPECT_EQ(x, bounds.x + 30);
  EXPECT_EQ(y, bounds.y);
}

}  // namespace
