// Words on placeholder pictures: templates take the texts of the game's
// table as the game looks them up, and the words are drawn centred, light
// letters over a dark outline, as large as fit; what cannot be drawn is
// refused with the reason. A list's image with words is drawn through the
// painter, and a list with words but nothing to draw them is refused.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "ImageList.h"
#include "TestDataPaths.h"
#include "TextPainter.h"
#include "TgaImage.h"

namespace {

const std::string kFace = std::string(ZYM_FACE_DIR) + "/DejaVuSans-Bold.ttf";

const char kTable[] =
    "# a comment\n"
    "FEText.Hole\tHole\n"
    "FEText.Course.England\tBritannia\n"
    "PCText.Go\tPress a key\n"
    "Text.Go\tPress a button\n"
    "Text.Lines\tTwo\\nlines\n";

TEST(TextPainter, TemplatesTakeTheTablesTexts) {
  TextPainter painter;
  std::string error;
  ASSERT_TRUE(painter.ReadTable(kTable, &error)) << error;
  struct Case {
    const char* words;
    const char* text;
  } cases[] = {
      {"{FEText.Course.England} {FEText.Hole} 1", "Britannia Hole 1"},
      {"plain words", "plain words"},
      {"{Text.Go}!", "Press a key!"},
      {"{Text.Lines}", "Two lines"},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_TRUE(painter.Expand(c.words, &text, &error)) << c.words << ": " << error;
    EXPECT_EQ(c.text, text);
  }
  for (const char* pBad : {"{No.Such.Key}", "{FEText.Hole", "{}", "{FEText.Hole} {Missing}"}) {
    std::string text = "kept";
    EXPECT_FALSE(painter.Expand(pBad, &text, &error)) << pBad;
    EXPECT_EQ("kept", text);
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(painter.Expand(std::string(201, 'a'), nullptr, &error));
  EXPECT_FALSE(painter.ReadTable("Key without a tab\n", &error));
  EXPECT_NE(std::string::npos, error.find("line 1")) << error;
}

// The texels that differ from the plain colour, and their extent.
struct Ink {
  uint32_t changed = 0, light = 0, dark = 0;
  uint32_t left = ~0u, right = 0, top = ~0u, bottom = 0;
};

Ink InkOf(const TgaImage& image, uint32_t plain) {
  Ink ink;
  for (uint32_t y = 0; y < image.GetHeight(); ++y)
    for (uint32_t x = 0; x < image.GetWidth(); ++x) {
      const uint32_t p = image.GetPixel(x, y);
      if (p == plain) continue;
      ++ink.changed;
      const uint32_t r = p >> 24, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
      if (r > 230 && g > 230 && b > 230) ++ink.light;
      if (r < 60 && g < 60 && b < 60) ++ink.dark;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

TEST(TextPainter, WordsAreDrawnCentredLightOverADarkOutline) {
  TextPainter painter;
  std::string error;
  ASSERT_TRUE(painter.OpenFace(kFace, &error)) << error;
  const uint32_t plain = 0x5AAA3CFFu;
  TgaImage image;
  ASSERT_TRUE(image.MakePlain(256, 64, plain));
  ASSERT_TRUE(painter.Paint(image, "Birdie!", &error)) << error;
  const Ink ink = InkOf(image, plain);
  EXPECT_GT(ink.light, 200u);
  EXPECT_GT(ink.dark, 100u);
  // Centred both ways, within a texel or two, and inside the picture's
  // edges.
  EXPECT_LE(std::abs(int(ink.left) - int(255 - ink.right)), 3) << ink.left << " " << ink.right;
  EXPECT_LE(std::abs(int(ink.top) - int(63 - ink.bottom)), 8) << ink.top << " " << ink.bottom;
  EXPECT_GT(ink.left, 0u);
  EXPECT_LT(ink.right, 255u);
  // The letters take at most two thirds of the height.
  EXPECT_LE(ink.bottom - ink.top, 64u * 2 / 3 + 2 * TextPainter::kOutline + 1);
  // The picture stays opaque.
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 256; ++x) ASSERT_EQ(0xFFu, image.GetPixel(x, y) & 0xFF);

  // A long line is drawn smaller, to fit; a line that cannot fit at the
  // smallest size, a character the face lacks, and no face are refused.
  TgaImage wide;
  ASSERT_TRUE(wide.MakePlain(256, 64, plain));
  ASSERT_TRUE(painter.Paint(wide, "Britannia Hole 18 of the course", &error)) << error;
  const Ink long_ = InkOf(wide, plain);
  EXPECT_LT(long_.bottom - long_.top, ink.bottom - ink.top);
  // Fitted to a width narrower than the image (a banner's body between
  // its tails), the words stay inside it, centred.
  TgaImage banner;
  ASSERT_TRUE(banner.MakePlain(256, 64, plain));
  ASSERT_TRUE(painter.Paint(banner, "In the drink!", &error, 200)) << error;
  const Ink body = InkOf(banner, plain);
  EXPECT_GE(body.left, 28u) << body.left;
  EXPECT_LE(body.right, 227u) << body.right;
  EXPECT_LE(std::abs(int(body.left) - int(255 - body.right)), 3) << body.left << " " << body.right;
  TgaImage free;
  ASSERT_TRUE(free.MakePlain(256, 64, plain));
  ASSERT_TRUE(painter.Paint(free, "In the drink!", &error)) << error;
  EXPECT_LT(InkOf(free, plain).left, 28u) << "without the width the words spread over the tails";
  TgaImage small;
  ASSERT_TRUE(small.MakePlain(16, 8, plain));
  EXPECT_FALSE(painter.Paint(small, "Birdie!", &error));
  EXPECT_NE(std::string::npos, error.find("does not fit")) << error;
  EXPECT_FALSE(painter.Paint(image, "\xEE\x80\x80", &error));
  EXPECT_FALSE(painter.Paint(image, "bad \xC3", &error));
  EXPECT_FALSE(painter.Paint(image, "", &error));
  TextPainter faceless;
  EXPECT_FALSE(faceless.Paint(image, "Birdie!", &error));
  EXPECT_FALSE(faceless.OpenFace("/no/such/face.ttf", &error));
}

TEST(TextPainter, AListsWordsAreDrawnOnItsImagesThroughThePainter) {
  ImageList list;
  std::string error;
  ASSERT_TRUE(
      list.Parse("Folders = A\n"
                 "Image = 128 32 10 20 30 255 plain.tga\n"
                 "Image = 128 32 10 20 30 255 worded.tga\n"
                 "Text = {FEText.Hole} 7\n",
                 &error))
      << error;
  ASSERT_EQ(2u, list.GetImages().size());
  EXPECT_EQ("", list.GetImages()[0].words);
  EXPECT_EQ("{FEText.Hole} 7", list.GetImages()[1].words);
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("textpainter-" + std::to_string(getpid()));
  std::vector<std::string> written;
  // Nothing to draw the words with: refused, naming the image's line.
  EXPECT_FALSE(list.WriteAll(root.string(), &written, &error));
  EXPECT_NE(std::string::npos, error.find("line 3")) << error;
  TextPainter painter;
  ASSERT_TRUE(painter.ReadTable(kTable, &error) && painter.OpenFace(kFace, &error)) << error;
  std::vector<std::string> drawn;
  ASSERT_TRUE(list.WriteAll(root.string(), &written, &error,
                            [&](TgaImage& image, const ImageList::Entry& entry, std::string* pError) {
                              std::string text;
                              drawn.push_back(entry.path);
                              return painter.Expand(entry.words, &text, pError) && painter.Paint(image, text, pError);
                            }))
      << error;
  EXPECT_EQ((std::vector<std::string>{"worded.tga"}), drawn);
  EXPECT_EQ(2u, written.size());
  std::filesystem::remove_all(root);
  // Words for no image, twice, empty or too long are refused.
  for (const char* pBad : {"Folders = A\nText = early\nImage = 1 1 1 2 3 4 a.tga\n",
                           "Folders = A\nImage = 1 1 1 2 3 4 a.tga\nText = one\nText = two\n",
                           "Folders = A\nImage = 1 1 1 2 3 4 a.tga\nText =   \n"}) {
    ImageList bad;
    EXPECT_FALSE(bad.Parse(pBad, &error)) << pBad;
    EXPECT_NE(std::string::npos, error.find("Text")) << error;
  }
  ImageList tooLong;
  EXPECT_FALSE(tooLong.Parse("Folders = A\nImage = 1 1 1 2 3 4 a.tga\nText = " + std::string(201, 'w') + "\n", &error));
}

}  // namespace
