/*
 * Breaks a text into lines that fit a width, shows as many as the area holds and, when some are
 * left over, rolls the whole set upward. Initialise has to come first, as it clears the parent
 * resource and the counters; the parent is set after it and before SetText, because a line joins
 * the parent only when it is made. SetText lays the text out on line instances that later texts
 * reuse, and restarts the roll delay. Update then moves the counted lines, wrapping those that
 * leave at the top round to below the last.
 */
#include "frontend/MultiLineText.h"

#include <string>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/TextFlow.h"
#include "frontend/TextMan.h"

namespace {

// Both characters must lie inside the string, so a lone backslash at the very end counts as
// ordinary text.
bool IsEscape(const std::string& t, size_t p) { return p + 1 < t.size() && t[p] == '\\' && t[p + 1] == 'n'; }

bool EndsSegment(char c) { return c == ' ' || c == ',' || c == '.'; }

}  // namespace

MultiLineText::MultiLineText() = default;

MultiLineText::~MultiLineText() = default;

void MultiLineText::Initialise(float lineHeight, float lineGap, const XVector2f& position, uint8_t layer, bool bRolling,
                               float areaHeight, TextJustificationEnum justification, bool bLoop) {
  // Lines of an earlier layout go, so that line i is always the i-th made.
  for (ZymPtr<XTextInstance>& pLine : m_pLines) {
    if (pLine) pLine->SetVisibility(false);
    pLine = nullptr;
  }
  m_pParentResource = nullptr;
  m_uCreatedCount = 0;
  m_uLineCount = 0;
  m_fLineHeight = lineHeight;
  m_fLineGap = lineGap;
  m_fStep = lineHeight + lineGap;
  m_vPosition = position;
  m_nLayer = layer;
  m_bRolling = bRolling;
  m_bLoop = bLoop;
  m_eJustification = justification;
  // More visible lines than lines that can exist change nothing.
  const float visible = areaHeight / lineHeight;
  m_uMaxVisibleLines = 0;
  // The fraction is dropped: an area of 100 with lines of 30 gives 3. Comparing with kMaxLines
  // before the cast keeps an oversized quotient out of the integer conversion.
  if (visible > 0.0f) m_uMaxVisibleLines = visible >= (float)kMaxLines ? kMaxLines : (uint32_t)visible;
  m_bVisible = true;
  m_bCameBack = false;
  m_fRollSpeed = kRollSpeed;
  m_uUpdateClock = 0;
  m_uRollStart = 0;
}

XTextInstance* MultiLineText::CreateText() {
  if (m_uCreatedCount >= kMaxLines) return nullptr;
  ZymPtr<XTextInstance> pLine = CreateFontInstance(m_nLayer, "MultiLineText");
  if (!pLine) return nullptr;
  const float h = m_fLineHeight;
  pLine->SetJustification(m_eJustification);
  pLine->SetColor(XColor4ub{255, 255, 255, 255});
  pLine->SetPosition(XVector3{m_vPosition.x, m_vPosition.y - (float)m_uCreatedCount * m_fStep, 0.0f}, false);
  pLine->SetScale(XVector3{h, h, h}, false);
  pLine->SetVisibility(m_uCreatedCount < m_uMaxVisibleLines);
  if (m_pParentResource) m_pParentResource->AppendChild(pLine.Get(), nullptr);
  m_pLines[m_uCreatedCount] = pLine;
  return m_pLines[m_uCreatedCount++].Get();
}

XTextInstance* MultiLineText::LineAt(uint32_t index) {
  if (index >= kMaxLines) return nullptr;
  while (!m_pLines[index]) {
    // Lines are made in order; a gap cannot be filled out of order.
    if (m_uCreatedCount > index || !CreateText()) return nullptr;
  }
  return m_pLines[index].Get();
}

