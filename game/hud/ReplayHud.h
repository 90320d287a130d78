// ReplayHud: the prompt at the bottom right of the screen while a shot
// replay plays, telling the player which button skips it. Its component
// also restricts the rest of the HUD during the replay (the manager's
// replay rule); the element itself only shows and hides its text.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"
#include "hud/BaseHud.h"

class ReplayHud : public BaseHud {
 public:
  // The prompt's scene, above the HUD.
  static constexpr uint8_t kTextScene = 33;
  // The prompt sits this far above the safe rectangle's bottom edge.
  static constexpr float kBottomMargin = 15.0f;
  static constexpr float kScale = 10.0f;

  ReplayHud() = default;
  // Releases the text.
  ~ReplayHud() override;

  void LogicUpdate() override {}
  // The prompt ("Text.ReplaySkip", then "Text.ButtonCross") as an invisible
  // text ("Font", scene 33) ending at the safe rectangle's bottom right.
  void Initialize() override;
  void CleanUp() override {}
  // Placed again (the HUD projection may have changed) and made visible;
  // the method makes no difference.
  void Show(TransitionMethodEnum method) override;
  // Invisible; the method makes no difference.
  void Hide(TransitionMethodEnum method) override;
  void InitTweaks(ParserMan*) override {}
  void DoneTweaks() override {}

  // The prompt's place in front-end coordinates: the safe rectangle's right
  // edge and its bottom edge + 15 (the origin's while no HUD manager runs).
  static XVector3 GetPromptPosition();
  IXResourceInstance* GetText() const { return m_pText.Get(); }

 private:
  ZymPtr<IXResourceInstance> m_pText;
};
