// The explosion manager: the damage at and between the radii with the
// full-damage flag, the damage cap against pending damage, the push
// directions, speed limit and the bodies that take no plain push, the
// duration of an explosion's activity and the records that end and move,
// the 36 live explosions, the crater (mask cut, burnt rim, the second cut of
// a big crater) and the sand area and checkpoints a golf challenge does
// without, the sound spacing, and the snapshot block; the explosions the
// areas above set off and the craters they cut through the service.
#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XTexFont.h"
#include "Xrm/XBitmapDescriptor.h"
#include "creatures/ExplosionMan.h"
#include "creatures/ExplosionsService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "creatures/api/ExplosionsFallback.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/CheckpointMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/TurnsFallback.h"
#include "visuals/BaseMesh.h"
#include "visuals/Dizudive.h"

namespace {

// A body that records the damage and impulses it is given.
class HitBody : public CollidableEntity {
 public:
  struct Hit {
    int32_t m_iAmount;
    bool m_bFlag1, m_bFlag2;
  };
  std::vector<Hit> m_Hits;
  std::vector<XVector3> m_Impulses;
  void AddPendingDamage(int32_t amount, bool bFlag1, bool bFlag2) override {
    m_Hits.push_back({amount, bFlag1, bFlag2});
    CollidableEntity::AddPendingDamage(amount, bFlag1, bFlag2);
  }
  void ApplyImpulse(const XVector3& impulse) override {
    m_Impulses.push_back(impulse);
    CollidableEntity::ApplyImpulse(impulse);
  }
};

// The turn logic's live number of the hole's collision areas.
class LiveAreas : public TurnsFallback {
 public:
  uint32_t m_uAreas = 0;
  bool GetLiveCollisionAreaCount(uint32_t& n) override {
    n = m_uAreas;
    return true;
  }
  void SetLiveCollisionAreaCount(uint32_t n) override { m_uAreas = n; }
};

// Damage 50 within 5 units falling to 10 at 20; push 100 within 2 units
// falling to 20 at 12; centre (60, 30).
ExplosionData Blast() {
  ExplosionData d;
  d.m_fOuterDamageRadius = 20.0f;
  d.m_fInnerDamageRadius = 5.0f;
  d.m_fMaxDamage = 50.0f;
  d.m_fMinDamage = 10.0f;
  d.m_fOuterPushRadius = 12.0f;
  d.m_fInnerPushRadius = 2.0f;
  d.m_fMaxPush = 100.0f;
  d.m_fMinPush = 20.0f;
  d.m_fCentreX = 60.0f;
  d.m_fCentreY = 30.0f;
  d.m_fLandscapeCutRadius = 6.0f;
  return d;
}

class ExplosionManTest : public testing::Test {
 protected:
  void SetUp() override {
    vistest::StartEngine();
    Trackable::ResetIDs();
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    XApp::SSRCreateLogicalState(1);
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pMan = ZymCreate<ExplosionMan>();
    m_pMan->Initialize();
  }
  void TearDown() override {
    m_Bodies.clear();
    m_pCheckpoints = nullptr;
    m_pMan = nullptr;
    m_pCollisions = nullptr;
    m_pLand = nullptr;
    m_pActivities = nullptr;
    m_pData.reset();
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
    EXPECT_EQ(ExplosionMan::c_pTheInstance, nullptr);
  }
  HitBody* Body(float x, float y, uint32_t cls = 0x4, XVector3 offset = {0.0f, 0.0f, 0.0f}) {
    ZymPtr<HitBody> p(ZymCreate<HitBody>());
    p->Initialize();
    p->SetPosition(x, y, false);
    p->SetAtRest(true);
    CollisionVolume v;
    v.m_fHalfWidth = v.m_fHalfHeight = 0.5f;
    v.m_fRadius = 0.5f;
    v.m_vOffset = offset;
    v.m_vCentre = XVector3{x + offset.x, y + offset.y, 0.0f};
    p->AddCollisionVolume(v);
    p->SetCollisionClass(cls);
    m_Bodies.push_back(p);
    return p.Get();
  }
  // A level of 512 x 256 pixels of the given size per pixel, solid from
  // the row down.
  BaseLandscape& MakeLand(float unitsPerPixel, int32_t groundRow) {
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(unitsPerPixel);
    vistest::Logged([&] { EXPECT_TRUE(land.CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0})); });
    for (int32_t row = groundRow; row < 256; ++row)
      for (int32_t x = 0; x < 512; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    return land;
  }
  std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> bytes(m_pMan->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(m_pMan->SnapshotTo(out), bytes.size());
    return bytes;
  }

  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<ExplosionMan> m_pMan;
  ZymPtr<CheckpointMan> m_pCheckpoints;
  std::unique_ptr<CommonGameData> m_pData;
  std::vector<ZymPtr<HitBody>> m_Bodies;
  uint32_t m_uSavedPhase = 0;
};

// ---- Damage --------------------------------------------------------------------

