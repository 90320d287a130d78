// The golf catalogues as parts of the common game data: built by
// Initialise from the project's text data, used by the golf set-ups (course
// folder, hole level, challenges, golf utilities) and read by the golf
// rules and the profile store.
#include <memory>
#include <string>

#include "CommonGameDataTestSupport.h"
#include "RuvaCatalogueTestSupport.h"
#include "data/PickupDataCon.h"
#include "data/PickupDataCource.h"
#include "data/PickupDataHole.h"
#include "data/PickupDataPick.h"
#include "profile/UserProfileMan.h"

namespace {

using cgdtest::g_services;
using cgdtest::GameDataFixture;
using cgdtest::NewTeam;
using ruvatest::Str;

// The value of the first "<token> = value" line of a text, read
// independently of the token parser.
std::string TokenValue(const std::string& text, const std::string& token) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string head = token + " = ";
    if (line.compare(0, head.size(), head) == 0) return line.substr(head.size());
    pos = end + 1;
  }
  return std::string();
}

std::string CourseText(uint32_t course) {
  return ruvatest::ReadText(("Course_" + std::to_string(course + 1) + "_Data.txt").c_str());
}
std::string HoleText(uint32_t course, uint32_t hole) {
  return ruvatest::ReadText(
      ("Course_" + std::to_string(course + 1) + "_Hole_" + std::to_string(hole + 1) + ".txt").c_str());
}

class CommonGameDataCataloguesTest : public GameDataFixture {
 protected:
  // Every project text file as the packed text data holds it.
  std::map<uint32_t, std::string> ProjectTexts() {
    std::map<uint32_t, std::string> texts;
    for (uint32_t id = 0; id < kNumTxtFiles; ++id) {
      if (!kTxtFilenames[id]) continue;
      std::string text = ruvatest::ReadText(kTxtFilenames[id]);
      if (!text.empty()) texts[id] = text;
    }
    return texts;
  }
  // Initialise over the project's data; returns what it printed.
  std::string InitialiseWithProjectData() {
    m_texts = ProjectTexts();
    LoadTexts(m_texts);
    testing::internal::CaptureStdout();
    Data().Initialise(13);
    return testing::internal::GetCapturedStdout();
  }

  std::map<uint32_t, std::string> m_texts;
};

TEST_F(CommonGameDataCataloguesTest, InitialiseBuildsEveryCatalogueFromTheProjectData) {
  const std::string out = InitialiseWithProjectData();
  ASSERT_GE(m_texts.size(), 100u) << "the project's text files";

  // Courses: the files' folders in course order, every hole with a level.
  const char* const folders[] = {"England", "Funfair", "Graveyard", "PirateCave"};
  for (uint32_t c = 0; c < CommonGameData::kNumCourses; ++c) {
    SCOPED_TRACE(c);
    const CommonGameData::CourseInfo* pCourse = Data().GetCourseInfo(c);
    EXPECT_EQ(pCourse->m_CourseIndex, c + 1);
    EXPECT_EQ(Str(pCourse->m_CourseFolder), folders[c]);
    EXPECT_EQ(Str(pCourse->m_CourseFolder), TokenValue(CourseText(c), "CourseFolder"));
    for (uint32_t h = 0; h < CommonGameData::kNumHoleSlots; ++h) {
      EXPECT_EQ(Str(pCourse->m_Level[h]), TokenValue(HoleText(c, h), "Level")) << h;
      EXPECT_EQ(Data().GetHolePar(c, h), uint32_t(std::stoul(TokenValue(HoleText(c, h), "Par")))) << h;
    }
  }

  // Shop: the first item as the file gives it, and an item for every golf
  // utility.
  const std::string& shop = m_texts.at(uint32_t(CommonGameData::kShopItemsFileId));
  EXPECT_EQ(Data().GetShopItemInfo(0)->m_GlobalItemID, uint32_t(std::stoul(TokenValue(shop, "GlobalItemID"))));
  for (uint32_t u = 0; u < CommonGameData::kNumRuvaUtilities; ++u) {
    const CommonGameData::ShopItemInfo* pItem = Data().GetRuvaUtilityItem(u);
    ASSERT_NE(pItem, nullptr) << u;
    EXPECT_EQ(pItem->m_ItemType, uint32_t(CommonGameData::kShopItem_RuvaUtility));
  }

  // Challenges: the first record as the file gives it (1-based there).
  const std::string& challenges = m_texts.at(uint32_t(CommonGameData::kRuvaChallengesFileId));
  const CommonGameData::RuvaChallengeInfo* pFirst = Data().GetRuvaChallengeInfo(0);
  ASSERT_FALSE(pFirst->IsEmpty());
  EXPECT_EQ(pFirst->m_ChallengeCourse + 1u, std::stoul(TokenValue(challenges, "ChallengeCourse")));
  EXPECT_EQ(pFirst->m_ChallengeHole + 1u, std::stoul(TokenValue(challenges, "ChallengeHole")));
  EXPECT_EQ(pFirst->m_ChallengeType, std::stoul(TokenValue(challenges, "ChallengeType")));

  // Club tweaks, badges, watches and mission mappings.
  const std::string& clubs = m_texts.at(uint32_t(CommonGameData::kClubsFileId));
  EXPECT_EQ(Str(Data().GetClubTweakModifiers(0, 0).m_Name), TokenValue(clubs, "Name"));
  EXPECT_FALSE(Data().GetClubTweakModifiers(3, 4).m_Name.IsEmpty());
  EXPECT_FALSE(Data().GetBadgeInfo(CommonGameData::kNumBadges - 1).m_Name.IsEmpty());
  EXPECT_FALSE(Data().GetWatchInfo(CommonGameData::kNumWatches - 1).m_Name.IsEmpty());
  EXPECT_NE(Data().m_CampaignMissionMapping[0], 0);

  // The course passes report; the shop's items are read without a line
  // each.
  EXPECT_NE(out.find("CommonGameData::SetupCourseInfo course"), std::string::npos);
  EXPECT_EQ(out.find("GlobalItemID:"), std::string::npos);
  EXPECT_EQ(out.find("ItemName:"), std::string::npos);
  EXPECT_EQ(out.find("not setup"), std::string::npos);
}

