// The hole progress: results that only improve, the four objectives against
// the course data, the completion percentage, the end-of-hole update in
// career holes and challenges, the credits, the progress achievements, and
// the scoring's service through which the areas above reach the progress.
#include <algorithm>

#include "ScoringTestSupport.h"
#include "data/RuvaCourseProgressionDataContainer.h"
#include "data/UserProfileData.h"
#include "scoring/HoleProgressHelper.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsService.h"
#include "scoring/api/StatsFallback.h"

using namespace scoringtest;

namespace {

using HPH = HoleProgressHelper;

class HoleProgressTest : public ScoringFixture {
 protected:
  void SetUp() override {
    ScoringFixture::SetUp();
    // Every hole of every course: par 4, skill threshold 100, no pickups.
    for (uint32_t c = 0; c < HPH::kNumCourses; ++c) {
      RuvaCourseCatalogue::CourseInfo* pInfo = m_pData->GetCourseInfo(c);
      for (uint32_t h = 0; h < HPH::kNumHoleSlots; ++h) {
        pInfo->m_Par[h] = 4;
        pInfo->m_ScoreThreshold[h] = 100;
        pInfo->m_NumHazards[h] = 0;
      }
    }
    m_pHelper = ZymCreate<HoleProgressHelper>();
    ASSERT_EQ(HoleProgressHelper::c_pTheInstance, m_pHelper.Get());
  }
  void TearDown() override {
    m_pHelper = nullptr;
    EXPECT_EQ(HoleProgressHelper::c_pTheInstance, nullptr);
    ScoringFixture::TearDown();
  }
  // Places pickups of a sub type on a hole after those already there.
  void AddPickups(uint32_t course, uint32_t hole, uint32_t subType, uint32_t count) {
    RuvaCourseCatalogue::CourseInfo* pInfo = m_pData->GetCourseInfo(course);
    for (uint32_t i = 0; i < count; ++i) {
      RuvaCourseCatalogue::HazardInfo& hazard = pInfo->m_Hazards[hole][pInfo->m_NumHazards[hole]++];
      hazard.m_HazardType = RuvaCourseCatalogue::kHazardType_Pickup;
      hazard.m_HazardSubType = subType;
    }
  }
  // Meets every objective of a hole without pickups: within par and the
  // skill score reached.
  void MeetAll(uint32_t course, uint32_t hole) {
    m_pHelper->UpdateProgress(3, HPH::kTypeProgress_Par, course, hole);
    m_pHelper->UpdateProgress(100, HPH::kTypeProgress_SkillScore, course, hole);
  }
  void SetGame(uint32_t type, uint32_t course, uint32_t hole) {
    CommonGameData::GameData& d = m_pData->GetGameData();
    d.m_nRuvaGameType = type;
    d.m_nCurrentCourse = course;
    d.m_nCurrentHole = hole;
  }
  bool Awarded(uint32_t achievement) const {
    const std::vector<uint32_t>& a = m_Network.m_Achievements;
    return std::find(a.begin(), a.end(), achievement) != a.end();
  }

