/*
 * Turns one girder picture into eight ready-made frames and masks, then answers land queries and
 * paints from them. Every source, pack entry or plain bar, goes through MakeFrames, so the frames
 * and masks of a rotation always match. The queries and Place share FrameCorner, which makes a
 * tested position and a pasted one land on the same pixels.
 */
#include "landscape/LandscapeGirder.h"

#include <algorithm>
#include <cmath>

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "landscape/PCLandscape.h"

namespace {

// cos and sin of k x 22.5 degrees, written out so that every peer turns
// the picture alike.
constexpr float kCos[LandscapeGirder::kNumRotations] = {1.0f, 0.9238795f,   0.70710677f,  0.38268343f,
                                                        0.0f, -0.38268343f, -0.70710677f, -0.9238795f};
constexpr float kSin[LandscapeGirder::kNumRotations] = {0.0f, 0.38268343f, 0.70710677f, 0.9238795f,
                                                        1.0f, 0.9238795f,  0.70710677f, 0.38268343f};

// A pack colour (red in bits 10 to 14) in the paste's order (red in the
// low bits), marked solid.
uint16_t PasteColour(uint16_t c) { return (uint16_t)(0x8000 | ((c >> 10) & 31) | (c & (31 << 5)) | ((c & 31) << 10)); }

}  // namespace

// Filling the frames here means GetFrame and GetMask have pixels to return even if Load is never
// called.
LandscapeGirder::LandscapeGirder() { UsePlainBar(); }

bool LandscapeGirder::Load(const char* pPath) {
  TexturePack pack;
  if (pPath && pack.LoadFile(pPath, TexturePack::eOpacity::kUnchanged)) {
    const TexturePack::Entry* pEntry = pack.GetEntry(0);
    if (pEntry && SetPicture(*pEntry)) return true;
    g_PlobsVAZ_LogContext.Error().PrintF("LandscapeGirder: %s holds no usable girder; a plain bar is used\n", pPath);
  }
  UsePlainBar();
  return false;
}

// All checks come before MakeFrames, so a refused entry leaves the earlier frames in place.
bool LandscapeGirder::SetPicture(const TexturePack::Entry& entry) {
  const uint32_t w = entry.m_uWidth, h = entry.m_uHeight;
  if (!entry.m_pColour || !entry.m_pOpacity || w == 0 || h == 0 || w > (uint32_t)kFrameSide || h > (uint32_t)kFrameSide)
    return false;
  std::vector<uint16_t> picture((size_t)w * h);
  for (size_t i = 0; i < picture.size(); ++i)
    picture[i] = entry.m_pOpacity[i] > kSolidOpacity ? PasteColour(entry.m_pColour[i]) : 0;
  MakeFrames(picture, w, h);
  m_bPicture = true;
  return true;
}

void LandscapeGirder::UsePlainBar() {
  // Each 8-bit channel drops to 5 bits: 176, 96 and 48 become 22, 12 and 6, which pack to 0x9996
  // with the solid bit.
  const uint16_t c =
      (uint16_t)(0x8000 | (kBarColour[0] >> 3) | ((kBarColour[1] >> 3) << 5) | ((kBarColour[2] >> 3) << 10));
  MakeFrames(std::vector<uint16_t>((size_t)kBarWidth * kBarHeight, c), kBarWidth, kBarHeight);
  m_bPicture = false;
}

