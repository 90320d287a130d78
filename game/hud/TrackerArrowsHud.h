// TrackerArrowsHud: up to eight arrows at the edges of the HUD's safe
// rectangle, a HUD element. Each points at a tracked object of the live
// activities (level 3 and up, such as the flying ball) that is out of view
// to the left, to the right or above; objects below the view get none. An
// arrow fades in by 20 a step while its object stays out of view and fades
// out by 30 a step once it is back in view or no longer tracked.
#pragma once

#include <cstdint>

#include "XMath/XVector2.h"
#include "hud/BaseHud.h"

struct MetaSpriteSet;
class Trackable;

class TrackerArrowsHud : public BaseHud {
 public:
  static constexpr int32_t kMaxArrows = 8;
  // The activity level of the objects that get arrows.
  static constexpr uint32_t kTrackedLevel = 3;
  // The meta-sprite resource and frame of an arrow ("HUD3D", frame 12).
  static constexpr uint8_t kResource = 13;
  static constexpr uint8_t kFrame = 12;
  static constexpr int32_t kFadeIn = 20;
  static constexpr int32_t kFadeOut = 30;
  static constexpr float kPi = 3.14159265f;

  struct Arrow {
    // 0 to 255.
    int32_t m_iAlpha;
    // The tracked object; only compared while it is not marked out of view.
    Trackable* m_pObject;
  };

  TrackerArrowsHud() = default;

  void LogicUpdate() override;
  // Eight meta sprites; no arrows.
  void Initialize() override;
  void CleanUp() override {}
  // The sprite set visible or invisible.
  void Show(TransitionMethodEnum method) override;
  void Hide(TransitionMethodEnum method) override;
  // "TrackerArrowSize".
  void InitTweaks(ParserMan* pParser) override;
  // Every arrow forgotten and every sprite reset (see ResetArrows).
  void DoneTweaks() override;
  void OnSnapshotRestore() override;

  int32_t GetArrowCount() const { return m_iCount; }
  const Arrow& GetArrow(int32_t i) const { return m_Arrows[i]; }
  MetaSpriteSet* GetSprites() const { return m_pSprites; }
  const XVector2f& GetArrowSize() const { return m_vArrowSize; }

 private:
  // No arrows; each sprite on the arrow frame, invisible, the arrow size,
  // the theme's colour.
  void ResetArrows();
  // n / d, or 0 where d is 0: only a view without extent puts an object at
  // the view's centre and still out of view.
  static float Quotient(float n, float d);

  XVector2f m_vArrowSize = {0.0f, 0.0f};
  MetaSpriteSet* m_pSprites = nullptr;
  int32_t m_iCount = 0;
  Arrow m_Arrows[kMaxArrows] = {};
};
