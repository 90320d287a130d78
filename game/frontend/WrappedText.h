// WrappedText: a window that shows a translated text in at most 10 lines
// within a maximum width (and height, when given), laid out by TextFlow on
// its next graphic update after any change, and reports the part that did
// not fit. The wrapped-text menu item and the medal box use it. It colours
// its lines from its parent window (the menu item) and never lies under the
// cursor itself.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XTextInstance.h"
#include "frontend/BaseWindow.h"

ZYM_DECLARE_CLASS(WrappedText);

class WrappedText : public BaseWindow {
  ZYM_CLASS_EX(WrappedText, XEntityClass);

 public:
  static constexpr uint32_t kMaxLines = 10;
  // Where GetCorners centres the window: far from any cursor.
  static constexpr float kAwayFromCursor = 10000.0f;

  WrappedText();
  ~WrappedText() override;

  // Makes the window by class, sets its text (SetText), relative position,
  // selectability, justification, maximum dimensions, text size, layer and
  // identifier, and adds it to the parent. Null when the class cannot be
  // made or there is no parent.
  static WrappedText* Create(const char* pIdentifier, const char* pTextKey, const XVector3& position, bool bSelectable,
                             TextJustificationEnum justification, float textSize, const XVector2f& maxDimensions,
                             BaseWindow* pParent, uint8_t layer);

  // ---- Task operations ---------------------------------------------------
  // The base initialisation; marks the window dirty.
  void Initialize() override;
  // The base update; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The base update, then Rebuild; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // 6.
  int32_t GetUpdateType() override;
  // The base clean-up.
  void CleanUp() override;
  // A rectangle of the window's size grown by 1 on each side, centred on
  // (10000, 10000).
  std::array<XVector3, 4> GetCorners() override;
  // The base operation; marks the window dirty.
  void SetRelativePosition(const XVector3& position) override;
  // The base operation only.
  void SetAbsolutePosition(const XVector3& position) override;
  // The first line instance.
  IXResourceInstance* pResource() const override;

  // Label = the key's translation; overflow = label; fitted = empty; dirty.
  void SetText(const char* pTextKey);
  // Stores them (height 0: no limit); dirty.
  void SetMaxDimensions(float width, float height);
  // Lays the text out first when dirty; the text that did not fit.
  void GetOverflow(XString& out);
  // The width of the widest line in use.
  float GetWidth() const;
  // Lays the label out with TextFlow over the 10 lines; clears the dirty
  // flag.
  void WrapText();
  // Wraps when dirty; sizes the window to (widest line, size * lines) and
  // colours the lines from the parent window's state.
  void Rebuild();

  void SetTextSize(float size) { m_fTextSize = size; }
  float GetTextSize() const { return m_fTextSize; }
  void SetJustification(TextJustificationEnum justification) { m_eJustification = justification; }
  TextJustificationEnum GetJustification() const { return m_eJustification; }
  const XVector2f& GetMaxDimensions() const { return m_vMaxDimensions; }
  uint32_t GetLineCount() const { return m_uLineCount; }
  XTextInstance* GetLine(uint32_t index) const { return index < kMaxLines ? m_pLines[index].Get() : nullptr; }
  const XString& GetLabel() const { return m_strLabel; }
  const XString& GetFittedText() const { return m_strFitted; }
  bool IsDirty() const { return m_bDirty; }
  const XColor4ub& GetHighlightColour() const { return m_HighlightColour; }
  const XColor4ub& GetOwnBackColour() const { return m_OwnBackColour; }

 private:
  XVector2f m_vMaxDimensions = {200.0f, 0.0f};
  uint32_t m_uLineCount = 0;
  ZymPtr<XTextInstance> m_pLines[kMaxLines];
  float m_fTextSize = 15.0f;
  XString m_strLabel;
  XString m_strFitted;
  XString m_strOverflow;
  bool m_bDirty = true;
  XColor4ub m_HighlightColour = {255, 204, 0, 255};
  XColor4ub m_OwnBackColour = {0, 0, 0, 96};
  TextJustificationEnum m_eJustification = kTextJustification_Centre;
};
