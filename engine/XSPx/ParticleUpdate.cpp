/*
 * Advances the particle arrays of one emitter in place, one property per function. The energies
 * act as the clock: they count down from the initial energy by the frame time, and size, alpha,
 * colour and picture frame are worked out afresh from them, while position, velocity and rotation
 * build on their previous values. The templates hold the bodies that several emitter kinds share,
 * and the exported overloads only choose the types. A slot whose size is 0 is free; the size
 * functions keep it so, and the other loops run over free slots as well.
 */
#include "XSPx/ParticleUpdate.h"

#include <cmath>

#include "XCtr/XSFDescriptor.h"
#include "XSPx/BaseEmitterState.h"
#include "XSPx/BasicEmitterState.h"
#include "XSPx/EmitterRandom.h"
#include "XSPx/MissileTrailEmitterState.h"
#include "XSPx/SnowEmitterState.h"
#include "XSPx/XBasicEmitter.h"
#include "XSPx/XEmitterEntity.h"
#include "XSPx/XMissileTrailEmitter.h"
#include "XSPx/XSnowEmitter.h"

namespace {

// The floor for the size of a live particle. Size 0 marks a free slot, so a particle that shrinks
// to nothing must stop just above it or its slot would read as free.
constexpr float kMinSize = 0.0001f;

// The state of an emitter that must have one.
BaseEmitterState* RunningState(XParticleEmitter* pEmitter) {
  ZYM_ASSERT(pEmitter != nullptr);
  BaseEmitterState* pState = GetEmitterState(pEmitter);
  ZYM_ASSERT(pState != nullptr);
  return pState;
}

// The number of slots the updates walk (the highest used slot plus one).
uint32_t Slots(const BaseEmitterState* pState) { return (uint32_t)(pState->m_nHighestUsedSlot + 1); }

// Holds a stage's progress at 0 before the stage begins and at 1 after it ends, so the two-stage
// formulas need no branches.
float Clamp01(float f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }

// Moves each particle with its damped velocity first and adds gravity and wind to the velocity
// afterwards, so an acceleration shows in the position one update later. With gravity 10, a step
// of 0.1 and a particle at rest, this update moves it by 0 and leaves y velocity -1; the next one
// moves it by -0.1, damping aside.
template <class Emitter, class State>
void PositionVelocity(Emitter* pEmitter, State* pState, float speedFactor) {
  ZYM_ASSERT(pEmitter != nullptr && pState != nullptr);
  if (pState->m_nHighestUsedSlot == -1) return;
  const uint32_t n = Slots(pState);
  const float dt = pState->m_fFrameTime;
  const bool bDamping = std::fabs(speedFactor - 1.0f) > kParticleMinSpan;
  // The speed factor is what remains of the velocity after one unit of time, so the power makes
  // damping independent of the step: factor 0.5 with steps of 0.5 gives about 0.707 per update,
  // and 0.5 after two. A factor close to 1 skips the power.
  const float d = bDamping ? std::pow(speedFactor, dt) : 1.0f;

  const float g = -pEmitter->GetGravity() * dt;
  XVector3 gravity = {0.0f, g, 0.0f};
  // Positions are kept in the emitter's own space in this case, so the downward vector (0, g, 0)
  // is multiplied by the gravity matrix, which leaves g times its second row.
  if (!pEmitter->GetEmitterUsesWorldSpace()) {
    const XMatrix3& m = pEmitter->GetGravityMatrix();
    gravity = {g * m.m21, g * m.m22, g * m.m23};
  }
  // The emitter's linear velocity is added to the displacement only and not stored in the particle
  // velocity, so it is neither damped nor accumulated, and a change to it acts at once.
  XVector3 drift = {0.0f, 0.0f, 0.0f};
  if (pEmitter->GetRecurringLinearVelocityUpdate()) drift = pEmitter->GetLinearVelocity();
  const XVector3 wind = pEmitter->GetWindVector();

  XCoord4f* pPos = pEmitter->GetParticleSet()->GetPositionSize().Edit(n);
  XVector4* pVel = pState->m_velocities.data();
  // The list of secondary entities is used only when it reaches the highest used slot, which keeps
  // the index in the loop below within range.
  const bool bSecondaries = pState->m_secondaryEntities.size() > (size_t)pState->m_nHighestUsedSlot;
  if (bSecondaries) {
    for (uint32_t i = 0; i < n; ++i) {
      // No damping test is needed here, because the factor is exactly 1 when damping is off.
      pVel[i].x *= d;
      pVel[i].y *= d;
      pVel[i].z *= d;
      pPos[i].x += dt * (pVel[i].x + drift.x);
      pPos[i].y += dt * (pVel[i].y + drift.y);
      pPos[i].z += dt * (pVel[i].z + drift.z);
      // A slot may have no secondary. Setting the position after the move keeps the secondary on
      // its particle within the same update.
      if (XEmitterEntity* pSecondary = pState->m_secondaryEntities[i])
        pSecondary->SetPosition(XVector3{pPos[i].x, pPos[i].y, pPos[i].z});
    }
  } else {
    for (uint32_t i = 0; i < n; ++i) {
      if (bDamping) {
        pVel[i].x *= d;
        pVel[i].y *= d;
        pVel[i].z *= d;
      }
      pPos[i].x += dt * (pVel[i].x + drift.x);
      pPos[i].y += dt * (pVel[i].y + drift.y);
      pPos[i].z += dt * (pVel[i].z + drift.z);
    }
  }
  // Gravity is a per-second acceleration; the wind is added once per
  // update.
  for (uint32_t i = 0; i < n; ++i) {
    pVel[i].x = pVel[i].x + gravity.x + wind.x;
    pVel[i].y = pVel[i].y + gravity.y + wind.y;
    pVel[i].z = pVel[i].z + gravity.z + wind.z;
  }
}

// Scales the birth size by a sum of two ramps. The terms are differences, so the factor is 1
// before the first stage, the target factor after it and the final factor after the second. Birth
// size 2, target 3 and final 0.5 give 2 * (1 + 2) = 6 after the first stage and 2 * (1 + 2 - 2.5)
// = 1 after the second.
template <class Emitter, class State>
void SizeTwoStage(Emitter* pEmitter, State* pState) {
  ZYM_ASSERT(pEmitter != nullptr && pState != nullptr);
  const float firstStart = pEmitter->GetFirstSizeChangeStart();
  const float secondStart = pEmitter->GetSecondSizeChangeStart();
  // Energy falls with age, so a stage starts at a higher energy than it ends and the span is start
  // minus end. Both spans are divisors below, and they are checked even when the emitter has no
  // particles.
  const float firstSpan = firstStart - pEmitter->GetFirstSizeChangeEnd();
  const float secondSpan = secondStart - pEmitter->GetSecondSizeChangeEnd();
  ZYM_ASSERT(firstSpan > kParticleMinSpan);
  ZYM_ASSERT(secondSpan > kParticleMinSpan);
  if (pState->m_nHighestUsedSlot == -1) return;
  const uint32_t n = Slots(pState);
  const float target = pEmitter->GetTargetSizeFactor();
  const float targetTerm = target - 1.0f;
  const float finalTerm = pEmitter->GetFinalSizeFactor() - target;
  // Without a size recorded per particle, all of them start from the emitter's initial size.
  const bool bBirthSizes = !pState->m_birthSizes.empty();
  const float initialSize = pEmitter->GetInitialSize();
  XCoord4f* pPos = pEmitter->GetParticleSet()->GetPositionSize().Edit(n);
  const float* pEnergy = pState->m_energies.data();
  for (uint32_t i = 0; i < n; ++i) {
    if (pPos[i].w <= kParticleMinSpan) continue;
    const float s0 = bBirthSizes ? pState->m_birthSizes[i] : initialSize;
    const float a = Clamp01((firstStart - pEnergy[i]) / firstSpan);
    const float b = Clamp01((secondStart - pEnergy[i]) / secondSpan);
    const float s = s0 * (1.0f + a * targetTerm + b * finalTerm);
    pPos[i].w = s < kMinSize ? kMinSize : s;
  }
}

// Blends from the initial to the final colour over the whole life: with initial energy 4, a
// particle at energy 1 has t = 0.75. The whole colour value is replaced, so alpha goes back to the
// initial alpha on each call, unlike in the two-stage version, which leaves alpha alone.
template <class Emitter, class State>
void ColourSingleStage(Emitter* pEmitter, State* pState) {
  ZYM_ASSERT(pEmitter != nullptr && pState != nullptr);
  const float ie = pEmitter->GetInitialEnergy();
  ZYM_ASSERT(ie > kParticleMinSpan);
  if (pState->m_nHighestUsedSlot == -1) return;
  const uint32_t n = Slots(pState);
  const float inverse = 1.0f / ie;
  const XColor4f& c0 = pEmitter->GetInitialColour();
  const XColor4f& c1 = pEmitter->GetFinalColour();
  const XColor4f delta = {c1.r - c0.r, c1.g - c0.g, c1.b - c0.b, 0.0f};
  const float alpha = pEmitter->GetInitialAlpha();
  XColor4f* pColor = pEmitter->GetParticleSet()->GetColor().Edit(n);
  const float* pEnergy = pState->m_energies.data();
  for (uint32_t i = 0; i < n; ++i) {
    const float t = 1.0f - pEnergy[i] * inverse;
    pColor[i] = XColor4f{c0.r + t * delta.r, c0.g + t * delta.g, c0.b + t * delta.b, alpha};
  }
}

// Adds two colour ramps in the same way as the two-stage size: the first leads from the initial to
// the target colour, the second adds the difference from target to final. If the stages overlap,
// both contributions simply add up.
template <class Emitter, class State>
void ColourTwoStage(Emitter* pEmitter, State* pState) {
  ZYM_ASSERT(pEmitter != nullptr && pState != nullptr);
  const float firstStart = pEmitter->GetFirstColourChangeStart();
  const float secondStart = pEmitter->GetSecondColourChangeStart();
  const float firstSpan = firstStart - pEmitter->GetFirstColourChangeEnd();
  const float secondSpan = secondStart - pEmitter->GetSecondColourChangeEnd();
  ZYM_ASSERT(firstSpan > kParticleMinSpan);
  ZYM_ASSERT(secondSpan > kParticleMinSpan);
  if (pState->m_nHighestUsedSlot == -1) return;
  const uint32_t n = Slots(pState);
  const XColor4f& c0 = pEmitter->GetInitialColour();
  const XColor4f& ct = pEmitter->GetTargetColour();
  const XColor4f& c1 = pEmitter->GetFinalColour();
  XColor4f* pColor = pEmitter->GetParticleSet()->GetColor().Edit(n);
  const float* pEnergy = pState->m_energies.data();
  for (uint32_t i = 0; i < n; ++i) {
    const float a = Clamp01((firstStart - pEnergy[i]) / firstSpan);
    const float b = Clamp01((secondStart - pEnergy[i]) / secondSpan);
    pColor[i].r = c0.r + a * (ct.r - c0.r) + b * (c1.r - ct.r);
    pColor[i].g = c0.g + a * (ct.g - c0.g) + b * (c1.g - ct.g);
    pColor[i].b = c0.b + a * (ct.b - c0.b) + b * (c1.b - ct.b);
  }
}

// Derives the picture from the particle's age, so it depends on no earlier frame value. At rate
// 10, age 0.65 and 4 frames, 6.5 truncates to 6 and 6 & 3 gives frame 2.
template <class Emitter, class State>
void Frame(Emitter* pEmitter, State* pState) {
  ZYM_ASSERT(pEmitter != nullptr && pState != nullptr);
  const uint32_t frames = pEmitter->GetNumFrames();
  ZYM_ASSERT(frames != 0);
  const float rate = pEmitter->GetAnimationFrameRate();
  // A rate below 1 means no animation: the frame values stay as they were set before.
  if (rate < 1.0f) return;
  if (pState->m_nHighestUsedSlot == -1) return;
  const uint32_t n = Slots(pState);
  const float ie = pEmitter->GetInitialEnergy();
  // The mask works as a modulo only when the frame count is a power of two. A count of 0 would
  // turn it into all ones, hence the assertion above.
  const uint32_t mask = frames - 1;
  float* pFrame = pEmitter->GetParticleSet()->GetFrame().Edit(n);
  const float* pEnergy = pState->m_energies.data();
  for (uint32_t i = 0; i < n; ++i) {
    // The mask keeps the frame below the frame count whatever the age.
    const uint32_t whole = (uint32_t)ZymTruncateToInt32((ie - pEnergy[i]) * rate);
    pFrame[i] = (float)(whole & mask);
  }
}

// Adds to the stored angle, so a start angle given at birth is kept. Each slot needs its own rate,
// and the sign of the rate gives the direction.
template <class Emitter, class State>
void Rotate(Emitter* pEmitter, State* pState) {
  ZYM_ASSERT(pEmitter != nullptr && pState != nullptr);
  if (pState->m_nHighestUsedSlot == -1) return;
  const uint32_t n = Slots(pState);
  const float dt = pState->m_fFrameTime;
  ZYM_ASSERT(pState->m_rotationRates.size() >= n);
  float* pRotation = pEmitter->GetParticleSet()->GetRotation().Edit(n);
  const float* pRate = pState->m_rotationRates.data();
  for (uint32_t i = 0; i < n; ++i) pRotation[i] += dt * pRate[i];
}

}  // namespace