TEST_F(ExplosionManTest, DamageFallsOffBetweenTheRadiiWithTheFullDamageFlagOnlyAtTheMaximum) {
  const ExplosionData d = Blast();
  struct Case {
    float m_fDistance;
    bool m_bHit;
    int32_t m_iDamage;
    bool m_bFull;
  };
  const Case cases[] = {
      {0.0f, true, 50, true},   {5.0f, true, 50, true},   {12.5f, true, 30, false},
      {19.0f, true, 12, false}, {20.0f, true, 10, false}, {20.5f, false, 0, false},
  };
  for (const Case& c : cases) {
    float damage = -1.0f;
    const bool bHit = ExplosionMan::CalcExplosionDamage(XVector3{60.0f, 30.0f - c.m_fDistance, 0.0f}, &d, damage, 0);
    EXPECT_EQ(bHit, c.m_bHit) << c.m_fDistance;
    HitBody* p = Body(60.0f - c.m_fDistance, 30.0f);
    m_pMan->ApplyExplosion(&d, nullptr);
    if (!c.m_bHit) {
      EXPECT_TRUE(p->m_Hits.empty()) << c.m_fDistance;
    } else {
      ASSERT_EQ(p->m_Hits.size(), 1u) << c.m_fDistance;
      EXPECT_EQ(p->m_Hits[0].m_iAmount, c.m_iDamage) << c.m_fDistance;
      EXPECT_FALSE(p->m_Hits[0].m_bFlag1);
      EXPECT_EQ(p->m_Hits[0].m_bFlag2, c.m_bFull) << c.m_fDistance;
    }
    p->CleanUp();
  }
}

TEST_F(ExplosionManTest, TheReferencePointIsTheVolumeCentreAndSuspendedOrSourceBodiesAreSkipped) {
  const ExplosionData d = Blast();
  // Placed 25 units off, its volume sits at the centre.
  HitBody* pOffset = Body(35.0f, 30.0f, 0x4, XVector3{25.0f, 0.0f, 0.0f});
  HitBody* pAsleep = Body(61.0f, 30.0f);
  pAsleep->Suspend();
  HitBody* pSource = Body(59.0f, 30.0f);
  m_pMan->ApplyExplosion(&d, pSource);
  ASSERT_EQ(pOffset->m_Hits.size(), 1u);
  EXPECT_EQ(pOffset->m_Hits[0].m_iAmount, 50);
  EXPECT_TRUE(pAsleep->m_Hits.empty());
  EXPECT_TRUE(pSource->m_Hits.empty());
}

TEST_F(ExplosionManTest, TheCapLimitsDamageToWhatThePendingDamageLeaves) {
  ExplosionData d = Blast();
  d.m_iDamageLimit = 30;
  struct Case {
    int32_t m_iPending, m_iExpected;
  };
  for (const Case c : {Case{0, 30}, Case{25, 5}, Case{30, 0}, Case{40, 0}}) {
    HitBody* p = Body(60.0f, 30.0f);
    p->m_iPendingDamage = c.m_iPending;
    m_pMan->ApplyExplosion(&d, nullptr);
    ASSERT_EQ(p->m_Hits.size(), 1u);
    EXPECT_EQ(p->m_Hits[0].m_iAmount, c.m_iExpected) << c.m_iPending;
    EXPECT_EQ(p->m_iPendingDamage, c.m_iPending + c.m_iExpected);
    // Capped below the maximum, it is no full hit.
    EXPECT_FALSE(p->m_Hits[0].m_bFlag2);
    p->CleanUp();
  }
}

// ---- Pushes ----------------------------------------------------------------------

