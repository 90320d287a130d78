// OptionMenuItem: an edit row whose value is one of a list of option texts,
// stepped with left and right (keys, the two arrows or the mouse) and
// written to an unsigned variable of the caller, which the row reads back
// every update. Options named "OptionNames_Empty" are stepped over. A bound
// value at or beyond the option count shows and steps as the last option;
// without the "WindowBox" sprite set the row works without arrows.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "Xrm/XSpriteSetInstance.h"
#include "widgets/ArrowsHelper.h"
#include "widgets/EditMenuItem.h"

ZYM_DECLARE_CLASS(OptionMenuItem);

class OptionMenuItem : public EditMenuItem {
  ZYM_CLASS_EX(OptionMenuItem, XEntityClass);

 public:
  // The option key that stepping passes over.
  static const char* const kEmptyOption;
  // The arrows' sprite set.
  static const char* const kArrowSpriteSet;
  // A click within this distance (in x and y) of an arrow's hit point
  // steps that way.
  static constexpr float kArrowHitHalfSize = 8.0f;
  // The left arrow's hit point lies this far inside the value column.
  static constexpr float kLeftArrowInset = 10.0f;
  // The value text's maximum width loses this much to the arrows.
  static constexpr float kArrowsWidth = 20.0f;

  OptionMenuItem();
  ~OptionMenuItem() override;

  // A new row made by class showing option *pBound (clamped to the last
  // option; option 0 without a bound variable), with the value column the
  // rest of the row after the label, added to the parent; null, with a log
  // line, without a parent or when the class cannot be made.
  static ZymPtr<OptionMenuItem> Create(const char* pIdentifier, const char* pLabelKey, float width,
                                       const char** ppOptions, unsigned count, unsigned* pBound, float fontSize,
                                       unsigned char layer, BaseWindow* pParent, float labelRatio);
  // Copies the option keys (a null list counts as none, a null key as an
  // empty one), keeps the current index within them, shows the current
  // option once the row is initialised, and disables the row with fewer
  // than two options.
  void SetOptions(const char** ppOptions, unsigned count);

  // ---- Task and window operations ----------------------------------------
  // Follows the bound variable and greys the arrows while disabled; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Places and pulses the arrows; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // The edit row's set-up, then the arrows.
  void Initialize() override;
  void CleanUp() override;
  // The window's corners, not the text row's.
  std::array<XVector3, 4> GetCorners() override;
  void OnLeft() override;
  void OnRight() override;
  // Steps on a click by an arrow; selects the row on a click in the value
  // area (anywhere off the arrows when m_bValueAreaClickOnly is clear).
  void OnLMB() override;
  // A callback (not an empty one) also enables the row.
  void SetCallbackOnCross(const ZymPtr<FrontEndCallback>& pCallback) override;
  IXResourceInstance* pResource() const override;
  // Left and Right also set the sound of a step that way.
  void SetSoundOn(FE::CallbackEnum event, unsigned char sound) override;

  uint32_t GetCurrentIndex() const { return m_uCurrentIndex; }
  uint32_t GetOptionCount() const { return m_uOptionCount; }
  unsigned* GetBoundValue() const { return m_pBoundValue; }
  const XString& GetOption(uint32_t index) const;
  uint8_t GetLeftSound() const { return m_nLeftSound; }
  uint8_t GetRightSound() const { return m_nRightSound; }
  XSpriteSetInstance* GetArrowSprites() const { return m_pArrowSprites.Get(); }
  ArrowsHelper* GetArrows() const { return m_pArrows.get(); }
  // The hit points of the two arrows, relative to the row's position.
  float LeftHitX() const;
  float RightHitX() const;

  // A click off the arrows selects the row only inside the value area.
  bool m_bValueAreaClickOnly = true;

 private:
  // The index a bound value stands for: the last option at or beyond the
  // count.
  uint32_t Clamped(uint32_t index) const;
  // One step (+1 right, -1 left) with the wrap and the skip of empty
  // options, the write-back, the sound and the new value.
  void Step(int direction);

  uint32_t m_uCurrentIndex = 0;
  unsigned* m_pBoundValue = nullptr;
  uint32_t m_uOptionCount = 0;
  uint8_t m_nLeftSound = 1;
  uint8_t m_nRightSound = 1;
  ZymPtr<XSpriteSetInstance> m_pArrowSprites;
  std::vector<XString> m_Options;
  std::unique_ptr<ArrowsHelper> m_pArrows;
};
