// The application base: the frame time, the start-up order and what it
// leaves in place, the frame loop driven by a fake clock, pausing, the
// messages that stop the loop, the close box, display changes, minimising
// and restoring, search paths, and clean-up.
#include <SDL2/SDL.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "XApp/InputService.h"
#include "XApp/Message.h"
#include "XApp/TaskManager.h"
#include "XBase/Vezed.h"
#include "XBase/XFile.h"
#include "XBase/ZymDefaultStorage.h"
#include "XInput/XInputEventTarget.h"
#include "XInput/XKeyboardDeviceIPhone.h"
#include "XRender/IXRenderManager.h"
#include "XSOGLES/XOglContext.h"
#include "XSOGLES/XOglWindow.h"
#include "ZymHelp/GrmTelnetService.h"
#include "engine/XBase/LogTestSupport.h"
#include "engine/XBase/StorageTestSupport.h"
#include "platform/PlatformWindow.h"

using ZymHelp::Zym3dAppBase;
using ZymHelp::ZymAppBase;

namespace {

class TestMessage : public Message {
 public:
  explicit TestMessage(uint16_t type) : Message(type) {}
};

// --- Frame time ------------------------------------------------------------------

TEST(FrameTime, CappedScaledAtLeastOneAndZeroWhilePaused) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    uint32_t elapsed;
    float scale;
    bool paused;
    uint32_t expected;
  } cases[] = {
      {500, 1.0f, false, 150},   // capped
      {150, 1.0f, false, 150},   // at the cap
      {149, 1.0f, false, 149},   // below it
      {0, 1.0f, false, 1},       // never 0 while running
      {3, 0.25f, false, 1},      // 0.75 truncates to 0, then 1
      {10, 0.25f, false, 2},     // 2.5 truncates
      {100, 2.0f, false, 200},   // the scale applies after the cap
      {1000, 2.0f, false, 300},  // ...to the capped value
      {0xFFFFFFFFu, 1.0f, false, 150},
      {500, 1.0f, true, 0},  // paused
      {0, 1.0f, true, 0},
      {10, -1.0f, false, 1},  // a negative product is no time
      {10, kNaN, false, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Zym3dAppBase::ComputeFrameTime(c.elapsed, c.scale, c.paused), c.expected)
        << c.elapsed << " ms, scale " << c.scale << (c.paused ? ", paused" : "");
  }
  // A huge scale saturates instead of wrapping.
  EXPECT_GE(Zym3dAppBase::ComputeFrameTime(150, 1e30f, false), 0xFFFFFF00u);
  // Single precision: 7 ms times 0.1 is 0.7 (truncates to 0, then 1);
  // 149 ms times 0.1 is 14.9000006 in float, 14.
  EXPECT_EQ(Zym3dAppBase::ComputeFrameTime(149, 0.1f, false), (uint32_t)(149.0f * 0.1f));
}

// --- The application on a headless display --------------------------------------

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::StartEngine();
    bWindowedForMinimize = false;
  }
  void TearDown() override {
    StdoutCapture quiet;
    if (m_bStarted) m_App.Cleanup();
    bWindowedForMinimize = false;
  }
  void Start(const char* pOptions = "") {
    ASSERT_EQ(apptest::StartApp(m_App, pOptions), ZYM_OK);
    m_bStarted = true;
    m_App.SetClock(&apptest::FakeClock);
  }
  IXRenderManager* Rm() { return m_App.GetRenderManager(); }
  const XRender::DisplaySettings& Settings() { return *Rm()->GetDisplaySettings(); }
  // One pass of the loop outside Run, quietly.
  void Frame(uint32_t ms) {
    StdoutCapture quiet;
    m_App.RenderFrame(ms);
  }

  apptest::RecordingApp m_App;
  bool m_bStarted = false;
};