TEST_F(CommonGameDataCataloguesTest, GolfGamesLoadTheCoursesFolderAndHoleLevel) {
  InitialiseWithProjectData();
  ZymPtr<TeamData> golfers[1] = {NewTeam("Ann")};
  struct Case {
    uint32_t course, hole;
  };
  const Case cases[] = {{0, 0}, {1, 4}, {2, 17}, {3, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.course);
    const std::string expected =
        TokenValue(CourseText(c.course), "CourseFolder") + "/" + TokenValue(HoleText(c.course, c.hole), "Level");
    Data().SetupRuvaGame(0, c.course, c.hole, golfers, 1);
    EXPECT_EQ(Str(CommonGameData::GetLandRefData()->GetLandscapeFile()), expected);
    EXPECT_EQ(CommonGameData::GetTheme(), 13 + c.course);
    Data().SetupCustomRuvaGame(c.course, c.hole, c.hole, true, golfers, 1);
    EXPECT_EQ(Str(CommonGameData::GetLandRefData()->GetLandscapeFile()), expected);
  }
}

TEST_F(CommonGameDataCataloguesTest, ChallengesAreFoundPastEmptyRecords) {
  // Records 0 to 2 empty, record 3 a keepie-uppies challenge on course 2's
  // hole 19 after course 1's hole 6.
  CommonGameData::RuvaChallengeInfo* pChallenge = Data().GetRuvaChallengeInfo(3);
  pChallenge->m_ChallengeType = CommonGameData::kChallenge_KeepUps;
  pChallenge->m_ChallengeCourse = 2;
  pChallenge->m_ChallengeHole = 19;
  pChallenge->m_PrerequisiteCourse = 1;
  pChallenge->m_PrerequisiteHole = 6;
  ASSERT_TRUE(Data().GetRuvaChallengeInfo(0)->IsEmpty());

  // The hole before the challenge hole is the challenge's prerequisite.
  Data().SetupRuvaGame(0, 2, 19, nullptr, 0);
  const std::vector<std::pair<uint32_t, uint32_t>> acknowledged = {{1, 6}, {1, 6}};
  EXPECT_EQ(g_services.m_acknowledged, acknowledged);

  Data().SetupRuvaGame(1, 0, 7, nullptr, 0);
  Data().SetupRuvaChallenge(3);
  EXPECT_EQ(CommonGameData::GetRuvaGameType(), 7u);
  EXPECT_EQ(CommonGameData::GetCurrentCourse(), 2u);
  EXPECT_EQ(CommonGameData::GetCurrentHole(), 19u);
  EXPECT_EQ(Str(CommonGameData::GetLandRefData()->GetLandscapeFile()), "Graveyard/H19.lev");
  EXPECT_EQ(CommonGameData::GetPreChallengeCourse(), 0);
  EXPECT_EQ(CommonGameData::GetPreChallengeHole(), 7);
}

