// Streaming reader of RIFF/WAVE sound files for the audio player: opens a
// file (or an image of one in memory), checks its header and delivers its
// samples as 16-bit signed PCM at 44,100 Hz with the file's own channel
// count (one or two), converting the bit depth (8, 16, 24 and 32-bit integer
// and 32-bit float PCM) and, through band-limited interpolation, the sample
// rate. Frames are read in order from the start; the reader can be rewound.
//
// Every size field of the header is checked against the file: a file that
// claims more data than it holds, or whose frame size disagrees with its
// channels and bit depth, is refused, as is a file with more than two
// channels.
#pragma once

#include <cstdint>
#include <cstdio>

// Results of the reader: 0 for success, a negative code for each refusal.
enum WavStatus : int32_t {
  kWavOk = 0,
  kWavErrOpen = -1,      // the file cannot be opened or read
  kWavErrNotWave = -2,   // no RIFF/WAVE header, or no "fmt " or "data" chunk
  kWavErrSize = -3,      // a size field disagrees with the file or the format
  kWavErrFormat = -4,    // an encoding, bit depth or sample rate not handled
  kWavErrChannels = -5,  // no channels, or more than two
  kWavErrMemory = -6,    // the working buffers cannot be allocated
  kWavErrNotOpen = -7,   // no file is open
};

class WavReader {
 public:
  // The rate of every delivered frame.
  static constexpr uint32_t kClientRate = 44100;
  // Sample rates accepted in files.
  static constexpr uint32_t kMinFileRate = 1000;
  static constexpr uint32_t kMaxFileRate = 768000;

  WavReader() = default;
  ~WavReader();
  WavReader(const WavReader&) = delete;
  WavReader& operator=(const WavReader&) = delete;

  // Opens a file by path, closing any open one first.
  int32_t Open(const char* pPath);
  // Opens a file image in memory; the bytes must stay valid until Close.
  int32_t OpenMemory(const uint8_t* pData, size_t size);
  void Close();
  bool IsOpen() const { return m_bOpen; }

  // The file's own format (valid while open).
  uint32_t GetChannels() const { return m_nChannels; }
  uint32_t GetFileRate() const { return m_nFileRate; }
  uint32_t GetFileBits() const { return m_nBits; }
  bool IsFileFloat() const { return m_bFloat; }
  uint64_t GetFileFrames() const { return m_nFileFrames; }
  // Frames delivered in all: the file's length at 44,100 Hz, rounded up.
  uint64_t GetClientFrames() const { return m_nClientFrames; }

  // Reads up to maxFrames frames of 16-bit PCM (channels interleaved) into
  // pBuffer and stores how many it read; 0 frames at the end of the file.
  int32_t Read(int16_t* pBuffer, uint32_t maxFrames, uint32_t* pFramesRead);
  // Rewinds to the first frame.
  int32_t SeekToStart();

 private:
  int32_t ParseHeader();
  int32_t ParseFormat(uint64_t offset, uint32_t size);
  int32_t ReadAt(uint64_t offset, void* pBuffer, uint32_t count);
  int32_t Prepare();
  // Reads count frames from the file at the decode position into pOut as
  // floats in -1..1 (channels interleaved).
  int32_t DecodeFloat(float* pOut, uint32_t count);
  // Reads count frames straight into 16-bit samples (no rate change).
  int32_t DecodeInt16(int16_t* pOut, uint32_t count);
  int32_t ReadRaw(uint32_t count);
  int32_t ReadResampled(int16_t* pBuffer, uint32_t maxFrames, uint32_t* pFramesRead);
  // Makes the window hold the input frames first..last.
  int32_t FillWindow(int64_t first, int64_t last);
  // The filter's weights for the output frame at m_nPosInt + m_nPosFrac /
  // 44100 whose taps start at input frame first: from the phase table when
  // that phase was met before with the same taps, else computed (and kept).
  const double* WeightsFor(int64_t first, uint32_t taps);

  bool m_bOpen = false;
  FILE* m_pFile = nullptr;
  const uint8_t* m_pMemory = nullptr;
  uint64_t m_nSize = 0;

  uint32_t m_nChannels = 0;
  uint32_t m_nFileRate = 0;
  uint32_t m_nBits = 0;
  bool m_bFloat = false;
  uint32_t m_nBlockAlign = 0;
  uint64_t m_nDataOffset = 0;
  uint64_t m_nFileFrames = 0;
  uint64_t m_nClientFrames = 0;

  // Next frame of the file to decode, next frame to deliver.
  uint64_t m_nDecodeFrame = 0;
  uint64_t m_nClientFrame = 0;

  // Raw bytes of one decoding chunk.
  uint8_t* m_pRaw = nullptr;
  uint32_t m_nRawCapacity = 0;

  // Rate conversion: the position of the next output frame in input frames
  // is m_nPosInt + m_nPosFrac / 44100; the window holds decoded input
  // frames m_nWinStart .. m_nWinStart + m_nWinCount - 1 (frames outside the
  // file are silence), the first of them m_nWinOffset frames into the
  // buffer (frames dropped from its front are moved out only when the
  // window is filled again, not at every output frame); the filter reaches
  // m_fHalfSpan input frames to each side and is widened by 1 / m_fScale
  // when the rate goes down.
  int64_t m_nPosInt = 0;
  uint32_t m_nPosFrac = 0;
  float* m_pWindow = nullptr;
  uint32_t m_nWinCapacity = 0;  // floats
  int64_t m_nWinStart = 0;
  uint32_t m_nWinCount = 0;
  uint32_t m_nWinOffset = 0;
  double m_fScale = 1.0;
  double m_fHalfSpan = 0.0;
  double* m_pWeights = nullptr;
  uint32_t m_nWeightCapacity = 0;

  // The output frames fall on m_nPhases fractions of an input frame
  // (m_nPosFrac is always a multiple of m_nPhaseStep), and a frame's
  // weights depend on its fraction and on where its taps start: each
  // phase's weights are computed once, m_nPhaseStride doubles apart, with
  // the taps' start (as m_nPosInt - first) and count they were made for.
  // No table (m_nPhases 0) when a file's rate would need too large a one.
  struct Phase {
    int64_t m_nLead;  // -1: not computed yet
    uint32_t m_nTaps;
  };
  uint32_t m_nPhases = 0;
  uint32_t m_nPhaseStep = 0;
  uint32_t m_nPhaseStride = 0;
  double* m_pPhaseWeights = nullptr;
  uint32_t m_nPhaseWeightCapacity = 0;
  Phase* m_pPhases = nullptr;
  uint32_t m_nPhaseCapacity = 0;
};