TEST_F(AppTest, StartUpCreatesTheManagersAndServicesAndAppliesTheOptions) {
  Start("/VSynchEnabled:0");
  EXPECT_EQ(ZymGetApp(), static_cast<IXApplication*>(&m_App));
  EXPECT_EQ(ZymAppBase::c_pTheInstance, &m_App);
  XString name;
  ZymGetVezed()->GetAppName(&name);
  EXPECT_STREQ(name.c_str(), "TestApp");
  // The search-path storage is the default storage.
  ASSERT_NE(m_App.GetSearchStorage(), nullptr);
  EXPECT_EQ(ZymGetDefaultStorage(), static_cast<IXStorage*>(m_App.GetSearchStorage()));
  EXPECT_EQ(m_App.GetSearchStorage()->GetStorageCount(), 1u);

  // The task manager, unquantised, with the timer and input services under
  // the root.
  ASSERT_NE(m_App.GetTaskManager(), nullptr);
  EXPECT_EQ(TaskManager::c_pInstance, m_App.GetTaskManager());
  EXPECT_TRUE(m_App.GetTaskManager()->IsUnquantised());
  ASSERT_NE(m_App.GetInputService(), nullptr);
  EXPECT_EQ(InputService::c_pTheInstance, m_App.GetInputService());
  EXPECT_NE(m_App.GetInputService()->GetTaskId(), BaseTask::kNoTask);
  EXPECT_NE(m_App.GetInputService()->GetInputDeviceManager(), nullptr);
  EXPECT_NE(m_App.GetAudioManager(), nullptr);
  // The resource manager's telnet page is a service too, idle without the
  // console.
  ASSERT_NE(GrmTelnetService::c_pTheInstance, nullptr);
  EXPECT_NE(GrmTelnetService::c_pTheInstance->GetTaskId(), BaseTask::kNoTask);
  EXPECT_EQ(GrmTelnetService::c_pTheInstance->GetTerminal(), -1);

  // The display: the options' size, windowed, no retrace wait.
  ASSERT_NE(Rm(), nullptr);
  EXPECT_EQ(ZymGetRenderManager(), Rm());
  EXPECT_EQ(Settings().m_nWidth, 160u);
  EXPECT_EQ(Settings().m_nHeight, 120u);
  EXPECT_EQ(Settings().m_bFullScreen, 0u);
  EXPECT_EQ(Settings().m_bWaitForRetrace, 0u);
  EXPECT_EQ(Settings().m_nValue5, 24u);
  EXPECT_EQ(Settings().m_nValue6, 32u);
  ASSERT_NE(g_WindowRef, nullptr);
  uint32_t w = 0, h = 0;
  g_WindowRef->GetSize(&w, &h);
  EXPECT_EQ(w, 160u);
  EXPECT_EQ(h, 120u);
  // The resource manager was handed the cull-sort action once.
  EXPECT_EQ(apptest::Grm().m_nInitialised, 1u);
  EXPECT_EQ(m_App.GetGraphicalResourceManager(), Rm()->GetGraphicalResourceManager());

  // One scene, seen through the application's camera.
  EXPECT_EQ(Rm()->GetSceneCount(), 1);
  ASSERT_NE(m_App.GetCamera(), nullptr);
  EXPECT_EQ(Rm()->GetSceneCamera(0), m_App.GetCamera());
  const XVector3& position = m_App.GetCamera()->GetPosition();
  EXPECT_EQ(position.x, 7.0f);
  EXPECT_EQ(position.y, 10.0f);
  EXPECT_EQ(position.z, 4.0f);
  const XFrustum& f = m_App.GetCamera()->GetFrustum();
  EXPECT_FLOAT_EQ(f.Left, -0.64f);
  EXPECT_FLOAT_EQ(f.Right, 0.64f);
  EXPECT_FLOAT_EQ(f.Top, -0.48f);
  EXPECT_FLOAT_EQ(f.Bottom, 0.48f);
  EXPECT_FLOAT_EQ(f.Front, 1.0f);
  EXPECT_FLOAT_EQ(f.Back, 1000.0f);
  EXPECT_FALSE(f.Parallel);

  // The window and the input service reach the application.
  EXPECT_NE(InputService::c_pAppMessageHandler, nullptr);
  EXPECT_NE(XOglWindow::c_pAppQuit, nullptr);
  EXPECT_NE(XOglWindow::c_pAppRestored, nullptr);
}

TEST_F(AppTest, CleanUpReleasesTheDisplayAndPutsTheStorageBack) {
  IXStorage* pBefore = ZymGetDefaultStorage();
  Start();
  {
    StdoutCapture quiet;
    m_App.Cleanup();
  }
  m_bStarted = false;
  // The display is closed and the application holds no render manager.
  EXPECT_EQ(m_App.GetRenderManager(), nullptr);
  EXPECT_EQ(g_WindowRef, nullptr);
  EXPECT_EQ(XOglContext::m_pContext, nullptr);
  EXPECT_EQ(m_App.GetGraphicalResourceManager(), nullptr);
  EXPECT_EQ(ZymGetDefaultStorage(), pBefore);
  XString name;
  ZymGetVezed()->GetAppName(&name);
  EXPECT_STREQ(name.c_str(), "");
}