TEST_F(ExplosionManTest, PushesComeFromSevenUnitsBelowTheCentre) {
  const ExplosionData d = Blast();
  // The fall-off of the push at a distance: 100 within 2 units, 20 at 12.
  auto g = [](float dist) { return dist <= 2.0f ? 100.0f : 20.0f + 80.0f * (1.0f - (dist - 2.0f) / 10.0f); };
  struct Case {
    float m_fDx, m_fDy;
    float m_fDirX, m_fDirY;
  };
  const Case cases[] = {
      // At the centre: straight up.
      {0.0f, 0.0f, 0.0f, 1.0f},
      // Seven below: no direction of its own, so up.
      {0.0f, -7.0f, 0.0f, 1.0f},
      // (3, -3) from the centre is (3, 4) from the source.
      {3.0f, -3.0f, 0.6f, 0.8f},
      // Straight above, and to the left at the centre's height (-7, 7).
      {0.0f, 5.0f, 0.0f, 1.0f},
      {-7.0f, 0.0f, -0.70710677f, 0.70710677f},
  };
  for (const Case& c : cases) {
    XVector3 push = {9.0f, 9.0f, 9.0f};
    ASSERT_TRUE(ExplosionMan::CalcExplosionPush(XVector3{60.0f + c.m_fDx, 30.0f + c.m_fDy, 0.0f}, &d, push));
    const float m = g(std::sqrt(c.m_fDx * c.m_fDx + c.m_fDy * c.m_fDy));
    EXPECT_NEAR(push.x, c.m_fDirX * m, 1e-3f) << c.m_fDx << "," << c.m_fDy;
    EXPECT_NEAR(push.y, c.m_fDirY * m, 1e-3f) << c.m_fDx << "," << c.m_fDy;
    EXPECT_EQ(push.z, 0.0f);
  }
  XVector3 push = {0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(ExplosionMan::CalcExplosionPush(XVector3{60.0f, 42.5f, 0.0f}, &d, push));
}

TEST_F(ExplosionManTest, BodiesArePushedByClassAndNotAboveTheSpeedLimit) {
  ExplosionData d = Blast();
  HitBody* pPlain = Body(60.0f, 30.0f);
  HitBody* pBarrel = Body(60.5f, 30.0f, 0x10);
  HitBody* pSheep = Body(59.5f, 30.0f, 0x10000);
  HitBody* pMine = Body(60.0f, 30.5f, 0x80000);
  m_pMan->ApplyExplosion(&d, nullptr);
  ASSERT_EQ(pPlain->m_Impulses.size(), 1u);
  EXPECT_NEAR(pPlain->m_Impulses[0].y, 100.0f, 1e-3f);
  EXPECT_FALSE(pPlain->IsAtRest());
  // The barrel takes five more damage and wakes, but no impulse.
  ASSERT_EQ(pBarrel->m_Hits.size(), 2u);
  EXPECT_EQ(pBarrel->m_Hits[1].m_iAmount, 5);
  EXPECT_TRUE(pBarrel->m_Impulses.empty());
  EXPECT_FALSE(pBarrel->IsAtRest());
  EXPECT_TRUE(pSheep->m_Impulses.empty());
  EXPECT_TRUE(pMine->m_Impulses.empty());

  // With a limit, a body as fast as it gets a zero push; a slower one the
  // whole push.
  d.m_fPushSpeedLimit = 50.0f;
  HitBody* pFast = Body(61.0f, 30.0f);
  pFast->SetVelocity(XVector3{30.0f, 40.0f, 0.0f}, true);
  HitBody* pSlow = Body(62.0f, 30.0f);
  pSlow->SetVelocity(XVector3{30.0f, 39.0f, 0.0f}, true);
  m_pMan->ApplyExplosion(&d, nullptr);
  ASSERT_EQ(pFast->m_Impulses.size(), 1u);
  EXPECT_EQ(pFast->m_Impulses[0].x, 0.0f);
  EXPECT_EQ(pFast->m_Impulses[0].y, 0.0f);
  ASSERT_EQ(pSlow->m_Impulses.size(), 1u);
  EXPECT_GT(pSlow->m_Impulses[0].y, 0.0f);
}

// ---- Records, activity and sound -----------------------------------------------------

TEST_F(ExplosionManTest, AnExplosionLastsItsRadiusTimesOneHundredPlusHalfASecondWithinTwoToFourSeconds) {
  struct Case {
    float m_fRadius;
    uint32_t m_uMs;
  };
  for (const Case c : {Case{10.0f, 2000}, Case{15.0f, 2000}, Case{25.0f, 3000}, Case{35.0f, 4000}, Case{50.0f, 4000},
                       Case{-5.0f, 2000}, Case{NAN, 2000}, Case{1.0e30f, 4000}})
    EXPECT_EQ(ExplosionMan::Duration(c.m_fRadius), c.m_uMs) << c.m_fRadius;

  // Live: the record holds the activity until its end time.
  m_pMan->LogicUpdate(1000);
  ExplosionData d = Blast();
  d.m_fOuterDamageRadius = 25.0f;
  d.m_uGraphicsFlag = 1;
  m_pMan->Explosion(&d, nullptr);
  ASSERT_EQ(m_pMan->GetNumExplosions(), 1u);
  EXPECT_EQ(m_pMan->GetRecord(0).m_uEndTime, 4000u);
  EXPECT_EQ(m_pActivities->GetCount(), 1u);
  m_pMan->LogicUpdate(3984);
  EXPECT_EQ(m_pActivities->GetCount(), 1u);
  m_pMan->LogicUpdate(4000);
  EXPECT_EQ(m_pMan->GetNumExplosions(), 0u);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
}

TEST_F(ExplosionManTest, AnEndedRecordTakesTheLastOneWhoseActivityFollowsItsNewSlot) {
  m_pMan->LogicUpdate(0);
  ExplosionData d = Blast();
  d.m_uGraphicsFlag = 1;
  for (float r : {10.0f, 35.0f, 30.0f}) {
    d.m_fOuterDamageRadius = r;
    d.m_fCentreX = r;
    m_pMan->Explosion(&d, nullptr);
  }
  ASSERT_EQ(m_pMan->GetNumExplosions(), 3u);
  const int32_t lastActivity = m_pMan->GetRecord(2).m_iActivity;
  m_pMan->LogicUpdate(2000);
  ASSERT_EQ(m_pMan->GetNumExplosions(), 2u);
  EXPECT_EQ(m_pMan->GetRecord(0).m_vCentre.x, 30.0f);
  EXPECT_EQ(m_pMan->GetRecord(0).m_uEndTime, 3500u);
  EXPECT_EQ(m_pMan->GetRecord(0).m_iActivity, lastActivity);
  EXPECT_EQ(m_pMan->GetRecord(2).m_iActivity, -1);
  EXPECT_EQ(m_pMan->GetRecord(2).m_uEndTime, 0u);
  uint32_t n = 0;
  Trackable** pTracked = m_pActivities->GetTrackableObjects(0, n);
  ASSERT_EQ(n, 2u);
  EXPECT_TRUE((pTracked[0] == &m_pMan->GetRecord(0).m_Trackable) || (pTracked[1] == &m_pMan->GetRecord(0).m_Trackable));
  m_pMan->LogicUpdate(3500);
  EXPECT_EQ(m_pMan->GetNumExplosions(), 1u);
  EXPECT_EQ(m_pMan->GetRecord(0).m_vCentre.x, 35.0f);
  m_pMan->LogicUpdate(4000);
  EXPECT_EQ(m_pMan->GetNumExplosions(), 0u);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
}

TEST_F(ExplosionManTest, ThirtySixExplosionsLiveAtOnceAndAFurtherOneStillHits) {
  ExplosionData d = Blast();
  d.m_uGraphicsFlag = 1;
  d.m_fCentreX = 500.0f;
  for (uint32_t i = 0; i < ExplosionMan::kMaxExplosions; ++i) m_pMan->Explosion(&d, nullptr);
  EXPECT_EQ(m_pMan->GetNumExplosions(), 36u);
  // The activity registry refuses past its 32.
  EXPECT_EQ(m_pActivities->GetCount(), ActivityMan::kMaxActivities);
  EXPECT_EQ(m_pMan->GetRecord(35).m_iActivity, -1);
  HitBody* p = Body(500.0f, 30.0f);
  d.m_fCentreX = 500.0f;
  m_pMan->Explosion(&d, nullptr);
  EXPECT_EQ(m_pMan->GetNumExplosions(), 36u);
  ASSERT_EQ(p->m_Hits.size(), 1u);
  EXPECT_EQ(p->m_Impulses.size(), 1u);
}

TEST_F(ExplosionManTest, OneSoundPlaysPerHundredMilliseconds) {
  m_pMan->LogicUpdate(1000);
  m_pMan->PlaySound();
  EXPECT_EQ(m_pMan->GetLastSoundTime(), 1000u);
  for (uint32_t t : {1016u, 1050u, 1100u}) {
    m_pMan->LogicUpdate(t);
    m_pMan->PlaySound();
    EXPECT_EQ(m_pMan->GetLastSoundTime(), 1000u) << t;
  }
  m_pMan->LogicUpdate(1101);
  m_pMan->PlaySound();
  EXPECT_EQ(m_pMan->GetLastSoundTime(), 1101u);
}

// ---- The land ---------------------------------------------------------------------------

TEST_F(ExplosionManTest, AGolfChallengeLeavesNoSandAreaAndKeepsTheCheckpoints) {
  LiveAreas areas;
  ScopedGameInterface<ITurns> useAreas{g_Turns, &areas};
  m_pData = std::make_unique<CommonGameData>();
  m_pData->GetGameData().m_nCurrentCourse = 1;
  m_pData->GetGameData().m_nCurrentHole = 2;
  MakeLand(0.25f, 200);
  RuvaCourseCatalogue::CourseInfo* pCourse = m_pData->GetCourseInfo(1);
  pCourse->m_NumCollisionTypes = 2;
  pCourse->m_CollisionTypes[0].m_LandscapeType = 0;
  pCourse->m_CollisionTypes[1].m_LandscapeType = 3;
  // A checkpoint at world (60, 30), 4 pixels a unit.
  pCourse->m_NumCheckpoints[2] = 1;
  pCourse->m_Checkpoints[2][0] = {240, 256 - 120};
  m_pCollisions->SetCourseInfo(pCourse);
  m_pCheckpoints = ZymCreate<CheckpointMan>();
  vistest::Logged([&] { m_pCheckpoints->Initialize(); });
  ASSERT_EQ(m_pCheckpoints->GetNumCheckpoints(), 1u);

  const ExplosionData d = Blast();
  HitBody* p = Body(60.0f, 30.0f);
  for (uint32_t type = 2; type <= 7; ++type) {
    m_pData->GetGameData().m_nRuvaGameType = type;
    m_pMan->Explosion(&d, nullptr);
    EXPECT_EQ(areas.m_uAreas, 0u) << type;
    EXPECT_TRUE(m_pCheckpoints->GetCheckpoint(0)->m_bValid) << type;
  }
  // The challenges still hit.
  EXPECT_EQ(p->m_Hits.size(), 6u);

  m_pData->GetGameData().m_nRuvaGameType = 0;
  m_pMan->Explosion(&d, nullptr);
  ASSERT_EQ(areas.m_uAreas, 1u);
  const RuvaCourseCatalogue::CollisionArea& a = pCourse->m_CollisionAreas[2][CollisionMan::kMaxAreas - 1];
  EXPECT_EQ(a.m_nType, 1u);
  EXPECT_EQ(a.m_fWorldX, 60.0f);
  EXPECT_EQ(a.m_fWorldY, 30.0f);
  EXPECT_EQ(a.m_nWorldDiameter, 8u);
  EXPECT_FALSE(m_pCheckpoints->GetCheckpoint(0)->m_bValid);
  EXPECT_EQ(p->m_Hits.size(), 7u);
  m_pCheckpoints->CleanUp();
}

TEST_F(ExplosionManTest, TheStoresMaskCutsACraterExceptInAGolfChallenge) {
  // The game's own explosion pack in a common folder of the test's.
  std::ifstream in(std::string(ZYM_INSTALLED_COMMON_DIR) + "/Landscape/Explosions.Oru", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string dir = vistest::MapCommonFolder();
  vistest::WriteFile(dir + "/Landscape/Explosions.Oru", bytes);
  Dizudive store;
  store.LoadLandscapePacks();
  unsigned int w = 0, h = 0;
  ASSERT_NE(store.GetRandomExplosionMask(w, h), nullptr);

  m_pData = std::make_unique<CommonGameData>();
  BaseLandscape& land = MakeLand(1.0f, 0);
  auto isLand = [&](int32_t x, int32_t row) { return land.GetPixelColor(x, row).a == 255; };
  ExplosionData d = Blast();
  d.m_uGraphicsFlag = 1;
  d.m_fLandscapeCutRadius = 12.0f;
  // Centre (100, 128): pixel (100, 128).
  d.m_fCentreX = 100.0f;
  d.m_fCentreY = 128.0f;
  for (uint32_t type : {2u, 5u, 7u}) {
    m_pData->GetGameData().m_nRuvaGameType = type;
    m_pMan->Explosion(&d, nullptr);
    EXPECT_TRUE(isLand(100, 128)) << type;
  }
  for (uint32_t type : {0u, 1u}) {
    m_pData->GetGameData().m_nRuvaGameType = type;
    d.m_fCentreX = 100.0f + 100.0f * (float)type;
    m_pMan->Explosion(&d, nullptr);
    const int32_t x = (int32_t)d.m_fCentreX;
    EXPECT_FALSE(isLand(x, 128)) << type;
    // Nothing beyond the cut square of 25 pixels.
    EXPECT_TRUE(isLand(x - 13, 128)) << type;
    EXPECT_TRUE(isLand(x + 13, 128)) << type;
  }
}

// The course's objects and the rounds reach the explosion manager only
// through the service: an object's own explosion spares the object and
// cuts its crater, a crater alone hits nobody; without a manager the
// service answers as the fallback, which sets off and cuts nothing.
TEST_F(ExplosionManTest, TheAreasAboveSetOffExplosionsAndCutCratersThroughTheService) {
  std::ifstream in(std::string(ZYM_INSTALLED_COMMON_DIR) + "/Landscape/Explosions.Oru", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  vistest::WriteFile(vistest::MapCommonFolder() + "/Landscape/Explosions.Oru", bytes);
  Dizudive store;
  store.LoadLandscapePacks();
  m_pData = std::make_unique<CommonGameData>();
  // A game whose explosions cut the land.
  m_pData->GetGameData().m_nRuvaGameType = 0;
  BaseLandscape& land = MakeLand(1.0f, 0);
  auto isLand = [&](int32_t x, int32_t row) { return land.GetPixelColor(x, row).a == 255; };
  ExplosionsService& s = ExplosionsService::Instance();
  ExplosionsFallback fallback;
  ASSERT_EQ(ExplosionsService::Running(), &s);

  ExplosionData d = Blast();
  d.m_uGraphicsFlag = 1;
  d.m_fLandscapeCutRadius = 12.0f;
  // Centre (60, 128): pixel (60, 128).
  d.m_fCentreY = 128.0f;
  HitBody* pNear = Body(61.0f, 128.0f);
  HitBody* pSource = Body(59.0f, 128.0f);
  s.ObjectExplosion(d, pSource);
  EXPECT_EQ(m_pMan->GetNumExplosions(), 1u);
  ASSERT_EQ(pNear->m_Hits.size(), 1u);
  EXPECT_EQ(pNear->m_Hits[0].m_iAmount, 50);
  EXPECT_TRUE(pSource->m_Hits.empty());
  EXPECT_FALSE(isLand(60, 128));

  // The crater alone: cut within its 12 units, no record, nobody hit.
  HitBody* pByCrater = Body(200.0f, 128.0f);
  s.ApplyExplosionMask(200.0f, 128.0f, 12.0f, false);
  EXPECT_FALSE(isLand(200, 128));
  EXPECT_TRUE(isLand(187, 128));
  EXPECT_TRUE(isLand(213, 128));
  EXPECT_EQ(m_pMan->GetNumExplosions(), 1u);
  EXPECT_TRUE(pByCrater->m_Hits.empty());

  m_pMan->LogicUpdate(1000);
  s.PlayExplosionSound();
  EXPECT_EQ(m_pMan->GetLastSoundTime(), 1000u);

  m_pMan = nullptr;
  EXPECT_EQ(ExplosionsService::Running(), nullptr);
  d.m_fCentreX = 300.0f;
  d.m_fCentreY = 128.0f;
  HitBody* pLater = Body(301.0f, 128.0f);
  for (IExplosions* p : {static_cast<IExplosions*>(&s), static_cast<IExplosions*>(&fallback)}) {
    p->ObjectExplosion(d, pSource);
    p->ApplyExplosionMask(400.0f, 128.0f, 12.0f, false);
    p->PlayExplosionSound();
  }
  EXPECT_TRUE(pLater->m_Hits.empty());
  EXPECT_TRUE(isLand(300, 128));
  EXPECT_TRUE(isLand(400, 128));
}

// A mask of w x h bytes that cuts its border only.
std::vector<uint8_t> RingMask(uint32_t w, uint32_t h) {
  std::vector<uint8_t> m(w * h, 0);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) m[y * w + x] = 200;
  return m;
}

TEST_F(ExplosionManTest, TheMaskCutsItsSquareAndABigCraterIsCutAgainInside) {
  BaseLandscape& land = MakeLand(1.0f, 0);
  ASSERT_EQ(land.GetWorldUnitsPerPixelAcross(), 1.0f);
  const std::vector<uint8_t> mask = RingMask(16, 16);
  ExplosionMan::CraterImages images;
  images.m_pMask = mask.data();
  images.m_uMaskWidth = images.m_uMaskHeight = 16;
  auto isLand = [&](int32_t x, int32_t row) { return land.GetPixelColor(x, row).a == 255; };

  // Radius 30 at (256, 128): 61 columns from 226 and 61 rows from 98; the
  // ring is the outer 2 to 4 pixels of that square.
  ExplosionMan::CutCrater(land, 256.0f, 128.0f, 30.0f, false, images);
  EXPECT_FALSE(isLand(226, 128));
  EXPECT_FALSE(isLand(286, 128));
  EXPECT_FALSE(isLand(256, 98));
  EXPECT_TRUE(isLand(225, 128));
  EXPECT_TRUE(isLand(287, 128));
  EXPECT_TRUE(isLand(256, 97));
  EXPECT_TRUE(isLand(256, 128));
  EXPECT_TRUE(isLand(232, 128));

  // Radius 40 at (100, 128): the first square's column 0 of the mask covers
  // x 60 to 64; the second cut (radius sqrt(1600 - 256)) starts at 63 and
  // its column 0 reaches 67, inside the first ring.
  ExplosionMan::CutCrater(land, 100.0f, 128.0f, 40.0f, false, images);
  EXPECT_FALSE(isLand(60, 128));
  EXPECT_FALSE(isLand(66, 128));
  EXPECT_TRUE(isLand(70, 128));
  EXPECT_TRUE(isLand(100, 128));

  // No mask, no crater; an indestructible land keeps every pixel.
  ExplosionMan::CutCrater(land, 400.0f, 128.0f, 30.0f, false, ExplosionMan::CraterImages());
  EXPECT_TRUE(isLand(370, 128));
  land.SetFlags(land.GetFlags() | BaseLandscape::kFlagNoCut);
  ExplosionMan::CutCrater(land, 400.0f, 128.0f, 30.0f, false, images);
  EXPECT_TRUE(isLand(370, 128));
}

TEST_F(ExplosionManTest, TheBurntRimCoversOneAndAHalfRadiiAndReadsOnlyInsideTheBurnImage) {
  BaseLandscape& land = MakeLand(1.0f, 0);
  const std::vector<uint8_t> mask(4, 0);
  ExplosionMan::CraterImages images;
  images.m_pMask = mask.data();
  images.m_uMaskWidth = images.m_uMaskHeight = 2;
  // A burn image wider than tall: 8 texels across, one row, black at half
  // strength; the turned orientations would read rows beyond it.
  const std::vector<uint32_t> burn(8, 0x80000000u);
  images.m_pBurn = burn.data();
  images.m_uBurnWidth = 8;
  images.m_uBurnHeight = 1;
  auto isBurnt = [&](int32_t x, int32_t row) { return land.GetPixelColor(x, row).r < 90; };
  for (uint32_t k = 0; k < 12; ++k) {
    const float x = 20.0f + 40.0f * (float)k;
    // Exactly one draw of the logic stream: the draw after the crater is
    // the second of the seed.
    XApp::SSRCreateLogicalState(k + 1);
    XApp::SSRLogicalRandUInt(3);
    const uint32_t second = XApp::SSRLogicalRandUInt(1000000);
    XApp::SSRCreateLogicalState(k + 1);
    ExplosionMan::CutCrater(land, x, 128.0f, 10.0f, true, images);
    EXPECT_EQ(XApp::SSRLogicalRandUInt(1000000), second) << k;
    // The square of 30 pixels from nearest(x - 15) and row 113: only its
    // pixels burn.
    const int32_t c0 = (int32_t)std::floor(x - 15.0f + 0.5f);
    EXPECT_FALSE(isBurnt(c0 - 1, 128)) << k;
    EXPECT_FALSE(isBurnt(c0 + 30, 128)) << k;
    EXPECT_FALSE(isBurnt(c0 + 10, 112)) << k;
    EXPECT_FALSE(isBurnt(c0 + 10, 143)) << k;
    uint32_t burnt = 0;
    for (int32_t row = 113; row < 143; ++row)
      for (int32_t c = c0; c < c0 + 30; ++c) burnt += isBurnt(c, row) ? 1 : 0;
    EXPECT_GT(burnt, 0u) << k;
  }
}

// ---- Snapshot ------------------------------------------------------------------------------

TEST_F(ExplosionManTest, TheSnapshotBlockRoundTripsAndRefusesDamagedCounts) {
  EXPECT_EQ(m_pMan->GetDataSize(), 1169u);
  m_pMan->LogicUpdate(700);
  ExplosionData d = Blast();
  d.m_uGraphicsFlag = 1;
  m_pMan->Explosion(&d, nullptr);
  const std::vector<uint8_t> bytes = Snapshot();
  ASSERT_EQ(bytes.size(), 1169u);
  uint32_t count = 0;
  std::memcpy(&count, &bytes[36 * 32], 4);
  EXPECT_EQ(count, 1u);
  float radius = 0.0f;
  std::memcpy(&radius, &bytes[4], 4);
  EXPECT_EQ(radius, 20.0f);
  uint32_t end = 0;
  std::memcpy(&end, &bytes[28], 4);
  EXPECT_EQ(end, 700u + 2500u);

  ZymPtr<ExplosionMan> pOther = ZymCreate<ExplosionMan>();
  pOther->Initialize();
  {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), true);
    EXPECT_EQ(pOther->RestoreFrom(in), 1169u);
    EXPECT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(pOther->GetNumExplosions(), 1u);
  EXPECT_EQ(pOther->GetRecord(0).m_vCentre.x, 60.0f);
  EXPECT_EQ(pOther->GetCurrentTime(), 700u);

  std::vector<uint8_t> bad = bytes;
  bad[36 * 32] = 37;
  {
    vistest::Logged([&] {
      SnapshotReader in(bad.data(), (uint32_t)bad.size(), true);
      pOther->RestoreFrom(in);
      EXPECT_TRUE(in.IsFailed());
    });
  }
  EXPECT_EQ(pOther->GetNumExplosions(), 1u);
  pOther = nullptr;
  m_pMan->LogicUpdate(5000);
}

}  // namespace

