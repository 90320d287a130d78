/*
 * Hands out one child per call, reading the child count afresh each time.
 */
#include "frontend/WindowIter.h"

#include "frontend/BaseWindow.h"

BaseWindow* WindowIter::Next() {
  if (!m_pWindow || m_uNext >= m_pWindow->GetChildCount()) return nullptr;
  return m_pWindow->GetChild(m_uNext++);
}
