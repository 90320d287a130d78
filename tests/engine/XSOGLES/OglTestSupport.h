// Shared pieces of the OpenGL back-end tests: the engine started once per
// program with the back-end unit's classes, and a fixture with a hidden
// window and a current compatibility-profile OpenGL context on the headless
// video driver (SDL_VIDEODRIVER=offscreen unless the caller chose another).
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/ZymObject.h"
#include "platform/PlatformGLContext.h"
#include "platform/PlatformWindow.h"

namespace ogltest {

// Registers the base, container, scene-graph and OpenGL back-end classes
// and initialises the engine, once per program.
void StartEngine();
// The names of the classes XSOglStartup registered, in order.
const std::vector<std::string>& StartupClassNames();

// Selects the headless video driver (unless one is chosen already) and
// brings the window system up. Safe to call more than once.
void StartVideo();

// A hidden window of the given size with an OpenGL context made current on
// the calling thread; both go at destruction (or Close).
class GLTestWindow {
 public:
  GLTestWindow() = default;
  ~GLTestWindow() { Close(); }
  GLTestWindow(const GLTestWindow&) = delete;
  GLTestWindow& operator=(const GLTestWindow&) = delete;

  // ZYM_OK with the context current; the failure of the window or the
  // context otherwise.
  ZRESULT Open(uint32_t width = 64, uint32_t height = 48);
  void Close();

  PlatformWindow& Window() { return m_Window; }
  PlatformGLContext& Context() { return m_Context; }

 private:
  PlatformWindow m_Window;
  PlatformGLContext m_Context;
};

// A test with the engine started and a GLTestWindow open and current.
class GLTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  GLTestWindow m_GL;
};

// A container held for the whole scope.
template <class T>
struct Owned {
  T* p = ZymCreate<T>();
  Owned() { p->AddRef(); }
  ~Owned() { p->Release(); }
  T* operator->() const { return p; }
};

// The OpenGL integer state pname (its first value).
GLint GetInt(GLenum pname);

// The current OpenGL error, cleared; GL_NO_ERROR (0) when there is none.
uint32_t TakeGLError();

}  // namespace ogltest
