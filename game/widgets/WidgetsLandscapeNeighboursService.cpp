/*
 * Adds the scrolled menus' and decoration pieces' tweaks to the backdrop service's own, which load
 * first, through one shared instance.
 */
#include "widgets/WidgetsLandscapeNeighboursService.h"

#include "widgets/ScrolledMenu.h"
#include "widgets/UIDecorHelper.h"

WidgetsLandscapeNeighboursService& WidgetsLandscapeNeighboursService::Instance() {
  static WidgetsLandscapeNeighboursService s_instance;
  return s_instance;
}

void WidgetsLandscapeNeighboursService::LoadMenuTweaks() {
  BackdropLandscapeNeighboursService::LoadMenuTweaks();
  ScrolledMenu::LoadTweaks();
  UIDecorHelper::LoadTweaks();
}
