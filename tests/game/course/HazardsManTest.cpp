// The hazards manager: building the hole from its records (pools in record
// order, full pools, positions and ground snapping, ranges in world units,
// the magnet rewrite, the pickups' profile ids and availability, what
// multiplayer golf leaves out, broken records skipped with a log line),
// the combined magnet force, the magnets' simulated steps, the safety
// tests, the change test, the mine achievement, the skill-shot groups of a
// hole without sheep or targets, the hole's pickups settled into the
// profile, and the 61-byte snapshot record with its refusals.
#include <string>

#include "CourseTestSupport.h"
#include "course/HazardsMan.h"
#include "course/HazardsService.h"
#include "course/MagnetHazard.h"
#include "course/MineHazard.h"
#include "course/PickupHazard.h"
#include "course/api/HazardsFallback.h"
#include "data/PickupDataCon.h"
#include "data/PickupDataCource.h"
#include "data/PickupDataHole.h"
#include "data/PickupDataPick.h"
#include "data/UserProfileData.h"
#include "online/api/INetwork.h"
#include "online/api/NetworkFallback.h"
#include "profile/UserProfileMan.h"

namespace {

using coursetest::CourseWorld;
using Info = RuvaCourseCatalogue::HazardInfo;

class FakeNetwork : public NetworkFallback {
 public:
  std::vector<uint32_t> m_Awards;
  bool m_bMatch = false;
  void AwardAchievement(uint32_t a) override { m_Awards.push_back(a); }
  bool IsMatchActive() override { return m_bMatch; }
};

class HazardsManTest : public CourseWorld {
 protected:
  void SetUp() override {
    CourseWorld::SetUp();
    m_pData->GetGameData().m_nLogicType = CommonGameData::kLogicType_Golf;
    m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
    Course()->m_NumHazards[kHole] = 0;
    // The hazards run without a profile unless a test makes one.
    UserProfileMan::Kill();
  }
  void TearDown() override {
    if (m_pMan) {
      for (uint32_t i = 0; i < RuvaCourseCatalogue::kMaxHazards; ++i) CleanUpHazard(i);
      m_pMan = nullptr;
    }
    UserProfileMan::Kill();
    m_pPickups = nullptr;
    CourseWorld::TearDown();
  }
  void CleanUpHazard(uint32_t i) {
    for (Hazard* p : {(Hazard*)m_pMan->GetMagnet(i), (Hazard*)m_pMan->GetMine(i), (Hazard*)m_pMan->GetPickup(i)})
      if (p) p->CleanUp();
  }
  RuvaCourseCatalogue::CourseInfo* Course() { return m_pData->GetCourseInfo(kCourse); }
  Info& Record(uint32_t k) { return Course()->m_Hazards[kHole][k]; }
  // Appends a record: type, subtype, value, pixel column and row, angle,
  // timer, total and scan range in pixels, strength.
  uint32_t Add(uint32_t type, uint32_t sub, uint32_t value, uint32_t x, uint32_t y, uint32_t angle, uint32_t timer,
               uint32_t total, uint32_t scan, float strength) {
    const uint32_t k = Course()->m_NumHazards[kHole]++;
    Info& r = Record(k);
    r.m_HazardType = type;
    r.m_HazardSubType = sub;
    r.m_HazardValue = value;
    r.m_HazardX = x;
    r.m_HazardY = y;
    r.m_HazardAngle = angle;
    r.m_HazardTimer = timer;
    r.m_HazardTotalRange = total;
    r.m_HazardScanRange = scan;
    r.m_HazardStrength = strength;
    r.m_HazardSkillShotRound = 0;
    return k;
  }
  uint32_t AddMagnet(uint32_t x, uint32_t y, uint32_t scan, float strength, uint32_t timer = 0) {
    return Add(HazardsMan::kType_Magnet, 0, 0, x, y, 0, timer, 0, scan, strength);
  }
  uint32_t AddMine(uint32_t x, uint32_t y, uint32_t scan) {
    return Add(HazardsMan::kType_Mine, 0, 0, x, y, 0, 0, 0, scan, 300.0f);
  }
  uint32_t AddPickup(uint32_t kind, uint32_t value, uint32_t x, uint32_t y) {
    return Add(HazardsMan::kType_Pickup, kind, value, x, y, 0, 0, 8, 0, 0.0f);
  }
  // Builds the hole; what it logged.
  std::string Build() {
    m_pMan = ZymCreate<HazardsMan>();
    return golfdata::Logged([&] { m_pMan->Initialize(); });
  }
  // A current profile whose pickup records hold n picks on the hole, the
  // given ids, all not collected.
  void MakeProfile(const std::vector<uint32_t>& ids) {
    m_pPickups = ZymCreate<PickupDataCon>();
    for (uint32_t c = 0; c <= kCourse; ++c) {
      ZymPtr<PickupDataCource> pCourse(ZymCreate<PickupDataCource>());
      for (uint32_t h = 0; h <= kHole; ++h) {
        ZymPtr<PickupDataHole> pHole(ZymCreate<PickupDataHole>());
        if (c == kCourse && h == kHole)
          for (uint32_t id : ids) {
            ZymPtr<PickupDataPick> pPick(ZymCreate<PickupDataPick>());
            pPick->Setid(id);
            pHole->m_Picks.Append(pPick.Get());
          }
        pCourse->m_Holes.Append(pHole.Get());
      }
      m_pPickups->m_Courses.Append(pCourse.Get());
    }
    // Making the default profile sets the scheduler's phase; it is put
    // back.
    const uint32_t phase = TaskManager::g_TaskManagerUpdateTypeShadow;
    UserProfileMan::Init();
    TaskManager::g_TaskManagerUpdateTypeShadow = phase;
    UserProfileData* pProfile = UserProfileMan::GetCurrent();
    ASSERT_NE(pProfile, nullptr);
    pProfile->m_PickupData.Remove(0, pProfile->m_PickupData.GetCount());
    pProfile->m_PickupData.Append(m_pPickups.Get());
    ASSERT_EQ(UserProfileMan::GetPickupData(), m_pPickups.Get());
  }
  PickupDataPick* Pick(uint32_t n) { return m_pPickups->m_Courses[kCourse]->m_Holes[kHole]->m_Picks[n]; }
  XVector3 Force(float x, float y) {
    XVector3 f = {9.0f, 9.0f, 9.0f};
    m_pMan->GetCombinedMagneticForceAtPoint(XVector3{x, y, 0.0f}, f);
    return f;
  }

