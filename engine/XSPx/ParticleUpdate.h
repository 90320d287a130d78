// The per-update changes of a running emitter's particles: ageing, motion,
// size, alpha, colour, picture frame, rotation, the sideways disturbance of
// snow and the shift of every particle. Each walks the slots from 0 to the
// highest used slot and does nothing when there is none.
#pragma once

#include "XMath/XVector3.h"

class XParticleEmitter;
class XBasicEmitter;
class XMissileTrailEmitter;
class XSnowEmitter;
class BasicEmitterState;
class MissileTrailEmitterState;
class SnowEmitterState;

void UpdateParticleEnergy(XParticleEmitter* pEmitter);
void UpdateParticlePositionVelocity(XBasicEmitter* pEmitter, BasicEmitterState* pState);
void UpdateParticlePositionVelocity(XSnowEmitter* pEmitter, SnowEmitterState* pState);
void UpdateParticleSize(XParticleEmitter* pEmitter);
void UpdateParticleSizeTwoStage(XBasicEmitter* pEmitter, BasicEmitterState* pState);
void UpdateParticleSizeTwoStage(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState);
void UpdateParticleAlphaFadeIn(XParticleEmitter* pEmitter);
void UpdateParticleAlphaFadeOut(XParticleEmitter* pEmitter);
void UpdateParticleAlphaFadeInOut(XParticleEmitter* pEmitter);
void UpdateParticleColourSingleStage(XBasicEmitter* pEmitter, BasicEmitterState* pState);
void UpdateParticleColourSingleStage(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState);
void UpdateParticleColourTwoStage(XBasicEmitter* pEmitter, BasicEmitterState* pState);
void UpdateParticleColourTwoStage(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState);
void UpdateParticleFrame(XBasicEmitter* pEmitter, BasicEmitterState* pState);
void UpdateParticleFrame(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState);
void UpdateParticleRotation(XBasicEmitter* pEmitter, BasicEmitterState* pState);
void UpdateParticleRotation(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState);
void WibbleParticleVelocity(XSnowEmitter* pEmitter);
void TeleportParticlesToRelativePosition(XParticleEmitter* pEmitter, XVector3& offset);
