// EffectData: one named particle effect of the particle data, as the
// particle manager keeps it in its list: the hash of the effect's name and,
// per emitter slot, the index of the emitter definition in the manager's
// table (kNoEmitter: none) and the delay in milliseconds from the effect's
// start until that emitter starts.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

class EffectData {
 public:
  // Emitter slots per effect, and the index of an empty slot.
  static constexpr uint32_t kMaxEmitters = 10;
  static constexpr uint8_t kNoEmitter = 255;

  // Delays 0, every slot empty.
  EffectData();
  // Destroys the rest of the list after this record too.
  ~EffectData();
  EffectData(const EffectData&) = delete;
  EffectData& operator=(const EffectData&) = delete;

  EffectData* m_pNext = nullptr;
  uint32_t m_uNameHash = 0;
  uint32_t m_StartDelays[kMaxEmitters];
  uint8_t m_EmitterIndices[kMaxEmitters];
  XString m_Name;
};
