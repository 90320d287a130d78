// Image lists: every listed image is written into every folder and reads
// back through the engine's TGA reader with its size and colour; pictures
// and words are drawn over it in that order; the project's installed lists
// match their sources; malformed or unsafe lines are refused with their
// line number.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "ImageList.h"
#include "TestDataPaths.h"
#include "TgaImage.h"
#include "XBase/IXStream.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymPtr.h"
#include "gli/gli_tga.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps "\r\n" and pixel bytes as they are on disk. A file that cannot be opened gives
// an empty string and no error, so a missing image shows up only when its bytes fail to decode.
std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lets a unique_ptr release the reader's image through gliFree on each way out of Decode, the
// early return included.
struct FreeListed {
  void operator()(gliGenericImage* p) const { gliFree(p); }
};

// Decodes a TGA file's bytes; the pixels as 0xRRGGBBAA, rows from the top.
bool Decode(std::string file, uint32_t* pWidth, uint32_t* pHeight, std::vector<uint32_t>* pPixels) {
  // The file is taken by value so that its bytes can be passed on as a mutable pointer and stay
  // alive until decoding is over.
  ZymPtr<IXStream> stream(ZymCreateMemoryStream(reinterpret_cast<uint8_t*>(file.data()), (uint32_t)file.size()));
  std::unique_ptr<gliGenericImage, FreeListed> decoded(gliReadTGA(stream, "listed", 1));
  // The loop below steps four bytes at a time and expects blue first, so another layout has to
  // stop here. The outputs are still untouched at this point.
  if (!decoded || decoded->components != 4 || decoded->format != kGliFormat_BGRA) return false;
  *pWidth = (uint32_t)decoded->width;
  *pHeight = (uint32_t)decoded->height;
  pPixels->clear();
  for (size_t i = 0; i < (size_t)decoded->width * decoded->height; ++i) {
    const uint8_t* p = decoded->pixels + i * 4;
    // Stored order is blue, green, red, alpha. A listed colour of 10 20 30 40 lies in memory as 30
    // 20 10 40 and comes out as 0x0A141E28. The casts come before the shifts because a byte of 128
    // or more shifted by 24 would overflow a signed int.
    pPixels->push_back((uint32_t)p[2] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[0] << 8 | p[3]);
  }
  return true;
}

// Gives each test a scratch path of its own, named after the test and the process, so that tests
// running side by side do not share files. The directory is only named here, not created: a test
// can therefore tell from its absence that WriteAll wrote nothing.
class ImageListTest : public testing::Test {
 protected:
  void SetUp() override {
    m_Root = fs::temp_directory_path() /
             ("imagelist-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
              std::to_string(::getpid()));
    // Clears what a run that was cut short may have left under the same name; a path that does not
    // exist is no error.
    fs::remove_all(m_Root);
  }
  void TearDown() override { fs::remove_all(m_Root); }
  fs::path m_Root;
};

TEST_F(ImageListTest, EveryImageIsWrittenIntoEveryFolderAndReadsBack) {
  ImageList list;
  std::string error;
  // The text is untidy on purpose: "\r\n" line ends, an indented key, three spaces before a path
  // and two after it must all drop away, while the space inside "green Left.tga" stays part of the
  // name.
  ASSERT_TRUE(
      list.Parse("/ two languages\r\n"
                 "Folders = ET/En ET/Fr\r\n"
                 "\r\n"
                 "Image = 3 2 10 20 30 40 EndShot/event_par.tga\r\n"
                 "  Image = 1 4 255 0 128 255   green Left.tga  \r\n",
                 &error))
      << error;
  std::vector<std::string> written;
  ASSERT_TRUE(list.WriteAll(m_Root.string(), &written, &error)) << error;
  // The comparison is of whole vectors, so order counts: all images of the first folder, then all
  // images of the second.
  const std::vector<std::string> expected = {"ET/En/EndShot/event_par.tga", "ET/En/green Left.tga",
                                             "ET/Fr/EndShot/event_par.tga", "ET/Fr/green Left.tga"};
  EXPECT_EQ(expected, written);
  struct Want {
    const char* file;
    uint32_t width, height, rgba;
  };
  for (const Want& w :
       {Want{"ET/En/EndShot/event_par.tga", 3, 2, 0x0A141E28u}, Want{"ET/Fr/EndShot/event_par.tga", 3, 2, 0x0A141E28u},
        Want{"ET/En/green Left.tga", 1, 4, 0xFF0080FFu}, Want{"ET/Fr/green Left.tga", 1, 4, 0xFF0080FFu}}) {
    SCOPED_TRACE(w.file);
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(Decode(ReadFileBytes(m_Root / w.file), &width, &height, &pixels)) << gliError;
    EXPECT_EQ(w.width, width);
    EXPECT_EQ(w.height, height);
    // Compares each pixel, not a sample: the 3 by 2 image must be six times 0x0A141E28.
    EXPECT_EQ(std::vector<uint32_t>(w.width * w.height, w.rgba), pixels);
  }
}

