// Shared pieces of the sound tests: a temporary folder, running sox (the
// reference for making WAV files and for resampling them), raw 16-bit
// sample files, hand-built WAV images and signal comparison.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace wavtest {

inline bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

inline std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

inline bool HaveSox() { return Shell("command -v sox >/dev/null 2>&1"); }

// Runs sox with the given arguments, quietly; true when it succeeded.
inline bool Sox(const std::string& args) { return Shell("sox -q -V1 " + args + " 2>/dev/null"); }

// A temporary folder, removed with its contents when the object goes.
class TempDir {
 public:
  TempDir() {
    const char* pBase = std::getenv("TMPDIR");
    std::string pattern = std::string(pBase && *pBase ? pBase : "/tmp") + "/zymsound.XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (mkdtemp(buffer.data())) m_path = buffer.data();
    EXPECT_FALSE(m_path.empty()) << "no temporary folder";
  }
  ~TempDir() {
    if (!m_path.empty()) Shell("rm -rf " + Quote(m_path));
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), (std::streamsize)data.size());
}

// Little-endian 16-bit samples of a raw file.
inline std::vector<int16_t> ReadRaw16(const std::string& path) {
  std::vector<uint8_t> bytes = ReadFile(path);
  std::vector<int16_t> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (int16_t)(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return samples;
}

// Makes a WAV file with sox: each output channel the sum of its tones
// (frequencies in Hz), the length in frames at the rate, the peak at -3 dB,
// faded in and out (raised cosine) so that it has no hard edges.
inline bool SoxTones(const std::string& path, uint32_t rate, const std::vector<std::vector<double>>& tones,
                     uint64_t frames, uint32_t bits, const char* encoding) {
  // One generated channel per tone, summed per output channel by remix.
  std::string synth = " synth " + std::to_string(frames) + "s";
  std::string remix = " remix";
  uint32_t inputs = 0;
  for (const std::vector<double>& channel : tones) {
    std::string group;
    for (double f : channel) {
      synth += " sine " + std::to_string(f);
      group += (group.empty() ? " " : ",") + std::to_string(++inputs);
    }
    remix += group;
  }
  // Fades of 10 ms, or a quarter of a shorter sound each.
  double fade = std::min(0.01, (double)frames / rate / 4);
  std::string fades = " fade h " + std::to_string(fade) + " -0 " + std::to_string(fade);
  return Sox("-r " + std::to_string(rate) + " -c " + std::to_string(inputs) + " -n -b " + std::to_string(bits) +
             " -e " + encoding + " " + Quote(path) + synth + remix + fades + " gain -n -3");
}

// sox's own conversion of a file to 16-bit signed PCM at 44,100 Hz without
// dither, as raw samples.
inline std::vector<int16_t> SoxReference(const std::string& folder, const std::string& source) {
  std::string raw = folder + "/reference.raw";
  EXPECT_TRUE(Sox(Quote(source) + " -D -t raw -e signed-integer -b 16 -L " + Quote(raw) + " rate -v 44100"));
  return ReadRaw16(raw);
}

// Little-endian builders for hand-made files.
inline void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back((uint8_t)x);
  v.push_back((uint8_t)(x >> 8));
}
inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}
inline void PutTag(std::vector<uint8_t>& v, const char* tag) {
  for (int i = 0; i < 4; ++i) v.push_back((uint8_t)tag[i]);
}

// Fields of a plain PCM WAV header that tests may falsify.
struct WavLayout {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  int32_t blockAlign = -1;  // -1: channels * bits / 8
  uint32_t fmtSize = 16;
  int64_t riffSize = -1;  // -1: the true size
  int64_t dataSize = -1;  // -1: the true size
};

// A WAV image with the given header fields around the given sample bytes.
inline std::vector<uint8_t> BuildWav(const WavLayout& l, const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> v;
  uint32_t fmtBody = l.fmtSize;
  uint32_t trueRiff = 4 + 8 + fmtBody + 8 + (uint32_t)samples.size();
  PutTag(v, "RIFF");
  Put32(v, l.riffSize < 0 ? trueRiff : (uint32_t)l.riffSize);
  PutTag(v, "WAVE");
  PutTag(v, "fmt ");
  Put32(v, fmtBody);
  uint16_t blockAlign = l.blockAlign < 0 ? (uint16_t)(l.channels * (l.bits / 8)) : (uint16_t)l.blockAlign;
  std::vector<uint8_t> fmt;
  Put16(fmt, l.tag);
  Put16(fmt, l.channels);
  Put32(fmt, l.rate);
  Put32(fmt, l.rate * blockAlign);
  Put16(fmt, blockAlign);
  Put16(fmt, l.bits);
  fmt.resize(fmtBody, 0);
  v.insert(v.end(), fmt.begin(), fmt.end());
  PutTag(v, "data");
  Put32(v, l.dataSize < 0 ? (uint32_t)samples.size() : (uint32_t)l.dataSize);
  v.insert(v.end(), samples.begin(), samples.end());
  return v;
}

// Differences between two interleaved signals over their common length,
// in units of full scale.
struct Difference {
  double max = 0.0;
  double rms = 0.0;
  size_t compared = 0;
};

inline Difference Compare(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t skipStart = 0,
                          size_t skipEnd = 0) {
  Difference d;
  size_t n = a.size() < b.size() ? a.size() : b.size();
  double sum = 0.0;
  for (size_t i = skipStart; i + skipEnd < n; ++i) {
    double e = std::fabs((double)a[i] - (double)b[i]) / 32768.0;
    if (e > d.max) d.max = e;
    sum += e * e;
    ++d.compared;
  }
  if (d.compared) d.rms = std::sqrt(sum / (double)d.compared);
  return d;
}

// Root mean square of a signal in units of full scale.
inline double Rms(const std::vector<int16_t>& a) {
  double sum = 0.0;
  for (int16_t s : a) sum += ((double)s / 32768.0) * ((double)s / 32768.0);
  return a.empty() ? 0.0 : std::sqrt(sum / (double)a.size());
}

}  // namespace wavtest
