/*
 * Injects synthetic input into an X server over a connection of its own, while the application
 * reads the resulting events over SDL's separate connection. Open has to succeed before the calls
 * that use the driver's connection. Injected events may sit in Xlib's output buffer until Sync, or
 * another call that needs a reply, pushes them out. The waiting functions never read events
 * themselves: they run the caller's pass callback and sleep on SDL's connection in between.
 */
#include "XTestDriver.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cstdlib>
#include <poll.h>

namespace {

Display* Dpy(void* p) { return static_cast<Display*>(p); }

}  // namespace

XTestDriver::~XTestDriver() { Close(); }

// Closes an earlier connection first, so reopening leaks nothing. m_pDisplay is set only once the
// extension check has passed, so a failed call leaves the driver closed. pWhy must not be null.
bool XTestDriver::Open(std::string* pWhy) {
  Close();
  const char* pName = std::getenv("DISPLAY");
  if (pName == nullptr || *pName == '\0') {
    *pWhy = "DISPLAY is not set";
    return false;
  }
  Display* pDisplay = XOpenDisplay(pName);
  if (pDisplay == nullptr) {
    *pWhy = std::string("cannot open display ") + pName;
    return false;
  }
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(pDisplay, &eventBase, &errorBase, &major, &minor)) {
    XCloseDisplay(pDisplay);
    *pWhy = std::string("display ") + pName + " has no XTest extension";
    return false;
  }
  m_pDisplay = pDisplay;
  return true;
}

void XTestDriver::Close() {
  if (m_pDisplay == nullptr) return;
  // Key repeat is a setting of the server that outlives this connection, so it is restored while
  // the connection is still open.
  if (m_bRepeatOff) SetAutoRepeat(true);
  XCloseDisplay(Dpy(m_pDisplay));
  m_pDisplay = nullptr;
}

unsigned long XTestDriver::WindowOf(SDL_Window* pWindow) {
  if (pWindow == nullptr) return 0;
  SDL_SysWMinfo info;
  // SDL requires the caller's version in the struct before the query; the x11 member is meaningful
  // only when the subsystem is X11.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return (unsigned long)info.info.x11.window;
}

bool XTestDriver::IsWindowViewable(unsigned long window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(Dpy(m_pDisplay), (Window)window, &attributes)) return false;
  return attributes.map_state == IsViewable;
}

bool XTestDriver::WindowArea(unsigned long window, int& x, int& y, unsigned& width, unsigned& height,
                             unsigned& screenWidth, unsigned& screenHeight) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(Dpy(m_pDisplay), (Window)window, &attributes)) return false;
  Window child = 0;
  // The attributes give a position relative to the parent, which may be a window manager's frame,
  // so the window's own (0, 0) is translated to the root instead.
  if (!XTranslateCoordinates(Dpy(m_pDisplay), (Window)window, attributes.root, 0, 0, &x, &y, &child)) return false;
  width = (unsigned)attributes.width;
  height = (unsigned)attributes.height;
  screenWidth = (unsigned)WidthOfScreen(attributes.screen);
  screenHeight = (unsigned)HeightOfScreen(attributes.screen);
  return true;
}

void XTestDriver::Focus(unsigned long window) {
  XRaiseWindow(Dpy(m_pDisplay), (Window)window);
  XSetInputFocus(Dpy(m_pDisplay), (Window)window, RevertToParent, CurrentTime);
  Sync();
}

void XTestDriver::SetAutoRepeat(bool bOn) {
  if (bOn) {
    XAutoRepeatOn(Dpy(m_pDisplay));
  } else {
    XAutoRepeatOff(Dpy(m_pDisplay));
  }
  m_bRepeatOff = !bOn;
  Sync();
}

bool XTestDriver::Key(unsigned long keysym, bool bDown) {
  // Finds the key only and presses no modifier: XK_A and XK_a lead to the same key.
  KeyCode code = XKeysymToKeycode(Dpy(m_pDisplay), (KeySym)keysym);
  if (code == 0) return false;
  XTestFakeKeyEvent(Dpy(m_pDisplay), code, bDown ? True : False, CurrentTime);
  return true;
}

void XTestDriver::Button(unsigned button, bool bDown) {
  XTestFakeButtonEvent(Dpy(m_pDisplay), button, bDown ? True : False, CurrentTime);
}

void XTestDriver::MoveTo(unsigned long window, int x, int y) {
  Display* pDisplay = Dpy(m_pDisplay);
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(pDisplay, (Window)window, DefaultRootWindow(pDisplay), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(pDisplay, DefaultScreen(pDisplay), rootX, rootY, CurrentTime);
}

void XTestDriver::MoveBy(int dx, int dy) { XTestFakeRelativeMotionEvent(Dpy(m_pDisplay), dx, dy, CurrentTime); }

void XTestDriver::RequestClose(unsigned long window) {
  Display* pDisplay = Dpy(m_pDisplay);
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = (Window)window;
  event.xclient.message_type = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
  // Format 32 means the data is passed as an array of longs, even where a long has 64 bits.
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(pDisplay, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the event goes to the client that created the
  // window: the application.
  XSendEvent(pDisplay, (Window)window, False, NoEventMask, &event);
}

void XTestDriver::Sync() { XSync(Dpy(m_pDisplay), False); }

void XTestDriver::WaitForInput(SDL_Window* pWindow, uint32_t ms) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (pWindow == nullptr || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11) {
    SDL_Delay(ms);
    return;
  }
  Display* pDisplay = info.info.x11.display;
  // What Xlib has read already waits for the next pass.
  if (XEventsQueued(pDisplay, QueuedAlready) > 0) return;
  // poll sees only bytes still in the socket, which is why Xlib's own queue is checked first.
  pollfd p{ConnectionNumber(pDisplay), POLLIN, 0};
  poll(&p, 1, (int)ms);
}

bool XTestDriver::RunUntil(SDL_Window* pWindow, const std::function<void()>& pass, const std::function<bool()>& done) {
  const uint32_t since = SDL_GetTicks();
  for (;;) {
    if (done()) return true;
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32.
    if (SDL_GetTicks() - since > kWaitMs) return false;
    pass();
    // Checked again so that a condition met by this pass returns without a sleep.
    if (done()) return true;
    WaitForInput(pWindow, kLookMs);
  }
}

bool XTestDriver::BringUp(SDL_Window* pWindow, unsigned long window, const std::function<void()>& pass,
                          uint32_t settleMs, std::string* pWhy) {
  auto focused = [pWindow] { return SDL_GetKeyboardFocus() == pWindow && SDL_GetMouseFocus() == pWindow; };
  if (!RunUntil(pWindow, pass, [&] { return IsWindowViewable(window); })) {
    *pWhy = "the window was never mapped";
    return false;
  }
  // Focusing must follow the wait above, since the server answers a focus request for an
  // unviewable window with an error.
  Focus(window);
  MoveTo(window, 80, 60);
  Sync();
  if (!RunUntil(pWindow, pass, focused)) {
    *pWhy = "the window did not get the keyboard and the pointer";
    return false;
  }
  const uint32_t since = SDL_GetTicks();
  // Passes keep running here so that SDL goes on handling events; with settleMs 20 the loop ends
  // once 21 ms are counted.
  while (SDL_GetTicks() - since <= settleMs) {
    pass();
    SDL_Delay(1);
  }
  return true;
}
