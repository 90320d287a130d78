// Golf challenge records, trophies, credits, shop purchases and unlocks of
// the current profile.
#include <ctime>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ProfileStoreTestSupport.h"
#include "data/CommonGameData.h"
#include "engine/XBase/LogTestSupport.h"
#include "game/base/ScopedGameInterface.h"
#include "online/api/NetworkFallback.h"
#include "turns/api/GameLogicFallback.h"

using profiletest::InitedStoreFixture;

namespace {

using UPM = UserProfileMan;

// Board, course and score of each upload, in call order. Being globals, the two lists keep their
// entries from one test to the next until SetUp clears them.
std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> g_uploads;
std::vector<uint32_t> g_achievements;

// Steam's leaderboards and achievements, recording what they are given.
class RecordingSteam : public NetworkFallback {
 public:
  void UploadRuvaLeaderboardScore(uint32_t board, uint32_t course, uint32_t score) override {
    g_uploads.emplace_back(board, course, score);
  }
  void AwardAchievement(uint32_t achievement) override { g_achievements.push_back(achievement); }
};

// The recording network is installed when the fixture is constructed, before SetUp runs. SetUp
// clears the lists and the mark after the store has been inited, so a test sees only what it
// caused itself.
class RuvaFixture : public InitedStoreFixture {
 protected:
  void SetUp() override {
    InitedStoreFixture::SetUp();
    g_uploads.clear();
    g_achievements.clear();
    UPM::SetProfileModified(false);
  }

  // Declared before m_UseSteam, which is given its address. Members are built in this order and
  // destroyed in reverse, so the recorder outlives its use as g_Network.
  RecordingSteam m_Steam;
  ScopedGameInterface<INetwork> m_UseSteam{g_Network, &m_Steam};
};

// One challenge's score functions with the board its uploads must name. The getter takes the same
// course index as the setter.
struct ScoreSetter {
  const char* name;
  // Returns true only when the score beats the stored one.
  bool (*set)(uint32_t, uint32_t);
  uint32_t (*get)(uint32_t);
  uint32_t board;
  // The exact line printed for course 2 and score 601.
  const char* trace;
};

// The traces are compared character by character, so their uneven wording matters: two rows say
// CurrentTheme where the others say CurrentCourse, and time attack alone has a space before Score.
const ScoreSetter kScoreSetters[] = {
    {"skill shot", UPM::SkillShotScore, UPM::SkillShotGetScore, 3,
     "NetPS3Trophies::SkillShotScore CurrentTheme 2 uScore 601\n"},
    {"time attack", UPM::TimeAttackScore, UPM::TimeAttackGetScore, 4,
     "NetPS3Trophies::TimeAttack Score CurrentCourse 2 uScore 601\n"},
    {"chip-in", UPM::ChipInScore, UPM::ChipInGetScore, 5, "NetPS3Trophies::ChipInScore CurrentCourse 2 uScore 601\n"},
    {"target", UPM::TargetScore, UPM::TargetGetScore, 6, "NetPS3Trophies::TargetScore CurrentTheme 2 uScore 601\n"},
    {"keep-ups", UPM::KeepUpsScore, UPM::KeepUpsGetScore, 7,
     "NetPS3Trophies::KeepUpsScore CurrentCourse 2 uScore 601\n"},
};

struct TimeSetter {
  const char* name;
  bool (*set)(uint32_t, float);
  // Writes the last time first and the best time second.
  void (*get)(uint32_t, float&, float&);
  // Picks the direction of improvement. It is false for chip-in and keep-ups, where a longer time
  // is the better one.
  bool lowerIsBetter;
  const char* trace;
};

const TimeSetter kTimeSetters[] = {
    {"skill shot", UPM::SkillShotTime, UPM::SkillShotGetTimes, true,
     "NetPS3Trophies::SkillShot Time CurrentCourse 1 fTime 12.50\n"},
    {"target", UPM::TargetTime, UPM::TargetGetTimes, true, "NetPS3Trophies::Target Time CurrentCourse 1 fTime 12.50\n"},
    {"time attack", UPM::TimeAttackTime, UPM::TimeAttackGetTimes, true,
     "NetPS3Trophies::TimeAttack Time CurrentCourse 1 fTime 12.50\n"},
    {"chip-in", UPM::ChipInTime, UPM::ChipInGetTimes, false,
     "NetPS3Trophies::ChipIn Time CurrentCourse 1 fTime 12.50\n"},
    {"keep-ups", UPM::KeepUpsTime, UPM::KeepUpsGetTimes, false,
     "NetPS3Trophies::KeepUps Time CurrentCourse 1 fTime 12.50\n"},
};

}  // namespace

