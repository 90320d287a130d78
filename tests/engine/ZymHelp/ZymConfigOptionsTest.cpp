// Applying command lines and configuration files, the engine's option
// table, and rewriting configuration files in the user's folder.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "XBase/ZymLogging.h"
#include "ZymHelp/ZymConfigOptions.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "engine/XBase/StorageTestSupport.h"

using namespace ZymHelp;

namespace {

typedef std::vector<std::pair<std::string, std::string>> Commands;

// An application as the game builds it: its handler records every option
// and passes it on to the engine's table.
struct TestApp : ZymCommandHandler {
  TestApp() {
    ZymOptionFields fields;
    fields.m_pWidth = &m_nWidth;
    fields.m_pHeight = &m_nHeight;
    fields.m_pDisplayFlags = &m_nDisplayFlags;
    fields.m_pRefresh = m_refresh;
    fields.m_pAudioFlags = m_audio;
    m_options.SetOptionFields(fields);
  }
  void OnCommand(const char* pName, const char* pValue) override {
    m_seen.emplace_back(pName, pValue);
    m_options.HandleCommand(pName, pValue);
  }
  void ParseLine(const char* pText) {
    XCmdLine cmdLine;
    cmdLine.Parse(pText);
    m_options.ParseCommandLine(*this, &cmdLine);
  }

  ZymConfigOptions m_options;
  uint32_t m_nWidth = 1024;
  uint32_t m_nHeight = 768;
  uint32_t m_nDisplayFlags = kDisplayFlag_FullScreen | kDisplayFlag_WaitForRetrace;
  uint8_t m_refresh[2] = {60, 60};
  uint8_t m_audio[3] = {0, 0, 1};
  Commands m_seen;
};

// Points the user's folder at a fresh temporary folder for the test.
class UserFolder {
 public:
  UserFolder() {
    std::string path = m_dir.Path() + "/";
    std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s", path.c_str());
  }
  ~UserFolder() { g_UserDocPath[0] = 0; }
  std::string Path(const std::string& name) const { return m_dir.Path(name); }