// A picture is drawn over the image's colour before its words; the drawer
// and the painter see each image of each folder, and a list that names a
// picture or words is refused, writing nothing, when nothing can draw them.
TEST_F(ImageListTest, PicturesAreDrawnBeforeWordsAndNeedADrawer) {
  ImageList list;
  std::string error;
  // Three kinds of image: one with picture and words, one with neither, one with a picture alone.
  // Picture and Text lines belong to the Image line above them, and an image without such a line
  // keeps an empty string there.
  ASSERT_TRUE(
      list.Parse("Folders = A B\n"
                 "Image = 2 1 0 0 0 0 both.tga\n"
                 "Picture = Left.svg\n"
                 "Text = Hi\n"
                 "Image = 2 1 9 9 9 255 plain.tga\n"
                 "Image = 2 1 1 1 1 255 drawn.tga\n"
                 "Picture = Right.svg\n",
                 &error))
      << error;
  ASSERT_EQ(3u, list.GetImages().size());
  EXPECT_EQ("Left.svg", list.GetImages()[0].picture);
  EXPECT_EQ("Hi", list.GetImages()[0].words);
  EXPECT_EQ("", list.GetImages()[1].picture);
  EXPECT_EQ("Right.svg", list.GetImages()[2].picture);

  // Pictures laid over an image's picture are kept in order with their
  // rectangles.
  ImageList laid;
  // Both rectangles fit the 64 by 32 image: the cap ends at column 19 + 40 = 59 and row 2 + 22 =
  // 24, and the feather covers the image exactly to its edges.
  ASSERT_TRUE(
      laid.Parse("Folders = A\nImage = 64 32 1 2 3 0 hat.tga\nPicture = Body.svg\n"
                 "Over = Cap.svg 19 2 40 22\nOver = Feather.svg 0 0 64 32\n",
                 &error))
      << error;
  ASSERT_EQ(2u, laid.GetImages()[0].overs.size());
  const ImageList::Entry::Over& cap = laid.GetImages()[0].overs[0];
  EXPECT_EQ("Cap.svg", cap.picture);
  EXPECT_EQ(19u, cap.x);
  EXPECT_EQ(2u, cap.y);
  EXPECT_EQ(40u, cap.width);
  EXPECT_EQ(22u, cap.height);
  EXPECT_EQ("Feather.svg", laid.GetImages()[0].overs[1].picture);

  std::vector<std::string> written;
  EXPECT_FALSE(list.WriteAll(m_Root.string(), &written, &error,
                             [](TgaImage&, const ImageList::Entry&, std::string*) { return true; }));
  EXPECT_NE(std::string::npos, error.find("line 2: the image has a picture and nothing can draw it")) << error;
  // The check for a missing drawer has to come before the first folder is made; a refusal halfway
  // would leave the root behind.
  EXPECT_FALSE(fs::exists(m_Root));

  // The drawer lays a red pixel on the left or the right, as the picture's
  // name says; the painter turns the left pixel's red to blue, which it can
  // only do once the picture is there.
  std::vector<std::string> calls;
  const ImageList::Painter draw = [&calls](TgaImage& image, const ImageList::Entry& e, std::string*) {
    calls.push_back("draw " + e.path);
    // Two pixels of four bytes, red first, all clear to begin with. Offset 0 is the left pixel and
    // 4 the right; the one left at alpha 0 lets the image beneath show through.
    std::vector<uint8_t> pixels(8, 0);
    const size_t at = e.picture == "Left.svg" ? 0 : 4;
    pixels[at] = 255;
    pixels[at + 3] = 255;
    return image.DrawOver(pixels);
  };
  const ImageList::Painter paint = [&calls](TgaImage& image, const ImageList::Entry& e, std::string*) {
    calls.push_back("paint " + e.path);
    // Opaque red is there only if the drawer ran first on this same image. With the order reversed
    // the pixel would still be 0x00000000 and the painter would refuse.
    if (image.GetPixel(0, 0) != 0xFF0000FFu) return false;
    image.Blend(0, 0, 0x0000FF, 255);
    return true;
  };
  ASSERT_TRUE(list.WriteAll(m_Root.string(), &written, &error, paint, draw)) << error;
  // plain.tga calls neither callback, and drawn.tga has no words, so it is never painted. The
  // sequence appears twice because each image is drawn again for the second folder.
  const std::vector<std::string> expectedCalls = {"draw both.tga", "paint both.tga", "draw drawn.tga",
                                                  "draw both.tga", "paint both.tga", "draw drawn.tga"};
  EXPECT_EQ(expectedCalls, calls);
  struct Want {
    const char* file;
    std::vector<uint32_t> pixels;
  };
  // both.tga starts fully clear, so its right pixel stays 0 while the left one ends blue.
  // drawn.tga keeps its listed 1 1 1 255 on the left and gets red on the right.
  for (const Want& w : {Want{"A/both.tga", {0x0000FFFFu, 0x00000000u}}, Want{"B/plain.tga", {0x090909FFu, 0x090909FFu}},
                        Want{"B/drawn.tga", {0x010101FFu, 0xFF0000FFu}}}) {
    SCOPED_TRACE(w.file);
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(Decode(ReadFileBytes(m_Root / w.file), &width, &height, &pixels)) << gliError;
    EXPECT_EQ(w.pixels, pixels);
  }

  // A drawer's refusal stops the list with the image's line.
  const ImageList::Painter refuse = [](TgaImage&, const ImageList::Entry&, std::string* pError) {
    *pError = "cannot draw";
    return false;
  };
  // The painter is passed as well, so that the words of the first image cannot be the cause of the
  // failure. The error is compared whole: the drawer's own message with the line put before it.
  EXPECT_FALSE(list.WriteAll(m_Root.string(), &written, &error, paint, refuse));
  EXPECT_EQ("line 2: cannot draw", error);
}