// Fills lines greedily, using the line's own instance to measure each candidate. "Hello, big
// world" is tried as "Hello,", " ", "big " and "world". A segment that does not fit behind earlier
// ones leaves p where it is, so it is tried again at the start of the next line.
uint32_t MultiLineText::LayLines(const XString& text, float maxWidth) {
  const std::string t = ConvertibleUTF8(text.c_str()).c_str();
  const size_t n = t.size();
  uint32_t i = 0;
  std::string line;
  size_t p = 0;
  while (p < n && i < kMaxLines) {
    // The next segment: up to a line-break escape that comes before the
    // first space, comma or full stop; else up to and with that character.
    size_t end = p;
    while (end < n && !EndsSegment(t[end]) && !IsEscape(t, end)) ++end;
    const bool bEscape = end < n && IsEscape(t, end);
    if (!bEscape && end < n) ++end;
    XTextInstance* pLine = LineAt(i);
    if (!pLine) break;
    const std::string candidate = line + t.substr(p, end - p);
    pLine->SetUTF8String(candidate.c_str(), nullptr);
    if (pLine->GetWidth() <= maxWidth) {
      line = candidate;
      // An escape is skipped and falls through to end the line, even an empty one, which gives a
      // blank line; any other segment leaves the line open for more.
      p = bEscape ? end + 2 : end;
      if (!bEscape) continue;
    } else if (line.empty()) {
      // The segment alone is too wide: as many characters as fit.
      XString segment(t.substr(p, end - p).c_str());
      uint32_t characters = pLine->GetNumCharsInWidth(maxWidth);
      if (characters > segment.GetUTF8Length()) characters = segment.GetUTF8Length();
      // The fit is counted in characters but the string is cut in bytes, so the conversion keeps a
      // multi-byte character whole.
      const uint32_t bytes = segment.GetNumberOfBytesInUTF8(characters);
      // Not one character fits: no line can take the text.
      if (bytes == 0) break;
      pLine->SetUTF8String(t.substr(p, bytes).c_str(), nullptr);
      p += bytes;
    }
    // The line ends.
    ++i;
    if (!line.empty()) {
      // The instance still holds the last candidate measured, which may include the segment that
      // was too wide, so the accepted text is written back.
      pLine->SetUTF8String(line.c_str(), nullptr);
      line.clear();
    }
  }
  // Text that ends without an escape leaves its last line open; it is counted here.
  if (!line.empty() && i < kMaxLines) {
    if (XTextInstance* pLine = LineAt(i)) {
      pLine->SetUTF8String(line.c_str(), nullptr);
      ++i;
    }
  }
  return i;
}

void MultiLineText::SetText(const char* pText, float maxWidth, float, bool bAddSeparator) {
  m_bCameBack = false;
  XString text(pText ? pText : "");
  if (TextMan::c_pTheInstance) {
    XString translation = TextMan::GetText(text.c_str());
    if (!translation.IsEmpty()) text = translation;
  }
  // 1, 2.
  m_uLineCount = LayLines(text, maxWidth);
  // 3. The separator lines count among the 400.
  uint32_t visible = m_uLineCount < m_uMaxVisibleLines ? m_uLineCount : m_uMaxVisibleLines;
  if (visible < m_uLineCount && bAddSeparator) {
    // Room is kept for two more lines: with 400 laid out, the count drops to 398 and the gap and
    // separator take over indices 398 and 399.
    if (m_uLineCount > kMaxLines - 2) m_uLineCount = kMaxLines - 2;
    if (visible > m_uLineCount) visible = m_uLineCount;
    XTextInstance* pGap = LineAt(m_uLineCount);
    XTextInstance* pSeparator = pGap ? LineAt(m_uLineCount + 1) : nullptr;
    if (pSeparator) {
      pGap->SetUTF8String("", nullptr);
      pSeparator->SetUTF8String(kSeparator, nullptr);
      m_uLineCount += 2;
    }
  }
  // 4.
  const float h = m_fLineHeight;
  // Reused lines may have been moved, shrunk or hidden by rolling, so each is put back in its
  // starting state.
  for (uint32_t k = 0; k < m_uLineCount; ++k) {
    XTextInstance* pLine = m_pLines[k].Get();
    if (!pLine) continue;
    pLine->SetPosition(XVector3{m_vPosition.x, m_vPosition.y - (float)k * m_fStep, 0.0f}, false);
    pLine->SetScale(XVector3{h, h, h}, false);
    pLine->SetVisibility(k < visible);
    pLine->SetJustification(m_eJustification);
  }
  // 5.
  for (uint32_t k = m_uLineCount; k < kMaxLines; ++k) {
    if (!m_pLines[k]) continue;
    // Covers lines left from a longer text, and one that was only measured before the layout
    // stopped.
    m_pLines[k]->SetUTF8String("", nullptr);
    m_pLines[k]->SetVisibility(false);
  }
  // 6.
  m_uRollStart = m_uUpdateClock + kRollDelay;
}

