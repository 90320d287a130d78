/*
 * Forwards window and pointer requests to the front-end manager, its focus helper or the window
 * itself. The service keeps no state of its own: it looks the manager up on each call, so it can
 * be used before a manager exists and after it is gone. A null window or a missing manager ends in
 * null, false or no action, which lets callers chain the tree-walking calls without testing each
 * step.
 */
#include "frontend/WindowsService.h"

#include "frontend/BaseScreen.h"
#include "frontend/BaseWindow.h"
#include "frontend/FrontendMan.h"

namespace {

// May be null, so callers test it before use.
FrontendMan* FrontEndManager() { return FrontendMan::c_pTheInstance; }

}  // namespace

WindowsService& WindowsService::Instance() {
  // Constructed on the first call to Instance.
  static WindowsService s_instance;
  return s_instance;
}

void WindowsService::SetWheelUp() {
  if (FrontEndManager()) FrontEndManager()->GetFocusHelper().SetWheelUp();
}

void WindowsService::SetWheelDown() {
  if (FrontEndManager()) FrontEndManager()->GetFocusHelper().SetWheelDown();
}

bool WindowsService::IsMouseDirty() { return FrontEndManager() && FrontEndManager()->IsMouseDirty(); }

void WindowsService::SetPointerFrame(uint32_t frame) {
  if (FrontEndManager()) FrontEndManager()->SetPointerFrame(frame);
}

BaseWindow* WindowsService::GetActiveScreenRoot() {
  BaseScreen* pScreen = FrontEndManager() ? FrontEndManager()->GetActiveScreen() : nullptr;
  return pScreen ? pScreen->GetRootWindow() : nullptr;
}

BaseWindow* WindowsService::GetFocusedWindow() {
  return FrontEndManager() ? FrontEndManager()->GetFocusHelper().GetFocusedWindow() : nullptr;
}

void WindowsService::FocusOn(BaseWindow* pWindow, bool bFlag) {
  if (FrontEndManager()) FrontEndManager()->GetFocusHelper().FocusOn(pWindow, bFlag);
}

bool WindowsService::CanAcceptInput(BaseWindow* pWindow) {
  return FrontEndManager() && FrontEndManager()->CanAcceptInput(pWindow);
}

BaseWindow* WindowsService::GetFirstChild(BaseWindow* pWindow) { return pWindow ? pWindow->GetChild(0) : nullptr; }

// Searches the parent's children from the start, so the cost grows with the window's position
// among them.
BaseWindow* WindowsService::GetNextSibling(BaseWindow* pWindow) {
  BaseWindow* pParent = pWindow ? pWindow->GetParent() : nullptr;
  if (!pParent) return nullptr;
  const uint32_t count = pParent->GetChildCount();
  // Stops before the last child, which has no successor: with 3 children, indices 0 and 1 are
  // tried and the window at 2 gets null. Writing i + 1 < count also keeps a count of 0 from
  // wrapping.
  for (uint32_t i = 0; i + 1 < count; ++i)
    if (pParent->GetChild(i) == pWindow) return pParent->GetChild(i + 1);
  return nullptr;
}

BaseWindow* WindowsService::GetParent(BaseWindow* pWindow) { return pWindow ? pWindow->GetParent() : nullptr; }

bool WindowsService::IsSelectable(BaseWindow* pWindow) { return pWindow && pWindow->IsSelectable(); }

bool WindowsService::IsUnder(BaseWindow* pWindow, const XVector3& point) { return pWindow && pWindow->IsUnder(point); }

bool WindowsService::IsModal(BaseWindow* pWindow) { return pWindow && pWindow->IsModal(); }

bool WindowsService::HasCursorOver(BaseWindow* pWindow) { return pWindow && pWindow->HasCursorOver(); }

void WindowsService::OnCursorOut(BaseWindow* pWindow) {
  if (pWindow) pWindow->OnCursorOut();
}

void WindowsService::OnCursorOver(BaseWindow* pWindow) {
  if (pWindow) pWindow->OnCursorOver();
}