// The build's own lists: each listed image is installed in each folder, as
// the list describes it.
TEST_F(ImageListTest, TheInstalledListsMatchTheirSources) {
  // Counts the lists read, so that a directory without any cannot let the test pass unnoticed.
  uint32_t lists = 0;
  // Images with pictures laid over them, and those of them in which the
  // laid picture's colour shows solid.
  uint32_t laid = 0, laidShowing = 0;
  for (const fs::directory_entry& source : fs::directory_iterator(ZYM_IMAGE_LIST_DIR)) {
    if (source.path().extension() != ".txt") continue;
    SCOPED_TRACE(source.path().string());
    ++lists;
    ImageList list;
    std::string error;
    ASSERT_TRUE(list.Parse(ReadFileBytes(source.path()), &error)) << error;
    for (const std::string& folder : list.GetFolders())
      for (const ImageList::Entry& e : list.GetImages()) {
        const fs::path file = fs::path(ZYM_INSTALLED_COMMON_DIR) / folder / e.path;
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels;
        // A missing or unreadable image ends the whole test here, since the checks below need its
        // pixels. Differences in size or content are only recorded, and the loop goes on to the
        // next image.
        ASSERT_TRUE(Decode(ReadFileBytes(file), &width, &height, &pixels)) << file << ": " << gliError;
        EXPECT_EQ(e.width, width) << file;
        EXPECT_EQ(e.height, height) << file;
        // Pictures are looked at first, and both ways out of this block continue the loop. An
        // image with both picture and words is therefore judged as a picture and never reaches the
        // letter counts below.
        if (!e.picture.empty()) {
          // A picture: drawn in several colours over a tenth of the image
          // at least (a square picture on a wide card leaves its sides).
          const std::set<uint32_t> colours(pixels.begin(), pixels.end());
          const size_t plain = (size_t)std::count(pixels.begin(), pixels.end(), e.rgba);
          EXPECT_GE(colours.size(), 8u) << file;
          // Multiplied out to stay in whole numbers: of the 2048 pixels of a 64 by 32 image, at
          // most 1843 may still have the plain colour.
          EXPECT_LT(plain * 10, pixels.size() * 9) << file;
          if (e.overs.empty()) continue;
          // Pictures laid over it in the image's colour (a hat on a golfer
          // drawn in colours of its own): that colour, solid, shows nowhere
          // outside their rectangles, and inside them in nearly every image
          // (a hat whose colour is only a thin band or small jewels shows
          // it blended at a golfer's size).
          size_t inside = 0, outside = 0;
          for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
              // The alpha is forced to 255 to find the laid colour where it is solid: a listed 1 2
              // 3 0 is searched for as 0x010203FF, which the clear background does not match. An
              // image listed with alpha 255 would have its own bare background counted here too.
              if (pixels[(size_t)y * width + x] != (e.rgba | 0xFFu)) continue;
              // Right and bottom edges are exclusive: a rectangle of 19 2 40 22 holds columns 19
              // to 58 and rows 2 to 23. Where rectangles overlap, a pixel still counts once.
              const bool bIn = std::any_of(e.overs.begin(), e.overs.end(), [&](const ImageList::Entry::Over& o) {
                return x >= o.x && x < o.x + o.width && y >= o.y && y < o.y + o.height;
              });
              (bIn ? inside : outside) += 1;
            }
          ++laid;
          // A missing colour inside the rectangles is only tallied, for the share checked after
          // the loops. An image counts once for each folder it is installed in.
          laidShowing += inside > 0 ? 1 : 0;
          EXPECT_EQ(0u, outside) << file;
          continue;
        }
        // Without picture or words nothing was drawn, so each pixel must be exactly the listed
        // colour, alpha included.
        if (e.words.empty()) {
          EXPECT_EQ(std::vector<uint32_t>((size_t)e.width * e.height, e.rgba), pixels) << file;
          continue;
        }
        // An image with words: its colour round light letters with a dark
        // outline, which take less than half of it.
        const size_t plain = (size_t)std::count(pixels.begin(), pixels.end(), e.rgba);
        size_t light = 0, dark = 0;
        for (const uint32_t p : pixels) {
          const uint32_t r = p >> 24, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
          // Adds 1 when all three channels pass. A grey of 231 is light and one of 59 is dark; the
          // blended edges of letters fall between and count as neither.
          light += r > 230 && g > 230 && b > 230;
          dark += r < 60 && g < 60 && b < 60;
        }
        EXPECT_GT(plain * 2, pixels.size()) << file;
        EXPECT_GT(light, 50u) << file;
        EXPECT_GT(dark, 50u) << file;
      }
  }
  EXPECT_GT(lists, 0u);
  // Without this, the share below would hold trivially as 0 >= 0 if no list had a laid picture.
  EXPECT_GT(laid, 0u);
  // At least eight in ten, in whole numbers: with 10 such images, 8 must show the colour.
  EXPECT_GE(laidShowing * 10, laid * 8) << laidShowing << " of " << laid << " show their laid picture's colour";
}