namespace {

// With the graphics of a running game: the "Explosions" mesh loaded and a
// creature manager with a creature.
class ExplosionShowTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pData = std::make_unique<CommonGameData>();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    LoadMesh("DeathPlunger", {{"Base", 1.0f}});
    LoadMesh("Explosions", {{"Burst1", 0.5f}, {"Burst2", 0.5f}, {"Burst3", 0.5f}, {"Burst4", 0.5f}});
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pMan = ZymCreate<ExplosionMan>();
    m_pMan->Initialize();
  }
  void TearDown() override {
    if (m_pPlobs) m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pMan = nullptr;
    m_pCollisions = nullptr;
    m_pActivities = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<ExplosionMan> m_pMan;
  ZymPtr<PlobMan> m_pPlobs;
};

TEST_F(ExplosionShowTest, EachExplosionWithGraphicsShowsTheNextMeshOfTheRing) {
  for (uint32_t i = 0; i < ExplosionMan::kMaxExplosions; ++i) {
    ASSERT_NE(m_pMan->GetMesh(i), nullptr);
    EXPECT_STREQ(m_pMan->GetMesh(i)->GetName(), "Explosions");
    EXPECT_EQ(m_pMan->GetMesh(i)->m_pMesh, nullptr);
  }
  ExplosionData d = Blast();
  d.m_uGraphicsFlag = 1;
  m_pMan->Explosion(&d, nullptr);
  EXPECT_EQ(m_pMan->GetMeshRingIndex(), 0u);
  EXPECT_EQ(m_pMan->GetMesh(0)->m_pMesh, nullptr);
  d.m_uGraphicsFlag = 0;
  m_pMan->Explosion(&d, nullptr);
  EXPECT_EQ(m_pMan->GetMeshRingIndex(), 1u);
  ASSERT_NE(m_pMan->GetMesh(0)->m_pMesh, nullptr);
  // The burst starts with the next frame, its clip from the presentation
  // stream; a logic update before it keeps the mesh.
  m_pMan->LogicUpdate(0);
  ASSERT_NE(m_pMan->GetMesh(0)->m_pMesh, nullptr);
  const uint32_t saved = TaskManager::g_TaskManagerUpdateTypeShadow;
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhasePerFrameUpdate;
  m_pMan->GraphicUpdate(0);
  TaskManager::g_TaskManagerUpdateTypeShadow = saved;
  EXPECT_GE(m_pMan->GetMesh(0)->GetCurrentAnim(), 0);
  EXPECT_LT(m_pMan->GetMesh(0)->GetCurrentAnim(), 4);
  EXPECT_EQ(m_pMan->GetMesh(0)->GetAnimSpeed(), 0.5f);
  m_pMan->Explosion(&d, nullptr);
  EXPECT_EQ(m_pMan->GetMeshRingIndex(), 2u);
  EXPECT_NE(m_pMan->GetMesh(1)->m_pMesh, nullptr);
  // A mesh whose burst has ended is dropped at the next update.
  m_pMan->GetMesh(0)->StopAnim(false);
  ASSERT_EQ(m_pMan->GetMesh(0)->GetCurrentAnim(), BaseMesh::kNoAnim);
  m_pMan->LogicUpdate(16);
  EXPECT_EQ(m_pMan->GetMesh(0)->m_pMesh, nullptr);
  EXPECT_NE(m_pMan->GetMesh(1)->m_pMesh, nullptr);
  m_pMan->LogicUpdate(10000);
}

