#include "frontend/TextFlow.h"

#include <string>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/XTextDescriptor.h"
#include "base/PlobsVAZUnit.h"
#include "flow/FlowEngine.h"

namespace {

// A first word is measured at its character boundaries only once it is
// longer than this many bytes; a cut steps back as many.
constexpr uint32_t kShortWord = 6;

bool IsContinuation(char c) { return ((unsigned char)c & 0xC0) == 0x80; }

// The two characters backslash and n.
bool IsEscape(const std::string& t, uint32_t p) { return p + 1 < t.size() && t[p] == '\\' && t[p + 1] == 'n'; }

bool IsBoundary(const std::string& t, uint32_t p) { return p >= t.size() || !IsContinuation(t[p]); }

// The width of t[begin, end) shown on the instance at its scale; the
// instance keeps that text.
float Measure(XTextInstance* pLine, const std::string& t, uint32_t begin, uint32_t end) {
  std::string part = t.substr(begin, end - begin);
  pLine->SetUTF8String(part.c_str(), nullptr);
  return pLine->GetWidth();
}

// One line broken off at start: its text is [start, end), and the next line
// starts at next.
struct BrokenLine {
  uint32_t end;
  uint32_t next;
};

BrokenLine BreakLine(XTextInstance* pLine, const std::string& t, uint32_t start, float maxWidth) {
  const uint32_t n = (uint32_t)t.size();
  uint32_t fit = start;
  uint32_t q = start;
  bool bForced = false;
  for (;;) {
    // 1. To the end of the word, cutting a first word that grows too wide.
    if (q < n && t[q] != ' ') {
      while (q < n && t[q] != ' ' && !IsEscape(t, q)) {
        ++q;
        if (fit == start && IsBoundary(t, q) && q - start > kShortWord) {
          if (Measure(pLine, t, start, q) >= maxWidth) {
            q -= kShortWord;
            for (uint32_t k = 0; k < 2 && !IsBoundary(t, q); ++k) ++q;
            bForced = true;
            break;
          }
        }
      }
    }
    // 2. A long first word that still reaches the width steps back again.
    if (fit == start && q - start > kShortWord && IsBoundary(t, q)) {
      if (Measure(pLine, t, start, q) >= maxWidth) {
        q -= kShortWord;
        for (uint32_t k = 0; k < 2 && !IsBoundary(t, q); ++k) ++q;
        bForced = true;
      }
    }
    // 3. Widths equal to the maximum do not fit.
    const float width = Measure(pLine, t, start, q);
    if (width < maxWidth) {
      fit = q;
      if (q < n && t[q] == ' ') ++q;
    }
    // 4.
    if (q >= n || t[q] == '\\' || !(width < maxWidth) || bForced) break;
  }
  // 5. A space or a line-break escape at the end is not shown.
  uint32_t next = fit;
  if (fit < n && t[fit] == ' ')
    next = fit + 1;
  else if (IsEscape(t, fit))
    next = fit + 2;
  return BrokenLine{fit, next};
}

}  // namespace

ZymPtr<XTextInstance> CreateFontInstance(uint8_t scene, const char* pOwner) {
  ZymPtr<IXResourceInstance> pInstance = FlowEngine::CreateInstance("Font", scene);
  XTextInstance* pText = dynamic_cast<XTextInstance*>(pInstance.Get());
  if (!pText) {
    g_PlobsVAZ_LogContext.Warning().PrintF("%s: no \"Font\" text instance in scene %u\n", pOwner, (unsigned)scene);
    return {};
  }
  return ZymPtr<XTextInstance>(pText);
}

XString ConvertibleUTF8(const char* pText) {
  std::string out;
  if (!pText) return XString();
  for (const char* p = pText; *p;) {
    uint32_t length = XTextDescriptor::UTF8SequenceLength(p, nullptr);
    if (length == 0) {
      ++p;
      continue;
    }
    out.append(p, length);
    p += length;
  }
  return XString(out.c_str());
}

uint32_t TextFlow(const XString& text, XString& fitted, XString& rest, const XVector2f& maxSize,
                  const XVector3& position, float size, uint8_t layer, TextJustificationEnum justification,
                  bool bVisible, ZymPtr<XTextInstance>* pLines, uint32_t capacity) {
  const std::string t = ConvertibleUTF8(text.c_str()).c_str();
  const uint32_t n = (uint32_t)t.size();
  if (!pLines) capacity = 0;
  // 1.
  for (uint32_t i = 0; i < capacity; ++i)
    if (pLines[i]) pLines[i]->SetScale(XVector3{size, size, 0.0f}, false);

  // 2 to 5.
  XVector3 at = position;
  uint32_t start = 0;
  uint32_t count = 0;
  while (start < n && count < capacity) {
    if (!pLines[count]) {
      pLines[count] = CreateFontInstance(layer, "TextFlow");
      if (!pLines[count]) break;
      pLines[count]->SetScale(XVector3{size, size, 0.0f}, false);
    }
    XTextInstance* pLine = pLines[count].Get();
    BrokenLine line = BreakLine(pLine, t, start, maxSize.x);
    std::string shown = t.substr(start, line.end - start);
    pLine->SetUTF8String(shown.c_str(), nullptr);
    if (count == 0 && shown.empty()) {
      // Leading empty lines are dropped; a first line that cannot take
      // even one word ends the layout instead of being tried for ever.
      if (line.next == start) break;
      start = line.next;
      continue;
    }
    pLine->SetJustification(justification);
    pLine->SetVisibility(bVisible);
    pLine->SetPosition(at, false);
    at.y -= size;
    ++count;
    start = line.next;
    if (maxSize.y != 0.0f && (float)(count + 1) * size >= maxSize.y) break;
  }

  // 6. Trailing empty lines go; line 0 stays.
  while (count > 1 && (!pLines[count - 1] || pLines[count - 1]->GetTextLength() == 0)) {
    pLines[count - 1] = nullptr;
    --count;
  }
  // 7.
  if (start > n) start = n;
  fitted = XString(t.substr(0, start).c_str());
  rest = XString(t.substr(start).c_str());
  for (uint32_t i = count; i < capacity; ++i) pLines[i] = nullptr;
  return count;
}

void FirstLine(const XString& text, XString& first, XString& rest, const XVector2f& maxSize, float scale) {
  const std::string t = ConvertibleUTF8(text.c_str()).c_str();
  if (t.empty()) {
    first = XString();
    rest = XString();
    return;
  }
  ZymPtr<XTextInstance> pLine = CreateFontInstance(0, "FirstLine");
  if (!pLine) {
    first = XString();
    rest = XString(t.c_str());
    return;
  }
  pLine->SetScale(XVector3{scale, scale, 0.0f}, false);
  BrokenLine line = BreakLine(pLine.Get(), t, 0, maxSize.x);
  first = XString(t.substr(0, line.end).c_str());
  rest = XString(t.substr(line.next < t.size() ? line.next : t.size()).c_str());
}
