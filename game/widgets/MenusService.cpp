#include "widgets/MenusService.h"

#include "widgets/GridMenu.h"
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
