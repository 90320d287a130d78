#include "platform/PlatformGLContext.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <cstdlib>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "platform/PlatformWindow.h"

// The sync-object entry points of OpenGL 3.2 (and ARB_sync), which the
// system's libGL exports; <GL/glext.h> declares them only when asked to
// before the first inclusion of <GL/gl.h>.
extern "C" {
GLAPI GLsync APIENTRY glFenceSync(GLenum condition, GLbitfield flags);
GLAPI GLenum APIENTRY glClientWaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout);
GLAPI void APIENTRY glDeleteSync(GLsync sync);
}

namespace {

// How long one wait for a frame's fence may take (nanoseconds), and how many
// such waits are made before the frame is given up on.
constexpr GLuint64 kFenceWaitNanoseconds = 1000000000ull;
constexpr int kFenceWaits = 10;

// Whether the space-separated extension list names the extension.
bool HasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const size_t length = strlen(name);
  for (const char* p = list; (p = strstr(p, name)) != nullptr; p += length) {
    const bool starts = p == list || p[-1] == ' ';
    const bool ends = p[length] == ' ' || p[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

// Reads "major.minor" from the start of an OpenGL version string.
bool ParseVersion(const char* text, int* major, int* minor) {
  if (text == nullptr) return false;
  int values[2] = {0, 0};
  const char* p = text;
  for (int part = 0; part < 2; ++part) {
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') {
      if (values[part] > 1000) return false;
      values[part] = values[part] * 10 + (*p - '0');
      ++p;
    }
    if (part == 0) {
      if (*p != '.') return false;
      ++p;
    }
  }
  *major = values[0];
  *minor = values[1];
  return true;
}

}  // namespace

PlatformGLContext::~PlatformGLContext() { Destroy(); }

void PlatformGLContext::DrawSoftwareOnCallingThread() { setenv("LP_NUM_THREADS", "0", 0); }

void PlatformGLContext::SetContextAttributes(const PlatformPixelFormat& format, bool accelerated) {
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.doubleBuffer ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, accelerated ? 1 : -1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 1);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 1);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
  // Version 2.1 of the compatibility profile: drivers hand out their highest
  // compatibility version, which keeps every fixed-function entry point.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
}

