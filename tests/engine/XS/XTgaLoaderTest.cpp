// The TGA loader: its class, and TGA files written by ImageMagick loaded
// into images with the expected format, flags and pixels (compared with
// ImageMagick's own reading of the same file).
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "SceneClassTestSupport.h"
#include "XBase/Vezed.h"
#include "XS/XSUnit.h"
#include "XS/XTgaLoader.h"
#include "gli/gli_tga.h"

namespace {

// Makes pictures from a seed, has ImageMagick store them as TGA files, loads those files through
// the image reader interface and checks the resulting image. A round trip runs from MakePicture
// through ToTga and Load to ExpectPixels, which takes top-down RGBA and flips it to the image's
// bottom-up rows. Other tests cover the class record, refused input and which fields a load
// replaces. The suite starts the image engine once, and each test is skipped when ImageMagick is
// not found.
class XTgaLoaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { imgtest::StartImageEngine(); }
  void SetUp() override {
    if (imgtest::ImageMagick().empty()) GTEST_SKIP() << "ImageMagick is not installed";
  }
};

ZymIfPtr<IXImageReader, &IID_IXImageReader> NewLoader() {
  return ZymIfPtr<IXImageReader, &IID_IXImageReader>(ZymInternalCreateInstance(CLSID_XTgaLoader));
}

// Raw RGBA pixels, top row first, of a width × height picture.
struct Picture {
  uint32_t m_nWidth, m_nHeight;
  std::vector<uint8_t> m_rgba;
};

Picture MakePicture(uint32_t w, uint32_t h, uint32_t seed, const std::vector<uint8_t>& alphas) {
  Picture p{w, h, std::vector<uint8_t>((size_t)w * h * 4)};
  imgtest::Lcg lcg(seed);
  // Every fourth byte is an alpha, taken from the list in turn by pixel number; the others come
  // from the generator. With alphas {255, 0, 128, 255}, byte 11 belongs to pixel 2 and gets 128.
  // The list must not be empty, since its size is the divisor.
  for (size_t i = 0; i < p.m_rgba.size(); ++i) p.m_rgba[i] = i % 4 == 3 ? alphas[(i / 4) % alphas.size()] : lcg.Byte();
  return p;
}

// Writes the picture through ImageMagick with the given options and returns
// the TGA file.
std::string ToTga(const Picture& p, const std::string& options, const std::string& name) {
  const std::string dir = imgtest::ScratchDir();
  const std::string raw = dir + "/" + name + ".rgba", tga = dir + "/" + name + ".tga";
  EXPECT_TRUE(imgtest::WriteFile(raw, std::string(p.m_rgba.begin(), p.m_rgba.end())));
  // Raw RGBA has no header, so size and depth must come before the input name. The options follow
  // the input and so act on the picture already read.
  const std::string command = imgtest::ImageMagick() + " -size " + std::to_string(p.m_nWidth) + "x" +
                              std::to_string(p.m_nHeight) + " -depth 8 rgba:" + raw + " " + options + " " + tga;
  EXPECT_TRUE(imgtest::Run(command)) << command;
  return imgtest::ReadFile(tga);
}

// ImageMagick's reading of a TGA file as RGBA bytes, top row first.
std::vector<uint8_t> ReadByImageMagick(const std::string& file, const std::string& name) {
  // The "-back" suffix keeps this copy from overwriting the file ToTga wrote under the same name.
  const std::string path = imgtest::ScratchDir() + "/" + name + "-back.tga";
  EXPECT_TRUE(imgtest::WriteFile(path, file));
  std::string out;
  EXPECT_TRUE(imgtest::Run(imgtest::ImageMagick() + " " + path + " -auto-orient -depth 8 rgba:-", &out));
  return std::vector<uint8_t>(out.begin(), out.end());
}

// A mismatch in status is recorded as a test failure, but the image is still returned, so callers
// go on to check it.
ZymPtr<XImage> Load(const std::string& file, ZRESULT expected = ZYM_OK) {
  ZymPtr<XImage> image = sgtest::Create<XImage>();
  auto loader = NewLoader();
  EXPECT_NE(nullptr, loader.Get());
  if (!loader) return image;
  ZymPtr<IXStream> stream = imgtest::StreamOver(file);
  EXPECT_EQ(expected, loader->Load(stream, image));
  return image;
}

