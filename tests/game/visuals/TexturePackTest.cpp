// Texture packs: packs drawn by the pack tool read back entry by entry (the
// colour and opacity planes, the opacity as the landscape takes it or
// unchanged), hostile bytes refused with the set left empty, the files under
// a mapped "common:" folder, and the cosmetics store's explosion mask.
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "TexturePackSource.h"
#include "VisualsTestSupport.h"
#include "visuals/Dizudive.h"
#include "visuals/TexturePack.h"

namespace {

std::string Pack(const std::string& description) {
  TexturePackSource source;
  std::string error;
  EXPECT_TRUE(source.Parse(description, &error)) << error;
  return source.Encode();
}

bool ReadInto(TexturePack& pack, const std::string& bytes, TexturePack::eOpacity opacity) {
  return pack.Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), opacity, "test pack");
}

// Two entries with colour: a 4 x 2 tile of one colour whose right column is
// 0xFE opaque, and a 1 x 1 object with its anchor.
const char* const kColourPack =
    "/ two entries\n"
    "Entry = 0 0\n"
    "Width = 4\nHeight = 2\n"
    "Fill = 255 128 8 254\n"
    "Disc = 0 0 1 16 40 200 77\n"
    "Entry = 3 9\n"
    "Width = 1\nHeight = 1\n"
    "Fill = 7 8 9 255\n";

class TexturePackTest : public testing::Test {
 protected:
  void SetUp() override { vistest::StartEngine(); }
};

TEST_F(TexturePackTest, ToolWrittenPackReadsBackEntryByEntry) {
  TexturePack pack;
  ASSERT_TRUE(ReadInto(pack, Pack(kColourPack), TexturePack::eOpacity::kLand));
  ASSERT_EQ(2u, pack.GetEntryCount());
  EXPECT_EQ(0u, pack.GetNoColourPlane());
  const TexturePack::Entry* pTile = pack.GetEntry(0);
  ASSERT_NE(nullptr, pTile);
  EXPECT_EQ(4u, pTile->m_uWidth);
  EXPECT_EQ(2u, pTile->m_uHeight);
  ASSERT_TRUE(pTile->m_pColour && pTile->m_pOpacity);
  // The disc covers pixel (0, 0) only: 16 40 200 in 5 bits each, opacity 77.
  EXPECT_EQ((2u << 10) | (5u << 5) | 25u, pTile->m_pColour[0]);
  EXPECT_EQ(77, pTile->m_pOpacity[0]);
  // Every other pixel 255 128 8, its opacity 0xFE read as 0xFD.
  for (int p = 1; p < 8; ++p) {
    EXPECT_EQ((31u << 10) | (16u << 5) | 1u, pTile->m_pColour[p]) << p;
    EXPECT_EQ(0xFD, pTile->m_pOpacity[p]) << p;
  }
  const TexturePack::Entry* pObject = pack.GetEntry(1);
  ASSERT_NE(nullptr, pObject);
  EXPECT_EQ(3u, pObject->m_uAnchorX);
  EXPECT_EQ(9u, pObject->m_uAnchorY);
  EXPECT_EQ((0u << 10) | (1u << 5) | 1u, pObject->m_pColour[0]);
  EXPECT_EQ(255, pObject->m_pOpacity[0]);
  EXPECT_EQ(nullptr, pack.GetEntry(2));

  // Read unchanged, the 0xFE stays.
  ASSERT_TRUE(ReadInto(pack, Pack(kColourPack), TexturePack::eOpacity::kUnchanged));
  EXPECT_EQ(0xFE, pack.GetEntry(0)->m_pOpacity[1]);
}

TEST_F(TexturePackTest, PackWithoutColourPlanesHoldsOnlyOpacity) {
  TexturePack pack;
  ASSERT_TRUE(ReadInto(pack,
                       Pack("NoColourPlane = 1\nEntry = 1 2\nWidth = 3\nHeight = 3\nFill = 9 9 9 200\n"
                            "Disc = 1 1 1 0 0 0 254\n"),
                       TexturePack::eOpacity::kLand));
  ASSERT_EQ(1u, pack.GetEntryCount());
  EXPECT_EQ(1u, pack.GetNoColourPlane());
  const TexturePack::Entry* pEntry = pack.GetEntry(0);
  EXPECT_EQ(nullptr, pEntry->m_pColour);
  ASSERT_NE(nullptr, pEntry->m_pOpacity);
  // The disc covers the top-left 2 x 2 pixels.
  const uint8_t expected[9] = {0xFD, 0xFD, 200, 0xFD, 0xFD, 200, 200, 200, 200};
  EXPECT_EQ(0, std::memcmp(expected, pEntry->m_pOpacity.get(), 9));
}

std::string U32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
  return s;
}

std::string EntryHeader(uint32_t w, uint32_t h) { return U32(w) + U32(h) + U32(0) + U32(0); }

