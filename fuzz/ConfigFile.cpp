// Configuration file text, as read at start-up and as rewritten when the
// player changes an option: the reader's filter and splitter take any
// bytes, and an edit of one option leaves every other byte of the text as
// it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "ZymHelp/ConfigFileInfo.h"
#include "ZymHelp/XCmdLine.h"
#include "ZymHelp/ZymConfigOptions.h"

namespace ConfigFileFuzz {

using namespace ZymHelp;

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 8192) return 0;
  std::string text(reinterpret_cast<const char*>(pData), size);

  // Reading: the filter never grows the text.
  std::string filtered = text;
  filtered.push_back(0);
  filtered.push_back(0);
  ZymConfigOptions::FilterConfigText(&filtered[0]);
  if (std::strlen(filtered.c_str()) > std::strlen(text.c_str())) abort();
  XCmdLine cmdLine;
  cmdLine.Parse(filtered.c_str());
  for (uint32_t i = 0; i < cmdLine.GetArgCount(); ++i)
    if (cmdLine.GetArg(i).IsEmpty()) abort();

  // Rewriting: every option's word lies inside the text and reads back as
  // the same option.
  ConfigFileInfo file("local.cfg");
  file.SetText(text.data(), text.size());
  for (const ConfigLine& line : file.m_Lines) {
    if ((size_t)line.m_nTextStart + line.m_nTextLength > file.m_Text.size() || line.m_nTextLength == 0) abort();
    ConfigLine again(file.m_Text.data() + line.m_nTextStart, line.m_nTextLength);
    if (again.m_Name != line.m_Name || again.m_Value != line.m_Value) abort();
  }
  // Taken: the text holds at least one option.
  Fuzz::CountTaken(!file.m_Lines.empty());
  if (file.m_Lines.empty()) return 0;

  // Changing the last option touches only its word.
  uint32_t index = (uint32_t)file.m_Lines.size() - 1;
  ConfigLine changed = file.m_Lines[index];
  size_t start = changed.m_nTextStart;
  size_t end = start + changed.m_nTextLength;
  std::string before = file.m_Text.substr(0, start);
  std::string after = file.m_Text.substr(end);
  changed.m_bCommentedOut = !changed.m_bCommentedOut;
  changed.m_Value = "42";
  file.ReplaceLine(index, changed);
  XString word = *changed;
  if (file.m_Text != before + std::string(word.c_str(), word.GetLength()) + after) abort();

  // Appending keeps the text in front of it.
  std::string kept = file.m_Text;
  file.AppendLine(ConfigLine("/W:800"));
  if (file.m_Text.compare(0, kept.size(), kept) != 0) abort();
  return 0;
}

}  // namespace ConfigFileFuzz

ZYM_FUZZ_TARGET(ConfigFile, ConfigFileFuzz::TestOneInput, nullptr);