// Each setter is taken through 600, 500, 600, 601 and 601 again. Just the first 600 and the first
// 601 are improvements, so those two alone return true and reach the leaderboard.
TEST_F(RuvaFixture, ScoresStoreOnlyImprovementsAndUploadThem) {
  for (const ScoreSetter& s : kScoreSetters) {
    SCOPED_TRACE(s.name);
    // Cleared for each row, because the upload list is compared as a whole at the end.
    g_uploads.clear();
    UPM::SetProfileModified(false);
    {
      // The setters print a trace on each call. It is captured here and dropped to keep the test
      // output quiet.
      StdoutCapture out;
      EXPECT_TRUE(s.set(2, 600));
      out.Take();
    }
    EXPECT_TRUE(UPM::IsProfileModified());
    UPM::SetProfileModified(false);
    {
      StdoutCapture out;
      EXPECT_FALSE(s.set(2, 500));
      // An equal score is no improvement.
      EXPECT_FALSE(s.set(2, 600));
      EXPECT_TRUE(s.set(2, 601));
      out.Take();
    }
    {
      StdoutCapture out;
      // Repeats a score that is already stored, to show that the trace is printed even when
      // nothing is improved. The repeat must add no upload.
      s.set(2, 601);
      EXPECT_EQ(out.Take(), s.trace);
    }
    EXPECT_TRUE(UPM::IsProfileModified());
    EXPECT_EQ(s.get(2), 601u);
    // Another course's record stays untouched.
    EXPECT_EQ(s.get(1), 0u);
    using Upload = std::tuple<uint32_t, uint32_t, uint32_t>;
    EXPECT_EQ(g_uploads, (std::vector<Upload>{Upload(s.board, 2, 600), Upload(s.board, 2, 601)}));
    // Courses beyond the four records are refused.
    StdoutCapture out;
    EXPECT_FALSE(s.set(4, 1000));
  }
}

TEST_F(RuvaFixture, TimesStoreTheLastTimeAndKeepTheBestInTheChallengesDirection) {
  for (const TimeSetter& s : kTimeSetters) {
    SCOPED_TRACE(s.name);
    StdoutCapture out;
    // Start values that no setter here stores, so the checks below show that the getter wrote
    // both.
    float current = -1, best = -1;
    EXPECT_TRUE(s.set(1, 12.5f));  // no best yet
    const std::string trace = out.Take();
    EXPECT_EQ(trace, s.trace);
    StdoutCapture rest;
    EXPECT_FALSE(s.set(1, 12.5f));  // equal is no improvement
    // Where lower wins, 12.0 beats 12.5 and 14.0 does not. Otherwise 13.0 beats it and 11.0 does
    // not.
    const float better = s.lowerIsBetter ? 12.0f : 13.0f;
    const float worse = s.lowerIsBetter ? 14.0f : 11.0f;
    EXPECT_TRUE(s.set(1, better));
    s.get(1, current, best);
    EXPECT_EQ(current, better);
    EXPECT_EQ(best, better);
    UPM::SetProfileModified(false);
    // A worse time returns false but still replaces the last time. Only the best time is kept,
    // which is why the two values part here.
    EXPECT_FALSE(s.set(1, worse));
    s.get(1, current, best);
    EXPECT_EQ(current, worse);
    EXPECT_EQ(best, better);
    // The last time is saved data.
    EXPECT_TRUE(UPM::IsProfileModified());
    s.get(0, current, best);
    EXPECT_EQ(best, 0.0f);
    // Refused, as course 7 is past the end of the records.
    EXPECT_FALSE(s.set(7, 1.0f));
  }
}

TEST_F(RuvaFixture, ATinyStoredBestCountsAsNone) {
  StdoutCapture out;
  UPM::GetCurrent()->m_KeepUpBestTime.Edit(4)[0] = 0.000001f;
  EXPECT_TRUE(UPM::KeepUpsTime(0, 0.5f));
  // Longer is better for keep-ups, so 30 does not beat a best of 35. It is still stored as the
  // last time.
  UPM::GetCurrent()->m_KeepUpBestTime.Edit(4)[0] = 35.0f;
  EXPECT_FALSE(UPM::KeepUpsTime(0, 30.0f));
  float current = 0, best = 0;
  UPM::KeepUpsGetTimes(0, current, best);
  EXPECT_EQ(current, 30.0f);
  EXPECT_EQ(best, 35.0f);
}

