// The random landscape's decoration: objects dropped on the ground, the two
// forts of a forts game and a bridge over one long gap.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "landscape/PCLandscape.h"
#include "landscape/RandomLandscape.h"

namespace {

// Where the forts stand on the pads of the forts template.
constexpr int32_t kLeftFortX = 248;
constexpr int32_t kRightFortX = 1536;
constexpr int32_t kFortY = 243;

// The entry's colours as the landscape's paste takes them. The paste
// writes the low five bits to the pixel's first byte (red) and the top
// five to its third (blue), the reverse of a pack's plane (red in bits 10
// to 14), and writes only pixels with bit 15 set; the packs keep opacity in
// a plane of its own, so a pixel is written where that plane is above 16,
// as the generator's own blends do.
std::vector<uint16_t> PasteColours(const TexturePack::Entry& e) {
  std::vector<uint16_t> out((size_t)e.m_uWidth * e.m_uHeight);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint16_t c = e.m_pColour[i];
    // Green stays in place while red and blue trade ends: 0x7C00, full red in the pack, becomes
    // 0x001F, and with an opacity of 17 it leaves as 0x801F.
    const uint16_t swapped = (uint16_t)(((c >> 10) & 31) | (c & (31 << 5)) | ((c & 31) << 10));
    out[i] = (uint16_t)(swapped | (e.m_pOpacity[i] > 16 ? 0x8000 : 0));
  }
  return out;
}

}  // namespace

// Draws a random point up to 32 times and walks its column to a land pixel: from air at row 100
// over ground that starts at row 140, y becomes 140. On false, x and y are left untouched.
bool RandomLandscape::GetRandomPlacement(int32_t& x, int32_t& y) {
  const PCLandscape* pLand = Landscape();
  // An image side of zero would make the modulo below divide by zero.
  if (!pLand || m_uImageWidth == 0 || m_uImageHeight == 0) return false;
  for (uint32_t attempt = 0; attempt < 32; ++attempt) {
    const int32_t px = (int32_t)(Draw() % m_uImageWidth);
    const int32_t py = (int32_t)(Draw() % m_uImageHeight);
    if (pLand->GetLandAt(px, py)) {
      for (int32_t r = py - 1; r >= 1; --r) {
        if (pLand->GetLandAt(px, r)) {
          x = px;
          y = r;
          return true;
        }
      }
    } else {
      for (int32_t r = py + 1; r < (int32_t)m_uImageHeight; ++r) {
        if (pLand->GetLandAt(px, r)) {
          x = px;
          y = r;
          return true;
        }
      }
    }
  }
  return false;
}

