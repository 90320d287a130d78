// The golf trophies: the career, super cup and challenge conditions read
// from the hole progress of a real profile, the awarded set in the profile,
// the recent set of the scorecard screen, and the scoring's service through
// which the areas above reach the trophies.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "data/CommonGameData.h"
#include "data/RuvaCourseProgressionDataContainer.h"
#include "data/UserProfileData.h"
#include "game/visuals/VisualsTestSupport.h"
#include "profile/UserProfileMan.h"
#include "scoring/HoleProgressHelper.h"
#include "scoring/RuvaTrophyMan.h"
#include "scoring/StatsService.h"
#include "scoring/api/StatsFallback.h"

namespace {

// Both limits are inclusive in the tests below: 4 strokes and a score of exactly 1000 count as
// met, while 5 strokes or 999 do not.
constexpr uint32_t kPar = 4;
constexpr uint32_t kThreshold = 1000;

// Gives each test a new profile, a course catalogue with uniform limits and a progress helper of
// its own. The trophy manager is only borrowed through its static pointer, so its recent set
// outlives a test and has to be emptied around each one.
class RuvaTrophyManTest : public testing::Test {
 protected:
  void SetUp() override {
    vistest::StartEngine();
    UserProfileMan::Init();
    ASSERT_NE(UserProfileMan::GetCurrent(), nullptr);
    for (uint32_t c = 0; c < RuvaCourseCatalogue::kNumCourses; ++c) {
      RuvaCourseCatalogue::CourseInfo* pCourse = m_Data.GetCourseInfo(c);
      // Fills the challenge slots from 18 up as well as the 18 regular holes, because the
      // challenge test scores holes 18, 19 and 21 against the same threshold.
      for (uint32_t h = 0; h < RuvaCourseCatalogue::kNumHoleSlots; ++h) {
        pCourse->m_Par[h] = kPar;
        pCourse->m_ScoreThreshold[h] = kThreshold;
      }
    }
    // The folder name, not the course index, selects the career trophy, so these four names must
    // match those the manager knows. The index order here gives courses 0 to 3 the trophies 0 to
    // 3.
    m_Data.GetCourseInfo(0)->m_CourseFolder = "England";
    m_Data.GetCourseInfo(1)->m_CourseFolder = "Funfair";
    m_Data.GetCourseInfo(2)->m_CourseFolder = "Graveyard";
    m_Data.GetCourseInfo(3)->m_CourseFolder = "PirateCave";
    m_pProgress = ZymCreate<HoleProgressHelper>();
    ASSERT_EQ(HoleProgressHelper::c_pTheInstance, m_pProgress.Get());
    ASSERT_NE(RuvaTrophyMan::c_pTheInstance, nullptr);
    m_pTrophies = RuvaTrophyMan::c_pTheInstance;
    m_pTrophies->ResetRecentlyAwarded();
  }
  void TearDown() override {
    m_pTrophies->ResetRecentlyAwarded();
    // The helper is released while the profile it writes to still exists; the profile goes last.
    m_pProgress = nullptr;
    UserProfileMan::Kill();
  }

