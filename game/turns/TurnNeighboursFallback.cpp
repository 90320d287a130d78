/*
 * Supplies default answers for ITurnNeighbours and defines g_TurnNeighbours, the slot that is
 * handed them at construction. Each method passes its own static flag and its qualified name to
 * NoteUnansweredMethod, ignores its arguments, and returns a constant where a result is required.
 */
#include "turns/TurnNeighboursFallback.h"

namespace {
// Must stay above the slot: objects in one source file are constructed in order of definition, so
// this one exists before the slot's constructor receives it.
TurnNeighboursFallback l_theTurnNeighboursFallback;
}  // namespace

GameInterfaceSlot<ITurnNeighbours> g_TurnNeighbours("ITurnNeighbours", l_theTurnNeighboursFallback);

void TurnNeighboursFallback::HideRuvaBall() {
  // One flag per method, kept between calls and shared by every instance, derived ones included,
  // so that noting one method does not count for another.
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::HideRuvaBall");
}
void TurnNeighboursFallback::PlobSpeech(Plob*, uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::PlobSpeech");
}
void TurnNeighboursFallback::ShowDummyBall(Plob*) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::ShowDummyBall");
}
void TurnNeighboursFallback::CancelHeldWeaponFiring() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::CancelHeldWeaponFiring");
}
bool TurnNeighboursFallback::IsHeldWeaponLocked() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::IsHeldWeaponLocked");
  return false;
}
uint32_t TurnNeighboursFallback::GetBridgePiecesLeft() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::GetBridgePiecesLeft");
  // Nothing here counts down, so callers read 5 on each call.
  return 5;
}
void TurnNeighboursFallback::SetAudioPitch(float) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::SetAudioPitch");
}
void TurnNeighboursFallback::StopFlightArrows() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::StopFlightArrows");
}
void TurnNeighboursFallback::PlobHeardGameEnded(Plob*) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ITurnNeighbours::PlobHeardGameEnded");
}
