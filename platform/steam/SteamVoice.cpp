#include "steam/SteamVoice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <cstring>

#include "steam/SteamVoiceCodec.h"

namespace {

// Samples the capture device buffers (one second).
constexpr int kDeviceBuffer = (int)SteamVoiceCodec::kSampleRate;
// Samples handed out by one call at most (about a second and a half).
constexpr size_t kMaxPerCall = 16384;

}  // namespace

SteamVoice::~SteamVoice() { Stop(); }

void SteamVoice::SetTestInput(const std::vector<int16_t>& pcm) {
  m_testInput = pcm;
  m_testAt = 0;
}

void SteamVoice::Start() {
  if (m_bRecording) return;
  m_bRecording = true;
  m_pDevice = alcCaptureOpenDevice(nullptr, SteamVoiceCodec::kSampleRate, AL_FORMAT_MONO16, kDeviceBuffer);
  if (m_pDevice) alcCaptureStart(m_pDevice);
}

void SteamVoice::Stop() {
  if (!m_bRecording) return;
  Collect();
  m_bRecording = false;
  if (m_pDevice) {
    alcCaptureStop(m_pDevice);
    alcCaptureCloseDevice(m_pDevice);
    m_pDevice = nullptr;
  }
}

void SteamVoice::Collect() {
  if (!m_bRecording) return;
  if (m_pDevice) {
    ALCint n = 0;
    alcGetIntegerv(m_pDevice, ALC_CAPTURE_SAMPLES, 1, &n);
    if (n > 0) {
      const size_t at = m_captured.size();
      m_captured.resize(at + (size_t)n);
      alcCaptureSamples(m_pDevice, m_captured.data() + at, n);
    }
  } else if (m_testAt < m_testInput.size()) {
    const size_t n = std::min(m_testInput.size() - m_testAt, kMaxPerCall);
    m_captured.insert(m_captured.end(), m_testInput.begin() + (ptrdiff_t)m_testAt,
                      m_testInput.begin() + (ptrdiff_t)(m_testAt + n));
    m_testAt += n;
  }
}

EVoiceResult SteamVoice::Get(void* pDest, uint32_t destSize, uint32_t* pWritten) {
  if (pWritten) *pWritten = 0;
  Collect();
  if (m_captured.empty()) return m_bRecording ? k_EVoiceResultNoData : k_EVoiceResultNotRecording;
  const size_t n = std::min(m_captured.size(), kMaxPerCall);
  std::vector<uint8_t> packed;
  SteamVoiceCodec::Encode(m_captured.data(), n, &packed);
  if (pWritten) *pWritten = (uint32_t)packed.size();
  if (!pDest || packed.size() > destSize) return k_EVoiceResultBufferTooSmall;
  std::memcpy(pDest, packed.data(), packed.size());
  m_captured.erase(m_captured.begin(), m_captured.begin() + (ptrdiff_t)n);
  return k_EVoiceResultOK;
}

EVoiceResult SteamVoice::Decompress(const void* pCompressed, uint32_t size, void* pDest, uint32_t destSize,
                                    uint32_t* pWritten) {
  if (pWritten) *pWritten = 0;
  const uint8_t* pData = static_cast<const uint8_t*>(pCompressed);
  size_t count = 0;
  if (!pData || !SteamVoiceCodec::CountSamples(pData, size, &count)) return k_EVoiceResultDataCorrupted;
  const size_t bytes = count * 2;
  if (pWritten) *pWritten = (uint32_t)bytes;
  if (!pDest || bytes > destSize) return k_EVoiceResultBufferTooSmall;
  std::vector<int16_t> samples(count);
  SteamVoiceCodec::Decode(pData, size, samples.data());
  uint8_t* pOut = static_cast<uint8_t*>(pDest);
  for (size_t i = 0; i < count; ++i) {
    pOut[2 * i] = (uint8_t)(uint16_t)samples[i];
    pOut[2 * i + 1] = (uint8_t)((uint16_t)samples[i] >> 8);
  }
  return k_EVoiceResultOK;
}