  FakeNetwork m_Network;
  ScopedGameInterface<INetwork> m_UseNetwork{g_Network, &m_Network};
  ZymPtr<PickupDataCon> m_pPickups;
  ZymPtr<HazardsMan> m_pMan;
};

TEST_F(HazardsManTest, EachRecordGoesToItsPoolInRecordOrderAtItsPlace) {
  AddMagnet(100, 60, 80, 20.0f, 2000);
  AddMine(120, 150, 10);
  AddPickup(PickupHazard::kCoin, 5, 140, 150);
  AddMagnet(300, 40, 20, -3.0f);
  Build();
  EXPECT_EQ(HazardsMan::c_pTheInstance, m_pMan.Get());
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Magnets), 2u);
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Mines), 1u);
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Pickups), 1u);
  MagnetHazard* pFirst = m_pMan->GetMagnet(0);
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NE(m_pMan->GetMagnet(1), nullptr);
  EXPECT_EQ(m_pMan->GetMagnet(2), nullptr);
  // Pixels to world units: x = column * 0.5, y = (256 - row) * 0.5; the
  // ranges scale by the pixel width.
  EXPECT_EQ(pFirst->GetPosition().x, 50.0f);
  EXPECT_EQ(pFirst->GetPosition().y, 98.0f);
  EXPECT_EQ(pFirst->GetHome().x, 50.0f);
  EXPECT_EQ(pFirst->GetHome().y, 98.0f);
  EXPECT_EQ(pFirst->GetScanRange(), 40.0f);
  EXPECT_EQ(pFirst->GetTimer(), 2000u);
  EXPECT_EQ(m_pMan->GetMagnet(1)->GetPosition().x, 150.0f);
  // The mine stands on the ground below its row; the pickup floats.
  EXPECT_EQ(m_pMan->GetMine(0)->GetPosition().y, GroundY());
  EXPECT_EQ(m_pMan->GetMine(0)->GetHome().y, GroundY());
  EXPECT_EQ(m_pMan->GetMine(0)->GetScanRange(), 5.0f);
  EXPECT_EQ(m_pMan->GetPickup(0)->GetPosition().y, 53.0f);
  EXPECT_EQ(m_pMan->GetPickup(0)->GetTotalRange(), 4.0f);
  // The catalogue keeps the authored row of the snapped mine.
  EXPECT_EQ(Record(1).m_HazardY, 150u);
}

