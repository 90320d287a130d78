// Texture pack descriptions: the file laid out field by field (little-endian
// header and entry fields, 5-bit colour from the drawn colour's top bits,
// the alpha as opacity), the no-colour-plane form, and malformed
// descriptions refused with the line at fault.
#include <gtest/gtest.h>
#include <string>

#include "TexturePackSource.h"

namespace {

// Each char goes through uint8_t first, because a signed char of 0x80 or more would otherwise fill
// the upper bits with ones. The caller must make sure that four bytes exist from the given offset.
uint32_t U32At(const std::string& s, size_t at) {
  return (uint32_t)(uint8_t)s[at] | (uint32_t)(uint8_t)s[at + 1] << 8 | (uint32_t)(uint8_t)s[at + 2] << 16 |
         (uint32_t)(uint8_t)s[at + 3] << 24;
}

TEST(TexturePackSource, EncodesHeaderEntriesAndPlanes) {
  TexturePackSource pack;
  std::string error;
  ASSERT_TRUE(
      pack.Parse("/ a pack\nEntry = 300 2\nWidth = 2\nHeight = 1\nFill = 200 100 50 254\n"
                 "Entry = 0 1\nWidth = 1\nHeight = 1\nFill = 8 16 24 3\n",
                 &error))
      << error;
  const std::string bytes = pack.Encode();
  // 8 bytes of header, then per entry 16 bytes of fields, two bytes of colour and one of opacity
  // per pixel: 8 + 22 + 19 = 49. Asserted first, since the fixed offsets below rely on it.
  ASSERT_EQ(8u + (16 + 2 * 3) + (16 + 1 * 3), bytes.size());
  EXPECT_EQ(2u, U32At(bytes, 0));
  EXPECT_EQ(0u, U32At(bytes, 4));
  EXPECT_EQ(2u, U32At(bytes, 8));
  EXPECT_EQ(1u, U32At(bytes, 12));
  EXPECT_EQ(300u, U32At(bytes, 16));
  EXPECT_EQ(2u, U32At(bytes, 20));
  // Each channel loses its low three bits: 200, 100, 50 become 25, 12, 6, packed as 0x6586 and
  // stored as 86 65.
  const uint32_t colour = (200 >> 3) << 10 | (100 >> 3) << 5 | (50 >> 3);
  for (size_t p = 0; p < 2; ++p) {
    EXPECT_EQ(colour & 0xFF, (uint8_t)bytes[24 + 2 * p]);
    EXPECT_EQ(colour >> 8, (uint8_t)bytes[25 + 2 * p]);
    EXPECT_EQ(254, (uint8_t)bytes[28 + p]);
  }
  // The second entry follows at 8 + 22 = 30 without padding, which puts its colour at 46 and its
  // opacity in the last byte, 48.
  EXPECT_EQ(1u, U32At(bytes, 30));
  EXPECT_EQ(1u, U32At(bytes, 42));
  EXPECT_EQ(((1u << 10) | (2u << 5) | 3u), (uint8_t)bytes[46] | (uint8_t)bytes[47] << 8);
  EXPECT_EQ(3, bytes[48]);

  // The same object is parsed again, so the two earlier entries must be gone for the size to be
  // 27.
  ASSERT_TRUE(pack.Parse("NoColourPlane = 1\nEntry = 0 0\nWidth = 3\nHeight = 1\nFill = 1 2 3 77\n", &error));
  EXPECT_FALSE(pack.HasColourPlanes());
  const std::string opacityOnly = pack.Encode();
  ASSERT_EQ(8u + 16 + 3, opacityOnly.size());
  EXPECT_EQ(1u, U32At(opacityOnly, 4));
  EXPECT_EQ(std::string(3, char(77)), opacityOnly.substr(24));
}

TEST(TexturePackSource, MalformedDescriptionsAreRefused) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "no entry"},
      {"Width = 2\n", "line 1: an \"Entry = x y\" line must come first"},
      {"Entry = 1\nWidth = 1\nHeight = 1\n", "line 1: Entry takes the anchor x and y"},
      {"Entry = 1 -2\nWidth = 1\nHeight = 1\n", "line 1: Entry takes"},
      {"Entry = 1 2 3\nWidth = 1\nHeight = 1\n", "line 1: Entry takes"},
      {"NoColourPlane = 2\nEntry = 0 0\nWidth = 1\nHeight = 1\n", "line 1: NoColourPlane must be 0 or 1"},
      {"Entry = 0 0\nWidth = 1\nHeight = 1\nNoColourPlane = 1\n", "line 4: NoColourPlane must come before"},
      {"Entry = 0 0\nWidth = 1\nHeight = 1\nEntry = 0 0\nWidth = 1\n", "line 4: entry 1: Width and Height"},
      {"Entry = 0 0\nWidth = 1\nHeight = 1\nFill = 1 2 3\n", "line 1: entry 0: line 3: Fill takes"},
  };
  for (const Case& c : cases) {
    TexturePackSource pack;
    std::string error;
    EXPECT_FALSE(pack.Parse(c.text, &error)) << c.text;
    EXPECT_NE(std::string::npos, error.find(c.error)) << c.text << " gave: " << error;
    // Holds even where entry 0 was complete and only entry 1 was at fault.
    EXPECT_TRUE(pack.GetEntries().empty()) << c.text;
  }
}

}  // namespace
