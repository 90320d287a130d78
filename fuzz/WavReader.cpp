// A sound file as the audio player opens it: the header is checked, every
// frame is decoded (converted to 16 bits at 44.1 kHz), the reader rewinds
// and reads again in other chunk sizes.
#include "platform/WavReader.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "FuzzSupport.h"

namespace WavReaderFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  WavReader reader;
  const bool bTaken = reader.OpenMemory(pData, size) == kWavOk;
  Fuzz::CountTaken(bTaken);
  if (!bTaken) return 0;
  uint32_t channels = reader.GetChannels();
  if (channels < 1 || channels > 2) __builtin_trap();
  static int16_t buffer[2 * 16384];
  // Low file rates multiply the frames: bound the work per input.
  const uint64_t limit = 1 << 17;
  for (uint32_t chunk : {16384u, 1u, 777u}) {
    if (reader.SeekToStart() != kWavOk) __builtin_trap();
    uint64_t total = 0;
    while (total < limit) {
      uint32_t n = 0;
      if (reader.Read(buffer, chunk, &n) != kWavOk) break;
      if (n > chunk) __builtin_trap();
      if (n == 0) break;
      total += n;
    }
    if (total > reader.GetClientFrames()) __builtin_trap();
    if (total < limit && total != reader.GetClientFrames()) __builtin_trap();
  }
  return 0;
}

}  // namespace WavReaderFuzz

ZYM_FUZZ_TARGET(WavReader, WavReaderFuzz::TestOneInput, nullptr);
