// The text keys the golf data, the speech-bank table, the team items, the
// utility panel, the survival bonuses and the front-end layouts name have
// English texts: a key the string table lacks is drawn as the key
// itself, so the audio options showed "FEText.English", the golfer screens
// "FEText.Shop.DriverTimber", each hole's fly-over "FEText.Hole.England01Intro1"
// and the team editor "FEText.Hat1". The keys are read from the project's own
// text files as they stand (the tokens that name texts) and from the item
// tables as the game holds them, and looked up in the English source the
// string table is made from, "PC" + key first, then the key, as the game
// looks them up.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RuvaCatalogueTestSupport.h"
#include "TestDataPaths.h"
#include "data/RuvaScores.h"
#include "hud/PanelHud.h"
#include "profile/Shop.h"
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

// Each course's 23 holes (18 and its five challenge holes) show two help
// texts as the fly-over ends, named by the hole file's intro block.
TEST(EnglishTextKeys, EveryHoleIntroductionHasEnglishTexts) {
  const std::map<std::string, std::string> table = EnglishTable();
  std::set<std::string> seen;
  for (uint32_t course = 1; course <= 4; ++course) {
    for (uint32_t hole = 1; hole <= 23; ++hole) {
      const std::string file = "Course_" + std::to_string(course) + "_Hole_" + std::to_string(hole) + ".txt";
      SCOPED_TRACE(file);
      const std::vector<std::string> keys = TokenValues(file.c_str(), {"InfoText"});
      EXPECT_EQ(2u, keys.size());
      for (const std::string& key : keys) {
        EXPECT_TRUE(HasText(table, key)) << key;
        EXPECT_TRUE(seen.insert(key).second) << key << " is named by two holes";
      }
    }
  }
}

// The team editor offers the item tables' rows by their names: skins, hats,
// speech banks, forts, gravestones, health bars, dances, titles and the rest.
TEST(EnglishTextKeys, EveryTeamItemHasAnEnglishName) {
  const std::map<std::string, std::string> table = EnglishTable();
  uint32_t named = 0;
  for (uint32_t t = 0; t < Shop::kNumTables; ++t) {
    uint32_t count = 0;
    const Shop::ShopItem* pRows = Shop::GetTable(t, &count);
    ASSERT_NE(nullptr, pRows) << "table " << t;
    for (uint32_t i = 0; i < count; ++i) {
      if (!pRows[i].name) continue;
      ++named;
      EXPECT_TRUE(HasText(table, pRows[i].name)) << "table " << t << " row " << i << ": " << pRows[i].name;
    }
  }
  // The tables were read: all but their one empty row name an item.
  EXPECT_GT(named, 300u);
}

// The keys the game's own tables hold: the utility panel's weapon names and
// the survival tally's bonuses; and every key a front-end layout file names
// as a value ("Title=FEText.Lobby"), which the screen draws as it stands
// when the table lacks it.
TEST(EnglishTextKeys, ThePanelTheBonusesAndTheScreenLayoutsNameKeysWithEnglishTexts) {
  const std::map<std::string, std::string> table = EnglishTable();
  for (uint32_t i = 0; i < PanelHud::kNumEntries; ++i)
    EXPECT_TRUE(HasText(table, PanelHud::c_Entries[i].m_pNameKey)) << "panel entry " << i;
  for (uint32_t i = 0; i < RuvaScores::kNumBonusTypes; ++i)
    EXPECT_TRUE(HasText(table, RuvaScores::GetBonusName(i).c_str())) << "bonus " << i;
  uint32_t files = 0, keys = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZYM_TEXT_DATA_DIR) + "/FrontEnd")) {
    if (entry.path().extension() != ".txt") continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string value = line.substr(eq + 1);
      if (value.rfind("FEText.", 0) != 0 && value.rfind("Text.", 0) != 0) continue;
      if (value.find_first_of(" \t%") != std::string::npos) continue;
      ++keys;
      EXPECT_TRUE(HasText(table, value)) << entry.path().filename().string() << ": " << value;
    }
  }
  EXPECT_GT(files, 10u);
  EXPECT_GT(keys, 10u);
}

// Letters only, in lower case: "Keepie-Uppies" and "Keepie Uppies" match.
std::string Letters(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (std::isalpha(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Each challenge trophy's name and locked description name the challenge
// that wins it, as the challenge menu names it: the chip-in trophy was
// listed as a "Survivor Trophy" for a challenge the game does not have.
TEST(EnglishTextKeys, EachChallengeTrophyNamesItsChallenge) {
  const std::map<std::string, std::string> table = EnglishTable();
  struct Case {
    const char* m_pTrophy;
    const char* m_pLocked;
    const char* m_pChallenge;
  } cases[] = {
      {"FEText.SkillShotTrophy", "FEText.SkillShotLocked", "FEText.SkillShot"},
      {"FEText.TimeAttackTrophy", "FEText.TimeAttackLocked", "FEText.TimeAttack"},
      {"FEText.SurvivorTrophy", "FEText.SurvivorLocked", "FEText.ChipIn"},
      {"FEText.TargetsTrophy", "FEText.TargetsLocked", "FEText.Targets"},
      {"FEText.KeepUpsTrophy", "FEText.KeepUpsLocked", "FEText.KeepieUppies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pTrophy);
    ASSERT_TRUE(table.count(c.m_pChallenge));
    std::string challenge = Letters(table.at(c.m_pChallenge));
    // "every target challenge" names the Targets challenge too.
    if (!challenge.empty() && challenge.back() == 's') challenge.pop_back();
    ASSERT_FALSE(challenge.empty());
    EXPECT_NE(std::string::npos, Letters(table.count(c.m_pTrophy) ? table.at(c.m_pTrophy) : "").find(challenge));
    EXPECT_NE(std::string::npos, Letters(table.count(c.m_pLocked) ? table.at(c.m_pLocked) : "").find(challenge));
  }
}

}  // namespace
