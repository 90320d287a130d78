// TextMenuItem: the menu row that shows one translated line of text, on a
// framed box that lights up while the row has the cursor. The text's scale
// is fitted once to the width the row gives it, between 8 and the font
// size, and kept until the text or the font size changes; the text takes
// the normal, the cursor or the disabled colour by the row's state. The
// edit and option rows and the image selector build on it.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XTextInstance.h"
#include "frontend/LimitedSizeText.h"
#include "widgets/BaseMenuItem.h"

ZYM_DECLARE_CLASS(TextMenuItem);

class TextMenuItem : public BaseMenuItem {
  ZYM_CLASS_EX(TextMenuItem, XEntityClass);

 public:
  // The lower bound of the fitted scale.
  static constexpr float kMinFontSize = 8.0f;
  // The text's maximum width when the row gives it no width of its own.
  static constexpr float kDefaultTextWidth = 450.0f;
  // The padding a navigable row adds until its height is set.
  static constexpr float kDefaultPadding = 6.0f;
  static const XColor4ub kHighlightColour;
  static const XColor4ub kNormalColour;
  static const XColor4ub kShadeColour;

  TextMenuItem();
  ~TextMenuItem() override;

  // A new row made by class, its properties set, added to the parent (which
  // initialises it); null, with a log line, without a parent or when the
  // class cannot be made.
  static ZymPtr<TextMenuItem> Create(const char* pIdentifier, const char* pTextKey, TextJustificationEnum justification,
                                     float fontSize, float textWidth, float widthFactor, unsigned char layer,
                                     BaseWindow* pParent);
  // The settings of Create on a row already made (for derived kinds).
  void SetProperties(const char* pIdentifier, const char* pTextKey, TextJustificationEnum justification, float fontSize,
                     float textWidth, float widthFactor, unsigned char layer, BaseWindow* pParent);

  // ---- Task and window operations ----------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  // Lays the text out and colours it, then the window's graphic update; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // The base item's set-up, then the text task (the translation of the
  // key, or the key itself) hung under this row.
  void Initialize() override;
  void CleanUp() override;
  // Stores and returns (GetWidth(), GetItemSize()).
  const XVector2f& GetSize() override;
  // The lit box while it shows, else the text's rectangle.
  std::array<XVector3, 4> GetCorners() override;
  // Never: the text task is not a child window.
  bool HasChildren() const override;
  // The largest of the minimum width, the text width and the drawn width.
  float GetWidth() const override;
  // Sizes, places, shows and lights the box by the row's state.
  void UpdateBackground() override;

  // ---- Text --------------------------------------------------------------
  // Shows the text (not a key); the key stays. The row's own key changes
  // nothing. Refits once.
  void SetValue(const XString& text);
  void SetFontSize(float size);
  void AutoScaleContents();
  // Used from the next frame.
  void SetJustification(TextJustificationEnum justification) { m_eJustification = justification; }
  void SetTextYOffset(float offset) { m_fTextYOffset = offset; }
  void SetHighlightColour(const XColor4ub& colour) { m_HighlightColour = colour; }
  void SetShadeColour(const XColor4ub& colour) { m_ShadeColour = colour; }

  // The scale at which the text fills the available width less 1: the upper
  // bound when that is below the fit, else the fit but at least the lower
  // bound. A text of no width counts 0.001 wide; without the "Font"
  // resource the upper bound.
  static float GetGoodFontSize(const char* pText, float available, float upper, float lower);
  // Fits (once), places and colours the text for this frame; the second
  // column is the value column of an edit row.
  void UpdateText(uint32_t time, LimitedSizeText* pText, TextJustificationEnum justification, float factor,
                  bool bSecondColumn);

  const XString& GetTextKey() const { return m_strTextKey; }
  LimitedSizeText* GetText() const { return m_pText.Get(); }
  float GetFontSize() const { return m_fFontSize; }
  float GetTextWidth() const { return m_fTextWidth; }
  float GetWidthFactor() const { return m_fWidthFactor; }
  float GetFittedScale() const { return m_fFittedScale; }
  float GetSecondFittedScale() const { return m_fSecondFittedScale; }
  bool IsAutoScale() const { return m_bAutoScale; }
  TextJustificationEnum GetJustification() const { return m_eJustification; }

 protected:
  // The owner window's width, or the text width when that is set and
  // smaller.
  float ColumnWidth();
  // The row has the cursor, or the window it sits in holds the cursor.
  bool IsRowActive() const;

  XColor4ub m_HighlightColour = kHighlightColour;
  XColor4ub m_ShadeColour = kShadeColour;
  float m_fTextWidth = 0.0f;
  XVector2f m_vItemSize = {0.0f, 0.0f};
  float m_fFontSize = 10.0f;
  float m_fTextYOffset = 0.0f;
  ZymPtr<LimitedSizeText> m_pText;
  XString m_strTextKey;
  // Kept for the value of an edit row.
  XString m_strValueText;
  TextJustificationEnum m_eJustification = kTextJustification_Centre;
  float m_fWidthFactor = 1.0f;
  float m_fFittedScale = 0.0f;
  float m_fSecondFittedScale = 0.0f;
  bool m_bAutoScale = true;
  // The box's offset on the row's graphic and whether it was last shown.
  XVector3 m_vBoxPosition = {0.0f, 0.0f, 0.0f};
  bool m_bBoxShown = false;
};
