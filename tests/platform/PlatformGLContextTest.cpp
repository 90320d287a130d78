#include <GL/gl.h>
#include <SDL2/SDL_video.h>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/PlatformEventPump.h"
#include "platform/PlatformGLContext.h"
#include "platform/PlatformWindow.h"

// The sync-object entry points of OpenGL 3.2, which the system's libGL
// exports.
extern "C" {
GLAPI GLsync APIENTRY glFenceSync(GLenum condition, GLbitfield flags);
GLAPI GLenum APIENTRY glClientWaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout);
GLAPI void APIENTRY glDeleteSync(GLsync sync);
}

namespace {

constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;

bool IsHeadless() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && strcmp(driver, "offscreen") == 0;
}

struct Rgb {
  int r, g, b;
};

Rgb ReadPixel(int x, int y) {
  unsigned char px[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  return Rgb{px[0], px[1], px[2]};
}

void ExpectPixel(int x, int y, Rgb want) {
  const Rgb got = ReadPixel(x, y);
  EXPECT_EQ(got.r, want.r) << "at " << x << "," << y;
  EXPECT_EQ(got.g, want.g) << "at " << x << "," << y;
  EXPECT_EQ(got.b, want.b) << "at " << x << "," << y;
}

// Pixel coordinates map one to one onto the drawable.
void PixelProjection(uint32_t width, uint32_t height) {
  glViewport(0, 0, (GLsizei)width, (GLsizei)height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// The names of the process's threads.
std::vector<std::string> ThreadNames() {
  std::vector<std::string> names;
  DIR* pDir = opendir("/proc/self/task");
  if (!pDir) return names;
  while (const dirent* pEntry = readdir(pDir)) {
    if (pEntry->d_name[0] == '.') continue;
    std::ifstream in(std::string("/proc/self/task/") + pEntry->d_name + "/comm");
    std::string name;
    if (std::getline(in, name)) names.push_back(name);
  }
  closedir(pDir);
  return names;
}

class PlatformGLContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_Window.Create("test", 100, 100, kWidth, kHeight), ZYM_OK);
    ASSERT_EQ(m_Context.Create(m_Window), ZYM_OK);
  }
  void TearDown() override {
    m_Context.Destroy();
    m_Window.Destroy();
  }

  PlatformWindow m_Window;
  PlatformGLContext m_Context;
};

