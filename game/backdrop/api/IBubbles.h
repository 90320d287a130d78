// IBubbles: what the physics asks of the bubble manager, which rises
// bubbles from bodies under water: whether it runs, and a bubble at a
// point. The backdrop serves it (BubblesService).
//
// Reached through g_Bubbles; each method says what a caller gets while
// nothing is registered.
#pragma once

#include "base/GameInterfaceSlot.h"

class IBubbles {
 public:
  // Whether a bubble manager runs. Unregistered: false.
  virtual bool HasBubbleMan() = 0;
  // A bubble at the point. Unregistered: nothing.
  virtual void CreateBubble(float x, float y) = 0;

 protected:
  ~IBubbles() = default;
};

extern GameInterfaceSlot<IBubbles> g_Bubbles;
