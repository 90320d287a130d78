// flagmaker: writes a team flag file (".flg", a binary object archive whose
// root is one FlagData) from its text description.
//   flagmaker <description> <output .flg>
// The description gives the flag's "Type = n" (0 to 255) first, then its
// picture as imagemaker draws one (Width, Height, Fill, Disc). The flag's
// bytes are the picture's pixels as red, green, blue and alpha, the bottom
// row first, the layout of the game's avatar flags.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ArchiveBytes.h"
#include "TgaImage.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymPtr.h"
#include "data/FlagData.h"
#include "shell/PlobsVAZMain.h"

namespace {

bool ReadWhole(const char* pPath, std::string& text) {
  std::ifstream in(pPath, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Splits off the "Type = n" line; the rest is the picture's description.
bool SplitType(const std::string& text, uint32_t* pType, std::string* pPicture, std::string* pError) {
  std::istringstream lines(text);
  std::string line;
  bool bType = false;
  uint32_t number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos && line.compare(first, 4, "Type") == 0) {
      const size_t eq = line.find('=');
      char* pEnd = nullptr;
      const std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
      const unsigned long v = std::strtoul(value.c_str(), &pEnd, 10);
      if (bType || value.find_first_of("0123456789") == std::string::npos || v > 255 ||
          std::string(pEnd).find_first_not_of(" \t\r") != std::string::npos) {
        *pError = "line " + std::to_string(number) + ": one \"Type = 0 to 255\" expected";
        return false;
      }
      *pType = (uint32_t)v;
      bType = true;
      *pPicture += "/\n";  // keeps the picture's line numbers
      continue;
    }
    *pPicture += line + "\n";
  }
  if (!bType) *pError = "\"Type = n\" is needed";
  return bType;
}

int Make(const char* pDescription, const char* pOutput) {
  std::string text, picture, error;
  uint32_t type = 0;
  TgaImage image;
  if (!ReadWhole(pDescription, text)) {
    std::fprintf(stderr, "flagmaker: cannot read %s\n", pDescription);
    return 1;
  }
  if (!SplitType(text, &type, &picture, &error) || !image.Parse(picture, &error)) {
    std::fprintf(stderr, "flagmaker: %s: %s\n", pDescription, error.c_str());
    return 1;
  }
  ZymPtr<FlagData> pFlag(ZymCreate<FlagData>());
  pFlag->SetType((unsigned char)type);
  const uint32_t w = image.GetWidth(), h = image.GetHeight();
  unsigned char* pBytes = pFlag->m_Data.Edit(w * h * 4);
  for (uint32_t row = 0; row < h; ++row)
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t p = image.GetPixel(x, h - 1 - row);  // 0xRRGGBBAA
      unsigned char* q = pBytes + (row * w + x) * 4;
      q[0] = (unsigned char)(p >> 24);
      q[1] = (unsigned char)(p >> 16);
      q[2] = (unsigned char)(p >> 8);
      q[3] = (unsigned char)p;
    }
  const std::string bytes = ArchiveBytes::Write(pFlag.Get());
  if (bytes.empty()) {
    std::fprintf(stderr, "flagmaker: %s could not be archived\n", pDescription);
    return 1;
  }
  std::ofstream out(pOutput, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  out.close();
  if (!out) {
    std::fprintf(stderr, "flagmaker: cannot write %s\n", pOutput);
    std::remove(pOutput);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: flagmaker <description> <output .flg>\n");
    return 2;
  }
  // The flag record and the archive writer come from the units.
  ZymStartup();
  if (ZymInitialize(0) != ZYM_OK) {
    std::fprintf(stderr, "flagmaker: the engine did not start\n");
    return 1;
  }
  ZymClassManager::InitAllClasses();
  const int status = Make(argv[1], argv[2]);
  ZymCleanup();
  return status;
}
