// StaticGraphic: a front-end window that shows one sprite of a sprite-set
// resource. Without the cursor it shows its normal frame in light grey;
// with the focus its hover frame in white, its scale pulsing; disabled, its
// normal frame in dark grey and not selectable. Screens make it with
// Create and may change its frames later.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "frontend/BaseWindow.h"

class BaseScreen;
class XSpriteSetInstance;

ZYM_DECLARE_CLASS(StaticGraphic);

class StaticGraphic : public BaseWindow {
  ZYM_CLASS_EX(StaticGraphic, XEntityClass);

 public:
  // The sprite's colours: disabled, hovered, and otherwise.
  static const XColor4ub kDisabledColour;
  static const XColor4ub kHoverColour;
  static const XColor4ub kNormalColour;
  // The hover pulse: |cos(time / period)| times the x scale over the divisor.
  static constexpr float kPulsePeriod = 275.0f;
  static constexpr float kPulseDivisor = 6.0f;

  StaticGraphic();
  ~StaticGraphic() override;

  // A new window: placed, the resource name, parent, identifier, scale and
  // frames stored, its size (2 x scale x, 2 x scale y), the screen recorded,
  // then added to the parent (which initialises it). Null, with a log line,
  // without a parent or when the class makes no window.
  static ZymPtr<StaticGraphic> Create(const char* pIdentifier, const char* pResourceName, const XVector3& position,
                                      const XVector3& scale, uint32_t normalFrame, uint32_t hoverFrame,
                                      BaseWindow* pParent, BaseScreen* pScreen);

  // ---- Task and window operations ----------------------------------------
  // Follows the focus, refreshes the sprite when its look changed, pulses
  // while hovered, shows the graphic while the parent is visible; then the
  // window's graphic update. 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // The window's set-up, then the sprite set in the parent's layer, scaled,
  // refreshed and hung on the window's graphic; the window is selectable.
  void Initialize() override;
  // Releases the sprite set, then the window's clean-up.
  void CleanUp() override;
  // (2 x the graphic's x scale, 2 x its y scale), kept in one vector shared
  // by every static graphic; without a graphic the last value, (0, 0) at
  // first.
  const XVector2f& GetSize() override;
  // On a change of state: the window enabled (disabled), selectable (not)
  // and its look refreshed.
  void Enable() override;
  void Disable() override;

  // Replaces both frames and refreshes the look.
  void ChangeIndexes(uint32_t normalFrame, uint32_t hoverFrame);

  XSpriteSetInstance* GetGraphic() const { return m_pGraphic.Get(); }
  const XString& GetResourceName() const { return m_strResourceName; }
  uint32_t GetNormalFrame() const { return m_uNormalFrame; }
  uint32_t GetHoverFrame() const { return m_uHoverFrame; }
  bool IsHovered() const { return m_bHovered; }
  const XVector3& GetScale() const { return m_vScale; }

 private:
  // One sprite, visible and unrotated, in the frame and colour of the state.
  void UpdateMetrics();

  static XVector2f c_vSize;

  ZymPtr<XSpriteSetInstance> m_pGraphic;
  BaseWindow* m_pOwner = nullptr;
  XString m_strResourceName;
  uint32_t m_uNormalFrame = 0;
  uint32_t m_uHoverFrame = 0;
  bool m_bHovered = false;
  bool m_bLookChanged = false;
  XVector3 m_vScale = {1.0f, 1.0f, 1.0f};
};
