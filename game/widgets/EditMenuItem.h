// EditMenuItem: a text row of two columns, the label on the left (drawn by
// the text row) and a value text in the last share of the row, each
// fitted and coloured like the row's own text. The option row builds on it.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/LimitedSizeText.h"
#include "widgets/TextMenuItem.h"

ZYM_DECLARE_CLASS(EditMenuItem);

class EditMenuItem : public TextMenuItem {
  ZYM_CLASS_EX(EditMenuItem, XEntityClass);

 public:
  // The value text's maximum width leaves this share of the row free.
  static constexpr float kValueWidthMargin = 0.05f;

  EditMenuItem();
  ~EditMenuItem() override;

  // A new row made by class: label left-justified, value right-justified,
  // added to the parent (which initialises it); null, with a log line,
  // without a parent or when the class cannot be made.
  static ZymPtr<EditMenuItem> Create(const char* pIdentifier, const char* pLabelKey, const char* pValueKey, float width,
                                     float fontSize, unsigned char layer, BaseWindow* pParent, float labelRatio,
                                     float valueRatio);
  // The settings of Create with a chosen value justification, on a row
  // already made.
  void SetProperties(const char* pIdentifier, const char* pLabelKey, const char* pValueKey, float width, float fontSize,
                     float labelRatio, float valueRatio, TextJustificationEnum valueJustification, unsigned char layer,
                     BaseWindow* pParent);

  int32_t LogicUpdate(uint32_t time) override;
  // The label, then the value in the second column; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // 6: logic and graphic updates.
  int32_t GetUpdateType() override;
  // The text row's set-up, then the value text hung under this row.
  void Initialize() override;
  void CleanUp() override;
  // The width given at creation, not the measured label.
  float GetWidth() const override;

  // Shows the translation of the value key (the key when that is empty);
  // the stored key changes nothing. Refits the value once.
  void SetValue(const XString& valueKey);
  // Refits both columns when either ratio changes.
  void SetColumnRatio(float labelRatio, float valueRatio);
  void SetValueJustification(TextJustificationEnum justification) { m_eValueJustification = justification; }

  const XString& GetValueKey() const { return m_strValueText; }
  float GetValueRatio() const { return m_fValueRatio; }
  TextJustificationEnum GetValueJustification() const { return m_eValueJustification; }
  LimitedSizeText* GetValueText() const { return m_pValueText.Get(); }

 protected:
  float m_fValueRatio = 0.0f;
  TextJustificationEnum m_eValueJustification = kTextJustification_Right;
  ZymPtr<LimitedSizeText> m_pValueText;
};
