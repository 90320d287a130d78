// BubbleMan: the bubbles that bodies under water leave behind. Each bubble
// rises from where it was made, wobbling from side to side and growing a
// little, until it reaches the water's surface, where it is gone. It holds
// at most 256 bubbles; a bubble asked for while all are rising is ignored.
// The background manager makes one with the water, outside the front end.
// The bubbles are presentation only: the manager is in no snapshot, and its
// wobbles and sizes draw from the presentation random stream.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "tasks/BaseManager.h"

class XSpriteSetInstance;

ZYM_DECLARE_CLASS(BubbleMan);

class BubbleMan : public BaseManager {
  ZYM_CLASS_EX(BubbleMan, XEntityClass);

 public:
  static constexpr uint32_t kMaxBubbles = 256;
  // The sprite set the bubbles are drawn with, in the water bubbles' scene
  // (kSceneWaterBubbles), over the water's front.
  static constexpr const char* kSpriteSetName = "WaterBubble";
  static constexpr unsigned char kScene = 14;
  // How far a bubble rises each logic step, in world units, and the half
  // size it starts at and grows to by the time it has risen kGrowHeight.
  static constexpr float kRisePerStep = 0.45f;
  static constexpr float kStartHalfSize = 0.45f;
  static constexpr float kEndHalfSize = 0.9f;
  static constexpr float kGrowHeight = 40.0f;
  // The wobble: how far a bubble strays to either side, and how far its
  // phase turns each step.
  static constexpr float kWobble = 0.6f;
  static constexpr float kWobbleStep = 0.25f;

  static BubbleMan* c_pTheInstance;

  BubbleMan();
  ~BubbleMan() override;

  // The sprite set the bubbles are drawn with.
  void Initialize() override;
  void CleanUp() override;
  // Raises each bubble a step and takes away those at the surface; returns
  // 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;

  // One rising bubble at the point; ignored while kMaxBubbles rise.
  void CreateBubble(float x, float y);
  uint32_t GetNumBubbles() const { return m_uNumBubbles; }
  // Bubble i's place (its wobble included) and half size; false past the
  // last.
  bool GetBubble(uint32_t i, float& x, float& y, float& halfSize) const;
  XSpriteSetInstance* GetSprites() const { return m_pSprites.Get(); }

 private:
  struct Bubble {
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fStartY = 0.0f;
    float m_fPhase = 0.0f;
  };
  // The sprites of the bubbles: one each, the rest hidden.
  void UpdateSprites();

  Bubble m_aBubbles[kMaxBubbles];
  uint32_t m_uNumBubbles = 0;
  ZymPtr<XSpriteSetInstance> m_pSprites;
};
