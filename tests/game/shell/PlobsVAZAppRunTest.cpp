// The application started, run headless for a few frames and cleaned up,
// as ZymMain does, with the options read from the user folder's
// "local.cfg".
#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "ShellTestSupport.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "core/GameOptionFlags.h"
#include "engine/XBase/LogTestSupport.h"
#include "game/base/ScopedGameInterface.h"
#include "platform/PlatformGLContext.h"
#include "shell/ApplicationService.h"
#include "shell/PlobsVAZApp.h"
#include "shell/PlobsVAZMain.h"

namespace {

// Ends the frame loop after a number of frames and notes what the first
// frame found.
class FrameLimitedApp : public PlobsVAZApp {
 public:
  uint32_t m_uFrames = 0;
  uint32_t m_uLimit = 5;
  bool m_bPendingAtFirstFrame = false;
  ZRESULT UpdateScene(uint32_t ms) override {
    if (m_uFrames == 0) m_bPendingAtFirstFrame = IsCameraSetupPending();
    ZRESULT r = PlobsVAZApp::UpdateScene(ms);
    // The game flow's way of ending the frame loop.
    if (++m_uFrames >= m_uLimit) Quit();
    return r;
  }
};

TEST(PlobsVAZAppRun, StartsRunsFramesHeadlessAndCleansUp) {
  shelltest::StartShell();
  PlatformGLContext::DrawSoftwareOnCallingThread();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();

  // A user folder of the test's own with the options in "local.cfg".
  char folder[] = "/tmp/plobs_shell_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s/", folder);
  std::snprintf(g_GamePath, sizeof(g_GamePath), "%s/", folder);
  const std::string cfg = std::string(folder) + "/local.cfg";
  FILE* f = std::fopen(cfg.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("/WIN /W:200 /H:150 /SHOWSTEAMINFO /PROFILE:dave", f);
  std::fclose(f);
  const bool bSteamInfo = g_bShowSteamInfo;

  {
    FrameLimitedApp app;
    EXPECT_TRUE(app.IsCameraSetupPending());
    StdoutCapture quiet;
    ASSERT_EQ(app.Initialize("TestApp", true), ZYM_OK);
    // The options of "local.cfg" reached the game and the engine.
    EXPECT_NE(g_bShowSteamInfo, bSteamInfo);
    EXPECT_STREQ(g_pszForceProfile, "DAVE");
    EXPECT_EQ(app.GetWidth(), 200u);
    // Without the Steam client library the Steam features stay off.
    EXPECT_FALSE(g_bSteamEnabled);
    // The first camera set-up ran in AppInit: the scenes are bound.
    ASSERT_NE(app.GetHudCamera(), nullptr);
    ASSERT_NE(app.GetFrontendCamera(), nullptr);
    EXPECT_EQ(app.GetSceneCamera(17), app.GetHudCamera());
    EXPECT_EQ(app.GetSceneCamera(21), app.GetHudCamera());
    EXPECT_EQ(app.GetSceneCamera(22), app.GetFrontendCamera());
    EXPECT_EQ(app.GetSceneCamera(40), app.GetFrontendCamera());
    EXPECT_EQ(app.GetSceneCamera(0), app.GetCamera());
    EXPECT_EQ(app.GetSceneCamera(16), app.GetCamera());
    IXCamera* pFirstHud = app.GetHudCamera();
    EXPECT_FLOAT_EQ(app.GetAspectRatio(), 200.0f / 150.0f);

    app.Run();
    EXPECT_EQ(app.m_uFrames, 5u);
    // The first frame set the cameras up again, and the flag is clear.
    EXPECT_TRUE(app.m_bPendingAtFirstFrame);
    EXPECT_FALSE(app.IsCameraSetupPending());
    EXPECT_NE(app.GetHudCamera(), pFirstHud);
    EXPECT_EQ(app.GetSceneCamera(17), app.GetHudCamera());

    // What other areas reach the application through.
    ScopedGameInterface<IApplication> use(g_App, &ApplicationService::Instance());
    XVector3 hud;
    g_App->WorldToHUD(app.GetCamera()->GetPosition(), hud, false);
    EXPECT_FLOAT_EQ(hud.x, PlobsVAZApp::GetHudCentre().x);
    EXPECT_EQ(g_App->GetHUDFrustum(), app.GetHUDFrustum());
    EXPECT_EQ(g_App->GetHudCamera(), app.GetHudCamera());
    EXPECT_EQ(g_App->IsWideScreen(), app.IsWideScreen());
    kfSafeZonePc = 0.1f;
    EXPECT_EQ(g_App->GetSafeZonePc(), 0.1f);
    kfSafeZonePc = 0.0f;

    EXPECT_EQ(app.Cleanup(), ZYM_OK);
  }
  std::remove(cfg.c_str());
  rmdir(folder);
  g_UserDocPath[0] = 0;
  g_GamePath[0] = 0;
  std::memset(g_pszForceProfile, 0, kGameOptionTextSize);
  g_bShowSteamInfo = bSteamInfo;
}

TEST(PlobsVAZAppSteam, WarningsOfSeverityTwoOrMoreSwitchSteamOff) {
  g_bSteamEnabled = true;
  SteamAPIDebugMessageHook(0, "info");
  SteamAPIDebugMessageHook(1, "note");
  EXPECT_TRUE(g_bSteamEnabled);
  SteamAPIDebugMessageHook(2, "warning");
  EXPECT_FALSE(g_bSteamEnabled);
  g_bSteamEnabled = true;
  SteamAPIDebugMessageHook(7, "worse");
  EXPECT_FALSE(g_bSteamEnabled);
}

}  // namespace
