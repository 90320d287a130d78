#include "XSOGLES/XOglWindow.h"

#include <GL/gl.h>

#include "XApp/InputService.h"
#include "XApp/Message.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XSOGLES/XOglContext.h"
#include "XSOGLES/XSOglUnit.h"
#include "platform/PlatformDisplay.h"
#include "platform/PlatformEventPump.h"
#include "platform/PlatformGLContext.h"
#include "platform/PlatformWindow.h"

ZYM_DEFINE_CLASS(XOglWindow, XOglWindow, XSOgl, kCategory_Object, 0x58A5F5E7, 0xBE11, 0x4F87, 0xB67B, 0x1D160851035B);
ZYM_INTERFACE_MAP(XOglWindow, ZYM_INTERFACE(IXOglWindow), ZYM_INTERFACE_AS(IID_IXRenderTarget, IXOglWindow));

XOglWindow::AppHook XOglWindow::c_pAppQuit = nullptr;
XOglWindow::AppHook XOglWindow::c_pAppRestored = nullptr;

namespace {

// A message the window hands the application directly.
class WindowMessage : public Message {
 public:
  explicit WindowMessage(uint16_t type) : Message(type) {}
};

void SendAppMessage(uint16_t type) {
  if (InputService::c_pAppMessageHandler == nullptr) return;
  WindowMessage message(type);
  InputService::c_pAppMessageHandler(&message);
}

void AskAppToQuit() {
  if (XOglWindow::c_pAppQuit) XOglWindow::c_pAppQuit();
}

void DispatchWindowEvent(uint32_t kind) {
  XInputEvent event;
  event.m_uClass = kEventClassWindow;
  event.m_uKind = kind;
  XInputEventTarget::DispatchEvent(event);
}

// The window was resized: the drawable size becomes the window size of the
// application and the viewport covers the whole drawable.
void OnWindowResized() {
  PlatformWindow* pWindow = XOglContext::c_pWindow;
  PlatformGLContext* pContext = XOglContext::m_pContext;
  if (pWindow == nullptr || pContext == nullptr) return;
  uint32_t width = 0, height = 0;
  pWindow->GetDrawableSize(&width, &height);
  // A minimised window may report no drawable at all.
  if (width == 0 || height == 0) return;
  if (!pContext->IsCurrent()) pContext->MakeCurrent();
  gWidth = (int32_t)width;
  gHeight = (int32_t)height;
  glViewport(0, 0, gWidth, gHeight);
}

void HandleEvent(const PlatformEvent& e) {
  switch (e.type) {
    case PlatformEventType::Quit:
    case PlatformEventType::WindowClose:
      AskAppToQuit();
      break;
    case PlatformEventType::WindowResized:
      OnWindowResized();
      break;
    case PlatformEventType::WindowMinimized:
      DispatchWindowEvent(kEventWindowCollapsed);
      break;
    case PlatformEventType::WindowRestored:
      DispatchWindowEvent(kEventWindowExpanded);
      break;
    case PlatformEventType::KeyDown:
      XInputEventTarget::DispatchEvent(XInputEvent::KeyDown(e.keyCode));
      break;
    case PlatformEventType::KeyRepeat:
      XInputEventTarget::DispatchEvent(XInputEvent::KeyRepeat(e.keyCode));
      break;
    case PlatformEventType::KeyUp:
      XInputEventTarget::DispatchEvent(XInputEvent::KeyUp(e.keyCode));
      break;
    case PlatformEventType::ModifiersChanged:
      XInputEventTarget::DispatchEvent(XInputEvent::ModifiersChanged(e.modifiers));
      break;
    case PlatformEventType::MouseDown:
      XInputEventTarget::DispatchEvent(XInputEvent::MouseDown((uint16_t)e.button, e.x, e.y));
      break;
    case PlatformEventType::MouseUp:
      XInputEventTarget::DispatchEvent(XInputEvent::MouseUp((uint16_t)e.button, e.x, e.y));
      break;
    case PlatformEventType::MouseMoved:
      XInputEventTarget::DispatchEvent(XInputEvent::MouseMoved(e.x, e.y, e.dx, e.dy));
      break;
    case PlatformEventType::MouseDragged:
      XInputEventTarget::DispatchEvent(XInputEvent::MouseDragged(e.x, e.y, e.dx, e.dy));
      break;
    case PlatformEventType::MouseWheel:
      // The game's wheel is the vertical one; sideways scrolling is not a
      // wheel movement.
      if (e.wheelAxis == kPlatformWheelAxisY)
        XInputEventTarget::DispatchEvent(XInputEvent::MouseWheel(e.wheelDelta, e.x, e.y));
      break;
    case PlatformEventType::None:
    case PlatformEventType::FocusGained:
    case PlatformEventType::FocusLost:
      break;
  }
}

}  // namespace

