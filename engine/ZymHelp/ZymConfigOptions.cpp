/*
 * Turns command-line arguments and configuration files into option settings, and writes single
 * options back to the user's files. Both sources take one path: a file is read whole, filtered,
 * parsed as a command line and handed option by option to the handler, which can pass them on to
 * HandleCommand and so to ParseCommand. Display, refresh and audio settings land where m_Fields
 * points, and a null pointer there skips the store. Writing is separate: SetConfigOption and
 * RemoveConfigOption work on the files held in m_ConfigFiles and save the last of them.
 */
#include "ZymHelp/ZymConfigOptions.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "XBase/XFile.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymDefaultStorage.h"
#include "XBase/ZymLogging.h"
#include "ZymHelp/ZymHelpUnit.h"
#include "ZymHelp/ZymUserDocPath.h"

namespace ZymHelp {

namespace {

enum ReadResult { kReadOk, kReadMissing, kReadFailed };

// Reads a whole file through the default storage into text. A file that
// cannot be opened is missing; one larger than the limit, or that cannot be
// read to its end, has failed.
ReadResult ReadWholeFile(const char* pPath, std::string& text) {
  text.clear();
  XFile file;
  // A configuration file is optional: its absence is no news.
  ZymSuppressFileOpenWarnings(true);
  const ZRESULT opened = file.Open(pPath, kXStreamRead);
  ZymSuppressFileOpenWarnings(false);
  if (opened < 0) return kReadMissing;
  XStreamStats stats{};
  if (file.Stat(&stats) < 0 || stats.m_nSize > ZymConfigOptions::kMaxConfigFileSize) return kReadFailed;
  text.resize(stats.m_nSize);
  uint32_t total = 0;
  while (total < stats.m_nSize) {
    uint32_t done = 0;
    ZRESULT r = file.Read(&text[total], stats.m_nSize - total, &done);
    // Without the check for 0, a file cut short after Stat would loop for ever. Bytes delivered
    // together with an error still count, as the error is looked at after the sum.
    if (done == 0 || done > stats.m_nSize - total) break;
    total += done;
    if (r < 0) break;
  }
  if (total != stats.m_nSize) return kReadFailed;
  // A file that grew since its size was taken is not read in part.
  char extra;
  uint32_t done = 0;
  file.Read(&extra, 1, &done);
  if (done != 0) return kReadFailed;
  return kReadOk;
}

// Where a configuration file named by a relative name lies: in the user's
// folder, where the application keeps its own option files, the name's
// backslashes read as folder separators. An absolute name, or any name
// while no user folder is known, is taken as it stands.
XString UserFilePath(const char* pName) {
  const char* pFolder = ZymGetUserDocPath();
  if (pName[0] == '/' || pFolder[0] == 0) return XString(pName);
  // No separator is added, so the folder has to end in one.
  std::string path = std::string(pFolder) + pName;
  for (char& c : path)
    if (c == '\\') c = '/';
  return XString(path.c_str());
}

bool IsBreak(char c) { return c == '\t' || c == '\n' || c == '\r'; }
bool IsCommentEnd(char c) { return IsBreak(c) || c == ' '; }

}  // namespace

// Works in place, as each branch writes at most one character for at least one read. The text
// /W:640 //H:480 /WIN becomes /W:640, two blanks and /WIN: the comment takes one word and leaves
// the blanks around it. A double slash counts inside a word too, so a//b is cut to a.
void ZymConfigOptions::FilterConfigText(char* pText) {
  if (!pText) return;
  const char* pIn = pText;
  char* pOut = pText;
  bool bInQuotes = false;
  while (*pIn) {
    char c = *pIn;
    if (IsBreak(c)) {
      // One blank for a run of breaks, none at the start.
      if (pOut != pText && pOut[-1] != ' ') *pOut++ = ' ';
      ++pIn;
    } else if (c == '"') {
      bInQuotes = !bInQuotes;
      *pOut++ = c;
      ++pIn;
    } else if (c == '/' && pIn[1] == '/') {
      pIn += 2;
      if (bInQuotes) {
        // Up to the closing quote, which is kept.
        while (*pIn && *pIn != '"') ++pIn;
      } else {
        // One word: up to white space outside quotes.
        while (*pIn && (bInQuotes || !IsCommentEnd(*pIn))) {
          // Quotes let the commented word contain blanks, so //CONFIG:"my file.cfg" goes as a
          // whole.
          if (*pIn == '"') bInQuotes = !bInQuotes;
          ++pIn;
        }
      }
    } else {
      *pOut++ = c;
      ++pIn;
    }
  }
  *pOut = 0;
}

void ZymConfigOptions::ParseCommandLine(ZymCommandHandler& handler, const XCmdLine* pCmdLine) {
  if (!pCmdLine) return;
  for (uint32_t i = 0; i < pCmdLine->GetArgCount(); ++i) {
    // A copy: the handler may change the command line's owner.
    XString arg = pCmdLine->GetArg(i);
    const char* pColon = std::strchr(arg.c_str(), ':');
    if (pColon) {
      // The split is at the first colon, so /CONFIG:C:\a.cfg gives the name /CONFIG and the value
      // C:\a.cfg. The value points into arg, which has to outlive the call.
      XString name(arg.c_str(), (uint32_t)(pColon - arg.c_str()));
      handler.OnCommand(name.c_str(), pColon + 1);
    } else {
      handler.OnCommand(arg.c_str(), "");
    }
  }
  // The file named by /CONFIG is read after the arguments, so where both set an option the file's
  // value arrives last. The depth is above 0 while a file is being parsed, which keeps a file that
  // names itself from recursing.
  if (m_nConfigFileDepth == 0 && !m_ConfigFileName.IsEmpty()) {
    XString path = UserFilePath(m_ConfigFileName.c_str());
    ParseConfigFile(handler, path.c_str());
  }
}

void ZymConfigOptions::ParseConfigFile(ZymCommandHandler& handler, const char* pFileName) {
  if (!pFileName) return;
  std::string text;
  ReadResult result = ReadWholeFile(pFileName, text);
  if (result == kReadMissing) return;
  if (result == kReadFailed) {
    g_ZymHelp_LogContext.Error() << "Configuration file not read: " << pFileName << "\r\n";
    return;
  }
  // Two terminating zero bytes, as the filter may look one byte ahead.
  text.push_back(0);
  text.push_back(0);
  FilterConfigText(&text[0]);
  XCmdLine cmdLine;
  cmdLine.Parse(text.c_str());
  ++m_nConfigFileDepth;
  ParseCommandLine(handler, &cmdLine);
  --m_nConfigFileDepth;
}

void ZymConfigOptions::InitCommandLine(ZymCommandHandler& handler) {
  // A command line, even one without arguments, keeps Default.cfg from being read. That name does
  // not go through UserFilePath.
  if (XCmdLine* pCmdLine = ZymGetCmdLine()) {
    ParseCommandLine(handler, pCmdLine);
  } else {
    ParseConfigFile(handler, "Default.cfg");
  }
}

// True means the name is known, even if its field is null and nothing is stored. Names are
// compared with case.
bool ZymConfigOptions::HandleCommand(const char* pName, const char* pValue) {
  if (!pName) return false;
  if (!pValue) pValue = "";
  if (std::strcmp(pName, "/VSynchEnabled") == 0) {
    if (m_Fields.m_pDisplayFlags) {
      // A value whose number is not 1, an empty one included, switches the wait off.
      if (std::atoi(pValue) == 1) {
        *m_Fields.m_pDisplayFlags |= kDisplayFlag_WaitForRetrace;
      } else {
        *m_Fields.m_pDisplayFlags &= ~(uint32_t)kDisplayFlag_WaitForRetrace;
      }
    }
    return true;
  }
  if (std::strcmp(pName, "/CONFIG") == 0) {
    // Only noted here; ParseCommandLine opens it after its last argument, so a later /CONFIG
    // replaces an earlier one.
    m_ConfigFileName = pValue;
    return true;
  }
  if (std::strcmp(pName, "/NOAUDIO") == 0) {
    if (m_Fields.m_pAudioFlags) {
      m_Fields.m_pAudioFlags[0] = 1;
      m_Fields.m_pAudioFlags[1] = 1;
    }
    return true;
  }
  return ParseCommand(pName, pValue);
}

bool ZymConfigOptions::ParseCommand(const char* pName, const char* pValue) {
  if (!pName) return false;
  if (!pValue) pValue = "";
  if (std::strcmp(pName, "/WIN") == 0) {
    if (m_Fields.m_pDisplayFlags) *m_Fields.m_pDisplayFlags &= ~(uint32_t)kDisplayFlag_FullScreen;
  } else if (std::strcmp(pName, "/FS") == 0) {
    if (m_Fields.m_pDisplayFlags) *m_Fields.m_pDisplayFlags |= kDisplayFlag_FullScreen;
  } else if (std::strcmp(pName, "/W") == 0) {
    if (m_Fields.m_pWidth) *m_Fields.m_pWidth = (uint32_t)std::atoi(pValue);
  } else if (std::strcmp(pName, "/H") == 0) {
    if (m_Fields.m_pHeight) *m_Fields.m_pHeight = (uint32_t)std::atoi(pValue);
  } else if (std::strcmp(pName, "/LOG") == 0) {
    // Another value leaves the mask as it is.
    if (std::strcmp(pValue, "ALL") == 0) {
      ZymSetDebugOutEnableMask(kLogMask_All);
    } else if (std::strcmp(pValue, "WARN") == 0) {
      ZymSetDebugOutEnableMask(kLogMask_Warn);
    } else if (std::strcmp(pValue, "ERROR") == 0) {
      ZymSetDebugOutEnableMask(kLogMask_Error);
    }
  } else if (std::strcmp(pName, "/REFRESH") == 0) {
    if (m_Fields.m_pRefresh) {
      // Text without a number gives 0, and the cast keeps the low eight bits: 75 stays 75, while
      // 300 becomes 44.
      uint8_t refresh = (uint8_t)(uint32_t)std::atoi(pValue);
      m_Fields.m_pRefresh[0] = refresh;
      m_Fields.m_pRefresh[1] = refresh;
    }
  } else {
    return false;
  }
  return true;
}

void ZymConfigOptions::LoadConfigFile(ConfigFileInfo& file) {
  XString path = XString(ZymGetUserDocPath()) + file.m_FileName;
  std::string text;
  ReadResult result = ReadWholeFile(path.c_str(), text);
  // A missing file is not marked: it counts as empty, and SetConfigOption can then create it.
  file.m_bUnreadable = result == kReadFailed;
  if (file.m_bUnreadable) g_ZymHelp_LogContext.Error() << "Configuration file not read: " << path << "\r\n";
  file.SetText(text.data(), text.size());
}

void ZymConfigOptions::PrepareConfigFiles() {
  if (m_ConfigFiles.empty()) {
    m_ConfigFiles.emplace_back("default.cfg");
    LoadConfigFile(m_ConfigFiles.back());
  }
  if (m_ConfigFiles.size() == 1) {
    m_ConfigFiles.emplace_back("local.cfg");
    LoadConfigFile(m_ConfigFiles.back());
  }
}

ZRESULT ZymConfigOptions::SetConfigOption(const char* pName) { return SetConfigOption(pName, ""); }

ZRESULT ZymConfigOptions::SetConfigOption(const char* pName, const char* pText) {
  if (!pName) return ZYM_E_POINTER;
  PrepareConfigFiles();
  ConfigFileInfo& file = m_ConfigFiles.back();
  // A file that could not be read would lose its other lines.
  if (file.m_bUnreadable) return ZYM_E_FAIL;
  // The match can be a commented-out line, which is then revived at its old place. The save writes
  // m_Text, so the edited copy goes in through ReplaceLine instead of being changed in m_Lines.
  int32_t index = file.FindLast(pName);
  if (index >= 0) {
    ConfigLine line = file.m_Lines[(uint32_t)index];
    line.m_bCommentedOut = false;
    line.m_Value = pText ? pText : "";
    file.ReplaceLine((uint32_t)index, line);
  } else {
    ConfigLine line(pName);
    line.m_Value = pText ? pText : "";
    file.AppendLine(line);
  }
  return SaveConfigFile(file);
}

ZRESULT ZymConfigOptions::SetConfigOption(const char* pName, int value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%i", value);
  return SetConfigOption(pName, text);
}

ZRESULT ZymConfigOptions::SetConfigOption(const char* pName, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%u", value);
  return SetConfigOption(pName, text);
}

ZRESULT ZymConfigOptions::SetConfigOption(const char* pName, float value) {
  // The largest float has 39 digits before the point and six after, so sign, point and terminator
  // bring it to 48 bytes.
  char text[64];
  std::snprintf(text, sizeof(text), "%f", (double)value);
  return SetConfigOption(pName, text);
}

// Searches from the last file back and acts on the first match. An option found only in
// default.cfg gives ZYM_E_FAIL, since index 0 is not the last file. The result 1 means there was
// nothing to change: no match, or a line already commented out. The line is kept with its value
// rather than deleted.
ZRESULT ZymConfigOptions::RemoveConfigOption(const char* pName) {
  if (!pName) return ZYM_E_POINTER;
  PrepareConfigFiles();
  for (size_t i = m_ConfigFiles.size(); i-- > 0;) {
    ConfigFileInfo& file = m_ConfigFiles[i];
    int32_t index = file.FindLast(pName);
    if (index < 0) continue;
    if (i != m_ConfigFiles.size() - 1) return ZYM_E_FAIL;
    ConfigLine line = file.m_Lines[(uint32_t)index];
    if (line.m_bCommentedOut) return 1;
    line.m_bCommentedOut = true;
    file.ReplaceLine((uint32_t)index, line);
    return SaveConfigFile(file);
  }
  return 1;
}

ZRESULT ZymConfigOptions::SaveConfigFile(const ConfigFileInfo& file) {
  XString path = XString(ZymGetUserDocPath()) + file.m_FileName;
  XFile out;
  ZRESULT r = out.Open(path.c_str(), kXStreamWrite | kXStreamCreate);
  if (r < 0) return r;
  uint32_t total = 0;
  uint32_t size = (uint32_t)file.m_Text.size();
  while (total < size) {
    uint32_t done = 0;
    r = out.Write(file.m_Text.data() + total, size - total, &done);
    // A write of nothing ends the loop as an error does; total then falls short of size, and the
    // result is ZYM_E_FAIL. An empty text skips the loop and succeeds.
    if (r < 0 || done == 0 || done > size - total) break;
    total += done;
  }
  out.Close();
  return total == size ? ZYM_OK : ZYM_E_FAIL;
}

}  // namespace ZymHelp
