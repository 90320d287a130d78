/*
 * Splits a text into arguments in one pass, and keeps the pointer to the process-wide command
 * line, which its owner must clear before destroying the object.
 */
#include "ZymHelp/XCmdLine.h"

#include <cctype>

namespace ZymHelp {

namespace {

XCmdLine* l_pCmdLine = nullptr;

bool IsCommandSpace(char c) { return std::isspace((unsigned char)c) != 0; }

}  // namespace

ZRESULT XCmdLine::Parse(const char* pText) {
  m_args.clear();
  if (!pText) return ZYM_OK;
  const char* p = pText;
  while (*p) {
    while (*p && IsCommandSpace(*p)) ++p;
    if (!*p) break;
    const char* pStart;
    const char* pEnd;
    // A quote counts only at the start of an argument: a"b c" gives a"b and c". An unclosed quote
    // runs to the end of the text.
    if (*p == '"') {
      pStart = ++p;
      while (*p && *p != '"') ++p;
      pEnd = p;
      if (*p) ++p;  // the closing quote
    } else {
      pStart = p;
      while (*p && !IsCommandSpace(*p)) ++p;
      pEnd = p;
      if (*p) ++p;  // the separating white space
    }
    size_t length = (size_t)(pEnd - pStart);
    // Empty quotes add no argument.
    if (length == 0) continue;
    if (length > XString::kMaxLength) length = XString::kMaxLength;
    m_args.emplace_back(pStart, (uint32_t)length);
  }
  return ZYM_OK;
}

const XString& XCmdLine::GetArg(uint32_t index) const {
  ZYM_ASSERT(index < m_args.size());
  return m_args[index];
}

void ZymSetCmdLine(XCmdLine* pCmdLine) { l_pCmdLine = pCmdLine; }

XCmdLine* ZymGetCmdLine() { return l_pCmdLine; }

}  // namespace ZymHelp
