// The action methods of the emitter definitions: the cull-sort methods of
// each emitter class and the standard action method that passes an action
// on to an emitter's particle set.
#pragma once

#include <cstdint>

class XActionBase;
class XContainer;

// Starts an emitter that has no state yet; 0.
int32_t ZymCullSortParticleEmitter(XActionBase* pAction, XContainer* pContainer);
// 1 when the emitter has a state with no live particle, else 0.
int32_t ZymCullSortBasicEmitter(XActionBase* pAction, XContainer* pContainer);
// 0.
int32_t ZymCullSortSnowEmitter(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCullSortMissileTrailEmitter(XActionBase* pAction, XContainer* pContainer);
// 1.
int32_t ZymCullSortRespawningParticleEmitter(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCullSortMultipleAnimSetEmitter(XActionBase* pAction, XContainer* pContainer);
// The action's result on the emitter's particle set, 0 without one.
int32_t ZymActionParticleEmitter(XActionBase* pAction, XContainer* pContainer);