ZRESULT PlatformGLContext::Create(const PlatformWindow& window) {
  if (m_pContext != nullptr || !window.IsCreated()) return ZYM_E_FAIL;
  // The context keeps the video subsystem up for itself, so that it can be
  // destroyed after its window.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return ZYM_E_FAIL;
  SetContextAttributes(window.GetPixelFormat(), window.IsAccelerated());
  SDL_GLContext context = SDL_GL_CreateContext(window.GetHandle());
  if (context == nullptr) {
    g_Global_LogContext.Error().PrintF("OpenGL context creation failed: %s\r\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ZYM_E_FAIL;
  }
  m_pContext = context;
  m_uWindowId = window.GetId();

  const char* version = (const char*)glGetString(GL_VERSION);
  int major = 0, minor = 0;
  const char* fault = nullptr;
  if (!ParseVersion(version, &major, &minor)) {
    fault = "an unreadable version";
  } else if (major < 1 || (major == 1 && minor < 3)) {
    fault = "a version below 1.3";
  } else if (major > 3 || (major == 3 && minor >= 2)) {
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    if ((profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) == 0) fault = "no compatibility profile";
  }
  if (fault == nullptr) {
    GLint depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    if (depthBits < window.GetPixelFormat().depthBits || stencilBits < window.GetPixelFormat().stencilBits) {
      fault = "too few depth or stencil bits";
    }
  }
  if (fault != nullptr) {
    g_Global_LogContext.Error().PrintF("OpenGL context unusable (%s): %s\r\n", fault,
                                       version != nullptr ? version : "no version");
    Destroy();
    return ZYM_E_FAIL;
  }
  m_iMajor = major;
  m_iMinor = minor;
  m_bFences =
      major > 3 || (major == 3 && minor >= 2) || HasExtension((const char*)glGetString(GL_EXTENSIONS), "GL_ARB_sync");
  return ZYM_OK;
}

void PlatformGLContext::Destroy() {
  if (m_pContext == nullptr) return;
  // Fences pending go with the context; deleting them needs it current.
  const bool current = SDL_GL_GetCurrentContext() == m_pContext;
  for (void*& fence : m_pFences) {
    if (fence != nullptr && current) glDeleteSync((GLsync)fence);
    fence = nullptr;
  }
  m_uSwaps = 0;
  m_bFences = false;
  if (current) SDL_GL_MakeCurrent(nullptr, nullptr);
  SDL_GL_DeleteContext((SDL_GLContext)m_pContext);
  m_pContext = nullptr;
  m_uWindowId = 0;
  m_iMajor = 0;
  m_iMinor = 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

ZRESULT PlatformGLContext::MakeCurrent() {
  SDL_Window* window = SDL_GetWindowFromID(m_uWindowId);
  if (m_pContext == nullptr || window == nullptr) return ZYM_E_FAIL;
  if (SDL_GL_MakeCurrent(window, (SDL_GLContext)m_pContext) != 0) {
    g_Global_LogContext.Error().PrintF("Making the OpenGL context current failed: %s\r\n", SDL_GetError());
    return ZYM_E_FAIL;
  }
  return ZYM_OK;
}

void PlatformGLContext::ReleaseCurrent() { SDL_GL_MakeCurrent(nullptr, nullptr); }

bool PlatformGLContext::IsCurrent() const { return m_pContext != nullptr && SDL_GL_GetCurrentContext() == m_pContext; }

ZRESULT PlatformGLContext::SetSwapInterval(int interval) {
  if (!IsCurrent()) return ZYM_E_FAIL;
  if (SDL_GL_SetSwapInterval(interval) != 0) {
    g_Global_LogContext.Warning().PrintF("Swap interval %d refused: %s\r\n", interval, SDL_GetError());
    return ZYM_E_FAIL;
  }
  return ZYM_OK;
}

void PlatformGLContext::SwapBuffers() {
  SDL_Window* window = SDL_GetWindowFromID(m_uWindowId);
  if (m_pContext == nullptr || window == nullptr) return;
  // A fence follows the frame's commands; the slot it goes into holds the
  // fence of two frames ago, which is waited on once this frame is shown.
  const bool fenced = m_bFences && IsCurrent();
  void* fence = fenced ? (void*)glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0) : nullptr;
  // The frame's commands go to the driver as it is shown. A swap of a
  // window's buffers does this too, but a swap of an offscreen surface (a
  // pixel buffer) does nothing: a software driver then keeps every frame's
  // queued draws, and the copies of their vertices, until something reads
  // the pixels back.
  glFlush();
  SDL_GL_SwapWindow(window);
  if (fenced) {
    const uint32_t slot = m_uSwaps % kFramesInFlight;
    ++m_uSwaps;
    RetireFence(slot);
    m_pFences[slot] = fence;
  }
}

void PlatformGLContext::RetireFence(uint32_t slot) {
  GLsync fence = (GLsync)m_pFences[slot];
  if (fence == nullptr) return;
  m_pFences[slot] = nullptr;
  GLenum result = GL_TIMEOUT_EXPIRED;
  for (int wait = 0; wait < kFenceWaits && result == GL_TIMEOUT_EXPIRED; ++wait) {
    result = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNanoseconds);
  }
  if (result == GL_TIMEOUT_EXPIRED) {
    g_Global_LogContext.Warning().PrintF("A frame was not drawn in %d seconds; its fence is given up\r\n", kFenceWaits);
  } else if (result == GL_WAIT_FAILED) {
    g_Global_LogContext.Error().PrintF("Waiting for a frame's fence failed: error 0x%x\r\n", (unsigned)glGetError());
  }
  glDeleteSync(fence);
}

void PlatformGLContext::GetVersion(int* major, int* minor) const {
  if (major != nullptr) *major = m_iMajor;
  if (minor != nullptr) *minor = m_iMinor;
}
