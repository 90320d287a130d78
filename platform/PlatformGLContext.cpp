#include "platform/PlatformGLContext.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "platform/PlatformWindow.h"

namespace {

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
  return ZYM_OK;
}

void PlatformGLContext::Destroy() {
  if (m_pContext == nullptr) return;
  if (SDL_GL_GetCurrentContext() == m_pContext) SDL_GL_MakeCurrent(nullptr, nullptr);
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
  if (m_pContext != nullptr && window != nullptr) SDL_GL_SwapWindow(window);
}

void PlatformGLContext::GetVersion(int* major, int* minor) const {
  if (major != nullptr) *major = m_iMajor;
  if (minor != nullptr) *minor = m_iMinor;
}
