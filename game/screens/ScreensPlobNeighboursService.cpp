/*
 * Answers whether a custom landscape is in use from NewLandscapeScreen's class-wide flag, read
 * afresh on each call.
 */
#include "screens/ScreensPlobNeighboursService.h"

#include "screens/NewLandscapeScreen.h"

ScreensPlobNeighboursService& ScreensPlobNeighboursService::Instance() {
  static ScreensPlobNeighboursService s_instance;
  return s_instance;
}

bool ScreensPlobNeighboursService::IsUsingCustomLandscape() { return NewLandscapeScreen::c_bIsUsingCustomLandscape; }
