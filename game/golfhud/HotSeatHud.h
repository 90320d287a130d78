// HotSeatHud: the golf HUD's hot-seat banner (HUD slot 17), shown before a
// side's turn in hot-seat play: the side's name and the "are you ready"
// question fly in along two animated locator meshes over a darkening gloom,
// with a continue prompt below once both have landed; in a skill-shot
// challenge only the round line flies in. The banner has no sprites and runs
// its own appearance and disappearance, as long as the carriers' clips.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"
#include "golfhud/BaseRuvaHudElement.h"

class HotSeatHud : public BaseRuvaHudElement {
 public:
  static constexpr uint8_t kTextScene = 21;
  static constexpr uint8_t kCarrierScene = 18;
  static constexpr uint8_t kGloomScene = 20;
  // The scale of the two lines.
  static constexpr float kLineScale = 24.0f;
  // The lines ride this far above and below their carriers' locators.
  static constexpr float kFirstLineRise = 30.0f;
  static constexpr float kSecondLineRise = -20.0f;
  // While shown, the first line's scale is this many times its locator's.
  static constexpr float kIdleScale = 6.0f;
  static constexpr uint32_t kNoClip = 0xFFFFFFFFu;

  HotSeatHud();
  ~HotSeatHud() override;

  // Appearing and disappearing follow the carriers until both clips end;
  // shown, the first line pulses with the first carrier's idle clip.
  void LogicUpdate() override;
  void Initialize() override;
  void CleanUp() override;
  // No sprites; anchor (240, 144), panel 450 x 350.
  void SetupSprites() override;
  void OnTransitionBegin() override;
  void OnTransitionComplete() override;

  // Fills the lines for the side whose turn comes, or the round in a
  // skill-shot challenge.
  void Populate();

  IXResourceInstance* GetFirstLine() const { return m_pFirstLine.Get(); }
  IXResourceInstance* GetSecondLine() const { return m_pSecondLine.Get(); }
  IXResourceInstance* GetPrompt() const { return m_pPrompt.Get(); }
  IXResourceInstance* GetGloom() const { return m_pGloom.Get(); }
  IXResourceInstance* GetFirstCarrier() const { return m_pFirstCarrier.Get(); }
  IXResourceInstance* GetSecondCarrier() const { return m_pSecondCarrier.Get(); }

 private:
  static bool IsSkillShot();
  // The prompt under the banner: the continue button where the announced
  // side is played here; on the other peers of a networked match, that they
  // wait for it.
  void SetPrompt(bool bPlayedHere);
  // Plays the clip on the mesh; the handle it gets, or kNoClip.
  static uint32_t Play(IXResourceInstance* pMesh, const char* pClip, bool bLoop);
  // Whether the carrier's clip has ended; a missing carrier has.
  static bool ClipDone(IXResourceInstance* pCarrier, uint32_t clip);
  // Puts the line at the carrier's "locator1" plus the rise; with
  // bScaleWithLocator the line also takes kIdleScale times the locator's
  // scale. Nothing without a carrier or its locator.
  static void Follow(IXResourceInstance* pLine, IXResourceInstance* pCarrier, float rise, bool bScaleWithLocator);
  void FollowBoth();

  ZymPtr<IXResourceInstance> m_pFirstLine;
  ZymPtr<IXResourceInstance> m_pSecondLine;
  ZymPtr<IXResourceInstance> m_pPrompt;
  ZymPtr<IXResourceInstance> m_pGloom;
  ZymPtr<IXResourceInstance> m_pFirstCarrier;
  ZymPtr<IXResourceInstance> m_pSecondCarrier;
  uint32_t m_uFirstClip = kNoClip;
  uint32_t m_uSecondClip = kNoClip;
};
