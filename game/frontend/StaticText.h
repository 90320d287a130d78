// StaticText: a window that shows one line, the translation of a text key,
// on a "Font" text instance. The text is shrunk to the maximum width (never
// below size 10, and it stays shrunk) and coloured each frame by the
// window's state: disabled, under the cursor, or normal. Layout files, the
// framed boxes and the on-screen keyboard make it for titles and labels.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "Xrm/XTextInstance.h"
#include "frontend/BaseWindow.h"

ZYM_DECLARE_CLASS(StaticText);

class StaticText : public BaseWindow {
  ZYM_CLASS_EX(StaticText, XEntityClass);

 public:
  // The width the text is fitted to unless an owner sets another.
  static constexpr float kDefaultMaxWidth = 380.0f;
  // The fit never takes the text size below this.
  static constexpr float kMinTextSize = 10.0f;

  StaticText();
  ~StaticText() override;

  // Makes the window by class, stores the key as its label, sets its
  // relative position, selectability, justification, text size, layer and
  // identifier, and adds it to the parent (which initialises it). Null when
  // the class cannot be made or there is no parent.
  static StaticText* Create(const char* pIdentifier, const char* pTextKey, const XVector3& position, bool bSelectable,
                            TextJustificationEnum justification, float textSize, BaseWindow* pParent, uint8_t layer);

  // ---- Task operations ---------------------------------------------------
  // The base initialisation, the "Font" instance in the window's layer, then
  // SetLabel with the label held.
  void Initialize() override;
  // The base update; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The base update; then justification, position (the window's absolute
  // position), visibility, colours by state and scale on the instance; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // 6.
  int32_t GetUpdateType() override;
  // The base clean-up; releases the instance.
  void CleanUp() override;
  // The text instance.
  IXResourceInstance* pResource() const override;

  // Label = the key's translation, or the key itself when that is empty;
  // shown on the instance, fitted (SetWidth), and the window's size becomes
  // (text width, text size).
  void SetLabel(const char* pTextKey);
  // The same with the text shown as it is, never looked up (typed text).
  void SetUntranslatedLabel(const char* pText);
  // Fits the text to the maximum width: when it is wider, the text size
  // becomes maximum width / width * size, but not below 10; the instance is
  // scaled by the size and its width kept as the text width.
  void SetWidth();

  void SetMaxWidth(float width) { m_fMaxWidth = width; }
  float GetMaxWidth() const { return m_fMaxWidth; }
  void SetTextSize(float size) { m_fTextSize = size; }
  float GetTextSize() const { return m_fTextSize; }
  void SetJustification(TextJustificationEnum justification) { m_eJustification = justification; }
  TextJustificationEnum GetJustification() const { return m_eJustification; }
  void SetInactiveBackColour(const XColor4ub& colour) { m_InactiveBackColour = colour; }
  const XColor4ub& GetHighlightColour() const { return m_HighlightColour; }
  const XColor4ub& GetInactiveBackColour() const { return m_InactiveBackColour; }
  const XColor4ub& GetHighlightBackColour() const { return m_HighlightBackColour; }
  const XString& GetLabel() const { return m_strLabel; }
  float GetTextWidth() const { return m_fTextWidth; }
  XTextInstance* GetTextInstance() const { return m_pText.Get(); }

 private:
  XString m_strLabel;
  // The label as the instance shows it: what converts of its UTF-8.
  XString m_strShown;
  TextJustificationEnum m_eJustification = kTextJustification_Centre;
  float m_fTextSize = 15.0f;
  float m_fMaxWidth = kDefaultMaxWidth;
  float m_fTextWidth = 0.0f;
  XColor4ub m_HighlightColour = {255, 204, 0, 255};
  XColor4ub m_InactiveBackColour = {0, 0, 0, 96};
  XColor4ub m_HighlightBackColour = {0, 0, 0, 255};
  ZymPtr<XTextInstance> m_pText;
};