// The same with room for the theme's scorch picture.
class ExplosionScorchTest : public ExplosionShowTest {
 protected:
  ExplosionScorchTest() { m_pPoolSettings = kPools; }
  static constexpr ZymConfigVar kPools[] = {{"GRM.MaxMeshes", "8"}, {"GRM.MaxCustom", "8"},  {"GRM.MaxSpriteSets", "8"},
                                            {"GRM.MaxText", "20"},  {"GRM.MaxBitmaps", "4"}, {nullptr, nullptr}};
};

TEST_F(ExplosionScorchTest, TheThemesScorchPictureBurnsTheCratersRim) {
  // The game's own explosion pack in a common folder of the test's.
  std::ifstream in(std::string(ZYM_INSTALLED_COMMON_DIR) + "/Landscape/Explosions.Oru", std::ios::binary);
  ASSERT_TRUE(in);
  vistest::WriteFile(vistest::MapCommonFolder() + "/Landscape/Explosions.Oru",
                     std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  // The default theme's scorch picture: 8 x 8 opaque red.
  ZymPtr<XImage> pPicture(ZymCreate<XImage>());
  pPicture->SetFormat(kImageFormat_A8R8G8B8);
  pPicture->SetWidth(8);
  pPicture->SetHeight(8);
  ASSERT_EQ(ZYM_OK, pPicture->Initialize());
  uint32_t* pTexels = reinterpret_cast<uint32_t*>(pPicture->GetData().Edit(pPicture->GetData().GetCount()));
  for (uint32_t i = 0; i < 64; ++i) pTexels[i] = 0xFF0000FFu;  // bytes 255, 0, 0, 255
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
  pMap->SetEnable(true);
  pMap->SetTexture(pPicture.Get());
  pFont->GetTextureStages().Append(pMap.Get());
  ZymPtr<XBitmapDescriptor> pScorch(ZymCreate<XBitmapDescriptor>());
  pScorch->SetResourceId(Dizudive::ScorchResource(0));
  pScorch->SetSectionId(1);
  pScorch->SetStoredSceneIndex(0);
  pScorch->SetSpriteShader(pFont.Get());
  pScorch->SetImageSize(8, 8);
  pScorch->SetFrameGrid(1, 1, 8, 8, 1);
  LoadBundle("bundles:/Scorch.bdl", {{Dizudive::ScorchResource(0), pScorch.Get()}});

  Dizudive store;
  store.LoadLandscapePacks();
  ZymPtr<LandscapeMan> pLand = ZymCreate<LandscapeMan>();
  BaseLandscape& land = pLand->GetLandscape();
  land.SetBaseWorldUnitsPerPixel(1.0f);
  // Land everywhere, brown; the land pixels of another colour afterwards.
  auto burnt = [&] {
    vistest::Logged([&] { ASSERT_TRUE(land.CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0})); });
    for (int32_t row = 0; row < 256; ++row)
      for (int32_t x = 0; x < 512; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    m_pMan->ApplyExplosionMask(256.0f, 128.0f, 12.0f, true);
    EXPECT_NE(land.GetPixelColor(256, 128).a, 255);
    uint32_t n = 0;
    for (int32_t row = 100; row < 156; ++row)
      for (int32_t x = 228; x < 284; ++x) {
        const XColor4ub c = land.GetPixelColor(x, row);
        if (c.a == 255 && (c.r != 90 || c.g != 60 || c.b != 30)) ++n;
      }
    return n;
  };
  // Without a scorch picture the rim keeps its colour.
  EXPECT_EQ(0u, burnt());
  const std::string log = vistest::Logged([&] { store.LoadScorch(); });
  ASSERT_NE(nullptr, store.GetScorchPixels()) << log;
  EXPECT_GT(burnt(), 0u);
}

