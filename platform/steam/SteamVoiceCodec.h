// The voice codec of our Steam layer: 16-bit mono PCM at 11,025 Hz packed
// four to one with IMA ADPCM. Compressed voice is a run of frames, each a
// sample count (u16, 1 to 4096), the predictor (i16) and step index (u8) it
// starts from, then two samples per byte (low nibble first). The decoder
// reads voice from other users and checks every frame against what is left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SteamVoiceCodec {
 public:
  static constexpr uint32_t kSampleRate = 11025;
  static constexpr uint32_t kMaxFrameSamples = 4096;
  // Appends the frames of the samples to out.
  static void Encode(const int16_t* pSamples, size_t count, std::vector<uint8_t>* pOut);
  // The number of samples the frames hold; false for malformed data (no
  // frame at all is malformed too).
  static bool CountSamples(const uint8_t* pData, size_t size, size_t* pCount);
  // Decodes into out (little-endian 16-bit samples, as many as
  // CountSamples tells); false for malformed data.
  static bool Decode(const uint8_t* pData, size_t size, int16_t* pOut);
};
