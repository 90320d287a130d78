// IWindows: what the mouse pointer, the raw input translator and the golf
// camera ask of the front end's window tree and pointer: the focus helper's
// wheel flags, the manager's mouse-change flag and pointer frame, the root window of the active screen, the window with
// the cursor, and the tree itself (children, siblings, parents, whether a
// window is selectable, modal or under a point, the cursor over it) with
// the cursor events it takes.
//
// Reached through g_Windows; each method says what a caller gets while
// nothing is registered. A registered front end without its manager (in a
// game) answers the same.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class BaseWindow;

class IWindows {
 public:
  // The focus helper's wheel flags and the manager's mouse-change flag
  // (reading clears it). Unregistered: nothing; false.
  virtual void SetWheelUp() = 0;
  virtual void SetWheelDown() = 0;
  virtual bool IsMouseDirty() = 0;
  // The frame of the manager's mouse pointer sprite: 0 the pointing hand,
  // 1 the gripping hand the golf camera shows while the view is dragged.
  // Unregistered: nothing.
  virtual void SetPointerFrame(uint32_t frame) = 0;
  // The root window of the active screen, and the window with the cursor.
  // Unregistered: null.
  virtual BaseWindow* GetActiveScreenRoot() = 0;
  virtual BaseWindow* GetFocusedWindow() = 0;
  // Gives the focus helper's focus to the window (null: to none).
  // Unregistered: nothing.
  virtual void FocusOn(BaseWindow* pWindow, bool bFlag) = 0;
  // Whether the window may react to the mouse now (the manager's rule: the
  // on-screen keyboard alone while it shows, nothing during a pan or under
  // an alert, else the windows of the current screen). Unregistered: no.
  virtual bool CanAcceptInput(BaseWindow* pWindow) = 0;
  // The window tree and the cursor events. Unregistered: a window without
  // children or parent, not selectable, not modal, with nothing under the
  // point and no cursor over it; the cursor events go nowhere.
  virtual BaseWindow* GetFirstChild(BaseWindow* pWindow) = 0;
  virtual BaseWindow* GetNextSibling(BaseWindow* pWindow) = 0;
  virtual BaseWindow* GetParent(BaseWindow* pWindow) = 0;
  virtual bool IsSelectable(BaseWindow* pWindow) = 0;
  virtual bool IsUnder(BaseWindow* pWindow, const XVector3& point) = 0;
  virtual bool IsModal(BaseWindow* pWindow) = 0;
  virtual bool HasCursorOver(BaseWindow* pWindow) = 0;
  virtual void OnCursorOut(BaseWindow* pWindow) = 0;
  virtual void OnCursorOver(BaseWindow* pWindow) = 0;

 protected:
  ~IWindows() = default;
};

extern GameInterfaceSlot<IWindows> g_Windows;
