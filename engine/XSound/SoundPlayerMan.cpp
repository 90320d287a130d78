/*
 * Keeps playing instances referenced in a fixed table of slots and relays their requests to the
 * audio manager. Play fills a slot before the sound starts; the slot is emptied when the instance
 * reports its end through NotifyStopped, so Stop itself leaves the table alone.
 */
#include "XSound/SoundPlayerMan.h"

#include <new>

#include "XSound/SoundInstance.h"
#include "XSound/XAudioMan.h"

SoundPlayerMan* SoundPlayerMan::GetInstance() {
  // Never destroyed: instances may still reach it while the process ends.
  static SoundPlayerMan* s_pInstance = new (std::nothrow) SoundPlayerMan();
  ZYM_ASSERT(s_pInstance != nullptr);
  return s_pInstance;
}

bool SoundPlayerMan::TakeSlot(SoundInstance* pInstance) {
  for (ZymPtr<SoundInstance>& slot : m_slots) {
    if (!slot) {
      slot = pInstance;
      return true;
    }
  }
  return false;
}

void SoundPlayerMan::Play(SoundInstance* pInstance, eAudioCategory category) {
  IXAudioManager* pAudio = ZymGetAudioManager();
  if (!pAudio || !TakeSlot(pInstance)) {
    // The sound cannot start: the instance must not stay marked playing.
    pInstance->NotifySoundHasStopped();
    return;
  }
  // The slot must already be taken: a failing PlaySound notifies the instance at once, and that
  // call has to find the slot to empty it.
  pAudio->PlaySound(0, pInstance->GetResource().m_szSoundName, pInstance, category);
}

void SoundPlayerMan::Play(SoundInstance* pInstance) {
  IXAudioManager* pAudio = ZymGetAudioManager();
  if (!pAudio || !TakeSlot(pInstance)) {
    pInstance->NotifySoundHasStopped();
    return;
  }
  pAudio->PlaySound(0, pInstance->GetResource().m_szSoundName, pInstance);
}

void SoundPlayerMan::Stop(SoundInstance* pInstance) {
  if (IXAudioManager* pAudio = ZymGetAudioManager()) pAudio->StopSound(pInstance);
}

// Finds nothing when the instance was refused for want of a slot; emptying a slot may destroy the
// instance.
void SoundPlayerMan::NotifyStopped(SoundInstance* pInstance) {
  for (ZymPtr<SoundInstance>& slot : m_slots) {
    if (slot.Get() == pInstance) {
      slot = nullptr;
      return;
    }
  }
}

void SoundPlayerMan::NotifyPropertyChange(SoundInstance* pInstance, SoundProperty property) {
  if (property != kSoundProperty_Pitch) return;
  if (IXAudioManager* pAudio = ZymGetAudioManager()) pAudio->UpdatePitch(pInstance);
}
