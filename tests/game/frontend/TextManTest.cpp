// The string tables as the table tool writes them, read back in both byte
// orders; hostile tables; the text service's lookups, placeholders,
// console-button references and language choice.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "TextTable.h"
#include "XBase/XIPhoneStorage.h"
#include "XBase/XMultiStorage.h"
#include "XBase/XString.h"
#include "XBase/ZymDefaultStorage.h"
#include "XBase/ZymLogging.h"
#include "XBase/ZymPtr.h"
#include "engine/XBase/LogTestSupport.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "frontend/TextUtil.h"
#include "frontend/api/FrontEndFallback.h"
#include "profile/ControlMappingItem.h"

namespace {

std::vector<uint8_t> Written(const std::vector<std::pair<std::string, std::string>>& entries, bool bBigEndian) {
  TextTable table;
  for (const auto& [key, text] : entries) EXPECT_TRUE(table.Add(key, text)) << key;
  return table.Write(bBigEndian);
}

bool Load(const std::vector<uint8_t>& bytes) {
  return TextUtil::InitFromMemory(bytes.data(), bytes.size(), "test table") == 1;
}

std::string Found(const char* pKey) {
  const char* pText = nullptr;
  if (!TextUtil::Find(pKey, &pText)) return "<missing>";
  return pText;
}

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

class TextTableTest : public ::testing::Test {
 protected:
  void TearDown() override {
    TextUtil::Done();
    TextMan::ResetControlTexts();
  }
};

}  // namespace

// Values computed outside this code base (a few lines of Python over the
// UTF-8 bytes), bytes above 0x7F widened as signed.
TEST_F(TextTableTest, KeyHashMatchesAnIndependentComputation) {
  const struct {
    const char* m_pKey;
    uint32_t m_uHash;
  } cases[] = {
      {"", 0x1505u},
      {"a", 0x2b5c4u},
      {"FEText.Back", 0xf631433eu},
      {"Text.ButtonCross", 0xc4af183eu},
      {"PCText.ButtonCross", 0x1698bcadu},
      {"K\xc3\xa4se", 0x0d17f19fu},
      {"TUTText.TutDone", 0x519c0156u},
  };
  for (const auto& c : cases) EXPECT_EQ(c.m_uHash, TextUtil::Hash(c.m_pKey)) << c.m_pKey;
}

TEST_F(TextTableTest, WrittenTableGivesEveryKeyInBothByteOrders) {
  // "Col.aaaB" and "Col.aaba" share a hash.
  ASSERT_EQ(TextUtil::Hash("Col.aaaB"), TextUtil::Hash("Col.aaba"));
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"FEText.Back", "Back"},
      {"FEText.Continue", "Continue"},
      {"Col.aaaB", "first of a pair"},
      {"Col.aaba", "second of a pair"},
      {"Text.Empty", ""},
      {"Text.Unicode",
       "Gr\xc3\xbc\xc3\x9f"
       "e"},
  };
  for (bool bBigEndian : {false, true}) {
    SCOPED_TRACE(bBigEndian ? "big-endian" : "little-endian");
    const std::vector<uint8_t> bytes = Written(entries, bBigEndian);
    // The byte-order word reads 1 or 0x01000000 in little-endian order.
    EXPECT_EQ(bBigEndian ? 0 : 1, bytes[0]);
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(bBigEndian, TextUtil::IsSwapped());
    for (const auto& [key, text] : entries) EXPECT_EQ(text, Found(key.c_str())) << key;
    EXPECT_EQ("<missing>", Found("FEText.Nothing"));
    // Twice, so that the second comes from the cache.
    EXPECT_EQ("Back", Found("FEText.Back"));
  }
}

TEST_F(TextTableTest, KeysOfRowsWithoutCollisionAreNotStored) {
  // The table holds one key of a colliding pair; the other key, absent,
  // has the same hash and so finds the same row.
  ASSERT_TRUE(Load(Written({{"Col.aaaB", "only one"}}, false)));
  EXPECT_EQ("only one", Found("Col.aaba"));
}

