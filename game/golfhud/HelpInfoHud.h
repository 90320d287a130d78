// HelpInfoHud: the golf HUD's help panel (HUD slot 16): a panel in the upper
// middle of the screen with a localised help text as a title and a wrapped
// body, an optional picture (a button image, say) and an optional prompt to
// press the continue button. The HUD manager's DisplayInfoText puts the slot
// into its mask and calls Setup; the level-intro camera shows the hole's help
// texts with it. Every appearance waits 5 steps and plays the HUD's "in"
// sound.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "golfhud/BaseRuvaHudElement.h"

class MultiLineText;

class HelpInfoHud : public BaseRuvaHudElement {
 public:
  // Display flags: show the continue prompt, show the picture.
  static constexpr uint32_t kShowPrompt = 0x4;
  static constexpr uint32_t kShowPicture = 0x8;
  static constexpr uint8_t kTextScene = 21;
  static constexpr float kPanelWidth = 666.0f;
  static constexpr float kPanelHeight = 412.0875f;
  static constexpr float kAnchorY = 139.0f;
  // Steps every appearance waits before it pops in.
  static constexpr uint32_t kAppearDelay = 5;
  // Sound bank "RuvaGame" and its HUD-in sound.
  static constexpr uint32_t kSoundBank = 19;
  static constexpr uint32_t kAppearSound = 83;

  HelpInfoHud();
  ~HelpInfoHud() override;

  // The base's step, then the body's.
  void LogicUpdate() override;
  // The base's, then the prompt, title, body and picture.
  void Initialize() override;
  // Frees the body with its lines, releases the texts, then the base's.
  void CleanUp() override;
  // Sprite count 9, anchor at the safe area's middle, panel 666 x 412.0875
  // at scale 0.3.
  void SetupSprites() override;
  void OnTransitionBegin() override;
  void OnTransitionComplete() override;

  // Shows the text of the key, the picture "common:" + name (none for a
  // null or empty name) and the prompt when the flags ask for it; the body
  // is made again only when the display flags change.
  void Setup(const char* pKey, const char* pPicture, unsigned flags);

  uint32_t GetDisplayFlags() const { return m_uDisplayFlags; }
  float GetTextScale() const { return m_fSpareFactor; }
  IXResourceInstance* GetPrompt() const { return m_pPrompt.Get(); }
  IXResourceInstance* GetTitle() const { return m_pTitle.Get(); }
  IXResourceInstance* GetPicture() const { return m_pPicture.Get(); }
  MultiLineText* GetBody() const { return m_pBody; }

 private:
  // The scaled panel's height and width.
  static float ScaledHeight() { return kPanelHeight * 0.3f; }
  static float ScaledWidth() { return kPanelWidth * 0.3f; }
  void FreeBody();

  ZymPtr<IXResourceInstance> m_pPrompt;
  ZymPtr<IXResourceInstance> m_pTitle;
  MultiLineText* m_pBody = nullptr;
  uint32_t m_uDisplayFlags = kShowPrompt;
  ZymPtr<IXResourceInstance> m_pPicture;
};
