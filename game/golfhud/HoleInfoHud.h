// HoleInfoHud: the golf HUD's hole card (HUD slot 13): a small card in the
// upper left corner with the hole number (the course number in the
// challenges), and a banner at the top centre with the name of the side
// whose turn it is (and its score in a standard game), the hole's par and
// the side's shot count. The banner slides into view with the element and
// at every new turn, and out again 5 seconds later; in the challenges it
// stays out of view.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"
#include "golfhud/BaseRuvaHudElement.h"

class HoleInfoHud : public BaseRuvaHudElement {
 public:
  static constexpr uint8_t kTextScene = 18;
  static constexpr uint8_t kBannerScene = 18;
  static constexpr uint32_t kBannerSprites = 9;
  // Milliseconds the banner stays in view.
  static constexpr uint32_t kBannerTime = 5000;
  static constexpr float kBannerX = 240.0f;
  // The banner's height in view (below the safe area's top) and out of view
  // (above it).
  static constexpr float kBannerInView = 20.0f;
  static constexpr float kBannerOutOfView = 100.0f;
  // The share of the way to its target the banner moves per step.
  static constexpr float kBannerSpeed = 0.1f;

  HoleInfoHud();
  ~HoleInfoHud() override;

  // The banner's timer, the base's step, the texts, the banner's move.
  void LogicUpdate() override;
  void Initialize() override;
  // Releases the texts and the banner node, then the base's.
  void CleanUp() override;
  void SetupSprites() override;
  void InitTweaks(ParserMan*) override {}
  void DoneTweaks() override {}
  // The base's; a new turn or the pause left refreshes the texts and calls
  // the banner in.
  void OnEvent(HudDefs2::Event event) override;
  void OnTransitionComplete() override;
  void OnTransitionBegin() override;
  // The card's panel and the banner's.
  void BuildBackingPanelSprites() override;
  // The card's number frame.
  void BuildOverlaySprites() override;
  // The card's sprites and the banner's.
  void SetSpritesVisibility(bool bVisible) override;

  // The side's name (and score), the par and shots, the card's number.
  void Populate();
  // The banner's height at rest for the running game's type: in view below
  // the challenges, out of view in them.
  static float GetRestingHeight();

  const XVector3& GetBannerPosition() const { return m_BannerPosition; }
  const XVector3& GetBannerTarget() const { return m_BannerTarget; }
  uint32_t GetBannerTimer() const { return m_uBannerTimer; }
  uint32_t GetBannerSpriteSet() const { return m_uBannerSprites; }
  IXResourceInstance* GetNameText() const { return m_pNameText.Get(); }
  IXResourceInstance* GetParText() const { return m_pParText.Get(); }
  IXResourceInstance* GetHoleText() const { return m_pHoleText.Get(); }
  // The banner's third line: that this player waits for the others; empty
  // while the side whose turn it is is played here.
  IXResourceInstance* GetWaitText() const { return m_pWaitText.Get(); }
  // The banner panel's inner size: wide and tall enough for the waiting
  // line while it shows.
  const XVector2f& GetBannerPanelSize() const { return m_vBannerPanelSize; }

 private:
  static float SafeTop();
  void SetTextsVisible(bool bVisible);
  // Writes the waiting line (or empties it) and sizes the banner panel to
  // the lines it holds, rebuilding the panel when its size changes.
  void PopulateWaitLine(bool bWaiting);
  void BuildBannerPanel();

  ZymPtr<IXResourceInstance> m_pNameText;
  ZymPtr<IXResourceInstance> m_pParText;
  ZymPtr<IXResourceInstance> m_pHoleText;
  ZymPtr<IXResourceInstance> m_pWaitText;
  XVector2f m_vBannerPanelSize{0.0f, 0.0f};
  // The side whose turn it is is played on another peer (as last
  // populated).
  bool m_bWaiting = false;
  XVector3 m_BannerTarget{0.0f, 0.0f, 0.0f};
  XVector3 m_BannerPosition{0.0f, 0.0f, 0.0f};
  uint32_t m_uBannerTimer = 0;
  uint32_t m_uBannerSprites = 0xFFFFFFFFu;
  ZymPtr<IXResourceInstance> m_pBannerNode;
};
