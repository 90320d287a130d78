// The options of the application: applying a command line and the
// configuration files named by it, the engine's own option table, and the
// rewriting of configuration files in the user's folder when the player
// changes an option.
//
// The application owns one and forwards its option operations to it;
// every option read goes through the application's handler, whose
// HandleCommand ends by calling this class's HandleCommand. The fields the
// engine's options change belong to the application, which points
// ZymOptionFields at them.
#pragma once

#include <vector>

#include "ZymHelp/ConfigFileInfo.h"
#include "ZymHelp/XCmdLine.h"
#include "ZymHelp/ZymCommandHandler.h"

namespace ZymHelp {

// Display flag bits that the options change.
enum : uint32_t {
  kDisplayFlag_FullScreen = 0x01,
  kDisplayFlag_WaitForRetrace = 0x40,
};

// Debug output masks of "/LOG" (bits of ZymSetDebugOutEnableMask).
enum : uint32_t {
  kLogMask_All = 63,
  kLogMask_Warn = 54,
  kLogMask_Error = 20,
};

// The application's fields behind the engine's options; a null field's
// options are ignored.
struct ZymOptionFields {
  uint32_t* m_pWidth = nullptr;
  uint32_t* m_pHeight = nullptr;
  uint32_t* m_pDisplayFlags = nullptr;
  // Two refresh bytes.
  uint8_t* m_pRefresh = nullptr;
  // Three audio flags; "/NOAUDIO" sets the first two.
  uint8_t* m_pAudioFlags = nullptr;
};

class ZymConfigOptions {
 public:
  // Largest configuration file that is read (bytes).
  static constexpr uint32_t kMaxConfigFileSize = 1u << 20;

  void SetOptionFields(const ZymOptionFields& fields) { m_Fields = fields; }

  // Hands each argument to the handler, split at its first colon into name
  // and value; then, unless this is the content of a configuration file,
  // reads the file that "/CONFIG" named (once per command line). A null
  // command line does nothing.
  void ParseCommandLine(ZymCommandHandler& handler, const XCmdLine* pCmdLine);
  // Reads the file through the default storage: tabs and line breaks
  // separate options, double quotes group, "//" comments out one word. A
  // file that cannot be opened, or that is larger than kMaxConfigFileSize,
  // is skipped.
  void ParseConfigFile(ZymCommandHandler& handler, const char* pFileName);
  // The process-wide command line when one is set, otherwise the file
  // "Default.cfg".
  void InitCommandLine(ZymCommandHandler& handler);

  // The engine's options: "/VSynchEnabled", "/WIN", "/FS", "/W", "/H",
  // "/LOG", "/REFRESH", "/CONFIG", "/NOAUDIO" (names compared exactly);
  // returns whether the name was one of them.
  bool HandleCommand(const char* pName, const char* pValue);
  // The shorter table: "/WIN", "/FS", "/W", "/H", "/LOG", "/REFRESH".
  bool ParseCommand(const char* pName, const char* pValue);

  // Sets an option in the last configuration file ("local.cfg" after
  // "default.cfg", both read from the user's folder when they first join
  // the list) and saves that file: the option's last line is changed in
  // place (and uncommented), or a new line is appended.
  ZRESULT SetConfigOption(const char* pName);
  ZRESULT SetConfigOption(const char* pName, const char* pText);
  ZRESULT SetConfigOption(const char* pName, int value);
  ZRESULT SetConfigOption(const char* pName, unsigned value);
  ZRESULT SetConfigOption(const char* pName, float value);
  // Comments the option's last line out and saves the file. 1 when the
  // option is absent or already commented out; 0x80004005 when it is set by
  // an earlier file than the last.
  ZRESULT RemoveConfigOption(const char* pName);
  // Writes the file's text to the user's folder (write, create); returns
  // the open's status when it fails, 0x80004005 when a write falls short.
  ZRESULT SaveConfigFile(const ConfigFileInfo& file);

  XString& GetConfigFileName() { return m_ConfigFileName; }
  const std::vector<ConfigFileInfo>& GetConfigFiles() const { return m_ConfigFiles; }

  // Filters a configuration file's text in place into a command line.
  static void FilterConfigText(char* pText);

 private:
  // Adds "default.cfg" and "local.cfg" to an empty list.
  void PrepareConfigFiles();
  // Reads a file of the user's folder into the entry; a missing file is
  // empty.
  static void LoadConfigFile(ConfigFileInfo& file);

  std::vector<ConfigFileInfo> m_ConfigFiles;
  XString m_ConfigFileName;
  ZymOptionFields m_Fields;
  // Depth of configuration file content being applied.
  uint32_t m_nConfigFileDepth = 0;
};

}  // namespace ZymHelp
