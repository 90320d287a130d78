// The zip CRC-32 against the published check value and zlib's own CRC-32,
// whole and piecewise.
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>
#include <zlib.h>

#include "XZip/XZipCrc32.h"
#include "ZipTestSupport.h"

TEST(XZipCrc32Test, MatchesCheckValueAndZlib) {
  EXPECT_EQ(XZipCrc32(0, "123456789", 9), 0xCBF43926u);
  EXPECT_EQ(XZipCrc32(0, "", 0), 0u);
  EXPECT_EQ(XZipCrc32(0, "The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);

  std::vector<uint8_t> data = ziptest::RandomBytes(100003, 11);
  uint32_t whole = XZipCrc32(0, data.data(), data.size());
  EXPECT_EQ(whole, (uint32_t)crc32(0, data.data(), (uInt)data.size()));
  // Continued over pieces of any size it gives the same value.
  for (size_t piece : {1u, 7u, 4096u, 65536u}) {
    uint32_t crc = 0;
    for (size_t at = 0; at < data.size(); at += piece)
      crc = XZipCrc32(crc, data.data() + at, std::min(piece, data.size() - at));
    EXPECT_EQ(crc, whole) << piece;
  }
}
