/*
 * Checks how CommonGameData turns token text into its mission mapping, badge and watch tables. A
 * test gives texts by file id; Load packs them into one buffer for the ParserMan singleton, and
 * the Setup calls on m_data read them from there, so Load has to come first. Small made-up texts
 * cover defaults, order, caps and excess entries, and the last test runs the project's own files
 * along the same path.
 */
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameDataTestSupport.h"
#include "RuvaCatalogueTestSupport.h"
#include "TestDataPaths.h"
#include "core/ParserMan.h"
#include "data/CommonGameData.h"

namespace {

// Packs texts by file id in the layout of the packed text data: the count,
// then an (offset, size) pair per id, then the texts.
std::string Pack(const std::map<uint32_t, std::string>& texts) {
  // Writes the low byte first whatever the machine's byte order: 300 becomes 2C 01 00 00.
  auto put = [](std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
  };
  std::string header, data;
  put(header, kNumTxtFiles);
  // Ids without a text still get a pair, of size 0, because a pair's position is its id. Offsets
  // count from the end of the header. With only id 8 given, 5 bytes long, ids 0 to 7 get (0, 0),
  // id 8 gets (0, 5) and the ids after it (5, 0).
  for (uint32_t id = 0; id < kNumTxtFiles; ++id) {
    auto it = texts.find(id);
    std::string text = it == texts.end() ? std::string() : it->second;
    put(header, uint32_t(data.size()));
    put(header, uint32_t(text.size()));
    data += text;
  }
  return header + data;
}

class CommonGameDataTest : public testing::Test {
 protected:
  void SetUp() override {
    gamedatatest::StartGameData();
    m_pParser = ZymCreate<ParserMan>();
    ASSERT_EQ(ParserMan::c_pTheInstance, m_pParser.Get());
  }
  void TearDown() override {
    // Dropping this pointer must end the parser; a reference still held elsewhere would leave the
    // instance set and fail here.
    m_pParser = nullptr;
    EXPECT_EQ(ParserMan::c_pTheInstance, nullptr);
  }
  void Load(const std::map<uint32_t, std::string>& texts) {
    std::string packed = Pack(texts);
    ASSERT_EQ(ZYM_OK,
              m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
  }

  ZymPtr<ParserMan> m_pParser;
  CommonGameData m_data;
};

using ruvatest::Str;

TEST_F(CommonGameDataTest, FileIdsNameTheCatalogueFiles) {
  EXPECT_STREQ(kTxtFilenames[CommonGameData::kMissionMappingsFileId], "Scripts/MissionMappings.txt");
  EXPECT_STREQ(kTxtFilenames[CommonGameData::kBadgesFileId], "Badges.txt");
  EXPECT_STREQ(kTxtFilenames[CommonGameData::kWatchesFileId], "Watches.txt");
}

TEST_F(CommonGameDataTest, MissionMappingsDefaultToIdentity) {
  // An empty map gives every file a size of 0, so the tables show their defaults alone.
  Load({});
  m_data.SetupMissionMappings();
  struct {
    const uint8_t* table;
    uint32_t size;
  } tables[] = {{m_data.m_PuzzleMissionMapping, 30},
                {m_data.m_CampaignMissionMapping, 35},
                {m_data.m_TimeAttackMissionMapping, 10},
                {m_data.m_WarZoneMissionMapping, 31}};
  for (auto& t : tables)
    for (uint32_t i = 0; i < t.size; ++i) EXPECT_EQ(t.table[i], i + 1);
  // War-zone position 0 plays "Warzone1.mss".
  char name[32];
  std::snprintf(name, sizeof(name), "Warzone%d.mss", m_data.m_WarZoneMissionMapping[0]);
  EXPECT_STREQ(name, "Warzone1.mss");
}

TEST_F(CommonGameDataTest, MissionMappingLinesReplaceEntriesInOrder) {
  // Each token fills its own table from entry 0, so the lines of one token do not shift the
  // position of another. The line with the leading slash must be skipped: the first war-zone entry
  // is expected to be 100, not 9.
  std::string text = "Campaign = 7\r\nCampaign = 3\r\nPuzzle = 300\r\n/WarZone = 9\r\nTimeAttack = 4\r\n";
  // More lines than the war-zone table holds: the excess is dropped.
  for (uint32_t i = 0; i < 40; ++i) text += "WarZone = " + std::to_string(100 + i) + "\r\n";
  Load({{8, text}});
  m_data.SetupMissionMappings();
  EXPECT_EQ(m_data.m_CampaignMissionMapping[0], 7);
  EXPECT_EQ(m_data.m_CampaignMissionMapping[1], 3);
  EXPECT_EQ(m_data.m_CampaignMissionMapping[2], 3);  // the default of entry 2
  EXPECT_EQ(m_data.m_CampaignMissionMapping[34], 35);
  // Entries are single bytes, so 300 keeps only its low eight bits, 44.
  EXPECT_EQ(m_data.m_PuzzleMissionMapping[0], 300 & 0xFF);
  EXPECT_EQ(m_data.m_PuzzleMissionMapping[1], 2);
  EXPECT_EQ(m_data.m_TimeAttackMissionMapping[0], 4);
  EXPECT_EQ(m_data.m_TimeAttackMissionMapping[9], 10);
  // Of the values 100 to 139, the table of 31 keeps 100 to 130.
  for (uint32_t i = 0; i < CommonGameData::kNumWarZoneMissions; ++i)
    EXPECT_EQ(m_data.m_WarZoneMissionMapping[i], 100 + i);
}

TEST_F(CommonGameDataTest, BadgesReadInOrderWithShotVariationsCapped) {
  // Each Name line starts the next badge, and the tokens after it may come in either order, as B0
  // and B1 show for Luck and ShotVariations.
  Load({{242,
         "Name = B0\r\nDescription = D0\r\nResource = R0\r\nLuck = 5\r\nShotVariations = 45\r\n"
         "Name = B1\r\nShotVariations = 30\r\nLuck = 6\r\n"
         "Name = B2\r\nShotVariations = 7\r\n"
         "Name = B3\r\nShotVariations = -1\r\n"}});
  m_data.SetupBadgeInfo();
  // 45 is cut to the cap of 30, while 30 and 7 pass unchanged and -1 also ends at 30. B2 and B3
  // give no Luck, which leaves it 0.
  struct {
    const char* name;
    uint32_t luck, shots;
  } expected[] = {{"B0", 5, 30}, {"B1", 6, 30}, {"B2", 0, 7}, {"B3", 0, 30}};
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Str(m_data.GetBadgeInfo(i).m_Name), expected[i].name);
    EXPECT_EQ(m_data.GetBadgeInfo(i).m_nLuck, expected[i].luck);
    EXPECT_EQ(m_data.GetBadgeInfo(i).m_nShotVariations, expected[i].shots);
  }
  EXPECT_EQ(Str(m_data.GetBadgeInfo(0).m_Description), "D0");
  EXPECT_EQ(Str(m_data.GetBadgeInfo(0).m_Resource), "R0");
  EXPECT_EQ(Str(m_data.GetBadgeInfo(1).m_Description), "");
  for (uint32_t i = 4; i < CommonGameData::kNumBadges; ++i) {
    const CommonGameData::BadgeInfo& b = m_data.GetBadgeInfo(i);
    EXPECT_TRUE(b.m_Name.IsEmpty() && b.m_Description.IsEmpty() && b.m_Resource.IsEmpty());
    EXPECT_EQ(b.m_nLuck, 0u);
    EXPECT_EQ(b.m_nShotVariations, 0u);
  }
}

