// MultiLineText: a plain object, owned by a screen, that lays a translated
// text out in up to 400 "Font" line instances with its own breaking rule
// (segments end after a space, comma or full stop, or at the two characters
// backslash and n) and, when the lines do not all fit its area, rolls them
// upward like a credits list, once or for ever. The owning screen calls
// Update from its logic update.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XTextInstance.h"

class MultiLineText {
 public:
  static constexpr uint32_t kMaxLines = 400;
  static constexpr float kRollSpeed = 0.125f;
  // What a rolling update adds to the update clock, and how far ahead of
  // it SetText puts the roll's start.
  static constexpr uint32_t kClockStep = 20;
  static constexpr uint32_t kRollDelay = 4000;
  // What a line's vertical scale loses or gains per rolling update at the
  // area's top.
  static constexpr float kScaleStep = 0.2f;
  // The line that follows an empty line at the end of a text that does not
  // all fit, when asked for.
  static constexpr const char* kSeparator = "~~~~~~~~~~";

  MultiLineText();
  ~MultiLineText();
  MultiLineText(const MultiLineText&) = delete;
  MultiLineText& operator=(const MultiLineText&) = delete;

  // Parent resource cleared, no lines made yet, the visible line count from
  // the area height / line height (0 when not positive), visible, the roll
  // speed and the update clock reset.
  void Initialise(float lineHeight, float lineGap, const XVector2f& position, uint8_t layer, bool bRolling,
                  float areaHeight, TextJustificationEnum justification, bool bLoop);
  // Lines made from now on are attached to the parent resource.
  void AppendToResource(IXResourceInstance* pParent) { m_pParentResource = pParent; }
  // Lays the text (its translation when it has one) out within the width;
  // `unused` has no effect. With bAddSeparator, a text that does not all
  // fit gets an empty line and the separator line after it. At most 400
  // lines; a segment of which not one character fits ends the layout.
  void SetText(const char* pText, float maxWidth, float unused, bool bAddSeparator);
  // Hides every line made, takes it off the parent resource and lets it go;
  // the owner's part of freeing the text with its lines.
  void ReleaseLines();
  // One rolling step.
  void Update();
  // Store and apply to every line made.
  void SetVisibility(bool bVisible);
  void SetJustification(TextJustificationEnum justification);
  // The position of the line; (0, 0, 0) above 399 or for a line not made.
  XVector3 GetLinePosition(uint32_t index) const;

  uint32_t GetLineCount() const { return m_uLineCount; }
  uint32_t GetCreatedCount() const { return m_uCreatedCount; }
  uint32_t GetMaxVisibleLines() const { return m_uMaxVisibleLines; }
  XTextInstance* GetLine(uint32_t index) const { return index < kMaxLines ? m_pLines[index].Get() : nullptr; }
  bool HasComeBack() const { return m_bCameBack; }
  uint32_t GetUpdateClock() const { return m_uUpdateClock; }
  uint32_t GetRollStart() const { return m_uRollStart; }

 private:
  // Makes line (created count) and counts it; null when no instance could
  // be made.
  XTextInstance* CreateText();
  // Line i, made when missing (in order); null when it cannot be made.
  XTextInstance* LineAt(uint32_t index);
  // Lays the text out; the number of lines.
  uint32_t LayLines(const XString& text, float maxWidth);

  ZymPtr<XTextInstance> m_pLines[kMaxLines];
  ZymPtr<IXResourceInstance> m_pParentResource;
  bool m_bVisible = true;
  bool m_bRolling = false;
  bool m_bLoop = false;
  bool m_bCameBack = false;
  uint32_t m_uMaxVisibleLines = 0;
  uint32_t m_uLineCount = 0;
  uint32_t m_uCreatedCount = 0;
  XVector2f m_vPosition = {0.0f, 0.0f};
  float m_fLineHeight = 0.0f;
  float m_fLineGap = 0.0f;
  float m_fStep = 0.0f;
  float m_fRollSpeed = kRollSpeed;
  uint32_t m_uUpdateClock = 0;
  uint32_t m_uRollStart = 0;
  uint8_t m_nLayer = 0;
  TextJustificationEnum m_eJustification = kTextJustification_Centre;
};
