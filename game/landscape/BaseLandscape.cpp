/*
 * Keeps a level's land as image tiles and as a collision mask of one bit per pixel, and answers
 * queries and cuts against them. The mask is split into chunks of 32 by 16 pixels, whose states
 * let column scans cross empty or full chunks in one move. SetupCommonLandscapeInfo must run
 * before CreateCollisionMap, which marks the chunks stale; UpdateCollisionMap then fills them from
 * the image's alpha. Painting writes mask and image and marks the chunk edited, to be classified
 * later. Snapshots pack the mask, while replaced tiles are kept in numbered region sets.
 */
#include "landscape/BaseLandscape.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "XS/XGroup.h"
#include "XS/XInteriorNode.h"
#include "XS/XTransform.h"
#include "Xrm/XCustomDescriptor.h"
#include "Xrm/XCustomInstance.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "base/PlobsVAZUnit.h"
#include "landscape/MaskCodec.h"

// Static, so one pair serves the whole class: InstanceCustomResources makes them, FreeLandscape
// searches the group's children and the destructor drops them.
ZymPtr<XGroup> BaseLandscape::m_pGroup;
ZymPtr<XTransform> BaseLandscape::m_pTransform;

namespace {

// A float truncated toward zero, saturated to +/-2^30 (NaN goes to 0).
int32_t TruncateToPixel(float v) {
  // Only NaN differs from itself. With the two limits below, the final cast stays in range;
  // casting an out-of-range float to int32_t is undefined.
  if (!(v == v)) return 0;
  if (v <= (float)-BaseLandscape::kPixelLimit) return -BaseLandscape::kPixelLimit;
  if (v >= (float)BaseLandscape::kPixelLimit) return BaseLandscape::kPixelLimit;
  return (int32_t)v;
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int32_t ClampToInt32(int64_t v) { return (int32_t)std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); }

// Red sits in the low byte and alpha in the high one: 0x80402010 gives r 16, g 32, b 64, a 128.
XColor4ub ColourFromWord(uint32_t word) {
  return XColor4ub{(uint8_t)word, (uint8_t)(word >> 8), (uint8_t)(word >> 16), (uint8_t)(word >> 24)};
}

// A ray walk more than kRaySkipDistance pixels outside the image along its
// major axis (without the cavern flag) jumps to kRaySkipMargin pixels
// before it; nearer, it steps pixel by pixel.
constexpr int64_t kRaySkipDistance = 65536;
// Must stay below kRaySkipDistance so that a jump goes forward: the shortest is 65537 - 1024 =
// 64513 pixels.
constexpr int64_t kRaySkipMargin = 1024;

}  // namespace

BaseLandscape::BaseLandscape() = default;

BaseLandscape::~BaseLandscape() {
  m_pGroup = nullptr;
  m_pTransform = nullptr;
  m_pLevelContainer = nullptr;
  m_pResourceInstance = nullptr;
}

void BaseLandscape::ClearStoredRegions(uint32_t set) {
  if (set >= kRegionSets) return;
  for (std::unique_ptr<uint8_t[]>& slot : m_StoredRegions[set]) slot.reset();
}

// ---- Mask snapshots

// The mask words are packed as their bytes in memory: little-endian words.
static_assert(std::endian::native == std::endian::little);

// Packs the mask into pBuffer, then empties the region set and makes it the current one. Returns
// the packed size, or 0 when there is no mask or capacity is below the unpacked mask size, even if
// the packed form would fit.
uint32_t BaseLandscape::Snapshot(uint8_t* pBuffer, uint32_t capacity, uint32_t set) {
  // Has to come before ClearStoredRegions, which would otherwise free shot tiles that the restart
  // set still lacks. It runs even when the size check below then fails.
  if (set == kShotSet) UpdateRestartSnaphot();
  if (!m_pCollisionMask || GetMaskSize() > capacity) return 0;
  const uint32_t packed = PackMask(pBuffer, capacity);
  ClearStoredRegions(set);
  m_uCurrentRegionSet = set;
  if (set > kShotSet) CreateRedo(set);
  return packed;
}

uint32_t BaseLandscape::PackMask(uint8_t* pBuffer, uint32_t capacity) const {
  const uint32_t maskSize = GetMaskSize();
  if (!m_pCollisionMask || maskSize > capacity) return 0;
  return compression::Ensquish(m_pCollisionMask.get(), maskSize, pBuffer, capacity);
}

// Unpacks a snapshot over the mask and works out the chunk states anew. Returns 1, or 0 when there
// is no mask, the data is longer than the mask or CheckSquished rejects it. With bSyncImage each
// mask word is also handed to SynchCollisionLine.
uint32_t BaseLandscape::Restore(const uint8_t* pBuffer, uint32_t length, uint32_t set, bool bSyncImage) {
  const uint32_t maskSize = GetMaskSize();
  if (!m_pCollisionMask || length > maskSize) return 0;
  // Checked before RestoreRegions, so damaged data is refused while regions and mask are still as
  // they were.
  if (!compression::CheckSquished(pBuffer, length, maskSize)) {
    g_PlobsVAZ_LogContext.Warning().PrintF("BaseLandscape: damaged mask snapshot of %u bytes refused\n", length);
    return 0;
  }
  RestoreRegions(set);
  m_uCurrentRegionSet = set;
  compression::Desquish(pBuffer, length, m_pCollisionMask.get(), maskSize);
  for (uint32_t chunkRow = 0; chunkRow < m_nChunkRows; ++chunkRow)
    for (uint32_t column = 0; column < m_nChunksAcross; ++column) {
      const uint32_t chunk = chunkRow * m_nChunksAcross + column;
      if (chunk >= m_nMaskChunks) continue;
      const uint32_t* pWords = &m_pCollisionMask[chunk * 16];
      // OR and AND over the 16 words give the state without counting. Fifteen words of all ones
      // and one of 0x7FFFFFFF leave "all" at 0x7FFFFFFF and "any" at all ones, so the chunk is
      // mixed.
      uint32_t any = 0;
      uint32_t all = ~0u;
      for (uint32_t i = 0; i < 16; ++i) {
        if (bSyncImage)
          SynchCollisionLine((int32_t)(column * kChunkWidth), (int32_t)(chunkRow * kChunkHeight + i), pWords[i]);
        any |= pWords[i];
        all &= pWords[i];
      }
      m_pChunkStates[chunk] = any == 0 ? kChunkEmpty : all == ~0u ? kChunkFull : kChunkMixed;
    }
  m_bChunksPending = true;
  return 1;
}

void BaseLandscape::UpdateRestartSnaphot() {
  // A shot tile moves to the restart set only where that set has none: a copy already held there
  // is older and must not be replaced. A tile that is not moved stays in the shot set until that
  // is cleared.
  for (uint32_t tile = 0; tile < kMaxTiles; ++tile)
    if (!m_StoredRegions[kRestartSet][tile])
      m_StoredRegions[kRestartSet][tile] = std::move(m_StoredRegions[kShotSet][tile]);
  m_uCurrentRegionSet = kRestartSet;
}

// ---- Geometry

