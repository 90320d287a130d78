/*
 * Turns a WAV file or memory image into 16-bit frames at 44,100 Hz. Both ways of opening run
 * ParseHeader and then Prepare, which sizes the buffers and rewinds; a failure in either closes
 * the reader again. Read then takes one of two paths: at 44,100 Hz DecodeInt16 converts samples
 * directly, while at other rates ReadResampled slides a window of floats over the input with
 * FillWindow and DecodeFloat and sums it against the weights from WeightsFor. Both paths fetch
 * their bytes through ReadRaw and ReadAt, which hides where they come from.
 */
#include "platform/WavReader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <sys/types.h>

#include "platform/SincKernel.h"

namespace {

// Frames decoded from the file at a time.
constexpr uint32_t kChunkFrames = 4096;
// The most weights kept for a rate conversion's phases (512 KiB): enough
// for every common rate; a rarer one computes its weights frame by frame.
constexpr uint64_t kMostPhaseWeights = 65536;
// The sub-format of WAVE_FORMAT_EXTENSIBLE after its leading format tag.
constexpr uint8_t kSubFormatSuffix[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
int32_t S24(const uint8_t* p) {
  // Moving the sign bit up to bit 31 and back down copies it through the top byte: FF FF FF
  // becomes 0xFFFFFF00 and then -1.
  uint32_t v = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16);
  return (int32_t)(v << 8) >> 8;
}
float F32(const uint8_t* p) {
  uint32_t bits = U32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  // Damaged values must not reach the filter.
  if (!std::isfinite(f)) return 0.0f;
  if (f > 1.0f) return 1.0f;
  if (f < -1.0f) return -1.0f;
  return f;
}

int16_t Clamp16(int64_t v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return (int16_t)v;
}
// Rounds to the nearest step and clamps, because filter output can overshoot the range and even
// 1.0 gives 32768, which becomes 32767.
int16_t FloatTo16(double v) { return Clamp16((int64_t)std::floor(v * 32768.0 + 0.5)); }

// Grows a malloc'ed buffer to hold at least count elements of size bytes;
// kept buffers are reused by later files.
template <class T>
bool Reserve(T*& p, uint32_t& capacity, uint32_t count, size_t size) {
  if (capacity >= count) return true;
  void* q = std::realloc(p, (size_t)count * size);
  // A failed realloc leaves the old block valid, so p and capacity change only after success and
  // the destructor can still free the buffer.
  if (!q) return false;
  p = static_cast<T*>(q);
  capacity = count;
  return true;
}

}  // namespace

WavReader::~WavReader() {
  Close();
  std::free(m_pRaw);
  std::free(m_pWindow);
  std::free(m_pWeights);
  std::free(m_pPhaseWeights);
  std::free(m_pPhases);
}

// Leaves the working buffers allocated for the next file and does not touch the read position,
// which Prepare resets through SeekToStart.
void WavReader::Close() {
  if (m_pFile) std::fclose(m_pFile);
  m_pFile = nullptr;
  m_pMemory = nullptr;
  m_nSize = 0;
  m_bOpen = false;
  m_nChannels = m_nFileRate = m_nBits = m_nBlockAlign = 0;
  m_bFloat = false;
  m_nDataOffset = m_nFileFrames = m_nClientFrames = 0;
}

int32_t WavReader::Open(const char* pPath) {
  Close();
  if (!pPath) return kWavErrOpen;
  m_pFile = std::fopen(pPath, "rb");
  if (!m_pFile) return kWavErrOpen;
  off_t size = -1;
  if (fseeko(m_pFile, 0, SEEK_END) == 0) size = ftello(m_pFile);
  if (size < 0) {
    Close();
    return kWavErrOpen;
  }
  m_nSize = (uint64_t)size;
  int32_t r = ParseHeader();
  if (r >= 0) r = Prepare();
  if (r < 0) Close();
  return r;
}

