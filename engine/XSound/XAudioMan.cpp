/*
 * Serves the engine's audio requests by building a WAV path from a sound's name and passing it to
 * the OpenAL player. Bank ids are accepted but do not affect which file is played. A sound played
 * with an instance can be stopped and re-pitched later, while the AutoPlaySound forms that take a
 * name or record play without one. Music tracks are created and destroyed through m_TrackMan, and
 * volumes are read from and written to the player's category gains.
 */
#include "XSound/XAudioMan.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XSound/MusicTrack.h"
#include "XSound/OpenALPlayer_Mac.h"
#include "XSound/SoundPlayerMan.h"
#include "XSound/TrackMan.h"
#include "XSound/XSoundUnit.h"

ZYM_DEFINE_GUID(IID_IXAudioManager, 0x274DAB6B, 0x8CCD, 0x47EF, 0xA10D, 0xDC9370C90951);
ZYM_DEFINE_SINGLETON_CLASS(XAudioMan, XAudioMan, XSound, kCategory_Singleton, 0x2004F1A7, 0xC68F, 0x4DFE, 0xB9EC,
                           0xB29624706F8C);
ZYM_INTERFACE_MAP(XAudioMan, ZYM_INTERFACE(IXAudioManager), ZYM_INTERFACE(IXTypedObject));

namespace {

// The sound's name as used by the manager: a null name is the empty one.
const char* NameOf(const char* pSoundName) { return pSoundName ? pSoundName : ""; }

}  // namespace

IXAudioManager* ZymGetAudioManager() {
  return ZymFromPrimaryInterface<XAudioMan>(ZymGetVezed()->GetSingleton(CLSID_XAudioMan));
}

ZRESULT XAudioMan::Initialize(bool, bool, bool) {
  m_pSoundPlayer = SoundPlayerMan::GetInstance();
  OpenALPlayer_Mac::GetInstance()->Initialize();
  return ZYM_OK;
}

// Only logs; the audio device is closed separately by CloseAudioDevice in the sound unit.
ZRESULT XAudioMan::Cleanup() {
  g_Global_LogContext.Message() << "Cleaning up vUduzaZazidOro\n";
  return ZYM_OK;
}

ZRESULT XAudioMan::Update(uint32_t) {
  OpenALPlayer_Mac::GetInstance()->Update();
  return ZYM_OK;
}

// The path is joined to "Audio/" without a separator, so it must end in one: "data/" and "hit"
// give "data/Audio/hit.wav".
void XAudioMan::SetAudioDataPath(const char* pPath) { m_audioDataPath = pPath ? pPath : ""; }

SoundResource XAudioMan::GetSoundResource(uint32_t, const char* pSoundName) {
  return SoundResource::Make("dorvo_bank", NameOf(pSoundName));
}

ZymPtr<SoundInstance> XAudioMan::CreatePlaySound(uint32_t bankId, const char* pSoundName) {
  ZymPtr<SoundInstance> instance = CreateSound(bankId, pSoundName);
  if (instance) instance->Play();
  return instance;
}

// The bank form returns null, which CreatePlaySound passes on without playing; the overload that
// takes only a name makes an instance.
ZymPtr<SoundInstance> XAudioMan::CreateSound(uint32_t, const char*) { return ZymPtr<SoundInstance>(); }

ZRESULT XAudioMan::PlaySound(uint32_t bankId, const char* pSoundName, SoundInstance* pInstance) {
  return PlaySound(bankId, pSoundName, pInstance, kAudioCategory_GameSfx);
}

ZRESULT XAudioMan::StopSound(SoundInstance* pInstance) {
  ZYM_ASSERT(pInstance != nullptr);
  OpenALPlayer_Mac::GetInstance()->Stop(nullptr, pInstance);
  return ZYM_OK;
}

ZRESULT XAudioMan::PlaySound(uint32_t, const char* pSoundName, SoundInstance* pInstance, eAudioCategory category) {
  char path[kPathSize];
  int n = std::snprintf(path, sizeof path, "%sAudio/%s.wav", m_audioDataPath.c_str(), NameOf(pSoundName));
  // snprintf returns the full length wanted, without the NUL: 1023 characters fit in the 1024
  // bytes, 1024 do not.
  if (n < 0 || n >= (int)sizeof path) {
    // A path that does not fit is not cut short and opened: it is refused.
    g_Global_LogContext.Message() << "Error opening file: " << path << "\n";
    // Clears the playing mark and empties the slot SoundPlayerMan took before calling. That may
    // drop the last reference, so the instance is not touched afterwards.
    if (pInstance) pInstance->NotifySoundHasStopped();
    return ZYM_E_FAIL;
  }
  OpenALPlayer_Mac* pPlayer = OpenALPlayer_Mac::GetInstance();
  ZRESULT r = pPlayer->Play(path, pInstance, category);
  // Without an audio device no sound starts, and a looping one (the wind's)
  // is asked for again every logic step: a looping sound's file is then
  // named once, not every time.
  const bool bLooping = pInstance && pInstance->GetFlag(SoundInstance::kFlagLooping);
  // The order of the tests matters: the path enters the set only for a looping sound on a silent
  // player. The first such request inserts it and logs; the next finds it there and logs nothing.
  if (!bLooping || !pPlayer->IsSilent() || m_UnplayedNamed.insert(path).second)
    g_Global_LogContext.Message() << path << "\n";
  return r;
}