TEST_F(ImageListTest, MalformedAndUnsafeLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* name;
    const char* text;
    const char* complaint;
  };
  const std::string big = "Image = 4096 4096 1 2 3 4 a.tga\n";
  const std::string tooBig = "Folders = A B C D\n" + big + "/ x\n" + "Image = 4096 4096 1 2 3 4 b.tga\n";
  std::string many = "Folders = A\n";
  for (uint32_t i = 0; i <= ImageList::kMaxImages; ++i) many += "Image = 1 1 1 2 3 4 i" + std::to_string(i) + ".tga\n";
  std::string manyFolders = "Folders =";
  // F0 to F16 makes 17 names, one more than the limit.
  for (uint32_t i = 0; i <= ImageList::kMaxFolders; ++i) manyFolders += " F" + std::to_string(i);
  const std::string longPath = "Folders = A\nImage = 1 1 1 2 3 4 " + std::string(200, 'x') + ".tga\n";
  // The cases hold bare pointers into the strings built above, so those must outlive the table and
  // not change after this point. Some rows sit right at a limit: OverOutside reaches column 3 + 2
  // = 5 of 4, and OverHuge adds 4294967295 + 1, which wraps to 0 in 32 bits and would look as if
  // it fitted.
  const Case cases[] = {
      {"Empty", "/ nothing\n\n", "names no image"},
      {"NoFolders", "/ c\nImage = 1 1 1 2 3 4 a.tga\n", "line 2: Folders must come first"},
      {"FoldersTwice", "Folders = A\nFolders = B\n", "line 2: Folders is given twice"},
      {"FoldersAfterImage", "Folders = A\nImage = 1 1 1 2 3 4 a.tga\nFolders = B\n", "line 3: Folders is given twice"},
      {"NoFolderNamed", "Folders =\n", "line 1: Folders names no folder"},
      {"FolderTwice", "Folders = A B A\n", "line 1: the folder \"A\" is named twice"},
      {"TooManyFolders", manyFolders.c_str(), "line 1: more than 16 folders"},
      {"FolderUp", "Folders = ET/../..\n", "line 1: \"ET/../..\" is not a plain relative folder"},
      {"FolderAbsolute", "Folders = /tmp\n", "line 1: \"/tmp\" is not a plain relative folder"},
      {"NoEquals", "Folders = A\nImage 1 1\n", "line 2: not a \"key = value\""},
      {"UnknownKey", "Folders = A\n\nColour = 1\n", "line 3: unknown key \"Colour\""},
      {"PictureFirst", "Folders = A\nPicture = a.svg\n", "line 2: Picture belongs to the image before it"},
      {"PictureTwice", "Folders = A\nImage = 1 1 1 2 3 4 a.tga\nPicture = a.svg\nPicture = b.svg\n",
       "line 4: the image has its Picture already"},
      {"PictureNotSvg", "Folders = A\nImage = 1 1 1 2 3 4 a.tga\nPicture = a.png\n", "line 3: Picture takes"},
      {"PictureInFolder", "Folders = A\nImage = 1 1 1 2 3 4 a.tga\nPicture = sub/a.svg\n", "line 3: Picture takes"},
      {"PictureUp", "Folders = A\nImage = 1 1 1 2 3 4 a.tga\nPicture = ../a.svg\n", "line 3: Picture takes"},
      {"PictureNameless", "Folders = A\nImage = 1 1 1 2 3 4 a.tga\nPicture = .svg\n", "line 3: Picture takes"},
      {"PictureNone", "Folders = A\nImage = 1 1 1 2 3 4 a.tga\nPicture =  \n", "line 3: Picture takes"},
      {"OverFirst", "Folders = A\nImage = 4 4 1 2 3 4 a.tga\nOver = b.svg 0 0 1 1\n",
       "line 3: Over belongs to the Picture before it"},
      {"OverNotSvg", "Folders = A\nImage = 4 4 1 2 3 4 a.tga\nPicture = a.svg\nOver = b.png 0 0 1 1\n",
       "line 4: Over takes the file name"},
      {"OverUp", "Folders = A\nImage = 4 4 1 2 3 4 a.tga\nPicture = a.svg\nOver = ../b.svg 0 0 1 1\n",
       "line 4: Over takes the file name"},
      {"OverOutside", "Folders = A\nImage = 4 4 1 2 3 4 a.tga\nPicture = a.svg\nOver = b.svg 3 0 2 1\n",
       "line 4: Over needs x, y, width and height of a rectangle inside the image"},
      {"OverEmpty", "Folders = A\nImage = 4 4 1 2 3 4 a.tga\nPicture = a.svg\nOver = b.svg 0 0 0 1\n",
       "line 4: Over needs"},
      {"OverShort", "Folders = A\nImage = 4 4 1 2 3 4 a.tga\nPicture = a.svg\nOver = b.svg 0 0 1\n",
       "line 4: Over needs"},
      {"OverHuge", "Folders = A\nImage = 4 4 1 2 3 4 a.tga\nPicture = a.svg\nOver = b.svg 4294967295 0 1 1\n",
       "line 4: Over needs"},
      {"OverMore", "Folders = A\nImage = 4 4 1 2 3 4 a.tga\nPicture = a.svg\nOver = b.svg 0 0 1 1 9\n",
       "line 4: Over takes a picture and four numbers"},
      {"OverTooMany",
       "Folders = A\nImage = 4 4 1 2 3 4 a.tga\nPicture = a.svg\nOver = b.svg 0 0 1 1\nOver = b.svg 0 0 1 1\n"
       "Over = b.svg 0 0 1 1\nOver = b.svg 0 0 1 1\nOver = b.svg 0 0 1 1\n",
       "line 8: more than 4 pictures over one image"},
      {"ZeroWidth", "Folders = A\nImage = 0 1 1 2 3 4 a.tga\n", "line 2: Image needs a width and a height"},
      {"TooTall", "Folders = A\nImage = 1 4097 1 2 3 4 a.tga\n", "line 2: Image needs a width and a height"},
      {"HugeNumber", "Folders = A\nImage = 99999999999999999999 1 1 2 3 4 a.tga\n", "line 2: Image needs a width"},
      {"NegativeSide", "Folders = A\nImage = -1 1 1 2 3 4 a.tga\n", "line 2: Image needs a width"},
      {"ColourTooBig", "Folders = A\nImage = 1 1 1 2 256 4 a.tga\n", "line 2: Image needs red, green, blue and alpha"},
      {"ColourShort", "Folders = A\nImage = 1 1 1 2 3\n", "line 2: Image needs red, green, blue and alpha"},
      {"NoPath", "Folders = A\nImage = 1 1 1 2 3 4   \n", "line 2: Image needs a path"},
      {"NotTga", "Folders = A\nImage = 1 1 1 2 3 4 a.png\n", "line 2: \"a.png\" is not a plain relative path"},
      {"PathUp", "Folders = A\nImage = 1 1 1 2 3 4 ../a.tga\n", "line 2: \"../a.tga\" is not a plain"},
      {"PathAbsolute", "Folders = A\nImage = 1 1 1 2 3 4 /etc/a.tga\n", "line 2: \"/etc/a.tga\" is not a plain"},
      {"PathEmptyPart", "Folders = A\nImage = 1 1 1 2 3 4 SG//a.tga\n", "line 2: \"SG//a.tga\" is not a plain"},
      {"PathBackslash", "Folders = A\nImage = 1 1 1 2 3 4 SG\\a.tga\n", "line 2: \"SG\\a.tga\" is not a plain"},
      {"PathControl", "Folders = A\nImage = 1 1 1 2 3 4 a\tb.tga\n", "line 2: \"a\tb.tga\" is not a plain"},
      {"PathTooLong", longPath.c_str(), "line 2: \"xxx"},
      {"Duplicate", "Folders = A\nImage = 1 1 1 2 3 4 a.tga\nImage = 2 2 1 2 3 4 a.tga\n",
       "line 3: the image \"a.tga\" is listed twice"},
      {"TooManyImages", many.c_str(), "line 1026: more than 1024 images"},
      {"TooLargeTogether", tooBig.c_str(), "line 4: the images are too large together"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageList list;
    std::string error;
    EXPECT_FALSE(list.Parse(c.text, &error));
    // The complaint is a part of the message, so a row may give only its beginning; the line
    // number is in most of them.
    EXPECT_NE(std::string::npos, error.find(c.complaint)) << error;
    EXPECT_TRUE(list.GetImages().empty());
    EXPECT_TRUE(list.GetFolders().empty());
  }
}

}  // namespace