 private:
  TempDir m_dir;
};

// The arguments the filter and the splitter make of a file's text.
std::vector<std::string> ConfigArgs(std::string text) {
  text.push_back(0);
  text.push_back(0);
  ZymConfigOptions::FilterConfigText(&text[0]);
  XCmdLine cmdLine;
  cmdLine.Parse(text.c_str());
  std::vector<std::string> args;
  for (uint32_t i = 0; i < cmdLine.GetArgCount(); ++i) args.emplace_back(cmdLine.GetArg(i).c_str());
  return args;
}

struct FilterCase {
  const char* m_pText;
  std::vector<std::string> m_args;
};

TEST(ZymConfigOptions, ConfigTextGivesTheArguments) {
  const FilterCase cases[] = {
      // A comment removes one word: //H:480 disables just that option.
      {"/W:640\r\n//H:480\r\n/FS\r\n", {"/W:640", "/FS"}},
      {"/W:640 //H:480 /FS", {"/W:640", "/FS"}},
      {"\r\n\r\n\t/W:640\t\t/H:480\n", {"/W:640", "/H:480"}},
      // Quotes group across blanks; the quotes go.
      {"\"/CONFIG:My Folder/x.cfg\"\r\n/WIN", {"/CONFIG:My Folder/x.cfg", "/WIN"}},
      // Inside quotes a comment runs to the closing quote.
      {"\"/A:x //y z\" /B", {"/A:x ", "/B"}},
      // Quotes inside a comment keep its blanks inside it.
      {"//\"/A:x y\" /B", {"/B"}},
      // A comment starting inside a word cuts the word there.
      {"/URL:http://example/x /B", {"/URL:http:", "/B"}},
      // "//" followed by a blank removes only itself.
      {"// note here\r\n/FS", {"note", "here", "/FS"}},
      // A single slash is kept; a comment runs to the end of the text.
      {"/ /A //B", {"/", "/A"}},
      {"", {}},
      {"//", {}},
  };
  for (const FilterCase& c : cases) EXPECT_EQ(ConfigArgs(c.m_pText), c.m_args) << c.m_pText;
}

TEST(ZymConfigOptions, FilterTurnsBreaksIntoSingleBlanks) {
  std::string text = "\r\n/A\t\r\n /B\n";
  text.push_back(0);
  ZymConfigOptions::FilterConfigText(&text[0]);
  // No blank first; a break after a blank is dropped, but a blank is kept.
  EXPECT_STREQ(text.c_str(), "/A  /B ");
}

TEST(ZymConfigOptions, CommandLineSetsTheEngineOptions) {
  TestApp app;
  app.ParseLine("/W:800 /H:600 /WIN /REFRESH:300 /VSynchEnabled:0 /NOAUDIO /Unknown:5");
  EXPECT_EQ(app.m_nWidth, 800u);
  EXPECT_EQ(app.m_nHeight, 600u);
  EXPECT_EQ(app.m_nDisplayFlags, 0u);
  // 300 modulo 256.
  EXPECT_EQ(app.m_refresh[0], 44);
  EXPECT_EQ(app.m_refresh[1], 44);
  EXPECT_EQ(app.m_audio[0], 1);
  EXPECT_EQ(app.m_audio[1], 1);
  EXPECT_EQ(app.m_audio[2], 1);
  EXPECT_EQ(app.m_seen, (Commands{{"/W", "800"},
                                  {"/H", "600"},
                                  {"/WIN", ""},
                                  {"/REFRESH", "300"},
                                  {"/VSynchEnabled", "0"},
                                  {"/NOAUDIO", ""},
                                  {"/Unknown", "5"}}));

  app.ParseLine("/FS /VSynchEnabled:1 /w:640 /h:480 /fs");
  EXPECT_EQ(app.m_nDisplayFlags, (uint32_t)(kDisplayFlag_FullScreen | kDisplayFlag_WaitForRetrace));
  // Names are compared exactly: lower case is ignored.
  EXPECT_EQ(app.m_nWidth, 800u);
  EXPECT_EQ(app.m_nHeight, 600u);
  // Only "1" switches the wait on.
  app.ParseLine("/VSynchEnabled:2");
  EXPECT_EQ(app.m_nDisplayFlags, (uint32_t)kDisplayFlag_FullScreen);
  // The value runs from the first colon.
  app.ParseLine("/CONFIG:C:/x.cfg");
  EXPECT_EQ(app.m_seen.back(), (std::pair<std::string, std::string>{"/CONFIG", "C:/x.cfg"}));
  EXPECT_STREQ(app.m_options.GetConfigFileName().c_str(), "C:/x.cfg");
}

TEST(ZymConfigOptions, LogOptionSetsTheDebugMask) {
  uint32_t saved = ZymGetDebugOutEnableMask();
  TestApp app;
  const std::pair<const char*, uint32_t> cases[] = {{"ALL", 63}, {"WARN", 54}, {"ERROR", 20}};
  for (const auto& c : cases) {
    ZymSetDebugOutEnableMask(1);
    EXPECT_TRUE(app.m_options.HandleCommand("/LOG", c.first));
    EXPECT_EQ(ZymGetDebugOutEnableMask(), c.second) << c.first;
  }
  // Another value leaves the mask alone.
  ZymSetDebugOutEnableMask(7);
  app.m_options.HandleCommand("/LOG", "all");
  EXPECT_EQ(ZymGetDebugOutEnableMask(), 7u);
  ZymSetDebugOutEnableMask(saved);
}

TEST(ZymConfigOptions, ShortTableKnowsSixOptions) {
  TestApp app;
  EXPECT_TRUE(app.m_options.ParseCommand("/W", "320"));
  EXPECT_TRUE(app.m_options.ParseCommand("/H", "200"));
  EXPECT_TRUE(app.m_options.ParseCommand("/WIN", nullptr));
  EXPECT_TRUE(app.m_options.ParseCommand("/REFRESH", "75"));
  EXPECT_FALSE(app.m_options.ParseCommand("/CONFIG", "x.cfg"));
  EXPECT_FALSE(app.m_options.ParseCommand("/NOAUDIO", ""));
  EXPECT_FALSE(app.m_options.ParseCommand("/VSynchEnabled", "0"));
  EXPECT_EQ(app.m_nWidth, 320u);
  EXPECT_EQ(app.m_nHeight, 200u);
  EXPECT_EQ(app.m_nDisplayFlags, (uint32_t)kDisplayFlag_WaitForRetrace);
  EXPECT_EQ(app.m_refresh[0], 75);
  EXPECT_TRUE(app.m_options.GetConfigFileName().IsEmpty());
  EXPECT_EQ(app.m_audio[0], 0);
}

TEST(ZymConfigOptions, ConfigFileWithQuotesCommentsAndCrLf) {
  TempDir dir;
  std::string path = dir.Path("options.cfg");
  WriteFile(path,
            "// display\r\n"
            "/W:640\r\n"
            "//H:480\r\n"
            "/FS //WIN\r\n"
            "\t\"/CONFIG:some folder/next.cfg\"\r\n"
            "/REFRESH:75");
  TestApp app;
  app.m_options.ParseConfigFile(app, path.c_str());
  EXPECT_EQ(
      app.m_seen,
      (Commands{{"display", ""}, {"/W", "640"}, {"/FS", ""}, {"/CONFIG", "some folder/next.cfg"}, {"/REFRESH", "75"}}));
  EXPECT_EQ(app.m_nWidth, 640u);
  EXPECT_EQ(app.m_nHeight, 768u);
  EXPECT_EQ(app.m_refresh[0], 75);
  // The file's own /CONFIG is not followed while its content is applied.
  EXPECT_STREQ(app.m_options.GetConfigFileName().c_str(), "some folder/next.cfg");

  // A missing file is skipped.
  app.m_seen.clear();
  app.m_options.ParseConfigFile(app, dir.Path("missing.cfg").c_str());
  EXPECT_TRUE(app.m_seen.empty());
}

TEST(ZymConfigOptions, ConfigNamedOnTheCommandLineIsReadOnceAfterIt) {
  TempDir dir;
  std::string path = dir.Path("Default.cfg");
  // The file names itself again: it is not read a second time.
  WriteFile(path, "/H:480\r\n/CONFIG:" + path + "\r\n");
  TestApp app;
  app.ParseLine(("/CONFIG:" + path + " /W:800").c_str());
  EXPECT_EQ(app.m_seen, (Commands{{"/CONFIG", path}, {"/W", "800"}, {"/H", "480"}, {"/CONFIG", path}}));
  EXPECT_EQ(app.m_nHeight, 480u);
}

TEST(ZymConfigOptions, ARelativeConfigNameIsReadFromTheUserFolder) {
  UserFolder folder;
  ASSERT_EQ(mkdir(folder.Path("Sub").c_str(), 0700), 0);
  WriteFile(folder.Path("Sub/Named.cfg"), "/H:480");
  // The game's own command line names its file with a backslash, a folder
  // separator: the file lies in a folder of the user's folder.
  TestApp app;
  app.ParseLine("/CONFIG:Sub\\Named.cfg /W:800");
  EXPECT_EQ(app.m_seen, (Commands{{"/CONFIG", "Sub\\Named.cfg"}, {"/W", "800"}, {"/H", "480"}}));

  // Missing there, it is skipped without a word: the file is optional.
  TestApp missing;
  testing::internal::CaptureStdout();
  missing.ParseLine("/CONFIG:Other\\Default.cfg");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(missing.m_seen, (Commands{{"/CONFIG", "Other\\Default.cfg"}}));
  EXPECT_EQ(out.find("Unable to open file"), std::string::npos) << out;
  EXPECT_NE(out.find(folder.Path("Other/Default.cfg")), std::string::npos) << out;
}

TEST(ZymConfigOptions, OversizedConfigFileIsSkipped) {
  TempDir dir;
  std::string path = dir.Path("big.cfg");
  WriteFile(path, "/W:1 " + std::string(ZymConfigOptions::kMaxConfigFileSize, ' '));
  TestApp app;
  app.m_options.ParseConfigFile(app, path.c_str());
  EXPECT_TRUE(app.m_seen.empty());
}

TEST(ZymConfigOptions, InitCommandLineUsesTheProcessCommandLineOrDefaultCfg) {
  TempDir dir;
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof(saved)), nullptr);
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  WriteFile(dir.Path("Default.cfg"), "/W:333");
  {
    TestApp app;
    app.m_options.InitCommandLine(app);
    EXPECT_EQ(app.m_seen, (Commands{{"/W", "333"}}));
  }
  {
    XCmdLine cmdLine;
    cmdLine.Parse("/H:222");
    ZymSetCmdLine(&cmdLine);
    TestApp app;
    app.m_options.InitCommandLine(app);
    ZymSetCmdLine(nullptr);
    EXPECT_EQ(app.m_seen, (Commands{{"/H", "222"}}));
  }
  ASSERT_EQ(chdir(saved), 0);
}

