// The TGA reader against files written by ImageMagick: the decoded pixels
// must match the tool's own raw dump of each file; files the reader does not
// take, every truncation and lying headers must fail with their messages and
// without touching memory outside the buffers.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "XBase/IXStream.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XStaticStream.h"
#include "XBase/ZymMemory.h"
#include "XBase/ZymPtr.h"
#include "gli/gli_tga.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct ImageDeleter {
  void operator()(gliGenericImage* p) const { gliFree(p); }
};
using ImagePtr = std::unique_ptr<gliGenericImage, ImageDeleter>;

// ---------------------------------------------------------------------------
// Files and the image tool.

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), (std::streamsize)data.size());
  EXPECT_TRUE(out.good()) << path;
}

class TempDir {
 public:
  TempDir() {
    const char* pBase = std::getenv("TMPDIR");
    std::string pattern = std::string(pBase && *pBase ? pBase : "/tmp") + "/glitga.XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (mkdtemp(buffer.data())) m_path = buffer.data();
    EXPECT_FALSE(m_path.empty()) << "no temporary folder";
  }
  ~TempDir() {
    if (!m_path.empty()) Shell("rm -rf " + Quote(m_path));
  }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// ImageMagick's convert from the system package.
std::string ConvertTool() {
  if (access("/usr/bin/convert", X_OK) == 0) return "/usr/bin/convert";
  if (Shell("command -v convert >/dev/null 2>&1")) return "convert";
  return "";
}

// A picture with runs of every length (so that run-length files hold run and
// raw packets, and packets reach the 128-pixel limit) and alphas of 0, 255
// and values in between.
Bytes MakePicture(int width, int height) {
  static const int kRuns[] = {1, 1, 2, 3, 7, 40, 130, 1, 5};
  static const uint8_t kAlphas[] = {255, 128, 0, 255, 1, 254, 77};
  Bytes rgba;
  uint32_t seed = 12345;
  size_t count = (size_t)width * height;
  for (size_t i = 0, k = 0; i < count; ++k) {
    seed = seed * 1664525u + 1013904223u;
    uint32_t colour = seed >> 8;
    uint8_t alpha = kAlphas[(k + k / 9) % 7];
    for (int r = 0; r < kRuns[k % 9] && i < count; ++r, ++i) {
      rgba.push_back((uint8_t)colour);
      rgba.push_back((uint8_t)(colour >> 8));
      rgba.push_back((uint8_t)(colour >> 16));
      rgba.push_back(alpha);
    }
  }
  return rgba;
}

struct ToolFile {
  Bytes tga;   // the file as the tool wrote it
  Bytes rgba;  // the tool's picture of that file: 8-bit RGBA, top row first
};

// Writes the picture as a TGA with the tool's options, then has the tool
// read the file back and dump its picture. The tool keeps the file's origin
// corner as a property of the image and does not reorder the pixels for it;
// -auto-orient applies it, giving the picture top row first, left to right.
ToolFile WriteWithTool(const TempDir& dir, int width, int height, const std::string& options) {
  ToolFile out;
  const std::string tool = ConvertTool();
  EXPECT_FALSE(tool.empty()) << "ImageMagick's convert is missing (tools/deps.sh installs it)";
  if (tool.empty()) return out;
  const std::string source = dir / "source.rgba", tga = dir / "image.tga", dump = dir / "dump.rgba";
  WriteFile(source, MakePicture(width, height));
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  EXPECT_TRUE(Shell(tool + " -size " + size + " -depth 8 rgba:" + Quote(source) + " " + options + " " + Quote(tga)))
      << options;
  EXPECT_TRUE(Shell(tool + " " + Quote(tga) + " -auto-orient -depth 8 rgba:" + Quote(dump))) << options;
  out.tga = ReadFile(tga);
  out.rgba = ReadFile(dump);
  EXPECT_EQ(out.rgba.size(), (size_t)width * height * 4) << options;
  return out;
}

// ---------------------------------------------------------------------------
// Decoding.

ImagePtr Decode(const Bytes& file, int flip = 0) {
  Bytes copy(file);
  ZymPtr<IXStream> stream(ZymCreateMemoryStream(copy.data(), (uint32_t)copy.size()));
  return ImagePtr(gliReadTGA(stream, "t", flip));
}

ImagePtr DecodeStatic(const Bytes& file, int flip = 0) {
  Bytes copy(file);
  ZymPtr<IXStream> stream(ZymCreateStaticStream(copy.data(), (uint32_t)copy.size()));
  return ImagePtr(gliReadTGA(stream, "t", flip));
}

Bytes PixelsOf(const gliGenericImage& image) {
  return Bytes(image.pixels, image.pixels + (size_t)image.width * image.height * image.components);
}

// What the reader must hold for a tool dump: rows bottom first unless
// flipped, each pixel's bytes in file order (blue, green, red, alpha) or the
// grey value.
Bytes ExpectedPixels(const Bytes& rgba, int width, int height, int components, bool flip) {
  Bytes out((size_t)width * height * components);
  for (int r = 0; r < height; ++r) {
    int row = flip ? r : height - 1 - r;
    for (int x = 0; x < width; ++x) {
      const uint8_t* s = &rgba[((size_t)r * width + x) * 4];
      uint8_t* d = &out[((size_t)row * width + x) * components];
      if (components == 1) {
        EXPECT_TRUE(s[0] == s[1] && s[1] == s[2]) << "grey file dumped with colour";
        d[0] = s[0];
      } else {
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
        if (components == 4) d[3] = s[3];
      }
    }
  }
  return out;
}

// The failure message for data that ends too early, at a stream position.
std::string ShortDataMessage(long position, int width) {
  return "TGA: error reading (ftell == " + std::to_string(position) + ", width=" + std::to_string(width) + ")\n";
}

bool StartsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// Minimal header for hand-built files.
Bytes Header(uint8_t type, uint16_t width, uint16_t height, uint8_t bpp, uint8_t descriptor = 0) {
  Bytes h(18, 0);
  h[2] = type;
  h[12] = (uint8_t)width;
  h[13] = (uint8_t)(width >> 8);
  h[14] = (uint8_t)height;
  h[15] = (uint8_t)(height >> 8);
  h[16] = bpp;
  h[17] = descriptor;
  return h;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Variant {
  const char* label;
  const char* options;
  uint8_t type;
  uint8_t bpp;
  int components;
  uint32_t format;
};

const Variant kVariants[] = {
    {"24-bit plain", "-type TrueColor -compress None", 2, 24, 3, kGliFormat_BGR},
    {"24-bit run-length", "-type TrueColor -compress RLE", 10, 24, 3, kGliFormat_BGR},
    {"32-bit plain", "-type TrueColorAlpha -compress None", 2, 32, 4, kGliFormat_BGRA},
    {"32-bit run-length", "-type TrueColorAlpha -compress RLE", 10, 32, 4, kGliFormat_BGRA},
    {"grey plain", "-type Grayscale -compress None", 3, 8, 1, kGliFormat_Luminance},
    {"grey run-length", "-type Grayscale -compress RLE", 11, 8, 1, kGliFormat_Luminance},
};

class GliTgaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gliVerbose = 0;
    ASSERT_FALSE(ConvertTool().empty()) << "ImageMagick's convert is missing (tools/deps.sh installs it)";
  }
  void TearDown() override { gliVerbose = 0; }
  TempDir m_dir;
};

