// The stall display's text in the running game's port, with the English
// table (data/language/AllTextEng.txt, written by the project's table
// writer) loaded: each waiting state's key gives its English line, and a
// statistics board's stall names the board where the line says "%STAT%"
// and no clan (the player has none) where it or the board's name says
// "%CLAN%".
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "TextTable.h"
#include "frontend/TextMan.h"
#include "match/WiFiGameMachine.h"
#include "match/WiFiGameSessionPort.h"
#include "match/WiFiStats.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The English line of a key, read straight from the table's source text
// ("key<TAB>text" lines): the expectation does not go through the reader
// under test.
std::string SourceLine(const std::string& source, const std::string& key) {
  std::istringstream in(source);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '\t')
      return line.substr(key.size() + 1);
  }
  return "";
}

// Every occurrence replaced: a board's name may hold "%CLAN%" itself.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

class WiFiStallTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Source = ReadFile(std::string(ZYM_TEST_SOURCE_DIR) + "/../data/language/AllTextEng.txt");
    ASSERT_FALSE(m_Source.empty());
    TextTable table;
    std::string error;
    ASSERT_TRUE(table.Parse(m_Source, error)) << error;
    const std::vector<uint8_t> bytes = table.Write(false);
    ASSERT_EQ(1, TextUtil::InitFromMemory(bytes.data(), bytes.size(), "English table"));
  }
  std::string m_Source;
};

TEST_F(WiFiStallTextTest, EachWaitShowsItsEnglishLine) {
  struct Case {
    const char* m_pKey;
    uint32_t m_uColour;
  };
  const Case cases[] = {
      {WiFiGame::Stall::kOtherPlayers, WiFiGame::Stall::kMagenta},
      {WiFiGame::Stall::kOtherPlayers, WiFiGame::Stall::kGreen},
      {WiFiGame::Stall::kStatsData1, WiFiGame::Stall::kWhite},
  };
  for (const Case& c : cases) {
    WiFiGame::Stall stall;
    stall.Arm(1000, c.m_pKey, c.m_uColour);
    const std::string expected = SourceLine(m_Source, c.m_pKey);
    ASSERT_FALSE(expected.empty()) << c.m_pKey;
    EXPECT_EQ(expected, std::string(WiFiGameSessionPort::StallText(stall).c_str())) << c.m_pKey;
  }
}

TEST_F(WiFiStallTextTest, AStatisticsStallNamesTheBoardAndNoClan) {
  const std::string line = SourceLine(m_Source, WiFiGame::Stall::kStatsData2);
  ASSERT_NE(line.find("%STAT%"), std::string::npos);
  ASSERT_NE(line.find("%CLAN%"), std::string::npos);
  for (int32_t board : {1, 2, 3, 6}) {
    const std::string name = SourceLine(m_Source, WiFiStats::GetBoardName((WiFiStats::eBoard)board));
    ASSERT_FALSE(name.empty()) << board;
    WiFiGame::Stall stall;
    stall.Arm(1000, WiFiGame::Stall::kOtherPlayers, WiFiGame::Stall::kWhite);
    stall.StatStall(board);
    const std::string shown = WiFiGameSessionPort::StallText(stall).c_str();
    EXPECT_EQ(Replace(Replace(line, "%STAT%", name), "%CLAN%", ""), shown) << board;
    EXPECT_EQ(std::string::npos, shown.find('%')) << shown;
  }
}

}  // namespace
