// BackButton: the back button of the golf menu screens. A window named
// "BackButton" that shows the "BackIcon" sprite set; while it has the focus
// its icon swaps to the lit frame and its scale pulses. It is hidden while
// the front end takes no input (an alert is showing) and never counts for
// the screen's measurements. RuvaBaseScreen::AddBackButton makes it.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "frontend/BaseWindow.h"

class BaseScreen;
class FrontEndCallback;
class XSpriteSetInstance;

ZYM_DECLARE_CLASS(BackButton);

class BackButton : public BaseWindow {
  ZYM_CLASS_EX(BackButton, XEntityClass);

 public:
  static constexpr const char* kIdentifier = "BackButton";
  static constexpr const char* kIconName = "BackIcon";
  // The front-end sound its Cross plays.
  static constexpr unsigned char kCrossSound = 2;
  // The pulse while focused: the scale grows by |(20 / 5) cos(time / 275)|.
  static constexpr float kPulseDivisor = 5.0f;
  static constexpr float kPulsePeriod = 275.0f;
  static constexpr uint32_t kNormalFrame = 0;
  static constexpr uint32_t kFocusFrame = 1;

  BackButton();
  ~BackButton() override;

  // A back button at the screens' back-button place (absolute), a child of
  // the parent window, the select callback bound to its Cross and left
  // click. Null, with a log line, when its class cannot be made or there is
  // no parent.
  static ZymPtr<BackButton> Add(BaseScreen* pScreen, BaseWindow* pParent, const ZymPtr<FrontEndCallback>& pSelect);

  // ---- Task and window operations ----------------------------------------
  // Without the window base's set-up: the cross sound, the icon in the
  // parent's layer at the back-button scale (frame 0, white, visible) hung
  // on the window's graphic; selectable, named "BackButton".
  void Initialize() override;
  // Releases the icon, then the window's clean-up.
  void CleanUp() override;
  // The icon's scale and frame follow the focus (pulsing while focused);
  // the icon shows only while the parent is visible and the front end takes
  // input. Then the window's graphic update.
  int32_t GraphicUpdate(uint32_t time) override;
  // Twice the icon's scale; (0, 0) without an icon.
  const XVector2f& GetSize() override;
  // False: the back button sits outside the screen's own layout.
  bool IsUsedInScreenCalculations() override;

  XSpriteSetInstance* GetIcon() const { return m_pIcon.Get(); }

 private:
  ZymPtr<XSpriteSetInstance> m_pIcon;
};