TEST_F(HazardsManTest, TheMagnetsKindComesFromTheSignAndTheCatalogueIsRewritten) {
  struct Case {
    float strength;
    uint32_t kind;
    float rewritten;
  };
  const Case cases[] = {{20.0f, MagnetHazard::kRepelling, 500.0f},
                        {-3.0f, MagnetHazard::kAttracting, -500.0f},
                        {0.0f, MagnetHazard::kRepelling, 500.0f}};
  for (const Case& c : cases) AddMagnet(100, 60, 80, c.strength);
  Build();
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].strength);
    ASSERT_NE(m_pMan->GetMagnet(i), nullptr);
    EXPECT_EQ(m_pMan->GetMagnet(i)->GetKind(), cases[i].kind);
    EXPECT_EQ(m_pMan->GetMagnet(i)->GetStrength(), cases[i].rewritten);
    EXPECT_EQ(Record(i).m_HazardStrength, cases[i].rewritten);
  }
}

TEST_F(HazardsManTest, FullPoolsDropFurtherRecordsOfTheirType) {
  for (uint32_t i = 0; i < 13; ++i) AddMagnet(10 + i, 60, 20, 1.0f);
  for (uint32_t i = 0; i < 16; ++i) AddMine(10 + i, 150, 5);
  Build();
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Magnets), 12u);
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Mines), 15u);
  // The first twelve magnets, in record order.
  EXPECT_EQ(m_pMan->GetMagnet(11)->GetPosition().x, 21.0f * 0.5f);
}

TEST_F(HazardsManTest, BrokenRecordsAreSkippedWithALineNamingThemAndTheHoleStillBuilds) {
  AddMagnet(100, 60, 80, 1.0f);
  const uint32_t noType = Add(RuvaCourseCatalogue::kHazardUnused, 0, 0, 10, 10, 0, 0, 0, 0, 0.0f);
  const uint32_t nine = Add(9, 0, 0, 10, 10, 0, 0, 0, 0, 0.0f);
  const uint32_t kindless = AddPickup(0, 5, 140, 150);
  const uint32_t kindFive = AddPickup(5, 5, 140, 150);
  AddMine(120, 150, 10);
  const std::string log = Build();
  for (uint32_t k : {noType, nine, kindless, kindFive}) {
    const std::string name = "ourse 3 hole 4 record " + std::to_string(k + 1);
    EXPECT_NE(log.find(name), std::string::npos) << name << "\n" << log;
  }
  EXPECT_NE(log.find("Not all hazards specified are filled in!"), std::string::npos);
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Magnets), 1u);
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Mines), 1u);
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Pickups), 0u);
}

