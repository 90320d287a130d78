// The text keys the golf data and the speech-bank table name have English
// texts: a key the string table lacks is drawn as the key itself, so the
// audio options showed "FEText.English" and the golfer screens
// "FEText.Shop.DriverTimber". The keys are read from the project's own text
// files as they stand (the tokens that name texts) and looked up in the
// English source the string table is made from, "PC" + key first, then
// the key, as the game looks them up.
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RuvaCatalogueTestSupport.h"
#include "TestDataPaths.h"
#include "sound/SoundMan.h"

namespace {

std::map<std::string, std::string> EnglishTable() {
  std::map<std::string, std::string> table;
  std::ifstream in(std::string(ZYM_LANGUAGE_DATA_DIR) + "/AllTextEng.txt", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    table[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return table;
}

bool HasText(const std::map<std::string, std::string>& table, const std::string& key) {
  auto it = table.find("PC" + key);
  if (it == table.end()) it = table.find(key);
  return it != table.end() && !it->second.empty();
}

// The values of "<token> = <value>" lines of a project text file.
std::vector<std::string> TokenValues(const char* pFile, const std::set<std::string>& tokens) {
  std::vector<std::string> values;
  std::istringstream in(ruvatest::ReadText(pFile));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find(" = ");
    if (eq == std::string::npos) continue;
    std::string token = line.substr(0, eq);
    const size_t start = token.find_first_not_of(" \t");
    if (start == std::string::npos || !tokens.count(token.substr(start))) continue;
    values.push_back(line.substr(eq + 3));
  }
  return values;
}

TEST(EnglishTextKeys, TheGolfDataAndTheSpeechBanksNameKeysWithEnglishTexts) {
  const std::map<std::string, std::string> table = EnglishTable();
  ASSERT_GT(table.size(), 1000u);
  struct Source {
    const char* file;
    std::set<std::string> tokens;
    size_t least;
  };
  // Every course file names the same five texts.
  const std::set<std::string> course = {"CourseName", "CourseDescription", "CourseSingleHoleDesc",
                                        "CourseRandomHoleDesc", "CourseRangeHoleDesc"};
  const Source sources[] = {
      {"ShopItems.txt", {"ItemName", "ItemDesc"}, 2 * 46},
      {"Clubs.txt", {"Name"}, 20},
      {"RuvaChallenges.txt", {"ChallengeNameID", "DetailTextID"}, 40},
      {"Course_1_Data.txt", course, 5},
      {"Course_2_Data.txt", course, 5},
      {"Course_3_Data.txt", course, 5},
      {"Course_4_Data.txt", course, 5},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.file);
    const std::vector<std::string> keys = TokenValues(source.file, source.tokens);
    EXPECT_GE(keys.size(), source.least);
    for (const std::string& key : keys) EXPECT_TRUE(HasText(table, key)) << key;
  }
  const char* const* pSpeech = SoundMan::GetSpeechTextArray();
  for (uint32_t bank = 0; bank < SoundMan::kNumSpeechBanks; ++bank)
    EXPECT_TRUE(HasText(table, pSpeech[bank])) << pSpeech[bank];
}

}  // namespace