TEST(ZymConfigOptions, ConfigLineFromText) {
  struct Case {
    const char* m_pText;
    const char* m_pName;
    const char* m_pValue;
    bool m_bCommented;
    const char* m_pOut;
  };
  const Case cases[] = {
      {"/W:800", "/W", "800", false, "/W:800"},
      {"//W:800", "/W", "800", true, "//W:800"},
      {"///WIN", "/WIN", "", true, "//WIN"},
      {"/FS", "/FS", "", false, "/FS"},
      {"\"/NAME:a b\"", "/NAME", "a b", false, "\"/NAME:a b\""},
      {"/CONFIG:C:/x", "/CONFIG", "C:/x", false, "/CONFIG:C:/x"},
      {"plain", "plain", "", false, "plain"},
  };
  for (const Case& c : cases) {
    ConfigLine line(c.m_pText);
    EXPECT_STREQ(line.m_Name.c_str(), c.m_pName) << c.m_pText;
    EXPECT_STREQ(line.m_Value.c_str(), c.m_pValue) << c.m_pText;
    EXPECT_EQ(line.m_bCommentedOut, c.m_bCommented) << c.m_pText;
    EXPECT_STREQ((*line).c_str(), c.m_pOut) << c.m_pText;
  }
}

TEST(ZymConfigOptions, SetAndRemoveOnAFreshUserFolder) {
  UserFolder folder;
  TestApp app;
  EXPECT_EQ(app.m_options.SetConfigOption("/W", 800u), ZYM_OK);
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), "/W:800\r\n");
  EXPECT_FALSE(FileExists(folder.Path("default.cfg")));
  ASSERT_EQ(app.m_options.GetConfigFiles().size(), 2u);
  EXPECT_STREQ(app.m_options.GetConfigFiles()[0].m_FileName.c_str(), "default.cfg");
  EXPECT_STREQ(app.m_options.GetConfigFiles()[1].m_FileName.c_str(), "local.cfg");

  EXPECT_EQ(app.m_options.RemoveConfigOption("/W"), ZYM_OK);
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), "//W:800\r\n");
  // Already commented out, or never there.
  EXPECT_EQ(app.m_options.RemoveConfigOption("/W"), 1);
  EXPECT_EQ(app.m_options.RemoveConfigOption("/H"), 1);
  // Setting it again brings the line back.
  EXPECT_EQ(app.m_options.SetConfigOption("/W", 640u), ZYM_OK);
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), "/W:640\r\n");

  // The value forms.
  EXPECT_EQ(app.m_options.SetConfigOption("/FS"), ZYM_OK);
  EXPECT_EQ(app.m_options.SetConfigOption("/X", -3), ZYM_OK);
  EXPECT_EQ(app.m_options.SetConfigOption("/Y", 1.5f), ZYM_OK);
  EXPECT_EQ(app.m_options.SetConfigOption("/Z", "a b"), ZYM_OK);
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), "/W:640\r\n/FS\r\n/X:-3\r\n/Y:1.500000\r\n\"/Z:a b\"\r\n");
}