TEST_F(HazardsManTest, ASkillShotGroupTakesNoMoreSheepAndTargetsThanItsShowHolds) {
  // Group 2: three sheep and three targets; group 3: one target.
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t k =
        Add(i % 2 ? HazardsMan::kType_Target : HazardsMan::kType_Sheep, 1, 1, 50 + i, 150, 0, 0, 40, 10, 0.0f);
    Record(k).m_HazardSkillShotRound = 2;
  }
  Record(Add(HazardsMan::kType_Target, 1, 1, 90, 150, 0, 0, 40, 10, 0.0f)).m_HazardSkillShotRound = 3;
  const std::string log = Build();
  EXPECT_NE(log.find("record 6: more than 5 sheep and targets in skill-shot group 2"), std::string::npos) << log;
  EXPECT_EQ(log.find("record 5: more than"), std::string::npos) << log;
  EXPECT_EQ(log.find("record 7: more than"), std::string::npos) << log;
}

TEST_F(HazardsManTest, ACountBeyondTheRecordsAHoleHoldsReadsOnlyThose) {
  for (uint32_t i = 0; i < RuvaCourseCatalogue::kMaxHazards; ++i) AddMine(10 + i, 150, 5);
  Course()->m_NumHazards[kHole] = 1000;
  const std::string log = Build();
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Mines), HazardsMan::kMaxMines);
  EXPECT_NE(log.find("1000 hazard records"), std::string::npos) << log;
}

TEST_F(HazardsManTest, PickupsTakeTheirProfileIdsAndAvailability) {
  // Pool places 0 to 5; place 5 has no id yet on course 3 (index 2), hole 4
  // (index 3): 5 + 2 * 800 + 3 * 40 + 1000.
  for (uint32_t i = 0; i < 6; ++i) AddPickup(i == 1 ? PickupHazard::kGift : PickupHazard::kCoin, 10 + i, 20 + i, 100);
  MakeProfile({501, 502, 503, 504, 505, 0});
  Pick(0)->SetStatus(kCollected);
  Pick(1)->SetStatus(kRecentlyCollected);
  Build();
  ASSERT_EQ(m_pMan->GetCount(HazardsMan::kCount_Pickups), 6u);
  EXPECT_EQ(m_pMan->GetPickup(5)->GetProfileId(), 2725u);
  EXPECT_EQ(Pick(5)->Getid(), 2725u);
  EXPECT_EQ(m_pMan->GetPickup(2)->GetProfileId(), 503u);
  // A coin collected before comes back as a ghost coin; a gift does not
  // come back.
  EXPECT_TRUE(m_pMan->GetPickup(0)->IsGhostCoin());
  EXPECT_TRUE(m_pMan->GetPickup(0)->IsPresent());
  EXPECT_FALSE(m_pMan->GetPickup(1)->IsPresent());
  EXPECT_FALSE(m_pMan->GetPickup(2)->IsGhostCoin());
  uint32_t coins = 9, gifts = 9;
  m_pMan->GetCurrentPickups(coins, gifts);
  EXPECT_EQ(coins, 1u);  // the ghost coin
  EXPECT_EQ(gifts, 1u);  // the gift collected before
}

TEST_F(HazardsManTest, WithoutProfileRecordsEveryPickupIsThereWithIdZero) {
  AddPickup(PickupHazard::kCoin, 10, 20, 100);
  AddPickup(PickupHazard::kGift, 10, 20, 100);
  Build();
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(m_pMan->GetPickup(i)->GetProfileId(), 0u);
    EXPECT_TRUE(m_pMan->GetPickup(i)->IsPresent());
  }
  // Nothing to settle.
  EXPECT_EQ(golfdata::Logged([&] { m_pMan->SortOutPickups(); }), "");
}

TEST_F(HazardsManTest, MultiplayerGolfHasNoPickupsAndTimesItsMagnets) {
  m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  AddPickup(PickupHazard::kCoin, 10, 20, 100);
  AddMagnet(100, 60, 80, 1.0f, 0);
  AddMagnet(100, 60, 80, 1.0f, 1200);
  Build();
  EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Pickups), 0u);
  EXPECT_EQ(m_pMan->GetMagnet(0)->GetTimer(), HazardsMan::kMultiplayerMagnetTimer);
  EXPECT_EQ(m_pMan->GetMagnet(1)->GetTimer(), 1200u);
}

