// The sound output behind the audio manager: 16 voices, each an OpenAL
// source with three queued buffers, streaming WAV files decoded to 16-bit
// PCM at 44.1 kHz. Voice 0 plays music; voices 1 to 15 take front-end and
// game sounds, first free first. Once per logic frame Update follows the
// category gains, refills buffers, rewinds looping sounds and retires ended
// sounds, telling their instances.
//
// One process-wide object, made on first use and never destroyed. Without
// an audio device (or context) the voices get no sources and every sound is
// dropped at once: the game runs silent.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <mutex>

#include "XSound/AudioTypes.h"
#include "platform/WavReader.h"

class SoundInstance;

class OpenALPlayer_Mac {
 public:
  static constexpr uint32_t kVoiceCount = 16;
  static constexpr uint32_t kBufferCount = 3;
  static constexpr uint32_t kBlockBytes = 32768;
  static constexpr uint32_t kPathSize = 1024;
  // Frames asked of the file per refill, for all its channels together.
  static constexpr uint32_t kRefillSamples = 16384;
  // A shorter block is padded with silence to this size.
  static constexpr uint32_t kMinBufferBytes = 4096;

  struct OALVoice {
    OALVoice();
    ~OALVoice();
    OALVoice(const OALVoice&) = delete;
    OALVoice& operator=(const OALVoice&) = delete;

    bool m_bActive = false;
    // The open file: the voice's reader while a file is open, else null.
    WavReader* m_pFile = nullptr;
    ALuint m_nSource = 0;
    ALuint m_nBuffers[kBufferCount] = {};
    // One sample block per buffer, kept for the life of the process.
    int16_t* m_pBlocks[kBufferCount] = {};
    uint32_t m_nCurrentBuffer = 2;
    bool m_bLoop = false;
    // Not owned: the sound player manager holds the reference.
    SoundInstance* m_pInstance = nullptr;
    ALenum m_nFormat = 0;
    uint32_t m_nSampleRate = 0;
    uint32_t m_nCategory = kAudioCategory_GameSfx;
    uint32_t m_nChannels = 1;
    float m_fGain = 1.0f;
    char m_szPath[kPathSize] = {};
    WavReader m_reader;

    // Whether the voice got its source and buffers.
    bool HasSource() const { return m_nSource != 0; }
  };

  static OpenALPlayer_Mac* GetInstance();
  // The player made so far, or null: what the engine's clean-up looks at.
  static OpenALPlayer_Mac* PeekInstance() { return c_pTheInstance; }

  // Opens the default device, makes a context and the voices' sources and
  // buffers, sets the three category gains to 1. Only the first call acts.
  void Initialize();
  // Starts the file on a voice chosen for the category. Fails (0x80004005)
  // when the file cannot be opened or is refused; a sound dropped for want
  // of a voice returns 0. An instance whose sound does not start is told at
  // once that it stopped.
  ZRESULT Play(const char* pPath, SoundInstance* pInstance, eAudioCategory category);
  // At the engine's clean-up: stops every voice (its file closed, its
  // instance let go of without a word, the program is ending), deletes the
  // sources and buffers, and closes the context and the device, which the
  // audio library otherwise reports as left open when the program exits.
  // The player stays; with no voice left every later sound is dropped.
  void CloseDevice();
  // Whether the player, initialised, has no voice that can play: no audio
  // device (or none of the voices could be made), and every sound is
  // dropped.
  bool IsSilent() const;
  // One pass over all voices, under the player's lock.
  void Update();
  // Stops the voice that plays the instance; the path is not used.
  void Stop(const char* pPath, SoundInstance* pInstance);
  // Sets the voice of the instance (1 to 15) to the instance's pitch.
  void UpdatePitch(SoundInstance* pInstance);

  float GetCategoryGain(uint32_t category) const;
  void SetCategoryGain(uint32_t category, float gain);
  uint32_t GetVoiceCount() const { return m_nVoiceCount; }
  const OALVoice& GetVoice(uint32_t index) const;
  ALCdevice* GetDevice() const { return m_pDevice; }
  ALCcontext* GetContext() const { return m_pContext; }

  // Inner steps of a pass over one voice.
  bool FillBuffer(OALVoice& voice);
  void QueueBuffer(OALVoice& voice);
  ALint BuffersQueued(OALVoice& voice);
  void FreeProcessedBuffers(OALVoice& voice);

 private:
  OpenALPlayer_Mac() = default;
  virtual ~OpenALPlayer_Mac();

  ZRESULT StartFile(OALVoice& voice, const char* pPath, SoundInstance* pInstance, eAudioCategory category);
  void UpdateVoice(OALVoice& voice);
  void StopVoice(OALVoice& voice);
  // Closes the file, frees the voice and tells its instance.
  void FinishVoice(OALVoice& voice);

  static OpenALPlayer_Mac* c_pTheInstance;

  ALCcontext* m_pContext = nullptr;
  ALCdevice* m_pDevice = nullptr;
  OALVoice m_voices[kVoiceCount];
  float m_fCategoryGains[kAudioCategory_Count] = {1.0f, 1.0f, 1.0f};
  std::mutex m_lock;
  uint32_t m_nVoiceCount = 0;
};
