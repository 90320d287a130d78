/*
 * Splits a configuration text into option words and edits single words in place. Scan records
 * where each word lies in m_Text; both edits change m_Text and then scan again, because a change
 * of length shifts the offsets of the words behind it.
 */
#include "ZymHelp/ConfigFileInfo.h"

#include <cctype>

namespace ZymHelp {

namespace {

// The cast matters: isspace is undefined for negative values, which a plain char can hold for
// bytes above 127.
bool IsConfigSpace(char c) { return std::isspace((unsigned char)c) != 0; }

}  // namespace

void ConfigFileInfo::SetText(const char* pText, size_t length) {
  m_Text.assign(pText, length);
  Scan();
}

void ConfigFileInfo::Scan() {
  m_Lines.clear();
  const char* s = m_Text.data();
  size_t n = m_Text.size();
  size_t i = 0;
  while (i < n) {
    if (IsConfigSpace(s[i])) {
      ++i;
      continue;
    }
    size_t start = i;
    if (s[i] == '"') {
      // To the closing quote, or to the end of the line.
      ++i;
      while (i < n && s[i] != '"' && s[i] != '\r' && s[i] != '\n') ++i;
      // The closing quote belongs to the word's span, so a replacement overwrites both quotes.
      if (i < n && s[i] == '"') ++i;
    } else if (s[i] == '/' && i + 1 < n && s[i + 1] == '/') {
      // A comment runs to white space outside quotes, within its line.
      bool bInQuotes = false;
      // For example, //"a b" c yields the words //"a b" and c.
      while (i < n && s[i] != '\r' && s[i] != '\n' && (bInQuotes || !IsConfigSpace(s[i]))) {
        if (s[i] == '"') bInQuotes = !bInQuotes;
        ++i;
      }
    } else {
      // To white space, or to a comment that starts inside the word.
      ++i;
      while (i < n && !IsConfigSpace(s[i]) && !(s[i] == '/' && i + 1 < n && s[i + 1] == '/')) ++i;
    }
    ConfigLine line(s + start, i - start);
    line.m_nTextStart = (uint32_t)start;
    line.m_nTextLength = (uint32_t)(i - start);
    m_Lines.push_back(line);
  }
}

int32_t ConfigFileInfo::FindLast(const char* pName) const {
  if (!pName) return -1;
  for (size_t i = m_Lines.size(); i-- > 0;)
    if (std::strcmp(m_Lines[i].m_Name.c_str(), pName) == 0) return (int32_t)i;
  return -1;
}

// The new text is built before Scan clears m_Lines, so `line` may itself be an element of m_Lines;
// references to elements do not survive the call.
void ConfigFileInfo::ReplaceLine(uint32_t index, const ConfigLine& line) {
  ZYM_ASSERT(index < m_Lines.size());
  XString text = *line;
  m_Text.replace(m_Lines[index].m_nTextStart, m_Lines[index].m_nTextLength, text.c_str(), text.GetLength());
  Scan();
}

void ConfigFileInfo::AppendLine(const ConfigLine& line) {
  // Appending b:2 to a:1 gives a:1\r\nb:2\r\n; an empty text gets no leading line end.
  if (!m_Text.empty() && m_Text.back() != '\n') m_Text += "\r\n";
  XString text = *line;
  m_Text.append(text.c_str(), text.GetLength());
  m_Text += "\r\n";
  Scan();
}

}  // namespace ZymHelp