  ZymPtr<HoleProgressHelper> m_pHelper;
};

TEST_F(HoleProgressTest, ParOnlyImprovesAndFlagsTheFirstTimeWithinPar) {
  struct Case {
    uint32_t strokes;
    uint32_t stored;
    bool bNewFlag;
    bool bMet;
  };
  const Case cases[] = {{5, 5, false, false}, {4, 4, true, true}, {6, 4, false, true}, {3, 3, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strokes);
    m_pHelper->UpdateProgressTotal(9, 9);  // clears the newly-met flags; course 9 does not exist
    m_pHelper->UpdateProgress(c.strokes, HPH::kTypeProgress_Par, 1, 5);
    EXPECT_EQ(m_pHelper->GetProgressScore(HPH::kTypeProgress_Par, 1, 5), c.stored);
    EXPECT_EQ(m_pHelper->IsNewPar(), c.bNewFlag);
    EXPECT_EQ(m_pHelper->IsUnlocked(HPH::kTypeProgress_Par, 1, 5), c.bMet);
  }
  EXPECT_EQ(UserProfileMan::GetRuvaCourseProgressionData()[1]->m_uCurrentPar[5], 3u);
}

TEST_F(HoleProgressTest, ObjectivesCountThePickupsOfTheHole) {
  AddPickups(0, 2, HPH::kPickupCoin, 3);
  AddPickups(0, 2, HPH::kPickupGift, 2);
  AddPickups(0, 2, 2, 4);  // stars are no objective
  EXPECT_EQ(HPH::GetTotalObjectivesForHole(HPH::kPickupCoin, 0, 2), 3u);
  EXPECT_EQ(HPH::GetTotalObjectivesForHole(HPH::kPickupGift, 0, 2), 2u);
  EXPECT_EQ(HPH::GetTotalObjectivesForHole(HPH::kPickupGift, 0, 3), 0u);
  // A hole without gifts or coins meets those objectives before it is
  // played; one with them does not.
  EXPECT_TRUE(m_pHelper->IsUnlockedGifts(0, 3));
  EXPECT_TRUE(m_pHelper->IsUnlockedCoins(0, 3));
  EXPECT_FALSE(m_pHelper->IsUnlockedGifts(0, 2));
  EXPECT_FALSE(m_pHelper->IsUnlocked(HPH::kTypeProgress_Par, 0, 3));
  EXPECT_FALSE(m_pHelper->IsUnlocked(HPH::kTypeProgress_SkillScore, 0, 3));

  m_pHelper->UpdateProgress(2, HPH::kTypeProgress_Coins, 0, 2);
  EXPECT_EQ(m_pHelper->GetCoinsGained(), 2u);
  EXPECT_FALSE(m_pHelper->IsNewCoins());
  m_pHelper->UpdateProgress(3, HPH::kTypeProgress_Coins, 0, 2);
  EXPECT_EQ(m_pHelper->GetCoinsGained(), 1u);
  EXPECT_TRUE(m_pHelper->IsNewCoins());
  EXPECT_TRUE(m_pHelper->IsUnlockedCoins(0, 2));
  m_pHelper->UpdateProgress(1, HPH::kTypeProgress_Coins, 0, 2);
  EXPECT_EQ(m_pHelper->GetProgressScore(HPH::kTypeProgress_Coins, 0, 2), 3u);
  m_pHelper->UpdateProgress(99, HPH::kTypeProgress_SkillScore, 0, 2);
  EXPECT_FALSE(m_pHelper->IsUnlockedScore(0, 2));
  m_pHelper->UpdateProgress(100, HPH::kTypeProgress_SkillScore, 0, 2);
  EXPECT_TRUE(m_pHelper->IsNewScore());
  EXPECT_TRUE(m_pHelper->IsUnlockedScore(0, 2));
}

TEST_F(HoleProgressTest, CompletionCountsTheObjectivesOfTheEighteenHoles) {
  struct Case {
    const char* name;
    uint32_t fullHoles;
    bool bLastHoleThree;
    uint32_t percent;
  };
  const Case cases[] = {
      {"untouched: gifts and coins of 18 holes", 0, false, 50},
      {"17 holes and three objectives of the last", 17, true, 98},
      {"every objective", 18, false, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserProfileMan::Kill();
    UserProfileMan::Init();
    for (uint32_t h = 0; h < c.fullHoles; ++h) MeetAll(3, h);
    if (c.bLastHoleThree) m_pHelper->UpdateProgress(100, HPH::kTypeProgress_SkillScore, 3, 17);
    // Challenge holes add nothing.
    MeetAll(3, 20);
    EXPECT_EQ(m_pHelper->GetCourseCompletionPercentage(3), c.percent);
  }
  EXPECT_EQ(m_pHelper->GetCourseCompletionPercentage(7), 0u);
}

TEST_F(HoleProgressTest, CareerHoleRecordsItsResultsAndFinishesTheHole) {
  AddPickups(1, 4, HPH::kPickupCoin, 5);
  AddPickups(1, 4, HPH::kPickupGift, 1);
  SetGame(CommonGameData::kRuvaGameType_Tournament, 1, 4);
  m_Logic.m_uTurns = 4;
  m_Hazards.m_bHazards = true;
  m_Hazards.m_uCoins = 5;
  m_Hazards.m_uGifts = 1;
  // Without the scoring manager there is no hole score.
  m_pHelper->UpdateProgressTotal(1, 4);
  EXPECT_EQ(m_pHelper->GetProgressScore(HPH::kTypeProgress_Par, 1, 4), 4u);
  EXPECT_EQ(m_pHelper->GetProgressScore(HPH::kTypeProgress_Coins, 1, 4), 5u);
  EXPECT_EQ(m_pHelper->GetProgressScore(HPH::kTypeProgress_Gifts, 1, 4), 1u);
  EXPECT_EQ(m_pHelper->GetProgressScore(HPH::kTypeProgress_SkillScore, 1, 4), 0u);
  EXPECT_TRUE(m_pHelper->IsNewPar() && m_pHelper->IsNewCoins() && m_pHelper->IsNewGifts());
  EXPECT_FALSE(m_pHelper->IsNewScore());
  bool bDirty = false;
  EXPECT_TRUE(m_pHelper->IsHoleFinished(1, 4, false, bDirty));
  EXPECT_TRUE(bDirty);

  // Credits: three objectives newly met and five coins gained; not all four
  // are met, so no extra 50; not the last hole, so no course bonus.
  const uint32_t before = UserProfileMan::GetCreditsAvailable();
  m_pHelper->AwardHoleCompleteCredits();
  EXPECT_EQ(UserProfileMan::GetCreditsAvailable() - before, 3 * 50 + 5u);

  // A later game reaching the skill score (two notifications of 500 and one
  // of 100 for team 0): 50 for it and 50 for all four.
  ZymPtr<RuvaScoringMan> pScoring = ZymCreate<RuvaScoringMan>();
  pScoring->Initialize();
  for (uint32_t kind : {1u, 5u, 2u}) pScoring->PushNotification(kind);
  const RuvaScoringMan::TeamHoleData& data = pScoring->GetTeamHoleData(0);
  const int32_t points = data.m_iHolePoints + data.m_iHoleBonus + data.m_iReserved;
  ASSERT_GE(points, 100);
  m_Logic.m_uTurns = 6;
  m_pHelper->UpdateProgressTotal(1, 4);
  EXPECT_EQ(m_pHelper->GetProgressScore(HPH::kTypeProgress_SkillScore, 1, 4), (uint32_t)points);
  EXPECT_EQ(m_pHelper->GetProgressScore(HPH::kTypeProgress_Par, 1, 4), 4u);
  EXPECT_EQ(m_pHelper->GetCoinsGained(), 0u);
  const uint32_t before2 = UserProfileMan::GetCreditsAvailable();
  m_pHelper->AwardHoleCompleteCredits();
  EXPECT_EQ(UserProfileMan::GetCreditsAvailable() - before2, 100u);
  EXPECT_TRUE(Awarded(HPH::kAchNoTaskToGreat));
  EXPECT_TRUE(Awarded(HPH::kAchYouShootYouScore));
}

TEST_F(HoleProgressTest, FinishingTheLastHoleOfACoursePaysTheCourseBonus) {
  const uint32_t bonus[HPH::kNumCourses] = {5000, 7500, 10000, 1000};
  for (uint32_t course = 0; course < HPH::kNumCourses; ++course) {
    SCOPED_TRACE(course);
    SetGame(CommonGameData::kRuvaGameType_Tournament, course, 17);
    m_Logic.m_uTurns = 4;
    m_pHelper->UpdateProgressTotal(course, 17);
    const uint32_t before = UserProfileMan::GetCreditsAvailable();
    m_pHelper->AwardHoleCompleteCredits();
    // 50 for par, and the course bonus.
    EXPECT_EQ(UserProfileMan::GetCreditsAvailable() - before, 50 + bonus[course]);
  }
  // Once the pending mark has been handed out, finishing again pays nothing.
  bool bDirty = false;
  EXPECT_TRUE(m_pHelper->IsHoleFinished(2, 17, true, bDirty));
  EXPECT_TRUE(bDirty);
  SetGame(CommonGameData::kRuvaGameType_Tournament, 2, 17);
  m_pHelper->UpdateProgressTotal(2, 17);
  const uint32_t before = UserProfileMan::GetCreditsAvailable();
  m_pHelper->AwardHoleCompleteCredits();
  EXPECT_EQ(UserProfileMan::GetCreditsAvailable(), before);
}

TEST_F(HoleProgressTest, AChallengeFinishesItsHoleOnlyAtItsThreshold) {
  // A skill-shot challenge with its score from the common game data; the
  // test drives it through the stored challenge score of the hole.
  SetGame(CommonGameData::kRuvaGameType_SkillShot, 0, 19);
  const uint32_t score = m_pData->CalculateCurrentChallengeScore();
  m_pData->GetCourseInfo(0)->m_ScoreThreshold[19] = score + 1;
  m_pHelper->UpdateProgressTotal(0, 19);
  EXPECT_EQ(m_pHelper->GetProgressScore(HPH::kTypeProgress_SkillScore, 0, 19), score);
  EXPECT_FALSE(m_pHelper->IsHoleFinished(0, 19));
  const uint32_t before = UserProfileMan::GetCreditsAvailable();
  m_pHelper->AwardChallengeCompleteCredits();
  EXPECT_EQ(UserProfileMan::GetCreditsAvailable(), before);

  m_pData->GetCourseInfo(0)->m_ScoreThreshold[19] = score;
  m_pHelper->UpdateProgressTotal(0, 19);
  EXPECT_TRUE(m_pHelper->IsHoleFinished(0, 19));
  m_pHelper->AwardChallengeCompleteCredits();
  EXPECT_EQ(UserProfileMan::GetCreditsAvailable() - before, 250u);
  // The pending mark went with the credits.
  m_pHelper->AwardChallengeCompleteCredits();
  EXPECT_EQ(UserProfileMan::GetCreditsAvailable() - before, 250u);
}

// The areas above the hole progress reach it only through the scoring's
// service: each result stored and each answer is the progress service's
// own, and without it the service answers as the fallback does.
TEST_F(HoleProgressTest, TheAreasAboveReachTheHoleProgressThroughTheService) {
  StatsService& s = StatsService::Instance();
  EXPECT_EQ(StatsService::Progress(), &s);
  AddPickups(1, 4, HPH::kPickupCoin, 2);

  // Results of each kind only improve; an objective is met against the
  // hole's par, coins and skill threshold.
  struct Update {
    uint32_t value;
    uint32_t kind;
    uint32_t stored;
    bool bMet;
  };
  const Update updates[] = {
      {5, HPH::kTypeProgress_Par, 5, false},
      {4, HPH::kTypeProgress_Par, 4, true},
      {6, HPH::kTypeProgress_Par, 4, true},
      {1, HPH::kTypeProgress_Coins, 1, false},
      {2, HPH::kTypeProgress_Coins, 2, true},
      {99, HPH::kTypeProgress_SkillScore, 99, false},
      {100, HPH::kTypeProgress_SkillScore, 100, true},
  };
  for (const Update& u : updates) {
    SCOPED_TRACE(testing::Message() << u.kind << " " << u.value);
    s.UpdateHoleProgress(u.value, u.kind, 1, 4);
    EXPECT_EQ(s.GetHoleProgressScore(u.kind, 1, 4), u.stored);
    EXPECT_EQ(m_pHelper->GetProgressScore(u.kind, 1, 4), u.stored);
    EXPECT_EQ(s.IsHoleObjectiveMet(u.kind, 1, 4), u.bMet);
  }
  // The four objectives of hole 4 and the gifts and coins of the 17 others
  // (none placed): 38 of 72.
  EXPECT_EQ(s.GetCourseCompletionPercentage(1), 52u);
  EXPECT_EQ(m_pHelper->GetCourseCompletionPercentage(1), 52u);

  // A career hole's end finishes it and pays 50 for the par newly met.
  SetGame(CommonGameData::kRuvaGameType_Tournament, 2, 4);
  m_Logic.m_uTurns = 4;
  EXPECT_FALSE(s.IsHoleFinished(2, 4));
  s.UpdateHoleProgressTotal(2, 4);
  EXPECT_TRUE(s.IsHoleFinished(2, 4));
  const uint32_t before = UserProfileMan::GetCreditsAvailable();
  s.AwardHoleCompleteCredits();
  EXPECT_EQ(UserProfileMan::GetCreditsAvailable() - before, 50u);

  // A challenge at its threshold is finished and pending; its credits take
  // the pending mark with them.
  SetGame(CommonGameData::kRuvaGameType_SkillShot, 0, 19);
  m_pData->GetCourseInfo(0)->m_ScoreThreshold[19] = m_pData->CalculateCurrentChallengeScore();
  s.UpdateHoleProgressTotal(0, 19);
  bool bPending = false;
  EXPECT_TRUE(s.IsHoleFinishedPending(0, 19, false, bPending));
  EXPECT_TRUE(bPending);
  const uint32_t beforeChallenge = UserProfileMan::GetCreditsAvailable();
  s.AwardChallengeCompleteCredits();
  EXPECT_EQ(UserProfileMan::GetCreditsAvailable() - beforeChallenge, 250u);
  EXPECT_TRUE(s.IsHoleFinishedPending(0, 19, false, bPending));
  EXPECT_FALSE(bPending);

  // Without the progress service nothing is stored or paid and the answers
  // are the fallback's, whatever the profile holds.
  m_pHelper = nullptr;
  EXPECT_EQ(StatsService::Progress(), nullptr);
  StatsFallback fallback;
  const uint32_t credits = UserProfileMan::GetCreditsAvailable();
  for (IStats* p : {static_cast<IStats*>(&s), static_cast<IStats*>(&fallback)}) {
    p->UpdateHoleProgress(3, HPH::kTypeProgress_Par, 3, 2);
    p->UpdateHoleProgressTotal(2, 5);
    p->AwardHoleCompleteCredits();
    p->AwardChallengeCompleteCredits();
    EXPECT_FALSE(p->IsHoleObjectiveMet(HPH::kTypeProgress_Par, 1, 4));
    EXPECT_EQ(p->GetHoleProgressScore(HPH::kTypeProgress_Par, 1, 4), 0u);
    EXPECT_EQ(p->GetCourseCompletionPercentage(1), 0u);
    EXPECT_FALSE(p->IsHoleFinished(2, 4));
    bPending = true;
    EXPECT_FALSE(p->IsHoleFinishedPending(2, 4, false, bPending));
    EXPECT_FALSE(bPending);
  }
  EXPECT_EQ(UserProfileMan::GetCreditsAvailable(), credits);
  EXPECT_EQ(UserProfileMan::GetRuvaCourseProgressionData()[1]->m_uCurrentPar[4], 4u);
}

TEST_F(HoleProgressTest, ProgressAchievementsLookAtEveryCourse) {
  SetGame(CommonGameData::kRuvaGameType_Tournament, 0, 0);
  // Four gifts over two courses are not enough, five are (on challenge
  // holes, whose gifts no completion counts).
  m_pHelper->UpdateProgress(2, HPH::kTypeProgress_Gifts, 0, 20);
  m_pHelper->UpdateProgress(2, HPH::kTypeProgress_Gifts, 3, 21);
  m_pHelper->UpdateProgressTotal(9, 0);
  EXPECT_FALSE(Awarded(HPH::kAchLetsSeeTheGoods));
  m_pHelper->UpdateProgress(1, HPH::kTypeProgress_Gifts, 2, 19);
  m_pHelper->UpdateProgressTotal(9, 0);
  EXPECT_TRUE(Awarded(HPH::kAchLetsSeeTheGoods));
  EXPECT_FALSE(Awarded(HPH::kAchShowMeTheMoney));
  m_pHelper->UpdateProgress(20, HPH::kTypeProgress_Coins, 1, 22);
  m_pHelper->UpdateProgressTotal(9, 0);
  EXPECT_TRUE(Awarded(HPH::kAchShowMeTheMoney));

  // Par on every hole of course 1 only.
  EXPECT_FALSE(Awarded(HPH::kAchDeadGood));
  for (uint32_t h = 0; h < 18; ++h) m_pHelper->UpdateProgress(4, HPH::kTypeProgress_Par, 1, h);
  m_Network.m_Achievements.clear();
  m_pHelper->UpdateProgressTotal(9, 0);
  EXPECT_TRUE(Awarded(HPH::kAchDeadGood));
  EXPECT_FALSE(Awarded(HPH::kAchRuleBritannia));
  EXPECT_FALSE(Awarded(HPH::kAchTrueChampion));
  EXPECT_FALSE(Awarded(HPH::kAchBeTheBest));

  // Every objective of courses 0 to 2, and their challenge holes.
  for (uint32_t c = 0; c < 3; ++c)
    for (uint32_t h = 0; h < HPH::kNumHoleSlots; ++h) MeetAll(c, h);
  m_pHelper->UpdateProgressTotal(9, 0);
  EXPECT_TRUE(Awarded(HPH::kAchTrueChampion));
  EXPECT_TRUE(Awarded(HPH::kAchBeTheBest));
  EXPECT_TRUE(Awarded(HPH::kAchRuleBritannia));
  EXPECT_TRUE(Awarded(HPH::kAchTheJollyRoger));
}

TEST_F(HoleProgressTest, DamagedOrMissingProgressRecordsAreSafe) {
  // A profile whose record holds fewer than 23 holes reads 0 beyond them and
  // grows when a result is stored there.
  RuvaCourseProgressionDataContainer* pCourse = UserProfileMan::GetRuvaCourseProgressionData()[2];
  pCourse->m_uCurrentScore.Edit(3);
  pCourse->m_bHolePlayed.Edit(3);
  EXPECT_EQ(m_pHelper->GetProgressScore(HPH::kTypeProgress_SkillScore, 2, 10), 0u);
  EXPECT_FALSE(m_pHelper->IsHoleFinished(2, 10));
  m_pHelper->UpdateProgress(50, HPH::kTypeProgress_SkillScore, 2, 10);
  EXPECT_EQ(m_pHelper->GetProgressScore(HPH::kTypeProgress_SkillScore, 2, 10), 50u);
  EXPECT_EQ(pCourse->m_uCurrentScore.GetCount(), 23u);
  // Out of range courses, holes and kinds meet nothing and store nothing.
  m_pHelper->UpdateProgress(50, 7, 2, 10);
  m_pHelper->UpdateProgress(50, HPH::kTypeProgress_Coins, 4, 0);
  m_pHelper->UpdateProgress(50, HPH::kTypeProgress_Coins, 0, 23);
  EXPECT_FALSE(m_pHelper->IsUnlocked(HPH::kTypeProgress_Gifts, 4, 0));
  EXPECT_FALSE(m_pHelper->IsUnlocked(9, 0, 0));
  EXPECT_EQ(m_pHelper->GetProgressScore(HPH::kTypeProgress_Coins, 0, 23), 0u);
  // Without a profile nothing is met or stored.
  UserProfileMan::Kill();
  EXPECT_FALSE(m_pHelper->IsUnlockedGifts(0, 0));
  EXPECT_FALSE(m_pHelper->IsHoleFinished(0, 0));
  m_pHelper->UpdateProgressTotal(0, 0);
  EXPECT_EQ(m_pHelper->GetCourseCompletionPercentage(0), 0u);
  UserProfileMan::Init();
  // Without the common game data no hole is recorded and nothing is paid.
  m_pData.reset();
  m_Logic.m_uTurns = 3;
  m_pHelper->UpdateProgressTotal(0, 0);
  EXPECT_EQ(m_pHelper->GetProgressScore(HPH::kTypeProgress_Par, 0, 0), 0u);
  EXPECT_FALSE(m_pHelper->IsHoleFinished(0, 0));
  const uint32_t credits = UserProfileMan::GetCreditsAvailable();
  m_pHelper->AwardHoleCompleteCredits();
  m_pHelper->AwardChallengeCompleteCredits();
  EXPECT_EQ(UserProfileMan::GetCreditsAvailable(), credits);
}

}  // namespace
