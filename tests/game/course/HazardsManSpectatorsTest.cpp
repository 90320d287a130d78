// The hazards manager with spectators and sheep: a full sheep pool drops the
// sixteenth record; every spectator faces the tee and gets a gravestone of
// its own, numbered in record order, which the manager puts up where it
// died; the spectators applaud and groan on request; "POOR_FLUFFY" for more
// than two sheep hit in a shot and "FAIR_GAME" for four spectators out of
// play; and a skill-shot hole whose groups are sheep: the next group shows
// once the current one is down.
#include <string>
#include <vector>

#include "CourseTestSupport.h"
#include "course/CivilianPlob.h"
#include "course/Gravestone.h"
#include "course/HazardsMan.h"
#include "course/SheepHazard.h"
#include "online/api/INetwork.h"
#include "online/api/NetworkFallback.h"
#include "physics/CollisionVolume.h"
#include "scoring/StatsMan.h"

namespace hazardsmanspectatorstest {

using coursetest::CourseWorld;
using Info = RuvaCourseCatalogue::HazardInfo;

// Stands in for the online service and keeps each award in call order, repeats included, so a test
// can count awards instead of sending them.
class FakeNetwork : public NetworkFallback {
 public:
  std::vector<uint32_t> m_Awards;
  void AwardAchievement(uint32_t a) override { m_Awards.push_back(a); }
};

// Builds a one-hole golf tournament whose records each test writes itself. The order is fixed: Add
// the records, then Build, then drive the hazards through Sheep, Civilian and Grave, since the
// manager makes its pools from the records in Initialize.
class HazardsManSpectatorsTest : public CourseWorld {
 protected:
  void SetUp() override {
    CourseWorld::SetUp();
    m_pData->GetGameData().m_nLogicType = CommonGameData::kLogicType_Golf;
    m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
    m_pStats = ZymCreate<StatsMan>();
    m_pStats->Initialize();
    Course()->m_NumHazards[kHole] = 0;
    // The tee's pixel column, which decides the way spectators face; at half a world unit per
    // pixel it lies at x = 100.
    Course()->m_GolferX[kHole] = 200;
  }
  void TearDown() override {
    // The hazards are cleaned up first, while the statistics and the course world they were built
    // in still exist.
    TearDownMan();
    m_pStats = nullptr;
    CourseWorld::TearDown();
  }
  // Returns at once when there is no manager, so a test may call it before its first Build and
  // TearDown may call it again.
  void TearDownMan() {
    if (!m_pMan) return;
    // One loop serves all three pools because the sheep pool is the largest, 15 against 12
    // spectators and 12 gravestones. Indices past a pool's end give null, hence the checks.
    for (uint32_t i = 0; i < HazardsMan::kMaxSheep; ++i) {
      for (Hazard* p : {m_pMan->GetSheep(i), m_pMan->GetCivilian(i)})
        if (p) p->CleanUp();
      if (TaskObject* p = m_pMan->GetGravestone(i)) p->CleanUp();
    }
    m_pMan = nullptr;
  }
  RuvaCourseCatalogue::CourseInfo* Course() { return m_pData->GetCourseInfo(kCourse); }
  // Appends a record to the hole and returns its index. Positions are in pixels, so column 20
  // becomes world x = 10; a group of 0 belongs to no skill-shot group.
  uint32_t Add(uint32_t type, uint32_t value, uint32_t x, uint32_t group = 0) {
    const uint32_t k = Course()->m_NumHazards[kHole]++;
    Info& r = Course()->m_Hazards[kHole][k];
    // Slots are reused when a test sets the count back to 0, so the whole record is cleared before
    // the fields are filled in.
    r = Info{};
    r.m_HazardType = type;
    r.m_HazardValue = value;
    r.m_HazardX = x;
    r.m_HazardY = 150;
    r.m_HazardTotalRange = 20;
    r.m_HazardScanRange = 10;
    r.m_HazardSkillShotRound = group;
    return k;
  }
  // Makes a new manager from the records present now and returns what it logged. Records added
  // later are not seen, and an earlier manager's hazards need TearDownMan first.
  std::string Build() {
    m_pMan = ZymCreate<HazardsMan>();
    return golfdata::Logged([&] { m_pMan->Initialize(); });
  }
  // The casts are unchecked, so the index must be below the count built for that kind.
  SheepHazard* Sheep(uint32_t i) { return static_cast<SheepHazard*>(m_pMan->GetSheep(i)); }
  CivilianPlob* Civilian(uint32_t i) { return static_cast<CivilianPlob*>(m_pMan->GetCivilian(i)); }
  Gravestone* Grave(uint32_t i) { return static_cast<Gravestone*>(m_pMan->GetGravestone(i)); }
  // A hard hit by the ball at the time.
  void HitSheep(SheepHazard& s, uint32_t time) {
    // The collision call carries no time, so this step gives the sheep the time of the hit
    // beforehand.
    golftest::Quiet([&] { s.LogicUpdate(time); });
    const XVector3 v = {80.0f, 0.0f, 0.0f};
    // The ball's own velocity is set to match the one passed to the event, so both sources agree
    // on how hard the hit is.
    m_pBall->SetVelocity(v, false);
    golftest::Quiet([&] { s.CollisionEvent(m_pBall.Get(), v, XVector3{-1.0f, 0.0f, 0.0f}, nullptr); });
  }
  // A slow ball knocks the spectator over; it dies and leaves play.
  void KillCivilian(CivilianPlob& c) {
    c.TurnStarted();
    const XVector3 v = {20.0f, -10.0f, 0.0f};
    m_pBall->SetVelocity(v, false);
    golftest::Quiet([&] {
      c.CollisionEvent(m_pBall.Get(), v, XVector3{-1.0f, 0.0f, 0.0f}, nullptr);
      c.LogicUpdate(1000);
      // The knock-down and the removal from play need time to pass, so a second step follows 2000
      // later.
      c.LogicUpdate(3000);
    });
  }
  uint32_t Awarded(uint32_t achievement) const {
    uint32_t n = 0;
    for (uint32_t a : m_Network.m_Awards) n += a == achievement;
    return n;
  }

