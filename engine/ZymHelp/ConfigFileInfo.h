// A configuration file that the application rewrites: its name (relative to
// the user's folder), its text as read, and the options found in it.
//
// Edits change the text in place, so every line that an edit does not
// touch (other options, comments, line ends) is written back as it was.
// Options are the words of the text: white space separates them, a word
// that starts with a double quote runs to the next double quote on its
// line, and "//" outside quotes starts a word of its own (an option
// commented out), as when the file is read.
#pragma once

#include <string>
#include <vector>

#include "ZymHelp/ConfigLine.h"

namespace ZymHelp {

class ConfigFileInfo {
 public:
  ConfigFileInfo() = default;
  explicit ConfigFileInfo(const char* pFileName) : m_FileName(pFileName) {}

  XString m_FileName;
  std::vector<ConfigLine> m_Lines;
  std::string m_Text;
  // The file exists but could not be read whole: it is never rewritten.
  bool m_bUnreadable = false;

  // Replaces the text and finds its options again.
  void SetText(const char* pText, size_t length);
  // Index of the last option with the name (exact compare), or -1.
  int32_t FindLast(const char* pName) const;
  // Puts the text of `line` in place of the option at the index.
  void ReplaceLine(uint32_t index, const ConfigLine& line);
  // Adds the option as a new line at the end of the text (after ending an
  // unfinished last line); lines end in "\r\n".
  void AppendLine(const ConfigLine& line);

 private:
  void Scan();
};

}  // namespace ZymHelp