TEST_F(CommonGameDataTest, ExtraBadgesAndWatchesAreDropped) {
  std::string badges, watches;
  // The numbers differ per entry, so a late one written over an earlier slot would show: badge 10
  // must still have luck 10, and watch 9 a duration of 90.
  for (uint32_t i = 0; i < 15; ++i) {
    badges += "Name = B" + std::to_string(i) + "\r\nLuck = " + std::to_string(i) + "\r\n";
    watches += "Name = W" + std::to_string(i) + "\r\nDuration = " + std::to_string(i * 10) + "\r\n";
  }
  Load({{242, badges}, {243, watches}});
  m_data.SetupBadgeInfo();
  m_data.SetupWatchInfo();
  EXPECT_EQ(Str(m_data.GetBadgeInfo(10).m_Name), "B10");
  EXPECT_EQ(m_data.GetBadgeInfo(10).m_nLuck, 10u);
  EXPECT_EQ(Str(m_data.GetWatchInfo(9).m_Name), "W9");
  EXPECT_EQ(m_data.GetWatchInfo(9).m_nDuration, 90u);
  EXPECT_DEATH(m_data.GetBadgeInfo(CommonGameData::kNumBadges), "");
  EXPECT_DEATH(m_data.GetWatchInfo(CommonGameData::kNumWatches), "");
}

