#include "AppTestSupport.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "XApp/XAppUnit.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XInput/XInputUnit.h"
#include "XMath/XMathUnit.h"
#include "XRender/XRenderUnit.h"
#include "XS/IXCullSortAction.h"
#include "XS/XSUnit.h"
#include "XSOGLES/XSOglUnit.h"
#include "XSound/XSoundUnit.h"
#include "XZip/XZipUnit.h"
#include "Xrm/IXGraphicalResourceManager.h"
#include "ZymHelp/XCmdLine.h"
#include "ZymHelp/ZymHelpUnit.h"
#include "engine/XBase/LogTestSupport.h"
#include "platform/PlatformGLContext.h"

// Stands in for the graphical resource manager: no scenes, and a record of
// what the render manager asks of it. Registered under the manager's class
// GUID; the resource unit is not started here, so this is the class the
// render manager creates (StartEngine checks that).
ZYM_DECLARE_CLASS(RecordingGrm);

class RecordingGrm : public IXGraphicalResourceManager, public ZymObjectBase {
  ZYM_CLASS(RecordingGrm);

 public:
  ZRESULT Initialise(IXCullSortAction* pCullSort) override {
    ZYM_ASSERT(pCullSort != nullptr);
    pCullSort->SetBinCount(2);
    ++apptest::Grm().m_nInitialised;
    return ZYM_OK;
  }
  ZRESULT Update(float seconds) override {
    apptest::Grm().m_Updates.push_back(seconds);
    return ZYM_OK;
  }
  // Null for every scene, although the range below runs from 0 to 69, so a walk over it meets no
  // scene content.
  XContainer* GetSceneRoot(const unsigned char&) override { return nullptr; }
  bool GetSceneCulling(unsigned char) override { return false; }
  unsigned char GetFirstRenderedScene() override { return 0; }
  unsigned char GetLastRenderedScene() override { return 69; }
};

ZYM_DEFINE_CLASS(RecordingGrm, RecordingGrm, ZymHelp, kCategory_Object, 0xD22C035C, 0xEE5A, 0x42E1, 0xB2BF,
                 0x3362943DBE5B);
ZYM_INTERFACE_MAP(RecordingGrm, ZYM_INTERFACE(IXGraphicalResourceManager), ZYM_INTERFACE(IXTypedObject));

namespace apptest {

namespace {
std::vector<uint32_t> g_readings;
size_t g_nextReading = 0;
}  // namespace

void StartEngine() {
  static bool s_started = false;
  if (s_started) return;
  // Set before the work is done, so a start that fails an assertion is not tried again by later
  // calls.
  s_started = true;
  // The final 0 keeps a value already in the environment, so a run can choose other drivers from
  // outside.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  XAppStartup();
  XBaseStartup();
  XCtrStartup();
  XInputStartup();
  XMathStartup();
  ZymHelpStartup();
  XRenderStartup();
  XSStartup();
  XSoundStartup();
  XZipStartup();
  XSOglStartup();
  ZymClassManager::RegisterClass(RecordingGrm_GetRegistrationClass());
  StdoutCapture quiet;
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  ASSERT_EQ(ZymGetVezed()->FindClass(CLSID_XGraphicalResourceManager), RecordingGrm_GetRegistrationClass());
  PlatformGLContext::DrawSoftwareOnCallingThread();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // The OpenGL driver stays loaded for the whole run (the window system
  // would unload it with the last window).
  ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
}

GrmRecord& Grm() {
  static GrmRecord s_record;
  return s_record;
}

void SetClockReadings(std::vector<uint32_t> readings) {
  g_readings = std::move(readings);
  g_nextReading = 0;
}

// Readings {0, 16, 33} give 0, 16, 33, 33 and so on; an empty list gives 0.
uint32_t FakeClock() {
  if (g_readings.empty()) return 0;
  if (g_nextReading < g_readings.size()) return g_readings[g_nextReading++];
  return g_readings.back();
}

ZRESULT RecordingApp::UpdateScene(uint32_t ms) {
  // Passes are counted by the times already recorded: with two in m_Times this is pass 3. m_Before
  // runs ahead of the push, so it sees only earlier passes' times.
  uint32_t pass = (uint32_t)m_Times.size() + 1;
  if (m_Before) m_Before(pass);
  m_Times.push_back(ms);
  ZRESULT r = ZymTaskAppBase::UpdateScene(ms);
  // Quit comes after the base class has finished the pass, so the last pass is a whole one. A
  // count of 0 leaves the application running.
  if (m_nQuitAfter != 0 && pass >= m_nQuitAfter) Quit();
  return r;
}

// The command line is a local object, so the global pointer to it is cleared before returning.
// pExtraOptions must not be null, as it is appended to a string.
ZRESULT StartApp(RecordingApp& app, const char* pExtraOptions) {
  std::string text = std::string("/WIN /W:160 /H:120 ") + pExtraOptions;
  ZymHelp::XCmdLine cmdLine;
  cmdLine.Parse(text.c_str());
  ZymHelp::ZymSetCmdLine(&cmdLine);
  Grm() = GrmRecord();
  ZRESULT r;
  {
    StdoutCapture quiet;
    r = app.Initialize("TestApp", true);
  }
  ZymHelp::ZymSetCmdLine(nullptr);
  return r;
}

}  // namespace apptest
