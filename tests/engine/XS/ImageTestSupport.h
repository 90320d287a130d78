// Shared pieces of the image tests: the engine started with the image
// classes, images built and filled in code, access to a level's bytes, a
// memory stream's contents, and the standard image tool (ImageMagick) run on
// files in a scratch folder.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/IXStream.h"
#include "XBase/ZymPtr.h"
#include "XS/XImage.h"
#include "XS/XPalette.h"

namespace imgtest {

// Starts the engine (see SceneClassTestSupport.h) with the image, palette
// and TGA loader classes. Call from SetUpTestSuite.
void StartImageEngine();

// A new image of the format, size and levels, laid out (Initialize), with
// its data zero; one reference held by the result.
ZymPtr<XImage> MakeImage(ImageFormat format, uint16_t width, uint16_t height, uint16_t levels = 1);
// A new R8G8B8A8 palette of 2^indexSize entries with the given alphas
// (entry i: red i, green 2i, blue 3i, alpha alphas[i], other entries 255).
ZymPtr<XPalette> MakePalette(uint8_t indexSize, const std::vector<uint8_t>& alphas,
                             PaletteFormat format = kPaletteFormat_R8G8B8A8);

// The writable bytes of a level of a laid-out image (null if the level
// does not exist).
uint8_t* LevelBytes(XImage* pImage, uint32_t level);
// All of an image's data.
std::vector<uint8_t> DataBytes(const XImage* pImage);
// Fills an image's data with bytes of a fixed pseudo-random sequence.
void FillRandom(XImage* pImage, uint32_t seed);

// Simple deterministic byte sequence.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : m_n(seed * 2654435761u + 12345u) {}
  uint32_t Next() {
    m_n = m_n * 1664525u + 1013904223u;
    return m_n >> 8;
  }
  uint8_t Byte() { return (uint8_t)Next(); }

 private:
  uint32_t m_n;
};

// An empty memory stream and the bytes written to it.
ZymPtr<IXStream> NewMemoryStream();
std::string StreamBytes(IXStream* pStream);
// A memory stream holding a copy of the bytes, at its start.
ZymPtr<IXStream> StreamOver(const std::string& bytes);

// The path of the ImageMagick converter, empty when it is not installed.
std::string ImageMagick();
// A fresh scratch folder for this test program.
std::string ScratchDir();
bool WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// Runs a shell command; its standard output goes to *pOut. True when it
// exits with 0.
bool Run(const std::string& command, std::string* pOut = nullptr);

}  // namespace imgtest
