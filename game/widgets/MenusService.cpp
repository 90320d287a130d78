#include "widgets/MenusService.h"

#include "widgets/GridMenu.h"
#include "widgets/PopupWindow.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/UIDecorHelper.h"

MenusService& MenusService::Instance() {
  static MenusService s_instance;
  return s_instance;
}

void MenusService::LoadMenuTweaks() {
  ScrolledMenu::LoadTweaks();
  UIDecorHelper::LoadTweaks();
  GridMenu::LoadTweaks();
}

TaskObject* MenusService::ShowPopupWindow(const char* pName, const char* pText, TaskObject* pOwner) {
  ZymPtr<PopupWindow> pWindow = PopupWindow::Show(pName, pText, pOwner, nullptr, nullptr, true);
  return pWindow.Get();
}

void MenusService::ClosePopupWindow(const char* pName, TaskObject* pOwner, TaskObject* pWindow) {
  PopupWindow::Close(pName, pOwner, dynamic_cast<PopupWindow*>(pWindow));
}
