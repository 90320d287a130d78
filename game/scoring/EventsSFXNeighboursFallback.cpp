/*
 * Holds the do-nothing object given to the g_EventsSFXNeighbours slot, whose queries answer 0,
 * false or 0.0f.
 */
#include "scoring/EventsSFXNeighboursFallback.h"

namespace {
EventsSFXNeighboursFallback l_theEventsSFXNeighboursFallback;
}  // namespace

// The fallback is defined above the slot because globals of one source file are constructed in
// order.
GameInterfaceSlot<IEventsSFXNeighbours> g_EventsSFXNeighbours("IEventsSFXNeighbours", l_theEventsSFXNeighboursFallback);

void EventsSFXNeighboursFallback::PlayCurrentPlobSoundEvent(uint32_t) {}
void EventsSFXNeighboursFallback::PlayCurrentPlobAnim(const char*) {}
uint32_t EventsSFXNeighboursFallback::GetTurnLogicState() { return 0; }
void EventsSFXNeighboursFallback::StopCountdownTimerSounds() {}
bool EventsSFXNeighboursFallback::ProcessWinCondition(bool) { return false; }
float EventsSFXNeighboursFallback::GetCountdownTimeLeft() { return 0.0f; }
void EventsSFXNeighboursFallback::DisplayLayOfLand(uint32_t) {}
