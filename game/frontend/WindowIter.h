// WindowIter: walks a front-end window's direct children in child order.
#pragma once

#include <cstdint>

class BaseWindow;

class WindowIter {
 public:
  explicit WindowIter(BaseWindow* pWindow) : m_pWindow(pWindow) {}
  // The next child, or null after the last (and always null for no window).
  BaseWindow* Next();

 private:
  BaseWindow* m_pWindow;
  uint32_t m_uNext = 0;
};
