// The audio manager interface: the engine's one entry point for sound.
// Sounds are WAV files named after the sound under "Audio/" of the audio
// data path; they play by name (fire and forget) or through a SoundInstance
// made by name. Banks, music tracks, global pitch, channel limits and
// environment effects are part of the interface but do nothing on this
// platform.
#pragma once

#include "XBase/IUnknown.h"
#include "XBase/ZymPtr.h"
#include "XSound/AudioTypes.h"
#include "XSound/SoundInstance.h"

class MusicTrack;

ZYM_DECLARE_GUID(IID_IXAudioManager);

class IXAudioManager : public IXTypedObject {
 public:
  // The three flags are not used on this platform.
  virtual ZRESULT Initialize(bool bFlag0, bool bFlag1, bool bFlag2) = 0;
  virtual ZRESULT Cleanup() = 0;
  // Lets the player refill and retire its voices; the time is not used.
  virtual ZRESULT Update(uint32_t elapsedMs) = 0;
  virtual ZRESULT Stop() = 0;
  virtual ZRESULT Pause() = 0;
  virtual ZRESULT Resume() = 0;
  // The folder that holds "Audio/", ending in a path separator.
  virtual void SetAudioDataPath(const char* pPath) = 0;
  virtual const char* GetAudioDataPath() = 0;
  virtual uint32_t LoadBank(const char* pName, bool bFlag, void* pData, uint32_t size) = 0;
  virtual uint32_t LoadBank(void* pHeader, uint32_t headerSize, void* pData, uint32_t dataSize, bool bFlag) = 0;
  virtual ZRESULT UnloadBank(uint32_t bankId) = 0;
  virtual ZRESULT UnloadAllBanks() = 0;
  virtual uint32_t GetSoundBankID(const char* pName) = 0;
  virtual SoundResource GetSoundResource(uint32_t bankId, const char* pSoundName) = 0;
  virtual ZymPtr<SoundInstance> CreatePlaySound(uint32_t bankId, const char* pSoundName) = 0;
  virtual ZymPtr<SoundInstance> CreateSound(uint32_t bankId, const char* pSoundName) = 0;
  virtual ZRESULT PlaySound(uint32_t bankId, const char* pSoundName, SoundInstance* pInstance) = 0;
  virtual ZRESULT StopSound(SoundInstance* pInstance) = 0;
  virtual ZRESULT PlaySound(uint32_t bankId, const char* pSoundName, SoundInstance* pInstance,
                            eAudioCategory category) = 0;
  virtual ZymPtr<SoundInstance> CreateSoundInstance(const SoundResource* pResource) = 0;
  virtual ZRESULT AutoPlaySound(const SoundResource* pResource) = 0;
  virtual ZRESULT AutoPlaySound(uint32_t bankId, const char* pSoundName) = 0;
  virtual ZRESULT AutoPlaySound(uint32_t bankId, uint32_t soundIndex) = 0;
  virtual ZRESULT AutoPlaySound(uint32_t bankId, const char* pSoundName, float f0, float f1) = 0;
  virtual ZRESULT AutoPlaySound(uint32_t bankId, uint32_t soundIndex, float f0, float f1) = 0;
  virtual ZRESULT AutoPlaySound(uint32_t a, uint32_t b, uint32_t c) = 0;
  virtual void SetMaxSoundChannels(uint32_t count) = 0;
  virtual void SetGlobalPitchAdjust(float pitch) = 0;
  virtual void ForgetPausedSounds() = 0;
  virtual MusicTrack* CreateMusicTrackInstance() = 0;
  virtual ZRESULT DestroyMusicTrack(MusicTrack* pTrack) = 0;
  virtual ZRESULT PlayMusicTrack(MusicTrack* pTrack, bool bFlag) = 0;
  virtual ZRESULT StopMusicTrack(MusicTrack* pTrack) = 0;
  virtual ZRESULT SetVolumeMusic(float volume) = 0;
  // Sets the gains of the front-end and the game-effects categories.
  virtual ZRESULT SetVolumeSfx(float volume) = 0;
  virtual ZRESULT SetVolumeGameSfx(float volume) = 0;
  virtual float GetVolumeMusic() = 0;
  // The game-effects gain.
  virtual float GetVolumeSfx() = 0;
  virtual float GetVolumeFrontEnd() = 0;
  virtual ZRESULT UpdatePitch(SoundInstance* pInstance) = 0;
  virtual ZRESULT SetEnvType(SoundEnvironment environment) = 0;
  virtual ZRESULT SetEnvParams(float f0, float f1) = 0;
  virtual ZRESULT SetEnvVolume(float volume) = 0;
  virtual ZRESULT SetPauseMenuState(bool bPaused) = 0;
  // A new instance of the named sound (volume 1, pitch 0, pan 0, no flags).
  virtual ZymPtr<SoundInstance> CreateSound(const char* pSoundName) = 0;
  virtual float GetVolumeGameSfx() = 0;

 protected:
  ~IXAudioManager() = default;
};

// The audio manager singleton, made on first request (null while its class
// is not registered); no reference is added.
IXAudioManager* ZymGetAudioManager();