TEST_F(TexturePackTest, HostileBytesAreRefusedAndLeaveTheSetEmpty) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::string onePixel = EntryHeader(1, 1) + std::string(3, '\x01');
  const Case cases[] = {
      {"empty file", ""},
      {"half a header", std::string("\x01\x00\x00\x00\x00", 5)},
      {"count beyond the file", U32(2) + U32(0) + onePixel},
      {"count near 2^32", U32(0xFFFFFFFFu) + U32(0) + onePixel},
      {"entry header cut short", U32(1) + U32(0) + std::string(12, '\0')},
      {"colour plane cut short", U32(1) + U32(0) + EntryHeader(2, 2) + std::string(11, '\0')},
      {"opacity plane cut short", U32(1) + U32(1) + EntryHeader(4, 4) + std::string(15, '\0')},
      {"pixel count wrapping 32 bits", U32(1) + U32(0) + EntryHeader(0x10000, 0x10000) + std::string(64, '\0')},
      {"pixel count wrapping with the colour bytes",
       U32(1) + U32(0) + EntryHeader(0xFFFFFFFFu, 0xFFFFFFFFu) + std::string(64, '\0')},
      {"zero width", U32(1) + U32(0) + EntryHeader(0, 5) + std::string(16, '\0')},
      {"second entry cut short", U32(2) + U32(0) + onePixel + EntryHeader(1, 1) + std::string(2, '\0')},
  };
  for (const Case& c : cases) {
    TexturePack pack;
    ASSERT_TRUE(ReadInto(pack, Pack(kColourPack), TexturePack::eOpacity::kLand));
    std::string log = vistest::Logged([&] { EXPECT_FALSE(ReadInto(pack, c.bytes, TexturePack::eOpacity::kLand)); });
    EXPECT_NE(std::string::npos, log.find("TexturePack: test pack refused")) << c.what << ": " << log;
    EXPECT_EQ(0u, pack.GetEntryCount()) << c.what;
    EXPECT_EQ(0u, pack.GetNoColourPlane()) << c.what;
    EXPECT_EQ(nullptr, pack.GetEntry(0)) << c.what;
  }
  // The smallest sound packs around them are taken; bytes after the last
  // entry are not read.
  TexturePack pack;
  EXPECT_TRUE(ReadInto(pack, U32(0) + U32(0), TexturePack::eOpacity::kLand));
  EXPECT_EQ(0u, pack.GetEntryCount());
  EXPECT_TRUE(ReadInto(pack, U32(1) + U32(0) + onePixel + "tail", TexturePack::eOpacity::kLand));
  EXPECT_EQ(1u, pack.GetEntryCount());
}

TEST_F(TexturePackTest, LandTexFileReadsFolderAndNameOrLeavesTheSetEmpty) {
  const std::string dir = vistest::MapCommonFolder();
  vistest::WriteFile(dir + "/Landscape/Test/Base.Oru", Pack(kColourPack));
  vistest::WriteFile(dir + "/Landscape/Test/Bad.Oru", U32(3) + U32(0));
  TexturePack pack;
  EXPECT_EQ(&pack, pack.LoadLandTexFile("Base.Oru", "common:/Landscape/Test/"));
  EXPECT_EQ(2u, pack.GetEntryCount());
  EXPECT_EQ(0xFD, pack.GetEntry(0)->m_pOpacity[1]);
  for (const char* pName : {"Missing.Oru", "Bad.Oru"}) {
    std::string log =
        vistest::Logged([&] { EXPECT_EQ(nullptr, pack.LoadLandTexFile(pName, "common:/Landscape/Test/")); });
    EXPECT_NE(std::string::npos, log.find(pName)) << log;
    EXPECT_EQ(0u, pack.GetEntryCount()) << pName;
  }
}

TEST_F(TexturePackTest, ExplosionMaskIsTheLastEntryOfTheExplosionPack) {
  const std::string dir = vistest::MapCommonFolder();
  Dizudive store;
  ASSERT_EQ(&store, Dizudive::c_pTheInstance);
  unsigned int w = 7, h = 7;
  // Nothing loaded: no mask.
  EXPECT_EQ(nullptr, store.GetRandomExplosionMask(w, h));
  EXPECT_EQ(0u, w);
  EXPECT_EQ(0u, h);

  // A pack of no entry gives no mask either.
  vistest::WriteFile(dir + "/Landscape/Explosions.Oru", U32(0) + U32(1));
  store.LoadLandscapePacks();
  w = h = 7;
  EXPECT_EQ(nullptr, store.GetRandomExplosionMask(w, h));
  EXPECT_EQ(0u, w + h);

  vistest::WriteFile(dir + "/Landscape/Explosions.Oru",
                     Pack("NoColourPlane = 1\nEntry = 0 0\nWidth = 2\nHeight = 2\nFill = 0 0 0 9\n"
                          "Entry = 0 0\nWidth = 3\nHeight = 2\nFill = 0 0 0 254\n"));
  store.LoadLandscapePacks();
  const uint8_t* pMask = store.GetRandomExplosionMask(w, h);
  ASSERT_NE(nullptr, pMask);
  EXPECT_EQ(3u, w);
  EXPECT_EQ(2u, h);
  // The store reads the opacity unchanged.
  for (int p = 0; p < 6; ++p) EXPECT_EQ(0xFE, pMask[p]) << p;

  // A bad pack in its place empties the slot.
  vistest::WriteFile(dir + "/Landscape/Explosions.Oru", U32(1) + U32(1) + EntryHeader(3, 2));
  vistest::Logged([&] { store.LoadLandscapePacks(); });
  EXPECT_EQ(nullptr, store.GetRandomExplosionMask(w, h));
}

TEST_F(TexturePackTest, InstalledExplosionPackHoldsACraterMask) {
  std::ifstream in(std::string(ZYM_INSTALLED_COMMON_DIR) + "/Landscape/Explosions.Oru", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TexturePack pack;
  ASSERT_TRUE(ReadInto(pack, bytes, TexturePack::eOpacity::kUnchanged));
  ASSERT_GT(pack.GetEntryCount(), 0u);
  const TexturePack::Entry* pMask = pack.GetEntry(pack.GetEntryCount() - 1);
  // The centre is cut, the corners are not.
  const uint32_t w = pMask->m_uWidth, h = pMask->m_uHeight;
  EXPECT_GT(pMask->m_pOpacity[(h / 2) * w + w / 2], 8);
  EXPECT_LE(pMask->m_pOpacity[0], 8);
  EXPECT_LE(pMask->m_pOpacity[w * h - 1], 8);
}

}  // namespace