  // Looks the profile up on every call instead of keeping a pointer, since several tests replace
  // the profile with Kill and Init in the middle of a loop.
  static RuvaCourseProgressionDataContainer* Course(uint32_t c) {
    return UserProfileMan::GetCurrent()->m_RuvaCourseProgressionData[c];
  }
  // The hole finished in the strokes, its skill score reached or not.
  void Play(uint32_t c, uint32_t h, uint32_t strokes, bool bFinished = true) {
    m_pProgress->UpdateProgress(strokes, HoleProgressHelper::kTypeProgress_Par, c, h);
    // Written after the update, so the flag passed in is the one that stands. This lets a test
    // record a good stroke count on a hole that still counts as unfinished.
    Course(c)->m_bHolePlayed.Edit(RuvaCourseCatalogue::kNumHoleSlots)[h] = bFinished;
  }
  void Score(uint32_t c, uint32_t h, uint32_t score) {
    m_pProgress->UpdateProgress(score, HoleProgressHelper::kTypeProgress_SkillScore, c, h);
  }
  // Every objective of holes 0 to 17 met.
  void Complete(uint32_t c) {
    for (uint32_t h = 0; h < 18; ++h) {
      // Exactly par and exactly the threshold are enough; no hole needs to be better than its
      // limit.
      Play(c, h, kPar);
      Score(c, h, kThreshold);
    }
  }
  void OfferChallenge(uint8_t slot, uint32_t c, uint32_t h, uint32_t type) {
    RuvaChallengeCatalogue::RuvaChallengeInfo* p = m_Data.GetRuvaChallengeInfo(slot);
    p->m_PrerequisiteCourse = 0;
    p->m_PrerequisiteHole = 0;
    p->m_ChallengeCourse = uint16_t(c);
    p->m_ChallengeHole = uint16_t(h);
    // The catalogue stores the type two lower than the number CheckChallengeTrophy takes: targets,
    // type 6, are stored as 4. The type must be at least 2, or the unsigned subtraction wraps.
    p->m_ChallengeType = uint16_t(type - 2);
  }