void BaseLandscape::SetupCommonLandscapeInfo() {
  // The ratios below divide by the pixel sizes and tile counts, so the level container must be
  // set, and be at least one tile wide and high, for them to be finite.
  const uint32_t w = m_pLevelContainer ? m_pLevelContainer->GetWidth() : 0;
  const uint32_t h = m_pLevelContainer ? m_pLevelContainer->GetHeight() : 0;
  m_nTilesAcross = w / kTileSize;
  m_nTilesDown = h / kTileSize;
  m_nTileCount = m_nTilesAcross * m_nTilesDown;
  m_fWorldWidth = (float)w * m_fBaseWorldUnitsPerPixel;
  m_fWorldHeight = (float)h * m_fBaseWorldUnitsPerPixel;
  m_fTileWorldWidth = m_fWorldWidth / (float)m_nTilesAcross;
  m_fTileWorldHeight = m_fWorldHeight / (float)m_nTilesDown;
  m_fWorldUnitsPerPixelAcross = m_fWorldWidth / (float)w;
  m_fWorldUnitsPerPixelDown = m_fWorldHeight / (float)h;
  m_fPixelsPerWorldUnitAcross = 1.0f / m_fWorldUnitsPerPixelAcross;
  m_fPixelsPerWorldUnitDown = 1.0f / m_fWorldUnitsPerPixelDown;
  m_nImageWidth = (int32_t)w;
  m_nImageHeight = (int32_t)h;
  // Rows count down from the top and world y counts up, so conversions subtract from this: in an
  // image 512 pixels high, height 0 is row 511.
  m_nBottomRow = (int32_t)h - 1;
  // Integer division leaves out a remainder smaller than a chunk: 100 pixels hold three chunks
  // across.
  m_nChunksAcross = w / kChunkWidth;
  m_nChunkRows = h / kChunkHeight;
  m_nChunkCount = m_nChunksAcross * m_nChunkRows;
  m_nMaskWordsPerChunkRow = m_nChunksAcross * 16;
  // Flags set before this call are lost.
  m_uFlags = 0;
}

// World x of the chunk's middle, 16 pixels in: column 2 gives 2 * 32 + 16 = 80 pixels.
float BaseLandscape::GetChunkToLandX(int32_t column) const {
  return (float)((int64_t)column * kChunkWidth + 16) * m_fWorldUnitsPerPixelAcross;
}

// World y of the chunk's middle, counted up from the bottom row: with 512 rows, chunk row 0 gives
// 511 - 8 = 503 pixels.
float BaseLandscape::GetChunkToLandY(int32_t chunkRow) const {
  return (float)((int64_t)m_nBottomRow - ((int64_t)chunkRow * kChunkHeight + 8)) * m_fWorldUnitsPerPixelDown;
}

int32_t BaseLandscape::GetLandToChunkX(float wx) const { return WorldToPixelX(wx) / kChunkWidth; }

// A point above the image counts as chunk row 0. Below the image nothing limits the result, so it
// can pass the last chunk row.
int32_t BaseLandscape::GetLandToChunkY(float wy) const {
  const int32_t row = WorldToPixelRow(wy);
  return row < 0 ? 0 : row / kChunkHeight;
}

// Share of chunks not marked empty: 3 empty ones of 10 give 0.7. A chunk with one land pixel
// weighs as much as a full one, and stale chunks count as land.
float BaseLandscape::GetLandscapeDensity() const {
  if (m_nMaskChunks == 0) return 0.0f;
  uint32_t empty = 0;
  for (uint32_t i = 0; i < m_nMaskChunks; ++i) empty += m_pChunkStates[i] == kChunkEmpty;
  return (float)(m_nMaskChunks - empty) / (float)m_nMaskChunks;
}

// ---- Collision mask

void BaseLandscape::CreateCollisionMap() {
  // Takes its sizes from SetupCommonLandscapeInfo. The new mask is all zero and each chunk is
  // stale, so it holds no land until UpdateCollisionMap has read the image.
  m_pCollisionMask.reset();
  m_pChunkStates.reset();
  m_nMaskChunks = m_nChunkCount;
  m_pCollisionMask = std::make_unique<uint32_t[]>((size_t)m_nChunkCount * 16);
  m_pChunkStates = std::make_unique<uint32_t[]>(m_nChunkCount);
  std::fill_n(m_pChunkStates.get(), m_nChunkCount, (uint32_t)kChunkStale);
  m_bChunksPending = true;
  m_uMaskWidth = m_nChunksAcross * kChunkWidth;
  m_uMaskHeight = m_nChunkRows * kChunkHeight;
  // One unit vector for each pixel of a 5 by 5 window, pointing from that pixel to the centre,
  // with y flipped because rows run downward. Land just below the centre (dx 0, dy 1) gives (0,
  // 1), straight up.
  m_pNormalDirections = std::make_unique<XVector2f[]>(25);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      XVector2f& e = m_pNormalDirections[(size_t)((dy + 2) * 5 + (dx + 2))];
      if (dx == 0 && dy == 0) {
        e = {0.0f, 0.0f};
        continue;
      }
      const float length = std::sqrt((float)(dx * dx + dy * dy));
      e = {(float)-dx / length, (float)dy / length};
    }
}

// Marks the chunks empty rather than stale, so they are not read back from the image, which is
// left untouched.
void BaseLandscape::ClearCollisionMap() {
  if (!m_pCollisionMask) return;
  std::fill_n(m_pChunkStates.get(), m_nMaskChunks, (uint32_t)kChunkEmpty);
  std::fill_n(m_pCollisionMask.get(), (size_t)m_nMaskChunks * 16, 0u);
}

// Marks the chunks under a rectangle stale, to be read again from the image. The far edge is
// included: x 0 with width 32 marks columns 0 and 1. Because of the clamping, a rectangle outside
// the grid still marks chunks at its border.
void BaseLandscape::DirtyRegion(int32_t x, int32_t row, int32_t width, int32_t height) {
  if (m_nMaskChunks == 0) return;
  const int64_t lastColumn = (int64_t)m_nChunksAcross - 1;
  const int64_t lastRow = (int64_t)m_nChunkRows - 1;
  const int64_t c0 = std::clamp<int64_t>(x / kChunkWidth, 0, lastColumn);
  const int64_t c1 = std::clamp<int64_t>(((int64_t)x + width) / kChunkWidth, 0, lastColumn);
  const int64_t r0 = std::clamp<int64_t>(row / kChunkHeight, 0, lastRow);
  const int64_t r1 = std::clamp<int64_t>(((int64_t)row + height) / kChunkHeight, 0, lastRow);
  if (c0 > c1) return;
  for (int64_t r = r0; r <= r1; ++r)
    for (int64_t c = c0; c <= c1; ++c) m_pChunkStates[(size_t)(r * m_nChunksAcross + c)] = kChunkStale;
  m_bChunksPending = true;
}

uint32_t BaseLandscape::CountChunkLand(uint32_t chunk) const {
  uint32_t count = 0;
  const uint32_t* pWords = &m_pCollisionMask[(size_t)chunk * 16];
  for (int i = 0; i < 16; ++i) count += (uint32_t)std::popcount(pWords[i]);
  return count;
}

