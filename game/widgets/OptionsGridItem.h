// OptionsGridItem: the grid cell that changes a setting in place. A label on
// the left, and in a value column at the right the chosen one of a list of
// option texts between a left and a right arrow ("icons05"). Left and Right
// (keys, pad or a click in the value column) step the choice without
// wrapping; the cell writes the chosen index into a caller-owned value and
// follows that value when the caller changes it.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "Xrm/XSpriteSetInstance.h"
#include "frontend/LimitedSizeText.h"
#include "widgets/BaseGridItem.h"

ZYM_DECLARE_CLASS(OptionsGridItem);

class OptionsGridItem : public BaseGridItem {
  ZYM_CLASS_EX(OptionsGridItem, XEntityClass);

 public:
  // How long an arrow stays dim after a press.
  static constexpr uint32_t kFlashTime = 200;
  // The value column's share of the cell's width.
  static constexpr float kValueShare = 0.39f;
  // The label's share of the text area.
  static constexpr float kLabelShare = 0.59f;

  OptionsGridItem();
  ~OptionsGridItem() override;

  // A cell made by class and set up with SetProperties, added to the grid.
  // Null (logged) without a parent, options or a value to bind, or when the
  // class cannot make one.
  static ZymPtr<OptionsGridItem> Create(const char* pIdentifier, const char* pLabelKey, float textSize,
                                        const char* const* pOptions, uint32_t count, uint32_t* pBound,
                                        BaseWindow* pParent);

  // Identifier, translated label, text size, grid, current option from the
  // bound value, then the options.
  void SetProperties(const char* pIdentifier, const char* pLabelKey, float textSize, const char* const* pOptions,
                     uint32_t count, uint32_t* pBound, BaseWindow* pParent);
  // Replaces the option texts; the current option is limited to the last.
  // An empty list keeps one empty option, so that the value stays in range.
  void SetOptions(const char* const* pOptions, uint32_t count);

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  void OnLeft() override;
  void OnRight() override;
  void OnLMB() override;
  void OnCross() override;
  void UpdateVisibility() override;
  void UpdateSize() override;
  void UpdateFocus() override;
  void UpdateScale() override;
  void UpdateGraphicsChanged() override;

  uint32_t GetCurrentOption() const { return m_uCurrentOption; }
  uint32_t GetOptionCount() const { return m_uOptionCount; }
  const XString& GetLabel() const { return m_strLabel; }
  // The text the value column shows for the current option.
  XString GetValueString() const;
  LimitedSizeText* GetLabelText() const { return m_pLabelText.Get(); }
  LimitedSizeText* GetValueText() const { return m_pValueText.Get(); }
  XSpriteSetInstance* GetArrows() const { return m_pArrows.Get(); }
  float GetArrowWidth() const { return m_fArrowWidth; }
  uint32_t GetLeftFlash() const { return m_uLeftFlash; }
  uint32_t GetRightFlash() const { return m_uRightFlash; }

 private:
  float TextAreaWidth() const;
  // Makes the arrows on the first call, then sizes, places and colours them.
  void UpdateVolumeGraphic();
  void UpdateText();
  void UpdateValue();
  void Step(bool bRight);

  std::vector<XString> m_Options;
  uint32_t m_uCurrentOption = 0;
  uint32_t* m_pBound = nullptr;
  uint32_t m_uOptionCount = 0;
  float m_fArrowWidth = 5.0f;
  uint32_t m_uLastFrameTime = 0;
  bool m_bHadFrame = false;
  XString m_strLabel;
  float m_fTextSize = 10.0f;
  ZymPtr<LimitedSizeText> m_pLabelText;
  ZymPtr<LimitedSizeText> m_pValueText;
  uint32_t m_uLeftFlash = 0;
  uint32_t m_uRightFlash = 0;
  ZymPtr<XSpriteSetInstance> m_pArrows;
};
