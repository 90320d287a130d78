// WidgetsTurnNeighboursService: the turn logic's neighbours with the
// briefing box served by the front-end pop-ups: a named PopupWindow opened
// over play without callbacks, and its closing. Everything else is the
// battle weapons' target cursor, the course hazards', the intro camera's
// and the HUD's answer, from whose service it derives. The program's
// composition registers Instance() in g_TurnNeighbours.
#pragma once

#include "battle/BattleTurnNeighboursService.h"

class WidgetsTurnNeighboursService : public BattleTurnNeighboursService {
 public:
  static WidgetsTurnNeighboursService& Instance();

  // PopupWindow::Show with the name, text and owner, no callbacks, closing
  // on a press. The window stays with its owner's tree, which keeps it.
  TaskObject* ShowPopupWindow(const char* pName, const char* pText, TaskObject* pOwner) override;
  // PopupWindow::Close.
  void ClosePopupWindow(const char* pName, TaskObject* pOwner, TaskObject* pWindow) override;
};