  FakeNetwork m_Network;
  // Declared after m_Network, so it is destroyed before it and the global interface is not left in
  // use on a dead fake.
  ScopedGameInterface<INetwork> m_UseNetwork{g_Network, &m_Network};
  ZymPtr<StatsMan> m_pStats;
  ZymPtr<HazardsMan> m_pMan;
};

TEST_F(HazardsManSpectatorsTest, SixteenSheepRecordsMakeFifteenSheepWithTheirLives) {
  // The values run 0, 1, 2, 0 and so on; 0 gives three lives, while 1 and 2 give that many. The
  // record at column 25 is the one dropped.
  for (uint32_t i = 0; i < 16; ++i) Add(HazardsMan::kType_Sheep, i % 3, 10 + i);
  Build();
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Sheep), 15u);
  EXPECT_EQ(Sheep(0)->GetNumLives(), 3u);
  EXPECT_EQ(Sheep(1)->GetNumLives(), 1u);
  EXPECT_EQ(Sheep(2)->GetNumLives(), 2u);
  EXPECT_EQ(Sheep(14)->GetPosition().x, 24.0f * 0.5f);
  EXPECT_EQ(Sheep(14)->GetPosition().y, GroundY());
}

TEST_F(HazardsManSpectatorsTest, EverySpectatorFacesTheTeeAndGetsItsOwnGravestone) {
  const uint32_t columns[] = {50, 200, 300};
  // The sheep takes record 0, so the spectators are records 1 to 3. Gravestone numbers 0 to 2 then
  // show that spectators are counted, not records.
  Add(HazardsMan::kType_Sheep, 1, 20);
  for (uint32_t x : columns) Add(HazardsMan::kType_Civilian, 0, x);
  Build();
  ASSERT_EQ(m_pMan->GetCount(HazardsMan::kCount_Civilians), 3u);
  ASSERT_EQ(m_pMan->GetCount(HazardsMan::kCount_Gravestones), 3u);
  // Against the tee at column 200, the spectator at 50 faces right and the one at 300 left; the
  // one exactly level faces right.
  const Hazard::eFacingDirection facing[] = {Hazard::kFacingRight, Hazard::kFacingRight, Hazard::kFacingLeft};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Civilian(i)->GetFacingDirection(), facing[i]) << i;
    EXPECT_EQ(Civilian(i)->GetGravestoneNumber(), (int32_t)i);
    ASSERT_NE(Grave(i), nullptr);
    EXPECT_EQ(Grave(i)->GetNumber(), (int32_t)i);
    EXPECT_FALSE(Grave(i)->IsCreated());
  }
  EXPECT_EQ(m_pMan->GetGravestone(3), nullptr);

  // A dead spectator's gravestone goes up where it stood; a number
  // beyond the pool puts up nothing.
  CivilianPlob& c = *Civilian(1);
  // Copied before the kill, so the gravestone is compared with where the spectator stood while
  // alive.
  const XVector3 at = c.GetPosition();
  KillCivilian(c);
  EXPECT_TRUE(c.IsOutOfPlay());
  EXPECT_EQ(Grave(1)->GetPosition().x, at.x);
  EXPECT_EQ(Grave(1)->GetPosition().y, at.y);
  EXPECT_TRUE(Grave(1)->GetCollisionVolume()->m_uFlags & CollisionVolume::kEnabled);
  EXPECT_FALSE(Grave(0)->GetCollisionVolume()->m_uFlags & CollisionVolume::kEnabled);
  m_pMan->CreateGravestone(3, at);
  m_pMan->CreateGravestone(0xFFFFFFFFu, at);
}

TEST_F(HazardsManSpectatorsTest, ThirteenSpectatorsMakeTwelveWithTwelveGravestones) {
  for (uint32_t i = 0; i < 13; ++i) Add(HazardsMan::kType_Civilian, 0, 10 + 10 * i);
  Build();
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Civilians), 12u);
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Gravestones), 12u);
  EXPECT_EQ(Civilian(11)->GetGravestoneNumber(), 11);
}