// Takes the frame time off each energy. The functions that derive their values from energy see the
// new age only if they run after this one.
void UpdateParticleEnergy(XParticleEmitter* pEmitter) {
  BaseEmitterState* pState = RunningState(pEmitter);
  if (pState->m_nHighestUsedSlot == -1) return;
  const uint32_t n = Slots(pState);
  const float dt = pState->m_fFrameTime;
  float* pEnergy = pState->m_energies.data();
  for (uint32_t i = 0; i < n; ++i) pEnergy[i] -= dt;
}

void UpdateParticlePositionVelocity(XBasicEmitter* pEmitter, BasicEmitterState* pState) {
  // The speed factor is read from the state before the shared body can check the pointer, so the
  // check has to be made here as well.
  ZYM_ASSERT(pState != nullptr);
  PositionVelocity(pEmitter, pState, pState->m_fSpeedFactor);
}

void UpdateParticlePositionVelocity(XSnowEmitter* pEmitter, SnowEmitterState* pState) {
  // The constant factor 1 keeps snow on the undamped path.
  PositionVelocity(pEmitter, pState, 1.0f);
}

// Grows or shrinks linearly over the whole life. With initial size 2, final factor 3, initial
// energy 4 and energy 1, the growth is 4 and the size 2 + 3 * 0.25 * 4 = 5.
void UpdateParticleSize(XParticleEmitter* pEmitter) {
  BaseEmitterState* pState = RunningState(pEmitter);
  const float ie = pEmitter->GetInitialEnergy();
  // This formula starts each particle from the one common initial size, so it fits only emitters
  // whose birth sizes do not vary.
  ZYM_ASSERT(pEmitter->GetInitialSizeDeviation() == 0.0f);
  ZYM_ASSERT(ie > kParticleMinSpan);
  if (pState->m_nHighestUsedSlot == -1) return;
  const uint32_t n = Slots(pState);
  const float initialSize = pEmitter->GetInitialSize();
  const float inverse = 1.0f / ie;
  const float growth = initialSize * (pEmitter->GetFinalSizeFactor() - 1.0f);
  XCoord4f* pPos = pEmitter->GetParticleSet()->GetPositionSize().Edit(n);
  const float* pEnergy = pState->m_energies.data();
  for (uint32_t i = 0; i < n; ++i) {
    // A free slot stays free.
    if (pPos[i].w <= 0.0f) {
      pPos[i].w = 0.0f;
      continue;
    }
    const float s = initialSize + (ie - pEnergy[i]) * inverse * growth;
    pPos[i].w = s < kMinSize ? kMinSize : s;
  }
}