int32_t WavReader::OpenMemory(const uint8_t* pData, size_t size) {
  Close();
  if (!pData && size) return kWavErrOpen;
  m_pMemory = pData;
  m_nSize = size;
  int32_t r = ParseHeader();
  if (r >= 0) r = Prepare();
  if (r < 0) Close();
  return r;
}

int32_t WavReader::ReadAt(uint64_t offset, void* pBuffer, uint32_t count) {
  // Comparing with the bytes that remain avoids the wrap that offset + count could have.
  if (offset > m_nSize || count > m_nSize - offset) return kWavErrOpen;
  if (m_pFile) {
    if (fseeko(m_pFile, (off_t)offset, SEEK_SET) != 0) return kWavErrOpen;
    if (std::fread(pBuffer, 1, count, m_pFile) != count) return kWavErrOpen;
    return kWavOk;
  }
  if (count) std::memcpy(pBuffer, m_pMemory + offset, count);
  return kWavOk;
}

int32_t WavReader::ParseHeader() {
  uint8_t head[12];
  if (m_nSize < 12 || ReadAt(0, head, 12) < 0) return kWavErrNotWave;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return kWavErrNotWave;
  // The RIFF size must be honest: the chunks it announces lie in the file.
  uint64_t riffEnd = 8 + (uint64_t)U32(head + 4);
  if (riffEnd < 12 || riffEnd > m_nSize) return kWavErrSize;

  bool bFormat = false;
  bool bData = false;
  uint64_t dataSize = 0;
  uint64_t offset = 12;
  while (offset + 8 <= riffEnd) {
    uint8_t chunk[8];
    if (ReadAt(offset, chunk, 8) < 0) return kWavErrOpen;
    uint64_t body = offset + 8;
    uint32_t size = U32(chunk + 4);
    if (size > riffEnd - body) return kWavErrSize;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (bFormat) return kWavErrNotWave;
      int32_t r = ParseFormat(body, size);
      if (r < 0) return r;
      bFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (bData) return kWavErrNotWave;
      m_nDataOffset = body;
      dataSize = size;
      bData = true;
    }
    // Chunks are padded to an even length.
    offset = body + size + (size & 1);
  }
  if (!bFormat || !bData) return kWavErrNotWave;
  // The block size cannot be zero once ParseFormat has succeeded. The check waits until after the
  // loop because the data chunk may come before the format chunk.
  if (dataSize % m_nBlockAlign != 0) return kWavErrSize;
  m_nFileFrames = dataSize / m_nBlockAlign;
  return kWavOk;
}

int32_t WavReader::ParseFormat(uint64_t offset, uint32_t size) {
  if (size < 16) return kWavErrSize;
  uint8_t f[40];
  uint32_t take = size < 40 ? size : 40;
  if (ReadAt(offset, f, take) < 0) return kWavErrOpen;
  uint16_t tag = U16(f);
  uint16_t channels = U16(f + 2);
  uint32_t rate = U32(f + 4);
  uint16_t blockAlign = U16(f + 12);
  uint16_t bits = U16(f + 14);
  if (tag == kTagExtensible) {
    // Bytes of f from 16 on are filled only when the chunk is long enough, so its length is tested
    // before they are read. The inner tag then goes through the same checks as a plain one.
    if (size < 40 || U16(f + 16) < 22) return kWavErrSize;
    if (std::memcmp(f + 26, kSubFormatSuffix, sizeof kSubFormatSuffix) != 0) return kWavErrFormat;
    tag = U16(f + 24);
  }
  if (channels == 0 || channels > 2) return kWavErrChannels;
  if (tag == kTagPcm) {
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return kWavErrFormat;
    m_bFloat = false;
  } else if (tag == kTagFloat) {
    if (bits != 32) return kWavErrFormat;
    m_bFloat = true;
  } else {
    return kWavErrFormat;
  }
  if (rate < kMinFileRate || rate > kMaxFileRate) return kWavErrFormat;
  if (blockAlign != channels * (bits / 8)) return kWavErrSize;
  m_nChannels = channels;
  m_nFileRate = rate;
  m_nBits = bits;
  m_nBlockAlign = blockAlign;
  return kWavOk;
}