void LandscapeGirder::MakeFrames(const std::vector<uint16_t>& picture, uint32_t w, uint32_t h) {
  const float half = (float)kFrameSide * 0.5f;
  const float halfW = (float)w * 0.5f, halfH = (float)h * 0.5f;
  // Walks the frame's pixels and looks each one up in the picture, not the reverse, so a turned
  // picture gets no holes. Parts that turn beyond the square frame are lost.
  for (uint32_t k = 0; k < kNumRotations; ++k) {
    std::vector<uint16_t>& frame = m_Frames[k];
    std::vector<uint8_t>& mask = m_Masks[k];
    frame.assign((size_t)kFrameSide * kFrameSide, 0);
    mask.assign((size_t)kFrameSide * kFrameSide, 0);
    for (int32_t j = 0; j < kFrameSide; ++j)
      for (int32_t i = 0; i < kFrameSide; ++i) {
        // The pixel centre about the frame centre, y up; turned back into
        // the picture.
        const float dx = ((float)i + 0.5f) - half;
        const float dy = half - ((float)j + 0.5f);
        // This turns the frame point back by the rotation's angle. At k = 4 (90 degrees) u = dy
        // and v = -dx, so the top of the frame shows the picture's right end.
        const float u = dx * kCos[k] + dy * kSin[k];
        const float v = dy * kCos[k] - dx * kSin[k];
        // Floor rather than a cast, since a cast would pull -0.5 up to column 0 and widen the
        // picture. The unturned 60 x 10 bar fills frame columns 2 to 61 and rows 27 to 36.
        const float column = std::floor(u + halfW);
        const float row = std::floor(halfH - v);
        if (column < 0.0f || row < 0.0f || column >= (float)w || row >= (float)h) continue;
        const uint16_t p = picture[(size_t)row * w + (size_t)column];
        if (!(p & 0x8000)) continue;
        frame[(size_t)j * kFrameSide + (size_t)i] = p;
        mask[(size_t)j * kFrameSide + (size_t)i] = 1;
      }
  }
}

void LandscapeGirder::FrameCorner(const BaseLandscape& land, float x, float y, int32_t& px, int32_t& row) {
  const int64_t cx = land.WorldToPixelX(x), cy = land.WorldToPixelRow(y);
  // Worked out in 64 bits and clamped, so a point far outside the land cannot overflow. A centre
  // at pixel 100 gives corner 68.
  px = (int32_t)std::clamp<int64_t>(cx - kFrameSide / 2, INT32_MIN, INT32_MAX);
  row = (int32_t)std::clamp<int64_t>(cy - kFrameSide / 2, INT32_MIN, INT32_MAX);
}

bool LandscapeGirder::OverlapsLand(const BaseLandscape& land, float x, float y, uint32_t rotation) const {
  int32_t px = 0, row = 0;
  FrameCorner(land, x, y, px, row);
  return land.MaskIntersection(px, row, kFrameSide, kFrameSide, GetMask(rotation));
}

bool LandscapeGirder::CoversPixels(const BaseLandscape& land, float x, float y, uint32_t rotation, int32_t px0,
                                   int32_t row0, int32_t px1, int32_t row1) const {
  int32_t fx = 0, fy = 0;
  FrameCorner(land, x, y, fx, fy);
  // Moves the rectangle into frame coordinates and clips it: with the corner at 68, pixels 100 to
  // 110 become columns 32 to 42. A rectangle that misses the frame leaves an empty range and the
  // result is false.
  const int64_t i0 = std::max<int64_t>((int64_t)px0 - fx, 0), i1 = std::min<int64_t>((int64_t)px1 - fx, kFrameSide - 1);
  const int64_t j0 = std::max<int64_t>((int64_t)row0 - fy, 0),
                j1 = std::min<int64_t>((int64_t)row1 - fy, kFrameSide - 1);
  const uint8_t* pMask = GetMask(rotation);
  for (int64_t j = j0; j <= j1; ++j)
    for (int64_t i = i0; i <= i1; ++i)
      if (pMask[j * kFrameSide + i]) return true;
  return false;
}

void LandscapeGirder::Place(PCLandscape& land, float x, float y, uint32_t rotation) const {
  if (land.GetImageWidth() <= 0 || land.GetImageHeight() <= 0) return;
  int32_t px = 0, row = 0;
  FrameCorner(land, x, y, px, row);
  // Nothing of a frame wholly outside the image is drawn.
  if ((int64_t)px + kFrameSide <= 0 || (int64_t)row + kFrameSide <= 0 || px >= land.GetImageWidth() ||
      row >= land.GetImageHeight())
    return;
  // The region must be stored before the paste, or the stored tiles would already contain the
  // girder.
  land.StoreRegion(px, row, (uint32_t)kFrameSide, (uint32_t)kFrameSide, BaseLandscape::kCurrentRegionSet);
  const int32_t crop[4] = {0, 0, land.GetImageWidth(), land.GetImageHeight()};
  land.PasteImageData(px, row, GetFrame(rotation), kFrameSide, kFrameSide, kFrameSide, crop, false, false, false);
  land.UpdateCollisionMap();
}
