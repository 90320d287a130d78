/*
 * Binds the emitter classes to handlers for two actions and implements those handlers. Under the
 * cull-sort action the base handler starts an emitter that has no state, and the derived classes'
 * handlers return a fixed value or one based on the live count. Under the general action the call
 * is forwarded to the emitter's particle set.
 */
#include "XSPx/EmitterMethods.h"

#include "XCtr/XAction.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionMethodEntry.h"
#include "XS/XCullSortAction.h"
#include "XSPx/BaseEmitterState.h"
#include "XSPx/ParticleEmission.h"
#include "XSPx/ParticleService.h"
#include "XSPx/XBasicEmitter.h"
#include "XSPx/XMissileTrailEmitter.h"
#include "XSPx/XMultipleAnimSetEmitter.h"
#include "XSPx/XParticleEmitter.h"
#include "XSPx/XRespawningParticleEmitter.h"
#include "XSPx/XSnowEmitter.h"

ZYM_ACTION_METHODS_NAMED(XCullSortAction, XCullSortAction_EmitterActions,
                         ZYM_ACTION_METHOD(XParticleEmitter, ZymCullSortParticleEmitter),
                         ZYM_ACTION_METHOD(XBasicEmitter, ZymCullSortBasicEmitter),
                         ZYM_ACTION_METHOD(XSnowEmitter, ZymCullSortSnowEmitter),
                         ZYM_ACTION_METHOD(XMissileTrailEmitter, ZymCullSortMissileTrailEmitter),
                         ZYM_ACTION_METHOD(XRespawningParticleEmitter, ZymCullSortRespawningParticleEmitter),
                         ZYM_ACTION_METHOD(XMultipleAnimSetEmitter, ZymCullSortMultipleAnimSetEmitter));

ZYM_ACTION_METHODS_NAMED(XAction, XAction_EmitterActions,
                         ZYM_ACTION_METHOD(XParticleEmitter, ZymActionParticleEmitter));

// The state doubles as the "already started" mark, so later passes leave a running emitter alone.
int32_t ZymCullSortParticleEmitter(XActionBase*, XContainer* pContainer) {
  XParticleEmitter* pEmitter = static_cast<XParticleEmitter*>(pContainer);
  if (!GetEmitterState(pEmitter)) {
    const ParticleService* pService = ParticleService::GetInstance();
    // The service's time is in milliseconds: 2500 becomes 2.5 seconds. Converting to float before
    // dividing keeps the fraction. Without a service the emitter starts at time 0.
    const float now = pService ? (float)pService->GetTime() / 1000.0f : 0.0f;
    InitEmitterOfKind(pEmitter, now);
  }
  return 0;
}

int32_t ZymCullSortBasicEmitter(XActionBase*, XContainer* pContainer) {
  const BaseEmitterState* pState = GetEmitterState(static_cast<XParticleEmitter*>(pContainer));
  // An emitter without a state gives 0, so one that has not started is not mistaken for one whose
  // particles have all died.
  return pState && pState->m_nLiveCount == 0 ? 1 : 0;
}

int32_t ZymCullSortSnowEmitter(XActionBase*, XContainer*) { return 0; }

int32_t ZymCullSortMissileTrailEmitter(XActionBase*, XContainer*) { return 0; }

int32_t ZymCullSortRespawningParticleEmitter(XActionBase*, XContainer*) { return 1; }

int32_t ZymCullSortMultipleAnimSetEmitter(XActionBase*, XContainer*) { return 1; }

int32_t ZymActionParticleEmitter(XActionBase* pAction, XContainer* pContainer) {
  XParticleSet* pSet = static_cast<XParticleEmitter*>(pContainer)->GetParticleSet();
  return pSet ? pAction->Dispatch(pSet) : 0;
}
