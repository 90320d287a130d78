// The golf aim preview of the shot planner on a flat hole without hazards
// or wind: the weapon manager's simulated golf ball lays the whole path in
// one call; the preview's end point is where the same shot fired by the
// held weapon comes to rest, bit for bit; the flight leaves the round, the
// golfer, the weapon manager, the collision and activity records and the
// logic random state as they were. And the recorded golf shots: none to
// replay ends at once.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "ai/ShotMan.h"
#include "camera/PathDots.h"
#include "creatures/Plob.h"
#include "creatures/PowerBarRise.h"
#include "data/CommonGameData.h"
#include "game/ai/AimPreviewTestSupport.h"
#include "game/base/ScopedGameInterface.h"
#include "game/golf/GolfTestSupport.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/ClubRecord.h"
#include "golf/RuvaBallRound.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "scoring/EventsManager.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"

namespace {

bool SameBits(const XVector3& a, const XVector3& b) { return std::memcmp(&a, &b, sizeof(XVector3)) == 0; }

// A task's snapshot record as a whole-game snapshot holds it.
std::vector<uint8_t> Record(TaskObject* pTask) {
  std::vector<uint8_t> bytes(pTask->GetDataSize());
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  pTask->SnapshotTo(out);
  EXPECT_FALSE(out.IsOverflowed());
  return bytes;
}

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
    ASSERT_TRUE(aimtest::MakeFlatGround(land));
    m_fGround = land.PixelToWorldY(480);
    m_pPlob->SetPosition(20.0f, m_fGround, false);
    m_World.m_pPlob = m_pPlob.Get();
    m_pEvents = ZymCreate<EventsManager>();
    m_pMan = ZymCreate<aimtest::PreviewWeaponMan>();
    golftest::Quiet([&] { m_pMan->Initialize(); });
    aimtest::SetPreviewBall(*m_pMan);
    m_pBall = ZymCreate<RuvaBallRound>();
    golftest::Quiet([&] { m_pBall->Initialize(); });
    m_pMan->Place(aimtest::PreviewWeaponMan::kRuvaBallPlace, m_pBall.Get());
    golftest::Quiet([&] { m_pMan->SetCurrentClub(RuvaClubs::kClubIron, false); });
    golftest::Quiet([&] { m_pDots = std::make_unique<PathDots>(); });
    // The game's objects hang in the task tree, as in play, so that a
    // whole-game snapshot holds their records.
    m_pTaskMan->SetRootTask(ZymCreate<TaskObject>());
    TaskObject* pRoot = m_pTaskMan->GetRootTask();
    for (TaskObject* p : std::initializer_list<TaskObject*>{m_pActivities.Get(), m_pCollision.Get(), m_pPlob.Get(),
                                                            m_pEvents.Get(), m_pMan.Get(), m_pBall.Get()})
      m_pTaskMan->AddChild(pRoot, p);
    ShotMan::SetPreviewFlightsEnabled(true);
  }
  void TearDown() override {
    ShotMan::SetPreviewFlightsEnabled(true);
    // The objects leave the tree unkilled: their clean-up follows.
    m_pTaskMan->SetRootTask(ZymCreate<TaskObject>());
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
  // The hole's flag for the golf shot searches, with the golfer moved to
  // the middle of the hole; null (a failure recorded) without a flag. The
  // caller cleans the flag up.
  RuvaFlag* StartSearchHole(ZymPtr<RuvaFlagMan>& pFlags) {
    pFlags = ZymCreate<RuvaFlagMan>();
    golftest::Quiet([&] { pFlags->Initialize(); });
    RuvaFlag* pFlag = pFlags->GetFlag();
    EXPECT_NE(pFlag, nullptr);
    m_pPlob->SetPosition(120.0f, m_fGround, false);
    return pFlag;
  }

  aimtest::PreviewWorld m_World;
  aimtest::DotsToLine m_Dots;
  golftest::UseFakeWorld m_UseWorld{m_World};
  ScopedGameInterface<ICameras> m_UseDots{g_Cameras, &m_Dots};
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollision;
  ZymPtr<LandscapeMan> m_pLand;
  std::unique_ptr<RuvaCourseCatalogue::CourseInfo> m_pCourse;
  ZymPtr<CollidableEntity> m_pPlob;
  ZymPtr<EventsManager> m_pEvents;
  ZymPtr<aimtest::PreviewWeaponMan> m_pMan;
  ZymPtr<RuvaBallRound> m_pBall;
  std::unique_ptr<PathDots> m_pDots;
  float m_fGround = 0.0f;
  uint32_t m_uSavedLogicPhase = 0;
};

