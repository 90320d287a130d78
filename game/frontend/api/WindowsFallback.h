// What callers of IWindows get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "frontend/api/IWindows.h"

class WindowsFallback : public IWindows {
 public:
  void SetWheelUp() override;
  void SetWheelDown() override;
  bool IsMouseDirty() override;
  void SetPointerFrame(uint32_t frame) override;
  BaseWindow* GetActiveScreenRoot() override;
  BaseWindow* GetFocusedWindow() override;
  void FocusOn(BaseWindow* pWindow, bool bFlag) override;
  bool CanAcceptInput(BaseWindow* pWindow) override;
  BaseWindow* GetFirstChild(BaseWindow* pWindow) override;
  BaseWindow* GetNextSibling(BaseWindow* pWindow) override;
  BaseWindow* GetParent(BaseWindow* pWindow) override;
  bool IsSelectable(BaseWindow* pWindow) override;
  bool IsUnder(BaseWindow* pWindow, const XVector3& point) override;
  bool IsModal(BaseWindow* pWindow) override;
  bool HasCursorOver(BaseWindow* pWindow) override;
  void OnCursorOut(BaseWindow* pWindow) override;
  void OnCursorOver(BaseWindow* pWindow) override;

  virtual ~WindowsFallback() = default;
};
