// The audio manager: the singleton behind IXAudioManager. It turns sound
// names into file paths ("%sAudio/%s.wav" under the audio data path) and
// hands them to the OpenAL voice player; volumes are the player's category
// gains. Created through its singleton class on first request.
#pragma once

#include <string>
#include <unordered_set>

#include "XBase/XString.h"
#include "XBase/ZymSingletonClass.h"
#include "XSound/IXAudioManager.h"

class SoundPlayerMan;

ZYM_DECLARE_CLASS(XAudioMan);

class XAudioMan : public IXAudioManager, public ZymObjectBase {
  ZYM_CLASS_EX(XAudioMan, ZymSingletonClass);

 public:
  // Room for a sound file's path with its terminating NUL.
  static constexpr uint32_t kPathSize = 1024;

  XAudioMan() = default;
  ~XAudioMan() override = default;

  ZRESULT Initialize(bool bFlag0, bool bFlag1, bool bFlag2) override;
  ZRESULT Cleanup() override;
  ZRESULT Update(uint32_t elapsedMs) override;
  ZRESULT Stop() override { return ZYM_OK; }
  ZRESULT Pause() override { return ZYM_OK; }
  ZRESULT Resume() override { return ZYM_OK; }
  void SetAudioDataPath(const char* pPath) override;
  const char* GetAudioDataPath() override { return m_audioDataPath.c_str(); }
  uint32_t LoadBank(const char*, bool, void*, uint32_t) override { return 0; }
  uint32_t LoadBank(void*, uint32_t, void*, uint32_t, bool) override { return 0; }
  ZRESULT UnloadBank(uint32_t) override { return ZYM_OK; }
  ZRESULT UnloadAllBanks() override { return ZYM_OK; }
  uint32_t GetSoundBankID(const char*) override { return 0; }
  SoundResource GetSoundResource(uint32_t bankId, const char* pSoundName) override;
  ZymPtr<SoundInstance> CreatePlaySound(uint32_t bankId, const char* pSoundName) override;
  ZymPtr<SoundInstance> CreateSound(uint32_t bankId, const char* pSoundName) override;
  ZRESULT PlaySound(uint32_t bankId, const char* pSoundName, SoundInstance* pInstance) override;
  ZRESULT StopSound(SoundInstance* pInstance) override;
  // Plays the file of the sound in the category. Fails (0x80004005) when the
  // file cannot be opened or its path does not fit; the instance, if any,
  // is then told at once that it stopped.
  ZRESULT PlaySound(uint32_t bankId, const char* pSoundName, SoundInstance* pInstance,
                    eAudioCategory category) override;
  ZymPtr<SoundInstance> CreateSoundInstance(const SoundResource* pResource) override;
  ZRESULT AutoPlaySound(const SoundResource* pResource) override;
  ZRESULT AutoPlaySound(uint32_t bankId, const char* pSoundName) override;
  ZRESULT AutoPlaySound(uint32_t, uint32_t) override { return ZYM_OK; }
  ZRESULT AutoPlaySound(uint32_t bankId, const char* pSoundName, float f0, float f1) override;
  ZRESULT AutoPlaySound(uint32_t bankId, uint32_t soundIndex, float f0, float f1) override;
  ZRESULT AutoPlaySound(uint32_t, uint32_t, uint32_t) override { return ZYM_OK; }
  void SetMaxSoundChannels(uint32_t) override {}
  void SetGlobalPitchAdjust(float) override {}
  void ForgetPausedSounds() override {}
  MusicTrack* CreateMusicTrackInstance() override;
  ZRESULT DestroyMusicTrack(MusicTrack* pTrack) override;
  ZRESULT PlayMusicTrack(MusicTrack* pTrack, bool bFlag) override;
  ZRESULT StopMusicTrack(MusicTrack* pTrack) override;
  ZRESULT SetVolumeMusic(float volume) override;
  ZRESULT SetVolumeSfx(float volume) override;
  ZRESULT SetVolumeGameSfx(float volume) override;
  float GetVolumeMusic() override;
  float GetVolumeSfx() override;
  float GetVolumeFrontEnd() override;
  ZRESULT UpdatePitch(SoundInstance* pInstance) override;
  ZRESULT SetEnvType(SoundEnvironment) override { return ZYM_OK; }
  ZRESULT SetEnvParams(float, float) override { return ZYM_OK; }
  ZRESULT SetEnvVolume(float) override { return ZYM_OK; }
  ZRESULT SetPauseMenuState(bool) override { return ZYM_OK; }
  ZymPtr<SoundInstance> CreateSound(const char* pSoundName) override;
  float GetVolumeGameSfx() override;

  SoundPlayerMan* GetSoundPlayer() const { return m_pSoundPlayer; }

 private:
  SoundPlayerMan* m_pSoundPlayer = nullptr;
  XString m_audioDataPath;
  // The looping sounds' files named in the log while there is no audio
  // device: each is named once.
  std::unordered_set<std::string> m_UnplayedNamed;
};