TEST_F(HazardsManTest, TheMagnetForceIsTheSumOfThePoweredMagnets) {
  // Scan range 40 units at (50, 98).
  AddMagnet(100, 60, 80, 20.0f);
  Build();
  EXPECT_EQ(Force(70.0f, 98.0f).x, 0.0f);  // unpowered
  m_pMan->PowerOnHazards();
  m_pMan->GetMagnet(0)->LogicUpdate(16);
  struct Case {
    float dx, fx;
  };
  for (const Case& c : {Case{40.0f, 500.0f}, Case{20.0f, 1000.0f}, Case{10.0f, 1000.0f}, Case{-20.0f, -1000.0f}}) {
    SCOPED_TRACE(c.dx);
    const XVector3 f = Force(50.0f + c.dx, 98.0f);
    EXPECT_EQ(f.x, c.fx);
    EXPECT_EQ(f.y, 0.0f);
  }
  EXPECT_EQ(Force(95.0f, 98.0f).x, 0.0f);  // beyond the field
  m_pMan->PowerOffHazards();
  EXPECT_EQ(Force(70.0f, 98.0f).x, 0.0f);
}

TEST_F(HazardsManTest, TwoOppositeMagnetsAtOneSpotCancel) {
  // Both at (50, 98) with a field of 40 units: they cancel wherever the
  // push is not capped, that is 20 units and more from them (the pull has
  // no cap).
  AddMagnet(100, 60, 80, 20.0f);
  AddMagnet(100, 60, 80, -3.0f);
  Build();
  m_pMan->PowerOnHazards();
  for (uint32_t i = 0; i < 2; ++i) m_pMan->GetMagnet(i)->LogicUpdate(16);
  EXPECT_NE(Force(60.0f, 98.0f).x, 0.0f);
  for (float x : {25.0f, 30.0f, 70.0f, 80.0f}) {
    const XVector3 f = Force(x, 110.0f);
    EXPECT_EQ(f.x, 0.0f) << x;
    EXPECT_EQ(f.y, 0.0f) << x;
  }
}

TEST_F(HazardsManTest, ASimulatedShotPastAToggleLeavesTheRealMagnetAsItWas) {
  AddMagnet(100, 60, 80, 20.0f, 2000);
  Build();
  MagnetHazard* pMagnet = m_pMan->GetMagnet(0);
  m_pMan->PowerOnHazards();
  pMagnet->LogicUpdate(1000);
  ASSERT_TRUE(pMagnet->IsOn());
  // The planner's flight: simulated times count from the last real step.
  for (uint32_t t = 0; t <= 3000; t += 16) m_pMan->SimulateHazards(t);
  EXPECT_FALSE(pMagnet->IsSimulating());
  const std::vector<uint8_t> afterSimulation = coursetest::Snapshot(*pMagnet);
  // The next real step continues from the saved state: still on until
  // 3000, off after.
  pMagnet->LogicUpdate(1016);
  EXPECT_TRUE(pMagnet->IsOn());
  pMagnet->LogicUpdate(3000);
  EXPECT_FALSE(pMagnet->IsOn());
  (void)afterSimulation;
}