TEST_F(AimPreviewTest, TheWholePathIsLaidInOneCallAndEndsWhereTheRealShotFirstBouncesFirmly) {
  // From the fairway, and from a bunker whose lie takes power off the
  // club: the simulated flight launches as the stroke does.
  struct Case {
    float aim, power;
    uint32_t landscape;
    float lieScaler;
  };
  constexpr uint32_t kFairway = 0, kSand = 3;
  const Case kCases[] = {{45.0f, 0.8f, kFairway, 1.0f}, {75.0f, 1.0f, kFairway, 1.0f}, {75.0f, 1.0f, kSand, 0.8f}};
  ShotMan* pShots = ShotMan::GetInstance();
  ClubRecord* pClub = m_pMan->GetClubs().GetCurrentClubRecord();
  ASSERT_NE(pClub, nullptr);
  const float savedScaler = pClub->m_Meter.m_fLieScalers[kSand];
  std::vector<float> ends;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.landscape);
    SCOPED_TRACE(c.aim);
    m_pCourse->m_CollisionTypes[0].m_LandscapeType = c.landscape;
    pClub->m_Meter.m_fLieScalers[c.landscape] = c.lieScaler;
    const XVector3 at = m_pPlob->GetPosition();
    m_pDots->ClearDots(at, PathDots::kShotType_Preview);
    const uint32_t flights = pShots->GetPreviewFlights();
    golftest::Quiet([&] { pShots->PreviewWeapon(kWeaponId_RuvaBall, at.x, at.y, 1, c.aim, c.power); });
    EXPECT_EQ(pShots->GetPreviewFlights(), flights + 1);
    const SimulationData& sim = pShots->GetPreviewData();
    const uint32_t steps = sim.m_uTime / 16;
    // The flight ended (the round is released) within the budget, and its
    // dots lie.
    EXPECT_EQ(m_pMan->GetSimulatedRound(), nullptr);
    EXPECT_EQ(m_pMan->GetSimulatedWeapon(), -1);
    EXPECT_GT(steps, 8u);
    EXPECT_LE(steps, ShotMan::kPreviewStepBudget);
    EXPECT_GT(Dots(), 8u);
    const XVector3 end = sim.m_vEndPosition;

    // The same shot fired by the held weapon is there at the same step,
    // the step of its first firm bounce: the flight ends where the ball
    // lands, not where it comes to rest.
    Weapon* pWeapon = m_pMan->GetWeapon();
    golftest::Quiet([&] { pWeapon->ResetWeapon(kWeaponId_RuvaBall); });
    pWeapon->SetPosition(XVector3{at.x, at.y + Plob::kShotOffset, 0.0f});
    pWeapon->SetFacing(1);
    pWeapon->SetAimAngle(c.aim);
    pWeapon->SetPowerLevel(c.power);
    golftest::Quiet([&] { pWeapon->FireWeapon(0); });
    ASSERT_TRUE(m_pBall->IsInFlight());
    for (uint32_t i = 0; i + 1 < steps; ++i) golftest::Quiet([&] { m_pBall->LogicUpdate(16 * i); });
    EXPECT_EQ(m_pBall->GetNumBounces(), 0u);
    golftest::Quiet([&] { m_pBall->LogicUpdate(16 * (steps - 1)); });
    EXPECT_TRUE(SameBits(m_pBall->GetPosition(), end));
    EXPECT_EQ(m_pBall->GetNumBounces(), 1u);
    EXPECT_FALSE(m_pBall->IsAtRest());
    // The real ball goes on from there and comes to rest further along.
    for (uint32_t i = steps; i < 20 * ShotMan::kPreviewStepBudget && !m_pBall->IsAtRest(); ++i)
      golftest::Quiet([&] { m_pBall->LogicUpdate(16 * i); });
    EXPECT_TRUE(m_pBall->IsAtRest());
    EXPECT_GT(m_pBall->GetPosition().x, end.x + 1.0f);
    m_pBall->DeactivateRound(Round::kResultAtRest);
    ends.push_back(end.x);
  }
  m_pCourse->m_CollisionTypes[0].m_LandscapeType = kFairway;
  pClub->m_Meter.m_fLieScalers[kSand] = savedScaler;
  // The sand's lie took its power off both: the same stroke from the bunker
  // lands shorter than from the fairway.
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_LT(ends[2], ends[1] - 1.0f);
}

