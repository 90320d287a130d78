// A command line split into arguments: white space separates them, and an
// argument that starts with a double quote runs to the next double quote,
// blanks included. The process-wide command line is set with ZymSetCmdLine.
#pragma once

#include <vector>

#include "XBase/XString.h"

namespace ZymHelp {

class XCmdLine {
 public:
  // Replaces the arguments by those of the text (null: none); returns 0.
  // An argument longer than a string can hold is cut to XString::kMaxLength
  // bytes.
  ZRESULT Parse(const char* pText);
  uint32_t GetArgCount() const { return (uint32_t)m_args.size(); }
  // The index must be below the count.
  const XString& GetArg(uint32_t index) const;

 private:
  std::vector<XString> m_args;
};

// The process-wide command line (not owned); null clears it.
void ZymSetCmdLine(XCmdLine* pCmdLine);
// The process-wide command line, null when none is set.
XCmdLine* ZymGetCmdLine();

}  // namespace ZymHelp
