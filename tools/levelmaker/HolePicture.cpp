#include "HolePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "TgaImage.h"

namespace {

// A texel of the picture, the mean of what its samples saw.
struct Sum {
  uint32_t r = 0, g = 0, b = 0, n = 0;
  void Add(uint32_t rgb) {
    r += (rgb >> 16) & 0xFF;
    g += (rgb >> 8) & 0xFF;
    b += rgb & 0xFF;
    ++n;
  }
  uint32_t Mean() const {
    if (n == 0) return 0;
    return ((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n);
  }
};

bool ReadHexColour(const std::string& word, uint32_t* pRgb) {
  if (word.size() != 8 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  *pRgb = (uint32_t)(std::strtoul(word.c_str(), nullptr, 16) >> 8);
  return true;
}

}  // namespace

HolePicture::View HolePicture::ViewOf(const LevelDescription& level, const Marks& marks, uint32_t width,
                                      uint32_t height) {
  View view;
  const uint32_t levelWidth = level.GetWidth(), levelHeight = level.GetHeight();
  if (width == 0 || height == 0 || levelWidth == 0) return view;
  view.columnsPerTexel = (double)levelWidth / width;
  // The rows the ground, the tee and the flag take.
  int64_t high = (int64_t)levelHeight, low = 0;
  for (uint32_t x = 0; x < levelWidth; ++x) {
    high = std::min<int64_t>(high, level.SurfaceRow(x));
    low = std::max<int64_t>(low, level.SurfaceRow(x));
  }
  high = std::min({high, marks.teeRow, marks.flagRow});
  low = std::max({low, marks.teeRow, marks.flagRow});
  const double span = (double)std::max<int64_t>(low - high, 1);
  // The ground's rise and fall fills about half the picture: flat ground is
  // stretched, at most 2.5 times; steep ground is pressed.
  view.rowsPerTexel = std::max(span / (0.5 * height), view.columnsPerTexel / 2.5);
  // The highest ground a third of the way down, the sky above it.
  view.top = (double)high - height * view.rowsPerTexel / 3.0;
  const double bottom = view.top + height * view.rowsPerTexel;
  if (bottom > levelHeight) view.top -= bottom - levelHeight;
  return view;
}

bool HolePicture::Draw(const LevelDescription& level, const Marks& marks, uint32_t sky, TgaImage& image, uint32_t x0,
                       uint32_t y0, uint32_t width, uint32_t height) {
  if (width == 0 || height == 0 || x0 + width > image.GetWidth() || y0 + height > image.GetHeight() ||
      level.GetWidth() == 0)
    return false;
  const View view = ViewOf(level, marks, width, height);
  for (uint32_t ty = 0; ty < height; ++ty)
    for (uint32_t tx = 0; tx < width; ++tx) {
      Sum sum;
      for (uint32_t j = 0; j < kSamples; ++j)
        for (uint32_t i = 0; i < kSamples; ++i) {
          const double fx = (tx + (i + 0.5) / kSamples) * view.columnsPerTexel;
          const double fy = view.top + (ty + (j + 0.5) / kSamples) * view.rowsPerTexel;
          const int64_t x = std::min<int64_t>((int64_t)fx, (int64_t)level.GetWidth() - 1);
          const int64_t row = (int64_t)std::floor(fy);
          uint32_t rgb = sky;
          if (row >= 0 && row < (int64_t)level.GetHeight()) {
            // The texel the surface crosses and the one below it show the
            // surface's own colour (the turf, a green, a bunker) under the
            // surface: thinner than a texel, it would not show otherwise.
            const int64_t surface = level.SurfaceRow((uint32_t)x);
            const bool bTop = surface >= (int64_t)std::floor(view.top + (ty - 1.0) * view.rowsPerTexel) &&
                              surface < (int64_t)std::floor(view.top + (ty + 1) * view.rowsPerTexel) && row >= surface;
            const LevelDescription::Colour c =
                level.PixelColour((uint32_t)x, bTop && level.IsLand(x, surface) ? (uint32_t)surface : (uint32_t)row);
            if (c.a != 0) rgb = (uint32_t)c.r << 16 | (uint32_t)c.g << 8 | c.b;
          }
          sum.Add(rgb);
        }
      image.Blend((int32_t)(x0 + tx), (int32_t)(y0 + ty), sum.Mean(), 255);
    }

  // The marks stand on the ground below the tee and the flag, clipped to
  // the rectangle; a small picture gets small marks.
  const bool bSmall = height < 16;
  auto put = [&](int64_t tx, int64_t ty, uint32_t rgb) {
    if (tx >= 0 && ty >= 0 && tx < (int64_t)width && ty < (int64_t)height)
      image.Blend((int32_t)(x0 + tx), (int32_t)(y0 + ty), rgb, 255);
  };
  auto ground = [&](int64_t x, int64_t row, int64_t* pTx, int64_t* pTy) {
    x = std::clamp<int64_t>(x, 0, (int64_t)level.GetWidth() - 1);
    const uint32_t land = level.LandRowBelow((uint32_t)x, (uint32_t)std::max<int64_t>(row, 0));
    *pTx = (int64_t)std::floor(x / view.columnsPerTexel);
    // The texel whose middle is nearest the ground's top edge.
    *pTy = (int64_t)std::floor((land - view.top) / view.rowsPerTexel + 0.5);
  };
  int64_t tx = 0, ty = 0;
  ground(marks.teeX, marks.teeRow, &tx, &ty);
  put(tx, ty - 1, kBallColour);
  if (!bSmall) {
    put(tx + 1, ty - 1, kBallColour);
    put(tx, ty - 2, kBallColour);
    put(tx + 1, ty - 2, kBallColour);
  }
  ground(marks.flagX, marks.flagRow, &tx, &ty);
  const int64_t pole = bSmall ? 3 : 7;
  for (int64_t k = 1; k <= pole; ++k) put(tx, ty - k, kPoleColour);
  const int64_t clothWidth = bSmall ? 2 : 4, clothHeight = bSmall ? 1 : 3;
  for (int64_t j = 0; j < clothHeight; ++j)
    for (int64_t i = 1; i <= clothWidth; ++i) put(tx + i, ty - pole + j, kClothColour);
  return true;
}

bool HolePicture::SkyOf(const std::string& bundleText, const std::string& folder, uint32_t* pSky, std::string* pError) {
  std::istringstream lines(bundleText);
  std::string line;
  const std::string section = "[Mesh " + folder + "]";
  bool bInside = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      bInside = line == section;
      continue;
    }
    if (!bInside) continue;
    // "Node = Sky x y size RRGGBBAA depth"
    std::istringstream words(line);
    std::string key, eq, name, x, y, size, colour;
    if (!(words >> key >> eq >> name) || key != "Node" || eq != "=" || name != "Sky") continue;
    if (!(words >> x >> y >> size >> colour) || !ReadHexColour(colour, pSky)) {
      *pError = "the sky of " + section + " has no colour RRGGBBAA";
      return false;
    }
    pError->clear();
    return true;
  }
  *pError = "no " + section + " with a \"Sky\" node";
  return false;
}