// One call tries to place one object. The cursor counts calls, so a step that finds no room still
// uses up its turn and the stage is sure to end.
void RandomLandscape::ProcessPlaceObjects() {
  PCLandscape* pLand = Landscape();
  const LandRefData* pRef = CurrentLandRef();
  uint32_t n = pRef ? pRef->GetNumPlacedObjects() : 0;
  // The placed-object records hold ten.
  if (n > kMaxPlacedObjects) n = kMaxPlacedObjects;
  const TexturePack& objects = m_Sets[1];
  const uint32_t count = objects.GetEntryCount();
  // An odd seed uses the odd entries of the pack and an even seed the even ones, so a pack holding
  // only entry 0 has nothing for an odd seed.
  const bool bOddSeed = (m_uSeed & 1) != 0;
  if (count == 0 || (bOddSeed && count < 2)) {
    g_PlobsVAZ_LogContext.Error().PrintF(
        "RandomLandscape: the object pack holds no object for this seed; no objects\n");
    for (uint32_t& v : m_uBridgeZone) v = 0;
    EnterBlend();
    return;
  }

  const float density = pLand->GetLandscapeDensity();
  int32_t budget = 3000;
  // Sparse land gets fewer tries: a density of 0.05 allows 150, and from 0.1 upwards the budget
  // stays at 3000.
  if (density < 0.1f) budget = (int32_t)std::floor(density * 3000.0f);

  m_uObjectsValue %= count;
  uint32_t k = m_uObjectsValue;
  // Moves k to the seed's parity within the pack. With five entries and an odd seed, 4 has no
  // successor and wraps to 1; with an even seed, 3 drops to 2.
  if (bOddSeed && (k & 1) == 0) {
    k = k + 1 < count ? k + 1 : 1;
  } else if (!bOddSeed && (k & 1) != 0) {
    k -= 1;
  }
  const TexturePack::Entry& object = *objects.GetEntry(k);
  const int32_t w = (int32_t)object.m_uWidth;
  const int32_t h = (int32_t)object.m_uHeight;
  const int32_t ax = (int32_t)object.m_uAnchorX;
  const int32_t ay = (int32_t)object.m_uAnchorY;
  const bool bCavern = pLand->IsCavern();
  const int32_t imageW = (int32_t)m_uImageWidth;
  const int32_t imageH = (int32_t)m_uImageHeight;

  // Starting as placed skips the search when the entry lacks a plane or the record table is full.
  bool bPlaced = !object.m_pColour || !object.m_pOpacity || m_uPlacedObjects >= kMaxPlacedObjects;
  for (int32_t attempts = 0; !bPlaced && attempts < budget; ++attempts) {
    int32_t px = 0;
    int32_t py = 0;
    if (!GetRandomPlacement(px, py)) continue;
    // The anchor goes below the ground row by a tenth of the height plus 8: an object 100 high
    // sinks 18 rows.
    const int32_t sink = (int32_t)std::floor(0.1f * (float)h) + 8;
    const int32_t x = px - ax;
    const int32_t y = py + sink - ay;
    if (!bCavern && (x < 0 || y < 0 || x + w >= imageW || y + h >= imageH)) continue;
    // The object must lie wholly left or right of the bridge's columns, whatever its row.
    if (!(x + w < (int32_t)m_uBridgeZone[0] || x > (int32_t)m_uBridgeZone[1])) continue;
    bool bOverlaps = false;
    for (uint32_t i = 0; i < m_uPlacedObjects && !bOverlaps; ++i) {
      const PlacedObject& o = m_PlacedObjects[i];
      // On each axis the box that starts first supplies the span. Touching counts as overlap:
      // beside a box at 100 of width 50, x = 150 is refused and 151 is free.
      const float spanX = x > o.x ? o.width : (float)w;
      const float spanY = y > o.y ? o.height : (float)h;
      bOverlaps = spanX >= (float)std::abs(o.x - x) && spanY >= (float)std::abs(o.y - y);
    }
    if (bOverlaps) continue;
    // Only the part more than 20 rows above the ground row is tested against land, since the base
    // is meant to sink in. An anchor of 90 and a sink of 18 leave the top 52 rows.
    const int32_t above = ay - sink - 20;
    if (above > 0 && pLand->MaskIntersection(x, y, w, above, object.m_pOpacity.get())) continue;
    const int32_t clip[4] = {0, 0, imageW, imageH};
    const std::vector<uint16_t> colours = PasteColours(object);
    pLand->PasteImageData(x, y, colours.data(), w, h, w, clip, true, false, false);
    m_PlacedObjects[m_uPlacedObjects] = PlacedObject{x, y, (float)w, (float)h};
    ++m_uPlacedObjects;
    bPlaced = true;
  }
  // A step of two keeps the parity, so the next call moves on to another suitable entry where the
  // pack has one.
  m_uObjectsValue += 2;
  ++m_uCursor;
  if (m_uCursor >= n) {
    for (uint32_t& v : m_uBridgeZone) v = 0;
    EnterBlend();
  }
}

void RandomLandscape::PlaceForts() {
  PCLandscape* pLand = Landscape();
  // Drawn before the landscape is checked, so the random sequence advances equally either way.
  const uint32_t r = Draw();
  if (r & 64)
    m_uFlags &= ~kFlagFortsSwapped;
  else
    m_uFlags |= kFlagFortsSwapped;
  if (!pLand) return;
  const bool bSwapped = (m_uFlags & kFlagFortsSwapped) != 0;
  const int32_t clip[4] = {0, 0, (int32_t)m_uImageWidth, (int32_t)m_uImageHeight};
  auto paste = [&](const TexturePack& set, bool bMirrored) {
    if (set.GetEntryCount() == 0) return;
    const TexturePack::Entry& e = *set.GetEntry(0);
    if (!e.m_pColour || !e.m_pOpacity) return;
    const int32_t w = (int32_t)e.m_uWidth;
    const int32_t h = (int32_t)e.m_uHeight;
    const std::vector<uint16_t> colours = PasteColours(e);
    if (bMirrored)
      pLand->PasteImageDataMirrored(kRightFortX, kFortY, colours.data(), e.m_pOpacity.get(), w, h, w, clip, true, false,
                                    false);
    else
      pLand->PasteImageData(kLeftFortX, kFortY, colours.data(), w, h, w, clip, true, false, false);
  };
  // The two calls pass opposite flags, so the forts never land on the same pad. Swapped puts set 2
  // on the right, mirrored, and set 3 on the left.
  paste(m_Sets[2], bSwapped);
  paste(m_Sets[3], !bSwapped);
}

