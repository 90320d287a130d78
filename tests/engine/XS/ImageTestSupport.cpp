/*
 * Builds images, palettes and memory streams for tests, and wraps the files and processes that an
 * external converter needs. Images and palettes are configured through setters, while their bytes
 * are reached through the Edit call of their data arrays. The file and command helpers signal
 * failure through their results instead of test assertions. The scratch folder is made by the
 * first request for it, kept in a static string, and removed by a global test environment
 * registered at program start.
 */
#include "ImageTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "SceneClassTestSupport.h"
#include "XBase/XMemoryStream.h"
#include "XS/XTgaLoader.h"

namespace imgtest {

void StartImageEngine() { sgtest::StartEngine({&XPalette::c_class, &XImage::c_class, &XTgaLoader::c_class}); }

ZymPtr<XImage> MakeImage(ImageFormat format, uint16_t width, uint16_t height, uint16_t levels) {
  ZymPtr<XImage> p = sgtest::Create<XImage>();
  p->SetFormat(format);
  p->SetWidth(width);
  p->SetHeight(height);
  p->SetMipLevels(levels);
  // Format, size and levels have to be set before Initialize, which lays the image out from them.
  // A failure is recorded but does not stop the test, so the image is returned either way.
  EXPECT_EQ(ZYM_OK, p->Initialize());
  return p;
}

ZymPtr<XPalette> MakePalette(uint8_t indexSize, const std::vector<uint8_t>& alphas, PaletteFormat format) {
  ZymPtr<XPalette> p = sgtest::Create<XPalette>();
  p->SetIndexSize(indexSize);
  p->SetFormat(format);
  const uint32_t entries = 1u << indexSize;
  uint8_t* pData = p->GetData().Edit(entries * 4);
  for (uint32_t i = 0; i < entries; ++i) {
    // The casts keep the low eight bits, so large entries wrap: entry 200 gets green 400 - 256 =
    // 144 and blue 600 - 512 = 88.
    pData[i * 4] = (uint8_t)i;
    pData[i * 4 + 1] = (uint8_t)(2 * i);
    pData[i * 4 + 2] = (uint8_t)(3 * i);
    pData[i * 4 + 3] = i < alphas.size() ? alphas[i] : 255;
  }
  return p;
}

uint8_t* LevelBytes(XImage* pImage, uint32_t level) {
  XImageLevel l;
  if (!pImage->GetLevel(level, &l)) return nullptr;
  return pImage->GetData().Edit(pImage->GetData().GetCount()) + l.m_nOffset;
}

std::vector<uint8_t> DataBytes(const XImage* pImage) {
  const ZymMF<uint8_t>& data = pImage->GetData();
  return std::vector<uint8_t>(data.GetData(), data.GetData() + data.GetCount());
}

void FillRandom(XImage* pImage, uint32_t seed) {
  Lcg lcg(seed);
  const uint32_t n = pImage->GetData().GetCount();
  uint8_t* p = pImage->GetData().Edit(n);
  for (uint32_t i = 0; i < n; ++i) p[i] = lcg.Byte();
}

ZymPtr<IXStream> NewMemoryStream() { return ZymPtr<IXStream>(ZymCreateMemoryStream(false)); }

std::string StreamBytes(IXStream* pStream) {
  XStreamStats stats = {};
  pStream->Stat(&stats);
  std::string bytes(stats.m_nSize, '\0');
  uint32_t previous = 0;
  pStream->Seek(0, kXSeekSet, &previous);
  uint32_t done = 0;
  if (stats.m_nSize) pStream->Read(bytes.data(), stats.m_nSize, &done);
  // Trimming to the count actually read keeps a short read from leaving padding zeros at the end.
  bytes.resize(done);
  return bytes;
}

ZymPtr<IXStream> StreamOver(const std::string& bytes) {
  std::string copy = bytes;
  return ZymPtr<IXStream>(ZymCreateMemoryStream(reinterpret_cast<uint8_t*>(copy.data()), (uint32_t)copy.size()));
}

std::string ImageMagick() {
  const char* pPath = "/usr/bin/convert";
  return access(pPath, X_OK) == 0 ? pPath : std::string();
}

std::string ScratchDir() {
  static std::string s_dir;
  if (s_dir.empty()) {
    // mkdtemp writes the chosen name into the pattern, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/xs-image-test-XXXXXX";
    const char* p = mkdtemp(pattern);
    s_dir = p ? p : "/tmp";
  }
  return s_dir;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the condition so that the file is closed even after a short write; its
  // result also covers errors from flushing buffered data.
  return std::fclose(f) == 0 && ok;
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

bool Run(const std::string& command, std::string* pOut) {
  FILE* f = popen(command.c_str(), "r");
  if (!f) return false;
  std::string out;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) out.append(buffer, n);
  const int status = pclose(f);
  if (pOut) *pOut = out;
  return status == 0;
}

}  // namespace imgtest

namespace {

// Removes the scratch folder after the last test.
class ScratchEnvironment : public testing::Environment {
 public:
  void TearDown() override {
    const std::string dir = imgtest::ScratchDir();
    // The prefix test protects /tmp itself, which ScratchDir returns when mkdtemp fails.
    if (dir.rfind("/tmp/xs-image-test-", 0) == 0) std::filesystem::remove_all(dir);
  }
};
// GoogleTest takes ownership of the environment and deletes it.
testing::Environment* const l_pScratchEnvironment = testing::AddGlobalTestEnvironment(new ScratchEnvironment);

}  // namespace
