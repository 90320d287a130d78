// The 64 x 64 RGBA avatar of a user, made from its id: a symmetric pattern
// of blocks in two colours taken from the id's bits.
#pragma once

#include <cstdint>

class SteamAvatar {
 public:
  static constexpr uint32_t kSide = 64;
  static constexpr uint32_t kBytes = kSide * kSide * 4;
  // Writes kBytes bytes, rows top first.
  static void Make(uint64_t steamId, uint8_t* pOut);
};