TEST_F(AimPreviewTest, APreviewLeavesTheGamesLogicRecordsAndRandomStateAsTheyWere) {
  ShotMan* pShots = ShotMan::GetInstance();
  const XVector3 at = m_pPlob->GetPosition();
  // The manager's fields a simulated shot writes hold values of their own.
  m_pMan->SetFuseTime(4);
  m_pMan->SetTargetPosition(XVector3{30.0f, 40.0f, 0.0f});
  const uint32_t handles = ActivityMan::s_ActiveHandleID;
  XApp::SSRLogicalRand();
  const XRandom::State_t random = XApp::SSRGetLogicalState();
  TaskObject* const kTasks[] = {m_pBall.Get(), m_pPlob.Get(), m_pMan.Get(), m_pCollision.Get(), m_pActivities.Get()};
  std::vector<std::vector<uint8_t>> before;
  for (TaskObject* p : kTasks) before.push_back(Record(p));
  const SimulationData plannerBefore = pShots->GetSimulationData();

  struct Case {
    uint32_t facing;
    float aim, power;
  };
  for (const Case& c : {Case{1, 45.0f, 0.8f}, Case{0, 30.0f, 0.5f}, Case{1, 80.0f, 1.0f}}) {
    SCOPED_TRACE(c.aim);
    m_pDots->ClearDots(at, PathDots::kShotType_Preview);
    golftest::Quiet([&] { pShots->PreviewWeapon(kWeaponId_RuvaBall, at.x, at.y, c.facing, c.aim, c.power); });
    // The flight flew and changed records, which were put back.
    EXPECT_GT(Dots(), 0u);
    EXPECT_GT(pShots->GetPreviewRecordsPutBack(), 0);
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(Record(kTasks[i]), before[i]) << kTasks[i]->GetClass()->GetName();
    EXPECT_EQ(std::memcmp(&XApp::SSRGetLogicalState(), &random, sizeof random), 0);
    EXPECT_EQ(ActivityMan::s_ActiveHandleID, handles);
    EXPECT_EQ(m_pMan->GetSimulatedRound(), nullptr);
    EXPECT_EQ(m_pMan->GetSimulatedWeapon(), -1);
    // The computer player's own simulation record is not the preview's.
    EXPECT_EQ(pShots->GetSimulationData().m_uTime, plannerBefore.m_uTime);
    EXPECT_EQ(pShots->GetSimulationData().m_iWeapon, plannerBefore.m_iWeapon);
  }
}

TEST_F(AimPreviewTest, NothingFliesForOtherWeaponsSwitchedOffOrWhileThePlannersSimulationHoldsTheRound) {
  ShotMan* pShots = ShotMan::GetInstance();
  const XVector3 at = m_pPlob->GetPosition();
  const uint32_t flights = pShots->GetPreviewFlights();
  m_pDots->ClearDots(at, PathDots::kShotType_Preview);
  // A weapon that is no golf weapon.
  golftest::Quiet([&] { pShots->PreviewWeapon(0, at.x, at.y, 1, 45.0f, 0.9f); });
  // The flights switched off.
  ShotMan::SetPreviewFlightsEnabled(false);
  golftest::Quiet([&] { pShots->PreviewWeapon(kWeaponId_RuvaBall, at.x, at.y, 1, 45.0f, 0.9f); });
  ShotMan::SetPreviewFlightsEnabled(true);
  // The planner's simulated round is left to it.
  m_pMan->SetSimulatedWeapon(kWeaponId_RuvaBall);
  golftest::Quiet([&] { pShots->PreviewWeapon(kWeaponId_RuvaBall, at.x, at.y, 1, 45.0f, 0.9f); });
  EXPECT_EQ(m_pMan->GetSimulatedRound(), m_pBall.Get());
  EXPECT_EQ(m_pMan->GetSimulatedWeapon(), (int32_t)kWeaponId_RuvaBall);
  m_pMan->SetSimulatedWeapon(-1);
  EXPECT_EQ(pShots->GetPreviewFlights(), flights);
  EXPECT_EQ(Dots(), 0u);
  // With the round free again the preview flies.
  golftest::Quiet([&] { pShots->PreviewWeapon(kWeaponId_RuvaBall, at.x, at.y, 1, 45.0f, 0.9f); });
  EXPECT_EQ(pShots->GetPreviewFlights(), flights + 1);
  EXPECT_GT(Dots(), 0u);

  // Nothing adds recorded golf shots in play: the replay has none to run.
  const uint32_t before = pShots->GetSimulationData().m_uTime;
  ASSERT_EQ(pShots->GetNumRecordedShots(), 0u);
  std::string log = vistest::Logged([&] { EXPECT_TRUE(pShots->UpdateShot()); });
  EXPECT_EQ(log.find("Simulate shot"), std::string::npos) << log;
  EXPECT_FALSE(pShots->IsRecordedShotSimulating());
  EXPECT_EQ(pShots->GetSimulationData().m_uTime, before);
}

