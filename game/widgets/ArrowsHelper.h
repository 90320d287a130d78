// ArrowsHelper: the pair of arrow sprites beside an option item's value or
// an image selector's picture. It owns no sprites: it lays out two sprites
// of the owner's "WindowBox" sprite-set instance, pulses them apart and
// greys them while the owner is disabled. Without a sprite set every
// operation does nothing, so an owner works on without arrows.
#pragma once

#include <cstdint>

#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"

class XSpriteSetInstance;

class ArrowsHelper {
 public:
  // The arrow frames of the sheet, in texels of its 64 x 256 texture with y
  // counted from the top: left, right, lower, upper.
  static constexpr uint32_t kNumFrames = 4;
  static constexpr float kTextureWidth = 64.0f;
  static constexpr float kTextureHeight = 256.0f;
  static const XVector2f k_FrameCoords[kNumFrames];
  static const XVector2f k_FrameSizes[kNumFrames];
  // A sprite's half-size is its frame's texel size times this.
  static constexpr float kSpriteScale = 0.25f;
  static const XColor4ub kEnabledColour;
  static const XColor4ub kDisabledColour;
  // The arrows part by the owner's height over this, and pulse by the
  // amplitude with the period (ms) while the owner has the cursor.
  static constexpr float kSpreadDivisor = 20.0f;
  static constexpr double kPulseAmplitude = 0.05;
  static constexpr double kPulsePeriod = 75.0;

  // The spread of an owner of the height at the time.
  static float Spread(float height, bool bCursorOver, uint32_t time);

  // Gives the set two sprites and the four arrow frames, places the sprites
  // at the base positions, shows them with frames 0 and 1 (2 and 3 when
  // vertical), sizes them from their frames and colours them white. The
  // owner keeps its reference to the set.
  ArrowsHelper(XSpriteSetInstance* pSprites, const XVector3& first, const XVector3& second, bool bVertical);
  ArrowsHelper(const ArrowsHelper&) = delete;
  ArrowsHelper& operator=(const ArrowsHelper&) = delete;

  // Puts both sprites at their base positions, then moves the first back
  // and the second forward along the arrow axis by spread times its own
  // half-size on that axis.
  void Update(uint32_t time, float spread);
  // New base positions, used from the next Update.
  void SetPosition(const XVector3& first, const XVector3& second);
  void SetVisible(bool bFirst, bool bSecond);
  // White when enabled, grey when not.
  void SetEnabled(bool bEnabled);

  // Whether the point, relative to the sprite set's position, lies on the
  // arrow (0 the first, 1 the second) where it was last drawn.
  bool IsOnArrow(uint32_t arrow, const XVector3& point) const;

  bool IsVertical() const { return m_bVertical; }
  const XVector3& GetFirstBase() const { return m_vFirst; }
  const XVector3& GetSecondBase() const { return m_vSecond; }

 private:
  // The set while it still has the two sprites this helper gave it.
  XSpriteSetInstance* Sprites() const;

  XSpriteSetInstance* m_pSprites = nullptr;
  XVector3 m_vFirst;
  XVector3 m_vSecond;
  bool m_bVertical = false;
};
