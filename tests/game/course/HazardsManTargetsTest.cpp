// The hazards manager with the old women, targets, rock blocks and moles:
// each record type in its pool, standing on the ground or floating as its
// kind does, the target's hit radius taken from the record's range in
// world units, the block's ranges its own; no blocks in multiplayer golf;
// the hole's mole points handed out in list order with the points beyond a
// mole's four ignored with a log line; the skill-shot groups of targets;
// and the bat and barrel achievements.
#include <string>

#include "CourseTestSupport.h"
#include "course/DestructibleHazard.h"
#include "course/HazardsMan.h"
#include "course/MoleTransporterHazard.h"
#include "course/OldWomanHazard.h"
#include "course/TargetHazard.h"
#include "online/api/INetwork.h"
#include "online/api/NetworkFallback.h"

namespace hazardsmantargetstest {

using coursetest::CourseWorld;
using Info = RuvaCourseCatalogue::HazardInfo;

class FakeNetwork : public NetworkFallback {
 public:
  std::vector<uint32_t> m_Awards;
  void AwardAchievement(uint32_t a) override { m_Awards.push_back(a); }
};

class HazardsManTargetsTest : public CourseWorld {
 protected:
  void SetUp() override {
    CourseWorld::SetUp();
    m_pData->GetGameData().m_nLogicType = CommonGameData::kLogicType_Golf;
    m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
    Course()->m_NumHazards[kHole] = 0;
    Course()->m_NumMolePoints[kHole] = 0;
  }
  void TearDown() override {
    Drop();
    CourseWorld::TearDown();
  }
  // The manager and its hazards gone, and the hole without records.
  void Drop() {
    if (m_pMan) {
      for (uint32_t i = 0; i < HazardsMan::kMaxTargets; ++i)
        for (Hazard* p :
             {m_pMan->GetTarget(i), m_pMan->GetOldWoman(i), m_pMan->GetDestructible(i), m_pMan->GetMoleTransporter(i)})
          if (p) p->CleanUp();
      m_pMan = nullptr;
    }
    Course()->m_NumHazards[kHole] = 0;
  }
  RuvaCourseCatalogue::CourseInfo* Course() { return m_pData->GetCourseInfo(kCourse); }
  Info& Record(uint32_t k) { return Course()->m_Hazards[kHole][k]; }
  // Appends a record: type, subtype, value, pixel column and row, angle,
  // total and scan range in pixels, skill-shot group.
  uint32_t Add(uint32_t type, uint32_t sub, uint32_t value, uint32_t x, uint32_t y, uint32_t angle, uint32_t total,
               uint32_t scan, uint32_t group = 0) {
    const uint32_t k = Course()->m_NumHazards[kHole]++;
    Info& r = Record(k);
    r = Info{};
    r.m_HazardType = type;
    r.m_HazardSubType = sub;
    r.m_HazardValue = value;
    r.m_HazardX = x;
    r.m_HazardY = y;
    r.m_HazardAngle = angle;
    r.m_HazardTimer = 1000;
    r.m_HazardTotalRange = total;
    r.m_HazardScanRange = scan;
    r.m_HazardStrength = 50.0f;
    r.m_HazardSkillShotRound = group;
    return k;
  }
  uint32_t AddTarget(uint32_t sub, uint32_t x, uint32_t group = 0) {
    return Add(HazardsMan::kType_Target, sub, 0, x, 100, 0, 12, 0, group);
  }
  void AddMolePoint(uint32_t x, uint32_t y) {
    uint32_t& n = Course()->m_NumMolePoints[kHole];
    Course()->m_MolePoints[kHole][n++] = {x, y};
  }
  std::string Build() {
    m_pMan = ZymCreate<HazardsMan>();
    return golfdata::Logged([&] { m_pMan->Initialize(); });
  }
  TargetHazard* Target(uint32_t i) { return static_cast<TargetHazard*>(m_pMan->GetTarget(i)); }

