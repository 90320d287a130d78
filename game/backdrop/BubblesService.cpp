/*
 * Passes bubble requests on to the running BubbleMan, looked up afresh at each call, so a replaced
 * manager is picked up.
 */
#include "backdrop/BubblesService.h"

#include "backdrop/BubbleMan.h"

BubblesService& BubblesService::Instance() {
  static BubblesService s_instance;
  return s_instance;
}

bool BubblesService::HasBubbleMan() { return BubbleMan::c_pTheInstance != nullptr; }

void BubblesService::CreateBubble(float x, float y) {
  if (BubbleMan* pMan = BubbleMan::c_pTheInstance) pMan->CreateBubble(x, y);
}