TEST_F(HazardsManSpectatorsTest, SpectatorsApplaudAndGroanOnRequest) {
  Add(HazardsMan::kType_Civilian, 0, 50);
  Add(HazardsMan::kType_Civilian, 0, 100);
  Build();
  m_pMan->TriggerCivilianApplause();
  EXPECT_EQ(Civilian(0)->GetState(), CivilianPlob::kApplauding);
  EXPECT_EQ(Civilian(1)->GetState(), CivilianPlob::kApplauding);
  // Only this one goes back to idle, so the groan is tried both from idle and straight from
  // applause.
  Civilian(1)->SetState(CivilianPlob::kIdle);
  m_pMan->TriggerCivilianDisappointment();
  EXPECT_EQ(Civilian(0)->GetState(), CivilianPlob::kDisappointed);
  EXPECT_EQ(Civilian(1)->GetState(), CivilianPlob::kDisappointed);
}

TEST_F(HazardsManSpectatorsTest, PoorFluffyAndFairGameAreAwardedPastTheirCounts) {
  struct Case {
    uint32_t sheepHit, spectatorsOut;
    bool bFluffy, bFair;
  };
  // The first row is one short of both counts, the next two reach one count alone, and the last
  // reaches both.
  const Case cases[] = {{2, 3, false, false}, {3, 0, true, false}, {0, 4, false, true}, {3, 4, true, true}};
  for (const Case& k : cases) {
    m_Network.m_Awards.clear();
    Course()->m_NumHazards[kHole] = 0;
    for (uint32_t i = 0; i < 3; ++i) Add(HazardsMan::kType_Sheep, 3, 20 + 30 * i);
    for (uint32_t i = 0; i < 4; ++i) Add(HazardsMan::kType_Civilian, 0, 130 + 20 * i);
    TearDownMan();
    Build();
    for (uint32_t i = 0; i < k.sheepHit; ++i) HitSheep(*Sheep(i), 100);
    for (uint32_t i = 0; i < k.spectatorsOut; ++i) KillCivilian(*Civilian(i));
    golftest::Quiet([&] { m_pMan->LogicUpdate(5000); });
    EXPECT_EQ(Awarded(HazardsMan::kAchPoorFluffy) > 0, k.bFluffy) << k.sheepHit;
    EXPECT_EQ(Awarded(HazardsMan::kAchFairGame) > 0, k.bFair) << k.spectatorsOut;
    // The hits are the shot's: reset, the sheep count no more.
    m_pMan->ResetAchievementHits();
    // Emptied so that only awards made by the next update are counted.
    m_Network.m_Awards.clear();
    golftest::Quiet([&] { m_pMan->LogicUpdate(5016); });
    EXPECT_EQ(Awarded(HazardsMan::kAchPoorFluffy), 0u);
  }
}

TEST_F(HazardsManSpectatorsTest, ASheepGroupDownShowsTheNextGroup) {
  m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_SkillShot;
  Add(HazardsMan::kType_Sheep, 1, 20, 1);
  Add(HazardsMan::kType_Sheep, 1, 60, 2);
  Add(HazardsMan::kType_Sheep, 1, 100, 2);
  Build();
  // With stage -1 no group has been shown yet; the first call shows group 1 and returns false
  // because no group was cleared.
  m_pTurn->m_iChallengeStage = -1;
  EXPECT_FALSE(m_pMan->UpdateSkillShotTargets());
  EXPECT_EQ(m_pTurn->m_iChallengeStage, 1);
  EXPECT_EQ(m_pMan->GetShowCount(), 1u);
  EXPECT_EQ(m_pMan->GetShown(0), Sheep(0));
  EXPECT_TRUE(m_pMan->CheckAliveSkillShotTargets());
  // Group 1 still stands: nothing moves on.
  EXPECT_FALSE(m_pMan->UpdateSkillShotTargets());
  EXPECT_EQ(m_pTurn->m_iChallengeStage, 1);
  HitSheep(*Sheep(0), 100);
  ASSERT_FALSE(Sheep(0)->IsSheepAlive());
  EXPECT_FALSE(m_pMan->CheckAliveSkillShotTargets());
  // Group 2 has not been played yet, so the hole is not finished although nothing in the current
  // group is alive.
  EXPECT_FALSE(m_pMan->TargetHazardsAllDestroyed(true));
  EXPECT_TRUE(m_pMan->UpdateSkillShotTargets());
  EXPECT_EQ(m_pTurn->m_iChallengeStage, 2);
  EXPECT_EQ(m_pMan->GetShowCount(), 2u);
  // Shown indices count within the group: group 2 holds sheep 1 and 2, so shown 1 is sheep 2.
  EXPECT_EQ(m_pMan->GetShown(1), Sheep(2));
  HitSheep(*Sheep(1), 200);
  HitSheep(*Sheep(2), 200);
  EXPECT_TRUE(m_pMan->TargetHazardsAllDestroyed(true));
}

}  // namespace hazardsmanspectatorstest