  FakeNetwork m_Network;
  ScopedGameInterface<INetwork> m_UseNetwork{g_Network, &m_Network};
  ZymPtr<HazardsMan> m_pMan;
};

TEST_F(HazardsManTargetsTest, EachKindGoesToItsPoolStandingOrFloatingAsItDoes) {
  Add(HazardsMan::kType_OldWoman, 0, 0, 100, 150, 0, 80, 40);
  AddTarget(TargetHazard::kBat, 120);
  Add(HazardsMan::kType_Destructible, 0, 0, 140, 150, 0, 80, 40);
  Add(HazardsMan::kType_MoleTransporter, 0, 0, 160, 150, 0, 0, 0);
  Build();
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_OldWomen), 1u);
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Targets), 1u);
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Destructibles), 1u);
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_MoleTransporters), 1u);
  Hazard* pWoman = m_pMan->GetOldWoman(0);
  TargetHazard* pTarget = Target(0);
  Hazard* pBlock = m_pMan->GetDestructible(0);
  Hazard* pMole = m_pMan->GetMoleTransporter(0);
  ASSERT_TRUE(pWoman && pTarget && pBlock && pMole);
  EXPECT_TRUE(pWoman->GetClass()->IsA(&OldWomanHazard::c_class));
  EXPECT_TRUE(pBlock->GetClass()->IsA(&DestructibleHazard::c_class));
  EXPECT_TRUE(pMole->GetClass()->IsA(&MoleTransporterHazard::c_class));
  // The old woman and the mole stand on the ground, the target and the
  // block float where the record puts them.
  EXPECT_EQ(pWoman->GetHome().y, GroundY());
  EXPECT_EQ(pMole->GetHome().y, GroundY());
  EXPECT_EQ(pTarget->GetHome().y, (256.0f - 100.0f) * kUnit);
  EXPECT_EQ(pBlock->GetPosition().y, (256.0f - 150.0f) * kUnit);
  EXPECT_EQ(pWoman->GetTotalRange(), 40.0f);
  EXPECT_EQ(pWoman->GetScanRange(), 20.0f);
  // The target's hit radius is the range in world units, unscaled; its
  // total range is scaled as every hazard's.
  EXPECT_EQ(pTarget->m_fHitRadius, 12.0f);
  EXPECT_EQ(pTarget->GetTotalRange(), 6.0f);
  EXPECT_EQ(pTarget->GetSubType(), TargetHazard::kBat);
  EXPECT_EQ(pTarget->GetLives(), 3);
  // The block keeps the ranges it gave itself.
  EXPECT_NEAR(pBlock->GetScanRange(), 19.8f, 0.005f);
  EXPECT_EQ(pBlock->GetTotalRange(), 0.0f);
  EXPECT_EQ(pWoman->GetStrength(), 50.0f);
}

TEST_F(HazardsManTargetsTest, MultiplayerGolfHasNoBlocks) {
  m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  Add(HazardsMan::kType_Destructible, 0, 0, 140, 150, 0, 0, 0);
  AddTarget(TargetHazard::kBalloon, 120);
  Build();
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Destructibles), 0u);
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Targets), 1u);
}

TEST_F(HazardsManTargetsTest, MolesTakeTheHolesPointsInOrderAndAtMostFourEach) {
  for (uint32_t i = 0; i < 7; ++i) AddMolePoint(20 + 20 * i, 150);
  const uint32_t first = Add(HazardsMan::kType_MoleTransporter, 0, 5, 60, 150, 0, 0, 0);
  Add(HazardsMan::kType_MoleTransporter, 1, 3, 200, 150, 0, 0, 0);
  Add(HazardsMan::kType_MoleTransporter, 0, 3, 220, 150, 0, 0, 0);
  const std::string log = Build();
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_MoleTransporters), 2u) << "a hole holds two";
  auto* pA = static_cast<MoleTransporterHazard*>(m_pMan->GetMoleTransporter(0));
  auto* pB = static_cast<MoleTransporterHazard*>(m_pMan->GetMoleTransporter(1));
  ASSERT_TRUE(pA && pB);
  // The first takes points 1 to 5 and keeps four; the second takes the last
  // two of the seven.
  EXPECT_EQ(pA->GetSurfacePointCount(), 4u);
  EXPECT_EQ(pB->GetSurfacePointCount(), 2u);
  const float xs[] = {10.0f, 20.0f, 30.0f, 40.0f};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(pA->GetSurfacePoint(i).x, xs[i]);
    EXPECT_EQ(pA->GetSurfacePoint(i).y, GroundY()) << "snapped to the ground";
  }
  EXPECT_EQ(pB->GetSurfacePoint(0).x, 60.0f);
  EXPECT_EQ(pB->GetSurfacePoint(1).x, 70.0f);
  EXPECT_EQ(pA->m_iRandomOrder, 0);
  EXPECT_EQ(pB->m_iRandomOrder, 1) << "a non-zero sub-type visits at random";
  const std::string line = "record " + std::to_string(first + 1) + ": a mole visits at most 4 surface points; 1 more";
  EXPECT_NE(log.find(line), std::string::npos) << log;
}

