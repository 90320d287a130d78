// BubblesService: the bubble manager's answers to the physics (IBubbles):
// whether a bubble manager runs (BubbleMan, made with the water outside
// the front end) and a bubble where a body under water asks for one.
// Without a manager there is none and no bubble is made. The program's
// composition registers Instance() in g_Bubbles.
#pragma once

#include "backdrop/api/BubblesFallback.h"

class BubblesService final : public BubblesFallback {
 public:
  // The program's one service.
  static BubblesService& Instance();

  // Whether BubbleMan::c_pTheInstance is set.
  bool HasBubbleMan() override;
  // BubbleMan::CreateBubble when a bubble manager runs.
  void CreateBubble(float x, float y) override;
};
