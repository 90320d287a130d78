// The engine demonstration program: starts the engine through the
// application base, opens the display (headless unless SDL_VIDEODRIVER names
// a video driver), draws a given number of frames of a small scene (an
// orange square hung under scene 0 of the graphical resource manager) and
// exits. Options, besides the engine's own ("/W", "/H", "/WIN", "/FS",
// "/LOG", "/NOAUDIO" ...):
//   /FRAMES:<n>         frames to run (default 60, at least 1)
//   /SCREENSHOT:<file>  after the last frame, writes the window's picture as
//                       a BMP file of the window's size
// The demo starts windowed at 320 x 240; later options override that.
// Exit status: 0 when every step succeeded, 1 otherwise.
#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "XBase/XEventLogContext.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XS/XConstColorSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XGroup.h"
#include "XS/XInteriorNode.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XTriangleSet.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "ZymHelp/XCmdLine.h"
#include "ZymHelp/ZymHelpUnit.h"
#include "ZymHelp/ZymTaskAppBase.h"
#include "platform/PlatformGLContext.h"

namespace {

// The colour of the demo's square, drawn at the centre of the picture.
const XColor4f kSquareColour{1.0f, 0.5f, 0.0f, 1.0f};

template <class T>
ZymPtr<T> New() {
  return ZymPtr<T>(ZymFromPrimaryInterface<T>(T::c_class._CreateInstance()));
}

// A square of side 4 about the origin in the plane z = 0, facing +z, in
// one colour.
ZymPtr<XShape> MakeSquare(const XColor4f& colour) {
  ZymPtr<XCoord3fSet> coords = New<XCoord3fSet>();
  const XVector3 v[6] = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
  XVector3* pData = coords->GetCoord().Edit(6);
  for (int i = 0; i < 6; ++i) pData[i] = v[i];
  ZymPtr<XConstColorSet> colours = New<XConstColorSet>();
  colours->SetColor(&colour);
  ZymPtr<XTriangleSet> triangles = New<XTriangleSet>();
  triangles->SetPrimitiveCount(2);
  triangles->SetCoordSet(coords);
  triangles->SetColorSet(colours);
  ZymPtr<XShape> shape = New<XShape>();
  shape->SetGeometry(triangles);
  shape->SetShader(New<XSimpleShader>());
  shape->SetBounds(XBoundSphere{0, 0, 0, 3});
  return shape;
}

class DemoApp : public ZymHelp::ZymTaskAppBase {
 public:
  uint32_t m_uFrames = 60;
  std::string m_ScreenShot;
  uint32_t m_uFramesRun = 0;
  bool m_bBadOption = false;
  bool m_bNoScene = false;
  ZymPtr<XGroup> m_pSceneRoot;

  ZRESULT HandleCommand(const char* pName, const char* pValue) override {
    if (std::strcmp(pName, "/FRAMES") == 0) {
      char* pEnd = nullptr;
      unsigned long n = std::strtoul(pValue, &pEnd, 10);
      if (pEnd == pValue || *pEnd != 0 || n == 0 || n > 1000000) {
        std::fprintf(stderr, "zymdemo: /FRAMES needs a count from 1 to 1000000\n");
        m_bBadOption = true;
      } else {
        m_uFrames = (uint32_t)n;
      }
    } else if (std::strcmp(pName, "/SCREENSHOT") == 0) {
      m_ScreenShot = pValue;
    }
    return ZymTaskAppBase::HandleCommand(pName, pValue);
  }

  // The demo's scene hangs under the node of scene 0 of the graphical
  // resource manager, which the render manager culls and draws.
  ZRESULT InitScene() override {
    XGraphicalResourceManager* pGrm = ZymGetGrm();
    if (pGrm == nullptr) {
      std::fprintf(stderr, "zymdemo: no graphical resource manager\n");
      m_bNoScene = true;
      return ZYM_E_FAIL;
    }
    ZymPtr<XGroup> root = New<XGroup>();
    root->GetChildren().Append(MakeSquare(kSquareColour));
    pGrm->GetSceneNode(0)->GetChildren().Append(root.Get());
    m_pSceneRoot = root;
    return ZYM_OK;
  }

  // Takes the demo's scene out of scene 0 while the display still exists.
  void RemoveScene() {
    XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
    if (m_pSceneRoot && pGrm != nullptr) {
      ZymMF<XNode*>& children = pGrm->GetSceneNode(0)->GetChildren();
      for (uint32_t i = 0; i < children.GetCount(); ++i) {
        if (children[i] == m_pSceneRoot.Get()) {
          children.Remove(i, 1);
          break;
        }
      }
    }
    m_pSceneRoot = nullptr;
  }

  ZRESULT UpdateScene(uint32_t ms) override {
    ZRESULT r = ZymTaskAppBase::UpdateScene(ms);
    // The pass that runs the last frame is the last one.
    if (++m_uFramesRun >= m_uFrames) Quit();
    return r;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Headless unless a video driver is chosen.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  PlatformGLContext::DrawSoftwareOnCallingThread();
  // The window system and its OpenGL driver stay up for the whole run: the
  // window system would unload the driver with each closed window, and the
  // display is reopened by display changes.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
    std::fprintf(stderr, "zymdemo: no video: %s\n", SDL_GetError());
    return 1;
  }

  ZymStartEngineUnits();
  XEventLogContext eventLog;
  if (ZymInitialize(0) < 0) return 1;

  // The demo's defaults, then the arguments as given.
  std::string text = "/WIN /W:320 /H:240";
  for (int i = 1; i < argc; ++i) {
    text += " \"";
    text += argv[i];
    text += "\"";
  }
  ZymHelp::XCmdLine cmdLine;
  cmdLine.Parse(text.c_str());
  ZymHelp::ZymSetCmdLine(&cmdLine);

  int status = 0;
  {
    DemoApp app;
    ZRESULT r = app.Initialize("ZymDemo", true);
    if (ZYM_FAILED(r)) {
      std::fprintf(stderr, "zymdemo: start-up failed (0x%08X)\n", (unsigned)r);
      status = 1;
    } else if (app.m_bBadOption) {
      status = 1;
    } else {
      app.Run();
      std::printf("\nzymdemo: %u frames\n", app.m_uFramesRun);
      if (app.m_bNoScene) status = 1;
      if (!app.m_ScreenShot.empty()) {
        r = app.SaveScreenShot(app.m_ScreenShot.c_str(), nullptr);
        if (ZYM_FAILED(r)) {
          std::fprintf(stderr, "zymdemo: screenshot failed (0x%08X)\n", (unsigned)r);
          status = 1;
        }
      }
    }
    app.RemoveScene();
    app.Cleanup();
  }
  ZymHelp::ZymSetCmdLine(nullptr);
  ZymCleanup();
  return status;
}
