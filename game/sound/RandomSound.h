// RandomSound: a sound task with up to ten candidate sounds, one of which is
// picked at random, from the logical or the presentation random stream,
// every time it is played (projectile bounces, crowd reactions). It takes
// part in no snapshot. Its volume reaches the instance at the next Play.
//
// Record (18 bytes, never written since the task is in no snapshot): the
// reserved byte, the 16 bytes of BaseSound's record, the TaskObject byte.
#pragma once

#include <cstdint>

#include "sound/BaseSound.h"

ZYM_DECLARE_CLASS(RandomSound);

class RandomSound : public BaseSound {
  ZYM_CLASS_EX(RandomSound, XEntityClass);

 public:
  static constexpr uint32_t kMaxCandidates = 10;
  static constexpr uint32_t kDataSize = 18;

  // A new task with `count` candidates (at most ten) from the arrays, whose
  // first entries give the sound index and bank even when count is 0;
  // initialised and hung under the parent.
  static ZymPtr<RandomSound> Create(uint32_t count, const uint32_t* pIndices, const uint32_t* pBanks, bool bLooping,
                                    TaskObject* pParent);

  RandomSound() : m_fVolume(1.0f) {}

  // BaseSound's, then the task leaves every kind of snapshot.
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  uint32_t GetDataSize() override;

  // Picks a candidate (from the logical stream when bLogical is set, else
  // from the presentation stream) and plays it at the stored volume;
  // nothing with no candidates.
  void Play(bool bLogical) override;
  // Stored only; applied at the next Play.
  void SetVolume(float volume) override;

  // New candidate indices (the banks stay); 0 leaves everything but the
  // count alone, so every later Play does nothing.
  void ChangeRandomSound(uint32_t count, const uint32_t* pIndices);

  uint8_t m_Reserved;
  uint32_t m_uCount;
  uint32_t m_Indices[kMaxCandidates];
  uint32_t m_Banks[kMaxCandidates];
  float m_fVolume;
};
