// Images drawn from their descriptions: the engine's TGA reader decodes the
// installed ball skin to the described pixels (top row first, alpha kept);
// discs cover the pixels whose centres lie within their radius; a picture
// laid over an image mixes as straight alpha does; malformed descriptions
// are refused.
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "TgaImage.h"
#include "XBase/IXStream.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymPtr.h"
#include "gli/gli_tga.h"

namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Free {
  void operator()(gliGenericImage* p) const { gliFree(p); }
};

TEST(TgaImage, TheInstalledBallSkinDecodesToItsDescription) {
  TgaImage image;
  std::string error;
  ASSERT_TRUE(image.Parse(ReadWhole(std::string(ZYM_IMAGE_DESCRIPTION_DIR) + "/Cust/Balls/Small/ball001.txt"), &error))
      << error;
  std::string file = ReadWhole(std::string(ZYM_INSTALLED_COMMON_DIR) + "/Cust/Balls/Small/ball001.tga");
  ASSERT_EQ(image.Encode(), file);
  ZymPtr<IXStream> stream(ZymCreateMemoryStream(reinterpret_cast<uint8_t*>(file.data()), (uint32_t)file.size()));
  std::unique_ptr<gliGenericImage, Free> decoded(gliReadTGA(stream, "ball001", 1));
  ASSERT_NE(nullptr, decoded) << gliError;
  ASSERT_EQ((int32_t)image.GetWidth(), decoded->width);
  ASSERT_EQ((int32_t)image.GetHeight(), decoded->height);
  ASSERT_EQ(4, decoded->components);
  ASSERT_EQ(kGliFormat_BGRA, decoded->format);
  for (uint32_t y = 0; y < image.GetHeight(); ++y)
    for (uint32_t x = 0; x < image.GetWidth(); ++x) {
      const uint8_t* p = decoded->pixels + ((size_t)y * image.GetWidth() + x) * 4;
      const uint32_t rgba = (uint32_t)p[2] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[0] << 8 | p[3];
      ASSERT_EQ(image.GetPixel(x, y), rgba) << x << "," << y;
    }
  // The skin is a ball: opaque in the middle, clear in the corners.
  EXPECT_EQ(255u, image.GetPixel(16, 16) & 0xFF);
  EXPECT_EQ(0u, image.GetPixel(0, 0) & 0xFF);
}

TEST(TgaImage, DiscsCoverThePixelsWithinTheirRadius) {
  TgaImage image;
  std::string error;
  ASSERT_TRUE(image.Parse("Width = 8\nHeight = 4\nFill = 1 2 3 4\nDisc = 2 2 1 9 9 9 255\n", &error)) << error;
  // Centre (2, 2), radius 1: the pixel centres (1.5 or 2.5, 1.5 or 2.5) lie
  // within, (0.5, 1.5) and (3.5, 2.5) do not.
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 8; ++x) {
      const bool bIn = (x == 1 || x == 2) && (y == 1 || y == 2);
      EXPECT_EQ(bIn ? 0x090909FFu : 0x01020304u, image.GetPixel(x, y)) << x << "," << y;
    }
  const std::string bytes = image.Encode();
  ASSERT_EQ(18u + 8 * 4 * 4, bytes.size());
  EXPECT_EQ(2, bytes[2]);
  EXPECT_EQ(8, bytes[12]);
  EXPECT_EQ(4, bytes[14]);
  EXPECT_EQ(32, bytes[16]);
  EXPECT_EQ(0x28, bytes[17]);
}

