// The application's one window on the desktop and its OpenGL drawable. It
// opens at a position and size, resizes, goes to full screen and back,
// minimises and restores; the OpenGL context that draws into it is a
// PlatformGLContext. Its events come out of the PlatformEventPump.
#pragma once

#include "XBase/ZymBase.h"
#include "platform/PlatformPixelFormat.h"

struct SDL_Window;

class PlatformWindow {
 public:
  PlatformWindow() = default;
  ~PlatformWindow();
  PlatformWindow(const PlatformWindow&) = delete;
  PlatformWindow& operator=(const PlatformWindow&) = delete;

  // Opens the window, hidden, with its content area at (x, y) on the desktop
  // (moved up and left as far as the main display needs for the whole of it
  // to show: see FitOnDisplay) and `width` by `height` in size, resizable,
  // with a close box and a minimise box, and a drawable of the given pixel
  // format. A zero size or one above 16384 is ZYM_E_INVALIDARG; a window
  // that is already open, or one the system cannot give, is ZYM_E_FAIL.
  ZRESULT Create(const char* title, int x, int y, uint32_t width, uint32_t height,
                 const PlatformPixelFormat& format = PlatformPixelFormat());
  // Closes the window; any context drawing into it must be destroyed first.
  void Destroy();
  bool IsCreated() const { return m_pWindow != nullptr; }

  void SetTitle(const char* title);
  void Show();
  void Hide();
  bool IsShown() const;

  // Changes the size of the content area (not in full screen); a window
  // that no longer shows whole on the main display moves up and left as far
  // as it needs to.
  ZRESULT SetSize(uint32_t width, uint32_t height);
  // The content area's place on the desktop.
  void GetPosition(int* x, int* y) const;

  // Where a content area of the size wanted at (x, y) goes on a display
  // whose area starts at (left, top) and is displayWidth by displayHeight:
  // moved left and up as far as it takes for its right and bottom edges to
  // stay on the display, but not past the display's left and top edges (a
  // window larger than the display shows its top left corner). A window
  // the size of the display so covers it exactly.
  static void FitOnDisplay(int& x, int& y, uint32_t width, uint32_t height, int left, int top, uint32_t displayWidth,
                           uint32_t displayHeight);
  // The content area's size in window units.
  void GetSize(uint32_t* width, uint32_t* height) const;
  // The drawable's size in pixels: what the viewport covers.
  void GetDrawableSize(uint32_t* width, uint32_t* height) const;
  // The smallest and largest size the user can drag the window to.
  void SetSizeLimits(uint32_t minWidth, uint32_t minHeight, uint32_t maxWidth, uint32_t maxHeight);

  void Minimize();
  void Restore();
  bool IsMinimized() const;

  // Full screen at the display mode nearest to width by height (and the
  // refresh rate, 0 for any); with a width and height of 0, full screen at
  // the display's current mode. ZYM_E_FAIL when no mode fits or the system
  // refuses.
  ZRESULT SetFullScreen(uint32_t width, uint32_t height, uint32_t refreshRate);
  // Back to a window of the size it had before.
  ZRESULT SetWindowed();
  bool IsFullScreen() const;

  // The window system's identifier of the window (what its events name) and
  // its handle; 0 and null while closed.
  uint32_t GetId() const;
  SDL_Window* GetHandle() const { return m_pWindow; }

  // The pixel format the window was opened with, and whether its drawable
  // was asked to be accelerated (false after the fall-back).
  const PlatformPixelFormat& GetPixelFormat() const { return m_Format; }
  bool IsAccelerated() const { return m_bAccelerated; }

 private:
  SDL_Window* m_pWindow = nullptr;
  PlatformPixelFormat m_Format;
  bool m_bAccelerated = false;
};