// The golf bag a set-up fills agrees with the unlock rules of a separate
// catalogue read from the same files, and with the shop file's own
// prerequisites: the watch is free, the blast shot opens with course 1's
// hole 6, the others with holes not played.
TEST_F(CommonGameDataCataloguesTest, GolfBagFollowsTheCataloguesUnlockRules) {
  InitialiseWithProjectData();
  g_services.m_finished.insert({0, 5});
  auto pRules = std::make_unique<RuvaScores>();
  testing::internal::CaptureStdout();
  pRules->SetupCourseInfoP1();
  pRules->SetupCourseInfoP2();
  pRules->SetupCourseInfoP3();
  pRules->SetupShopInfo();
  pRules->SetupRuvaChallengeInfo();
  testing::internal::GetCapturedStdout();

  ZymPtr<TeamData> golfers[1] = {NewTeam("Ann")};
  Data().SetupRuvaGame(0, 0, 3, golfers, 1);
  ASSERT_EQ(golfers[0]->m_UtilitySlots.GetCount(), 6u);
  const uint8_t expected[] = {0, 1, 7, 7, 7, 7};
  for (uint32_t u = 0; u < CommonGameData::kNumRuvaUtilities; ++u) {
    SCOPED_TRACE(u);
    EXPECT_EQ(golfers[0]->m_UtilitySlots[u], expected[u]);
    EXPECT_EQ(golfers[0]->m_UtilitySlots[u], pRules->ValidateRuvaUtilityUnlocked(u));
    uint32_t costA = 0, costB = 0;
    const uint32_t id = Data().GetRuvaUtilityItem(u)->m_GlobalItemID;
    EXPECT_EQ(Data().GetItemUnlockStatus(id, costA, false), pRules->GetItemUnlockStatus(id, costB, false));
    EXPECT_EQ(costA, costB);
  }
}

TEST_F(CommonGameDataCataloguesTest, GolfRulesAndTheProfileStoreSeeTheGameAndTheCatalogues) {
  InitialiseWithProjectData();
  ZymPtr<TeamData> golfers[1] = {NewTeam("Ann")};
  Data().SetupRuvaGame(CommonGameData::kRuvaGameType_Targets, 2, 4, golfers, 1);

  // The rules read the profile's pickup records through the profile service.
  ASSERT_NE(UserProfileMan::GetPickupData(), nullptr);
  EXPECT_EQ(g_Profile->GetPickupData(), UserProfileMan::GetPickupData());
  // The heavy ball opens with a hole not played, except in hot-seat golf,
  // as the game type says.
  EXPECT_EQ(Data().ValidateRuvaUtilityUnlocked(4), uint32_t(CommonGameData::kRuvaUtility_None));
  Data().SetupCustomRuvaGame(0, 0, 0, true, golfers, 1);
  EXPECT_EQ(Data().ValidateRuvaUtilityUnlocked(4), 4u);

  // A profile owns every free item of the shop, and no other.
  UserProfileMan::InitSoldShopItems(nullptr);
  uint32_t free = 0;
  for (uint32_t i = 0; i < CommonGameData::kNumShopItems; ++i) {
    const CommonGameData::ShopItemInfo* pItem = Data().GetShopItemInfo(i);
    if (pItem->m_GlobalItemID == 0) continue;
    EXPECT_EQ(UserProfileMan::IsRuvaShopItemBought(uint16_t(pItem->m_GlobalItemID)), pItem->m_Cost == 0) << i;
    free += pItem->m_Cost == 0;
  }
  EXPECT_GT(free, 0u);
}

TEST_F(CommonGameDataCataloguesTest, NoPickupRecordsWithoutAProfile) {
  // A gift on course 0's hole 2, collected, opening utility 1.
  CommonGameData::CourseInfo* pCourse = Data().GetCourseInfo(0);
  pCourse->m_NumHazards[2] = 1;
  pCourse->m_Hazards[2][0].m_HazardType = CommonGameData::kHazardType_Pickup;
  pCourse->m_Hazards[2][0].m_HazardSubType = CommonGameData::kPickupSubType_Gift;
  LoadUtilities({{1, 10301}});
  PickupDataPick* pPick = UserProfileMan::GetPickupData()->m_Courses[0]->m_Holes[2]->m_Picks[0];
  pPick->Setid(CommonGameData::GetPickupId(0, 2, 0));
  pPick->SetStatus(kCollected);
  ASSERT_NE(Data().GetCollectedShopItem(0, 2, false, false), nullptr);
  EXPECT_EQ(Data().ValidateRuvaUtilityUnlocked(1), 1u);

  UserProfileMan::Kill();
  EXPECT_EQ(g_Profile->GetPickupData(), nullptr);
  EXPECT_EQ(Data().GetCollectedShopItem(0, 2, false, false), nullptr);
  EXPECT_EQ(Data().ValidateRuvaUtilityUnlocked(1), uint32_t(CommonGameData::kRuvaUtility_None));
  UserProfileMan::Init();
}

using CommonGameDataCataloguesDeathTest = GameDataFixture;

// A golf game on a course or hole slot the catalogue does not have stops
// rather than read past the course records.
TEST_F(CommonGameDataCataloguesDeathTest, GolfGamesOutsideTheCoursesStop) {
  ZymPtr<TeamData> golfers[1] = {NewTeam("Ann")};
  EXPECT_DEATH(Data().SetupRuvaGame(0, CommonGameData::kNumCourses, 0, golfers, 1), "");
  EXPECT_DEATH(Data().SetupRuvaGame(0, 1, CommonGameData::kNumHoleSlots, nullptr, 0), "");
  EXPECT_DEATH(Data().SetupCustomRuvaGame(0, CommonGameData::kNumHoleSlots, 0, false, nullptr, 0), "");
}

}  // namespace
