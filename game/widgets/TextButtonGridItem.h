// TextButtonGridItem: the grid cell that shows one line of text in a framed
// box, the buttons of the golf menus and of the modal alerts. Its label is
// scaled to fill the width of the cell's text area (the cell less a third of
// its height at each side), bounded by the caller's maximum size and by a
// least size of 10.
#pragma once

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "Xrm/XTextDescriptor.h"
#include "frontend/LimitedSizeText.h"
#include "widgets/BaseGridItem.h"

ZYM_DECLARE_CLASS(TextButtonGridItem);

class TextButtonGridItem : public BaseGridItem {
  ZYM_CLASS_EX(TextButtonGridItem, XEntityClass);

 public:
  // The least label scale of a text that has room.
  static constexpr float kMinFitScale = 10.0f;

  TextButtonGridItem();
  ~TextButtonGridItem() override;

  // A cell made by class with the identifier, text and maximum size, owned
  // by the grid and added to it as a child window. Null (logged) without a
  // parent or when the class cannot make one.
  static ZymPtr<TextButtonGridItem> Create(const char* pIdentifier, const XString& text, float maxSize,
                                           BaseWindow* pParent);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  void UpdateVisibility() override;
  void UpdateMarked() override;
  // Lays the label out again: on the first pass it is made, afterwards it
  // keeps its justification and its scale is refitted.
  void UpdateSize() override;
  void UpdateFocus() override;
  void UpdateScale() override;

  // A change raises the size bit so that the next update lays the label out.
  void SetJustification(TextJustificationEnum justification);
  TextJustificationEnum GetJustification() const { return m_eJustification; }
  // Makes the label, or refits, places and refills the one there is.
  void UpdateText();
  // The label's scale that fills the text area.
  float CalculateFontSize() const;

  const XString& GetText() const { return m_strText; }
  float GetMaxSize() const { return m_fMaxSize; }
  // Caps the label's scale (a row of buttons given the scale the longest
  // of their texts fits at shows one size); the next update refits it.
  void SetMaxSize(float maxSize);
  LimitedSizeText* GetLabel() const { return m_pLabel.Get(); }

 private:
  // The width of the text area: the cell less a third of its height at each
  // side.
  float TextAreaWidth() const;
  XVector3 LabelPosition() const;

  XString m_strText;
  float m_fMaxSize = 10.0f;
  ZymPtr<LimitedSizeText> m_pLabel;
  TextJustificationEnum m_eJustification = kTextJustification_Left;
};
