// Delivering a sound file at the player's rate: a two-second tone written
// as a 16-bit WAVE image in memory at the rates the game's sounds and
// common recordings use, read through to its end in the audio player's
// buffer size. The game's own sounds are written at 22,050 Hz and are all
// converted; 44,100 Hz is the copy without conversion, for scale.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/WavReader.h"

namespace {

void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back((uint8_t)x);
  v.push_back((uint8_t)(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

std::vector<uint8_t> Tone(uint32_t rate, uint32_t channels) {
  const uint32_t frames = rate * 2;
  std::vector<uint8_t> v;
  v.insert(v.end(), {'R', 'I', 'F', 'F'});
  Put32(v, 36 + frames * channels * 2);
  v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(v, 16);
  Put16(v, 1);
  Put16(v, channels);
  Put32(v, rate);
  Put32(v, rate * channels * 2);
  Put16(v, channels * 2);
  Put16(v, 16);
  v.insert(v.end(), {'d', 'a', 't', 'a'});
  Put32(v, frames * channels * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    const double s = std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate);
    for (uint32_t c = 0; c < channels; ++c) Put16(v, (uint16_t)(int16_t)std::lround(s * 12000.0));
  }
  return v;
}

void BM_ReadWholeFile(benchmark::State& state) {
  const uint32_t rate = (uint32_t)state.range(0);
  const uint32_t channels = (uint32_t)state.range(1);
  const std::vector<uint8_t> image = Tone(rate, channels);
  std::vector<int16_t> buffer(1024 * channels);
  WavReader reader;
  if (reader.OpenMemory(image.data(), image.size()) != kWavOk) {
    state.SkipWithError("the tone was refused");
    return;
  }
  uint64_t frames = 0;
  for (auto _ : state) {
    reader.SeekToStart();
    uint32_t n = 0;
    do {
      if (reader.Read(buffer.data(), 1024, &n) != kWavOk) {
        state.SkipWithError("read failed");
        return;
      }
      frames += n;
    } while (n);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["frames/s"] = benchmark::Counter((double)frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadWholeFile)
    ->ArgsProduct({{22050, 44100, 48000}, {1, 2}})
    ->ArgNames({"rate", "channels"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
