/*
 * Owns one SDL window that OpenGL can draw into, together with one reference to SDL's video
 * subsystem. Create fixes the software driver's threading before video starts, opens the window
 * hidden, and tries again without acceleration if need be; Destroy undoes both the window and the
 * reference. In between, the other methods pass requests to SDL and read the state back from it
 * instead of keeping copies, so changes made by the user or the system show up too. Without a
 * window they do nothing, report zero or false, or return ZYM_E_FAIL.
 */
#include "platform/PlatformWindow.h"

#include <SDL2/SDL.h>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "platform/PlatformGLContext.h"

namespace {

// The upper limit for width and height alike, in window units. Sizes within it fit an int, so the
// casts for SDL lose nothing.
constexpr uint32_t kMaxWindowSize = 16384;

// The place on the main display the window's content area takes when it
// is to be at (x, y) with that size; the place asked for when the display's
// bounds are unknown.
void PlaceOnMainDisplay(int& x, int& y, uint32_t width, uint32_t height) {
  SDL_Rect bounds;
  // Positive bounds are required because they are cast to unsigned below; on failure x and y keep
  // the values the caller passed.
  if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return;
  PlatformWindow::FitOnDisplay(x, y, width, height, bounds.x, bounds.y, (uint32_t)bounds.w, (uint32_t)bounds.h);
}

// Makes one attempt and returns null on failure, leaving the reason in SDL_GetError. The
// attributes must be set first, since SDL applies them to windows created afterwards. x and y are
// copies, so a second attempt starts again from the place originally asked for.
SDL_Window* OpenWindow(const char* title, int x, int y, uint32_t width, uint32_t height,
                       const PlatformPixelFormat& format, bool accelerated) {
  PlatformGLContext::SetContextAttributes(format, accelerated);
  PlaceOnMainDisplay(x, y, width, height);
  return SDL_CreateWindow(title, x, y, (int)width, (int)height,
                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

}  // namespace

PlatformWindow::~PlatformWindow() { Destroy(); }

ZRESULT PlatformWindow::Create(const char* title, int x, int y, uint32_t width, uint32_t height,
                               const PlatformPixelFormat& format) {
  if (width == 0 || height == 0 || width > kMaxWindowSize || height > kMaxWindowSize) return ZYM_E_INVALIDARG;
  // A second window would overwrite the pointer to the first, which could then no longer be
  // destroyed.
  if (m_pWindow != nullptr) return ZYM_E_FAIL;
  PlatformGLContext::DrawSoftwareOnCallingThread();
  // SDL counts the users of a subsystem, so each success here needs exactly one SDL_QuitSubSystem:
  // in the failure path below or in Destroy.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    g_Global_LogContext.Error().PrintF("Video initialisation failed: %s\r\n", SDL_GetError());
    return ZYM_E_FAIL;
  }
  if (title == nullptr) title = "";
  m_bAccelerated = format.accelerated;
  m_pWindow = OpenWindow(title, x, y, width, height, format, m_bAccelerated);
  // Runs only if acceleration was asked for; otherwise the first attempt was already the
  // unrestricted one.
  if (m_pWindow == nullptr && m_bAccelerated) {
    g_Global_LogContext.Warning().PrintF("No accelerated drawable (%s); trying any renderer\r\n", SDL_GetError());
    m_bAccelerated = false;
    m_pWindow = OpenWindow(title, x, y, width, height, format, m_bAccelerated);
  }
  if (m_pWindow == nullptr) {
    g_Global_LogContext.Error().PrintF("Window creation failed: %s\r\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ZYM_E_FAIL;
  }
  // Keeps the format as requested, whereas m_bAccelerated tells which of the two attempts opened
  // the window.
  m_Format = format;
  // Text comes from the key codes (PlatformTranslateKey); the system's text
  // input and its input-method windows stay off.
  SDL_StopTextInput();
  return ZYM_OK;
}

// The window goes before the video subsystem it belongs to. Clearing the pointer makes a repeated
// call, such as the destructor's after an explicit one, return early and not give up the video
// reference twice.
void PlatformWindow::Destroy() {
  if (m_pWindow == nullptr) return;
  SDL_DestroyWindow(m_pWindow);
  m_pWindow = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void PlatformWindow::SetTitle(const char* title) {
  if (m_pWindow != nullptr) SDL_SetWindowTitle(m_pWindow, title != nullptr ? title : "");
}

void PlatformWindow::Show() {
  if (m_pWindow != nullptr) SDL_ShowWindow(m_pWindow);
}

void PlatformWindow::Hide() {
  if (m_pWindow != nullptr) SDL_HideWindow(m_pWindow);
}

bool PlatformWindow::IsShown() const {
  return m_pWindow != nullptr && (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_SHOWN) != 0;
}

// Resizes first, then moves the window if its new size no longer fits the main display where it
// stands. On a display 1920 wide, a window at x = 1000 widened to 1200 moves to 720.
ZRESULT PlatformWindow::SetSize(uint32_t width, uint32_t height) {
  if (m_pWindow == nullptr) return ZYM_E_FAIL;
  if (width == 0 || height == 0 || width > kMaxWindowSize || height > kMaxWindowSize) return ZYM_E_INVALIDARG;
  SDL_SetWindowSize(m_pWindow, (int)width, (int)height);
  int x = 0, y = 0;
  SDL_GetWindowPosition(m_pWindow, &x, &y);
  const int wasX = x, wasY = y;
  PlaceOnMainDisplay(x, y, width, height);
  // A window that already fits is not moved.
  if (x != wasX || y != wasY) SDL_SetWindowPosition(m_pWindow, x, y);
  return ZYM_OK;
}

void PlatformWindow::GetPosition(int* x, int* y) const {
  int px = 0, py = 0;
  if (m_pWindow != nullptr) SDL_GetWindowPosition(m_pWindow, &px, &py);
  if (x != nullptr) *x = px;
  if (y != nullptr) *y = py;
}

// Works on plain numbers, without a window or SDL. Each axis is handled alone: on a display
// starting at 0 and 1920 wide, a window 800 wide at 1500 has its last fitting place at 1120 and
// goes there.
void PlatformWindow::FitOnDisplay(int& x, int& y, uint32_t width, uint32_t height, int left, int top,
                                  uint32_t displayWidth, uint32_t displayHeight) {
  auto fit = [](int at, uint32_t size, int start, uint32_t extent) {
    // In 64 bits: sizes up to the window limit and any display's place.
    const int64_t last = (int64_t)start + (int64_t)extent - (int64_t)size;
    int64_t v = at;
    if (v > last) v = last;
    // Must come after the test against last. A window 2560 wide on that display has last = -640,
    // and this brings it back to 0, so an oversized window keeps its left or top edge on the
    // display.
    if (v < start) v = start;
    return (int)v;
  };
  x = fit(x, width, left, displayWidth);
  y = fit(y, height, top, displayHeight);
}

void PlatformWindow::GetSize(uint32_t* width, uint32_t* height) const {
  int w = 0, h = 0;
  if (m_pWindow != nullptr) SDL_GetWindowSize(m_pWindow, &w, &h);
  if (width != nullptr) *width = (uint32_t)(w > 0 ? w : 0);
  if (height != nullptr) *height = (uint32_t)(h > 0 ? h : 0);
}

// In pixels, whereas GetSize is in window units; on a high-density display this can be the larger
// of the two, and it is the size that OpenGL draws into.
void PlatformWindow::GetDrawableSize(uint32_t* width, uint32_t* height) const {
  int w = 0, h = 0;
  if (m_pWindow != nullptr) SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
  if (width != nullptr) *width = (uint32_t)(w > 0 ? w : 0);
  if (height != nullptr) *height = (uint32_t)(h > 0 ? h : 0);
}

void PlatformWindow::SetSizeLimits(uint32_t minWidth, uint32_t minHeight, uint32_t maxWidth, uint32_t maxHeight) {
  if (m_pWindow == nullptr) return;
  // SDL refuses limits that are not positive, so 0 becomes 1, for a maximum too: it does not mean
  // unlimited. 20000 becomes 16384.
  auto clamp = [](uint32_t v) { return (int)(v < 1 ? 1 : (v > kMaxWindowSize ? kMaxWindowSize : v)); };
  SDL_SetWindowMinimumSize(m_pWindow, clamp(minWidth), clamp(minHeight));
  SDL_SetWindowMaximumSize(m_pWindow, clamp(maxWidth), clamp(maxHeight));
}

void PlatformWindow::Minimize() {
  if (m_pWindow != nullptr) SDL_MinimizeWindow(m_pWindow);
}

void PlatformWindow::Restore() {
  if (m_pWindow != nullptr) SDL_RestoreWindow(m_pWindow);
}

bool PlatformWindow::IsMinimized() const {
  return m_pWindow != nullptr && (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_MINIMIZED) != 0;
}

// With width and height both 0, the window covers the desktop in its present mode and refreshRate
// is ignored. Any other size switches the display to the nearest mode SDL finds, so the resulting
// size can differ from the one requested.
ZRESULT PlatformWindow::SetFullScreen(uint32_t width, uint32_t height, uint32_t refreshRate) {
  if (m_pWindow == nullptr) return ZYM_E_FAIL;
  uint32_t flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (width != 0 || height != 0) {
    const int display = SDL_GetWindowDisplayIndex(m_pWindow);
    // The fields left at zero, the pixel format among them, let SDL choose by the desktop's mode.
    SDL_DisplayMode wanted = {};
    wanted.w = (int)(width > kMaxWindowSize ? kMaxWindowSize : width);
    wanted.h = (int)(height > kMaxWindowSize ? kMaxWindowSize : height);
    wanted.refresh_rate = (int)(refreshRate > 1000 ? 1000 : refreshRate);
    SDL_DisplayMode closest;
    // The mode is stored in the window before full screen is entered, because SDL takes it from
    // there on the switch. If any step fails, the window stays in the state it was in.
    if (display < 0 || SDL_GetClosestDisplayMode(display, &wanted, &closest) == nullptr ||
        SDL_SetWindowDisplayMode(m_pWindow, &closest) != 0) {
      g_Global_LogContext.Error().PrintF("No display mode for %ux%u: %s\r\n", width, height, SDL_GetError());
      return ZYM_E_FAIL;
    }
    flags = SDL_WINDOW_FULLSCREEN;
  }
  if (SDL_SetWindowFullscreen(m_pWindow, flags) != 0) {
    g_Global_LogContext.Error().PrintF("Full screen refused: %s\r\n", SDL_GetError());
    return ZYM_E_FAIL;
  }
  return ZYM_OK;
}

ZRESULT PlatformWindow::SetWindowed() {
  if (m_pWindow == nullptr) return ZYM_E_FAIL;
  if (SDL_SetWindowFullscreen(m_pWindow, 0) != 0) {
    g_Global_LogContext.Error().PrintF("Leaving full screen refused: %s\r\n", SDL_GetError());
    return ZYM_E_FAIL;
  }
  return ZYM_OK;
}

// SDL's desktop full-screen flag includes this bit, so the test holds for both kinds that
// SetFullScreen can enter.
bool PlatformWindow::IsFullScreen() const {
  return m_pWindow != nullptr && (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

// SDL gives no window the id 0, so 0 can stand for no window.
uint32_t PlatformWindow::GetId() const { return m_pWindow != nullptr ? SDL_GetWindowID(m_pWindow) : 0; }
