// HudDefs2: the event codes the game sends to every HUD element through the
// HUD manager.
#pragma once

#include <cstdint>

struct HudDefs2 {
  enum Event : uint32_t {
    // A new turn is being prepared (the turn logic's pre-turn state starts).
    kEvent_NewTurn = 1,
    // The game leaves pause.
    kEvent_PauseLeft = 2,
    // The cameras and the HUD projection were set up again (start-up, a
    // resized window, some front-end screens): elements rebuild their sprites.
    kEvent_CamerasSetUp = 3,
  };
};