void UpdateParticleSizeTwoStage(XBasicEmitter* pEmitter, BasicEmitterState* pState) { SizeTwoStage(pEmitter, pState); }

void UpdateParticleSizeTwoStage(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState) {
  SizeTwoStage(pEmitter, pState);
}

// Alpha runs from initial to final while the energy falls from the initial energy to the fade-in
// energy, then holds. With energies 5 and 4 the span is 1, so a particle at 4.5 is halfway.
void UpdateParticleAlphaFadeIn(XParticleEmitter* pEmitter) {
  BaseEmitterState* pState = RunningState(pEmitter);
  const float ie = pEmitter->GetInitialEnergy();
  const float span = ie - pEmitter->GetFadeInEnergy();
  ZYM_ASSERT(span > kParticleMinSpan);
  if (pState->m_nHighestUsedSlot == -1) return;
  const uint32_t n = Slots(pState);
  const float ia = pEmitter->GetInitialAlpha();
  const float delta = pEmitter->GetFinalAlpha() - ia;
  float* pAlpha = pEmitter->GetParticleSet()->GetAlpha().Edit(n);
  const float* pEnergy = pState->m_energies.data();
  for (uint32_t i = 0; i < n; ++i) {
    float a = (ie - pEnergy[i]) / span;
    if (a > 1.0f) a = 1.0f;
    pAlpha[i] = ia + a * delta;
  }
}