// Rebuilds the stale chunks from the image's alpha, then classifies at most one edited chunk per
// call, which spreads that cost over the steps.
void BaseLandscape::UpdateCollisionMap() {
  // Nothing stale or edited since the last walk that found neither: the
  // landscape steps every logic step, and most steps change no land.
  if (!m_pCollisionMask || !m_bChunksPending) return;
  // Rebuild: a chunk lies inside one tile, whose pixels come through the
  // platform's one-tile read cache.
  for (uint32_t chunkRow = 0; chunkRow < m_nChunkRows; ++chunkRow)
    for (uint32_t column = 0; column < m_nChunksAcross; ++column) {
      const uint32_t chunk = chunkRow * m_nChunksAcross + column;
      if (m_pChunkStates[chunk] != kChunkStale) continue;
      const int32_t x0 = (int32_t)(column * kChunkWidth);
      const int32_t y0 = (int32_t)(chunkRow * kChunkHeight);
      int32_t tile = 0;
      int32_t pixel = 0;
      GetImageIndex(x0, y0, tile, pixel);
      // The chunk's rows read straight from the tile's pixels when the
      // tile has them all; otherwise pixel by pixel.
      const uint8_t* pTile = GetTilePixels((uint32_t)tile);
      // The first tests keep the chunk's columns within one row of the tile's array, the last
      // keeps its rows within the tile.
      const bool bDirect = pTile && pixel >= 0 && (pixel & (kTileSize - 1)) + kChunkWidth <= kTileSize &&
                           pixel / kTileSize + kChunkHeight <= kTileSize;
      uint32_t count = 0;
      for (int32_t r = 0; r < kChunkHeight; ++r) {
        uint32_t word = 0;
        if (bDirect) {
          // Four bytes a pixel with alpha last, and bit k of the word is column x0 + k. Alpha 254
          // and 255 count as land, the same limit that SetPixel uses.
          const uint8_t* pAlpha = pTile + (size_t)(pixel + r * kTileSize) * 4 + 3;
          for (int32_t k = 0; k < kChunkWidth; ++k)
            if (pAlpha[(size_t)k * 4] > 253) word |= 1u << k;
        } else {
          for (int32_t k = 0; k < kChunkWidth; ++k)
            if (OptimisedGetPixelAlphaAt(tile, x0 + k, y0 + r) > 253) word |= 1u << k;
        }
        m_pCollisionMask[(size_t)chunk * 16 + (size_t)r] = word;
        count += (uint32_t)std::popcount(word);
      }
      m_pChunkStates[chunk] = count == 0 ? kChunkEmpty : count == kChunkPixels ? kChunkFull : kChunkMixed;
    }
  // Classify the first edited chunk only.
  for (uint32_t chunk = 0; chunk < m_nMaskChunks; ++chunk) {
    // Three edited chunks take three calls, and the fourth finds none and clears the flag. Until
    // its turn comes, ScanColumn simply reads an edited chunk pixel by pixel.
    if (m_pChunkStates[chunk] != kChunkEdited) continue;
    const uint32_t count = CountChunkLand(chunk);
    m_pChunkStates[chunk] = count == 0 ? kChunkEmpty : count == kChunkPixels ? kChunkFull : kChunkMixed;
    return;
  }
  m_bChunksPending = false;
}

void BaseLandscape::ClassifyAllChunks() {
  if (!m_pCollisionMask) return;
  // Stale chunks are rebuilt first, along with one edited chunk at most; the loop then classifies
  // the edited ones that remain, so no later call has to.
  UpdateCollisionMap();
  for (uint32_t chunk = 0; chunk < m_nMaskChunks; ++chunk) {
    if (m_pChunkStates[chunk] != kChunkEdited) continue;
    const uint32_t count = CountChunkLand(chunk);
    m_pChunkStates[chunk] = count == 0 ? kChunkEmpty : count == kChunkPixels ? kChunkFull : kChunkMixed;
  }
  m_bChunksPending = false;
}

// Sets or clears one mask bit and returns whether it was land before. Nothing is range checked, so
// the caller must have tested the position. For x 70 and row 20 it is chunk column 2, chunk row 1,
// word 4, bit 6.
bool BaseLandscape::WriteMaskBit(int32_t x, int32_t row, bool bLand) {
  const uint32_t chunk = ((uint32_t)row >> 4) * m_nChunksAcross + ((uint32_t)x >> 5);
  // Drops an empty or full state, which may no longer be true after this write and would make
  // ScanColumn cross the chunk unread.
  m_pChunkStates[chunk] = kChunkEdited;
  m_bChunksPending = true;
  uint32_t& word = m_pCollisionMask[(size_t)chunk * 16 + ((uint32_t)row & 15)];
  const uint32_t bit = 1u << ((uint32_t)x & 31);
  const bool bWas = (word & bit) != 0;
  if (bLand)
    word |= bit;
  else
    word &= ~bit;
  return bWas;
}

// ---- Land queries

int32_t BaseLandscape::ScanColumn(int32_t px, int32_t y, int32_t step, bool bWantLand, uint64_t limit) const {
  // The scan returns the first row, y included, that is land or free as wanted, or -1 when the
  // limit is used up or the image ends. Both px and y must start inside the mask. A chunk wholly
  // of the other kind can be crossed unread.
  const uint32_t crossable = bWantLand ? kChunkEmpty : kChunkFull;
  const int32_t height = (int32_t)m_uMaskHeight;
  const uint32_t column = (uint32_t)px >> 5;
  uint64_t count = 0;
  while (count < limit) {
    const uint32_t chunk = ((uint32_t)y >> 4) * m_nChunksAcross + column;
    if (m_pChunkStates[chunk] == crossable) {
      // The rows of this chunk still ahead, crossed in one move.
      const int32_t k = step > 0 ? kChunkHeight - (y & 15) : (y & 15) + 1;
      y += step * k;
      // A crossed chunk costs one more than its rows, so 16 rows count as 17 and the limit runs
      // out a little sooner than over single pixels.
      count += (uint64_t)k + 1;
    } else {
      if ((GetLandAt(px, y) != 0) == bWantLand) return y;
      y += step;
      ++count;
    }
    // Tested after each move, because y picks the chunk at the top of the loop.
    if (y < 0 || y >= height) return -1;
  }
  return -1;
}

