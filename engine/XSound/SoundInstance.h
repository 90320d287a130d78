// A sound the game controls: made by name through the audio manager, then
// played, stopped, re-pitched and polled. While it plays, the sound player
// manager holds a reference to it and one voice of the player streams it;
// the player tells it when the sound has ended.
//
// Flags (12, indices 0 to 11): 8 looping, 9 playing, 10 has finished.
#pragma once

#include "XSound/AudioTypes.h"
#include "XSound/SoundInstanceContainer.h"

class SoundPlayerMan;

ZYM_DECLARE_CLASS(SoundInstance);

class SoundInstance : public SoundInstanceContainer {
  ZYM_CONTAINER(SoundInstance);

 public:
  enum : uint32_t { kFlagLooping = 8, kFlagPlaying = 9, kFlagFinished = 10, kFlagCount = 12 };

  explicit SoundInstance(uint32_t id = c_class.GetId());
  ~SoundInstance() override;

  // Starts the sound (in the game-effects category) unless it is playing.
  virtual ZRESULT Play();
  virtual ZRESULT Play(eAudioCategory category);
  // Stops a playing sound; 0x80004005 when it is not playing.
  virtual ZRESULT Stop();
  // Pause stops the sound; Resume plays it again from its start.
  virtual ZRESULT Pause();
  virtual ZRESULT Resume();
  // Store the value and tell the sound player manager while playing (only
  // a pitch change reaches the voice).
  virtual void SetVolume(float volume);
  virtual void SetPitch(float pitch);
  // Stored clamped to -1..1.
  virtual void SetPan(float pan);
  virtual void SetLooping(bool bLooping);
  virtual void SetFlag(uint32_t index, bool bValue);
  virtual bool GetFlag(uint32_t index);
  // Called by the player when the sound ends, is stopped or cannot start.
  virtual void NotifySoundHasStopped();
  virtual bool IsPlaying();

  // Copies the record in and sets the volume to 1.
  void Set(const SoundResource* pResource);
  const SoundResource& GetResource() const { return m_resource; }
  uint32_t GetFlags() const { return m_nFlags; }

  // The sound player manager, taken by the first instance constructed.
  static SoundPlayerMan* m_pSoundPlayer;

 private:
  uint32_t m_nFlags = 0;
  SoundResource m_resource = {};
};