// The image holds the picture bottom row first, in its format.
void ExpectPixels(XImage* pImage, const std::vector<uint8_t>& picture) {
  const uint32_t w = pImage->GetWidth(), h = pImage->GetHeight();
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_EQ((size_t)w * h * 4, picture.size());
  // Bytes per pixel: 1 for A8, 3 for R8G8B8 and 4 for anything else.
  const uint32_t n = pImage->GetFormat() == kImageFormat_A8 ? 1 : pImage->GetFormat() == kImageFormat_R8G8B8 ? 3 : 4;
  const uint32_t stride = pImage->GetStrides()[0];
  // Rows must be packed without padding: 7 pixels of R8G8B8 give a stride of 21, not 24.
  ASSERT_EQ(w * n, stride);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      // Flips the rows: for a 7 × 5 picture, image row 0 is compared with picture row 4, which
      // starts at byte 4 * 7 * 4 = 112.
      const uint8_t* want = &picture[((h - 1 - y) * w + x) * 4];
      const uint8_t* got = pImage->GetData().GetData() + y * stride + x * n;
      if (n == 1) {
        ASSERT_EQ(want[0], got[0]) << x << "," << y;  // grey
      } else {
        // With n = 3 the picture's alpha byte is left out of the comparison.
        ASSERT_EQ(0, std::memcmp(want, got, n)) << x << "," << y;
      }
    }
}

TEST_F(XTgaLoaderTest, ClassIsAPlainObjectAnsweringTheImageReaderInterface) {
  EXPECT_STREQ("XTgaLoader", XTgaLoader::c_class.GetName());
  EXPECT_EQ(sgtest::GuidBytesFromText("1E0582C0-0E91-48B5-BAB3-BD047A9310FC"), sgtest::GuidBytes(CLSID_XTgaLoader));
  EXPECT_EQ(sgtest::GuidBytesFromText("1B24593C-EFA8-423B-9D87-57C8008F6598"), sgtest::GuidBytes(IID_IXImageReader));
  EXPECT_EQ(&XTgaLoader::c_class, XTgaLoader::c_class.GetBase());
  EXPECT_EQ(kCategory_Object, XTgaLoader::c_class.GetCategory());
  EXPECT_EQ(&g_XSUnit, XTgaLoader::c_typeinfodata.m_pUnit);
  EXPECT_EQ(&XTgaLoader::c_class, XTgaLoader_GetRegistrationClass());
  EXPECT_NE(nullptr, NewLoader().Get());
}