// Walks the pixels between two points and returns whether land is met. On a hit found by the walk,
// "to" becomes the last free position, with z unchanged; otherwise it is left alone.
bool BaseLandscape::RayCheck(const XVector3& from, XVector3& to) const {
  const int32_t sx = WorldToPixelX(from.x);
  const int32_t sy = WorldToPixelRow(from.y);
  const int32_t ex = WorldToPixelX(to.x);
  const int32_t ey = WorldToPixelRow(to.y);
  const float fsx = (float)sx;
  const float fsy = (float)sy;
  const float dx = (float)ex - fsx;
  const float dy = (float)ey - fsy;
  // Both ends in one pixel give no direction, and the division for the steps below would be 0 / 0.
  if (dx * dx + dy * dy <= 1e-10f) return GetLandAt(sx, sy) != 0;

  const float adx = std::fabs(dx);
  const float ady = std::fabs(dy);
  // The longer axis moves one pixel a step and the other a fraction: 10 across and 5 down give
  // steps of 1 and 0.5.
  const bool bMajorX = adx > ady;
  float stepX = bMajorX ? 1.0f : adx / ady;
  float stepY = bMajorX ? ady / adx : 1.0f;
  if (dx < 0.0f) stepX = -stepX;
  if (dy < 0.0f) stepY = -stepY;

  // The walk visits at most max(|dx|, |dy|) + 1 pixels, so it ends for any
  // input, whatever the rounding of the steps does.
  const int64_t limit = std::max(std::abs((int64_t)ex - sx), std::abs((int64_t)ey - sy)) + 1;
  const bool bCavern = IsCavern();
  const int64_t width = m_uMaskWidth;
  const int64_t height = m_uMaskHeight;
  float fx = fsx;
  float fy = fsy;
  int64_t n = 0;
  for (;;) {
    const int32_t px = RoundToPixel(fx);
    const int32_t py = RoundToPixel(fy);
    if (GetLandAt(px, py) != 0) break;
    fx += stepX;
    fy += stepY;
    ++n;
    // Comes after the land test, so land in the end pixel still counts as a hit.
    if ((px == ex && py == ey) || n >= limit) return false;
    if (bCavern || IsInside(px, py)) continue;
    // Outside the image nothing is land: a walk moving away from it on
    // either axis never meets land again, and one far out on its major
    // axis jumps to near the image (only rays far longer than any level
    // get here, where single-precision stepping has stopped counting
    // pixels anyway).
    if ((px < 0 && stepX <= 0.0f) || (px >= width && stepX >= 0.0f) || (py < 0 && stepY <= 0.0f) ||
        (py >= height && stepY >= 0.0f))
      return false;
    const int64_t major = bMajorX ? px : py;
    const int64_t size = bMajorX ? width : height;
    // Pixels past the nearer edge on the major axis. At px 70999 with width 1000 it is 70000, so
    // the skip is 68976 and the walk goes on 1024 pixels outside the image.
    const int64_t distance = major < 0 ? -major : major - (size - 1);
    if (distance <= kRaySkipDistance) continue;
    const int64_t skip = distance - kRaySkipMargin;
    if (n + skip >= limit) return false;
    fx = (float)((double)fx + (double)skip * (double)stepX);
    fy = (float)((double)fy + (double)skip * (double)stepY);
    n += skip;
  }
  // Hit: the free point is the previous position, or the start itself.
  float hx = fx;
  float hy = fy;
  // The walk already stands on the land pixel, so one step back gives the last free position. With
  // n at 0 the start itself is land and there is no earlier one.
  if (n != 0) {
    hx = fx - stepX;
    hy = fy - stepY;
  }
  const int32_t column = TruncateToPixel(hx + 0.5f);
  const int32_t row = TruncateToPixel(hy + 0.5f);
  to.x = (float)column * m_fWorldUnitsPerPixelAcross;
  to.y = (float)((int64_t)m_nBottomRow - row) * m_fWorldUnitsPerPixelDown;
  return true;
}

// Tests the pixels of a box, edges included, row by row from the top. The first land pixel ends it
// with false and its world position goes to the pointers given; on true they stay unwritten. An
// inverted box counts as empty.
bool BaseLandscape::IsBoxEmpty(float cx, float cy, float halfWidth, float halfHeight, float* pHitX,
                               float* pHitY) const {
  const float left = cx - halfWidth;
  const int64_t x0 = RoundToPixel(left * m_fPixelsPerWorldUnitAcross);
  const int64_t x1 = RoundToPixel((left + 2.0f * halfWidth) * m_fPixelsPerWorldUnitAcross);
  const float top = cy + halfHeight;
  // The top edge gives the smaller row: with bottom row 511, a top 100 pixels up is row 411.
  const int64_t firstRow = (int64_t)m_nBottomRow - RoundToPixel(top * m_fPixelsPerWorldUnitDown);
  const int64_t lastRow = (int64_t)m_nBottomRow - RoundToPixel((top - 2.0f * halfHeight) * m_fPixelsPerWorldUnitDown);
  if (firstRow > lastRow || x0 > x1) return true;
  const int64_t width = m_uMaskWidth;
  const int64_t height = m_uMaskHeight;
  auto hit = [&](int64_t x, int64_t row) {
    if (pHitX) *pHitX = (float)x * m_fWorldUnitsPerPixelAcross;
    if (pHitY) *pHitY = (float)((int64_t)m_nBottomRow - row) * m_fWorldUnitsPerPixelDown;
    return false;
  };
  if (IsCavern()) {
    // Outside pixels are land: every row above or below the image, and
    // every row reaching past the left edge, is hit at its first pixel.
    for (int64_t row = firstRow; row <= lastRow; ++row) {
      if (row < 0 || row >= height || x0 < 0) return hit(x0, row);
      const int64_t end = std::min(x1, width - 1);
      for (int64_t x = x0; x <= end; ++x)
        if (GetLandAt((int32_t)x, (int32_t)row)) return hit(x, row);
      if (x1 >= width) return hit(std::max(x0, width), row);
    }
    return true;
  }
  // Without the cavern flag there is no land outside, so clipping loses no hit and keeps the loops
  // within the image.
  const int64_t rowBegin = std::max<int64_t>(firstRow, 0);
  const int64_t rowEnd = std::min(lastRow, height - 1);
  const int64_t xBegin = std::max<int64_t>(x0, 0);
  const int64_t xEnd = std::min(x1, width - 1);
  for (int64_t row = rowBegin; row <= rowEnd; ++row)
    for (int64_t x = xBegin; x <= xEnd; ++x)
      if (GetLandAt((int32_t)x, (int32_t)row)) return hit(x, row);
  return true;
}

// Covers the same pixels as IsBoxEmpty but looks for a free one. An inverted box holds no pixels,
// so it counts as full here and as empty there.
bool BaseLandscape::IsBoxFull(float cx, float cy, float halfWidth, float halfHeight) const {
  const float left = cx - halfWidth;
  const int64_t x0 = RoundToPixel(left * m_fPixelsPerWorldUnitAcross);
  const int64_t x1 = RoundToPixel((left + 2.0f * halfWidth) * m_fPixelsPerWorldUnitAcross);
  const float top = halfHeight + cy;
  const int64_t firstRow = (int64_t)m_nBottomRow - RoundToPixel((cy + halfHeight) * m_fPixelsPerWorldUnitDown);
  const int64_t lastRow = (int64_t)m_nBottomRow - RoundToPixel((top + halfHeight * -2.0f) * m_fPixelsPerWorldUnitDown);
  if (firstRow > lastRow || x0 > x1) return true;
  const int64_t width = m_uMaskWidth;
  const int64_t height = m_uMaskHeight;
  // Without the cavern flag an outside pixel is not land; with it, rows
  // above the image are skipped and outside pixels are land.
  if (!IsCavern() && (firstRow < 0 || x0 < 0 || x1 >= width || lastRow >= height)) return false;
  // With the cavern flag, a box wholly outside leaves nothing to walk and is full.
  const int64_t rowBegin = std::max<int64_t>(firstRow, 0);
  const int64_t rowEnd = std::min(lastRow, height - 1);
  const int64_t xBegin = std::max<int64_t>(x0, 0);
  const int64_t xEnd = std::min(x1, width - 1);
  for (int64_t row = rowBegin; row <= rowEnd; ++row)
    for (int64_t x = xBegin; x <= xEnd; ++x)
      if (!GetLandAt((int32_t)x, (int32_t)row)) return false;
  return true;
}

