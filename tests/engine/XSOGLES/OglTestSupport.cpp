#include "OglTestSupport.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <cstdlib>

#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XSUnit.h"
#include "XSOGLES/XSOglUnit.h"
#include "engine/XBase/LogTestSupport.h"
#include "platform/PlatformGLContext.h"

namespace ogltest {

namespace {
std::vector<std::string> g_startupNames;
}

void StartEngine() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  ZymClass* pBefore = ZymClassManager::GetFirstClass();
  XSOglStartup();
  // The class list grows at its front: last registered first.
  for (ZymClass* c = ZymClassManager::GetFirstClass(); c && c != pBefore; c = c->GetNext())
    g_startupNames.insert(g_startupNames.begin(), c->GetName());
  StdoutCapture quiet;
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  ZymClassManager::InitAllClasses();
}

const std::vector<std::string>& StartupClassNames() { return g_startupNames; }

void StartVideo() {
  static bool s_started = false;
  if (s_started) return;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  PlatformGLContext::DrawSoftwareOnCallingThread();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // The OpenGL driver stays loaded for the whole run: the window system
  // unloads it with the last window, and Mesa leaves allocations behind
  // when unloaded, which sanitizer builds would report.
  ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
  s_started = true;
}

ZRESULT GLTestWindow::Open(uint32_t width, uint32_t height) {
  StartVideo();
  ZRESULT hr = m_Window.Create("test", 100, 100, width, height);
  if (ZYM_FAILED(hr)) return hr;
  hr = m_Context.Create(m_Window);
  if (ZYM_FAILED(hr)) {
    m_Window.Destroy();
    return hr;
  }
  return ZYM_OK;
}

void GLTestWindow::Close() {
  m_Context.Destroy();
  m_Window.Destroy();
}

void GLTest::SetUp() {
  StartEngine();
  ASSERT_EQ(m_GL.Open(), ZYM_OK);
  TakeGLError();
}

void GLTest::TearDown() { m_GL.Close(); }

GLint GetInt(GLenum pname) {
  GLint v = 0;
  glGetIntegerv(pname, &v);
  return v;
}

uint32_t TakeGLError() {
  GLenum first = glGetError();
  // Drain any further flags so the next check starts clean.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  return first;
}

}  // namespace ogltest
