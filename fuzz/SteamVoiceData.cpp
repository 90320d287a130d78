// Voice from other users: the input is handed to the client's voice
// decoder, once into a buffer of the size it asks for and once into one a
// byte too small.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "steam/SteamVoice.h"

namespace SteamVoiceDataFuzz {

int Initialize(int*, char***) { return 0; }

int TestOneInput(const uint8_t* pData, size_t size) {
  uint32_t need = 0;
  const bool bTaken = SteamVoice::Decompress(pData, (uint32_t)size, nullptr, 0, &need) == k_EVoiceResultBufferTooSmall;
  Fuzz::CountTaken(bTaken);
  if (!bTaken) return 0;
  std::vector<uint8_t> out(need);
  uint32_t written = 0;
  if (SteamVoice::Decompress(pData, (uint32_t)size, out.data(), need, &written) != k_EVoiceResultOK || written != need)
    std::abort();
  if (need > 0 &&
      SteamVoice::Decompress(pData, (uint32_t)size, out.data(), need - 1, &written) != k_EVoiceResultBufferTooSmall)
    std::abort();
  return 0;
}

}  // namespace SteamVoiceDataFuzz

ZYM_FUZZ_TARGET(SteamVoiceData, SteamVoiceDataFuzz::TestOneInput, SteamVoiceDataFuzz::Initialize);