// ---------------------------------------------------------------------------

TEST_F(GliTgaTest, ToolWrittenFilesDecodeToTheToolsPixels) {
  struct Size {
    int width, height;
  };
  // Wide rows take several packets; a 1 × 1 grey file is shorter than the
  // 28 bytes the reader looks at for a footer.
  const Size kSizes[] = {{150, 7}, {1, 1}, {2, 3}};
  bool bSawPartialAlpha = false, bSawShortFile = false;
  struct Origin {
    const char* name;
    uint8_t descriptorBits;
  };
  const Origin kOrigins[] = {{"BottomLeft", 0x00}, {"TopLeft", 0x20}, {"BottomRight", 0x10}, {"TopRight", 0x30}};
  for (const Variant& v : kVariants) {
    for (const Origin& origin : kOrigins) {
      for (const Size& size : kSizes) {
        std::string options = std::string(v.options) + " -orient " + origin.name;
        SCOPED_TRACE(std::string(v.label) + ", " + origin.name + " " + std::to_string(size.width) + "x" +
                     std::to_string(size.height));
        ToolFile file = WriteWithTool(m_dir, size.width, size.height, options);
        ASSERT_GE(file.tga.size(), 18u);
        // The tool wrote the kind of file this case is about.
        ASSERT_EQ(file.tga[1], 0);
        ASSERT_EQ(file.tga[2], v.type);
        ASSERT_EQ(file.tga[16], v.bpp);
        ASSERT_EQ((file.tga[17] & 0x30), origin.descriptorBits);
        bSawShortFile |= file.tga.size() < 28;
        for (size_t i = 3; v.components == 4 && i < file.rgba.size(); i += 4)
          bSawPartialAlpha |= file.rgba[i] != 0 && file.rgba[i] != 255;

        for (int flip : {0, 1}) {
          SCOPED_TRACE(flip ? "flipped" : "not flipped");
          ImagePtr image = Decode(file.tga, flip);
          ASSERT_NE(image, nullptr) << gliError;
          EXPECT_EQ(image->width, size.width);
          EXPECT_EQ(image->height, size.height);
          EXPECT_EQ(image->components, v.components);
          EXPECT_EQ(image->format, v.format);
          EXPECT_EQ(image->cmapEntries, 0);
          EXPECT_EQ(image->cmap, nullptr);
          EXPECT_EQ(image->cmapEntrySize, file.tga[7]);
          EXPECT_EQ(PixelsOf(*image), ExpectedPixels(file.rgba, size.width, size.height, v.components, flip != 0));

          // A stream over the caller's buffer reads the same.
          ImagePtr fromStatic = DecodeStatic(file.tga, flip);
          ASSERT_NE(fromStatic, nullptr) << gliError;
          EXPECT_EQ(PixelsOf(*fromStatic), PixelsOf(*image));
        }
      }
    }
  }
  EXPECT_TRUE(bSawPartialAlpha);
  EXPECT_TRUE(bSawShortFile);
}

