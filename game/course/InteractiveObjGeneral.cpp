/*
 * Runs the plain course object as a timed hold: Activate starts the eject timer, LogicUpdate polls
 * it on each step, and once it runs out the held ball is moved to the exit and Deactivate lets it
 * go.
 */
#include "course/InteractiveObjGeneral.h"

#include "base/PlobsVAZUnit.h"
#include "golf/Round.h"

ZYM_DEFINE_CLASS_FULL(InteractiveObjGeneral, XEntityClass, InteractiveObj, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x51F0A6D3, 0x2E8C, 0x4B1A, 0x97D4, 0x0C6E3B58A21F);
ZYM_INTERFACE_MAP(InteractiveObjGeneral, ZYM_INTERFACE(IXSerializable));

InteractiveObjGeneral::InteractiveObjGeneral() = default;
InteractiveObjGeneral::~InteractiveObjGeneral() = default;

int32_t InteractiveObjGeneral::LogicUpdate(uint32_t time) {
  InteractiveObj::LogicUpdate(time);
  if (IsActive() && HasTimerElapsed()) {
    if (Round* pRound = GetHeldRound()) {
      // Position and velocity are set before Deactivate, while the object still holds the round.
      pRound->SetPosition(GetExitPoint(), true);
      pRound->SetVelocity(GetExitVelocity(), true);
    }
    Deactivate();
  }
  return 16;
}

void InteractiveObjGeneral::Activate(Round* pRound) {
  InteractiveObj::Activate(pRound);
  SetTimer(GetEjectDelay());
}

void InteractiveObjGeneral::Deactivate() {
  InteractiveObj::Deactivate();
  SpawnParticleEffect(GetExitPoint(), 0.0f);
}