TEST_F(AppTest, TheLoopMeasuresEachPassAndHandsBothHalvesTheFrameTime) {
  Start();
  // The first reading starts the loop; each pass reads once.
  apptest::SetClockReadings({1000, 1500, 1500, 1540, 1543, 1600});
  m_App.m_nQuitAfter = 5;
  // The fourth pass runs at a quarter of the speed.
  m_App.m_Before = [this](uint32_t pass) {
    if (pass == 3) m_App.SetTimeScale(0.25f);
    if (pass == 4) m_App.SetTimeScale(1.0f);
  };
  {
    StdoutCapture quiet;
    EXPECT_EQ(m_App.Run(), ZYM_OK);
  }
  EXPECT_EQ(m_App.m_nInitScene, 1u);
  // Elapsed 500, 0, 40, 3, 57. Each half takes the scale in force when it
  // starts: the scale set inside the third logic half reaches that pass's
  // graphics half and the fourth pass's logic half.
  EXPECT_EQ(m_App.m_Times, std::vector<uint32_t>({150, 1, 40, 1, 57}));
  EXPECT_EQ(m_App.GetFrameCount(), 5u);
  // The graphics half of each pass drew with the same time (seconds).
  ASSERT_EQ(apptest::Grm().m_Updates.size(), 5u);
  const float expected[] = {0.150f, 0.001f, 0.010f, 0.003f, 0.057f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(apptest::Grm().m_Updates[i], expected[i]) << i;
  EXPECT_EQ(m_App.GetAppTime(), 249u);
  EXPECT_FALSE(m_App.IsRunning());
}

TEST_F(AppTest, AtLeastOnePassRunsAndQuitEndsTheLoopAfterTheCurrentPass) {
  Start();
  apptest::SetClockReadings({0, 16});
  m_App.Quit();
  {
    StdoutCapture quiet;
    m_App.Run();
  }
  EXPECT_EQ(m_App.m_Times.size(), 1u);
  EXPECT_EQ(apptest::Grm().m_Updates.size(), 1u);
}

TEST_F(AppTest, WhilePausedTheFrameTimeIsZeroAndTheApplicationTimeStandsStill) {
  Start();
  Frame(20);
  EXPECT_EQ(m_App.GetAppTime(), 20u);
  EXPECT_EQ(m_App.Pause(), ZYM_OK);
  EXPECT_EQ(m_App.Pause(), 1);  // already paused
  EXPECT_EQ(m_App.GetPauseCount(), 2u);
  apptest::Grm().m_Updates.clear();
  // The pause takes effect inside this pass's logic half: its graphics
  // half already gets 0.
  Frame(20);
  EXPECT_TRUE(m_App.GetTaskManager()->IsPaused());
  Frame(20);
  Frame(500);
  EXPECT_EQ(m_App.m_Times, std::vector<uint32_t>({20, 20, 0, 0}));
  EXPECT_EQ(apptest::Grm().m_Updates, std::vector<float>({0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(m_App.GetAppTime(), 40u);
  EXPECT_EQ(m_App.GetPausedTime(), 0u);

  // One unpause of two leaves it paused.
  EXPECT_EQ(m_App.Unpause(), 1);
  Frame(20);
  EXPECT_TRUE(m_App.GetTaskManager()->IsPaused());
  EXPECT_EQ(m_App.m_Times.back(), 0u);
  // The second releases it from the next update on.
  EXPECT_EQ(m_App.Unpause(), ZYM_OK);
  apptest::Grm().m_Updates.clear();
  Frame(20);
  EXPECT_FALSE(m_App.GetTaskManager()->IsPaused());
  Frame(30);
  EXPECT_EQ(m_App.m_Times.back(), 30u);
  EXPECT_EQ(apptest::Grm().m_Updates, std::vector<float>({0.020f, 0.030f}));
  EXPECT_EQ(m_App.GetAppTime(), 70u);
  // An unpause too many changes nothing.
  EXPECT_EQ(m_App.Unpause(), 1);
  EXPECT_EQ(m_App.GetPauseCount(), 0u);
  EXPECT_FALSE(m_App.GetTaskManager()->IsPaused());
}

TEST_F(AppTest, SetAppTimeMovesTheApplicationAndTheTaskManager) {
  Start();
  EXPECT_EQ(m_App.SetAppTime(5000), ZYM_OK);
  EXPECT_EQ(m_App.GetAppTime(), 5000u);
  Frame(16);
  EXPECT_EQ(m_App.GetAppTime(), 5016u);
  EXPECT_EQ(m_App.GetTaskManager()->GetFrameTime(), 5016u);
}

TEST_F(AppTest, MessagesFromTheWindowAndTheInputServiceReachTheApplication) {
  Start();
  // Through the handler the window and the input service call.
  ASSERT_NE(InputService::c_pAppMessageHandler, nullptr);
  TestMessage lost(259), display(513), quit(512);
  EXPECT_EQ(InputService::c_pAppMessageHandler(&lost), 1);
  EXPECT_EQ(m_App.m_nFocusLost, 1u);
  EXPECT_EQ(InputService::c_pAppMessageHandler(&display), 1);
  EXPECT_TRUE(m_App.IsRunning());
  EXPECT_EQ(InputService::c_pAppMessageHandler(&quit), ZYM_OK);
  EXPECT_FALSE(m_App.IsRunning());
}

TEST_F(AppTest, FocusAndDisplayRequestMessages) {
  Start();
  TestMessage lost(259), gained(260), display(513), other(1000);
  EXPECT_EQ(m_App.HandleMessage(&lost), 1);
  EXPECT_EQ(m_App.m_nFocusLost, 1u);
  EXPECT_EQ(m_App.HandleMessage(&gained), 1);
  EXPECT_EQ(m_App.m_nFocusGained, 1u);
  uint32_t before = m_App.GetDisplayFlags();
  EXPECT_EQ(m_App.HandleMessage(&display), 1);
  // Only the request bit: no display change follows.
  EXPECT_EQ(m_App.GetDisplayFlags(), before | Zym3dAppBase::kDisplay_Requested);
  Frame(16);
  EXPECT_EQ(m_App.GetDisplayFlags() & Zym3dAppBase::kDisplay_Changed, 0u);
  EXPECT_EQ(m_App.HandleMessage(&other), 1);
  EXPECT_TRUE(m_App.IsRunning());
  // The quit messages, each on a running application.
  for (uint16_t type : {256, 512}) {
    TestMessage quit(type);
    EXPECT_EQ(m_App.HandleMessage(&quit), ZYM_OK);
    EXPECT_FALSE(m_App.IsRunning());
    // Run once more: the loop stops after one pass.
    apptest::SetClockReadings({0, 16});
    size_t passes = m_App.m_Times.size();
    {
      StdoutCapture quiet;
      m_App.Run();
    }
    EXPECT_EQ(m_App.m_Times.size(), passes + 1);
  }
}

TEST_F(AppTest, ClosingTheWindowEndsTheLoopAfterTheCurrentPass) {
  Start();
  apptest::SetClockReadings({0, 16, 32, 48, 64, 80});
  m_App.m_nQuitAfter = 5;
  // In the second pass the close box is clicked; the render manager's
  // buffer swap pumps the event at the end of that pass.
  m_App.m_Before = [this](uint32_t pass) {
    if (pass != 2) return;
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = g_WindowRef->GetId();
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    EXPECT_TRUE(m_App.IsRunning());
  };
  {
    StdoutCapture quiet;
    m_App.Run();
  }
  EXPECT_EQ(m_App.m_Times.size(), 2u);
  // The second pass was drawn in full.
  EXPECT_EQ(apptest::Grm().m_Updates.size(), 2u);
  EXPECT_EQ(m_App.GetFrameCount(), 2u);
}

TEST_F(AppTest, TheSystemsQuitRequestEndsTheLoopToo) {
  Start();
  apptest::SetClockReadings({0, 16, 32, 48});
  m_App.m_nQuitAfter = 3;
  m_App.m_Before = [](uint32_t pass) {
    if (pass != 1) return;
    SDL_Event e = {};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  {
    StdoutCapture quiet;
    m_App.Run();
  }
  EXPECT_EQ(m_App.m_Times.size(), 1u);
}

TEST_F(AppTest, KeyRepeatsFromTheWindowSystemAreNotPresses) {
  Start();
  // The keyboard device the input service created.
  XKeyboardDeviceIPhone* pKeyboard =
      static_cast<XKeyboardDeviceIPhone*>(XKeyboardDeviceIPhone::c_class.GetFirstInstance());
  ASSERT_NE(pKeyboard, nullptr);
  Frame(16);
  ASSERT_EQ(pKeyboard->GetQueuedCount(), 0u);
  // "A" held long enough to repeat twice, then let go: the events wait in
  // the window system's queue until the frame's buffer swap pumps them.
  auto key = [](uint32_t type, uint8_t repeat) {
    SDL_Event e = {};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    e.key.keysym.sym = SDLK_a;
    e.key.windowID = g_WindowRef->GetId();
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  key(SDL_KEYDOWN, 0);
  key(SDL_KEYDOWN, 1);
  key(SDL_KEYDOWN, 1);
  key(SDL_KEYUP, 0);
  Frame(16);
  ASSERT_EQ(pKeyboard->GetQueuedCount(), 2u);
  EXPECT_EQ(pKeyboard->GetQueued(0).m_uKeyCode, 0u);  // Mac key code of "A"
  EXPECT_EQ(pKeyboard->GetQueued(0).m_uDown, 1u);
  EXPECT_EQ(pKeyboard->GetQueued(1).m_uDown, 0u);
  // The next frame's input service update takes them.
  Frame(16);
  EXPECT_EQ(pKeyboard->GetQueuedCount(), 0u);
}

TEST_F(AppTest, ADisplayChangeWaitsForTheNextLogicHalf) {
  Start();
  {
    StdoutCapture out;
    m_App.ChangeDisplayTo(200, 150, false, true, 75);
    EXPECT_EQ(out.Take(), "ChangeDisplayTo w = 200, h = 150\n");
  }
  EXPECT_NE(m_App.GetDisplayFlags() & Zym3dAppBase::kDisplay_ChangePending, 0u);
  // Nothing visible yet.
  EXPECT_EQ(Settings().m_nWidth, 160u);
  uint32_t w = 0, h = 0;
  g_WindowRef->GetSize(&w, &h);
  EXPECT_EQ(w, 160u);

  Frame(16);
  EXPECT_EQ(m_App.GetDisplayFlags() & Zym3dAppBase::kDisplay_ChangePending, 0u);
  EXPECT_NE(m_App.GetDisplayFlags() & Zym3dAppBase::kDisplay_Changed, 0u);
  EXPECT_EQ(Settings().m_nWidth, 200u);
  EXPECT_EQ(Settings().m_nHeight, 150u);
  EXPECT_EQ(Settings().m_bFullScreen, 0u);
  EXPECT_EQ(Settings().m_bWaitForRetrace, 1u);
  // The display was reopened at the new size.
  ASSERT_NE(g_WindowRef, nullptr);
  g_WindowRef->GetSize(&w, &h);
  EXPECT_EQ(w, 200u);
  EXPECT_EQ(h, 150u);
  // And still draws.
  size_t drawn = apptest::Grm().m_Updates.size();
  Frame(16);
  EXPECT_EQ(apptest::Grm().m_Updates.size(), drawn + 1);
}

TEST_F(AppTest, MinimisingGoesWindowedAndRestoringAsksForFullScreenAgain) {
  Start();
  m_App.MinimizeApp();
  EXPECT_TRUE(bWindowedForMinimize);
  EXPECT_EQ(Zym3dAppBase::GetOldWidth(), 160u);
  EXPECT_EQ(Zym3dAppBase::GetOldHeight(), 120u);
  EXPECT_EQ(Settings().m_bFullScreen, 0u);
  EXPECT_NE(m_App.GetDisplayFlags() & Zym3dAppBase::kDisplay_Changed, 0u);
  EXPECT_EQ(m_App.GetDisplayFlags() & Zym3dAppBase::kDisplay_ChangePending, 0u);
  ASSERT_NE(g_WindowRef, nullptr);

  // The window comes back: the expanded handler runs the restore hook and
  // tells the application it has the focus again.
  XInputEvent expanded;
  expanded.m_uClass = kEventClassWindow;
  expanded.m_uKind = kEventWindowExpanded;
  {
    StdoutCapture out;
    XInputEventTarget::DispatchEvent(expanded);
    EXPECT_NE(out.Take().find("ChangeDisplayTo w = 160, h = 120"), std::string::npos);
  }
  EXPECT_FALSE(bWindowedForMinimize);
  EXPECT_EQ(m_App.m_nFocusGained, 1u);
  EXPECT_NE(m_App.GetDisplayFlags() & Zym3dAppBase::kDisplay_ChangePending, 0u);
  EXPECT_NE(m_App.GetDisplayFlags() & Zym3dAppBase::kDisplay_FullScreen, 0u);
  // The next logic half reopens the display full screen.
  Frame(16);
  EXPECT_EQ(Settings().m_bFullScreen, 1u);
  EXPECT_EQ(Settings().m_nWidth, 160u);
  EXPECT_EQ(Settings().m_nHeight, 120u);
  EXPECT_EQ(m_App.GetDisplayFlags() & Zym3dAppBase::kDisplay_ChangePending, 0u);

  // Restoring while already full screen asks for nothing.
  {
    StdoutCapture out;
    m_App.AppRestored();
    EXPECT_EQ(out.Take(), "");
  }
  EXPECT_EQ(m_App.GetDisplayFlags() & Zym3dAppBase::kDisplay_ChangePending, 0u);
}

TEST_F(AppTest, OverlayAndScreenshotGoToTheRenderManager) {
  Start();
  Frame(16);
  TempDir dir;
  std::string path = dir.Path("shot.bmp");
  EXPECT_EQ(m_App.SaveScreenShot(path.c_str(), nullptr), ZYM_OK);
  std::string bmp = ReadFile(path);
  ASSERT_GE(bmp.size(), 26u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  auto u32 = [&](size_t at) {
    return (uint32_t)(uint8_t)bmp[at] | (uint32_t)(uint8_t)bmp[at + 1] << 8 | (uint32_t)(uint8_t)bmp[at + 2] << 16 |
           (uint32_t)(uint8_t)bmp[at + 3] << 24;
  };
  // The picture has the window's size.
  EXPECT_EQ(u32(18), 160u);
  EXPECT_EQ((int32_t)u32(22) < 0 ? (uint32_t) - (int32_t)u32(22) : u32(22), 120u);
  EXPECT_EQ(m_App.EnableOverlay(false), ZYM_OK);
}

TEST_F(AppTest, LaterSearchPathsWinAndBadArchivesFail) {
  Start();
  TempDir a, b;
  WriteFile(a.Path("same.txt"), "from a");
  WriteFile(b.Path("same.txt"), "from b");
  WriteFile(a.Path("only-a.txt"), "only a");
  EXPECT_EQ(m_App.AddSearchPath(XString(a.Path().c_str())), ZYM_OK);
  EXPECT_EQ(m_App.AddSearchPath(XString(b.Path().c_str())), ZYM_OK);
  XFile file;
  ASSERT_EQ(file.Open("same.txt", kXStreamRead), ZYM_OK);
  EXPECT_EQ(ReadAll(&file), "from b");
  XFile other;
  ASSERT_EQ(other.Open("only-a.txt", kXStreamRead), ZYM_OK);
  EXPECT_EQ(ReadAll(&other), "only a");
  uint32_t count = m_App.GetSearchStorage()->GetStorageCount();
  {
    StdoutCapture quiet;
    EXPECT_LT(m_App.AddSearchPath(XString(a.Path("missing.ZIP").c_str())), 0);
    WriteFile(a.Path("broken.Zip"), "not a zip archive");
    EXPECT_LT(m_App.AddSearchPath(XString(a.Path("broken.Zip").c_str())), 0);
  }
  EXPECT_EQ(m_App.GetSearchStorage()->GetStorageCount(), count);
}

TEST_F(AppTest, AMountedArchiveStandsInForItsFolderBehindTheLooseFiles) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  Start();
  TempDir a;
  WriteFile(a.Path("make.py"),
            "import sys, zipfile\n"
            "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
            "    z.writestr('Sub/packed.txt', b'packed')\n"
            "    z.writestr('Sub/both.txt', b'both, packed')\n");
  ASSERT_EQ(0, std::system(("python3 '" + a.Path("make.py") + "' '" + a.Path("Data.zip") + "'").c_str()));
  WriteFile(a.Path("Sub/both.txt"), "both, loose");
  IXMultiStorage* pSearch = m_App.GetSearchStorage();
  const uint32_t count = pSearch->GetStorageCount();
  // Named through a mapped prefix, as the game names its data.
  pSearch->InsertMappedPath("pack", a.Path().c_str(), nullptr);
  ASSERT_EQ(m_App.MountArchive(XString("pack:/Data.zip")), ZYM_OK);
  ASSERT_EQ(pSearch->GetStorageCount(), count + 1);
  EXPECT_NE(pSearch->GetStorageIndex(count), nullptr);
  XFile packed;
  ASSERT_EQ(packed.Open("pack:/Sub/packed.txt", kXStreamRead), ZYM_OK);
  EXPECT_EQ(ReadAll(&packed), "packed");
  XFile both;
  ASSERT_EQ(both.Open("pack:/Sub/both.txt", kXStreamRead), ZYM_OK);
  EXPECT_EQ(ReadAll(&both), "both, loose");
  {
    StdoutCapture quiet;
    EXPECT_LT(m_App.MountArchive(XString("pack:/Missing.zip")), 0);
  }
  EXPECT_EQ(pSearch->GetStorageCount(), count + 1);
}

TEST_F(AppTest, TheOptionsReachTheApplicationsOwnHandler) {
  Start("/NOAUDIO /REFRESH:75");
  EXPECT_EQ(m_App.GetAudioFlags()[0], 1u);
  EXPECT_EQ(m_App.GetAudioFlags()[1], 1u);
  EXPECT_EQ(m_App.GetAudioFlags()[2], 1u);
  EXPECT_EQ(m_App.HandleCommand("/W", "640"), ZYM_OK);
  EXPECT_EQ(m_App.GetWidth(), 640u);
  EXPECT_EQ(m_App.HandleCommand("/UNKNOWN", "1"), 1);
  EXPECT_EQ(m_App.ParseCommand("/FS", ""), ZYM_OK);
  EXPECT_NE(m_App.GetDisplayFlags() & Zym3dAppBase::kDisplay_FullScreen, 0u);
}

TEST(AppBaseDeath, OnlyOneApplicationAtATime) {
  apptest::StartEngine();
  EXPECT_DEATH(
      {
        StdoutCapture quiet;
        apptest::RecordingApp first;
        apptest::RecordingApp second;
      },
      "Assertion failed");
}

TEST(AppBase, TheApplicationLeavesTheGlobalsWhenDestroyed) {
  apptest::StartEngine();
  {
    StdoutCapture quiet;
    apptest::RecordingApp app;
    EXPECT_EQ(ZymGetApp(), static_cast<IXApplication*>(&app));
    // On the stack: counting does nothing.
    EXPECT_EQ(app.AddRef(), 1u);
    EXPECT_EQ(app.Release(), 1u);
    void* pv = nullptr;
    EXPECT_EQ(app.QueryInterface(IID_IXApplication, &pv), ZYM_OK);
    EXPECT_EQ(pv, static_cast<void*>(static_cast<IXApplication*>(&app)));
    EXPECT_EQ(app.GetClass(), &ZymHelp::ZymTaskAppBase::c_class);
  }
  EXPECT_EQ(ZymGetApp(), nullptr);
  EXPECT_EQ(ZymAppBase::c_pTheInstance, nullptr);
  EXPECT_EQ(InputService::c_pAppMessageHandler, nullptr);
  EXPECT_EQ(XOglWindow::c_pAppQuit, nullptr);
}

TEST(AppBase, TheUnitRegistersTheThreeApplicationClasses) {
  apptest::StartEngine();
  // Registered by the unit's start-up, each derived from the one before.
  EXPECT_EQ(ZymGetVezed()->FindClass(ZymHelp::CLSID_ZymAppBase), &ZymAppBase::c_class);
  EXPECT_EQ(ZymGetVezed()->FindClass(ZymHelp::CLSID_Zym3dAppBase), &Zym3dAppBase::c_class);
  EXPECT_EQ(ZymGetVezed()->FindClass(ZymHelp::CLSID_ZymTaskAppBase), &ZymHelp::ZymTaskAppBase::c_class);
  EXPECT_EQ(Zym3dAppBase::c_class.GetBase(), &ZymAppBase::c_class);
  EXPECT_EQ(ZymHelp::ZymTaskAppBase::c_class.GetBase(), &Zym3dAppBase::c_class);
}

}  // namespace
