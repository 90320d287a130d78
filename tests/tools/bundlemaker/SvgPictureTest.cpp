// The SVG rasteriser checked against readings nobody here wrote: pictures
// whose pixels follow from their geometry alone, and the PNG files that
// librsvg's own converter (rsvg-convert, a program of its own) writes of
// the same documents, read back with cairo's PNG reader.
#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "SvgPicture.h"
#include "TestDataPaths.h"

namespace fs = std::filesystem;

namespace {

std::string ReadDocument(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t PixelAt(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t x, uint32_t y) {
  const uint8_t* q = pixels.data() + ((size_t)y * width + x) * 4;
  return (uint32_t)q[0] << 24 | (uint32_t)q[1] << 16 | (uint32_t)q[2] << 8 | q[3];
}

// The converter's picture of the SVG file at the given size (0 x 0: the
// document's own), as straight R, G, B, A top row first, and its size;
// empty when it fails.
std::vector<uint8_t> Converted(const fs::path& svg, uint32_t* pWidth, uint32_t* pHeight) {
  const std::string png = testing::TempDir() + "svgpicture." + std::to_string(getpid()) + ".png";
  const std::string size =
      *pWidth == 0 ? std::string() : "-w " + std::to_string(*pWidth) + " -h " + std::to_string(*pHeight) + " ";
  const std::string command = "rsvg-convert " + size + "'" + svg.string() + "' -o '" + png + "'";
  const int status = std::system(command.c_str());
  std::vector<uint8_t> out;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return out;
  cairo_surface_t* pSurface = cairo_image_surface_create_from_png(png.c_str());
  std::remove(png.c_str());
  if (cairo_surface_status(pSurface) == CAIRO_STATUS_SUCCESS &&
      (*pWidth == 0 || (cairo_image_surface_get_width(pSurface) == (int)*pWidth &&
                        cairo_image_surface_get_height(pSurface) == (int)*pHeight))) {
    const uint32_t width = (uint32_t)cairo_image_surface_get_width(pSurface);
    const uint32_t height = (uint32_t)cairo_image_surface_get_height(pSurface);
    *pWidth = width;
    *pHeight = height;
    const cairo_format_t format = cairo_image_surface_get_format(pSurface);
    const unsigned char* pData = cairo_image_surface_get_data(pSurface);
    const int stride = cairo_image_surface_get_stride(pSurface);
    out.resize((size_t)width * height * 4);
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x) {
        const uint32_t p = reinterpret_cast<const uint32_t*>(pData + (size_t)y * stride)[x];
        const uint32_t a = format == CAIRO_FORMAT_ARGB32 ? p >> 24 : 255;
        uint8_t* q = out.data() + ((size_t)y * width + x) * 4;
        const uint32_t c[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
        for (int i = 0; i < 3; ++i) q[i] = a == 0 ? 0 : (uint8_t)std::min<uint32_t>(255, (c[i] * 255 + a / 2) / a);
        q[3] = (uint8_t)a;
      }
  }
  cairo_surface_destroy(pSurface);
  return out;
}

}  // namespace

// Shapes on whole pixels give exact pixels: the colours as written, half
// opacity as half alpha over straight colour, a view box fitted whole and
// centred with what it leaves uncovered clear, and rows from the top.
TEST(SvgPicture, ShapesOnWholePixelsGiveTheirColours) {
  struct Case {
    const char* what;
    const char* document;
    uint32_t width, height;
    struct Expect {
      uint32_t x, y, rgba;
    } expects[4];
  };
  const Case cases[] = {
      {"two halves at twice the size",
       "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 4'>"
       "<rect x='0' y='0' width='4' height='4' fill='#ff0000'/>"
       "<rect x='4' y='0' width='4' height='4' fill='#0000ff' fill-opacity='0.5'/></svg>",
       16,
       8,
       {{0, 0, 0xFF0000FF}, {7, 7, 0xFF0000FF}, {8, 0, 0x0000FF80}, {15, 7, 0x0000FF80}}},
      {"a square box centred on a wide canvas",
       "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><rect width='4' height='4' fill='#20c040'/></svg>",
       16,
       8,
       {{3, 4, 0x00000000}, {4, 0, 0x20C040FF}, {11, 7, 0x20C040FF}, {12, 4, 0x00000000}}},
      {"the top row first",
       "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 2 2'><rect width='2' height='1' fill='#ffffff'/>"
       "<rect y='1' width='2' height='1' fill='#000000'/></svg>",
       4,
       4,
       {{0, 0, 0xFFFFFFFF}, {3, 1, 0xFFFFFFFF}, {0, 2, 0x000000FF}, {3, 3, 0x000000FF}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> pixels;
    std::string error;
    ASSERT_TRUE(SvgPicture::Render(c.document, c.width, c.height, &pixels, &error)) << error;
    ASSERT_EQ((size_t)c.width * c.height * 4, pixels.size());
    for (const Case::Expect& e : c.expects) EXPECT_EQ(e.rgba, PixelAt(pixels, c.width, e.x, e.y)) << e.x << "," << e.y;
  }
}

// A document's currentColor is the colour given, whole and in a fill's
// opacity, and black when none is given; a colour the element sets itself
// stays its own. (Full and empty channels come back exactly through half
// cover; others may move a step in cairo's premultiplied pixels.)
TEST(SvgPicture, CurrentColourIsTheColourGiven) {
  const std::string document =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 3 1'>"
      "<rect x='0' width='1' height='1' fill='currentColor'/>"
      "<rect x='1' width='1' height='1' fill='currentColor' fill-opacity='0.5'/>"
      "<rect x='2' width='1' height='1' color='#00ff00' fill='currentColor'/></svg>";
  struct Case {
    uint32_t colour;
    bool bGiven;
    uint32_t expects[3];
  } const cases[] = {
      {0xC83214, true, {0xC83214FF, 0, 0x00FF00FF}},
      {0xFF00FF, true, {0xFF00FFFF, 0xFF00FF80, 0x00FF00FF}},
      {0x00FFFF, true, {0x00FFFFFF, 0x00FFFF80, 0x00FF00FF}},
      {0, false, {0x000000FF, 0x00000080, 0x00FF00FF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    std::vector<uint8_t> pixels;
    std::string error;
    ASSERT_TRUE(c.bGiven ? SvgPicture::Render(document, 3, 1, &pixels, &error, c.colour)
                         : SvgPicture::Render(document, 3, 1, &pixels, &error))
        << error;
    for (uint32_t x = 0; x < 3; ++x)
      if (c.expects[x] != 0) {
        EXPECT_EQ(c.expects[x], PixelAt(pixels, 3, x, 0)) << x;
      }
  }
}

// Two of the game's pictures at their own size, and a document of curves,
// gradients and strokes at its own and at twice its size, match the
// converter's PNG within a step of rounding in each channel (colour only
// where the texel is not all but clear, where straight colour is all
// rounding).
TEST(SvgPicture, MatchesTheConvertersPng) {
  struct Case {
    fs::path svg;
    uint32_t width, height;
  };
  std::vector<Case> cases;
  const fs::path scratch = testing::TempDir() + "svgpicture_curves." + std::to_string(getpid()) + ".svg";
  std::ofstream(scratch) << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='32' viewBox='0 0 64 32'>"
                            "<defs><radialGradient id='g'><stop offset='0' stop-color='#fff'/>"
                            "<stop offset='1' stop-color='#246' stop-opacity='0.3'/></radialGradient></defs>"
                            "<circle cx='16' cy='16' r='13' fill='url(#g)'/>"
                            "<path d='M34 28 C40 2 52 2 60 28 Z' fill='#c84' stroke='#420' stroke-width='2.5'/>"
                            "</svg>";
  cases.push_back({scratch, 0, 0});
  cases.push_back({scratch, 128, 64});
  // The creature's skin (curves, strokes, reused parts, a squashed group)
  // and the stand-in ball (a gradient under the whole picture's opacity).
  for (const char* pName : {"Plob.svg", "BallGhost.svg"}) cases.push_back({fs::path(ZYM_PICTURE_DIR) / pName, 0, 0});
  for (Case c : cases) {
    SCOPED_TRACE(c.svg.string() + " at " + std::to_string(c.width));
    const std::vector<uint8_t> converted = Converted(c.svg, &c.width, &c.height);
    ASSERT_FALSE(converted.empty());
    std::vector<uint8_t> pixels;
    std::string error;
    ASSERT_TRUE(SvgPicture::Render(ReadDocument(c.svg), c.width, c.height, &pixels, &error)) << error;
    ASSERT_EQ(pixels.size(), converted.size());
    size_t worst = 0, clear = 0;
    int worstDifference = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
      clear += pixels[i + 3] == 0 ? 1 : 0;
      for (size_t k = 0; k < 4; ++k) {
        if (k < 3 && pixels[i + 3] < 16) continue;
        const int d = std::abs((int)pixels[i + k] - (int)converted[i + k]);
        if (d > worstDifference) {
          worstDifference = d;
          worst = i / 4;
        }
      }
    }
    EXPECT_LE(worstDifference, 2) << "at texel " << worst % c.width << "," << worst / c.width;
    // A picture and not a box: some of it clear, most of it not.
    EXPECT_GT(clear, 0u);
    EXPECT_LT(clear, (size_t)c.width * c.height);
  }
  fs::remove(scratch);
}

TEST(SvgPicture, RefusesWhatItCannotDraw) {
  const std::string good =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1 1'><rect width='1' height='1'/></svg>";
  struct Case {
    const char* what;
    std::string document;
    uint32_t width, height;
    const char* reason;
  };
  const Case cases[] = {
      {"empty document", "", 8, 8, "1 byte to 1 MiB"},
      {"oversized document", good + std::string(SvgPicture::kMaxDocumentBytes, ' '), 8, 8, "1 byte to 1 MiB"},
      {"no SVG", "<html><body>nothing</body></html>", 8, 8, "librsvg"},
      {"broken markup", "<svg xmlns='http://www.w3.org/2000/svg'><rect", 8, 8, "librsvg"},
      {"not markup at all", "\x89PNG\r\n\x1a\n", 8, 8, "librsvg"},
      {"no width", good, 0, 8, "1 to 4096 pixels"},
      {"too tall", good, 8, SvgPicture::kMaxSide + 1, "1 to 4096 pixels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> pixels = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(SvgPicture::Render(c.document, c.width, c.height, &pixels, &error));
    EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
    EXPECT_TRUE(pixels.empty());
  }
}