TEST_F(CommonGameDataTest, MissingWatchFileLeavesWatchesEmpty) {
  // The first read has to store something, or the check after the reload could pass without any
  // clearing.
  Load({{243, "Name = W0\r\nDuration = 9\r\n"}});
  m_data.SetupWatchInfo();
  EXPECT_EQ(m_data.GetWatchInfo(0).m_nDuration, 9u);
  // A reload without the file clears what the last read stored.
  Load({});
  m_data.SetupWatchInfo();
  for (uint32_t i = 0; i < CommonGameData::kNumWatches; ++i) {
    const CommonGameData::WatchInfo& w = m_data.GetWatchInfo(i);
    EXPECT_TRUE(w.m_Name.IsEmpty() && w.m_Description.IsEmpty() && w.m_Resource.IsEmpty());
    EXPECT_EQ(w.m_nDuration, 0u);
  }
}

// Binary mode keeps the CR LF pairs that the caller checks. A file that can't be opened gives an
// empty string, which the caller reports by name.
std::string ReadText(const char* pName) {
  std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/" + pName, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game's own catalogue files: CR LF lines, every badge and watch filled,
// and each mission table a reordering of its script numbers.
TEST_F(CommonGameDataTest, ProjectCatalogueFilesFillEveryEntry) {
  std::map<uint32_t, std::string> texts;
  for (int32_t id :
       {CommonGameData::kMissionMappingsFileId, CommonGameData::kBadgesFileId, CommonGameData::kWatchesFileId}) {
    texts[uint32_t(id)] = ReadText(kTxtFilenames[id]);
    const std::string& t = texts[uint32_t(id)];
    ASSERT_FALSE(t.empty()) << kTxtFilenames[id];
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '\n') {
        ASSERT_TRUE(i > 0 && t[i - 1] == '\r') << kTxtFilenames[id];
      }
    }
  }
  Load(texts);
  m_data.SetupMissionMappings();
  m_data.SetupBadgeInfo();
  m_data.SetupWatchInfo();
  for (uint32_t i = 0; i < CommonGameData::kNumBadges; ++i) {
    const CommonGameData::BadgeInfo& b = m_data.GetBadgeInfo(i);
    EXPECT_FALSE(b.m_Name.IsEmpty() || b.m_Description.IsEmpty() || b.m_Resource.IsEmpty()) << i;
    EXPECT_GT(b.m_nShotVariations, 0u);
  }
  for (uint32_t i = 0; i < CommonGameData::kNumWatches; ++i) {
    const CommonGameData::WatchInfo& w = m_data.GetWatchInfo(i);
    EXPECT_FALSE(w.m_Name.IsEmpty() || w.m_Description.IsEmpty() || w.m_Resource.IsEmpty()) << i;
    EXPECT_GT(w.m_nDuration, 0u);
  }
  struct {
    const uint8_t* table;
    uint32_t size;
  } tables[] = {{m_data.m_PuzzleMissionMapping, 30},
                {m_data.m_CampaignMissionMapping, 35},
                {m_data.m_TimeAttackMissionMapping, 10},
                {m_data.m_WarZoneMissionMapping, 31}};
  for (auto& t : tables) {
    // The extra slot lets a script number index its own counter directly, with slot 0 unused. The
    // range checks come before the count so that a bad value can't index outside the vector.
    std::vector<int> seen(t.size + 1, 0);
    for (uint32_t i = 0; i < t.size; ++i) {
      ASSERT_GE(t.table[i], 1);
      ASSERT_LE(t.table[i], t.size);
      ++seen[t.table[i]];
    }
    // A repeat, such as 5 twice, gives counter 5 a 2 and leaves some other number at 0, so repeats
    // and gaps both fail.
    for (uint32_t n = 1; n <= t.size; ++n) EXPECT_EQ(seen[n], 1) << n;
  }
}

}  // namespace
