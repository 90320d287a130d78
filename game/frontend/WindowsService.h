// WindowsService: the front end's window tree as the mouse pointer and the
// raw input translator walk it (IWindows): the focus helper's wheel flags,
// the manager's mouse-change flag, the active screen's root window, the
// window with the cursor, and each window's children, siblings, parent,
// state and cursor events. Without a front-end manager the manager's parts
// answer as the fallback does. The program's composition registers
// Instance() in g_Windows.
#pragma once

#include "frontend/api/IWindows.h"

class WindowsService final : public IWindows {
 public:
  // The program's one service.
  static WindowsService& Instance();

  void SetWheelUp() override;
  void SetWheelDown() override;
  bool IsMouseDirty() override;
  // FrontendMan::SetPointerFrame; nothing without a manager.
  void SetPointerFrame(uint32_t frame) override;
  BaseWindow* GetActiveScreenRoot() override;
  BaseWindow* GetFocusedWindow() override;
  // FocusHelper::FocusOn of the manager's helper; nothing without a manager.
  void FocusOn(BaseWindow* pWindow, bool bFlag) override;
  // FrontendMan::CanAcceptInput; no without a manager.
  bool CanAcceptInput(BaseWindow* pWindow) override;
  // The first child, and the child after this one under its parent.
  BaseWindow* GetFirstChild(BaseWindow* pWindow) override;
  BaseWindow* GetNextSibling(BaseWindow* pWindow) override;
  BaseWindow* GetParent(BaseWindow* pWindow) override;
  bool IsSelectable(BaseWindow* pWindow) override;
  bool IsUnder(BaseWindow* pWindow, const XVector3& point) override;
  bool IsModal(BaseWindow* pWindow) override;
  bool HasCursorOver(BaseWindow* pWindow) override;
  void OnCursorOut(BaseWindow* pWindow) override;
  void OnCursorOver(BaseWindow* pWindow) override;
};
