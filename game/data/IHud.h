// IHud: what the areas below the HUD ask of it: the ball panel's lay of
// the land and the intro fly-over's sequence. The event banners and the
// cameras ask it.
//
// Reached through g_Hud; each method says what a caller gets while nothing
// is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class IHud {
 public:
  // HudMan2::DisplayLayOfLand: the ball panel shows the lay of the land
  // (the panel reads the surface itself). Unregistered: nothing is shown.
  virtual void ShowLayOfLand() = 0;
  // Whether a level-intro sequence is in progress, with the intro camera's
  // state (IntroCameraMan). Unregistered: false, no intro.
  virtual bool IsIntroSequenceInProgress(uint32_t& state) = 0;

 protected:
  ~IHud() = default;
};

extern GameInterfaceSlot<IHud> g_Hud;
