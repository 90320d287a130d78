// The sound player manager: one process-wide object, made on first request,
// that holds a reference to each sound instance while it plays (16 slots)
// and passes instances on to the audio manager to play, stop and re-pitch.
#pragma once

#include "XBase/ZymPtr.h"
#include "XSound/AudioTypes.h"

class SoundInstance;

class SoundPlayerMan {
 public:
  static constexpr uint32_t kSlotCount = 16;

  // The manager, made on the first call and kept for the whole run.
  static SoundPlayerMan* GetInstance();

  // Takes the first empty slot for the instance and has the audio manager
  // play its sound. Without a free slot (or without an audio manager) the
  // instance is told at once that it stopped.
  void Play(SoundInstance* pInstance, eAudioCategory category);
  void Play(SoundInstance* pInstance);
  // Has the audio manager stop the voice that plays the instance.
  void Stop(SoundInstance* pInstance);
  // Empties the slot that holds the instance, releasing its reference.
  void NotifyStopped(SoundInstance* pInstance);
  // A pitch change reaches the voice; volume and pan changes do not.
  void NotifyPropertyChange(SoundInstance* pInstance, SoundProperty property);

  SoundInstance* GetSlot(uint32_t index) const { return index < kSlotCount ? m_slots[index].Get() : nullptr; }

 private:
  SoundPlayerMan() = default;
  // Stores the instance in a free slot; false when all are taken.
  bool TakeSlot(SoundInstance* pInstance);

  ZymPtr<SoundInstance> m_slots[kSlotCount];
};