TEST_F(ExplosionShowTest, CreaturesInReachAreThrownByThePush) {
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  pPlob->SetPosition(60.0f, 23.0f, true);
  pPlob->m_uFlags |= Plob::kFlagActive;
  ASSERT_EQ(pPlob->GetCollisionClass(), 0x2u);
  ExplosionData d = Blast();
  d.m_uGraphicsFlag = 1;
  // The push is measured at the creature's volume centre.
  XVector3 p = pPlob->GetPosition();
  const CollisionVolume* pVolume = pPlob->GetCollisionVolume();
  p.x += pVolume->m_vOffset.x;
  p.y += pVolume->m_vOffset.y;
  XVector3 expected;
  ASSERT_TRUE(ExplosionMan::CalcExplosionPush(p, &d, expected));
  const uint32_t activities = m_pActivities->GetCount();
  m_pMan->ApplyExplosion(&d, nullptr);
  EXPECT_EQ(pPlob->GetVelocity().x, expected.x);
  EXPECT_EQ(pPlob->GetVelocity().y, expected.y);
  // Blasted: off the ground with an activity of its own.
  EXPECT_FALSE(pPlob->m_uFlags & Plob::kFlagOnGround);
  EXPECT_EQ(m_pActivities->GetCount(), activities + 1);
  // Out of reach, nothing.
  pPlob->SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
  pPlob->SetPosition(200.0f, 23.0f, true);
  m_pMan->ApplyExplosion(&d, nullptr);
  EXPECT_EQ(pPlob->GetVelocity().y, 0.0f);
}

