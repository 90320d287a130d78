// HudTurnNeighboursService: the turn neighbours' service with the HUD's
// part served by the running HUD manager: components switched, the mask
// state pushed and popped, the whole HUD enabled, the pointer checked and
// clicks read, the HUD's input while the golf bag is open, commentary by
// number, the lay of the land, the creatures' name tags and the club bag. Without a HUD
// manager each answers as an unregistered interface does. The program's
// composition registers Instance() in g_TurnNeighbours.
#pragma once

#include "backdrop/BackdropTurnNeighboursService.h"

class HudTurnNeighboursService : public BackdropTurnNeighboursService {
 public:
  // The program's one service.
  static HudTurnNeighboursService& Instance();

  void EnableHudComponent(uint32_t component, bool bOn) override;
  void PushHudState() override;
  void PopHudState() override;
  void EnableHud(bool bOn) override;
  // With the pointer, a click check at the HUD point; without it, the
  // HUD's mouse handling is cancelled.
  void CheckHudMouseClick(bool bPointer, float x, float y, bool bButton) override;
  // The component's click in the button's hit area, consumed.
  bool IsHudComponentClicked(uint32_t component, uint32_t button) override;
  void HudProcessInput(uint32_t time, uint32_t mask, uint32_t player) override;
  // The commentary category, queued behind what shows.
  void ShowCommentary(uint32_t commentary) override;
  void PlobNameChanged(uint32_t index) override;
  void ShowLayOfTheLand() override;
  // The name tag components 5 and 6 shown for the creature.
  void EnablePlobNameTags(uint32_t plob) override;
  // The club bag component activated in the mode (0 clubs, 2 utilities),
  // or deactivated.
  void ShowClubBag(bool bShow, uint32_t mode) override;
  // 1 while the bag chooses golf utilities, otherwise 0.
  uint32_t GetClubBagSelectionType() override;
};
