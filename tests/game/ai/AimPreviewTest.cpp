// The golf aim preview of the shot planner on a flat hole without hazards
// or wind: the weapon manager's simulated golf ball lays the path dots, the
// first eight at once, then about one a step; the preview's end point is
// where the same shot fired by the held weapon comes to rest, bit for bit.
// And the recorded golf shots: none to replay ends at once.
#include <cstring>
#include <memory>
#include <string>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "ai/ShotMan.h"
#include "camera/PathDots.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/golf/GolfTestSupport.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/RuvaBallRound.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "physics/PhysicsNeighboursFallback.h"
#include "scoring/EventsManager.h"
#include "tasks/ActivityMan.h"

namespace {

class PreviewWeaponMan : public WeaponMan {
 public:
  static constexpr uint32_t kRuvaBallPlace = 22;
  void Place(uint32_t i, TaskObject* p) { PlaceSingle(i, p); }
};

class PreviewWorld : public golftest::FakeWeaponNeighbours {
 public:
  uint32_t GetTeamNumTurns() override { return 1; }
  uint32_t GetTeamNumShotsEndedAsForfeit() override { return 0; }
};

// The physics' path dots go to the aiming line, as in play.
class DotsToLine : public PhysicsNeighboursFallback {
 public:
  void AddPathDot(const XVector3& position, const XVector3& velocity, float size, bool bCollided,
                  uint32_t time) override {
    if (PathDots* pDots = PathDots::c_pTheInstance) pDots->AddDot(position, velocity, size, bCollided, time);
  }
};

bool SameBits(const XVector3& a, const XVector3& b) { return std::memcmp(&a, &b, sizeof(XVector3)) == 0; }

class AimPreviewTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    Trackable::ResetIDs();
    m_uSavedLogicPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    XApp::SSRCreateLogicalState(3);
    m_pData = std::make_unique<CommonGameData>();
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    golftest::Quiet([&] {
      m_pCollision = ZymCreate<CollisionMan>();
      m_pCollision->Initialize();
      m_pPlob = ZymCreate<CollidableEntity>();
      m_pPlob->Initialize();
    });
    m_pCourse = std::make_unique<RuvaCourseCatalogue::CourseInfo>();
    m_pCourse->m_NumCollisionTypes = 1;
    m_pCourse->m_CollisionTypes[0].m_LandscapeType = 0;
    m_pCollision->SetCourseInfo(m_pCourse.get());
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(0.24f);
    golftest::Quiet([&] { ASSERT_TRUE(land.CreateBlankLandscape(1024, 512, false, XColor4ub{0, 0, 0, 0})); });
    for (int32_t row = 480; row < 512; ++row)
      for (int32_t x = 0; x < 1024; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    land.UpdateCollisionMap();
    for (bool bEdited = true; bEdited;) {
      bEdited = false;
      for (uint32_t i = 0; i < land.GetChunkCount(); ++i)
        if (land.GetChunkState(i) == BaseLandscape::kChunkEdited) bEdited = true;
      if (bEdited) land.UpdateCollisionMap();
    }
    m_fGround = land.PixelToWorldY(480);
    m_pPlob->SetPosition(20.0f, m_fGround, false);
    m_World.m_pPlob = m_pPlob.Get();
    m_pEvents = ZymCreate<EventsManager>();
    m_pMan = ZymCreate<PreviewWeaponMan>();
    golftest::Quiet([&] { m_pMan->Initialize(); });
    WeaponData& ball = *m_pMan->GetWeaponData(kWeaponId_RuvaBall);
    ball.SetDefaultWeaponData(kWeaponId_RuvaBall);
    ball.m_fGravityFactor = 1.0f;
    ball.m_fMinShotPower = 20.0f;
    ball.m_fMaxShotPower = 200.0f;
    ball.m_fPowerUpTime = 0.0f;
    ball.m_burstCount = 1;
    ball.m_shotsPerBurst = 1;
    m_pBall = ZymCreate<RuvaBallRound>();
    golftest::Quiet([&] { m_pBall->Initialize(); });
    m_pMan->Place(PreviewWeaponMan::kRuvaBallPlace, m_pBall.Get());
    golftest::Quiet([&] { m_pMan->SetCurrentClub(RuvaClubs::kClubIron, false); });
    golftest::Quiet([&] { m_pDots = std::make_unique<PathDots>(); });
  }
  void TearDown() override {
    m_pDots.reset();
    m_pBall->CleanUp();
    m_pBall = nullptr;
    golftest::Quiet([&] {
      m_pMan->CleanUp();
      m_pMan = nullptr;
      m_pEvents = nullptr;
      m_pPlob = nullptr;
      m_pCollision->SetCourseInfo(nullptr);
      m_pCollision = nullptr;
      m_pLand = nullptr;
      m_pActivities = nullptr;
    });
    m_pData.reset();
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedLogicPhase;
    VisualsFixture::TearDown();
  }
  uint32_t Dots() const { return m_pDots->GetDotCount(PathDots::kShotType_Preview); }