// Lays width by height bytes, stored row after row, with the first at (px, row), and returns true
// at the first nonzero byte over land. Outside the image a nonzero byte hits only in a cavern.
bool BaseLandscape::MaskIntersection(int32_t px, int32_t row, int32_t width, int32_t height,
                                     const uint8_t* pMask) const {
  if (!pMask || width <= 0 || height <= 0) return false;
  const bool bCavern = IsCavern();
  for (int64_t j = 0; j < height; ++j) {
    const int64_t y = (int64_t)row + j;
    const uint8_t* pRow = pMask + j * width;
    for (int64_t i = 0; i < width; ++i) {
      if (!pRow[i]) continue;
      const int64_t x = (int64_t)px + i;
      if (x < 0 || x >= m_uMaskWidth || y < 0 || y >= m_uMaskHeight) {
        if (bCavern) return true;
        continue;
      }
      if (GetLandAt((int32_t)x, (int32_t)y)) return true;
    }
  }
  return false;
}

// From land it looks up for the first free row, from a free pixel down for the first land row.
// With land from row 300 downward, a start at 310 gives 299 and a start at 290 gives 300. The
// answer is -1 when nothing is found.
int32_t BaseLandscape::GetGroundLevel(int32_t px, int32_t row, uint32_t limit) const {
  // The cast turns a negative px into a huge number, so one test covers both sides.
  if ((uint32_t)px >= m_uMaskWidth) return -1;
  if (row < 0) {
    // Above the image: the cavern's outside is land, so the scan goes up
    // from row 0; otherwise the rows above the image use up the limit.
    if (IsCavern()) return ScanColumn(px, 0, -1, false, limit);
    // A limit of 50 from row -20 leaves 30 to scan from row 0.
    const int64_t rest = (int64_t)limit + row;
    if (rest <= 0) return -1;
    return ScanColumn(px, 0, 1, true, (uint64_t)rest);
  }
  if (row >= (int32_t)m_uMaskHeight) return -1;
  if (GetLandAt(px, row)) return ScanColumn(px, row, -1, false, limit);
  return ScanColumn(px, row, 1, true, limit);
}

// World height of the first land at or below the point and within distance, or -1 when there is
// none.
float BaseLandscape::GetYCastDown(float wx, float wy, float distance) const {
  const int32_t px = WorldToPixelX(wx);
  int32_t row = WorldToPixelRow(wy);
  if ((uint32_t)px >= m_uMaskWidth) return -1.0f;
  const int64_t endRow = (int64_t)m_nBottomRow - RoundToPixel((wy - distance) * m_fPixelsPerWorldUnitDown);
  // Both end rows are included: rows 100 to 110 give a limit of 11.
  int64_t limit = endRow - row + 1;
  if (row < 0) {
    // The cavern's outside is land already, so the answer is the height of row 0, the top of the
    // image.
    if (IsCavern()) return (float)m_nBottomRow * m_fWorldUnitsPerPixelDown;
    limit += row;
    if (limit <= 0) return -1.0f;
    row = 0;
  }
  if (row >= (int32_t)m_uMaskHeight || limit <= 0) return -1.0f;
  const int32_t y = ScanColumn(px, row, 1, true, (uint64_t)limit);
  return y < 0 ? -1.0f : PixelToWorldY(y);
}

// Finds the first free row at or above the start; a start above the image is moved to row 0.
int32_t BaseLandscape::GetYCastUp(int32_t px, int32_t row, uint32_t limit) const {
  if ((uint32_t)px >= m_uMaskWidth) return -1;
  if (row < 0) row = 0;
  if (row >= (int32_t)m_uMaskHeight) return -1;
  return ScanColumn(px, row, -1, false, limit);
}

// The counterpart of GetYCastUp: it goes up in the same way but stops at land.
int32_t BaseLandscape::GetCaveRoof(int32_t px, int32_t row, uint32_t limit) const {
  if ((uint32_t)px >= m_uMaskWidth) return -1;
  if (row < 0) row = 0;
  if (row >= (int32_t)m_uMaskHeight) return -1;
  return ScanColumn(px, row, -1, true, limit);
}

// Height between the ground and the roof above it: ground at row 300 and roof at row 250 give 50
// rows in world units. It is -1 when either is not found within the limit.
float BaseLandscape::GetCaveHeight(float wx, float wy, float distance) const {
  const float pixels = distance * m_fPixelsPerWorldUnitDown;
  uint32_t limit = 0;
  // Casting a float outside the range of uint32_t is undefined, so a huge distance saturates,
  // while a negative one or NaN leaves the limit at 0.
  if (pixels >= 4294967295.0f)
    limit = 0xFFFFFFFFu;
  else if (pixels > 0.0f)
    limit = (uint32_t)pixels;
  const int32_t px = WorldToPixelX(wx);
  const int32_t row = WorldToPixelRow(wy);
  const int32_t ground = GetGroundLevel(px, row, limit);
  if (ground < 0) return -1.0f;
  // Starts one row higher because the ground row can itself be land and would be taken for the
  // roof.
  const int32_t roof = GetCaveRoof(px, ground > 0 ? ground - 1 : 0, limit);
  if (roof < 0) return -1.0f;
  return (float)(ground - roof) * m_fWorldUnitsPerPixelDown;
}

// Steps to the free pixel at the surface, then adds up the table's vectors for the land in the 5
// by 5 window around it. On flat ground the sideways parts cancel and the result is (0, 1, 0). A
// direction shorter than about 0.003 counts as none and straight down is used.
XVector3 BaseLandscape::GetLandNormalAt(float wx, float wy, float dirX, float dirY, bool* pFailed) const {
  const XVector3 up = {0.0f, 1.0f, 0.0f};
  if (pFailed) *pFailed = false;
  const float lengthSq = dirX * dirX + dirY * dirY;
  const bool bHasDirection = lengthSq > 1e-5f;
  float stepX = 0.0f;
  float stepY = -m_fWorldUnitsPerPixelDown;
  if (bHasDirection) {
    if (lengthSq != 1.0f) {
      // At unit length a step covers one pixel, and the reversed direction returned at the end is
      // a unit vector too.
      const float length = std::sqrt(lengthSq);
      dirX /= length;
      dirY /= length;
    }
    stepX = dirX * m_fWorldUnitsPerPixelAcross;
    stepY = dirY * m_fWorldUnitsPerPixelDown;
  }

  // The free pixel next to the surface: back out of land, or forward to
  // the pixel before land.
  float x = wx;
  float y = wy;
  bool bFound = false;
  int32_t centreX = 0;
  int32_t centreRow = 0;
  if (GetLandAt(x, y)) {
    // At most 30 steps are tried in either branch; after that the result is up, with pFailed set.
    for (int i = 0; i < 30 && !bFound; ++i) {
      x -= stepX;
      y -= stepY;
      if (!GetLandAt(x, y)) {
        bFound = true;
        centreX = WorldToPixelX(x);
        centreRow = WorldToPixelRow(y);
      }
    }
  } else {
    for (int i = 0; i < 30 && !bFound; ++i) {
      const float previousX = x;
      const float previousY = y;
      x += stepX;
      y += stepY;
      if (GetLandAt(x, y)) {
        bFound = true;
        // The position before the land is taken, so the window is centred on a free pixel in both
        // branches.
        centreX = WorldToPixelX(previousX);
        centreRow = WorldToPixelRow(previousY);
      }
    }
  }
  if (!bFound) {
    if (pFailed) *pFailed = true;
    return up;
  }

  float sumX = 0.0f;
  float sumY = 0.0f;
  uint32_t count = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int64_t px = (int64_t)centreX + dx;
      const int64_t py = (int64_t)centreRow + dy;
      bool bLand;
      if (px < 0 || px >= m_uMaskWidth || py < 0 || py >= m_uMaskHeight)
        bLand = IsCavern();
      else
        bLand = GetLandAt((int32_t)px, (int32_t)py) != 0;
      if (!bLand) continue;
      const XVector2f& e = m_pNormalDirections[(size_t)((dy + 2) * 5 + (dx + 2))];
      sumX += e.x;
      sumY += e.y;
      ++count;
    }
  if (count == 0) return up;
  const float sumSq = sumX * sumX + sumY * sumY;
  if (sumSq >= 1e-5f) {
    const float length = std::sqrt(sumSq);
    return XVector3{sumX / length, sumY / length, 0.0f};
  }
  // Land on opposite sides cancels out and gives no normal. The reversed direction stands in for
  // it, or a zero vector when the caller gave no direction.
  if (pFailed) *pFailed = true;
  if (!bHasDirection) return XVector3{0.0f, 0.0f, 0.0f};
  return XVector3{-dirX, -dirY, 0.0f};
}