int32_t WavReader::Prepare() {
  // Rounds up so that a partial last output frame counts: 100 frames at 48,000 Hz are 91.875
  // output frames and give 92.
  m_nClientFrames = (m_nFileFrames * kClientRate + m_nFileRate - 1) / m_nFileRate;
  if (!Reserve(m_pRaw, m_nRawCapacity, kChunkFrames * m_nBlockAlign, 1)) return kWavErrMemory;
  if (m_nFileRate != kClientRate) {
    // Going down in rate the kernel widens so that it cuts below the new
    // Nyquist frequency.
    m_fScale = m_nFileRate > kClientRate ? (double)kClientRate / m_nFileRate : 1.0;
    m_fHalfSpan = SincKernel::kZeroCrossings / m_fScale;
    // The floor and ceil in ReadResampled can select up to 2 * ceil(m_fHalfSpan) + 3 frames, which
    // this bound covers. At 48,000 Hz the half span is about 34.83, giving 74, while the first
    // output frame uses input frames -35 to 35, which is 71.
    uint32_t taps = 2 * (uint32_t)std::ceil(m_fHalfSpan) + 4;
    if (!Reserve(m_pWeights, m_nWeightCapacity, taps, sizeof(double))) return kWavErrMemory;
    if (!Reserve(m_pWindow, m_nWinCapacity, (taps + kChunkFrames) * m_nChannels, sizeof(float))) return kWavErrMemory;
    m_nPhaseStep = std::gcd(m_nFileRate, kClientRate);
    m_nPhases = kClientRate / m_nPhaseStep;
    m_nPhaseStride = taps;
    // At 48,000 Hz the step is 300, so 147 phases need 147 * 74 = 10878 weights. At 44,101 Hz the
    // step is 1 and 44,100 phases exceed the limit; that test comes first so that nothing is
    // allocated. A failed allocation is no error here either, since WeightsFor then computes into
    // m_pWeights.
    if ((uint64_t)m_nPhases * taps > kMostPhaseWeights ||
        !Reserve(m_pPhaseWeights, m_nPhaseWeightCapacity, m_nPhases * taps, sizeof(double)) ||
        !Reserve(m_pPhases, m_nPhaseCapacity, m_nPhases, sizeof(Phase))) {
      m_nPhases = 0;
    }
    // Weights left from an earlier file may belong to another rate, so each phase starts as
    // uncomputed. A real lead is at least 32, so -1 never matches one.
    for (uint32_t p = 0; p < m_nPhases; ++p) m_pPhases[p] = Phase{-1, 0};
  }
  // SeekToStart refuses to run on a closed reader, so the flag is set first.
  m_bOpen = true;
  return SeekToStart();
}

int32_t WavReader::SeekToStart() {
  if (!m_bOpen) return kWavErrNotOpen;
  m_nDecodeFrame = 0;
  m_nClientFrame = 0;
  m_nPosInt = 0;
  m_nPosFrac = 0;
  // FillWindow only moves its window forward, so a rewind has to discard the held frames. The
  // phase table stays, as its weights do not depend on the absolute position.
  m_nWinStart = 0;
  m_nWinCount = 0;
  m_nWinOffset = 0;
  return kWavOk;
}

// count must be at most kChunkFrames, for which Prepare sized m_pRaw; Read and FillWindow both cap
// it. The decoders advance m_nDecodeFrame only after this succeeds.
int32_t WavReader::ReadRaw(uint32_t count) {
  return ReadAt(m_nDataOffset + m_nDecodeFrame * m_nBlockAlign, m_pRaw, count * m_nBlockAlign);
}