TEST_F(HazardsManTest, TheSafetyTestsAskEveryHazardsZone) {
  AddMine(100, 150, 20);                        // 10 units around (50, 28)
  AddPickup(PickupHazard::kCoin, 5, 300, 100);  // 4 units around (150, 78)
  Build();
  const float mineY = m_pMan->GetMine(0)->GetPosition().y;
  struct Case {
    float x, y;
    bool bSafe;
  };
  const Case cases[] = {{50.0f, mineY + 5.0f, false},
                        {61.0f, mineY, true},
                        {150.0f, 78.0f, false},
                        {150.0f, 83.0f, true},
                        {200.0f, 20.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(m_pMan->IsSafeHere(XVector3{c.x, c.y, 0.0f}), c.bSafe);
    EXPECT_EQ(m_pMan->CanPlobWalkHere(XVector3{c.x, c.y, 0.0f}), c.bSafe);
    // The computer player asks through the course's service.
    EXPECT_EQ(HazardsService::Instance().CanPlobWalkHere(XVector3{c.x, c.y, 0.0f}), c.bSafe);
    EXPECT_TRUE(HazardsFallback().CanPlobWalkHere(XVector3{c.x, c.y, 0.0f}));
  }
}

TEST_F(HazardsManTest, TheChangeTestClearsOnlyTheFirstChangedHazard) {
  AddMagnet(100, 60, 80, 20.0f);
  AddMagnet(200, 60, 80, 20.0f);
  Build();
  EXPECT_FALSE(m_pMan->CheckForChange());
  m_pMan->GetMagnet(0)->SetChanged();
  m_pMan->GetMagnet(1)->SetChanged();
  EXPECT_TRUE(m_pMan->CheckForChange());
  EXPECT_TRUE(m_pMan->CheckForChange());
  EXPECT_FALSE(m_pMan->CheckForChange());
}

TEST_F(HazardsManTest, MoreThanTwoMinesHitInAShotEarnTheAchievement) {
  for (uint32_t i = 0; i < 3; ++i) AddMine(100, 150, 20);
  Build();
  m_pMan->TurnStarted();
  const float y = m_pMan->GetMine(0)->GetPosition().y;
  BallAt(XVector3{50.0f, y + 2.0f, 0.0f});
  m_pMan->GetMine(0)->LogicUpdate(16);
  m_pMan->GetMine(1)->LogicUpdate(16);
  golfdata::Logged([&] { m_pMan->LogicUpdate(16); });
  EXPECT_TRUE(m_Network.m_Awards.empty());
  m_pMan->GetMine(2)->LogicUpdate(16);
  golfdata::Logged([&] { m_pMan->LogicUpdate(32); });
  ASSERT_EQ(m_Network.m_Awards.size(), 1u);
  EXPECT_EQ(m_Network.m_Awards[0], HazardsMan::kAchMineAllMine);
  m_pMan->ResetAchievementHits();
  golfdata::Logged([&] { m_pMan->LogicUpdate(48); });
  EXPECT_EQ(m_Network.m_Awards.size(), 1u);
}

TEST_F(HazardsManTest, AHoleWithoutSheepOrTargetsNeverStartsAShow) {
  AddMagnet(100, 60, 80, 20.0f);
  Build();
  m_pTurn->m_iChallengeStage = -1;
  EXPECT_FALSE(m_pMan->UpdateSkillShotTargets());
  EXPECT_EQ(m_pTurn->m_iChallengeStage, 1);
  EXPECT_EQ(m_pMan->GetShowState(), (uint32_t)HazardsMan::kShow_Idle);
  EXPECT_FALSE(m_pMan->CheckAliveSkillShotTargets());
  EXPECT_TRUE(m_pMan->TargetHazardsAllDestroyed(false));
  EXPECT_TRUE(m_pMan->TargetHazardsAllDestroyed(true));
}

TEST_F(HazardsManTest, CollectedPickupsAreSettledIntoTheProfile) {
  AddPickup(PickupHazard::kCoin, 25, 100, 100);  // (50, 78)
  AddPickup(PickupHazard::kGift, 7, 200, 100);   // (100, 78)
  AddPickup(PickupHazard::kCoin, 30, 300, 100);  // left alone
  AddPickup(PickupHazard::kCoin, 40, 350, 100);  // collected before
  MakeProfile({0, 0, 0, 0});
  Pick(3)->SetStatus(kCollected);
  Build();
  for (uint32_t i : {0u, 1u}) {
    BallAt(m_pMan->GetPickup(i)->GetPosition());
    golfdata::Logged([&] { m_pMan->GetPickup(i)->LogicUpdate(16); });
    ASSERT_TRUE(m_pMan->GetPickup(i)->IsNew()) << i;
    // The pickup leaves once its animation is over (none without a mesh).
    for (uint32_t t = 32; t < 400 && m_pMan->GetPickup(i)->IsPresent(); t += 16) m_pMan->GetPickup(i)->LogicUpdate(t);
  }
  uint32_t coins = 0, gifts = 0;
  m_pMan->GetCurrentPickups(coins, gifts);
  EXPECT_EQ(coins, 2u);  // the new coin and the ghost coin
  EXPECT_EQ(gifts, 1u);
  Pick(2)->SetStatus(kRecentlyCollected);
  // The scorecard sorts the pickups out through the course's service.
  const std::string log = golfdata::Logged([&] { HazardsService::Instance().SortOutPickups(); });
  EXPECT_EQ(Pick(0)->GetStatus(), m_pMan->GetPickup(0)->IsPresent() ? kNotCollected : kRecentlyCollected);
  EXPECT_EQ(Pick(2)->GetStatus(), kNotCollected);  // still there
  EXPECT_EQ(Pick(3)->GetStatus(), kCollected);     // a ghost coin is left alone
  EXPECT_NE(log.find("PICKUP    NEWS"), std::string::npos) << log;
  EXPECT_NE(log.find(" **  Cash  25  ****  Score Mod  0"), std::string::npos) << log;
  EXPECT_NE(log.find(" **  Shop Item 7"), std::string::npos) << log;
}

TEST_F(HazardsManTest, TheSnapshotRecordIsTheCountsAndTheShowThenTheTasks) {
  AddMagnet(100, 60, 80, 20.0f);
  AddMine(100, 150, 20);
  AddMine(110, 150, 20);
  Build();
  const std::vector<uint8_t> bytes = coursetest::Snapshot(*m_pMan);
  ASSERT_EQ(bytes.size(), 61u);
  EXPECT_EQ(coursetest::U32At(bytes, 4 * HazardsMan::kCount_Magnets), 1u);
  EXPECT_EQ(coursetest::U32At(bytes, 4 * HazardsMan::kCount_Mines), 2u);
  EXPECT_EQ(coursetest::U32At(bytes, 40), 0u);  // round cleared and padding
  EXPECT_TRUE(coursetest::Restore(*m_pMan, bytes));
  EXPECT_EQ(coursetest::Snapshot(*m_pMan), bytes);

  struct Case {
    const char* pWhat;
    size_t at;
    uint32_t value;
  };
  const Case cases[] = {
      {"more magnets than the pool", 4 * HazardsMan::kCount_Magnets, HazardsMan::kMaxMagnets + 1},
      {"more gravestones than the pool", 4 * HazardsMan::kCount_Gravestones, HazardsMan::kMaxGravestones + 1},
      {"round cleared 2", 40, 2},
      {"padding", 40, 0x00010000u},
      {"show index past the count", 44, 3},
      {"show count past the list", 48, HazardsMan::kMaxShown + 1},
      {"unknown show state", 52, HazardsMan::kShow_Last + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    std::vector<uint8_t> bad = bytes;
    coursetest::PutU32At(bad, c.at, c.value);
    golftest::Quiet([&] { EXPECT_FALSE(coursetest::Restore(*m_pMan, bad)); });
    EXPECT_EQ(m_pMan->GetCount(HazardsMan::kCount_Mines), 2u);
  }
  // A running show with its index inside the list is taken.
  std::vector<uint8_t> show = bytes;
  coursetest::PutU32At(show, 44, 1);
  coursetest::PutU32At(show, 48, 2);
  coursetest::PutU32At(show, 52, HazardsMan::kShow_Hold);
  EXPECT_TRUE(coursetest::Restore(*m_pMan, show));
  EXPECT_EQ(m_pMan->GetShowState(), (uint32_t)HazardsMan::kShow_Hold);
}

}  // namespace