  CommonGameData m_Data;
  ZymPtr<HoleProgressHelper> m_pProgress;
  RuvaTrophyMan* m_pTrophies = nullptr;
};

TEST_F(RuvaTrophyManTest, ACompletedCareerCourseWinsTheTrophyOfItsFolder) {
  struct Case {
    const char* folder;
    int32_t trophy;
  };
  // Every row is checked on course 1, so a trophy other than 1 can only come from the folder name.
  // The comparison is case sensitive: "England" wins trophy 0 and "england" wins none.
  const Case cases[] = {{"England", 0}, {"Funfair", 1},  {"Graveyard", 2}, {"PirateCave", 3},
                        {"Moon", -1},   {"england", -1}, {"", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // The profile is kept across the rows, so the awarded mask has to be cleared by hand;
    // otherwise the trophies of earlier rows would still be in it and the comparison with a single
    // bit would fail.
    UserProfileMan::GetCurrent()->SetRuvaTrophiesAwarded(0);
    m_pTrophies->ResetRecentlyAwarded();
    m_Data.GetCourseInfo(1)->m_CourseFolder = c.folder;
    // Even holes are played at par, 4, and odd ones at 3, so the check has to accept both.
    for (uint32_t h = 0; h < 18; ++h) Play(1, h, kPar - (h % 2));
    m_pTrophies->CheckCareerTrophy(1);
    // The negative case is sorted out first because shifting by -1 is undefined. Trophy 2 gives 1
    // << 2, or 0x4.
    const uint32_t expected = c.trophy < 0 ? 0u : 1u << c.trophy;
    EXPECT_EQ(UserProfileMan::GetRuvaTrophiesAwarded(), expected);
    EXPECT_EQ(m_pTrophies->GetNumRecentlyAwarded(), c.trophy < 0 ? 0u : 1u);
    for (uint32_t t = 0; t < RuvaTrophyMan::kNumTrophies; ++t)
      EXPECT_EQ(m_pTrophies->HasBeenRecentlyAwarded(t), int32_t(t) == c.trophy) << t;
  }
}

TEST_F(RuvaTrophyManTest, ACareerCourseWithAHoleOverParOrUnfinishedWinsNothing) {
  struct Case {
    const char* what;
    uint32_t hole;
    uint32_t strokes;
    bool bFinished;
  };
  // Each row breaks one condition on one hole and leaves the other 17 good. The last row matters
  // because 0 strokes is below par and the hole is flagged as finished, yet it must count as no
  // result.
  const Case cases[] = {{"last hole over par", 17, kPar + 1, true},
                        {"first hole not finished", 0, kPar, false},
                        {"a hole never completed", 9, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserProfileMan::Kill();
    UserProfileMan::Init();
    // The failing hole is left out here so that its only record is the one made from the row
    // below.
    for (uint32_t h = 0; h < 18; ++h)
      if (h != c.hole) Play(0, h, kPar);
    Play(0, c.hole, c.strokes, c.bFinished);
    m_pTrophies->CheckCareerTrophy(0);
    EXPECT_EQ(UserProfileMan::GetRuvaTrophiesAwarded(), 0u);
    EXPECT_EQ(m_pTrophies->GetNumRecentlyAwarded(), 0u);
  }
  // Mending the last failing hole wins it; the challenge holes do not count.
  Play(0, 9, kPar);
  m_pTrophies->CheckCareerTrophy(0);
  EXPECT_EQ(UserProfileMan::GetRuvaTrophiesAwarded(), 0x1u);
}

TEST_F(RuvaTrophyManTest, AnAwardIsWrittenOnceAndAnnounced) {
  for (uint32_t h = 0; h < 18; ++h) Play(2, h, kPar);
  // Clears whatever playing the holes did to the flag, so that a set flag afterwards can only come
  // from the award.
  UserProfileMan::SetProfileModified(false);
  const std::string out = vistest::Logged([&] { m_pTrophies->CheckCareerTrophy(2); });
  EXPECT_NE(out.find("\n\n\n ********** Awarded trophy: 2 ********** \n\n\n"), std::string::npos) << out;
  EXPECT_TRUE(UserProfileMan::IsProfileModified());
  EXPECT_TRUE(m_pTrophies->HasBeenAwarded(2));
  EXPECT_EQ(m_pTrophies->GetNumAwarded(), 1u);

  // Already in the profile: neither written again nor recent.
  m_pTrophies->ResetRecentlyAwarded();
  // The course still meets the condition, so only the bit already in the profile keeps the second
  // check from awarding again.
  UserProfileMan::SetProfileModified(false);
  const std::string again = vistest::Logged([&] { m_pTrophies->CheckCareerTrophy(2); });
  EXPECT_EQ(again.find("Awarded trophy"), std::string::npos) << again;
  EXPECT_FALSE(UserProfileMan::IsProfileModified());
  EXPECT_EQ(m_pTrophies->GetNumRecentlyAwarded(), 0u);
  EXPECT_FALSE(m_pTrophies->HasBeenRecentlyAwarded(2));
  EXPECT_TRUE(m_pTrophies->HasBeenAwarded(2));
}

TEST_F(RuvaTrophyManTest, TheSuperCupNeedsExactlyTheFirstThreeCourses) {
  struct Case {
    const char* what;
    std::vector<uint32_t> complete;
    bool bAlmost2;
    bool bCup;
  };
  // The second row shows that three complete courses are not enough if one of them is course 3;
  // the last shows that completing course 3 as well does no harm.
  const Case cases[] = {{"courses 0 to 2", {0, 1, 2}, false, true},
                        {"courses 0, 1 and 3", {0, 1, 3}, false, false},
                        {"course 2 at 98 %", {0, 1}, true, false},
                        {"all four", {0, 1, 2, 3}, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserProfileMan::Kill();
    UserProfileMan::Init();
    m_pTrophies->ResetRecentlyAwarded();
    for (uint32_t course : c.complete) Complete(course);
    if (c.bAlmost2) {
      Complete(2);
      // One objective of 72 missing.
      Course(2)->m_uCurrentScore.Edit(RuvaCourseCatalogue::kNumHoleSlots)[7] = kThreshold - 1;
      ASSERT_EQ(m_pProgress->GetCourseCompletionPercentage(2), 98u);
    }
    m_pTrophies->CheckSuperCup();
    EXPECT_EQ(m_pTrophies->HasBeenAwarded(RuvaTrophyMan::kTrophy_SuperCup), c.bCup);
    EXPECT_EQ(m_pTrophies->GetNumRecentlyAwarded(), c.bCup ? 1u : 0u);
  }
}

TEST_F(RuvaTrophyManTest, TwoTrophiesAtOneHoleAreBothRecentUntilTheReset) {
  Complete(0);
  Complete(1);
  Complete(2);
  m_pTrophies->CheckCareerTrophy(0);
  m_pTrophies->CheckSuperCup();
  EXPECT_EQ(m_pTrophies->GetNumRecentlyAwarded(), 2u);
  EXPECT_TRUE(m_pTrophies->HasBeenRecentlyAwarded(0));
  EXPECT_TRUE(m_pTrophies->HasBeenRecentlyAwarded(9));
  // Bit 0 for the career trophy and bit 9 for the super cup: 0x1 + 0x200.
  EXPECT_EQ(UserProfileMan::GetRuvaTrophiesAwarded(), 0x201u);
  m_pTrophies->ResetRecentlyAwarded();
  EXPECT_EQ(m_pTrophies->GetNumRecentlyAwarded(), 0u);
  EXPECT_EQ(m_pTrophies->GetNumAwarded(), 2u);
  // Bits beyond the ten trophies are not trophies.
  UserProfileMan::GetCurrent()->SetRuvaTrophiesAwarded(0xFFFFFC00u);
  EXPECT_EQ(m_pTrophies->GetNumAwarded(), 0u);
  EXPECT_FALSE(m_pTrophies->HasBeenAwarded(10));
  EXPECT_FALSE(m_pTrophies->HasBeenRecentlyAwarded(10));
}

TEST_F(RuvaTrophyManTest, AChallengeTrophyNeedsTheSkillScoreOnEachCourseThatOffersIt) {
  // Targets (type 6) on course 0 hole 19 and course 2 hole 21; course 1
  // does not offer it and carries hole 19 over. Chip-in (type 5) only on
  // course 1 hole 18.
  OfferChallenge(0, 0, 19, 6);
  OfferChallenge(1, 2, 21, 6);
  OfferChallenge(2, 1, 18, 5);
  struct Case {
    const char* what;
    uint32_t type;
    std::vector<std::pair<uint32_t, uint32_t>> scored;  // course, hole
    int32_t trophy;
  };
  // For targets the hole asked for is 19 on course 0, 19 again on course 1 and 21 on course 2. For
  // chip-in, course 0 has no hole to carry yet and passes, then 18 holds for courses 1 and 2.
  // Course 3 is never scored and does not prevent a win. With no offer at all nothing can fail, so
  // type 7 is won on an empty profile.
  const Case cases[] = {
      {"targets everywhere it is offered", 6, {{0, 19}, {1, 19}, {2, 21}}, 7},
      {"targets without the carried-over hole", 6, {{0, 19}, {2, 21}}, -1},
      {"targets missing the last course", 6, {{0, 19}, {1, 19}}, -1},
      {"chip-in: course 0 offers none and passes", 5, {{1, 18}, {2, 18}}, 6},
      {"chip-in without its carried-over hole", 5, {{1, 18}}, -1},
      {"keepie-uppies offered nowhere", 7, {}, 8},
      {"not a challenge", 2, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserProfileMan::Kill();
    UserProfileMan::Init();
    m_pTrophies->ResetRecentlyAwarded();
    // Only skill scores are recorded: neither strokes nor the finished flag is needed for a
    // challenge trophy.
    for (auto [course, hole] : c.scored) Score(course, hole, kThreshold);
    m_pTrophies->CheckChallengeTrophy(c.type);
    EXPECT_EQ(UserProfileMan::GetRuvaTrophiesAwarded(), c.trophy < 0 ? 0u : 1u << c.trophy);
  }
}

TEST_F(RuvaTrophyManTest, WithoutTheProgressServiceNothingIsWon) {
  Complete(0);
  Complete(1);
  Complete(2);
  // Dropping the fixture's pointer destroys the helper, which clears its static instance, as the
  // next line asserts. The release in TearDown then finds nothing left to do.
  m_pProgress = nullptr;
  ASSERT_EQ(HoleProgressHelper::c_pTheInstance, nullptr);
  m_pTrophies->CheckCareerTrophy(0);
  m_pTrophies->CheckSuperCup();
  // Type 7 is offered nowhere and would be won without any score, so here only the absent helper
  // holds it back.
  m_pTrophies->CheckChallengeTrophy(7);
  EXPECT_EQ(UserProfileMan::GetRuvaTrophiesAwarded(), 0u);
}

// The areas above the trophies reach the manager only through the scoring's
// service: its checks win the manager's trophies and its answers are the
// manager's own; without a manager nothing is won and the service answers
// as the fallback does.
TEST_F(RuvaTrophyManTest, TheAreasAboveReachTheTrophiesThroughTheService) {
  StatsService& s = StatsService::Instance();
  Complete(0);
  Complete(1);
  Complete(2);
  struct Check {
    const char* what;
    std::function<void()> check;
    uint32_t trophy;
  };
  // The order counts: the checks run one after another with no reset between them, so both sets
  // must grow to 1, 2 and then 3.
  const Check checks[] = {
      {"the career trophy of course 1", [&] { s.CheckCareerTrophy(1); }, RuvaTrophyMan::kTrophy_Carnival},
      {"the super cup", [&] { s.CheckSuperCupTrophy(); }, RuvaTrophyMan::kTrophy_SuperCup},
      {"keepie-uppies, offered nowhere", [&] { s.CheckChallengeTrophy(7); }, RuvaTrophyMan::kTrophy_KeepUps},
  };
  uint32_t won = 0;
  for (const Check& c : checks) {
    SCOPED_TRACE(c.what);
    c.check();
    ++won;
    EXPECT_TRUE(m_pTrophies->HasBeenAwarded(c.trophy));
    EXPECT_TRUE(s.IsTrophyAwarded(c.trophy));
    EXPECT_TRUE(s.IsTrophyRecent(c.trophy));
    EXPECT_EQ(s.GetNumTrophiesAwarded(), won);
    EXPECT_EQ(s.GetNumRecentTrophies(), won);
    EXPECT_EQ(m_pTrophies->GetNumRecentlyAwarded(), won);
  }
  // Course 0 is complete too, but its check has not been run; meeting the condition awards nothing
  // by itself.
  EXPECT_FALSE(s.IsTrophyAwarded(RuvaTrophyMan::kTrophy_Britannia));
  EXPECT_FALSE(s.IsTrophyRecent(RuvaTrophyMan::kTrophy_Britannia));

  // Without a manager nothing is won or reset and the answers are the
  // fallback's, though course 0 is complete and three trophies are held.
  StatsFallback fallback;
  RuvaTrophyMan* const pManager = RuvaTrophyMan::c_pTheInstance;
  // Only the static pointer is cleared; the manager lives on and m_pTrophies stays usable. The
  // service object is the same as before, so it has to look the manager up on each call. The
  // pointer must be put back below, since SetUp of a later test asserts that it is set.
  RuvaTrophyMan::c_pTheInstance = nullptr;
  // The casts give both list elements the one type that the initializer list needs.
  for (IStats* p : {static_cast<IStats*>(&s), static_cast<IStats*>(&fallback)}) {
    p->CheckCareerTrophy(0);
    p->CheckSuperCupTrophy();
    p->CheckChallengeTrophy(7);
    p->ResetRecentTrophies();
    EXPECT_EQ(p->GetNumRecentTrophies(), 0u);
    EXPECT_FALSE(p->IsTrophyRecent(RuvaTrophyMan::kTrophy_Carnival));
    EXPECT_EQ(p->GetNumTrophiesAwarded(), 0u);
    EXPECT_FALSE(p->IsTrophyAwarded(RuvaTrophyMan::kTrophy_Carnival));
  }
  RuvaTrophyMan::c_pTheInstance = pManager;
  // Bits 1, 8 and 9, as before the manager was taken away: 0x2 + 0x100 + 0x200. Had the career
  // check of course 0 got through, bit 0 would make it 0x303; had the reset got through, the
  // recent count below would be 0.
  EXPECT_EQ(UserProfileMan::GetRuvaTrophiesAwarded(), 0x302u);
  EXPECT_EQ(m_pTrophies->GetNumRecentlyAwarded(), 3u);

  // The reset through the service empties the recent set only.
  s.ResetRecentTrophies();
  EXPECT_EQ(s.GetNumRecentTrophies(), 0u);
  EXPECT_FALSE(s.IsTrophyRecent(RuvaTrophyMan::kTrophy_Carnival));
  EXPECT_EQ(s.GetNumTrophiesAwarded(), 3u);
}

}  // namespace