int32_t WavReader::DecodeFloat(float* pOut, uint32_t count) {
  int32_t r = ReadRaw(count);
  if (r < 0) return r;
  uint32_t n = count * m_nChannels;
  const uint8_t* p = m_pRaw;
  for (uint32_t i = 0; i < n; ++i) {
    switch (m_nBits) {
      case 8:
        pOut[i] = (float)((int)p[0] - 128) / 128.0f;
        break;
      case 16:
        pOut[i] = (float)(int16_t)U16(p) / 32768.0f;
        break;
      case 24:
        pOut[i] = (float)S24(p) / 8388608.0f;
        break;
      default:
        pOut[i] = m_bFloat ? F32(p) : (float)((double)(int32_t)U32(p) / 2147483648.0);
        break;
    }
    p += m_nBits / 8;
  }
  m_nDecodeFrame += count;
  return kWavOk;
}

int32_t WavReader::DecodeInt16(int16_t* pOut, uint32_t count) {
  int32_t r = ReadRaw(count);
  if (r < 0) return r;
  uint32_t n = count * m_nChannels;
  const uint8_t* p = m_pRaw;
  for (uint32_t i = 0; i < n; ++i) {
    switch (m_nBits) {
      case 8:
        pOut[i] = (int16_t)(((int)p[0] - 128) * 256);
        break;
      case 16:
        pOut[i] = (int16_t)U16(p);
        break;
      case 24:
        // Adding half a step rounds to the nearest value, which can pass the top: 8388607 + 128
        // shifted down by 8 is 32768, hence the clamp.
        pOut[i] = Clamp16((S24(p) + 128) >> 8);
        break;
      default:
        pOut[i] = m_bFloat ? FloatTo16(F32(p)) : Clamp16(((int64_t)(int32_t)U32(p) + 32768) >> 16);
        break;
    }
    p += m_nBits / 8;
  }
  m_nDecodeFrame += count;
  return kWavOk;
}

int32_t WavReader::Read(int16_t* pBuffer, uint32_t maxFrames, uint32_t* pFramesRead) {
  if (pFramesRead) *pFramesRead = 0;
  if (!m_bOpen) return kWavErrNotOpen;
  if (!pBuffer || !pFramesRead) return kWavErrOpen;
  uint64_t left = m_nClientFrames - m_nClientFrame;
  uint32_t count = left < maxFrames ? (uint32_t)left : maxFrames;
  if (count == 0) return kWavOk;
  // At equal rates m_nClientFrames equals m_nFileFrames, so the limit on count also keeps
  // DecodeInt16 inside the data.
  if (m_nFileRate != kClientRate) return ReadResampled(pBuffer, count, pFramesRead);
  uint32_t done = 0;
  while (done < count) {
    uint32_t n = count - done < kChunkFrames ? count - done : kChunkFrames;
    int32_t r = DecodeInt16(pBuffer + (size_t)done * m_nChannels, n);
    if (r < 0) return r;
    done += n;
  }
  m_nClientFrame += done;
  *pFramesRead = done;
  return kWavOk;
}

int32_t WavReader::FillWindow(int64_t first, int64_t last) {
  const uint32_t ch = m_nChannels;
  if (first > m_nWinStart) {
    int64_t drop = first - m_nWinStart;
    // A drop past everything held restarts the window empty at first; otherwise only the offset,
    // start and count move and no samples are copied.
    if (drop >= (int64_t)m_nWinCount) {
      m_nWinStart = first;
      m_nWinCount = 0;
      m_nWinOffset = 0;
    } else {
      m_nWinOffset += (uint32_t)drop;
      m_nWinStart += drop;
      m_nWinCount -= (uint32_t)drop;
    }
  } else if (m_nWinCount == 0) {
    m_nWinStart = first;
  }
  // Frames still held move to the buffer's front only when more are read.
  if (m_nWinOffset > 0 && m_nWinStart + (int64_t)m_nWinCount <= last) {
    std::memmove(m_pWindow, m_pWindow + (size_t)m_nWinOffset * ch, (size_t)m_nWinCount * ch * sizeof(float));
    m_nWinOffset = 0;
  }
  const uint32_t capacity = m_nWinCapacity / ch;
  while (m_nWinStart + (int64_t)m_nWinCount <= last) {
    int64_t k = m_nWinStart + m_nWinCount;
    uint32_t space = capacity - m_nWinCount;
    float* pOut = m_pWindow + (size_t)m_nWinCount * ch;
    uint32_t n;
    if (k < 0 || k >= (int64_t)m_nFileFrames) {
      // Before the first and after the last frame the signal is silent.
      int64_t run = k < 0 ? -k : last - k + 1;
      n = run < (int64_t)space ? (uint32_t)run : space;
      std::memset(pOut, 0, (size_t)n * ch * sizeof(float));
    } else {
      m_nDecodeFrame = (uint64_t)k;
      uint64_t rest = m_nFileFrames - (uint64_t)k;
      n = rest < space ? (uint32_t)rest : space;
      if (n > kChunkFrames) n = kChunkFrames;
      int32_t r = DecodeFloat(pOut, n);
      if (r < 0) return r;
    }
    m_nWinCount += n;
  }
  return kWavOk;
}

