// WindHudRuva: the golf HUD's wind card in the upper right corner (HUD slot
// 1): a picture facing the way the wind blows, an arrow pointing there and
// a strength digit from 0 to 4. Negative winds blow to the left.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "golfhud/BaseRuvaHudElement.h"

class WindHudRuva : public BaseRuvaHudElement {
 public:
  static constexpr uint8_t kTextScene = 19;
  // The shown wind that forces the next update to redraw.
  static constexpr float kNoWind = -99.0f;
  // Sprites of the set after the panel's nine.
  static constexpr uint32_t kArrowSprite = 9;
  static constexpr uint32_t kPictureSprite = 10;
  static constexpr uint8_t kArrowFrame = 19;
  static constexpr uint8_t kPictureFrame = 21;
  // Above this the art faces right.
  static constexpr float kMirrorThreshold = 0.00001f;

  WindHudRuva();
  ~WindHudRuva() override;

  // The base's step, then the indicator while shown.
  void LogicUpdate() override;
  // The base's, then the strength text.
  void Initialize() override;
  void CleanUp() override;
  void SetupSprites() override;
  void InitTweaks(ParserMan*) override {}
  void DoneTweaks() override {}
  void OnTransitionComplete() override;
  void OnTransitionBegin() override;
  // The arrow and the picture after the panel.
  void BuildOverlaySprites() override;

  // Shows the game's wind when it differs from the wind shown.
  void UpdateWindIndicator();
  // The strength digit of a wind: "4" above 0.75, "3" above 0.5, "2" above
  // 0.25, "1" above 0, else "0" (by its size).
  static const char* GetStrengthText(float wind);

  float GetShownWind() const { return m_fShownWind; }
  IXResourceInstance* GetStrengthInstance() const { return m_pStrengthText.Get(); }

 private:
  float m_fShownWind = kNoWind;
  ZymPtr<IXResourceInstance> m_pStrengthText;
};