// Alpha stays at its initial value until the energy drops below the fade-out energy and reaches
// the final value at energy 0. With fade-out energy 2, a particle at 0.5 is 0.75 of the way.
void UpdateParticleAlphaFadeOut(XParticleEmitter* pEmitter) {
  BaseEmitterState* pState = RunningState(pEmitter);
  const float out = pEmitter->GetFadeOutEnergy();
  ZYM_ASSERT(out > kParticleMinSpan);
  if (pState->m_nHighestUsedSlot == -1) return;
  const uint32_t n = Slots(pState);
  const float ia = pEmitter->GetInitialAlpha();
  const float delta = pEmitter->GetFinalAlpha() - ia;
  float* pAlpha = pEmitter->GetParticleSet()->GetAlpha().Edit(n);
  const float* pEnergy = pState->m_energies.data();
  for (uint32_t i = 0; i < n; ++i) {
    float b = 1.0f - pEnergy[i] / out;
    if (b < 0.0f) b = 0.0f;
    pAlpha[i] = ia + b * delta;
  }
}

// Fades from initial to target alpha after birth and from target to final before the end, as a sum
// of two ramps. With alphas 0, 1 and 0.2, a particle past the fade-in and halfway through the
// fade-out gets 0 + 1 - 0.4 = 0.6.
void UpdateParticleAlphaFadeInOut(XParticleEmitter* pEmitter) {
  BaseEmitterState* pState = RunningState(pEmitter);
  if (pState->m_nHighestUsedSlot == -1) return;
  const uint32_t n = Slots(pState);
  const float ie = pEmitter->GetInitialEnergy();
  float in = ie - pEmitter->GetFadeInEnergy();
  // A fade of no length is allowed here, so the spans are raised to a minimum instead of asserted;
  // the fade then becomes a near-instant step and the divisions stay defined.
  if (in < kParticleMinSpan) in = kParticleMinSpan;
  float out = pEmitter->GetFadeOutEnergy();
  if (out < kParticleMinSpan) out = kParticleMinSpan;
  const float ia = pEmitter->GetInitialAlpha();
  const float ta = pEmitter->GetTargetAlpha();
  const float fa = pEmitter->GetFinalAlpha();
  float* pAlpha = pEmitter->GetParticleSet()->GetAlpha().Edit(n);
  const float* pEnergy = pState->m_energies.data();
  for (uint32_t i = 0; i < n; ++i) {
    float a = (ie - pEnergy[i]) / in;
    if (a > 1.0f) a = 1.0f;
    float b = 1.0f - pEnergy[i] / out;
    if (b < 0.0f) b = 0.0f;
    pAlpha[i] = ia + a * (ta - ia) + b * (fa - ta);
  }
}

