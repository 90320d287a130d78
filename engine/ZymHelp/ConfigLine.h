// One option of a configuration file as the application rewrites it: the
// name with one leading slash, the value, and whether the option is
// commented out (written with a second leading slash).
#pragma once

#include <string>

#include "XBase/XString.h"

namespace ZymHelp {

struct ConfigLine {
  XString m_Name;
  XString m_Value;
  bool m_bCommentedOut = false;
  // Where the option's word lies in its file's text: byte offset and length.
  uint32_t m_nTextStart = 0;
  uint32_t m_nTextLength = 0;

  ConfigLine() = default;
  // Builds the line from an option's text: double quotes are dropped; two or
  // more leading slashes comment it out; the name is the last leading slash
  // and the text up to the first colon, the value the text after the colon.
  explicit ConfigLine(const char* pText);
  ConfigLine(const char* pText, size_t length);

  // The option's text: a second slash when commented out, the name, and
  // ":" and the value when there is one; in double quotes when it holds a
  // blank.
  XString operator*() const;
};

// A string of at most XString::kMaxLength bytes of the text.
XString ZymBoundedString(const char* pText, size_t length);

}  // namespace ZymHelp
