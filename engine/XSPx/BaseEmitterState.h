// The run-time state of a running emitter, kept beside its definition
// fields: per-slot velocities and energies (the particle set holds the
// rest), the secondary and death entities of the slots, the live, peak and
// slot counts, and the emitter's clock. Held by the emitter clone's state
// reference; each emitter kind derives its own state from this one.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/IUnknown.h"
#include "XMath/XVector4.h"

class XEmitterEntity;
class XParticleEmitter;

class BaseEmitterState : public IUnknown {
 public:
  BaseEmitterState() = default;
  BaseEmitterState(const BaseEmitterState&) = delete;
  BaseEmitterState& operator=(const BaseEmitterState&) = delete;
  virtual ~BaseEmitterState() = default;

  // Answers IUnknown only.
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override;
  // 16-bit count: AddRef returns the count before the increment, Release
  // the count after the decrement; the last Release deletes the state.
  uint32_t AddRef() override;
  uint32_t Release() override;

  // Velocity of each slot (x, y, z used).
  std::vector<XVector4> m_velocities;
  // Life left of each slot in seconds; dead at 0 or less.
  std::vector<float> m_energies;
  // The entities that follow each slot's particle and that start where it
  // dies (not owned; empty without a secondary or death definition; an
  // entry stays null until the emitter entity creates the entities).
  std::vector<XEmitterEntity*> m_secondaryEntities;
  std::vector<XEmitterEntity*> m_deathEntities;

  int32_t m_nLiveCount = 0;
  // The most particles alive at once since it was last reset.
  int32_t m_nPeakCount = 0;
  // This emitter's share of the particle-memory budget.
  int32_t m_nAccountedBytes = 0;
  // Highest slot in use, -1 when none.
  int32_t m_nHighestUsedSlot = -1;
  // A free slot at or below the highest used one, -1 when none is known.
  int32_t m_nFreeSlotHint = -1;
  // Slots below this bound may be given to new particles (MaxParticles
  // after a start). The emitter entity lowers it when it could make only
  // that many secondary or death entities, so that no particle is born
  // without the entities its definition asks for.
  int32_t m_nUsableSlots = 0;

  // Seconds (the rate jitter in particles per second).
  float m_fExpiryTime = 0.0f;
  float m_fLastEmissionTime = 0.0f;
  float m_fCurrentTime = 0.0f;
  float m_fFrameTime = 0.0f;
  float m_fRateJitter = 0.0f;

  // Set once the emitter has expired and has no particle left.
  bool m_bExpired = false;

  // The spread angles divided by 180.
  float m_fMinSpread = 0.0f;
  float m_fMaxSpread = 0.0f;

 private:
  uint16_t m_nRefCount = 0;
};

// The state of an emitter (its state reference as the base state), or null
// before the emitter has started.
BaseEmitterState* GetEmitterState(const XParticleEmitter* pEmitter);