  PreviewWorld m_World;
  DotsToLine m_Physics;
  ScopedGameInterface<IWeaponNeighbours> m_UseWorld{g_WeaponNeighbours, &m_World};
  ScopedGameInterface<IPhysicsNeighbours> m_UsePhysics{g_PhysicsNeighbours, &m_Physics};
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollision;
  ZymPtr<LandscapeMan> m_pLand;
  std::unique_ptr<RuvaCourseCatalogue::CourseInfo> m_pCourse;
  ZymPtr<CollidableEntity> m_pPlob;
  ZymPtr<EventsManager> m_pEvents;
  ZymPtr<PreviewWeaponMan> m_pMan;
  ZymPtr<RuvaBallRound> m_pBall;
  std::unique_ptr<PathDots> m_pDots;
  float m_fGround = 0.0f;
  uint32_t m_uSavedLogicPhase = 0;
};

TEST_F(AimPreviewTest, EightDotsAtOnceThenOneAStepAndTheEndIsTheRealShotsRestingPoint) {
  struct Case {
    float aim, power;
  };
  const Case kCases[] = {{45.0f, 0.8f}, {75.0f, 1.0f}};
  ShotMan* pShots = ShotMan::GetInstance();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.aim);
    const XVector3 at = m_pPlob->GetPosition();
    m_pDots->ClearDots(at, PathDots::kShotType_Preview);
    golftest::Quiet([&] { pShots->PreviewWeapon(kWeaponId_RuvaBall, at.x, at.y, 1, c.aim, c.power); });
    const SimulationData& sim = pShots->GetSimulationData();
    ASSERT_TRUE(pShots->IsPreviewRunning());
    EXPECT_EQ(Dots(), ShotMan::kPreviewFirstDots + 1);
    EXPECT_LE(sim.m_uTime, 16u * ShotMan::kPreviewStepsPerCall);
    // Then one dot a step while the line grows.
    uint32_t calls = 0;
    for (uint32_t before = Dots(); calls < 6; ++calls, before = Dots()) {
      golftest::Quiet([&] { pShots->UpdatePreview(); });
      ASSERT_TRUE(pShots->IsPreviewRunning());
      EXPECT_EQ(Dots(), before + 1) << "call " << calls;
    }
    for (calls = 0; pShots->IsPreviewRunning() && calls < 200; ++calls)
      golftest::Quiet([&] { pShots->UpdatePreview(); });
    ASSERT_FALSE(pShots->IsPreviewRunning());
    const XVector3 end = sim.m_vEndPosition;
    const uint32_t steps = sim.m_uTime / 16;
    EXPECT_EQ(m_pMan->GetSimulatedRound(), nullptr);

    // The same shot fired by the held weapon comes to rest there.
    Weapon* pWeapon = m_pMan->GetWeapon();
    golftest::Quiet([&] { pWeapon->ResetWeapon(kWeaponId_RuvaBall); });
    pWeapon->SetPosition(XVector3{at.x, at.y + Plob::kShotOffset, 0.0f});
    pWeapon->SetFacing(1);
    pWeapon->SetAimAngle(c.aim);
    pWeapon->SetPowerLevel(c.power);
    golftest::Quiet([&] { pWeapon->FireWeapon(0); });
    ASSERT_TRUE(m_pBall->IsInFlight());
    for (uint32_t i = 0; i < steps; ++i) golftest::Quiet([&] { m_pBall->LogicUpdate(16 * i); });
    EXPECT_TRUE(SameBits(m_pBall->GetPosition(), end));
    m_pBall->DeactivateRound(Round::kResultAtRest);
  }
}

TEST_F(AimPreviewTest, ANewPreviewEndsTheRunningOneAndAnEmptyShotTableReplaysNothing) {
  ShotMan* pShots = ShotMan::GetInstance();
  const XVector3 at = m_pPlob->GetPosition();
  m_pDots->ClearDots(at, PathDots::kShotType_Preview);
  golftest::Quiet([&] { pShots->PreviewWeapon(kWeaponId_RuvaBall, at.x, at.y, 1, 45.0f, 0.9f); });
  ASSERT_TRUE(pShots->IsPreviewRunning());
  ASSERT_EQ(m_pMan->GetSimulatedRound(), m_pBall.Get());
  // The second preview ends the first (the round aborted) and starts its
  // own flight from the launch.
  m_pDots->ClearDots(at, PathDots::kShotType_Preview);
  golftest::Quiet([&] { pShots->PreviewWeapon(kWeaponId_RuvaBall, at.x, at.y, 0, 30.0f, 0.5f); });
  EXPECT_EQ(pShots->GetSimulationData().m_uFacing, 0u);
  EXPECT_EQ(pShots->GetSimulationData().m_fAimAngle, 30.0f);
  EXPECT_LE(pShots->GetSimulationData().m_uTime, 16u * ShotMan::kPreviewStepsPerCall);
  golftest::Quiet([&] { m_pMan->EndSimulation(); });

  // A weapon that is no golf weapon previews nothing.
  golftest::Quiet([&] { pShots->PreviewWeapon(0, at.x, at.y, 1, 45.0f, 0.9f); });
  EXPECT_FALSE(pShots->IsPreviewRunning());

  // Nothing adds recorded golf shots in play: the replay has none to run.
  const uint32_t before = pShots->GetSimulationData().m_uTime;
  ASSERT_EQ(pShots->GetNumRecordedShots(), 0u);
  std::string log = vistest::Logged([&] { EXPECT_TRUE(pShots->UpdateShot()); });
  EXPECT_EQ(log.find("Simulate shot"), std::string::npos) << log;
  EXPECT_FALSE(pShots->IsRecordedShotSimulating());
  EXPECT_EQ(pShots->GetSimulationData().m_uTime, before);
}

}  // namespace