// Takes the first bridge point that passes every test, records its zone, draws the bridge and
// stops. Points are in template mask rows, which run opposite to image rows.
void RandomLandscape::PlaceBridges() {
  PCLandscape* pLand = Landscape();
  const int32_t W = (int32_t)m_uMaskWidth;
  const int32_t H = (int32_t)m_uMaskHeight;
  auto M = [&](int32_t x, int32_t y) { return GetTemplateMask(x, y); };
  // A column supports the bridge when all 33 mask rows just below row by are land.
  auto supportAt = [&](int32_t x, int32_t by) {
    for (int32_t y = by - 33; y <= by - 1; ++y)
      if (M(x, y) == 0) return false;
    return true;
  };
  // Returns the last empty column right of bx, or bx itself when the next column is already land.
  auto gapEnd = [&](int32_t bx, int32_t y) {
    int32_t x = bx + 1;
    while (x < W - 1 && M(x, y) == 0) ++x;
    return x - 1;
  };
  for (uint32_t i = 0; i < m_uBridgePoints; ++i) {
    const int32_t bx = m_BridgePoints[i].x;
    const int32_t by = m_BridgePoints[i].y;
    // These margins keep the 79-row scans of crowded above the bridge floor and inside the mask.
    if (by < (int32_t)m_uBridgeFloor + 80 || by > H - 80) continue;
    const int32_t end1 = gapEnd(bx, by);
    // The gap must span at least 200 columns.
    if (end1 - bx <= 199) continue;
    int32_t left = -1;
    // Walks back over the bank to the first supporting column; meeting an empty cell at row by
    // first rules the point out.
    for (int32_t x = bx; left < 0; --x) {
      if (supportAt(x, by)) {
        left = bx - x;
      } else if (M(x, by) == 0) {
        break;
      }
    }
    if (left < 0) continue;
    // The gap is measured again 33 rows lower, and the nearer of the two ends counts.
    const int32_t end2 = gapEnd(bx, by - 33);
    int32_t end = end1;
    if (!(end1 < end2)) {
      end = end2;
      if (end2 - bx <= 199) continue;
    }
    const int32_t span = end - bx;
    int32_t right = -1;
    for (int32_t x = end + 1; right < 0; ++x) {
      if (supportAt(x, by)) {
        right = x - (end + 1);
      } else if (M(x, by) == 0) {
        break;
      }
    }
    if (right < 0) continue;
    // Cells up to end1 are empty at row by, so a lower bank that juts out before end1 fails here.
    // Past this test end equals end1.
    if (M(end + 1, by) != 255 || end + 1 == W - 1) continue;
    // Over a span of 200 the limit is 48 columns, so the 49th column with land close above or
    // below rejects the gap.
    const float limit = 0.24f * (float)span;
    auto crowded = [&](int32_t dir) {
      uint32_t columns = 0;
      for (int32_t x = bx + 1; x <= end; ++x) {
        bool bLand = false;
        for (int32_t d = 1; d <= 79 && !bLand; ++d) bLand = M(x, by + dir * d) != 0;
        if (bLand && (float)++columns > limit) return true;
      }
      return false;
    };
    if (crowded(-1) || crowded(1)) continue;

    const int32_t leftX = bx - left;
    // Set before the pack is checked, so objects keep clear of the gap even if no bridge is drawn.
    m_uBridgeZone[0] = (uint32_t)leftX;
    m_uBridgeZone[1] = (uint32_t)end1;
    m_uBridgeZone[2] = (uint32_t)(by - 33);
    m_uBridgeZone[3] = (uint32_t)by;
    const int32_t rightX = end + right;
    const int32_t length = rightX - leftX;
    const int32_t tiles = length / 128;
    // Tiles are laid every 128 columns: a length of 300 gives two full tiles and a fraction of
    // 0.34375, which is 44 columns of a tile 128 wide.
    const float fraction = (float)length / 128.0f - (float)tiles;
    if (!pLand || m_Sets[4].GetEntryCount() == 0) return;
    const TexturePack::Entry& B = *m_Sets[4].GetEntry(0);
    if (!B.m_pColour || !B.m_pOpacity) return;
    // Flips the mask row into an image row and centres the tile 15 rows below it: height 700, by
    // 300 and a tile 40 high give 395.
    const int32_t top = (int32_t)m_uImageHeight + 15 - by - (int32_t)B.m_uHeight / 2;
    auto drawTile = [&](int32_t x0, uint32_t columns) {
      for (uint32_t r = 0; r < B.m_uHeight; ++r)
        for (uint32_t c = 0; c < columns && c < B.m_uWidth; ++c) {
          const int32_t x = x0 + (int32_t)c;
          const int32_t row = top + (int32_t)r;
          // Existing land is never overdrawn, so the ends of the bridge disappear into the banks.
          if (!pLand->GetLandAt(x, row)) BlendTexel(x, row, B, c, r, 0xFE);
        }
    };
    for (int32_t t = 0; t < tiles; ++t) drawTile(leftX + 128 * t, B.m_uWidth);
    if (fraction > 0.0f) drawTile(leftX + 128 * tiles, (uint32_t)std::ceil((float)B.m_uWidth * fraction));
    return;
  }
}