void UpdateParticleColourSingleStage(XBasicEmitter* pEmitter, BasicEmitterState* pState) {
  ColourSingleStage(pEmitter, pState);
}

void UpdateParticleColourSingleStage(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState) {
  ColourSingleStage(pEmitter, pState);
}

void UpdateParticleColourTwoStage(XBasicEmitter* pEmitter, BasicEmitterState* pState) {
  ColourTwoStage(pEmitter, pState);
}

void UpdateParticleColourTwoStage(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState) {
  ColourTwoStage(pEmitter, pState);
}

void UpdateParticleFrame(XBasicEmitter* pEmitter, BasicEmitterState* pState) { Frame(pEmitter, pState); }

void UpdateParticleFrame(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState) { Frame(pEmitter, pState); }

void UpdateParticleRotation(XBasicEmitter* pEmitter, BasicEmitterState* pState) { Rotate(pEmitter, pState); }

void UpdateParticleRotation(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState) {
  Rotate(pEmitter, pState);
}

// Gives a flake a new random sideways velocity each time it has aged by more than the interval
// since its last one. The y velocity is untouched, so the fall goes on undisturbed.
void WibbleParticleVelocity(XSnowEmitter* pEmitter) {
  SnowEmitterState* pState = static_cast<SnowEmitterState*>(RunningState(pEmitter));
  if (pState->m_nHighestUsedSlot == -1) return;
  const uint32_t n = Slots(pState);
  const float interval = pEmitter->GetDisturbIntervalEnergy();
  const float amount = pEmitter->GetMaxDisturbAmount();
  const float* pEnergy = pState->m_energies.data();
  for (uint32_t i = 0; i < n; ++i) {
    // Energies count down, so the stored value minus the current one is the time passed: 9.0 - 8.4
    // = 0.6 exceeds an interval of 0.5. The current energy is then stored, so the excess is not
    // carried over and there is at most one disturbance per update.
    if (pState->m_lastDisturbEnergies[i] - pEnergy[i] > interval) {
      pState->m_lastDisturbEnergies[i] = pEnergy[i];
      pState->m_velocities[i].x = RandomPercentage() * amount;
      pState->m_velocities[i].z = amount * RandomPercentage();
    }
  }
}

// Shifts positions only. Velocities keep their values, and so do the sizes, which means free slots
// stay free.
void TeleportParticlesToRelativePosition(XParticleEmitter* pEmitter, XVector3& offset) {
  BaseEmitterState* pState = RunningState(pEmitter);
  if (pState->m_nHighestUsedSlot == -1) return;
  const uint32_t n = Slots(pState);
  XCoord4f* pPos = pEmitter->GetParticleSet()->GetPositionSize().Edit(n);
  for (uint32_t i = 0; i < n; ++i) {
    pPos[i].x += offset.x;
    pPos[i].y += offset.y;
    pPos[i].z += offset.z;
  }
}
