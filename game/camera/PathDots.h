// PathDots: the aiming line of a golf shot, a row of small sprites along
// the predicted flight of the ball. The aim preview's simulated ball offers
// a dot every physics step; the row keeps those far enough apart, ends at
// the first bounce (except when putting) and at a maximum length, and fades
// out towards its end. A plain object: its owner constructs it, refreshes
// it every frame and destroys it; everybody else reaches it through
// PathDots::c_pTheInstance.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"

class XSpriteSetInstance;

class PathDots {
 public:
  enum eShotType : uint32_t { kShotType_Preview = 0, kShotType_Shot = 1 };
  static constexpr uint32_t kNumTypes = 6;
  static constexpr uint32_t kSpritesPerType = 200;
  static constexpr uint32_t kNumSprites = kNumTypes * kSpritesPerType;
  static constexpr uint32_t kMaxDots = 199;
  static constexpr unsigned char kScene = 11;
  static constexpr uint32_t kPutter = 3;

  struct Dot {
    uint32_t m_uTime = 0;
    XVector3 m_vPosition{0.0f, 0.0f, 0.0f};
    float m_fSize = 0.0f;
    uint8_t m_bAfterBounce = 0;
    float m_fDistance = 0.0f;
  };
  // What a dot's sprite shows.
  struct Look {
    XColor4ub m_Colour{0, 0, 0, 0};
    float m_fSize = 0.0f;
    uint8_t m_bVisible = 0;
  };

  static PathDots* c_pTheInstance;

  PathDots();
  ~PathDots();
  PathDots(const PathDots&) = delete;
  PathDots& operator=(const PathDots&) = delete;

  void ClearDots(const XVector3& start, uint32_t type);
  void ClearTurnsDots();
  void AddDot(const XVector3& position, const XVector3& velocity, float size, bool bBounced, uint32_t time);
  bool DotJustPlaced();
  void UpdateDots(uint32_t time);
  bool AreAnyDotsWithinRange(const XVector3& point, float range, XVector3& out) const;

  uint32_t GetCurrentType() const { return m_uCurrentType; }
  uint32_t GetDotCount(uint32_t type) const { return type < kNumTypes ? m_uCounts[type] : 0; }
  float GetPathLength(uint32_t type) const { return type < kNumTypes ? m_fPathLengths[type] : 0.0f; }
  const Dot& GetDot(uint32_t type, uint32_t i) const;
  // The look of a sprite (type × 200 + dot), kept also without the sprite
  // set.
  const Look& GetLook(uint32_t sprite) const { return m_Looks[sprite < kNumSprites ? sprite : 0]; }
  const XColor4ub& GetTypeColour(uint32_t type) const { return m_TypeColours[type < kNumTypes ? type : 0]; }
  XSpriteSetInstance* GetSprites() const { return m_pSprites.Get(); }

 private:
  void SetLook(uint32_t sprite, const XColor4ub& colour, float size, bool bVisible);
  void SetPosition(uint32_t sprite, const XVector3& position);
  void Hide(uint32_t first, uint32_t count);
  static bool IsReplayPlaying();

  ZymPtr<XSpriteSetInstance> m_pSprites;
  uint32_t m_uCurrentType = kShotType_Preview;
  uint32_t m_uBounces = 0;
  uint32_t m_uCounts[kNumTypes] = {};
  Dot m_Dots[kNumTypes][kSpritesPerType];
  float m_fPathLengths[kNumTypes] = {};
  XVector3 m_vStart{0.0f, 0.0f, 0.0f};
  float m_fTotalLength = 0.0f;
  XColor4ub m_TypeColours[kNumTypes];
  uint8_t m_bDotPlaced = 0;
  Look m_Looks[kNumSprites];
};