void MultiLineText::ReleaseLines() {
  for (uint32_t k = 0; k < m_uCreatedCount && k < kMaxLines; ++k) {
    ZymPtr<XTextInstance>& pLine = m_pLines[k];
    if (!pLine) continue;
    pLine->SetVisibility(false);
    // Detached while the pointer is still held; the counters then return to zero so that new lines
    // start again at index 0.
    if (m_pParentResource) m_pParentResource->RemoveChild(pLine.Get());
    pLine = nullptr;
  }
  m_uCreatedCount = 0;
  m_uLineCount = 0;
}

void MultiLineText::Update() {
  // 1.
  if (!m_bRolling || m_uLineCount <= m_uMaxVisibleLines) return;
  // 2.
  if (m_uUpdateClock <= m_uRollStart) {
    m_uUpdateClock += kClockStep;
    return;
  }
  // 3.
  const float top = m_vPosition.y;
  for (uint32_t k = 0; k < m_uLineCount && k < kMaxLines; ++k) {
    XTextInstance* pLine = m_pLines[k].Get();
    if (!pLine) continue;
    const XVector3 at = pLine->GetPosition();
    float y = at.y + m_fRollSpeed;
    XVector3 scale = pLine->GetScale();
    if (y > top + m_fStep / 2.0f) {
      pLine->SetVisibility(false);
      // One step more than the line count leaves an empty step between the last line and the
      // returning first one: 10 lines with a step of 20 move down by 220.
      y -= (float)(m_uLineCount + 1) * m_fStep;
    } else if (y > top) {
      // With a step of 20 a line spends about 80 updates in this half step, at 0.125 each, and
      // loses about 16 of its vertical scale.
      scale.y -= kScaleStep;
      pLine->SetScale(scale, false);
    } else if (y > top - (float)m_uMaxVisibleLines * m_fStep) {
      if (k == 0) m_bCameBack = true;
      if (m_bLoop || !m_bCameBack) {
        if (!pLine->GetVisibility()) pLine->SetVisibility(true);
      }
      // Gives back, below the top, the scale lost on the way out.
      if (scale.y < m_fLineHeight) {
        scale.y += kScaleStep;
        pLine->SetScale(scale, false);
      }
    }
    pLine->SetPosition(XVector3{at.x, y, at.z}, false);
  }
  // 4.
  m_uUpdateClock += kClockStep;
}

void MultiLineText::SetVisibility(bool bVisible) {
  m_bVisible = bVisible;
  for (uint32_t k = 0; k < m_uCreatedCount && k < kMaxLines; ++k)
    if (m_pLines[k]) m_pLines[k]->SetVisibility(bVisible);
}

void MultiLineText::SetJustification(TextJustificationEnum justification) {
  m_eJustification = justification;
  for (uint32_t k = 0; k < m_uCreatedCount && k < kMaxLines; ++k)
    if (m_pLines[k]) m_pLines[k]->SetJustification(justification);
}

XVector3 MultiLineText::GetLinePosition(uint32_t index) const {
  if (index >= kMaxLines || !m_pLines[index]) return XVector3{0.0f, 0.0f, 0.0f};
  return m_pLines[index]->GetPosition();
}
