/*
 * Passes the turn logic's briefing window calls on to PopupWindow, through one shared instance.
 */
#include "widgets/WidgetsTurnNeighboursService.h"

#include "widgets/PopupWindow.h"

WidgetsTurnNeighboursService& WidgetsTurnNeighboursService::Instance() {
  static WidgetsTurnNeighboursService s_instance;
  return s_instance;
}

TaskObject* WidgetsTurnNeighboursService::ShowPopupWindow(const char* pName, const char* pText, TaskObject* pOwner) {
  ZymPtr<PopupWindow> pWindow = PopupWindow::Show(pName, pText, pOwner, nullptr, nullptr, true);
  return pWindow.Get();
}

void WidgetsTurnNeighboursService::ClosePopupWindow(const char* pName, TaskObject* pOwner, TaskObject* pWindow) {
  // The cast gives null when pWindow is null or no PopupWindow, and Close is still called.
  PopupWindow::Close(pName, pOwner, dynamic_cast<PopupWindow*>(pWindow));
}