TEST(ZymConfigOptions, RewritingChangesOnlyThatOptionsLine) {
  UserFolder folder;
  const std::string original =
      "// my display settings\r\n"
      "/W:1024 /H:768\r\n"
      "\"/NAME:Jo Bloggs\"\r\n"
      "//WIN\r\n"
      "/FS\r\n"
      "/PERFORMANCE:2 // keep this\r\n";
  WriteFile(folder.Path("local.cfg"), original);
  TestApp app;

  EXPECT_EQ(app.m_options.SetConfigOption("/W", 800u), ZYM_OK);
  std::string expect = original;
  expect.replace(expect.find("/W:1024"), 7, "/W:800");
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), expect);

  // Removing comments out only that option.
  EXPECT_EQ(app.m_options.RemoveConfigOption("/FS"), ZYM_OK);
  expect.replace(expect.find("/FS\r\n"), 3, "//FS");
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), expect);

  // A commented-out option is set again in its own line.
  EXPECT_EQ(app.m_options.SetConfigOption("/WIN"), ZYM_OK);
  expect.replace(expect.find("//WIN"), 5, "/WIN");
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), expect);

  // A new option is appended.
  EXPECT_EQ(app.m_options.SetConfigOption("/REFRESH", 60u), ZYM_OK);
  expect += "/REFRESH:60\r\n";
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), expect);

  // A quoted option keeps its quotes when its value still has a blank.
  EXPECT_EQ(app.m_options.SetConfigOption("/NAME", "Al Smith"), ZYM_OK);
  expect.replace(expect.find("\"/NAME:Jo Bloggs\""), 17, "\"/NAME:Al Smith\"");
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), expect);

  // What the game reads back from the rewritten file.
  TestApp reader;
  reader.m_options.ParseConfigFile(reader, folder.Path("local.cfg").c_str());
  EXPECT_EQ(reader.m_seen, (Commands{{"my", ""},
                                     {"display", ""},
                                     {"settings", ""},
                                     {"/W", "800"},
                                     {"/H", "768"},
                                     {"/NAME", "Al Smith"},
                                     {"/WIN", ""},
                                     {"/PERFORMANCE", "2"},
                                     {"keep", ""},
                                     {"this", ""},
                                     {"/REFRESH", "60"}}));
}

