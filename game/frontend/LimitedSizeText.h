// LimitedSizeText: a task that shows one text within a maximum width on a
// "Font" text instance. The scale is fitted on every build, between a
// minimum (7) and a maximum scale; when even the minimum scale is too wide
// the text goes to a ScrollingText child, centred in a box of the maximum
// width. Menu items, key-binding items, achievement rows, the golf screens'
// titles and the front end's button hints use it.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "Xrm/XTextInstance.h"
#include "tasks/BaseEntity.h"

class ScrollingText;

ZYM_DECLARE_CLASS(LimitedSizeText);

class LimitedSizeText : public BaseEntity {
  ZYM_CLASS_EX(LimitedSizeText, XEntityClass);

 public:
  static constexpr float kDefaultMinScale = 7.0f;
  static constexpr float kDefaultMaxScale = 15.0f;
  // The width a text of no width counts as in the fit.
  static constexpr float kMinTextWidth = 0.001f;
  // The speed handed to the scrolling text (which does not use it).
  static constexpr float kScrollSpeed = 6.0f;

  LimitedSizeText();
  ~LimitedSizeText() override;

  // Makes the task by class and stores the values (the scale also as the
  // maximum scale, justification centred); the flag has no effect. The
  // caller initialises it and hangs it in the task tree. Null when the class
  // cannot be made.
  static ZymPtr<LimitedSizeText> Create(const char* pText, float maxWidth, float scale, uint8_t layer,
                                        const XVector3& position, const XColor4ub& colour, const XColor4ub& backColour,
                                        bool bFlag);

  // ---- Task operations ---------------------------------------------------
  // Builds the text: the fitted scale, then the own instance or the
  // scrolling child.
  void Initialize() override;
  // 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Hides and drops the scrolling text and the instance; kills the children.
  void CleanUp() override;

  // Nothing when the text equals the one held byte for byte; else stores it
  // and rebuilds.
  void SetUTF8String(const char* pText);
  // Stores and rebuilds.
  void SetMaxWidth(float width);
  float GetMaxWidth() const { return m_fMaxWidth; }
  // When the y component differs from the scale: it becomes the scale and
  // the maximum scale, is passed on, and with bRebuild the text is rebuilt.
  void SetScale(const XVector3& scale, bool bRebuild);
  // The maximum width while scrolling, else the instance's width.
  float GetWidth();
  void SetPosition(const XVector3& position);
  void SetColor(const XColor4ub& colour);
  void SetBackColor(const XColor4ub& colour);
  void SetJustification(TextJustificationEnum justification);
  void SetVisibility(bool bVisible);
  // The scrolling text's instance while scrolling, else the own one.
  XTextInstance* GetTextInstance() const;
  // Attaches the instance shown to the parent resource.
  void AppendToResource(IXResourceInstance* pParent);
  // The text's rectangle from the position, GetWidth and the scale as the
  // height, placed by the justification.
  void GetRect(XVector3& topLeft, XVector3& bottomRight);

  bool IsScrolling() const { return m_bScrolling; }
  float GetScale() const { return m_fScale; }
  float GetMinScale() const { return m_fMinScale; }
  float GetMaxScale() const { return m_fMaxScale; }
  const XString& GetText() const { return m_strText; }
  const XVector3& GetPosition() const { return m_vPosition; }
  TextJustificationEnum GetJustification() const { return m_eJustification; }
  ScrollingText* GetScrollingText() const { return m_pScrollingText.Get(); }

 private:
  // The fitted scale of the text held, and whether it must scroll.
  void Fit(float& scale, bool& bScrolling) const;
  // The first build: the own instance or the scrolling child.
  void Build();
  // After a new text, width or scale.
  void Rebuild();
  // Drops the scrolling child and the instance.
  void DropShown();

  bool m_bScrolling = false;
  XString m_strText;
  float m_fMaxWidth = 0.0f;
  float m_fScale = kDefaultMaxScale;
  uint8_t m_nLayer = 0;
  XVector3 m_vPosition = {0.0f, 0.0f, 0.0f};
  XColor4ub m_Colour = {255, 255, 255, 255};
  XColor4ub m_BackColour = {0, 0, 0, 255};
  TextJustificationEnum m_eJustification = kTextJustification_Centre;
  ZymPtr<XTextInstance> m_pText;
  ZymPtr<ScrollingText> m_pScrollingText;
  bool m_bFit = true;
  // Set by the first build; a change before it is only stored.
  bool m_bBuilt = false;
  float m_fMinScale = kDefaultMinScale;
  float m_fMaxScale = kDefaultMaxScale;
};