// The turn logic's state as the creatures see it: 5 in play, 10 ending.
class TurnStateWorld : public TurnsFallback {
 public:
  bool GetTurnLogicState(uint32_t& state) override {
    state = m_uState;
    return true;
  }
  uint32_t m_uState = 5;
};

TEST_F(ExplosionShowTest, DamageDuringAnotherCreaturesActionRemembersThatCreatureInTheSnapshotToo) {
  TurnStateWorld world;
  ScopedGameInterface<ITurns> use(g_Turns, &world);
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pHurt = m_pPlobs->CreateDummyPlob();
  Plob* pOther = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pHurt && pOther);
  const int32_t hurt = m_pPlobs->GetPlobIndex(pHurt), other = m_pPlobs->GetPlobIndex(pOther);
  ASSERT_GE(hurt, 0);
  ASSERT_GE(other, 0);
  pHurt->SetPosition(60.0f, 23.0f, true);
  pHurt->m_uFlags |= Plob::kFlagActive;
  pOther->SetPosition(300.0f, 23.0f, true);
  pOther->m_uFlags |= Plob::kFlagActive;
  ExplosionData damaging = Blast();
  damaging.m_fOuterPushRadius = damaging.m_fInnerPushRadius = 0.0f;
  ExplosionData pushing = Blast();
  pushing.m_fOuterDamageRadius = pushing.m_fInnerDamageRadius = 0.0f;
  pushing.m_fMaxDamage = pushing.m_fMinDamage = 0.0f;
  struct Case {
    const char* what;
    int32_t current;
    uint32_t turnState;
    const ExplosionData* pBlast;
    bool bRemembered;
  };
  const Case kCases[] = {
      {"another creature's turn in play", other, 5, &damaging, true},
      {"another creature's weapon at work", other, 9, &damaging, true},
      {"its own turn", hurt, 5, &damaging, false},
      {"between turns", other, 10, &damaging, false},
      {"a blast that only pushes", other, 5, &pushing, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    pHurt->m_iLastHurtBy = -1;
    pHurt->SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
    world.m_uState = c.turnState;
    m_pPlobs->SetCurrentPlob((uint32_t)c.current);
    m_pMan->ApplyExplosion(c.pBlast, nullptr);
    EXPECT_EQ(pHurt->m_iLastHurtBy, c.bRemembered ? other : -1);
    EXPECT_EQ(pOther->m_iLastHurtBy, -1);
  }

  // The snapshot keeps it; a creature index beyond the manager's table is
  // refused.
  pHurt->m_iLastHurtBy = other;
  std::vector<uint8_t> bytes(pHurt->GetDataSize());
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  ASSERT_EQ(pHurt->SnapshotTo(out), Plob::kDataSize);
  for (bool bApply : {false, true}) {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
    pOther->RestoreFrom(in);
    ASSERT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(pOther->m_iLastHurtBy, other);
  pHurt->m_iLastHurtBy = -1;
  std::vector<uint8_t> plain(bytes.size());
  SnapshotWriter out2(plain.data(), (uint32_t)plain.size());
  pHurt->SnapshotTo(out2);
  size_t at = 0;
  while (at < bytes.size() && bytes[at] == plain[at]) ++at;
  ASSERT_LT(at, (size_t)Plob::kBlockSize);
  // None is written as 0.
  EXPECT_EQ(plain[at], 0u);
  std::vector<uint8_t> bad = bytes;
  bad[at] = (uint8_t)(PlobMan::kMaxPlobs + 1);
  bad[at + 1] = bad[at + 2] = bad[at + 3] = 0;
  SnapshotReader in(bad.data(), (uint32_t)bad.size(), false);
  const std::string log = vistest::Logged([&] { pOther->RestoreFrom(in); });
  EXPECT_TRUE(in.IsFailed());
  EXPECT_NE(log.find("last hurt by"), std::string::npos) << log;
}

}  // namespace
