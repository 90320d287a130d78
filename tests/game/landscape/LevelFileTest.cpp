// Level files: a painted level written by the engine's archive writer loads
// from the level folder and from a stream, with its mask following the
// image alpha and its tiles byte for byte; a loaded level snapshots, takes
// paint and restores exactly; damaged level files are refused with an
// error naming the file. Pasting 16-bit images (clipping, mirroring, the
// only-into-empty and erase forms), clearing rectangles and the stored
// region slots.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "LandscapeTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XMemoryStream.h"
#include "XS/XOglTextureMap.h"
#include "XS/XSimpleShader.h"

using landtest::Fill;
using landtest::ImageBytes;
using landtest::kRock;
using landtest::Logged;
using landtest::MakeLandscape;
using landtest::Settle;

namespace {

using Bytes = std::vector<uint8_t>;

// The casts are unchecked, so the level must hold simple shaders with a texture map in stage 0, as
// the ones from MakeLandscape do. The result is the level's own image, which is how a change to it
// reaches the archive written afterwards.
XImage* TileImage(XPCBitmapLandscape* pLevel, uint32_t tile) {
  XSimpleShader* pShader = static_cast<XSimpleShader*>(pLevel->GetImageChunks()[tile]);
  return static_cast<XOglTextureMap*>(pShader->GetTextureStages()[0])->GetTexture();
}

// Gives each test a folder of its own under /tmp, used as the level folder. Write records the
// files it creates so that TearDown can delete them before the folder; a file put there in another
// way must be added to m_Files, or rmdir fails and leaves the folder behind.
class LevelFile : public testing::Test {
 protected:
  void SetUp() override {
    landtest::StartEngine();
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/zymlevels.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_Folder = pattern;
  }
  void TearDown() override {
    for (const std::string& f : m_Files) std::remove(f.c_str());
    rmdir(m_Folder.c_str());
  }
  void Write(const std::string& name, const std::string& bytes) {
    const std::string path = m_Folder + "/" + name + ".qap";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    m_Files.push_back(path);
  }
  std::unique_ptr<PCLandscape> Empty() {
    auto land = std::make_unique<PCLandscape>();
    land->SetBaseWorldUnitsPerPixel(0.24f);
    land->SetPaths(m_Folder.c_str(), "", "");
    return land;
  }
  std::string m_Folder;
  std::vector<std::string> m_Files;
};

// A painted 1280 x 640 level: rock with an alpha-253 layer (no land), an
// alpha-254 layer (land) and a cave.
std::unique_ptr<PCLandscape> PaintedLevel() {
  // 1280 x 640 pixels make 10 x 5 tiles of 128. Later fills overwrite earlier ones, so the cave
  // has to come after the rock it is cut from.
  auto land = MakeLandscape(1280, 640);
  Fill(*land, 0, 300, 1280, 640, kRock);
  Fill(*land, 0, 290, 1280, 300, XColor4ub{1, 2, 3, 253});
  Fill(*land, 200, 250, 500, 290, XColor4ub{4, 5, 6, 254});
  Fill(*land, 600, 400, 800, 500, XColor4ub{0, 0, 0, 0});
  // Puts single pixels on both sides of the land limit into the rock of row 350: x = 511 gets
  // alpha 255 and x = 1022 gets 254, which are land, while the other pixels written here, such as
  // x = 7 with alpha 7, are not.
  for (int32_t x = 0; x < 1280; x += 7) land->SetImagePixel(x, 350, XColor4ub{(uint8_t)x, 9, 9, (uint8_t)(x % 256)});
  return land;
}

TEST_F(LevelFile, ArchivedLevelLoadsWithTheMaskOfItsAlpha) {
  auto source = PaintedLevel();
  Write("Unlock1", landtest::Archive(source->GetLevelContainer()));
  auto land = Empty();
  bool bLoaded = false;
  Logged([&] { bLoaded = land->CreateLevel("Unlock1", "NewLandscape", nullptr); });
  ASSERT_TRUE(bLoaded);
  EXPECT_EQ(1280, land->GetImageWidth());
  EXPECT_EQ(640, land->GetImageHeight());
  EXPECT_EQ(ImageBytes(*source), ImageBytes(*land));
  ASSERT_EQ(50u, land->GetLevelContainer()->GetGeometryChunks().GetCount());
  Settle(*land);
  for (int32_t row = 0; row < 640; ++row)
    for (int32_t x = 0; x < 1280; ++x)
      ASSERT_EQ(land->GetImagePixel(x, row).a > 253, land->GetLandAt(x, row) != 0) << x << "," << row;

  // Snapshot, craters, restore: mask and image come back exactly.
  Bytes mask(land->GetMaskSize());
  // Snapshot gets a buffer of the full mask size and answers the packed size; the resize keeps
  // just those bytes, and Restore is later given exactly that length.
  mask.resize(land->Snapshot(mask.data(), (uint32_t)mask.size(), 0));
  // What the restore's sync makes of the level: pixels that are not land
  // lose their alpha.
  Bytes image = ImageBytes(*land);
  // Byte 3 of each four-byte pixel is the alpha. Only that byte is zeroed, so the layer painted
  // {1, 2, 3, 253} is expected back as {1, 2, 3, 0}, with its colour kept.
  for (size_t i = 3; i < image.size(); i += 4)
    if (image[i] <= 253) image[i] = 0;
  std::vector<uint32_t> words;
  for (uint32_t c = 0; c < land->GetChunkCount(); ++c)
    for (uint32_t r = 0; r < 16; ++r) words.push_back(land->GetMaskWord(c, r));
  for (int i = 0; i < 5; ++i) land->Explosion(30.0f + 50.0f * (float)i, 80.0f, 8.0f, 0);
  Settle(*land);
  ASSERT_EQ(1u, land->Restore(mask.data(), (uint32_t)mask.size(), 0, true));
  std::vector<uint32_t> back;
  for (uint32_t c = 0; c < land->GetChunkCount(); ++c)
    for (uint32_t r = 0; r < 16; ++r) back.push_back(land->GetMaskWord(c, r));
  EXPECT_EQ(words, back);
  EXPECT_EQ(image, ImageBytes(*land));
}

TEST_F(LevelFile, ZippedLevelsComeAsStreams) {
  auto source = PaintedLevel();
  const std::string bytes = landtest::Archive(source->GetLevelContainer());
  ZymPtr<XMemoryStream> pStream(ZymCreate<XMemoryStream>());
  ASSERT_EQ(ZYM_OK, pStream->Open(reinterpret_cast<const uint8_t*>(bytes.data()), (uint32_t)bytes.size()));
  auto land = Empty();
  bool bLoaded = false;
  // No file of this name is in the folder, so the load can succeed only through the stream.
  Logged([&] { bLoaded = land->CreateLevelB("NotOnDisc", "NewLandscape", pStream.Get()); });
  ASSERT_TRUE(bLoaded);
  EXPECT_EQ(ImageBytes(*source), ImageBytes(*land));
}

TEST_F(LevelFile, DamagedLevelsAreRefusedNamingTheFile) {
  struct Case {
    const char* name;
    std::function<void(XPCBitmapLandscape*)> damage;
  };
  const Case cases[] = {
      {"ZeroWidth", [](XPCBitmapLandscape* p) { p->SetWidth(0); }},
      {"OddHeight", [](XPCBitmapLandscape* p) { p->SetHeight(200); }},
      {"TooManyTiles",
       [](XPCBitmapLandscape* p) {
         // 482 columns by one row: both sizes stay multiples of 128, unlike the 200 of OddHeight,
         // but the grid is far larger than the four tiles the 256 x 256 source holds.
         p->SetWidth(128 * 482);
         p->SetHeight(128);
       }},
      {"ShaderMissing", [](XPCBitmapLandscape* p) { p->GetImageChunks().Edit(3); }},
      {"SmallTile", [](XPCBitmapLandscape* p) { TileImage(p, 1)->SetWidth(64); }},
      {"WrongFormat", [](XPCBitmapLandscape* p) { TileImage(p, 0)->SetFormat(kImageFormat_R5G6B5); }},
      {"LongTile", [](XPCBitmapLandscape* p) { TileImage(p, 2)->GetData().Edit(65540); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = MakeLandscape(256, 256);
    c.damage(source->GetLevelContainer());
    Write(c.name, landtest::Archive(source->GetLevelContainer()));
    auto land = Empty();
    bool bLoaded = true;
    const std::string log = Logged([&] { bLoaded = land->CreateLevelB(c.name, "NewLandscape", nullptr); });
    EXPECT_FALSE(bLoaded);
    EXPECT_NE(std::string::npos, log.find(m_Folder + "/" + c.name + ".qap")) << log;
    EXPECT_EQ(nullptr, land->GetLevelContainer());
    EXPECT_FALSE(land->HasCollisionMap());
  }
  // Not a landscape at all, and no file.
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  // A well-formed archive whose root is not a level; Garbage is no archive at all, and Missing is
  // never written.
  Write("Image", landtest::Archive(pImage.Get()));
  Write("Garbage", std::string("not an archive"));
  for (const char* name : {"Image", "Garbage", "Missing"}) {
    SCOPED_TRACE(name);
    auto land = Empty();
    bool bLoaded = true;
    const std::string log = Logged([&] { bLoaded = land->CreateLevelB(name, "NewLandscape", nullptr); });
    EXPECT_FALSE(bLoaded);
    EXPECT_NE(std::string::npos, log.find(m_Folder + "/" + name + ".qap")) << log;
  }
}

// ---- Pasting

constexpr uint16_t Opaque(uint16_t r, uint16_t g, uint16_t b) { return (uint16_t)(0x8000 | r << 10 | g << 5 | b); }

// Five-bit channels become bytes by multiplying by 8, so 31 gives 248 and not 255, and the low
// five bits go to the first byte. Opaque(1, 2, 3) with alpha 254 becomes {24, 16, 8, 254}.
XColor4ub Painted(uint16_t p, uint8_t alpha) {
  return XColor4ub{(uint8_t)((p & 31) * 8), (uint8_t)(((p >> 5) & 31) * 8), (uint8_t)(((p >> 10) & 31) * 8), alpha};
}

bool Same(XColor4ub a, XColor4ub b) { return std::memcmp(&a, &b, 4) == 0; }

TEST(Pasting, ClipsToTheCropAndSkipsSourceColumns) {
  auto land = MakeLandscape(2560, 1280);
  std::vector<uint16_t> row(20);
  for (uint16_t i = 0; i < 20; ++i) row[i] = Opaque(i, 31 - i, 3);
  const int32_t crop[4] = {0, 0, 2560, 1280};
  // Starting at x = -10 drops source columns 0 to 9: column 10 lands on x = 0 and column 19 on x =
  // 9, so x = 10 keeps the blank alpha 0.
  land->PasteImageData(-10, 0, row.data(), 20, 1, 20, crop, false, false, false);
  for (int32_t x = 0; x < 10; ++x) EXPECT_TRUE(Same(Painted(row[10 + x], 254), land->GetImagePixel(x, 0))) << x;
  EXPECT_EQ(0, land->GetImagePixel(10, 0).a);
  // Without a crop only rows 0 to 511 are written.
  land->PasteImageData(5, 600, row.data(), 20, 1, 20, nullptr, false, false, false);
  land->PasteImageData(5, 511, row.data(), 20, 1, 20, nullptr, false, false, false);
  EXPECT_EQ(0, land->GetImagePixel(5, 600).a);
  EXPECT_TRUE(Same(Painted(row[0], 254), land->GetImagePixel(5, 511)));
  // The paste marks the mask stale: the pixels become land at the update.
  Settle(*land);
  EXPECT_NE(0u, land->GetLandAt(3, 0));
  // Rows skipped at a crop top; a paste across four tiles; a paste past the
  // image's edge stops at the tile grid.
  std::vector<uint16_t> block(300 * 300);
  for (size_t i = 0; i < block.size(); ++i) block[i] = Opaque((uint16_t)(i % 32), (uint16_t)(i / 300 % 32), 1);
  const int32_t cropTop[4] = {0, 200, 2560, 1280};
  // The crop's order is left, top, right, bottom. Destination rows 100 to 199 are skipped without
  // shifting the source, so pixel (150, 250) still comes from source column 50, row 150.
  land->PasteImageData(100, 100, block.data(), 300, 300, 300, cropTop, false, false, false);
  EXPECT_EQ(0, land->GetImagePixel(150, 199).a);
  EXPECT_TRUE(Same(Painted(block[(size_t)(250 - 100) * 300 + 50], 254), land->GetImagePixel(150, 250)));
  EXPECT_TRUE(Same(Painted(block[(size_t)299 * 300 + 299], 254), land->GetImagePixel(399, 399)));
  land->PasteImageData(2400, 1200, block.data(), 300, 300, 300, crop, false, false, false);
  EXPECT_TRUE(Same(Painted(block[(size_t)79 * 300 + 159], 254), land->GetImagePixel(2559, 1279)));
}

TEST(Pasting, FormsAndFlags) {
  auto land = MakeLandscape(256, 128);
  const uint16_t a = Opaque(1, 2, 3), b = Opaque(4, 5, 6), c = Opaque(7, 8, 9), clear = 0x1234;
  const uint16_t row[4] = {a, b, c, clear};
  const int32_t crop[4] = {0, 0, 256, 128};
  land->PasteImageDataMirrored(0, 0, row, nullptr, 3, 1, 3, crop, false, false, false);
  EXPECT_TRUE(Same(Painted(c, 254), land->GetImagePixel(0, 0)));
  EXPECT_TRUE(Same(Painted(b, 254), land->GetImagePixel(1, 0)));
  EXPECT_TRUE(Same(Painted(a, 254), land->GetImagePixel(2, 0)));
  // Transparent source pixels change nothing.
  land->SetImagePixel(3, 0, XColor4ub{7, 7, 7, 77});
  land->PasteImageData(0, 0, row, 4, 1, 4, crop, false, false, false);
  EXPECT_TRUE(Same(XColor4ub{7, 7, 7, 77}, land->GetImagePixel(3, 0)));

  // Destination (9, 9, 9, alpha) under an opaque pixel, for each form.
  struct Case {
    bool bMirrored, bOnlyIntoEmpty, bErase;
    uint8_t alpha;
    XColor4ub expected;
  };
  const XColor4ub pa = Painted(a, 254);
  // Only-into-empty leaves a destination with alpha 100 alone, whatever the other flags. Erase
  // differs by form: the plain one alone turns {9, 9, 9, 100} into {9, 9, 9, 0}, while the
  // mirrored one clears the colour too. With both flags and a destination alpha of 0, either form
  // gives {0, 0, 0, 0}.
  const Case cases[] = {
      {false, false, false, 100, pa},
      {false, true, false, 100, {9, 9, 9, 100}},
      {false, true, false, 0, pa},
      {false, false, true, 100, {9, 9, 9, 0}},
      {false, true, true, 100, {9, 9, 9, 100}},
      {false, true, true, 0, {0, 0, 0, 0}},
      {true, false, false, 100, pa},
      {true, true, false, 100, {9, 9, 9, 100}},
      {true, true, false, 0, pa},
      {true, false, true, 100, {0, 0, 0, 0}},
      {true, true, true, 100, {9, 9, 9, 100}},
      {true, true, true, 0, {0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.bMirrored << k.bOnlyIntoEmpty << k.bErase << (int)k.alpha);
    // Set afresh for each case, since the paste before may have changed the pixel. With a
    // one-pixel source mirroring moves nothing, so both forms are checked at the same position.
    land->SetImagePixel(50, 50, XColor4ub{9, 9, 9, k.alpha});
    if (k.bMirrored)
      land->PasteImageDataMirrored(50, 50, &a, nullptr, 1, 1, 1, crop, k.bOnlyIntoEmpty, k.bErase, false);
    else
      land->PasteImageData(50, 50, &a, 1, 1, 1, crop, k.bOnlyIntoEmpty, k.bErase, false);
    EXPECT_TRUE(Same(k.expected, land->GetImagePixel(50, 50)));
  }
}

TEST(Pasting, ClearRectangleClampsToTheImage) {
  auto land = MakeLandscape(256, 128);
  Fill(*land, 0, 0, 256, 128, kRock);
  Settle(*land);
  // Right and bottom edges are exclusive. Clamped, this rectangle clears columns and rows 0 to 2,
  // which is 9 pixels; the second has equal left and right edges and clears nothing; the third
  // clears columns 250 to 255 of rows 120 to 127, which is 6 x 8 = 48.
  const int32_t corner[4] = {-5, -5, 3, 3};
  land->ClearRectangle(corner, false);
  const int32_t empty[4] = {10, 10, 10, 20};
  land->ClearRectangle(empty, false);
  const int32_t past[4] = {250, 120, 400, 400};
  land->ClearRectangle(past, false);
  Settle(*land);
  int cleared = 0;
  for (int32_t row = 0; row < 128; ++row)
    for (int32_t x = 0; x < 256; ++x) {
      const bool bCleared = (x < 3 && row < 3) || (x >= 250 && row >= 120);
      cleared += bCleared;
      ASSERT_TRUE(Same(bCleared ? XColor4ub{0, 0, 0, 0} : kRock, land->GetImagePixel(x, row))) << x << "," << row;
      ASSERT_EQ(!bCleared, land->GetLandAt(x, row) != 0) << x << "," << row;
    }
  EXPECT_EQ(9 + 6 * 8, cleared);
}

TEST(StoredRegions, EdgesOnTileBoundariesAndFirstCopiesKept) {
  auto land = MakeLandscape(1280, 640);
  // The far edges count as touched: 128 is the first pixel of the next tile, so column 1 and row 1
  // are stored too, which in a grid 10 tiles wide makes tiles 0, 1, 10 and 11.
  land->StoreRegion(0, 0, 128, 128, 1);
  for (uint32_t tile = 0; tile < land->GetTileCount(); ++tile)
    EXPECT_EQ(tile == 0 || tile == 1 || tile == 10 || tile == 11, land->GetStoredRegion(1, tile) != nullptr) << tile;
  // Paint, store again (the first copy stays), paint more, restore.
  Fill(*land, 0, 0, 20, 20, kRock);
  // Set 1 already holds tile 0 from before the rock was painted, and this call must not replace
  // it: a newer copy would bring back alpha 255 at (5, 5) instead of the 0 expected below.
  land->StoreRegion(0, 0, 10, 10, 1);
  Fill(*land, 0, 0, 40, 40, XColor4ub{1, 1, 1, 255});
  land->RestoreRegions(1);
  EXPECT_EQ(0, land->GetImagePixel(5, 5).a);
  EXPECT_EQ(0, land->GetImagePixel(30, 30).a);
  EXPECT_NE(nullptr, land->GetStoredRegion(1, 0)) << "slots stay occupied";
  // Tiles past the grid are not stored.
  land->StoreImageChunk(50, 1);
  land->StoreImageChunk(480, 2);
  EXPECT_EQ(nullptr, land->GetStoredRegion(1, 50));
  EXPECT_EQ(nullptr, land->GetStoredRegion(2, 480));
}

}  // namespace