TEST_F(PlatformGLContextTest, ContextIsCurrentAndOffersTheFixedFunctionPipeline) {
  EXPECT_TRUE(m_Context.IsCurrent());
  const char* version = (const char*)glGetString(GL_VERSION);
  ASSERT_NE(version, nullptr);
  int major = 0, minor = 0;
  m_Context.GetVersion(&major, &minor);
  EXPECT_TRUE(major > 1 || (major == 1 && minor >= 3)) << version;
  // The version string begins with the version the context reports.
  char prefix[32];
  snprintf(prefix, sizeof prefix, "%d.%d", major, minor);
  EXPECT_EQ(strncmp(version, prefix, strlen(prefix)), 0) << version;
  if (major > 3 || (major == 3 && minor >= 2)) {
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_NE(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT, 0) << version;
  }
  GLint depthBits = 0, stencilBits = 0, textureUnits = 0;
  GLboolean doubleBuffer = GL_FALSE;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &textureUnits);
  glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
  EXPECT_GE(depthBits, 16);
  EXPECT_GE(stencilBits, 8);
  EXPECT_GE(textureUnits, 1);
  // The headless driver draws into single-buffered off-screen surfaces; a
  // window on a display gets the double buffer it asks for.
  if (!IsHeadless()) {
    EXPECT_EQ(doubleBuffer, GL_TRUE);
  }
  // Fixed-function matrix state is there.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glScalef(2, 3, 4);
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  EXPECT_EQ(m[0], 2.0f);
  EXPECT_EQ(m[5], 3.0f);
  EXPECT_EQ(m[10], 4.0f);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(PlatformGLContextTest, ClearsAndDrawsWithImmediateModeAndClientArrays) {
  PixelProjection(kWidth, kHeight);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // A green quad over the left half, drawn with glBegin.
  glColor4f(0, 1, 0, 1);
  glBegin(GL_QUADS);
  glVertex2f(0, 0);
  glVertex2f(32, 0);
  glVertex2f(32, 24);
  glVertex2f(0, 24);
  glEnd();
  // A blue quad over the top right, drawn from client-side arrays with
  // per-vertex colours.
  const GLfloat vertices[] = {32, 24, 64, 24, 64, 48, 32, 48};
  const GLubyte colours[] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, vertices);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

  ExpectPixel(5, 5, {0, 255, 0});
  ExpectPixel(31, 23, {0, 255, 0});
  ExpectPixel(40, 40, {0, 0, 255});
  ExpectPixel(63, 47, {0, 0, 255});
  ExpectPixel(40, 5, {255, 0, 0});  // bottom right: the clear colour
  ExpectPixel(5, 40, {255, 0, 0});  // top left
  m_Context.SwapBuffers();
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// Mesa's software renderer draws on the thread that calls OpenGL: with
// threads of its own, the lock of a frame's fence was written after the
// fence had been freed.
TEST_F(PlatformGLContextTest, TheSoftwareRendererRunsNoThreadsOfItsOwn) {
  const char* renderer = (const char*)glGetString(GL_RENDERER);
  if (renderer == nullptr || strstr(renderer, "llvmpipe") == nullptr)
    GTEST_SKIP() << "not Mesa's software renderer: " << (renderer ? renderer : "none");
  // A frame drawn, presented and finished: the renderer has worked.
  PixelProjection(kWidth, kHeight);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1.0f, 0.0f, 0.0f);
  glBegin(GL_TRIANGLES);
  glVertex2f(0.0f, 0.0f);
  glVertex2f((float)kWidth, 0.0f);
  glVertex2f(0.0f, (float)kHeight);
  glEnd();
  glFinish();
  ExpectPixel(2, 2, Rgb{255, 0, 0});
  m_Context.SwapBuffers();
  glFinish();
  const std::vector<std::string> names = ThreadNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) EXPECT_NE(name.rfind("llvmpipe", 0), 0u) << name;
}