ZymPtr<SoundInstance> XAudioMan::CreateSoundInstance(const SoundResource* pResource) {
  ZYM_ASSERT(pResource != nullptr);
  ZymPtr<SoundInstance> instance =
      ZymFromPrimaryInterface<SoundInstance>(ZymInternalCreateInstance(CLSID_SoundInstance));
  if (instance) instance->Set(pResource);
  return instance;
}

// Reports success even when the file cannot be played; the overload by bank and name returns
// PlaySound's own result.
ZRESULT XAudioMan::AutoPlaySound(const SoundResource* pResource) {
  ZYM_ASSERT(pResource != nullptr);
  AutoPlaySound(0, pResource->m_szSoundName);
  return ZYM_OK;
}

ZRESULT XAudioMan::AutoPlaySound(uint32_t bankId, const char* pSoundName) {
  // With no instance, no slot is used and StopSound has nothing to name the sound by.
  return PlaySound(bankId, pSoundName, nullptr);
}

ZRESULT XAudioMan::AutoPlaySound(uint32_t bankId, const char* pSoundName, float, float) {
  AutoPlaySound(bankId, pSoundName);
  return ZYM_OK;
}

ZRESULT XAudioMan::AutoPlaySound(uint32_t bankId, uint32_t soundIndex, float, float) {
  AutoPlaySound(bankId, soundIndex);
  return ZYM_OK;
}

MusicTrack* XAudioMan::CreateMusicTrackInstance() { return m_TrackMan.CreateTrack(); }

// Goes through the track manager so that its current-track pointer is cleared along with the
// track.
ZRESULT XAudioMan::DestroyMusicTrack(MusicTrack* pTrack) {
  m_TrackMan.DestroyTrack(pTrack);
  return ZYM_OK;
}

ZRESULT XAudioMan::PlayMusicTrack(MusicTrack* pTrack, bool) {
  ZYM_ASSERT(pTrack != nullptr);
  // Calls the track directly, so unlike TrackMan::PlayTrack this does not make it the current one.
  pTrack->PlayTrack();
  return ZYM_OK;
}

ZRESULT XAudioMan::StopMusicTrack(MusicTrack* pTrack) {
  ZYM_ASSERT(pTrack != nullptr);
  pTrack->StopTrack();
  return ZYM_OK;
}

ZRESULT XAudioMan::SetVolumeMusic(float volume) {
  OpenALPlayer_Mac::GetInstance()->SetCategoryGain(kAudioCategory_Music, volume);
  return ZYM_OK;
}

// Sets two categories, while GetVolumeSfx reads only the game effects. After SetVolumeSfx(0.5) and
// SetVolumeGameSfx(0.2), the front end was last given 0.5 and the game effects 0.2.
ZRESULT XAudioMan::SetVolumeSfx(float volume) {
  OpenALPlayer_Mac* pPlayer = OpenALPlayer_Mac::GetInstance();
  pPlayer->SetCategoryGain(kAudioCategory_GameSfx, volume);
  pPlayer->SetCategoryGain(kAudioCategory_FrontEnd, volume);
  return ZYM_OK;
}

ZRESULT XAudioMan::SetVolumeGameSfx(float volume) {
  OpenALPlayer_Mac::GetInstance()->SetCategoryGain(kAudioCategory_GameSfx, volume);
  return ZYM_OK;
}

float XAudioMan::GetVolumeMusic() { return OpenALPlayer_Mac::GetInstance()->GetCategoryGain(kAudioCategory_Music); }

float XAudioMan::GetVolumeSfx() { return OpenALPlayer_Mac::GetInstance()->GetCategoryGain(kAudioCategory_GameSfx); }

float XAudioMan::GetVolumeFrontEnd() {
  return OpenALPlayer_Mac::GetInstance()->GetCategoryGain(kAudioCategory_FrontEnd);
}

float XAudioMan::GetVolumeGameSfx() { return OpenALPlayer_Mac::GetInstance()->GetCategoryGain(kAudioCategory_GameSfx); }

ZRESULT XAudioMan::UpdatePitch(SoundInstance* pInstance) {
  ZYM_ASSERT(pInstance != nullptr);
  OpenALPlayer_Mac::GetInstance()->UpdatePitch(pInstance);
  return ZYM_OK;
}

ZymPtr<SoundInstance> XAudioMan::CreateSound(const char* pSoundName) {
  SoundResource resource = GetSoundResource(0, pSoundName);
  // The local record may go out of scope on return, because SoundInstance::Set copies it.
  return CreateSoundInstance(&resource);
}
