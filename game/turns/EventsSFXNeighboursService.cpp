/*
 * Forwards the banners' requests to the turn logic or the current creature, both looked up anew on
 * each call. Commands do nothing when their target is absent, while queries then pass to the
 * fallback base class.
 */
#include "turns/EventsSFXNeighboursService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "turns/TurnLogic.h"
#include "visuals/BaseMesh.h"

EventsSFXNeighboursService& EventsSFXNeighboursService::Instance() {
  static EventsSFXNeighboursService s_instance;
  return s_instance;
}

void EventsSFXNeighboursService::PlayCurrentPlobAnim(const char* pAnimName) {
  Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob || !pAnimName) return;
  // The clip is stopped and the weapon hidden before the mesh and the clip are looked up, so both
  // happen even when no clip is played afterwards.
  pPlob->StopPlobAnim();
  pPlob->HideWeapon();
  BaseMesh* pMesh = pPlob->GetMesh();
  if (!pMesh) return;
  const int32_t anim = pMesh->GetAnimID(pAnimName);
  // A negative id means there is no clip to play; it must be caught before the cast, which would
  // turn -1 into 4294967295.
  if (anim >= 0) pMesh->PlayAnim((uint32_t)anim, 1.0f, false, false, 0.0f, false);
}

void EventsSFXNeighboursService::PlayCurrentPlobSoundEvent(uint32_t soundEvent) {
  if (Plob* pPlob = PlobMan::GetRunningCurrentPlob()) pPlob->PlaySoundEvent(soundEvent);
}

uint32_t EventsSFXNeighboursService::GetTurnLogicState() {
  const TurnLogic* pLogic = TurnLogic::c_pTheInstance;
  return pLogic ? pLogic->m_eMainState : EventsSFXNeighboursFallback::GetTurnLogicState();
}

void EventsSFXNeighboursService::StopCountdownTimerSounds() {
  if (TurnLogic* pLogic = TurnLogic::c_pTheInstance) pLogic->StopCountdownTimerSounds();
}

bool EventsSFXNeighboursService::ProcessWinCondition(bool bUpdate) {
  TurnLogic* pLogic = TurnLogic::c_pTheInstance;
  return pLogic ? pLogic->ProcessWinCondition(bUpdate) : EventsSFXNeighboursFallback::ProcessWinCondition(bUpdate);
}

float EventsSFXNeighboursService::GetCountdownTimeLeft() {
  const TurnLogic* pLogic = TurnLogic::c_pTheInstance;
  return pLogic ? pLogic->GetCurrentTimer() : EventsSFXNeighboursFallback::GetCountdownTimeLeft();
}
