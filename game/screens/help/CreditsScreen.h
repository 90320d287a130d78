// CreditsScreen: the credits. The localised credits roll up in a framed
// panel, with the game's logo riding above the first credits line; once
// that line rises past where it started, the logo squeezes and fades over
// 80 units and is then hidden for good. Circle or Back leaves.
#pragma once

#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "frontend/MultiLineText.h"
#include "widgets/MenuBox.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(CreditsScreen);

class CreditsScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(CreditsScreen, XEntityClass);

 public:
  static constexpr const char* kBundle = "bundles:/RuvaCreditsBundle.bdl";
  // The line the logo rides on: the first after the five empty ones.
  static constexpr uint32_t kLogoLine = 5;
  static constexpr float kLogoRise = 56.0f;
  static constexpr float kLogoWidth = 80.0f;
  static constexpr float kLogoHeight = 40.0f;
  static constexpr float kShrinkSpan = 80.0f;

  CreditsScreen();
  ~CreditsScreen() override;

  // Pushes the descriptor "CreditsScreen".
  static void ScreenStackPush();

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void CreateLogo();
  // Places, shrinks and fades the logo after line 5; with bRestart the
  // line's height now becomes the start.
  void PositionAndScaleLogo(bool bRestart);

  IXResourceInstance* GetLogo() const { return m_pLogo.Get(); }
  MenuBox* GetPanel() const { return m_pPanel.Get(); }
  MultiLineText& GetCreditsText() { return m_Credits; }
  float GetLogoStartHeight() const { return m_fLogoStartHeight; }
  bool IsLogoFinished() const { return m_bLogoFinished; }

 private:
  ZymPtr<MenuBox> m_pPanel;
  MultiLineText m_Credits;
  ZymPtr<IXResourceInstance> m_pLogo;
  float m_fLogoStartHeight = 0.0f;
  bool m_bLogoFinished = false;
};
