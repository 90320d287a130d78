/*
 * Gives the g_Bubbles slot its default object, which reports no manager and drops bubbles.
 */
#include "backdrop/api/BubblesFallback.h"

namespace {
BubblesFallback l_theBubblesFallback;
}  // namespace

GameInterfaceSlot<IBubbles> g_Bubbles("IBubbles", l_theBubblesFallback);

bool BubblesFallback::HasBubbleMan() { return false; }
void BubblesFallback::CreateBubble(float, float) {}
