// Voice capture of our Steam layer: while recording, 16-bit mono samples at
// 11,025 Hz come from OpenAL Soft's default capture device when one exists,
// else from test PCM handed in; GetVoice hands them out compressed with our
// codec (SteamVoiceCodec). Results: 0 voice delivered, 2 not recording (and
// nothing left), 3 recording but nothing captured yet, 4 the buffer is too
// small (the size needed is reported).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "steam/SteamTypes.h"

struct ALCdevice_struct;

class SteamVoice {
 public:
  SteamVoice() = default;
  ~SteamVoice();
  SteamVoice(const SteamVoice&) = delete;
  SteamVoice& operator=(const SteamVoice&) = delete;

  // Samples that stand in for a capture device (used when none exists).
  void SetTestInput(const std::vector<int16_t>& pcm);
  void Start();
  void Stop();
  bool IsRecording() const { return m_bRecording; }
  EVoiceResult Get(void* pDest, uint32_t destSize, uint32_t* pWritten);
  // Decodes voice of another user into 16-bit samples.
  static EVoiceResult Decompress(const void* pCompressed, uint32_t size, void* pDest, uint32_t destSize,
                                 uint32_t* pWritten);

 private:
  void Collect();

  ALCdevice_struct* m_pDevice = nullptr;
  bool m_bRecording = false;
  std::vector<int16_t> m_testInput;
  size_t m_testAt = 0;
  std::vector<int16_t> m_captured;  // taken from the source, not yet handed out
};
