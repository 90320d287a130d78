// RuvaChallengeTypeScreen: the choice of one of the five kinds of golf
// challenge (skill shot, time attack, chip-in, targets, keepie-uppies): a
// column of text buttons and, on a panel beside it, the highlighted kind's
// icon, name and wrapped description. Choosing a kind goes on to the
// challenge hole choice of its golf game type. The kind highlighted last is
// current again whenever the screen is built.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/MultiLineText.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class MenuBox;
class XBitmapInstance;

ZYM_DECLARE_CLASS(RuvaChallengeTypeScreen);

class RuvaChallengeTypeScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(RuvaChallengeTypeScreen, XEntityClass);

 public:
  static constexpr uint32_t kNumKinds = 5;
  static constexpr float kNameWidth = 142.0f;
  static constexpr float kLargestName = 18.0f;
  static constexpr float kSmallestName = 12.0f;
  static constexpr const char* kIconFormat = "common:/RuvaScreens/%s.tga";

  struct ChallengeInfo {
    uint32_t m_uGameType;
    const char* m_pIcon;
    const char* m_pNameKey;
    const char* m_pDescriptionKey;
  };
  static const ChallengeInfo ms_ChallengeInfo[kNumKinds];
  // The kind highlighted last, kept for the whole run.
  static uint32_t ms_uLastItem;

  RuvaChallengeTypeScreen();
  ~RuvaChallengeTypeScreen() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnSelect(uint32_t kind);
  void OnHighlight(uint32_t kind);
  void PopScreen();

  // ---- State read by tests -----------------------------------------------
  LimitedSizeText* GetName() const { return m_pName.Get(); }
  const XString& GetShownIcon() const { return m_ShownIcon; }
  const XString& GetShownDescription() const { return m_ShownDescription; }

 private:
  ZymPtr<MenuBox> m_pPanel;
  ZymPtr<XBitmapInstance> m_pIcon;
  ZymPtr<LimitedSizeText> m_pName;
  MultiLineText m_Description;
  XString m_ShownIcon;
  XString m_ShownDescription;
  float m_fNameWidth = kNameWidth;
};