// The drawable has the depth and stencil buffers the renderer relies on:
// the nearer of two quads wins whatever the order, and the stencil masks.
TEST_F(PlatformGLContextTest, DepthAndStencilBuffersWork) {
  PixelProjection(kWidth, kHeight);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  auto quad = [](float x0, float y0, float x1, float y1, float z) {
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, z);
    glVertex3f(x1, y0, z);
    glVertex3f(x1, y1, z);
    glVertex3f(x0, y1, z);
    glEnd();
  };
  // With glOrtho the eye looks down -z: z = 0.5 is nearer than z = -0.5.
  glColor4f(1, 1, 1, 1);
  quad(0, 0, 64, 48, -0.5f);  // white, far
  glColor4f(0, 1, 0, 1);
  quad(0, 0, 32, 48, 0.5f);  // green, near: covers the left half
  glColor4f(1, 0, 0, 1);
  quad(0, 0, 64, 48, -0.5f);  // red, far again: only the right half
  glDisable(GL_DEPTH_TEST);
  ExpectPixel(10, 10, {0, 255, 0});
  ExpectPixel(50, 10, {255, 0, 0});

  // Mark the top half in the stencil, then draw blue where it is marked.
  glEnable(GL_STENCIL_TEST);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_ALWAYS, 0x80, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  quad(0, 24, 64, 48, 0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_EQUAL, 0x80, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glColor4f(0, 0, 1, 1);
  quad(0, 0, 64, 48, 0);
  glDisable(GL_STENCIL_TEST);
  ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  ExpectPixel(10, 10, {0, 255, 0});
  ExpectPixel(50, 10, {255, 0, 0});
  ExpectPixel(10, 40, {0, 0, 255});
  ExpectPixel(50, 40, {0, 0, 255});
  unsigned char stencil = 0;
  glReadPixels(5, 40, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
  EXPECT_EQ(stencil, 0x80);
}

TEST_F(PlatformGLContextTest, ResizeGivesTheNewDrawableSizeAndAnEvent) {
  uint32_t w = 0, h = 0;
  m_Window.GetDrawableSize(&w, &h);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  PlatformEventPump pump;
  PlatformEvent e;
  while (pump.Poll(&e)) {
  }

  ASSERT_EQ(m_Window.SetSize(80, 60), ZYM_OK);
  m_Window.GetDrawableSize(&w, &h);
  EXPECT_EQ(w, 80u);
  EXPECT_EQ(h, 60u);
  m_Window.GetSize(&w, &h);
  EXPECT_EQ(w, 80u);
  EXPECT_EQ(h, 60u);
  bool resized = false;
  while (pump.Poll(&e)) {
    if (e.type != PlatformEventType::WindowResized) continue;
    resized = true;
    EXPECT_EQ(e.width, 80u);
    EXPECT_EQ(e.height, 60u);
    EXPECT_EQ(e.drawableWidth, 80u);
    EXPECT_EQ(e.drawableHeight, 60u);
  }
  EXPECT_TRUE(resized);

  // The whole new drawable is drawn into from the next frame on. The
  // headless driver's surfaces keep the size they were made with.
  m_Context.SwapBuffers();
  PixelProjection(80, 60);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (IsHeadless()) {
    ExpectPixel(kWidth - 1, kHeight - 1, {0, 0, 255});
  } else {
    ExpectPixel(79, 59, {0, 0, 255});
  }

  EXPECT_EQ(m_Window.SetSize(0, 60), ZYM_E_INVALIDARG);
  EXPECT_EQ(m_Window.SetSize(80, 20000), ZYM_E_INVALIDARG);
}

TEST_F(PlatformGLContextTest, SwapIntervalMakeCurrentAndRelease) {
  // Not every driver can change the interval; when it says it did, it did.
  if (m_Context.SetSwapInterval(1) == ZYM_OK) {
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
    EXPECT_EQ(m_Context.SetSwapInterval(0), ZYM_OK);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
  }
  PlatformGLContext::ReleaseCurrent();
  EXPECT_FALSE(m_Context.IsCurrent());
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
  EXPECT_EQ(m_Context.SetSwapInterval(0), ZYM_E_FAIL);  // no current context to set it on
  EXPECT_EQ(m_Context.MakeCurrent(), ZYM_OK);
  EXPECT_TRUE(m_Context.IsCurrent());
  glClearColor(1, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ExpectPixel(0, 0, {255, 255, 0});
}

TEST_F(PlatformGLContextTest, WindowStateChanges) {
  EXPECT_FALSE(m_Window.IsShown());
  m_Window.Show();
  EXPECT_TRUE(m_Window.IsShown());
  m_Window.SetTitle("Plobs");
  m_Window.SetTitle(nullptr);
  EXPECT_FALSE(m_Window.IsFullScreen());
  EXPECT_EQ(m_Window.SetFullScreen(0, 0, 0), ZYM_OK);
  EXPECT_TRUE(m_Window.IsFullScreen());
  EXPECT_EQ(m_Window.SetWindowed(), ZYM_OK);
  EXPECT_FALSE(m_Window.IsFullScreen());
  EXPECT_NE(m_Window.GetId(), 0u);
}

// The engine disposes of the window before it destroys the context.
TEST_F(PlatformGLContextTest, ContextOutlivesItsWindow) {
  m_Window.Destroy();
  EXPECT_FALSE(m_Window.IsCreated());
  m_Context.SwapBuffers();  // nothing to present into: no effect
  EXPECT_EQ(m_Context.MakeCurrent(), ZYM_E_FAIL);
  m_Context.Destroy();
  EXPECT_FALSE(m_Context.IsCreated());
  // A new window and context can be opened afterwards.
  ASSERT_EQ(m_Window.Create("again", 0, 0, 32, 32), ZYM_OK);
  ASSERT_EQ(m_Context.Create(m_Window), ZYM_OK);
  PixelProjection(32, 32);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ExpectPixel(31, 31, {0, 255, 0});
}

// When a swap returns, the frame two swaps before it has been drawn: a
// fence the test puts after that frame's draws is signalled without any
// waiting or flushing. Each frame blends many window-sized quads, so that a
// driver drawing on threads of its own is still busy with it while the
// next ones are queued. Swaps made while the context is not current still
// present, and fencing goes on once it is current again.
TEST_F(PlatformGLContextTest, SwapLeavesAtMostTwoFramesUndrawn) {
  ASSERT_TRUE(m_Context.HasFrameFences());
  constexpr uint32_t kSize = 512;
  ASSERT_EQ(m_Window.SetSize(kSize, kSize), ZYM_OK);
  PixelProjection(kSize, kSize);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  constexpr int kFrames = 8;
  GLsync marks[kFrames] = {};
  for (int frame = 0; frame < kFrames; ++frame) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int quad = 0; quad < 200; ++quad) {
      glColor4f(1.0f, 0.5f, (float)(quad % 7) / 7.0f, 0.1f);
      glRectf(0, 0, (float)kSize, (float)kSize);
    }
    marks[frame] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ASSERT_NE(marks[frame], nullptr);
    m_Context.SwapBuffers();
    if (frame >= 2) {
      EXPECT_EQ(glClientWaitSync(marks[frame - 2], 0, 0), (GLenum)GL_ALREADY_SIGNALED) << "frame " << frame;
    }
  }
  glDisable(GL_BLEND);
  for (GLsync mark : marks) glDeleteSync(mark);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

  PlatformGLContext::ReleaseCurrent();
  m_Context.SwapBuffers();
  ASSERT_EQ(m_Context.MakeCurrent(), ZYM_OK);
  GLsync marks2[3] = {};
  for (GLsync& mark : marks2) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    mark = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    m_Context.SwapBuffers();
  }
  EXPECT_EQ(glClientWaitSync(marks2[0], 0, 0), (GLenum)GL_ALREADY_SIGNALED);
  for (GLsync mark : marks2) glDeleteSync(mark);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(PlatformGLContextCreateTest, RefusesBadRequests) {
  PlatformWindow window;
  PlatformGLContext context;
  EXPECT_EQ(context.Create(window), ZYM_E_FAIL);  // window not open
  EXPECT_EQ(window.Create("x", 0, 0, 0, 10), ZYM_E_INVALIDARG);
  EXPECT_EQ(window.Create("x", 0, 0, 10, 0), ZYM_E_INVALIDARG);
  EXPECT_EQ(window.Create("x", 0, 0, 16385, 10), ZYM_E_INVALIDARG);
  EXPECT_FALSE(window.IsCreated());
  EXPECT_EQ(window.SetSize(10, 10), ZYM_E_FAIL);
  EXPECT_EQ(window.SetFullScreen(0, 0, 0), ZYM_E_FAIL);
  ASSERT_EQ(window.Create(nullptr, 0, 0, 16, 16), ZYM_OK);
  EXPECT_EQ(window.Create("x", 0, 0, 16, 16), ZYM_E_FAIL);  // already open
  ASSERT_EQ(context.Create(window), ZYM_OK);
  EXPECT_EQ(context.Create(window), ZYM_E_FAIL);  // already created
  // A drawable asking for more depth bits than any system has gives no
  // window, or no context.
  PlatformWindow deep;
  PlatformPixelFormat format;
  format.depthBits = 64;
  if (deep.Create("deep", 0, 0, 16, 16, format) == ZYM_OK) {
    PlatformGLContext deepContext;
    EXPECT_EQ(deepContext.Create(deep), ZYM_E_FAIL);
  }
}

}  // namespace