TEST_F(TextTableTest, TheLastCollisionRowOfAKeyWins) {
  // Two collision rows for the same key: made by hand from a written table
  // by renaming the second key of the pair to the first.
  std::vector<uint8_t> bytes = Written({{"Col.aaaB", "one"}, {"Col.aaba", "two"}}, false);
  const std::string raw(bytes.begin(), bytes.end());
  const size_t second = raw.find("Col.aaba");
  ASSERT_NE(std::string::npos, second);
  std::memcpy(bytes.data() + second, "Col.aaaB", 8);
  ASSERT_TRUE(Load(bytes));
  EXPECT_EQ("two", Found("Col.aaaB"));
  EXPECT_EQ("<missing>", Found("Col.aaba"));
}

TEST_F(TextTableTest, HostileTablesAreRefusedAndEveryKeyIsMissing) {
  const std::vector<uint8_t> good =
      Written({{"A.One", "one"}, {"A.Two", "two"}, {"Col.aaaB", "x"}, {"Col.aaba", "y"}}, false);
  // Blob offsets: head at 8; hash rows at blob offset 16 (file 24),
  // collision rows after the three hash rows (file 48).
  struct Case {
    const char* m_pWhat;
    size_t m_uAt;
    uint32_t m_uValue;
    size_t m_uLength;
  };
  const Case cases[] = {
      {"short file", 0, 0, 6},
      {"no byte-order word", 0, 7, 0},
      {"block larger than the file", 4, 0xFFFFFFF0u, 0},
      {"block smaller than its head", 4, 8, 0},
      {"hash rows past the block", 8 + 0, 0x20000000u, 0},
      {"hash row offset in the head", 8 + 4, 4, 0},
      {"collision rows past the block", 8 + 12, 0xFFFFFFF8u, 0},
      {"text offset past the block", 24 + 4, 0x7FFFFFFFu, 0},
      {"hash rows out of order", 24, 0xFFFFFFFFu, 0},
      {"collision key outside", 48, 3, 0},
      {"last string unterminated", 0, 0, good.size() - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pWhat);
    std::vector<uint8_t> bytes = good;
    if (c.m_uLength) {
      bytes.resize(c.m_uLength);
      if (c.m_uLength > 8) PutWord(bytes, 4, uint32_t(c.m_uLength - 8));
    } else {
      PutWord(bytes, c.m_uAt, c.m_uValue);
    }
    EXPECT_FALSE(Load(bytes));
    EXPECT_FALSE(TextUtil::IsLoaded());
    EXPECT_EQ("<missing>", Found("A.One"));
  }
  // A good table, a bad one: the good one is not kept either.
  ASSERT_TRUE(Load(good));
  EXPECT_FALSE(TextUtil::InitFromMemory(good.data(), 4, "truncated"));
  EXPECT_EQ("<missing>", Found("A.One"));
  // A missing file.
  EXPECT_EQ(0, TextUtil::Init("/nonexistent/AllTextEng.bin"));
}

TEST_F(TextTableTest, SourceEscapesKeepTheLineBreakEscapeForTheLayouts) {
  TextTable table;
  std::string error;
  ASSERT_TRUE(table.Parse("# comment\r\nA\tone\\ntwo\r\nB\tx\\ty\\\\z\n", error)) << error;
  ASSERT_TRUE(Load(table.Write(false)));
  // The line break stays backslash and n, which the text layouts break at
  // and never draw; a newline byte would be drawn as nothing.
  EXPECT_EQ("one\\ntwo", Found("A"));
  EXPECT_EQ("x\ty\\z", Found("B"));
}

TEST_F(TextTableTest, EmptyTableGivesEveryKeyAsMissing) {
  ASSERT_TRUE(Load(Written({}, false)));
  EXPECT_EQ("<missing>", Found("FEText.Back"));
}

