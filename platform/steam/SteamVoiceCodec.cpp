#include "steam/SteamVoiceCodec.h"

#include <algorithm>

namespace {

constexpr int16_t kSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int8_t kIndexShift[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr size_t kHeader = 5;

// One decoding step: the next sample from a 4-bit code.
int32_t Step(int32_t* pPredictor, int32_t* pIndex, uint8_t code) {
  const int32_t step = kSteps[*pIndex];
  int32_t diff = step >> 3;
  if (code & 4) diff += step;
  if (code & 2) diff += step >> 1;
  if (code & 1) diff += step >> 2;
  *pPredictor = std::clamp(*pPredictor + ((code & 8) ? -diff : diff), -32768, 32767);
  *pIndex = std::clamp(*pIndex + kIndexShift[code & 7], 0, 88);
  return *pPredictor;
}

}  // namespace

void SteamVoiceCodec::Encode(const int16_t* pSamples, size_t count, std::vector<uint8_t>* pOut) {
  int32_t predictor = 0, index = 0;
  for (size_t at = 0; at < count;) {
    const size_t n = std::min<size_t>(count - at, kMaxFrameSamples);
    // Each frame starts from its first sample, so frames decode alone.
    predictor = pSamples[at];
    pOut->push_back((uint8_t)n);
    pOut->push_back((uint8_t)(n >> 8));
    pOut->push_back((uint8_t)(uint16_t)predictor);
    pOut->push_back((uint8_t)((uint16_t)predictor >> 8));
    pOut->push_back((uint8_t)index);
    uint8_t pending = 0;
    for (size_t i = 0; i < n; ++i) {
      const int32_t step = kSteps[index];
      int32_t diff = pSamples[at + i] - predictor;
      uint8_t code = 0;
      if (diff < 0) {
        code = 8;
        diff = -diff;
      }
      if (diff >= step) {
        code |= 4;
        diff -= step;
      }
      if (diff >= step >> 1) {
        code |= 2;
        diff -= step >> 1;
      }
      if (diff >= step >> 2) code |= 1;
      Step(&predictor, &index, code);
      if (i & 1)
        pOut->push_back((uint8_t)(pending | (code << 4)));
      else
        pending = code;
    }
    if (n & 1) pOut->push_back(pending);
    at += n;
  }
}

bool SteamVoiceCodec::CountSamples(const uint8_t* pData, size_t size, size_t* pCount) {
  if (size == 0) return false;  // voice holds at least one frame
  size_t count = 0;
  for (size_t at = 0; at < size;) {
    if (size - at < kHeader) return false;
    const size_t n = pData[at] | (pData[at + 1] << 8);
    if (n == 0 || n > kMaxFrameSamples || pData[at + 4] > 88) return false;
    const size_t bytes = (n + 1) / 2;
    if (size - at - kHeader < bytes) return false;
    count += n;
    at += kHeader + bytes;
  }
  *pCount = count;
  return true;
}

bool SteamVoiceCodec::Decode(const uint8_t* pData, size_t size, int16_t* pOut) {
  size_t count = 0;
  if (!CountSamples(pData, size, &count)) return false;
  for (size_t at = 0; at < size;) {
    const size_t n = pData[at] | (pData[at + 1] << 8);
    int32_t predictor = (int16_t)(pData[at + 2] | (pData[at + 3] << 8));
    int32_t index = pData[at + 4];
    const uint8_t* pCodes = pData + at + kHeader;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t code = (i & 1) ? (pCodes[i / 2] >> 4) : (pCodes[i / 2] & 0x0F);
      *pOut++ = (int16_t)Step(&predictor, &index, code);
    }
    at += kHeader + (n + 1) / 2;
  }
  return true;
}