const double* WavReader::WeightsFor(int64_t first, uint32_t taps) {
  const int64_t lead = m_nPosInt - first;
  Phase* pPhase = nullptr;
  double* pOut = m_pWeights;
  if (m_nPhases && taps <= m_nPhaseStride) {
    const uint32_t p = m_nPosFrac / m_nPhaseStep;
    pPhase = &m_pPhases[p];
    pOut = m_pPhaseWeights + (size_t)p * m_nPhaseStride;
    // The phase fixes only the fraction. Should floating-point rounding in the caller move first
    // or last by one, the stored lead or tap count differs and the entry is recomputed and
    // overwritten.
    if (pPhase->m_nLead == lead && pPhase->m_nTaps == taps) return pOut;
  }
  const double frac = (double)m_nPosFrac / kClientRate;
  for (uint32_t i = 0; i < taps; ++i) {
    double d = (double)(lead - (int64_t)i) + frac;
    // Shrinking the distance by m_fScale widens the kernel, and multiplying the result by it keeps
    // the overall gain near 1 with the larger number of taps.
    pOut[i] = m_fScale * SincKernel::Weight(std::fabs(d) * m_fScale);
  }
  if (pPhase) *pPhase = Phase{lead, taps};
  return pOut;
}

int32_t WavReader::ReadResampled(int16_t* pBuffer, uint32_t count, uint32_t* pFramesRead) {
  const uint32_t ch = m_nChannels;
  for (uint32_t j = 0; j < count; ++j) {
    double frac = (double)m_nPosFrac / kClientRate;
    double t = (double)m_nPosInt + frac;
    int64_t first = (int64_t)std::floor(t - m_fHalfSpan);
    int64_t last = (int64_t)std::ceil(t + m_fHalfSpan);
    int32_t r = FillWindow(first, last);
    if (r < 0) {
      *pFramesRead = j;
      // The j finished frames are in pBuffer and get counted, while the input position still
      // points at the failed one, so a later call resumes there.
      m_nClientFrame += j;
      return r;
    }
    uint32_t taps = (uint32_t)(last - first + 1);
    const double* pWeights = WeightsFor(first, taps);
    const float* pIn = m_pWindow + (size_t)(m_nWinOffset + (first - m_nWinStart)) * ch;
    for (uint32_t c = 0; c < ch; ++c) {
      double sum = 0.0;
      for (uint32_t i = 0; i < taps; ++i) sum += pWeights[i] * (double)pIn[(size_t)i * ch + c];
      pBuffer[(size_t)j * ch + c] = FloatTo16(sum);
    }
    // The next output frame lies fileRate / 44100 input frames further on.
    uint64_t pos = (uint64_t)m_nPosFrac + m_nFileRate;
    // Integer arithmetic keeps the position exact however long the file is: at 48,000 Hz the first
    // step gives 1 and 3900, and 44,100 steps advance exactly 48,000 input frames.
    m_nPosInt += (int64_t)(pos / kClientRate);
    m_nPosFrac = (uint32_t)(pos % kClientRate);
  }
  m_nClientFrame += count;
  *pFramesRead = count;
  return kWavOk;
}