TEST_F(TextTableTest, ReplaceFillsOnlyItsOwnPlaceholders) {
  const struct {
    const char* m_pText;
    const char* m_pResult;
  } cases[] = {
      {"%TeamName% wins", "Reds wins"},
      {"%TeamName% beat %TeamName%!", "Reds beat Reds!"},
      {"%PlobName% of %TeamName%", "%PlobName% of Reds"},
      {"100% sure, %TeamName%", "100% sure, Reds"},
      {"ends with %", "ends with %"},
      {"%TeamName", "%TeamName"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(c.m_pResult, TextUtil::Replace(XString(c.m_pText), "TeamName", "Reds").c_str()) << c.m_pText;
  // The inserted value is not scanned again.
  EXPECT_STREQ("%TeamName%", TextUtil::Replace(XString("%TeamName%"), "TeamName", "%TeamName%").c_str());
}

TEST_F(TextTableTest, GetTextPrefersThePcFormAndShowsMissingKeysAsThemselves) {
  ASSERT_TRUE(
      Load(Written({{"FEText.Quit", "Quit"}, {"PCFEText.Quit", "Quit to desktop"}, {"FEText.Back", "Back"}}, false)));
  EXPECT_STREQ("Quit to desktop", TextMan::GetText("FEText.Quit").c_str());
  EXPECT_STREQ("Back", TextMan::GetText("FEText.Back").c_str());
  EXPECT_STREQ("FEText.Nothing", TextMan::GetText("FEText.Nothing").c_str());
  EXPECT_STREQ("", TextMan::GetText("").c_str());
  EXPECT_STREQ("", TextMan::GetText(nullptr).c_str());
  // Keys too long for the "PC" buffer are still looked up as they are.
  const std::string longKey(TextMan::kMaxKeyLength + 10, 'k');
  EXPECT_STREQ(longKey.c_str(), TextMan::GetText(longKey.c_str()).c_str());
  TextUtil::Done();
  EXPECT_STREQ("FEText.Back", TextMan::GetText("FEText.Back").c_str());
}

// A key the table misses is shown as itself; the log names each such key
// of the table's families once, and nothing else that comes back as it is.
TEST_F(TextTableTest, AMissingKeyIsNamedInTheLogOnce) {
  // Logging up (left up for the tests after it when an earlier test set it
  // up) and warnings shown for the length of the test.
  const bool bWasUp = ZymIsLoggingInitialized();
  if (!bWasUp) ZymInitLogging();
  const uint32_t mask = ZymGetDebugOutEnableMask();
  ZymSetDebugOutEnableMask(~0u);
  const auto logged = [](const char* pText) {
    StdoutCapture capture;
    EXPECT_STREQ(pText, TextMan::GetText(pText).c_str());
    return capture.Take();
  };
  const std::string line = "TextMan: the text table has no text for the key \"FEText.Nothing\"";
  // Without a table every key is missing: that is no missing key.
  EXPECT_EQ(std::string::npos, logged("FEText.Nothing").find("TextMan:"));
  ASSERT_TRUE(Load(Written({{"FEText.Back", "Back"}}, false)));
  EXPECT_NE(std::string::npos, logged("FEText.Nothing").find(line));
  EXPECT_EQ(std::string::npos, logged("FEText.Nothing").find("TextMan:"));
  const struct {
    const char* m_pText;
    bool m_bNamed;
  } cases[] = {
      {"Net.Lobby.NoSuchLine", true},
      {"TUTText.Task9_9", true},
      {"Com.Fuse%d", true},
      // Names, numbers and texts the game passes through the lookup.
      {"Flimzo", false},
      {"1.5", false},
      {"Good shot +100", false},
      {"Text.", false},
      {"FEText.Two words", false},
      {"Network.Game", false},
  };
  for (const auto& c : cases) {
    const std::string got = logged(c.m_pText);
    EXPECT_EQ(c.m_bNamed, got.find(std::string("for the key \"") + c.m_pText + "\"") != std::string::npos)
        << c.m_pText << ": " << got;
    if (!c.m_bNamed) {
      EXPECT_EQ(std::string::npos, got.find("TextMan:")) << c.m_pText << ": " << got;
    }
  }
  // A key the table holds is never named.
  StdoutCapture capture;
  EXPECT_STREQ("Back", TextMan::GetText("FEText.Back").c_str());
  EXPECT_EQ(std::string::npos, capture.Take().find("TextMan:"));
  ZymSetDebugOutEnableMask(mask);
  if (!bWasUp) ZymCleanupLogging();
}

TEST_F(TextTableTest, ConsoleButtonReferencesBecomeKeyBindings) {
  ASSERT_TRUE(Load(Written({{"Text.ButtonCross", "{Cross}"},
                            {"Text.Icon.Left", "{Left}"},
                            {"Text.ButtonSquare", ""},
                            {"Help.Shoot", "Press {Cross} to shoot, {Cross} again to stop. {Left} walks."},
                            {"Help.Square", "Nothing {Square} here"}},
                           false)));
  ControlMappingItem::UpdateFullMappingString(ControlMappingItem::ShootActivate);
  const std::string shoot = ControlMappingItem::s_strFullMapping[ControlMappingItem::ShootActivate].c_str();
  ControlMappingItem::UpdateFullMappingString(ControlMappingItem::MoveLeft);
  const std::string left = ControlMappingItem::s_strFullMapping[ControlMappingItem::MoveLeft].c_str();
  ASSERT_EQ('[', shoot.front());
  const std::string expected = "Press " + shoot + " to shoot, " + shoot + " again to stop. " + left + " walks.";
  EXPECT_EQ(expected, TextMan::GetText("Help.Shoot").c_str());
  // An empty search text disables its slot.
  EXPECT_STREQ("Nothing {Square} here", TextMan::GetText("Help.Square").c_str());
  // The slots are filled once per run: a later table does not change them.
  ASSERT_TRUE(Load(Written({{"Text.ButtonCross", "<X>"}, {"Help.Shoot", "{Cross} and <X>"}}, false)));
  EXPECT_EQ(shoot + " and <X>", std::string(TextMan::GetText("Help.Shoot").c_str()));
}

TEST(TextManLanguageTest, PreferredLanguageCodeSelectsTheLanguage) {
  const struct {
    const char* m_pCode;
    uint32_t m_uLanguage;
  } codes[] = {
      {"en", TextMan::English}, {"fr", TextMan::French},     {"it", TextMan::Italian},    {"de", TextMan::German},
      {"es", TextMan::Spanish}, {"de-AT", TextMan::English}, {"en-GB", TextMan::English}, {"", TextMan::English},
      {"C", TextMan::English},  {"ja", TextMan::English},
  };
  for (const auto& c : codes) EXPECT_EQ(c.m_uLanguage, TextMan::LanguageFromCode(c.m_pCode)) << c.m_pCode;

  // The environment: LANGUAGE's first entry, else LC_ALL, LC_MESSAGES, LANG.
  struct Env {
    const char* m_pLanguage;
    const char* m_pAll;
    const char* m_pMessages;
    const char* m_pLang;
    const char* m_pCode;
  };
  const Env envs[] = {
      {"de:en", "fr_FR.UTF-8", nullptr, nullptr, "de"}, {"", "fr_FR.UTF-8", "it", nullptr, "fr-FR"},
      {nullptr, nullptr, "it_IT@euro", "es", "it-IT"},  {nullptr, nullptr, nullptr, "es.UTF-8", "es"},
      {nullptr, nullptr, nullptr, nullptr, ""},
  };
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[4];
  bool had[4];
  for (int i = 0; i < 4; ++i) {
    const char* pValue = std::getenv(names[i]);
    had[i] = pValue != nullptr;
    saved[i] = pValue ? pValue : "";
  }
  for (const Env& env : envs) {
    const char* values[] = {env.m_pLanguage, env.m_pAll, env.m_pMessages, env.m_pLang};
    for (int i = 0; i < 4; ++i) {
      if (values[i])
        setenv(names[i], values[i], 1);
      else
        unsetenv(names[i]);
    }
    EXPECT_STREQ(env.m_pCode, TextMan::PreferredLanguageCode().c_str());
  }
  setenv("LANGUAGE", "de", 1);
  {
    TextMan man;
    man.Initialize();
    EXPECT_EQ(uint32_t(TextMan::German), man.GetSystemLanguage());
    EXPECT_EQ(uint32_t(TextMan::German), man.GetCurrentLanguage());
  }
  for (int i = 0; i < 4; ++i) {
    if (had[i])
      setenv(names[i], saved[i].c_str(), 1);
    else
      unsetenv(names[i]);
  }
}

namespace {

// The tables of two languages under a folder that "data:" maps to, as the
// game lays them out.
class TextManFilesTest : public TextTableTest {
 protected:
  void SetUp() override {
    m_Dir = std::filesystem::temp_directory_path() / ("textman-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir / "LanguageBinaries");
    WriteTable("Eng", {{"FEText.Back", "Back"}});
    WriteTable("Ger", {{"FEText.Back",
                        "Zur\xc3\xbc"
                        "ck"}});
    m_pOld = ZymGetDefaultStorage();
    if (m_pOld) m_pOld->AddRef();
    m_pStorage = ZymCreate<XMultiStorage>();
    ZymPtr<IXStorage> pRoot(ZymCreate<XIPhoneStorage>());
    m_pStorage->AddStorage(pRoot);
    m_pStorage->InsertMappedPath("data", (m_Dir.string() + "/").c_str(), nullptr);
    ZymSetDefaultStorage(m_pStorage);
  }
  void TearDown() override {
    ZymSetDefaultStorage(m_pOld);
    if (m_pOld) m_pOld->Release();
    std::filesystem::remove_all(m_Dir);
    TextTableTest::TearDown();
  }
  void WriteTable(const char* pTag, const std::vector<std::pair<std::string, std::string>>& entries) {
    const std::vector<uint8_t> bytes = Written(entries, false);
    std::ofstream out(m_Dir / "LanguageBinaries" / (std::string("AllText") + pTag + ".bin"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  std::filesystem::path m_Dir;
  IXStorage* m_pOld = nullptr;
  ZymPtr<XMultiStorage> m_pStorage;
};

}  // namespace

TEST_F(TextManFilesTest, LanguagesSwitchTheirTables) {
  setenv("LANGUAGE", "de", 1);
  TextMan man;
  man.Initialize();
  unsetenv("LANGUAGE");
  EXPECT_EQ(1, man.LoadLanguageFile());
  EXPECT_STREQ(
      "Zur\xc3\xbc"
      "ck",
      TextMan::GetText("FEText.Back").c_str());
  EXPECT_EQ(1, man.SetLanguage(TextMan::English));
  EXPECT_STREQ("Back", TextMan::GetText("FEText.Back").c_str());
  // 11 and anything above 13 stand for the system language.
  for (uint32_t language : {11u, 14u, 200u}) {
    ASSERT_EQ(1, man.SetLanguage(TextMan::English));
    EXPECT_EQ(1, man.SetLanguage(language)) << language;
    EXPECT_EQ(uint32_t(TextMan::German), man.GetCurrentLanguage());
    EXPECT_STREQ(
        "Zur\xc3\xbc"
        "ck",
        TextMan::GetText("FEText.Back").c_str());
  }
  // A language without a table: SetLanguage fails and no table is held;
  // loading at start-up shows English instead.
  EXPECT_EQ(0, man.SetLanguage(TextMan::French));
  EXPECT_STREQ("FEText.Back", TextMan::GetText("FEText.Back").c_str());
  EXPECT_EQ(0, man.LoadLanguageFile());
  EXPECT_STREQ("Back", TextMan::GetText("FEText.Back").c_str());
  man.FreeLanguageFile();
  EXPECT_STREQ("FEText.Back", TextMan::GetText("FEText.Back").c_str());
}

// The areas above the front end switch the language and read texts through
// the front end's service: the text manager's own answers, and without one
// the fallback's.
TEST_F(TextManFilesTest, TheAreasAboveSwitchLanguagesThroughTheService) {
  FrontEndService& s = FrontEndService::Instance();
  FrontEndFallback fallback;
  ASSERT_EQ(nullptr, TextMan::c_pTheInstance);
  for (IFrontEnd* p : {static_cast<IFrontEnd*>(&s), static_cast<IFrontEnd*>(&fallback)}) {
    EXPECT_FALSE(p->HasTextManager());
    EXPECT_FALSE(p->SetLanguage(TextMan::English));
  }
  TextMan man;
  man.Initialize();
  EXPECT_TRUE(s.HasTextManager());
  EXPECT_TRUE(s.SetLanguage(TextMan::English));
  EXPECT_EQ(uint32_t(TextMan::English), s.GetLanguage());
  EXPECT_STREQ("Back", s.GetText("FEText.Back").c_str());
  // A language without a table is chosen but not loaded.
  EXPECT_FALSE(s.SetLanguage(TextMan::French));
  EXPECT_EQ(uint32_t(TextMan::French), s.GetLanguage());
  EXPECT_STREQ("FEText.Back", s.GetText("FEText.Back").c_str());
  man.FreeLanguageFile();
}