TEST_F(AimPreviewTest, TheGolfShotSearchKeepsTheShotThatStopsNearestTheFlagEitherWayAndPutsTheGameBack) {
  // The golfer in the middle of the hole, the flag to its right or its
  // left: the search finds the shot that way whatever the golfer faces.
  ZymPtr<RuvaFlagMan> pFlags;
  RuvaFlag* pFlag = StartSearchHole(pFlags);
  ASSERT_NE(pFlag, nullptr);
  const XVector3 at = m_pPlob->GetPosition();
  ShotMan* pShots = ShotMan::GetInstance();
  ClubRecord* pClub = m_pMan->GetClubs().GetCurrentClubRecord();
  ASSERT_NE(pClub, nullptr);
  struct Case {
    float flagOffset;
    uint32_t facingNow, facingWanted;
  };
  const Case kCases[] = {{40.0f, 0, 1}, {-40.0f, 1, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.flagOffset);
    const XVector3 flag = {at.x + c.flagOffset, m_fGround, 0.0f};
    pFlag->SetPosition(flag, true);
    XApp::SSRLogicalRand();
    const XRandom::State_t random = XApp::SSRGetLogicalState();
    TaskObject* const kTasks[] = {m_pBall.Get(), m_pPlob.Get(), m_pMan.Get(), m_pCollision.Get(), m_pActivities.Get()};
    std::vector<std::vector<uint8_t>> before;
    for (TaskObject* p : kTasks) before.push_back(Record(p));
    std::vector<uint8_t> firstBest;
    XRandom::State_t firstAfter = {};
    for (uint32_t run = 0; run < 2; ++run) {
      SCOPED_TRACE(run);
      XApp::SSRSetLogicalState(random);
      pShots->StartRuvaShotSearch();
      uint32_t calls = 0;
      golftest::Quiet([&] {
        while (!pShots->UpdateRuvaShotSearch(at.x, at.y, c.facingNow, 12.0f) && calls < 200) ++calls;
      });
      EXPECT_EQ(calls + 1, ShotMan::kRuvaShotCandidates + ShotMan::kRuvaShotRefinements);
      const Shot& best = pShots->GetBestShot();
      EXPECT_EQ(best.m_iWeapon, (int32_t)kWeaponId_RuvaBall);
      EXPECT_EQ(best.m_uFacing, c.facingWanted);
      // A shot the club can play: its aim within the club's range, its
      // power a level the power bar stops at.
      EXPECT_GE(best.m_fAim, pClub->m_fMinAimAngle);
      EXPECT_LE(best.m_fAim, pClub->m_fMaxAimAngle);
      EXPECT_EQ(PowerBarRise(&pClub->m_Meter).LevelReaching(best.m_fPower), best.m_fPower);
      EXPECT_TRUE(best.m_uResult == (uint32_t)Round::kResultAtRest || best.m_uResult == (uint32_t)Round::kResultHoled)
          << best.m_uResult;
      EXPECT_LT(best.m_fScore, 10.0f);
      // Only the draws remain of the search: the records are as they were.
      for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Record(kTasks[i]), before[i]) << kTasks[i]->GetClass()->GetName();
      EXPECT_EQ(m_pMan->GetSimulatedRound(), nullptr);
      // Run again from the same streams, the same shot and draws, bit for
      // bit.
      std::vector<uint8_t> bytes(Shot::kStateSize);
      SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
      Shot copy = best;
      copy.m_uId = 0;
      copy.WriteTo(out);
      if (run == 0) {
        firstBest = bytes;
        firstAfter = XApp::SSRGetLogicalState();
      } else {
        EXPECT_EQ(bytes, firstBest);
        EXPECT_EQ(std::memcmp(&XApp::SSRGetLogicalState(), &firstAfter, sizeof firstAfter), 0);
      }
    }
    // The kept shot flown on its own to where it stops: it rests where
    // the search says, as far from the flag (0 in the hole).
    const Shot best = pShots->GetBestShot();
    SimulationData sim;
    sim.m_iWeapon = kWeaponId_RuvaBall;
    sim.m_vStartPosition = XVector3{at.x, at.y + Plob::kShotOffset, 0.0f};
    sim.m_uFacing = best.m_uFacing;
    sim.m_fAimAngle = best.m_fAim;
    sim.m_fPower = best.m_fPower;
    sim.m_bToRest = true;
    SimulationData::ShotRecord result{};
    sim.m_pShotUnderTest = &result;
    bool bEnded = false;
    golftest::Quiet([&] {
      for (uint32_t step = 0; step < ShotMan::kPreviewStepBudget && !bEnded; ++step)
        bEnded = m_pMan->SimulateWeapon(&sim, false);
    });
    ASSERT_TRUE(bEnded);
    EXPECT_EQ(result.m_uResult, best.m_uResult);
    EXPECT_TRUE(SameBits(result.m_vLandingPosition, XVector3{best.m_fEndX, best.m_fEndY, best.m_fEndZ}));
    EXPECT_EQ(result.m_uResult == (uint32_t)Round::kResultHoled ? 0.0f : result.m_fDistanceToFlag, best.m_fScore);
  }
  pFlag->CleanUp();
}

