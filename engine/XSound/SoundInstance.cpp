#include "XSound/SoundInstance.h"

#include "XBase/ZymPtr.h"
#include "XCtr/XContainerFields.h"
#include "XSound/SoundPlayerMan.h"
#include "XSound/XSoundUnit.h"

// The flags and the sound's record are run-time state: the class adds no
// archived fields.
ZYM_DEFINE_CONTAINER(SoundInstance, SoundInstanceContainer, XSound, 0, 0xAF4D00C1, 0x537D, 0x4CCB, 0x81B6,
                     0x97C605E49246);
ZYM_CONTAINER_FIELDS(SoundInstance);

SoundPlayerMan* SoundInstance::m_pSoundPlayer = nullptr;

SoundInstance::SoundInstance(uint32_t id) : SoundInstanceContainer(id) {
  // The sound player manager exists from its first request on, so an
  // instance made before the audio manager is initialised still has it.
  if (!m_pSoundPlayer) m_pSoundPlayer = SoundPlayerMan::GetInstance();
}

SoundInstance::~SoundInstance() {
  if (IsPlaying()) Stop();
}

ZRESULT SoundInstance::Play() {
  if (GetFlag(kFlagPlaying)) return ZYM_OK;
  SetFlag(kFlagPlaying, true);
  m_pSoundPlayer->Play(this);
  return ZYM_OK;
}

ZRESULT SoundInstance::Play(eAudioCategory category) {
  if (GetFlag(kFlagPlaying)) return ZYM_OK;
  SetFlag(kFlagPlaying, true);
  m_pSoundPlayer->Play(this, category);
  return ZYM_OK;
}

ZRESULT SoundInstance::Stop() {
  if (!GetFlag(kFlagPlaying)) return ZYM_E_FAIL;
  // Stopping the voice empties the manager's slot, which may hold the last
  // reference; keep the instance alive until its own notification is done
  // (not while it is being destroyed, when it is already uncounted).
  ZymPtr<SoundInstance> hold(GetRefCount() ? this : nullptr);
  m_pSoundPlayer->Stop(this);
  NotifySoundHasStopped();
  return ZYM_OK;
}

ZRESULT SoundInstance::Pause() { return Stop(); }

ZRESULT SoundInstance::Resume() { return Play(); }

void SoundInstance::SetVolume(float volume) {
  m_fVolume = volume;
  if (IsPlaying()) m_pSoundPlayer->NotifyPropertyChange(this, kSoundProperty_Volume);
}

void SoundInstance::SetPitch(float pitch) {
  m_fPitch = pitch;
  if (IsPlaying()) m_pSoundPlayer->NotifyPropertyChange(this, kSoundProperty_Pitch);
}

void SoundInstance::SetPan(float pan) {
  m_fPan = pan < -1.0f ? -1.0f : (pan > 1.0f ? 1.0f : pan);
  if (IsPlaying()) m_pSoundPlayer->NotifyPropertyChange(this, kSoundProperty_Pan);
}

void SoundInstance::SetLooping(bool bLooping) { SetFlag(kFlagLooping, bLooping); }

void SoundInstance::SetFlag(uint32_t index, bool bValue) {
  ZYM_ASSERT(index < kFlagCount);
  if (bValue)
    m_nFlags |= 1u << index;
  else
    m_nFlags &= ~(1u << index);
}

bool SoundInstance::GetFlag(uint32_t index) {
  ZYM_ASSERT(index < kFlagCount);
  return (m_nFlags >> index) & 1u;
}

void SoundInstance::NotifySoundHasStopped() {
  SetFlag(kFlagFinished, true);
  SetFlag(kFlagPlaying, false);
  // May drop the last reference to this instance: nothing follows.
  m_pSoundPlayer->NotifyStopped(this);
}

bool SoundInstance::IsPlaying() { return GetFlag(kFlagPlaying); }

void SoundInstance::Set(const SoundResource* pResource) {
  ZYM_ASSERT(pResource != nullptr);
  m_resource = *pResource;
  SetVolume(1.0f);
}
