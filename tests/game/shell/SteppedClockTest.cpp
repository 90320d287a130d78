// The stepped clock of a test run: switched on by the match driver file's
// "stepped" line only, it makes every engine clock the steps run x 16 ms;
// the application's frame loop then runs one logic step of 16 ms a pass
// and draws every k-th pass, and without a hub its lockstep runs free.
#include <SDL2/SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ShellTestSupport.h"
#include "XBase/ZymClock.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "engine/XBase/LogTestSupport.h"
#include "match/MatchDriverFile.h"
#include "platform/PlatformGLContext.h"
#include "shell/PlobsVAZApp.h"
#include "shell/PlobsVAZMain.h"
#include "shell/SteppedClock.h"

namespace {

// A driver file of the text in a folder of the test's own, named by the
// environment while it lives.
class DriverFile {
 public:
  explicit DriverFile(const std::string& text) {
    std::snprintf(m_Folder, sizeof m_Folder, "/tmp/plobs_stepped_XXXXXX");
    if (!mkdtemp(m_Folder)) return;
    m_Path = std::string(m_Folder) + "/driver";
    if (FILE* f = std::fopen(m_Path.c_str(), "wb")) {
      std::fputs(text.c_str(), f);
      std::fclose(f);
    }
    setenv(MatchDriverFile::kEnvName, m_Path.c_str(), 1);
  }
  ~DriverFile() {
    unsetenv(MatchDriverFile::kEnvName);
    std::remove(m_Path.c_str());
    rmdir(m_Folder);
  }
  const char* Folder() const { return m_Folder; }

 private:
  char m_Folder[64] = {};
  std::string m_Path;
};

// Whether the engine's clock moves by itself, as the system's does.
bool ClockRunsByItself() {
  const uint32_t before = ZymGetSystemTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  return ZymGetSystemTime() != before;
}

TEST(SteppedClock, OnlyTheDriverFilesLineStepsEveryClock) {
  struct Case {
    const char* m_pName;
    const char* m_pText;  // null: no driver file named
    uint32_t m_uDrawEvery;
    uint32_t m_uWindow;
  };
  const Case cases[] = {
      {"no driver file", nullptr, 0, 0},
      {"a driver on the wall clock", "trace t\nmenu host\n", 0, 0},
      {"a driver file that is refused", "trace t\nmenu host\nstepped 0\n", 0, 0},
      {"a stepped clock", "trace t\nmenu host\nstepped 1\n", 1, 0},
      {"a stepped clock in lockstep", "trace t\nmenu host\nstepped 4\nlockstep 2\n", 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    std::unique_ptr<DriverFile> pFile;
    if (c.m_pText) pFile = std::make_unique<DriverFile>(c.m_pText);
    {
      StdoutCapture quiet;
      SteppedClock::Install();
    }
    EXPECT_EQ(c.m_uDrawEvery, SteppedClock::GetDrawEvery());
    EXPECT_EQ(c.m_uWindow, SteppedClock::GetWindow());
    if (c.m_uDrawEvery == 0) {
      EXPECT_FALSE(SteppedClock::IsOn());
      EXPECT_TRUE(ClockRunsByItself());
      continue;
    }
    // Every clock reads the steps from 0 on, whatever the wall clock does.
    ASSERT_TRUE(SteppedClock::IsOn());
    EXPECT_EQ(0u, ZymGetSystemTime());
    EXPECT_FALSE(ClockRunsByItself());
    for (int i = 0; i < 3; ++i) SteppedClock::Advance();
    EXPECT_EQ(3u, SteppedClock::GetSteps());
    EXPECT_EQ(48u, ZymGetSystemTime());
    EXPECT_EQ(48u, ZymGetHiresTime());
    SteppedClock::Remove();
    EXPECT_FALSE(SteppedClock::IsOn());
    EXPECT_TRUE(ClockRunsByItself());
  }
}

// Ends the frame loop after a number of passes and keeps the time each
// logic half was given.
class PassLimitedApp : public PlobsVAZApp {
 public:
  std::vector<uint32_t> m_Times;
  std::vector<uint32_t> m_Clocks;
  ZRESULT UpdateScene(uint32_t ms) override {
    m_Times.push_back(ms);
    m_Clocks.push_back(ZymGetSystemTime());
    ZRESULT r = PlobsVAZApp::UpdateScene(ms);
    if (m_Times.size() >= 12) Quit();
    return r;
  }
};

TEST(SteppedClock, TheFrameLoopRunsAStepAPassAndDrawsEveryKthPass) {
  shelltest::StartShell();
  PlatformGLContext::DrawSoftwareOnCallingThread();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
  DriverFile file("trace t\nmenu host\nstepped 4\nlockstep 1\n");
  std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s/", file.Folder());
  std::snprintf(g_GamePath, sizeof(g_GamePath), "%s/", file.Folder());
  const std::string cfg = std::string(file.Folder()) + "/local.cfg";
  if (FILE* f = std::fopen(cfg.c_str(), "wb")) {
    std::fputs("/WIN /W:200 /H:150", f);
    std::fclose(f);
  }
  {
    StdoutCapture quiet;
    SteppedClock::Install();
  }
  ASSERT_TRUE(SteppedClock::IsOn());
  {
    PassLimitedApp app;
    StdoutCapture quiet;
    ASSERT_EQ(app.Initialize("TestApp", true), ZYM_OK);
    // No hub: the lockstep runs free.
    EXPECT_FALSE(g_bSteamEnabled);
    const uint32_t framesBefore = app.GetFrameCount();
    app.Run();
    ASSERT_EQ(12u, app.m_Times.size());
    for (size_t i = 0; i < app.m_Times.size(); ++i) {
      EXPECT_EQ(16u, app.m_Times[i]) << i;
      EXPECT_EQ(16u * (i + 1), app.m_Clocks[i]) << i;
    }
    EXPECT_EQ(3u, app.GetFrameCount() - framesBefore);
    EXPECT_EQ(12u * 16u, ZymGetSystemTime());
    EXPECT_EQ(app.Cleanup(), ZYM_OK);
  }
  SteppedClock::Remove();
  std::remove(cfg.c_str());
  g_UserDocPath[0] = 0;
  g_GamePath[0] = 0;
}

}  // namespace
