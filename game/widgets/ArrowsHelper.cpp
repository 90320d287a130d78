/*
 * Draws a pair of arrows as two sprites of a set handed in by the caller, side by side or one
 * above the other. The constructor fills in frames, sizes and colours; Update then places the
 * sprites from the stored base positions and a spread, which Spread can supply. IsOnArrow tests a
 * point against the sprites as last placed.
 */
#include "widgets/ArrowsHelper.h"

#include <cmath>

#include "Xrm/XSpriteSetInstance.h"

// In texture pixels, measured from the top left. Frames 0 and 1 serve the horizontal pair, 2 and 3
// the vertical one.
const XVector2f ArrowsHelper::k_FrameCoords[kNumFrames] = {
    {5.0f, 128.0f}, {37.0f, 128.0f}, {32.0f, 165.0f}, {0.0f, 165.0f}};
const XVector2f ArrowsHelper::k_FrameSizes[kNumFrames] = {
    {22.0f, 32.0f}, {22.0f, 32.0f}, {32.0f, 22.0f}, {32.0f, 22.0f}};
const XColor4ub ArrowsHelper::kEnabledColour = {255, 255, 255, 255};
const XColor4ub ArrowsHelper::kDisabledColour = {128, 128, 128, 255};

namespace {

constexpr uint32_t kArrowCount = 2;

}  // namespace

ArrowsHelper::ArrowsHelper(XSpriteSetInstance* pSprites, const XVector3& first, const XVector3& second, bool bVertical)
    : m_pSprites(pSprites), m_vFirst(first), m_vSecond(second), m_bVertical(bVertical) {
  if (!m_pSprites) return;
  m_pSprites->SetNumSprites(kArrowCount);
  m_pSprites->SetNumFrames(kNumFrames);
  XCoord2f* pFramePositions = m_pSprites->EditFramePositions();
  XVector2f* pFrameSizes = m_pSprites->EditFrameSizes();
  for (uint32_t i = 0; i < kNumFrames; ++i) {
    const XVector2f& at = k_FrameCoords[i];
    const XVector2f& size = k_FrameSizes[i];
    // Turns the top-based y into a bottom-based one: frame 0, at y 128 and 32 high, starts at
    // (kTextureHeight - 160) / kTextureHeight.
    pFramePositions[i] = XCoord2f{at.x / kTextureWidth, (kTextureHeight - at.y - size.y) / kTextureHeight};
    pFrameSizes[i] = XVector2f{size.x / kTextureWidth, size.y / kTextureHeight};
  }
  const uint8_t firstFrame = m_bVertical ? 2 : 0;
  XCoord3f* pPositions = m_pSprites->EditSpritePositions();
  uint8_t* pVisible = m_pSprites->EditSpriteVisibilities();
  uint8_t* pFrames = m_pSprites->EditSpriteFrames();
  XVector2f* pSizes = m_pSprites->EditSpriteSizes();
  XColor4ub* pColours = m_pSprites->EditSpriteColors();
  float* pOrientations = m_pSprites->EditSpriteOrientations();
  pPositions[0] = m_vFirst;
  pPositions[1] = m_vSecond;
  for (uint32_t i = 0; i < kArrowCount; ++i) {
    const uint8_t frame = static_cast<uint8_t>(firstFrame + i);
    pVisible[i] = 1;
    pFrames[i] = frame;
    pOrientations[i] = 0.0f;
    pSizes[i] = XVector2f{k_FrameSizes[frame].x * kSpriteScale, k_FrameSizes[frame].y * kSpriteScale};
    pColours[i] = kEnabledColour;
  }
}

// The result counts in sprite sizes, not units, as Update multiplies it by the size. Under the
// cursor a cosine swings it by kPulseAmplitude either way, starting at the full amplitude at time
// 0.
float ArrowsHelper::Spread(float height, bool bCursorOver, uint32_t time) {
  float spread = height / kSpreadDivisor;
  if (bCursorOver) spread += static_cast<float>(kPulseAmplitude * std::cos(static_cast<double>(time) / kPulsePeriod));
  return spread;
}

XSpriteSetInstance* ArrowsHelper::Sprites() const {
  // Someone else may have resized the shared set: write only while the two
  // sprites are still there.
  if (!m_pSprites || m_pSprites->GetNumSprites() < kArrowCount) return nullptr;
  return m_pSprites;
}

void ArrowsHelper::Update(uint32_t, float spread) {
  XSpriteSetInstance* pSprites = Sprites();
  if (!pSprites) return;
  XCoord3f* pPositions = pSprites->EditSpritePositions();
  const XVector2f* pSizes = pSprites->EditSpriteSizes();
  // Starts from the base positions each time, so spreads do not add up over the frames. With a
  // spread of 1.5 and a sprite size of 10, each arrow stands 15 away from its base.
  pPositions[0] = m_vFirst;
  pPositions[1] = m_vSecond;
  if (m_bVertical) {
    pPositions[0].y -= spread * pSizes[0].y;
    pPositions[1].y += spread * pSizes[1].y;
  } else {
    pPositions[0].x -= spread * pSizes[0].x;
    pPositions[1].x += spread * pSizes[1].x;
  }
}

// Reads the sprite's size as half its extent: at x 100 with size 10, points from 90 to 110 hit,
// edges included. Depth is ignored.
bool ArrowsHelper::IsOnArrow(uint32_t arrow, const XVector3& point) const {
  XSpriteSetInstance* pSprites = Sprites();
  if (!pSprites || arrow >= kArrowCount) return false;
  const XCoord3f& at = pSprites->EditSpritePositions()[arrow];
  const XVector2f& half = pSprites->EditSpriteSizes()[arrow];
  return std::fabs(point.x - at.x) <= half.x && std::fabs(point.y - at.y) <= half.y;
}

// Only stores the bases; the sprites, and with them IsOnArrow, follow at the next Update.
void ArrowsHelper::SetPosition(const XVector3& first, const XVector3& second) {
  m_vFirst = first;
  m_vSecond = second;
}

void ArrowsHelper::SetVisible(bool bFirst, bool bSecond) {
  XSpriteSetInstance* pSprites = Sprites();
  if (!pSprites) return;
  uint8_t* pVisible = pSprites->EditSpriteVisibilities();
  pVisible[0] = bFirst ? 1 : 0;
  pVisible[1] = bSecond ? 1 : 0;
}

// Changes the tint alone; hit tests and positions stay as they are.
void ArrowsHelper::SetEnabled(bool bEnabled) {
  XSpriteSetInstance* pSprites = Sprites();
  if (!pSprites) return;
  XColor4ub* pColours = pSprites->EditSpriteColors();
  pColours[0] = pColours[1] = bEnabled ? kEnabledColour : kDisabledColour;
}
