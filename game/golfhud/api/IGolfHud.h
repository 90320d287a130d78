// IGolfHud: what the HUD manager asks of the golf HUD area above it: the
// golf elements made into their slots, and the calls into particular golf
// elements that the manager's entry points forward. The manager owns what
// CreateElement returns and drives it through the element interface.
//
// Reached through g_GolfHud; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class BaseHud;
class HudMan2;

class IGolfHud {
 public:
  // The golf element of a slot (0, 1 and 11 to 18), made with new for the
  // manager; null for any other slot or one whose element is not built.
  // Unregistered: null, the slot stays empty.
  virtual BaseHud* CreateElement(HudMan2& hud, uint32_t slot) = 0;
  // BallControlHud::SetWhatWeAreDisplaying on the manager's ball-control
  // element (1 the lay of the land, 2 the watch, 3 an interactive object).
  // Unregistered: nothing.
  virtual void ShowOnBallPanel(HudMan2& hud, uint32_t display) = 0;
  // RuvaBagHud2::GetSelectionType of the manager's bag: 0 not open for
  // choosing, 1 clubs, 2 golf utilities. Unregistered: 0.
  virtual uint32_t GetBagSelectionType(HudMan2& hud) = 0;
  // HelpInfoHud::Setup on the manager's help panel with the text key, the
  // picture name (none when null or empty) and the display flags.
  // Unregistered: nothing, no help is shown.
  virtual void SetUpHelpInfo(HudMan2& hud, const char* pKey, const char* pPicture, uint32_t flags) = 0;
  // BallControlHud::ShouldBeDisplayed of the manager's ball-control
  // element: whether it stays on through retreat time. Unregistered: false.
  virtual bool ShouldBallControlStay(HudMan2& hud) = 0;

 protected:
  ~IGolfHud() = default;
};

extern GameInterfaceSlot<IGolfHud> g_GolfHud;