// ---- Painting

int32_t BaseLandscape::AddPixel(int32_t x, int32_t row) {
  if (!IsInside(x, row)) return 0;
  // The image is written as well, since a rebuild of the chunk takes its land from the image
  // alone.
  WriteMaskBit(x, row, true);
  AddImagePixel(x, row);
  return 1;
}

// Clears the land bit, then treats the image by colour: 0 removes the pixel, any other value is
// painted over land of alpha 255, and land with a lower alpha is removed. A landscape that may not
// be cut returns 1 with nothing changed, even for a position outside.
int32_t BaseLandscape::RemovePixel(int32_t x, int32_t row, uint32_t colour) {
  if (IsNoCut()) return 1;
  if (!IsInside(x, row)) return 0;
  const bool bWasLand = WriteMaskBit(x, row, false);
  if (colour == 0) {
    RemoveImagePixel(x, row);
    return 1;
  }
  // A pixel that was already free keeps its image, so paint left by an earlier cut stays.
  if (!bWasLand) return 1;
  // A chunk rebuild takes alpha above 253 for land, so a painted pixel stays free through a
  // rebuild only if the colour's top byte is lower.
  if (GetImagePixel(x, row).a == 255)
    SetImagePixel(x, row, ColourFromWord(colour));
  else
    RemoveImagePixel(x, row);
  return 1;
}

int32_t BaseLandscape::SetPixel(int32_t x, int32_t row, XColor4ub colour) {
  if (!IsInside(x, row)) return 0;
  // The same alpha limit as in the chunk rebuild, so reading the image again gives the same bit.
  WriteMaskBit(x, row, colour.a > 253);
  SetImagePixel(x, row, colour);
  return 1;
}

int32_t BaseLandscape::BlendPixel(int32_t x, int32_t row, uint32_t colour) {
  if (!IsInside(x, row)) return IsCavern() ? 0 : 1;
  // Only land is tinted, and the pixel keeps its own alpha, so the mask needs no change.
  if (!GetLandAt(x, row)) return 1;
  const XColor4ub p = GetImagePixel(x, row);
  const XColor4ub c = ColourFromWord(colour);
  const uint32_t a = c.a;
  const uint32_t i = 255 - a;
  // Red 200 under red 100 at alpha 128 gives (200 * 127 + 100 * 128) >> 8 = 149. The shift divides
  // by 256, not 255, so even alpha 0 turns 200 into 199.
  const XColor4ub out = {(uint8_t)((p.r * i + c.r * a) >> 8), (uint8_t)((p.g * i + c.g * a) >> 8),
                         (uint8_t)((p.b * i + c.b * a) >> 8), p.a};
  SetImagePixel(x, row, out);
  return 1;
}

// Writes a run of colours clipped to the image and returns how many were written. Colours are
// indexed from the unclipped x: x -3 with count 10 fills columns 0 to 6 from colours 3 to 9.
int32_t BaseLandscape::SetPixels(int32_t x, int32_t row, const XColor4ub* pColours, int32_t count) {
  if (!pColours || count <= 0 || (uint32_t)row >= m_uMaskHeight) return 0;
  int64_t px = std::max<int64_t>(x, 0);
  const int64_t end = std::min<int64_t>((int64_t)x + count, m_uMaskWidth);
  int32_t written = 0;
  while (px < end) {
    // The pixels up to the end of the tile row, written through one edit
    // of the tile.
    const int64_t runEnd = std::min<int64_t>(end, (px / kTileSize + 1) * kTileSize);
    int32_t tile = 0;
    int32_t pixel = 0;
    GetImageIndex((int32_t)px, row, tile, pixel);
    // Writing directly needs the whole run in one row of the tile's array; otherwise the pixels go
    // through SetPixel one by one.
    uint8_t* pTile =
        pixel >= 0 && (pixel & (kTileSize - 1)) + (runEnd - px) <= kTileSize ? EditTilePixels((uint32_t)tile) : nullptr;
    for (int64_t i = px; i < runEnd; ++i) {
      const XColor4ub colour = pColours[i - x];
      if (!pTile) {
        written += SetPixel((int32_t)i, row, colour);
        continue;
      }
      WriteMaskBit((int32_t)i, row, colour.a > 253);
      std::memcpy(pTile + (size_t)(pixel + (i - px)) * 4, &colour, 4);
      ++written;
    }
    px = runEnd;
  }
  return written;
}

// Adds land where pMask is nonzero, in the same tile runs as SetPixels. The count returned
// includes pixels that were land before.
int32_t BaseLandscape::AddPixels(int32_t x, int32_t row, const uint8_t* pMask, int32_t count) {
  if (!pMask || count <= 0 || (uint32_t)row >= m_uMaskHeight) return 0;
  int64_t px = std::max<int64_t>(x, 0);
  const int64_t end = std::min<int64_t>((int64_t)x + count, m_uMaskWidth);
  int32_t added = 0;
  while (px < end) {
    const int64_t runEnd = std::min<int64_t>(end, (px / kTileSize + 1) * kTileSize);
    // A tile with nothing to add in the run is not edited.
    bool bAny = false;
    for (int64_t i = px; i < runEnd && !bAny; ++i) bAny = pMask[i - x] != 0;
    if (bAny) {
      int32_t tile = 0;
      int32_t pixel = 0;
      GetImageIndex((int32_t)px, row, tile, pixel);
      uint8_t* pTile = pixel >= 0 && (pixel & (kTileSize - 1)) + (runEnd - px) <= kTileSize
                           ? EditTilePixels((uint32_t)tile)
                           : nullptr;
      for (int64_t i = px; i < runEnd; ++i) {
        if (pMask[i - x] == 0) continue;
        if (!pTile) {
          added += AddPixel((int32_t)i, row);
          continue;
        }
        WriteMaskBit((int32_t)i, row, true);
        // Only alpha is raised, so the colour stored in the tile is kept.
        pTile[(size_t)(pixel + (i - px)) * 4 + 3] = 255;
        ++added;
      }
    }
    px = runEnd;
  }
  return added;
}

