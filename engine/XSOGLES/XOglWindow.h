// XOglWindow: the engine's window object. The platform window itself is
// opened by the render context (XOglContext); this object records the
// position and size it is given, hides the cursor in full screen or sizes
// the window otherwise, installs the handlers for the window being
// minimised and restored, and through ShowBuffer swaps the OpenGL buffers
// and then pumps the window system's events (processEvent).
//
// The pump is where every window event is handled between frames: a resize
// changes the drawable size (gWidth, gHeight) and the OpenGL viewport; the
// close box, or the system asking the application to quit, asks the
// application to quit; minimising and restoring reach the handlers
// installed on the application's event target; keyboard and mouse events go
// to the same target (XInputEventTarget), whose handlers fill the input
// devices' queues.
#pragma once

#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XInput/XInputEventTarget.h"
#include "XSOGLES/IXOglWindow.h"
#include "XSOGLES/IXScreen.h"

// Window events on the application's event target.
enum : uint32_t {
  kEventClassWindow = ZymFourCharCode('w', 'i', 'n', 'd'),
};
enum : uint32_t {
  kEventWindowCollapsed = 67,
  kEventWindowExpanded = 70,
};

// Messages the window sends the application.
enum : uint16_t {
  kAppMessageFocusLost = 259,
  kAppMessageFocusGained = 260,
};

// Handles every pending window-system event, then returns; never waits.
void processEvent();

// The handlers of the window being minimised and restored; what they answer
// is not used.
int32_t LeapardWindowCollapsedHandler(const XInputEvent& event, void* pUserData);
int32_t LeapardWindowExpandedHandler(const XInputEvent& event, void* pUserData);

ZYM_DECLARE_CLASS(XOglWindow);

class XOglWindow : public IXOglWindow, public ZymObjectBase {
  ZYM_CLASS(XOglWindow);

 public:
  // What the window asks of the application, installed by it: quitting
  // (the close box), and the game's restore hook (the window coming back
  // while windowed for a minimise). Unset hooks are passed over. The focus
  // messages go to InputService::c_pAppMessageHandler.
  typedef void (*AppHook)();
  static AppHook c_pAppQuit;
  static AppHook c_pAppRestored;

  XOglWindow() = default;
  ~XOglWindow() override;

  // The stored screen (no reference added).
  IXScreen* GetScreen() override { return m_pScreen.Get(); }
  IXPixelFormat* GetPixelFormat() override { return nullptr; }
  // The stored size; both pointers must be non-null.
  ZRESULT GetSize(unsigned int* pWidth, unsigned int* pHeight) override;
  ZRESULT CopyFrom() override { return ZYM_E_NOTIMPL; }
  ZRESULT CopyToImage(unsigned int, unsigned int, unsigned int, unsigned int, XImage*, unsigned int,
                      unsigned int) override {
    return ZYM_E_NOTIMPL;
  }
  // Stores the screen, position and size; hides the cursor in full screen,
  // else shows it and sizes the window; installs the minimise and restore
  // handlers. The
  // title, pixel format and last flag are not used. 0.
  ZRESULT Initialize(IXScreen* pScreen, const char* pTitle, int x, int y, unsigned int width, unsigned int height,
                     const IXPixelFormat* pFormat, bool bFullScreen, bool bFlag) override;
  // Stores the size (16 bits each); the window is not changed. 0.
  ZRESULT SetSize(unsigned int width, unsigned int height) override;
  // The stored position; both pointers must be non-null.
  ZRESULT GetPosition(int* pX, int* pY) override;
  // Stores the position (16 bits each) and answers ZYM_E_FAIL: the window
  // is not moved.
  ZRESULT SetPosition(int x, int y) override;
  // Swaps the buffers, then pumps the window events. 0.
  ZRESULT ShowBuffer() override;

 private:
  ZymPtr<IXScreen> m_pScreen;
  uint16_t m_nX = 0;
  uint16_t m_nY = 0;
  uint16_t m_nWidth = 0;
  uint16_t m_nHeight = 0;
};