TEST_F(HazardsManTargetsTest, TargetGroupsAreShownInTurnAsEachIsCleared) {
  AddTarget(TargetHazard::kBalloon, 100, 1);
  AddTarget(TargetHazard::kTNT, 140, 1);
  AddTarget(TargetHazard::kBat, 180, 2);
  AddTarget(TargetHazard::kBalloon, 220, 0);
  Build();
  EXPECT_FALSE(m_pMan->UpdateSkillShotTargets()) << "the first call only shows group 1";
  EXPECT_EQ(m_pTurn->m_iChallengeStage, 1);
  EXPECT_EQ(m_pMan->GetShowCount(), 2u);
  EXPECT_EQ(m_pMan->GetShowState(), (uint32_t)HazardsMan::kShow_Appear);
  EXPECT_TRUE(Target(2)->IsSuspended()) << "group 2 waits out of play";
  EXPECT_TRUE(m_pMan->CheckAliveSkillShotTargets());
  EXPECT_FALSE(m_pMan->UpdateSkillShotTargets()) << "group 1 still stands";
  Target(0)->m_uState = TargetHazard::kDisabled;
  EXPECT_TRUE(m_pMan->CheckAliveSkillShotTargets());
  Target(1)->m_uState = TargetHazard::kDisabled;
  EXPECT_FALSE(m_pMan->CheckAliveSkillShotTargets());
  EXPECT_FALSE(m_pMan->TargetHazardsAllDestroyed(true));
  EXPECT_TRUE(m_pMan->UpdateSkillShotTargets()) << "group 1 cleared";
  EXPECT_EQ(m_pTurn->m_iChallengeStage, 2);
  EXPECT_EQ(m_pMan->GetShowCount(), 1u);
  EXPECT_EQ(m_pMan->GetShown(0), Target(2));
  Target(2)->m_uState = TargetHazard::kDisabled;
  EXPECT_TRUE(m_pMan->TargetHazardsAllDestroyed(true)) << "the target of no group is not asked";
  EXPECT_FALSE(m_pMan->TargetHazardsAllDestroyed(false));
}

TEST_F(HazardsManTargetsTest, MoreThanTwoBatsOrBarrelsHitInAShotEarnTheirAchievements) {
  struct Case {
    uint32_t sub;
    uint32_t hits;
    std::vector<uint32_t> awards;
  };
  const Case cases[] = {{TargetHazard::kBat, 2, {}},
                        {TargetHazard::kBat, 3, {HazardsMan::kAchBatsYourLot}},
                        {TargetHazard::kTNT, 2, {}},
                        {TargetHazard::kTNT, 3, {HazardsMan::kAchBarrelDoNicely}},
                        {TargetHazard::kBalloon, 3, {}}};
  for (const Case& c : cases) {
    Drop();
    for (uint32_t i = 0; i < 3; ++i) AddTarget(c.sub, 100 + 40 * i);
    Build();
    for (uint32_t i = 0; i < c.hits; ++i) Target(i)->m_bHit = 1;
    m_Network.m_Awards.clear();
    m_pMan->CheckForAchievementUnlocks();
    EXPECT_EQ(m_Network.m_Awards, c.awards) << c.sub << " " << c.hits;
    m_pMan->ResetAchievementHits();
    m_Network.m_Awards.clear();
    m_pMan->CheckForAchievementUnlocks();
    EXPECT_TRUE(m_Network.m_Awards.empty()) << "the hits are cleared";
  }
}

}  // namespace hazardsmantargetstest
