// A connection of the tests to the X server the application's window is on,
// through which they inject synthetic input with the XTest extension: key
// presses by keysym, pointer buttons (4 and 5 are the wheel), absolute and
// relative pointer motion, and the window manager's close request. The X
// headers stay in the source file: their macros (None, Bool, KeyPress...)
// would clash with the engine's names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct SDL_Window;

class XTestDriver {
 public:
  XTestDriver() = default;
  ~XTestDriver();
  XTestDriver(const XTestDriver&) = delete;
  XTestDriver& operator=(const XTestDriver&) = delete;

  // Opens the display DISPLAY names and checks for the XTest extension;
  // false with the reason otherwise.
  bool Open(std::string* pWhy);
  void Close();

  // The X window of an SDL window on this display; 0 when it has none.
  static unsigned long WindowOf(SDL_Window* pWindow);

  // Whether the window is mapped and viewable.
  bool IsWindowViewable(unsigned long window);
  // Where the window's content area lies on its screen (the top left corner
  // in the root window's pixels) and its size, with the screen's size;
  // false when the server knows no such window.
  bool WindowArea(unsigned long window, int& x, int& y, unsigned& width, unsigned& height, unsigned& screenWidth,
                  unsigned& screenHeight);
  // Raises the window and gives it the input focus; the window must be
  // viewable.
  void Focus(unsigned long window);
  // Turns the server's key repeat off or back on.
  void SetAutoRepeat(bool bOn);

  // A key press or release of the key that types the keysym; false when the
  // server's keyboard map has no such key.
  bool Key(unsigned long keysym, bool bDown);
  // A pointer button press or release (1 left, 2 middle, 3 right, 4 and 5
  // the wheel up and down).
  void Button(unsigned button, bool bDown);
  // Moves the pointer to a point of the window.
  void MoveTo(unsigned long window, int x, int y);
  // Moves the pointer by a distance.
  void MoveBy(int dx, int dy);
  // Sends the window the window manager's close request (WM_DELETE_WINDOW
  // of the WM_PROTOCOLS client message).
  void RequestClose(unsigned long window);
  // Waits until the server has handled every request sent so far.
  void Sync();

  // The longest wait for the server or the application: far longer than a
  // busy machine takes.
  static constexpr uint32_t kWaitMs = 180000;
  // The longest sleep between two passes of a wait: SDL also acts on its
  // own clock (a focus change it holds back), not only on what the server
  // sends.
  static constexpr uint32_t kLookMs = 50;
  // Sleeps until the application's connection to the server has something
  // for SDL to read, at most ms.
  static void WaitForInput(SDL_Window* pWindow, uint32_t ms);
  // Runs passes of the application's frame loop until the condition holds,
  // sleeping between two of them until the server sends the application
  // something (kLookMs at most); false when it still does not hold after
  // kWaitMs.
  static bool RunUntil(SDL_Window* pWindow, const std::function<void()>& pass, const std::function<bool()>& done);

  // Brings the application's window up for input: runs passes until the
  // server has mapped it, focuses it with the pointer at (80, 60), runs
  // passes until SDL gives it the keyboard and the pointer, then for
  // settleMs more (the window system drops a click that comes within 10 ms
  // of the window taking the focus). False with the reason when a wait
  // runs out.
  bool BringUp(SDL_Window* pWindow, unsigned long window, const std::function<void()>& pass, uint32_t settleMs,
               std::string* pWhy);

 private:
  void* m_pDisplay = nullptr;  // Display*
  bool m_bRepeatOff = false;
};
