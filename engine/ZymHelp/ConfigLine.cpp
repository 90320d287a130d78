/*
 * Converts one option word into a name, a value and a commented-out flag, and back into text.
 */
#include "ZymHelp/ConfigLine.h"

namespace ZymHelp {

// Longer text is cut at kMaxLength before the length is narrowed to 32 bits.
XString ZymBoundedString(const char* pText, size_t length) {
  if (length > XString::kMaxLength) length = XString::kMaxLength;
  return XString(pText, (uint32_t)length);
}

ConfigLine::ConfigLine(const char* pText) : ConfigLine(pText, pText ? std::strlen(pText) : 0) {}

ConfigLine::ConfigLine(const char* pText, size_t length) {
  std::string text;
  text.reserve(length);
  for (size_t i = 0; i < length; ++i)
    if (pText[i] != '"') text += pText[i];
  size_t slashes = 0;
  while (slashes < text.size() && text[slashes] == '/') ++slashes;
  m_bCommentedOut = slashes >= 2;
  // The name keeps one slash of a leading run: //vsync:1 gives /vsync and 1, and operator* adds
  // the other slash back.
  size_t nameStart = slashes != 0 ? slashes - 1 : 0;
  size_t colon = text.find(':', slashes);
  if (colon == std::string::npos) {
    m_Name = ZymBoundedString(text.data() + nameStart, text.size() - nameStart);
  } else {
    m_Name = ZymBoundedString(text.data() + nameStart, colon - nameStart);
    m_Value = ZymBoundedString(text.data() + colon + 1, text.size() - colon - 1);
  }
}

XString ConfigLine::operator*() const {
  std::string text;
  if (m_bCommentedOut) text += '/';
  text.append(m_Name.c_str(), m_Name.GetLength());
  if (!m_Value.IsEmpty()) {
    text += ':';
    text.append(m_Value.c_str(), m_Value.GetLength());
  }
  // Quotes were dropped on parsing, so they return around the whole word: name:"a b" becomes
  // "name:a b".
  if (text.find(' ') != std::string::npos) text = '"' + text + '"';
  return ZymBoundedString(text.data(), text.size());
}

}  // namespace ZymHelp