TEST_F(XTgaLoaderTest, TrueColourFilesBecomeImagesByTheirAlphas) {
  struct Case {
    const char* m_pName;
    std::vector<uint8_t> m_alphas;
    const char* m_pOptions;
    // The file's image type, bits per pixel and descriptor.
    uint8_t m_nType, m_nBits, m_nDescriptor;
    ImageFormat m_eFormat;
    uint16_t m_nFlags;
  };
  // The expected format follows the alpha values, not just the file's depth. A 32-bit file whose
  // alphas are all 255 becomes R8G8B8 with flags 0. Alphas of only 0 and 255 give flags 4, and a
  // value in between, such as 128 or 200, gives flags 2.
  const Case cases[] = {
      {"bgr", {255}, "-alpha off", 2, 24, 0x00, kImageFormat_R8G8B8, 0},
      {"bgr-rle", {255}, "-alpha off -compress RLE", 10, 24, 0x00, kImageFormat_R8G8B8, 0},
      {"bgra-opaque", {255}, "-type TrueColorAlpha", 2, 32, 0x08, kImageFormat_R8G8B8, 0},
      {"bgra-partial", {255, 0, 128, 255}, "", 2, 32, 0x08, kImageFormat_A8R8G8B8, 2},
      {"bgra-cutout", {255, 0, 0, 255, 255}, "", 2, 32, 0x08, kImageFormat_A8R8G8B8, 4},
      {"bgra-rle-topdown", {0, 255, 200}, "-compress RLE -orient TopLeft", 10, 32, 0x28, kImageFormat_A8R8G8B8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    // The 35 pixels are more than the longest alpha list, so every listed alpha occurs in the
    // picture.
    const Picture picture = MakePicture(7, 5, (uint32_t)c.m_alphas.size() * 3 + 1, c.m_alphas);
    const std::string file = ToTga(picture, c.m_pOptions, c.m_pName);
    // A TGA header takes 18 bytes; the checks below index up to byte 17.
    ASSERT_GT(file.size(), 18u);
    EXPECT_EQ(c.m_nType, (uint8_t)file[2]);
    EXPECT_EQ(c.m_nBits, (uint8_t)file[16]);
    EXPECT_EQ(c.m_nDescriptor, (uint8_t)file[17]);
    ZymPtr<XImage> image = Load(file);
    EXPECT_EQ(c.m_eFormat, image->GetFormat());
    EXPECT_EQ(c.m_nFlags, image->GetFlags());
    EXPECT_EQ(7, image->GetWidth());
    EXPECT_EQ(5, image->GetHeight());
    EXPECT_EQ(1, image->GetMipLevels());
    EXPECT_EQ(1u, image->GetOffsets().GetCount());
    EXPECT_TRUE(sgtest::IsChanged(image));
    ExpectPixels(image, ReadByImageMagick(file, c.m_pName));
  }
}

TEST_F(XTgaLoaderTest, GreyscaleFilesBecomeA8Images) {
  const Picture picture = MakePicture(6, 3, 5, {255});
  for (const char* options : {"-colorspace Gray -type Grayscale", "-colorspace Gray -type Grayscale -compress RLE"}) {
    SCOPED_TRACE(options);
    const std::string file = ToTga(picture, options, "grey");
    ASSERT_GT(file.size(), 18u);
    // Masking the low three bits accepts both encodings: type 3 is uncompressed and type 11 is
    // run-length encoded, and 11 & 7 is 3.
    ASSERT_EQ(3, file[2] & 7);  // a greyscale file
    ZymPtr<XImage> image = Load(file);
    EXPECT_EQ(kImageFormat_A8, image->GetFormat());
    EXPECT_EQ(0, image->GetFlags());
    ExpectPixels(image, ReadByImageMagick(file, "grey"));
  }
}

TEST_F(XTgaLoaderTest, TopDownAndBottomUpFilesOfOnePictureGiveTheSameImage) {
  const Picture picture = MakePicture(5, 4, 9, {255, 77});
  // ImageMagick stores its rows in order; flipping them first and marking
  // the file bottom-up stores the same picture the other way round.
  const std::string topDown = ToTga(picture, "-orient TopLeft", "top-down");
  const std::string bottomUp = ToTga(picture, "-flip -orient BottomLeft", "bottom-up");
  ASSERT_NE(topDown, bottomUp);
  // Bit 0x20 of the descriptor marks rows stored from the top down.
  EXPECT_EQ(0x20, topDown[17] & 0x20);
  EXPECT_EQ(0x00, bottomUp[17] & 0x20);
  // Confirms that both files show one picture before the loader is judged on them.
  EXPECT_EQ(ReadByImageMagick(topDown, "t"), ReadByImageMagick(bottomUp, "b"));
  ZymPtr<XImage> a = Load(topDown);
  ZymPtr<XImage> b = Load(bottomUp);
  EXPECT_EQ(imgtest::DataBytes(a), imgtest::DataBytes(b));
  ExpectPixels(a, picture.m_rgba);
}

TEST_F(XTgaLoaderTest, RefusedFilesLeaveTheImageUntouched) {
  const Picture picture = MakePicture(4, 4, 2, {255});
  const std::string indexed = ToTga(picture, "-alpha off -type Palette", "indexed");
  ASSERT_GT(indexed.size(), 18u);
  ASSERT_EQ(1, indexed[1]);  // a colour-mapped file
  const std::string good = ToTga(picture, "-alpha off", "good");
  // Three kinds of refusal: a colour-mapped file, one cut off 5 bytes before its end, and one too
  // short to hold a header.
  for (const std::string& file : {indexed, good.substr(0, good.size() - 5), std::string("TGA")}) {
    // The image starts with a format, size and flags that differ from what these files could give,
    // so a partial overwrite would show.
    ZymPtr<XImage> image = imgtest::MakeImage(kImageFormat_P8, 2, 2);
    image->SetFlags(0x99);
    const std::vector<uint8_t> before = imgtest::DataBytes(image);
    auto loader = NewLoader();
    ZymPtr<IXStream> stream = imgtest::StreamOver(file);
    // Emptied on each pass, so a message left by the previous refusal cannot satisfy the check
    // below.
    gliError[0] = 0;
    EXPECT_EQ(ZYM_E_FAIL, loader->Load(stream, image));
    EXPECT_NE(0, gliError[0]);
    EXPECT_EQ(kImageFormat_P8, image->GetFormat());
    EXPECT_EQ(0x99, image->GetFlags());
    EXPECT_EQ(2, image->GetWidth());
    EXPECT_EQ(before, imgtest::DataBytes(image));
  }
  auto loader = NewLoader();
  ZymPtr<XImage> image = sgtest::Create<XImage>();
  EXPECT_EQ(ZYM_E_POINTER, loader->Load(nullptr, image));
  EXPECT_EQ(ZYM_E_POINTER, loader->Load(imgtest::StreamOver(good), nullptr));
}

TEST_F(XTgaLoaderTest, LoadSetsTheLayoutAndFlagsButKeepsName) {
  // Starts with three mip levels, another format and nonzero flags, so each layout field has an
  // old value to be replaced.
  ZymPtr<XImage> image = imgtest::MakeImage(kImageFormat_A8R8G8B8, 9, 9, 3);
  image->SetName("kept");
  image->SetFlags(0xFF00);
  const std::string file = ToTga(MakePicture(3, 2, 4, {255}), "-alpha off", "fields");
  auto loader = NewLoader();
  ASSERT_EQ(ZYM_OK, loader->Load(imgtest::StreamOver(file), image));
  EXPECT_STREQ("kept", image->GetName().c_str());
  EXPECT_EQ(0, image->GetFlags());
  EXPECT_EQ(kImageFormat_R8G8B8, image->GetFormat());
  EXPECT_EQ(1, image->GetMipLevels());
  EXPECT_EQ(1u, image->GetStrides().GetCount());
  // 3 × 2 pixels of 3 bytes make 18, so nothing of the larger old data remains.
  EXPECT_EQ(18u, image->GetData().GetCount());
}

}  // namespace