TEST_F(GliTgaTest, IdFieldAndTrailingDataAreSkipped) {
  ToolFile file = WriteWithTool(m_dir, 9, 4, "-set comment 'Plobs course 7' -type TrueColorAlpha -compress RLE");
  ASSERT_EQ(file.tga[0], strlen("Plobs course 7"));
  Bytes expected = ExpectedPixels(file.rgba, 9, 4, 4, false);

  // A version 2 footer (no extension or developer area) and other trailing
  // bytes change nothing.
  const char kSignature[] = "TRUEVISION-XFILE.";
  Bytes footer(8, 0);
  for (char c : kSignature) footer.push_back((uint8_t)c);
  ASSERT_EQ(footer.size(), 26u);
  for (const Bytes& tga : {file.tga, Concat(file.tga, footer), Concat(file.tga, Bytes(100, 0xEE))}) {
    for (int verbose : {0, 1, 2}) {
      gliVerbose = verbose;
      ImagePtr image = Decode(tga);
      ASSERT_NE(image, nullptr) << gliError;
      EXPECT_EQ(PixelsOf(*image), expected) << "diagnostic level " << verbose;
    }
  }
}

TEST_F(GliTgaTest, DocumentedSmallCases) {
  // 2 × 2, 24-bit, plain, bottom-up: rows in file order; colour map entry
  // size copied from the header although the file has no map.
  const Bytes kRows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  Bytes bottomUp = Concat(Header(2, 2, 2, 24), kRows);
  bottomUp[7] = 24;
  ImagePtr image = Decode(bottomUp);
  ASSERT_NE(image, nullptr) << gliError;
  EXPECT_EQ(image->format, kGliFormat_BGR);
  EXPECT_EQ(image->components, 3);
  EXPECT_EQ(image->cmapEntrySize, 24);
  EXPECT_EQ(PixelsOf(*image), kRows);
  ImagePtr flipped = Decode(bottomUp, 1);
  ASSERT_NE(flipped, nullptr);
  EXPECT_EQ(PixelsOf(*flipped), (Bytes{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));

  // The same picture stored top-down gives the identical buffer.
  ImagePtr topDown = Decode(Concat(Header(2, 2, 2, 24, 0x20), {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
  ASSERT_NE(topDown, nullptr);
  EXPECT_EQ(PixelsOf(*topDown), kRows);

  // A run packet of 3 that starts at a row's last pixel fills it and the
  // first two of the next row: 3 × 2 grey, raw (1, 2), run 3 × 9, raw (5).
  ImagePtr crossing = Decode(Concat(Header(11, 3, 2, 8), {0x01, 1, 2, 0x82, 9, 0x00, 5}));
  ASSERT_NE(crossing, nullptr) << gliError;
  EXPECT_EQ(PixelsOf(*crossing), (Bytes{1, 2, 9, 9, 9, 5}));

  // A right-to-left file comes out left to right; run-length rows are
  // mirrored once decoded: raw (1, 2) then a run of 2 × 3.
  ImagePtr mirrored = Decode(Concat(Header(11, 4, 1, 8, 0x10), {0x01, 1, 2, 0x81, 3}));
  ASSERT_NE(mirrored, nullptr) << gliError;
  EXPECT_EQ(PixelsOf(*mirrored), (Bytes{3, 3, 2, 1}));
}

// Run-length encodes the pixels of a plain file as one stream, packets of at
// most `limit` elements running across row ends.
Bytes EncodeAcrossRows(const Bytes& plain, size_t components, size_t limit) {
  Bytes out(plain.begin(), plain.begin() + 18);
  out[2] = (uint8_t)(out[2] + 8);
  const size_t count = (plain.size() - 18) / components;
  auto same = [&](size_t a, size_t b) {
    return memcmp(&plain[18 + a * components], &plain[18 + b * components], components) == 0;
  };
  for (size_t i = 0; i < count;) {
    size_t run = 1;
    while (i + run < count && run < limit && same(i, i + run)) ++run;
    if (run >= 2) {
      out.push_back((uint8_t)(0x80 | (run - 1)));
      out.insert(out.end(), &plain[18 + i * components], &plain[18 + (i + 1) * components]);
      i += run;
      continue;
    }
    size_t raw = 1;
    while (i + raw < count && raw < limit && !(i + raw + 1 < count && same(i + raw, i + raw + 1))) ++raw;
    out.push_back((uint8_t)(raw - 1));
    out.insert(out.end(), &plain[18 + i * components], &plain[18 + (i + raw) * components]);
    i += raw;
  }
  return out;
}

TEST_F(GliTgaTest, PacketsCrossingRowEndsAreSplit) {
  // The tool ends every packet with its row; the same pixels re-packed with
  // packets running across row ends must decode identically.
  for (const Variant& v : {kVariants[0], kVariants[2], kVariants[4]}) {
    for (const char* origin : {"BottomLeft", "TopRight"}) {
      ToolFile file = WriteWithTool(m_dir, 150, 7, std::string(v.options) + " -orient " + origin);
      ASSERT_EQ(file.tga[0], 0);
      Bytes expected = ExpectedPixels(file.rgba, 150, 7, v.components, false);
      for (size_t limit : {128u, 97u, 3u, 2u}) {
        SCOPED_TRACE(std::string(v.label) + ", " + origin + ", packets of " + std::to_string(limit));
        Bytes packed = EncodeAcrossRows(file.tga, (size_t)v.components, limit);
        ImagePtr image = Decode(packed);
        ASSERT_NE(image, nullptr) << gliError;
        EXPECT_EQ(PixelsOf(*image), expected);
      }
    }
  }
}

TEST_F(GliTgaTest, PacketsPastTheImageEndStayInsideTheBuffer) {
  struct Case {
    const char* label;
    Bytes file;
    Bytes pixels;  // empty: the file must fail
  };
  Bytes raw128 = Concat(Header(10, 1, 1, 24), {0x7F});
  for (int i = 0; i < 128 * 3; ++i) raw128.push_back((uint8_t)(i + 1));
  const Case kCases[] = {
      {"run of 128 for one pixel", Concat(Header(10, 1, 1, 24), {0xFF, 1, 2, 3}), {1, 2, 3}},
      {"raw packet of 128 for one pixel", raw128, {1, 2, 3}},
      {"run of 128 for the last of four",
       Concat(Header(10, 2, 2, 32), {0x02, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0xFF, 4, 4, 4, 4}),
       {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}},
      {"grey run of 128 across the only row end", Concat(Header(11, 2, 2, 8), {0x00, 7, 0xFF, 8}), {7, 8, 8, 8}},
      {"raw packet of 128 with one pixel of data", Concat(Header(10, 1, 1, 24), {0x7F, 1, 2, 3}), {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    strcpy(gliError, "stale");
    ImagePtr image = Decode(c.file);
    if (c.pixels.empty()) {
      EXPECT_EQ(image, nullptr);
      EXPECT_TRUE(StartsWith(gliError, "TGA: error reading (ftell == ")) << gliError;
    } else {
      ASSERT_NE(image, nullptr) << gliError;
      EXPECT_EQ(PixelsOf(*image), c.pixels);
    }
  }
}

TEST_F(GliTgaTest, UnsupportedFilesFailWithTheirMessages) {
  const std::string kChannels = "TGA: channel sizes other than 8 bits are unimplemented";
  const std::string kZero = "TGA: width, height, or bpp is zero in \"t\"";
  // Files the tool writes that the reader does not take.
  struct ToolCase {
    const char* options;
    uint8_t type;
    uint8_t bpp;
    std::string message;
  };
  const ToolCase kToolCases[] = {
      {"-alpha off -type Palette -compress None", 1, 8, "TGA: unrecognized image type 1\n"},
      {"-alpha off -type Palette -compress RLE", 9, 8, "TGA: unrecognized image type 9\n"},
      {"-alpha off -depth 5 -type TrueColor -compress None", 2, 16, kChannels},
      {"-alpha off -depth 5 -type TrueColor -compress RLE", 10, 16, kChannels},
  };
  for (const ToolCase& c : kToolCases) {
    SCOPED_TRACE(c.options);
    ToolFile file = WriteWithTool(m_dir, 7, 5, c.options);
    ASSERT_EQ(file.tga[2], c.type);
    ASSERT_EQ(file.tga[16], c.bpp);
    strcpy(gliError, "stale");
    EXPECT_EQ(Decode(file.tga), nullptr);
    EXPECT_EQ(std::string(gliError), c.message);
  }

  // Header fields changed by hand on an otherwise complete 2 × 2 file; the
  // checks come in a fixed order, so a file with several faults reports the
  // first.
  struct HeaderCase {
    const char* label;
    uint8_t colorMapType, type;
    uint16_t width, height;
    uint8_t bpp;
    std::string message;
  };
  const HeaderCase kHeaderCases[] = {
      {"no image data", 0, 0, 2, 2, 24, "TGA: unrecognized image type 0\n"},
      {"compressed colour map", 0, 32, 2, 2, 24, "TGA: unrecognized image type 32\n"},
      {"quad tree", 0, 33, 2, 2, 24, "TGA: unrecognized image type 33\n"},
      {"type 4", 0, 4, 2, 2, 24, "TGA: unrecognized image type 4\n"},
      {"type 255", 0, 255, 2, 2, 24, "TGA: unrecognized image type 255\n"},
      {"colour map type on colour-mapped", 1, 1, 2, 2, 8, "TGA: unrecognized image type 1\n"},
      {"16-bit true colour", 0, 2, 2, 2, 16, kChannels},
      {"15-bit true colour", 0, 10, 2, 2, 15, kChannels},
      {"8-bit true colour", 0, 2, 2, 2, 8, kChannels},
      {"16-bit grey", 0, 3, 2, 2, 16, kChannels},
      {"32-bit grey", 0, 11, 2, 2, 32, kChannels},
      {"colour map on true colour", 1, 2, 2, 2, 24, "TGA: non-indexed image has invalid color map type 1\n"},
      {"colour map on grey", 2, 11, 2, 2, 8, "TGA: non-indexed image has invalid color map type 2\n"},
      {"zero width", 0, 2, 0, 2, 24, kZero},
      {"zero height", 0, 2, 2, 0, 24, kZero},
      {"zero depth", 0, 2, 2, 2, 0, kZero},
      {"zero width before bad type", 1, 1, 0, 2, 16, kZero},
      {"bad type before bad depth", 1, 7, 2, 2, 16, "TGA: unrecognized image type 7\n"},
      {"bad depth before colour map", 1, 2, 2, 2, 16, kChannels},
  };
  for (const HeaderCase& c : kHeaderCases) {
    SCOPED_TRACE(c.label);
    Bytes file = Concat(Header(c.type, c.width, c.height, c.bpp), Bytes(64, 0x55));
    file[1] = c.colorMapType;
    for (int verbose : {0, 1}) {
      gliVerbose = verbose;
      strcpy(gliError, "stale");
      EXPECT_EQ(Decode(file), nullptr);
      EXPECT_EQ(std::string(gliError), c.message);
    }
  }

  // The message stays inside its buffer whatever the name.
  Bytes zero = Concat(Header(2, 0, 2, 24), Bytes(12, 0));
  ZymPtr<IXStream> stream(ZymCreateMemoryStream(zero.data(), (uint32_t)zero.size()));
  std::string longName(1000, 'x');
  EXPECT_EQ(gliReadTGA(stream, longName.c_str(), 0), nullptr);
  EXPECT_EQ(strlen(gliError), kGliErrorSize - 1);
  EXPECT_TRUE(StartsWith(gliError, "TGA: width, height, or bpp is zero in \"xxxx"));
}

TEST_F(GliTgaTest, EveryTruncationFails) {
  std::vector<ToolFile> files;
  for (const Variant& v : kVariants) files.push_back(WriteWithTool(m_dir, 5, 3, v.options));
  files.push_back(WriteWithTool(m_dir, 4, 2, "-set comment 'id' -type TrueColor -compress RLE"));
  ASSERT_EQ(files.back().tga[0], 2);
  for (const ToolFile& file : files) {
    SCOPED_TRACE("type " + std::to_string(file.tga[2]) + ", " + std::to_string(file.tga[16]) + " bits");
    ASSERT_NE(Decode(file.tga), nullptr) << gliError;
    const size_t idEnd = 18 + file.tga[0];
    for (int verbose : {0, 1, 2}) {
      gliVerbose = verbose;
      for (size_t length = 0; length < file.tga.size(); ++length) {
        SCOPED_TRACE("length " + std::to_string(length) + ", diagnostic level " + std::to_string(verbose));
        Bytes cut(file.tga.begin(), file.tga.begin() + (ptrdiff_t)length);
        strcpy(gliError, "stale");
        EXPECT_EQ(Decode(cut), nullptr);
        if (length < 18)
          EXPECT_EQ(std::string(gliError), "TGA: Cannot read header from \"t\"");
        else if (length < idEnd)
          EXPECT_EQ(std::string(gliError), "TGA: Cannot skip ID field in \"t\"");
        else
          EXPECT_TRUE(StartsWith(gliError, "TGA: error reading (ftell == ")) << gliError;
      }
    }
  }
}

TEST_F(GliTgaTest, LyingHeadersFailBeforeAllocating) {
  ToolFile plain32 = WriteWithTool(m_dir, 5, 3, "-type TrueColorAlpha -compress None");
  ToolFile rle24 = WriteWithTool(m_dir, 5, 3, "-type TrueColor -compress RLE");
  ToolFile grey = WriteWithTool(m_dir, 5, 3, "-type Grayscale -compress None");
  ASSERT_EQ(plain32.tga.size(), 18u + 60u);
  ASSERT_EQ(grey.tga.size(), 18u + 15u);
  ASSERT_LT(rle24.tga.size(), 18u + 45u);

  struct Case {
    const char* label;
    const Bytes* base;
    std::vector<std::pair<size_t, uint8_t>> patches;
    std::string message;  // exact, or a prefix when it ends in "=="
  };
  const Case kCases[] = {
      {"65535 square, 32-bit",
       &plain32.tga,
       {{12, 0xFF}, {13, 0xFF}, {14, 0xFF}, {15, 0xFF}},
       "TGA: image too large in \"t\""},
      {"65535 square, 24-bit run-length",
       &rle24.tga,
       {{12, 0xFF}, {13, 0xFF}, {14, 0xFF}, {15, 0xFF}},
       "TGA: image too large in \"t\""},
      {"65535 square, grey", &grey.tga, {{12, 0xFF}, {13, 0xFF}, {14, 0xFF}, {15, 0xFF}}, ShortDataMessage(18, 65535)},
      {"1000 square, run-length",
       &rle24.tga,
       {{12, 0xE8}, {13, 0x03}, {14, 0xE8}, {15, 0x03}},
       ShortDataMessage(18, 1000)},
      {"one column more", &plain32.tga, {{12, 6}}, ShortDataMessage(18, 6)},
      {"one row more", &plain32.tga, {{14, 4}}, ShortDataMessage(18, 5)},
      {"wide and flat", &grey.tga, {{12, 16}, {14, 1}}, ShortDataMessage(18, 16)},
      {"ID field beyond the end", &plain32.tga, {{0, 200}}, "TGA: Cannot skip ID field in \"t\""},
      {"ID field eating the pixels", &plain32.tga, {{0, 10}}, ShortDataMessage(28, 5)},
      {"first packet claims 128 raw pixels", &rle24.tga, {{18, 0x7F}}, "TGA: error reading (ftell =="},
      {"run-length data read as plain", &rle24.tga, {{2, 2}}, ShortDataMessage(18, 5)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    Bytes file = *c.base;
    for (const auto& [offset, value] : c.patches) file[offset] = value;
    for (int flip : {0, 1}) {
      strcpy(gliError, "stale");
      ImagePtr image = Decode(file, flip);
      EXPECT_EQ(image, nullptr);
      if (c.message.size() > 2 && c.message.compare(c.message.size() - 2, 2, "==") == 0)
        EXPECT_TRUE(StartsWith(gliError, c.message)) << gliError;
      else
        EXPECT_EQ(std::string(gliError), c.message);
    }
  }
}

// A stream over a byte vector that can refuse to seek from its end, or fail
// the reads that start in a range of positions.
class FaultyStream : public IXStream {
 public:
  explicit FaultyStream(Bytes data) : m_data(std::move(data)) {}
  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return m_nRefs++; }
  uint32_t Release() override { return m_nRefs--; }
  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override {
    if (pDone) *pDone = 0;
    if (m_position >= m_failReadsFrom && m_position < m_failReadsTo) return ZYM_E_FAIL;
    uint32_t n = std::min<uint32_t>(count, (uint32_t)m_data.size() - m_position);
    memcpy(pBuffer, m_data.data() + m_position, n);
    m_position += n;
    if (pDone) *pDone = n;
    return ZYM_OK;
  }
  ZRESULT Write(const void*, uint32_t, uint32_t*) override { return ZYM_E_NOTIMPL; }
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override {
    if (pPrevious) *pPrevious = m_position;
    int64_t target;
    if (origin == kXSeekSet)
      target = offset;
    else if (origin == kXSeekCur)
      target = (int64_t)m_position + offset;
    else if (origin == kXSeekEnd && !m_bRefuseSeekFromEnd)
      target = (int64_t)m_data.size() + offset;
    else
      return ZYM_E_SEEKORIGIN;
    if (target < 0 || target > (int64_t)m_data.size()) return ZYM_E_SEEKRANGE;
    m_position = (uint32_t)target;
    return ZYM_OK;
  }
  ZRESULT SetSize(uint32_t) override { return ZYM_E_NOTIMPL; }
  ZRESULT Stat(XStreamStats*) override { return ZYM_E_NOTIMPL; }

  Bytes m_data;
  uint32_t m_position = 0;
  uint32_t m_nRefs = 0;
  bool m_bRefuseSeekFromEnd = false;
  uint32_t m_failReadsFrom = 0;
  uint32_t m_failReadsTo = 0;
};

TEST_F(GliTgaTest, StreamFailuresAreReported) {
  ToolFile file = WriteWithTool(m_dir, 5, 6, "-type TrueColor -compress None");
  const uint32_t size = (uint32_t)file.tga.size();
  {
    FaultyStream stream(file.tga);
    ImagePtr image(gliReadTGA(&stream, "t", 0));
    ASSERT_NE(image, nullptr) << gliError;
    EXPECT_EQ(PixelsOf(*image), ExpectedPixels(file.rgba, 5, 6, 3, false));
  }
  struct Case {
    const char* label;
    bool bRefuseSeekFromEnd;
    uint32_t failReadsFrom, failReadsTo;
    std::string message;
  };
  const Case kCases[] = {
      {"no seeking from the end", true, 0, 0, "TGA: Cannot read footer from \"name\""},
      {"footer unreadable", false, size - 28, size, "TGA: Cannot read footer from \"name\""},
      {"header unreadable", false, 0, 18, "TGA: Cannot read header from \"name\""},
      {"first row unreadable", false, 18, 19, ShortDataMessage(18, 5)},
      {"last row unreadable", false, 18 + 2 * 15, 18 + 2 * 15 + 1, ShortDataMessage(18 + 2 * 15, 5)},
  };
  ASSERT_GT(size - 28, 18u + 2 * 15);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    FaultyStream stream(file.tga);
    stream.m_bRefuseSeekFromEnd = c.bRefuseSeekFromEnd;
    stream.m_failReadsFrom = c.failReadsFrom;
    stream.m_failReadsTo = c.failReadsTo;
    strcpy(gliError, "stale");
    EXPECT_EQ(gliReadTGA(&stream, "name", 0), nullptr);
    EXPECT_EQ(std::string(gliError), c.message);
  }
  // A stream too short for a footer fails first at its header.
  FaultyStream shortStream(Bytes(file.tga.begin(), file.tga.begin() + 20));
  shortStream.m_failReadsTo = 18;
  EXPECT_EQ(gliReadTGA(&shortStream, "name", 0), nullptr);
  EXPECT_EQ(std::string(gliError), "TGA: Cannot read header from \"name\"");
}

TEST_F(GliTgaTest, RowReadersCountWholeElements) {
  Bytes data = {1, 2, 3, 4, 5, 6, 7};
  uint8_t out[16] = {};
  RLEstate state;
  {
    ZymPtr<IXStream> stream(ZymCreateMemoryStream(data.data(), (uint32_t)data.size()));
    EXPECT_EQ(std_fread(&state, out, 3, 2, stream), 2);
    EXPECT_EQ(std_fread(&state, out, 3, 2, stream), 0);  // one byte left: no whole element
  }
  {
    FaultyStream stream(data);
    stream.m_failReadsTo = UINT32_MAX;
    EXPECT_EQ(std_fread(&state, out, 1, 4, &stream), 0);
  }
  // Run-length: a run of 4 two-byte elements read as 3 then 1, the rest held
  // between the calls; then a raw packet cut short.
  Bytes packets = {0x83, 0xAA, 0xBB, 0x01, 0x11, 0x22};
  ZymPtr<IXStream> stream(ZymCreateMemoryStream(packets.data(), (uint32_t)packets.size()));
  EXPECT_EQ(rle_fread(&state, out, 2, 3, stream), 3);
  EXPECT_EQ(Bytes(out, out + 6), (Bytes{0xAA, 0xBB, 0xAA, 0xBB, 0xAA, 0xBB}));
  EXPECT_EQ(state.m_nHeld - state.m_nOffset, 2);  // the run went whole into the state
  memset(out, 0, sizeof(out));
  EXPECT_EQ(rle_fread(&state, out, 2, 3, stream), 1);
  EXPECT_EQ(Bytes(out, out + 2), (Bytes{0xAA, 0xBB}));
  if (state.m_pBuffer) zyMemFree(state.m_pBuffer);
}

}  // namespace