TEST(ZymConfigOptions, RewritingKeepsLineEndsAndTheLastOccurrenceChanges) {
  UserFolder folder;
  // Line feeds only and no final line end; /W twice (the last one counts
  // when read, so the last one is changed).
  WriteFile(folder.Path("local.cfg"), "/W:1\n/H:2\n/W:3");
  TestApp app;
  EXPECT_EQ(app.m_options.SetConfigOption("/W", 4u), ZYM_OK);
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), "/W:1\n/H:2\n/W:4");
  EXPECT_EQ(app.m_options.SetConfigOption("/FS"), ZYM_OK);
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), "/W:1\n/H:2\n/W:4\r\n/FS\r\n");
  // A word with a comment glued to it: only the option part changes.
  WriteFile(folder.Path("local.cfg"), "/H:2//old\r\n");
  TestApp other;
  EXPECT_EQ(other.m_options.SetConfigOption("/H", 5u), ZYM_OK);
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), "/H:5//old\r\n");
}

TEST(ZymConfigOptions, OptionOfAnEarlierFileIsNotRemoved) {
  UserFolder folder;
  WriteFile(folder.Path("default.cfg"), "/W:1024\r\n");
  WriteFile(folder.Path("local.cfg"), "/H:768\r\n");
  TestApp app;
  EXPECT_EQ(app.m_options.RemoveConfigOption("/W"), ZYM_E_FAIL);
  EXPECT_EQ(ReadFile(folder.Path("default.cfg")), "/W:1024\r\n");
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), "/H:768\r\n");
  // Removing before any set already sees the file's lines.
  EXPECT_EQ(app.m_options.RemoveConfigOption("/H"), ZYM_OK);
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), "//H:768\r\n");
  // Setting goes to the last file, even for an option of the first.
  EXPECT_EQ(app.m_options.SetConfigOption("/W", 800u), ZYM_OK);
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), "//H:768\r\n/W:800\r\n");
  EXPECT_EQ(ReadFile(folder.Path("default.cfg")), "/W:1024\r\n");
}

TEST(ZymConfigOptions, FailuresLeaveTheFileAlone) {
  UserFolder folder;
  // A file too large to be read whole is never rewritten.
  std::string big = "/W:1 " + std::string(ZymConfigOptions::kMaxConfigFileSize, ' ');
  WriteFile(folder.Path("local.cfg"), big);
  TestApp app;
  EXPECT_EQ(app.m_options.SetConfigOption("/W", 2u), ZYM_E_FAIL);
  EXPECT_EQ(ReadFile(folder.Path("local.cfg")), big);

  // A user folder that does not exist: the open's failure comes back.
  std::string missing = folder.Path("no/such/folder/");
  std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s", missing.c_str());
  TestApp lost;
  EXPECT_LT(lost.m_options.SetConfigOption("/W", 2u), 0);
  EXPECT_FALSE(FileExists(missing + "local.cfg"));
}

TEST(ZymUserDocPath, DefaultsUnderTheDataFolder) {
  std::string savedData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  bool hadData = getenv("XDG_DATA_HOME") != nullptr;
  std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  g_UserDocPath[0] = 0;

  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_STREQ(ZymGetUserDocPath(), "/data/home/Tarnik Software/Puttlewick/");
  // Once filled it stays.
  setenv("XDG_DATA_HOME", "/elsewhere", 1);
  EXPECT_STREQ(ZymGetUserDocPath(), "/data/home/Tarnik Software/Puttlewick/");

  g_UserDocPath[0] = 0;
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/player", 1);
  EXPECT_STREQ(ZymGetUserDocPath(), "/home/player/.local/share/Tarnik Software/Puttlewick/");

  // A relative data folder is not used.
  g_UserDocPath[0] = 0;
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_STREQ(ZymGetUserDocPath(), "/home/player/.local/share/Tarnik Software/Puttlewick/");

  // A path that does not fit leaves the folder unknown.
  g_UserDocPath[0] = 0;
  setenv("XDG_DATA_HOME", ("/" + std::string(300, 'd')).c_str(), 1);
  EXPECT_STREQ(ZymGetUserDocPath(), "");

  g_UserDocPath[0] = 0;
  if (hadData) {
    setenv("XDG_DATA_HOME", savedData.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