TEST_F(AimPreviewTest, TheGolfShotSearchCountsARestInAHazardsDangerZoneAsLost) {
  // A sheep grazing around the flag: a ball that stops on its ground is
  // eaten, so the search keeps a shot that stops outside it, or one that
  // holes out. With every place unsafe nothing stays on the course and the
  // golfer swings at its own aim with half the bar.
  ZymPtr<RuvaFlagMan> pFlags;
  RuvaFlag* pFlag = StartSearchHole(pFlags);
  ASSERT_NE(pFlag, nullptr);
  const XVector3 at = m_pPlob->GetPosition();
  const XVector3 flag = {at.x + 40.0f, m_fGround, 0.0f};
  pFlag->SetPosition(flag, true);
  struct Case {
    float from, to;
    bool bSomewhereSafe;
  };
  const Case kCases[] = {{flag.x - 25.0f, flag.x + 25.0f, true}, {-1.0e6f, 1.0e6f, false}};
  ShotMan* pShots = ShotMan::GetInstance();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.to - c.from);
    m_World.m_bDangerZone = true;
    m_World.m_fDangerFrom = c.from;
    m_World.m_fDangerTo = c.to;
    pShots->StartRuvaShotSearch();
    uint32_t calls = 0;
    golftest::Quiet([&] {
      while (!pShots->UpdateRuvaShotSearch(at.x, at.y, 1, 12.0f) && calls < 200) ++calls;
    });
    const Shot& best = pShots->GetBestShot();
    EXPECT_EQ(best.m_iWeapon, (int32_t)kWeaponId_RuvaBall);
    if (c.bSomewhereSafe) {
      if (best.m_uResult == (uint32_t)Round::kResultHoled) {
        EXPECT_EQ(best.m_fScore, 0.0f);
      } else {
        EXPECT_EQ(best.m_uResult, (uint32_t)Round::kResultAtRest);
        EXPECT_TRUE(best.m_fEndX < c.from || best.m_fEndX > c.to) << best.m_fEndX;
        EXPECT_GE(best.m_fScore, 25.0f);
      }
    } else if (best.m_uResult != (uint32_t)Round::kResultHoled) {
      EXPECT_EQ(best.m_fScore, 9999.0f);
      EXPECT_EQ(best.m_uFacing, 1u);
      EXPECT_EQ(best.m_fAim, 12.0f);
      EXPECT_EQ(best.m_fPower, ShotMan::kRuvaShotFallbackPower);
    }
  }
  m_World.m_bDangerZone = false;
  pFlag->CleanUp();
}

}  // namespace
