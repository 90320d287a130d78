// Set-up shared by the platform tests: headless video unless the caller
// chose a driver, and the OpenGL driver kept loaded for the whole run.
//
// The window system unloads the OpenGL driver when its last window closes.
// The driver (Mesa) leaves allocations behind when it is unloaded, which the
// leak checker of sanitizer builds then reports against code that is no
// longer mapped. Holding one reference on the driver for the run keeps it in
// memory, so each test still opens and closes its own windows and contexts.
#include <SDL2/SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/PlatformGLContext.h"

namespace {

class PlatformTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    PlatformGLContext::DrawSoftwareOnCallingThread();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
  }
};

[[maybe_unused]] ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new PlatformTestEnvironment);

}  // namespace
