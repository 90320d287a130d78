#include "steam/SteamAvatar.h"

void SteamAvatar::Make(uint64_t steamId, uint8_t* pOut) {
  // Mix the id so that neighbouring accounts look different.
  uint64_t h = steamId * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  const uint8_t fg[3] = {(uint8_t)(64 + (h & 0x7F)), (uint8_t)(64 + ((h >> 7) & 0x7F)),
                         (uint8_t)(64 + ((h >> 14) & 0x7F))};
  const uint8_t bg[3] = {(uint8_t)(255 - fg[0] / 2), (uint8_t)(255 - fg[1] / 2), (uint8_t)(255 - fg[2] / 2)};
  // An 8 x 8 grid of blocks, mirrored left to right: 32 bits pick the cells.
  const uint32_t cells = (uint32_t)(h >> 21);
  for (uint32_t y = 0; y < kSide; ++y) {
    for (uint32_t x = 0; x < kSide; ++x) {
      uint32_t cx = x / 8, cy = y / 8;
      if (cx >= 4) cx = 7 - cx;
      const bool on = (cells >> (cy * 4 + cx)) & 1;
      uint8_t* p = pOut + (y * kSide + x) * 4;
      for (int c = 0; c < 3; ++c) p[c] = on ? fg[c] : bg[c];
      p[3] = 255;
    }
  }
}