void processEvent() {
  // The window system is up only while the context's window is open.
  if (XOglContext::c_pWindow == nullptr) return;
  static PlatformEventPump s_pump;
  PlatformEvent event;
  while (s_pump.Poll(&event)) HandleEvent(event);
}

int32_t LeapardWindowCollapsedHandler(const XInputEvent&, void*) {
  SendAppMessage(kAppMessageFocusLost);
  return 0;
}

int32_t LeapardWindowExpandedHandler(const XInputEvent&, void*) {
  if (!bWindowedForMinimize) return 0;
  if (XOglWindow::c_pAppRestored) XOglWindow::c_pAppRestored();
  SendAppMessage(kAppMessageFocusGained);
  g_Global_LogContext.Message() << "This should be restoring Fullscreen"
                                << "\r\n";
  bWindowedForMinimize = false;
  return 0;
}

XOglWindow::~XOglWindow() { XInputEventTarget::RemoveEventHandlers(this); }

ZRESULT XOglWindow::GetSize(unsigned int* pWidth, unsigned int* pHeight) {
  ZYM_ASSERT(pWidth != nullptr && pHeight != nullptr);
  *pWidth = m_nWidth;
  *pHeight = m_nHeight;
  return ZYM_OK;
}

ZRESULT XOglWindow::Initialize(IXScreen* pScreen, const char*, int x, int y, unsigned int width, unsigned int height,
                               const IXPixelFormat*, bool bFullScreen, bool) {
  m_pScreen = pScreen;
  m_nX = (uint16_t)x;
  m_nY = (uint16_t)y;
  m_nWidth = (uint16_t)width;
  m_nHeight = (uint16_t)height;
  if (bFullScreen) {
    PlatformDisplay::HideCursor();
  } else {
    // A window needs the cursor that full screen may have hidden.
    if (!PlatformDisplay::IsCursorShown()) PlatformDisplay::ShowCursor();
    // The resize reaches the viewport through the next pump.
    if (XOglContext::c_pWindow != nullptr) XOglContext::c_pWindow->SetSize(width, height);
  }
  // One pair of handlers per window object: they go with it.
  XInputEventTarget::RemoveEventHandlers(this);
  const XInputEventType collapsed = {kEventClassWindow, kEventWindowCollapsed};
  const XInputEventType expanded = {kEventClassWindow, kEventWindowExpanded};
  XInputEventTarget::InstallEventHandler(&LeapardWindowCollapsedHandler, 1, &collapsed, this);
  XInputEventTarget::InstallEventHandler(&LeapardWindowExpandedHandler, 1, &expanded, this);
  return ZYM_OK;
}

ZRESULT XOglWindow::SetSize(unsigned int width, unsigned int height) {
  m_nWidth = (uint16_t)width;
  m_nHeight = (uint16_t)height;
  return ZYM_OK;
}

ZRESULT XOglWindow::GetPosition(int* pX, int* pY) {
  ZYM_ASSERT(pX != nullptr && pY != nullptr);
  *pX = m_nX;
  *pY = m_nY;
  return ZYM_OK;
}

ZRESULT XOglWindow::SetPosition(int x, int y) {
  m_nX = (uint16_t)x;
  m_nY = (uint16_t)y;
  return ZYM_E_FAIL;
}

ZRESULT XOglWindow::ShowBuffer() {
  // The swap hands the frame's commands to the driver (an offscreen
  // surface's swap would not) and keeps the driver at most two frames
  // behind, so the frames it has queued, and their memory, stay bounded.
  if (XOglContext::m_pContext != nullptr) XOglContext::m_pContext->SwapBuffers();
  processEvent();
  return ZYM_OK;
}