XColor4ub BaseLandscape::GetPixelColor(int32_t x, int32_t row) const {
  if (!IsInside(x, row)) return XColor4ub{0, 0, 0, 0};
  return GetImagePixel(x, row);
}

// Paints a disc of radius rx in two parts: the midpoint walk fills the four caps through
// DrawPoints, then the square between them is filled unless bNoFill is set. ry serves only the
// early test for a circle outside the image.
void BaseLandscape::DrawCircle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint32_t mode, bool bNoFill) {
  const int64_t width = m_uMaskWidth;
  const int64_t height = m_uMaskHeight;
  if ((int64_t)cx + rx < 0 || (int64_t)cx - rx >= width || (int64_t)cy + ry < 0 || (int64_t)cy - ry >= height) return;
  // The midpoint walk takes one step per pixel of radius.
  if (rx > kMaxCircleRadius) return;
  // DrawPoints reads the centre from these members, so they must be set before its first call.
  m_nCircleCentreX = cx;
  m_nCircleCentreY = cy;
  m_nCircleRadius = rx;
  const int32_t r = rx;
  DrawPoints(0, r, mode);
  if (r > 0) {
    // d tells whether the next point still lies inside the circle; at 0 or more, y comes in by
    // one. Radius 5 starts at -4 and visits (0, 5), (1, 5), (2, 5), (3, 4) and (4, 3), where x
    // passes y and the walk ends.
    int64_t d = 1 - (int64_t)r;
    int32_t x = 1;
    int32_t y = r;
    for (;;) {
      if (d < 0) {
        d += 2 * (int64_t)x + 1;
      } else {
        --y;
        d += 2 * ((int64_t)x - y) + 1;
      }
      DrawPoints(x, y, mode);
      if (x >= y) break;
      ++x;
    }
  }
  // A negative radius has no inner square to fill.
  if (bNoFill || r < 0) return;
  const float quarter = 3.14159265f / 4.0f;
  // Half the side of the inner square, r times cos 45 degrees cut to whole pixels: radius 5 gives
  // 3, so the square runs from -3 to 3 and meets the caps.
  const int64_t hx = (int64_t)(uint32_t)((float)r * std::cos(quarter));
  const int64_t hy = (int64_t)(uint32_t)((float)r * std::sin(quarter));
  const int64_t rowBegin = std::max<int64_t>((int64_t)cy - hy, 0);
  const int64_t rowEnd = std::min<int64_t>((int64_t)cy + hy, height - 1);
  const int64_t xBegin = std::max<int64_t>((int64_t)cx - hx, 0);
  const int64_t xEnd = std::min<int64_t>((int64_t)cx + hx, width - 1);
  for (int64_t row = rowBegin; row <= rowEnd; ++row)
    for (int64_t x = xBegin; x <= xEnd; ++x) {
      if (mode == 1)
        RemovePixel((int32_t)x, (int32_t)row, 0);
      else if (mode == 2)
        RemovePixel((int32_t)x, (int32_t)row, 1);
      else
        AddPixel((int32_t)x, (int32_t)row);
    }
}

// Paints four spans reaching a pixels to either side of the centre line: rows cy + b and cy - b,
// columns cx - b and cx + b. One point of the walk thus serves all the caps.
void BaseLandscape::DrawPoints(int32_t a, int32_t b, uint32_t mode) {
  if (a < 0) return;
  const int64_t cx = m_nCircleCentreX;
  const int64_t cy = m_nCircleCentreY;
  const int64_t width = m_uMaskWidth;
  const int64_t height = m_uMaskHeight;
  // Pixels outside the image are skipped, so the spans are walked over
  // their part inside it only.
  auto paint = [&](int64_t x, int64_t row) {
    if (x < 0 || x >= width || row < 0 || row >= height) return;
    if (mode == 1)
      RemovePixel((int32_t)x, (int32_t)row, 0);
    else
      AddPixel((int32_t)x, (int32_t)row);
  };
  const int64_t xBegin = std::max<int64_t>(cx - a, 0);
  const int64_t xEnd = std::min<int64_t>(cx + a, width - 1);
  for (int64_t x = xBegin; x <= xEnd; ++x) {
    paint(x, cy + b);
    paint(x, cy - b);
  }
  const int64_t yBegin = std::max<int64_t>(cy - a, 0);
  const int64_t yEnd = std::min<int64_t>(cy + a, height - 1);
  for (int64_t y = yBegin; y <= yEnd; ++y) {
    paint(cx - b, y);
    paint(cx + b, y);
  }
}

void BaseLandscape::Explosion(float wx, float wy, float radius, uint32_t) {
  if (IsNoCut()) return;
  const int32_t px = WorldToPixelX(wx);
  const int32_t row = WorldToPixelRow(wy);
  const int32_t rx = TruncateToPixel(radius * m_fPixelsPerWorldUnitAcross);
  const int32_t ry = TruncateToPixel(radius * m_fPixelsPerWorldUnitDown);
  // Called before DrawCircle, while the land to be cut is still there. A radius of 40 pixels gives
  // a region of 80 by 80 that starts 40 pixels left of and above the centre.
  StoreRegion(ClampToInt32((int64_t)px - rx), ClampToInt32((int64_t)row - ry), (uint32_t)(2 * (int64_t)rx),
              (uint32_t)(2 * (int64_t)ry), kCurrentRegionSet);
  DrawCircle(px, row, rx, ry, 1, false);
}