// The steps build on one another, so their order matters. The balance goes from 0 to 50, 1, 0,
// 4294967290 and at last 4294967295, the largest 32-bit value.
TEST_F(RuvaFixture, CreditsRefuseWrapAndOverdraftAndMarkTheProfile) {
  struct Step {
    const char* what;
    std::function<bool()> op;
    bool result;
    uint32_t credits;
    // Set by each award that succeeds, even one of 0. Deductions and refused awards leave it as it
    // was.
    uint32_t lastAward;
    bool modified;
  };
  // Adding 10 to 4294967290 would pass the top by 5 and wrap to 4, so it is refused with the
  // balance unchanged; adding 5 just fits. Awarding 0 succeeds and resets the last award to 0, yet
  // it leaves no mark.
  const Step steps[] = {
      {"award nothing", [] { return UPM::AwardCredits(0); }, true, 0, 0, false},
      {"award 50", [] { return UPM::AwardCredits(50); }, true, 50, 50, true},
      {"deduct 49", [] { return UPM::DeductCredits(49); }, true, 1, 50, true},
      {"deduct 2", [] { return UPM::DeductCredits(2); }, false, 1, 50, false},
      {"award 0 again", [] { return UPM::AwardCredits(0); }, true, 1, 0, false},
      {"deduct 1", [] { return UPM::DeductCredits(1); }, true, 0, 0, true},
      {"award to 4294967290", [] { return UPM::AwardCredits(4294967290u); }, true, 4294967290u, 4294967290u, true},
      {"award 10 wraps", [] { return UPM::AwardCredits(10); }, false, 4294967290u, 4294967290u, false},
      {"award 5 reaches the top", [] { return UPM::AwardCredits(5); }, true, 4294967295u, 5, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Cleared before each step, so that the mark belongs to this step alone.
    UPM::SetProfileModified(false);
    EXPECT_EQ(s.op(), s.result);
    EXPECT_EQ(UPM::GetCreditsAvailable(), s.credits);
    EXPECT_EQ(UPM::GetLastCreditAward(), s.lastAward);
    EXPECT_EQ(UPM::IsProfileModified(), s.modified);
  }
}

TEST_F(RuvaFixture, ShopItemsAreRecordedOnceInTheFirstEmptySlot) {
  EXPECT_FALSE(UPM::IsRuvaShopItemBought(17));
  UPM::SetRuvaShopItemBought(17);
  EXPECT_TRUE(UPM::IsRuvaShopItemBought(17));
  EXPECT_TRUE(UPM::IsProfileModified());
  UPM::SetProfileModified(false);
  // Item 17 is found in its slot, so nothing is written and no mark is left.
  UPM::SetRuvaShopItemBought(17);
  EXPECT_FALSE(UPM::IsProfileModified());
  // Zero stands for an empty slot, so recording item 0 must leave slot 1 empty.
  UPM::SetRuvaShopItemBought(0);
  ZymMF<unsigned short>& slots = UPM::GetCurrent()->m_ShopItemsBought;
  ASSERT_EQ(slots.GetCount(), 100u);
  EXPECT_EQ(slots[0], 17);
  EXPECT_EQ(slots[1], 0);

  // Item 17 holds slot 0, so items 100 to 198 fill slots 1 to 99. Item 199 finds no empty slot and
  // is dropped without the array growing.
  for (uint16_t id = 100; id < 200; ++id) UPM::SetRuvaShopItemBought(id);
  EXPECT_EQ(slots[99], 198);
  EXPECT_FALSE(UPM::IsRuvaShopItemBought(199));
  EXPECT_EQ(slots.GetCount(), 100u);
}

TEST_F(RuvaFixture, InitSoldShopItemsRecordsTheFreeCatalogueItems) {
  // The catalogue: items 40 to 42 free, item 43 for sale.
  std::unique_ptr<CommonGameData> pGame = std::make_unique<CommonGameData>();
  for (uint32_t i = 0; i < 4; ++i) {
    pGame->GetShopItemInfo(i)->m_GlobalItemID = 40 + i;
    pGame->GetShopItemInfo(i)->m_Cost = i < 3 ? 0 : 25;
  }
  UPM::GetCurrent()->m_ShopItemsBought.Edit(3);  // a short array from an older save
  // One free item is already recorded, so the fill must skip it and not enter it twice.
  UPM::GetCurrent()->m_ShopItemsBought.Edit(3)[0] = 41;
  // Brings the array to its full 100 slots, keeps what was there and adds the free items that are
  // missing.
  UPM::InitSoldShopItems(nullptr);
  ZymMF<unsigned short>& slots = UPM::GetCurrent()->m_ShopItemsBought;
  ASSERT_EQ(slots.GetCount(), 100u);
  EXPECT_EQ(slots[0], 41);
  EXPECT_TRUE(UPM::IsRuvaShopItemBought(40));
  EXPECT_TRUE(UPM::IsRuvaShopItemBought(42));
  EXPECT_FALSE(UPM::IsRuvaShopItemBought(43));
  // Items 41, 40 and 42 take three slots. A fourth entry would mean that 41 was repeated or that
  // item 43, which costs 25, was recorded.
  EXPECT_EQ(slots[3], 0);
}

TEST_F(RuvaFixture, UnlockBitsFallBackToAlwaysOwnedItems) {
  struct Case {
    uint32_t bit;
    bool expected;
  };
  // 10 is the always-owned "no hat", 197 a weapon sold in the shop, 143 a
  // speech bank owned once unlocked.
  for (const Case& c : {Case{10, true}, Case{197, false}, Case{143, false}, Case{346, true}, Case{343, false}}) {
    EXPECT_EQ(UPM::GetIsUnlocked(c.bit), c.expected) << c.bit;
  }
  UPM::SetIsUnlocked(197, true);
  EXPECT_TRUE(UPM::IsProfileModified());
  EXPECT_TRUE(UPM::GetIsUnlocked(197));
  // 197 is 6 * 32 + 5, so the bit is number 5 of word 6.
  EXPECT_EQ(UPM::GetCurrent()->m_UnlockableList[197 / 32], 1u << (197 % 32));
  UPM::SetProfileModified(false);
  UPM::SetIsUnlocked(197, false);
  // Taking an unlock away is a change to saved data too.
  EXPECT_TRUE(UPM::IsProfileModified());
  EXPECT_FALSE(UPM::GetIsUnlocked(197));
  EXPECT_EQ(UPM::GetCurrent()->m_UnlockableList.GetCount(), 347u);
}

TEST_F(RuvaFixture, TrophiesRecordDateGolferPlaceAndScoreOnce) {
  // The current game: course 2, hole 7, the turn with slot 1's golfer; par
  // 3 everywhere.
  std::unique_ptr<CommonGameData> pGame = std::make_unique<CommonGameData>();
  pGame->GetGameData().m_nCurrentCourse = 2;
  pGame->GetGameData().m_nCurrentHole = 7;
  pGame->GetGameData().m_Slots[0].m_Title = "Ann";
  // The percent sign must come back unchanged, which shows that the name is not used as a format
  // string.
  pGame->GetGameData().m_Slots[1].m_Title = "Pip %d";
  for (uint32_t c = 0; c < CommonGameData::kNumCourses; ++c)
    for (uint32_t h = 0; h < CommonGameData::kNumHoleSlots; ++h) pGame->GetCourseInfo(c)->m_Par[h] = 3;
  // Holes 0 to 19 scored 4 + hole % 3; hole 5 unplayed.
  class TrophyGame : public GameLogicFallback {
   public:
    // Slot 1 has the turn, so the trophy must carry its title and not that of slot 0.
    bool GetTurnSlot(int32_t& slot) override {
      slot = 1;
      return true;
    }
    // Zero means that the hole was not played. Holes 18 and 19 do return scores, to show that the
    // trophy counts just the first 18.
    uint32_t GetProgressScore(uint32_t kind, uint32_t course, uint32_t hole) override {
      return kind == 0 && course == 2 && hole != 5 && hole < 20 ? 4 + hole % 3 : 0u;
    }
  } game;
  ScopedGameInterface<IGameLogic> useGame(g_InGame, &game);
  int32_t expected = 0;
  // The score is relative to par and skips unplayed holes, which would otherwise count as 3 under.
  // Each three holes give 1 + 2 + 3 over par, so 18 holes give 36. Leaving out hole 5, which is 3
  // over, makes 33.
  for (uint32_t h = 0; h < 18; ++h)
    if (h != 5) expected += int32_t(4 + h % 3) - 3;

  // The clock is read before and after the award, since midnight may fall in between. A date
  // matching either reading is right.
  const std::time_t before = std::time(nullptr);
  // The first argument is the whole new mask and the second is the index under which the details
  // are recorded.
  UPM::SetRuvaTrophiesAwarded(0x1, 1);
  const std::time_t after = std::time(nullptr);
  auto dateOf = [](std::time_t t) {
    std::tm tm = {};
    // The date is in UTC, written as day-month-year without leading zeros. tm_mon counts from 0
    // and tm_year from 1900, hence the two additions.
    gmtime_r(&t, &tm);
    return std::to_string(tm.tm_mday) + "-" + std::to_string(tm.tm_mon + 1) + "-" + std::to_string(tm.tm_year + 1900);
  };
  const std::string date = UPM::GetRuvaTrophyDate(1).c_str();
  EXPECT_TRUE(date == dateOf(before) || date == dateOf(after)) << date;
  EXPECT_STREQ(UPM::GetRuvaTrophyGolferName(1).c_str(), "Pip %d");
  EXPECT_EQ(UPM::GetCurrent()->m_ActualCourseTrophyAward[1], 2u);
  EXPECT_EQ(UPM::GetCurrent()->m_ActualHoleTrophyAward[1], 7u);
  EXPECT_EQ(UPM::GetRuvaTrophyScore(1), expected);
  EXPECT_EQ(UPM::GetRuvaTrophiesAwarded(), 0x1u);
  EXPECT_TRUE(UPM::IsProfileModified());

  // An unchanged mask touches nothing, even for another trophy.
  UPM::SetProfileModified(false);
  UPM::SetRuvaTrophiesAwarded(0x1, 3);
  // The text an unrecorded trophy date reads as.
  EXPECT_STREQ(UPM::GetRuvaTrophyDate(3).c_str(), "ASSERT!");
  EXPECT_FALSE(UPM::IsProfileModified());

  // Trophies from 4 on carry no score.
  UPM::SetRuvaTrophiesAwarded(0x11, 6);
  EXPECT_EQ(UPM::GetRuvaTrophyScore(6), 0);
  EXPECT_EQ(UPM::GetCurrent()->m_ActualHoleTrophyAward[6], 7u);
}

TEST_F(RuvaFixture, ScoreModsAskForTheAchievementAfterTheFourth) {
  for (int i = 0; i < 6; ++i) UPM::IncrementScoreMods();
  EXPECT_EQ(UPM::GetCurrent()->GetScoreMods(), 6u);
  // Six calls give two requests, so the fifth and the sixth each make one. The request is repeated
  // on each call past the fourth.
  EXPECT_EQ(g_achievements, (std::vector<uint32_t>{8, 8}));
}

TEST_F(RuvaFixture, ScoreCardsProgressionAndPickupsAreTheProfilesOwn) {
  EXPECT_EQ(UPM::GetCampaignScoreCard(3), UPM::GetCurrent()->m_CampaignScoreCards[3]);
  EXPECT_EQ(UPM::GetTournamentScoreCard(0), UPM::GetCurrent()->m_TournamentScoreCards[0]);
  // Index 4 is past the last card and gives null.
  EXPECT_EQ(UPM::GetCampaignScoreCard(4), nullptr);
  RuvaCourseProgressionDataContainer** pProgress = UPM::GetRuvaCourseProgressionData();
  for (uint32_t c = 0; c < 4; ++c) EXPECT_EQ(pProgress[c], UPM::GetCurrent()->m_RuvaCourseProgressionData[c]);

  PickupDataCon* pPickups = UPM::GetPickupData();
  EXPECT_EQ(pPickups, UPM::GetCurrent()->m_PickupData[0]);
  UPM::GetCurrent()->m_PickupData.Remove(0, 1);
  // With the list emptied, the call makes a new record with four courses and puts it in the
  // profile, so the caller gets one that will be saved with it.
  PickupDataCon* pFresh = UPM::GetPickupData();
  ASSERT_NE(pFresh, nullptr);
  EXPECT_EQ(pFresh->m_Courses.GetCount(), 4u);
  EXPECT_EQ(UPM::GetCurrent()->m_PickupData.GetCount(), 1u);
}
