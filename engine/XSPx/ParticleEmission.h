// Starting emitters, the particle-memory budget, giving new particles slots
// and birth values, the distance-driven emission of trails, and removing
// dead particles. Free functions over an emitter definition clone and its
// state (see BaseEmitterState and the kind states).
#pragma once

#include <cstdint>

#include "XMath/XVector4.h"

class XParticleEmitter;
class XBasicEmitter;
class XMissileTrailEmitter;
class XSnowEmitter;
class BaseEmitterState;
class BasicEmitterState;
class MissileTrailEmitterState;
class SnowEmitterState;

// The most bytes that all live emitters together may account.
constexpr uint32_t kParticleMemoryBudget = 0x100000;

// Starts an emitter at time t (seconds): the common part. Makes a base state
// when the emitter has none; resets every count and time, sizes the slot
// arrays to MaxParticles and empties PositionSize.
void InitEmitter(XParticleEmitter* pEmitter, float t);
// The kind variants replace the state with a new one of their kind first.
// Basic and missile-trail emitters check the particle-memory budget.
void InitEmitter(XBasicEmitter* pEmitter, float t);
void InitEmitter(XMissileTrailEmitter* pEmitter, float t);
void InitEmitter(XSnowEmitter* pEmitter, float t);
// The variant of the emitter's class (basic, missile trail or snow; a
// subclass counts as its base), else the common part.
void InitEmitterOfKind(XParticleEmitter* pEmitter, float t);

// The bytes a basic or missile-trail emitter needs for MaxParticles
// particles.
uint32_t GetParticleMemoryRequirement(const XBasicEmitter* pEmitter);
uint32_t GetParticleMemoryRequirement(const XMissileTrailEmitter* pEmitter);
// The budget check at the start: when the particle service exists and its
// running total plus the requirement exceeds kParticleMemoryBudget, sets
// MaxParticles to 0, logs "Emitter <Name> FAILED to alloc <bytes> bytes."
// and returns 0; else returns the requirement.
uint32_t CheckParticleMemoryBudget(XParticleEmitter* pEmitter, uint32_t requirement);

// Emit up to n particles (basic, snow); a trail emits by distance and
// ignores n.
void EmitNewParticles(XBasicEmitter* pEmitter, BasicEmitterState* pState, unsigned int n);
void EmitNewParticles(XSnowEmitter* pEmitter, SnowEmitterState* pState, unsigned int n);
void EmitNewParticles(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState, unsigned int n);
void CommonEmitNewParticles(XBasicEmitter* pEmitter, BasicEmitterState* pState, unsigned int n);
void CommonEmitNewParticles(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState, unsigned int n);
void CommonEmitNewParticles(XSnowEmitter* pEmitter, SnowEmitterState* pState, unsigned int n);

// Birth values of slot i: the common ones (alpha, energy, direction and
// velocity, secondary and death entities), then each kind's own.
void InitParticle(XParticleEmitter* pEmitter, BaseEmitterState* pState, unsigned int i);
void InitParticle(XBasicEmitter* pEmitter, BasicEmitterState* pState, unsigned int i);
void InitParticle(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState, unsigned int i);
void InitParticle(XSnowEmitter* pEmitter, SnowEmitterState* pState, unsigned int i);

// Birth offsets (x, y, z) and sizes (w) by shape.
void InitParticleSphericalPosition(XParticleEmitter* pEmitter, XCoord4f* pResult, XCoord4f& direction);
void InitParticleCircularPosition(XParticleEmitter* pEmitter, XCoord4f* pResult);
void InitParticleCylindricalPosition(XParticleEmitter* pEmitter, XCoord4f* pResult);

// Birth spin (radians per second), written to the rate and the rotation.
void InitParticleRotation(XBasicEmitter* pEmitter, float* pRate, float* pRotation);
void InitParticleRotation(XMissileTrailEmitter* pEmitter, float* pRate, float* pRotation);

// Frees the slots of dead particles, lowers the highest used slot and
// shrinks the particle arrays, and hands dead particles' secondary and death
// entities on.
void RemoveDeadParticles(XParticleEmitter* pEmitter, BaseEmitterState* pState);

// 1 / sqrt(s) from the g_iSqrt table refined by one Newton step.
float ParticleInvSqrt(float s);