// Softens the rim of the land: a visible pixel next to an empty one becomes the average of itself
// and its neighbours. x1 and row1 are exclusive. Blended values feed the averages that follow, so
// walking in another order would give another image.
void BaseLandscape::BlendEdgesInRegion(int32_t x0, int32_t row0, int32_t x1, int32_t row1) {
  if (IsNoCut()) return;
  const int32_t width = (int32_t)m_uMaskWidth;
  const int32_t height = (int32_t)m_uMaskHeight;
  x1 = std::min(x1, width);
  row1 = std::min(row1, height);
  x0 = std::max(x0, 0);
  row0 = std::max(row0, 0);
  if (x1 <= x0 || row1 <= row0) return;
  // The pixels are read a column at a time, straight from the tiles: the
  // column left of the one blended (as blended), the column itself and the
  // one to its right, over the region's rows and the row either side.
  // Blending a column writes that column only, so the columns stay true.
  const int32_t r0 = std::max(row0 - 1, 0);
  // As row1 is exclusive, it is itself the row below the region, read only for its values.
  const int32_t r1 = std::min(row1, height - 1);
  const size_t n = (size_t)(r1 - r0 + 1);
  std::vector<XColor4ub> columns(3 * n);
  XColor4ub* pLeft = columns.data();
  XColor4ub* pCentre = pLeft + n;
  XColor4ub* pRight = pCentre + n;
  if (x0 > 0) ReadImageColumn(x0 - 1, r0, (int32_t)n, pLeft);
  ReadImageColumn(x0, r0, (int32_t)n, pCentre);
  for (int32_t x = x0; x < x1; ++x) {
    if (x < width - 1) ReadImageColumn(x + 1, r0, (int32_t)n, pRight);
    for (int32_t y = row0; y < row1; ++y) {
      const size_t i = (size_t)(y - r0);
      const XColor4ub p = pCentre[i];
      if (p.a == 0) continue;
      // The neighbours inside the image, in a fixed order.
      const XColor4ub* pNear[8];
      uint32_t k = 0;
      if (x > 0) {
        pNear[k++] = &pLeft[i];
        if (y > 0) pNear[k++] = &pLeft[i - 1];
        if (y < height - 1) pNear[k++] = &pLeft[i + 1];
      }
      if (x < width - 1) {
        pNear[k++] = &pRight[i];
        if (y > 0) pNear[k++] = &pRight[i - 1];
        if (y < height - 1) pNear[k++] = &pRight[i + 1];
      }
      if (y > 0) pNear[k++] = &pCentre[i - 1];
      if (y < height - 1) pNear[k++] = &pCentre[i + 1];
      uint32_t sum[4] = {p.r, p.g, p.b, p.a};
      bool bNextToEmpty = false;
      for (uint32_t j = 0; j < k; ++j) {
        const XColor4ub& q = *pNear[j];
        sum[0] += q.r;
        sum[1] += q.g;
        sum[2] += q.b;
        sum[3] += q.a;
        bNextToEmpty |= q.a == 0;
      }
      if (!bNextToEmpty) continue;
      // The pixel counts itself: 9 values inside the image, 4 in a corner.
      const uint32_t count = k + 1;
      const XColor4ub out{(uint8_t)(sum[0] / count), (uint8_t)(sum[1] / count), (uint8_t)(sum[2] / count),
                          (uint8_t)(sum[3] / count)};
      // SetPixel updates the mask too. On a straight edge six values of alpha 255 and three of 0
      // average to 170, below the land limit, so the rim pixel stops being land.
      SetPixel(x, y, out);
      // Keeps the buffer equal to the image for the pixel below and for the next column.
      pCentre[i] = out;
    }
    // The three buffers rotate instead of being copied, and the old left one is free for the next
    // column on the right.
    XColor4ub* pSpare = pLeft;
    pLeft = pCentre;
    pCentre = pRight;
    pRight = pSpare;
  }
}

// Reads a column downward one tile at a time, so a tile is looked up once per block. The caller
// keeps the range inside the image.
void BaseLandscape::ReadImageColumn(int32_t x, int32_t row, int32_t count, XColor4ub* pOut) const {
  int32_t i = 0;
  while (i < count) {
    // The pixels of the column down to the end of the tile.
    const int32_t y = row + i;
    const int32_t blockEnd = std::min(count, i + (kTileSize - (y & (kTileSize - 1))));
    int32_t tile = 0;
    int32_t pixel = 0;
    GetImageIndex(x, y, tile, pixel);
    const uint8_t* pTile = GetTilePixels((uint32_t)tile);
    // Pixels of a column lie kTileSize apart in the tile's array, and the last one wanted must
    // still be inside it.
    if (pTile && pixel >= 0 && (int64_t)pixel + (int64_t)(blockEnd - i - 1) * kTileSize < kTileSize * kTileSize) {
      const uint8_t* p = pTile + (size_t)pixel * 4;
      for (; i < blockEnd; ++i, p += kTileSize * 4) pOut[i] = XColor4ub{p[0], p[1], p[2], p[3]};
    } else {
      for (; i < blockEnd; ++i) pOut[i] = GetImagePixel(x, row + i);
    }
  }
}

// ---- Resources and life cycle

void BaseLandscape::CreateResources(const char* pName) {
  // An instance once made is kept. The failures below log a warning and leave the pointer null, so
  // a later call tries again.
  if (m_pResourceInstance) return;
  XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  if (!pGrm || !pGrm->IsInitialised()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("BaseLandscape: no graphical resource manager for \"%s\"\n",
                                           pName ? pName : "");
    return;
  }
  ZymPtr<IXResourceInstance> pInstance;
  const char* pResource = pName ? pName : "";
  if (ZYM_FAILED(
          ZymGetGrm()->CreateInstance(pResource, pInstance, XGraphicalResourceManager::kDescriptorScene, false)) ||
      !pInstance) {
    g_PlobsVAZ_LogContext.Warning().PrintF("BaseLandscape: no instance of the resource \"%s\"\n", pResource);
    return;
  }
  m_pResourceInstance = pInstance;
}

void BaseLandscape::SetPaths(const char* pLevelFolder, const char* pSecondLevelFolder, const char* pWorkingFolder) {
  m_LevelFolder = XString(pLevelFolder ? pLevelFolder : "");
  m_SecondLevelFolder = XString(pSecondLevelFolder ? pSecondLevelFolder : "");
  m_WorkingFolder = XString(pWorkingFolder ? pWorkingFolder : "");
}

// Hands the descriptor a newly made interior node as its graph; the group that holds the landscape
// is set on the instance by InstanceCustomResources.
int BaseLandscape::CreateCustomResources(XCustomDescriptor* pDescriptor) {
  if (!pDescriptor) return ZYM_E_POINTER;
  ZymPtr<XInteriorNode> pNode(ZymFromPrimaryInterface<XInteriorNode>(ZymInternalCreateInstance(CLSID_XInteriorNode)));
  if (!pNode) return ZYM_E_FAIL;
  pDescriptor->SetCustomGraph(pNode.Get());
  return ZYM_OK;
}

int BaseLandscape::InstanceCustomResources(XCustomInstance* pInstance) {
  if (!pInstance) return ZYM_E_POINTER;
  m_pGroup = ZymCreate<XGroup>();
  m_pTransform = ZymCreate<XTransform>();
  // Checked before either is used, so on failure the instance is given no graph.
  if (!m_pGroup || !m_pTransform) return ZYM_E_FAIL;
  m_pGroup->SetCore(m_pTransform.Get());
  pInstance->SetGraph(m_pGroup.Get());
  return ZYM_OK;
}

void BaseLandscape::FreeLandscape() {
  m_pCollisionMask.reset();
  m_pChunkStates.reset();
  m_pNormalDirections.reset();
  // With sizes of zero, the queries' tests of px against the mask width fail at once and the freed
  // arrays are not read.
  m_nMaskChunks = 0;
  m_uMaskWidth = 0;
  m_uMaskHeight = 0;
  if (!m_pLevelContainer) return;
  if (m_pGroup) {
    ZymMF<XNode*>& children = m_pGroup->GetChildren();
    // Runs backwards so that a removal does not shift children still to be visited. The container
    // pointer is cleared only afterwards, because the comparison needs it.
    for (uint32_t i = children.GetCount(); i-- > 0;)
      if (children[i] == m_pLevelContainer.Get()) children.Remove(i, 1);
  }
  m_pLevelContainer = nullptr;
}