// Each pixel of a picture over each pixel beneath, against the "over" of
// straight-alpha colours worked out in floating point: the result's cover
// is a + b (1 - a), its colour the two colours weighed by a and b (1 - a).
TEST(TgaImage, APictureLaidOverMixesAsStraightAlphaDoes) {
  struct Case {
    uint32_t below;
    uint8_t picture[4];
  };
  const Case cases[] = {
      {0x204060FFu, {200, 100, 0, 255}},   // opaque over opaque: the picture
      {0x204060FFu, {200, 100, 0, 0}},     // clear over opaque: what lay there
      {0x00000000u, {200, 100, 50, 128}},  // over clear: the picture as it is
      {0x000000FFu, {255, 255, 255, 51}},  // a fifth of white over black
      {0x0000FF80u, {255, 0, 0, 128}},     // half over half
      {0x10E0307Fu, {90, 20, 240, 200}},
  };
  TgaImage image;
  ASSERT_TRUE(image.MakePlain(uint32_t(std::size(cases)), 1, 0));
  std::vector<uint8_t> picture;
  for (const Case& c : cases) picture.insert(picture.end(), c.picture, c.picture + 4);
  // The pixels beneath, set through a plain image per case.
  std::vector<uint32_t> result;
  for (size_t i = 0; i < std::size(cases); ++i) {
    TgaImage one;
    ASSERT_TRUE(one.MakePlain(1, 1, cases[i].below));
    ASSERT_TRUE(one.DrawOver(std::vector<uint8_t>(picture.begin() + i * 4, picture.begin() + i * 4 + 4)));
    result.push_back(one.GetPixel(0, 0));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    const double a = c.picture[3] / 255.0, b = (c.below & 0xFF) / 255.0;
    const double cover = a + b * (1.0 - a);
    EXPECT_NEAR(cover * 255.0, double(result[i] & 0xFF), 1.0);
    if (cover == 0.0) continue;
    for (int k = 0; k < 3; ++k) {
      const double top = c.picture[k], under = (c.below >> (24 - 8 * k)) & 0xFF;
      const double want = (top * a + under * b * (1.0 - a)) / cover;
      EXPECT_NEAR(want, double((result[i] >> (24 - 8 * k)) & 0xFF), 1.0) << "channel " << k;
    }
  }
  // A picture of another size leaves the image alone.
  EXPECT_FALSE(image.DrawOver(std::vector<uint8_t>(picture.begin(), picture.end() - 4)));
  EXPECT_EQ(0u, image.GetPixel(0, 0));
}

// A picture laid over a rectangle covers that rectangle alone, row for row;
// one of the wrong size, or a rectangle reaching outside the image, leaves
// the image alone.
TEST(TgaImage, APictureLaidOverARectangleCoversItAlone) {
  TgaImage image;
  ASSERT_TRUE(image.MakePlain(4, 3, 0x102030FFu));
  // Two by two: red, clear; green, blue.
  const std::vector<uint8_t> part = {255, 0, 0, 255, 9, 9, 9, 0, 0, 255, 0, 255, 0, 0, 255, 255};
  ASSERT_TRUE(image.DrawOver(part, 1, 1, 2, 2));
  const uint32_t o = 0x102030FFu;
  const uint32_t want[3][4] = {{o, o, o, o}, {o, 0xFF0000FFu, o, o}, {o, 0x00FF00FFu, 0x0000FFFFu, o}};
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(want[y][x], image.GetPixel(x, y)) << x << " " << y;
  TgaImage again;
  ASSERT_TRUE(again.MakePlain(4, 3, o));
  const uint32_t outside[][4] = {{3, 1, 2, 2}, {1, 2, 2, 2}, {0xFFFFFFFFu, 0, 2, 2}, {0, 0xFFFFFFFEu, 2, 2}};
  for (const auto& at : outside) EXPECT_FALSE(again.DrawOver(part, at[0], at[1], at[2], at[3]));
  EXPECT_FALSE(again.DrawOver(part, 0, 0, 2, 1));
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(o, again.GetPixel(x, y));
}

TEST(TgaImage, MalformedDescriptionsAreRefused) {
  struct Case {
    const char* name;
    const char* text;
    const char* complaint;
  };
  const Case cases[] = {
      {"NoSize", "Fill = 1 2 3 4\n", "must come first"},
      {"NoHeight", "Width = 4\n", "Width and Height are needed"},
      {"ZeroWidth", "Width = 0\nHeight = 4\n", "1 to 4096"},
      {"TooTall", "Width = 4\nHeight = 4097\n", "1 to 4096"},
      {"SizeAfterDrawing", "Width = 4\nHeight = 4\nFill = 1 2 3 4\nWidth = 8\n", "before the drawing"},
      {"ColourTooBig", "Width = 4\nHeight = 4\nFill = 1 2 256 4\n", "0 to 255"},
      {"FillShort", "Width = 4\nHeight = 4\nFill = 1 2 3\n", "Fill takes"},
      {"DiscLong", "Width = 4\nHeight = 4\nDisc = 1 1 1 1 2 3 4 5\n", "Disc takes"},
      {"Negative", "Width = 4\nHeight = 4\nDisc = -1 1 1 1 2 3 4\n", "Disc takes"},
      {"UnknownKey", "Width = 4\nHeight = 4\nRing = 1\n", "unknown key"},
      {"NoEquals", "Width 4\n", "key = value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TgaImage image;
    std::string error;
    EXPECT_FALSE(image.Parse(c.text, &error));
    EXPECT_NE(std::string::npos, error.find(c.complaint)) << error;
  }
}

}  // namespace
