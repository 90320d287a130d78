// What callers of IBubbles get while nothing is registered: no bubble
// manager, no bubbles.
#pragma once

#include "backdrop/api/IBubbles.h"

class BubblesFallback : public IBubbles {
 public:
  bool HasBubbleMan() override;
  void CreateBubble(float x, float y) override;

  virtual ~BubblesFallback() = default;
};
