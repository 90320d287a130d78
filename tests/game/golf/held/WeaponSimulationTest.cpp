// The weapon manager's simulated shot: a golf-ball simulation flies the
// same steps as the ball the held weapon fires, one 16 ms step per call;
// the best power ignores the bar level; a shot without a club in hand or
// whose record went away ends at once and leaves the manager free.
#include <cstring>
#include <memory>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "data/CommonGameData.h"
#include "game/golf/GolfTestSupport.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/RuvaBallRound.h"
#include "golf/SimulationData.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "scoring/EventsManager.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotWriter.h"

namespace {

// Opens the manager's single-object places to the tests, so that a test can put in its own ball
// and keep a pointer to the very object a shot launches.
class SimTestWeaponMan : public WeaponMan {
 public:
  // The place from which the manager takes the ball of kWeaponId_RuvaBall; the tests check that
  // the simulated round is the object put here.
  static constexpr uint32_t kRuvaBallPlace = 22;
  void Place(uint32_t i, TaskObject* p) { PlaceSingle(i, p); }
};

// Gives fixed answers about the turn, so that the simulated shot and the fired one are worked out
// under the same conditions.
class SimWorld : public golftest::FakeGolfWorld {
 public:
  uint32_t m_uTurns = 1;
  uint32_t GetNumTurns(uint32_t) override { return m_uTurns; }
  uint32_t GetTeamNumShotsEndedAsForfeit(uint32_t) override { return 0; }
};

// Compares the bytes and not the values: a difference in the last bit of one coordinate fails, and
// so does 0.0 against -0.0.
bool SameBits(const XVector3& a, const XVector3& b) { return std::memcmp(&a, &b, sizeof(XVector3)) == 0; }

class WeaponSimulationTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    vistest::VisualsFixture::SetUp();
    Trackable::ResetIDs();
    // The update phase is a global, so its value is kept here and put back in TearDown; otherwise
    // later tests would run in the phase set below.
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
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
    // One collision type of landscape type 0 makes every surface lie 0, which selects
    // m_fLieScalers[0] of the club.
    m_pCourse->m_NumCollisionTypes = 1;
    m_pCourse->m_CollisionTypes[0].m_LandscapeType = 0;
    m_pCollision->SetCourseInfo(m_pCourse.get());
    m_fGround = MakeFlatLand(200);
    // The creature stands at the point from which Shot() starts its record, 3 units from the
    // ground row.
    m_pPlob->SetPosition(60.0f, m_fGround + 3.0f, false);
    m_World.m_pPlob = m_pPlob.Get();
    m_pEvents = ZymCreate<EventsManager>();

    m_pMan = ZymCreate<SimTestWeaponMan>();
    golftest::Quiet([&] { m_pMan->Initialize(); });
    WeaponData& ball = *m_pMan->GetWeaponData(kWeaponId_RuvaBall);
    // The defaults go in first, so that the numbers set below stand whatever the defaults hold.
    ball.SetDefaultWeaponData(kWeaponId_RuvaBall);
    ball.m_fGravityFactor = 1.0f;
    ball.m_fMinShotPower = 20.0f;
    ball.m_fMaxShotPower = 120.0f;
    ball.m_fPowerUpTime = 0.0f;
    ball.m_burstCount = 1;
    ball.m_shotsPerBurst = 1;
    m_pBall = ZymCreate<RuvaBallRound>();
    golftest::Quiet([&] { m_pBall->Initialize(); });
    m_pMan->Place(SimTestWeaponMan::kRuvaBallPlace, m_pBall.Get());
    m_pWeapon = m_pMan->GetWeapon();
    ASSERT_NE(m_pWeapon, nullptr);

    // Scalers other than 1, so that a lost factor shows.
    ClubRecord& iron = m_pMan->GetClubs().GetClub(RuvaClubs::kClubIron);
    iron.m_fShotPowerScaler = 0.9f;
    // Only lie 0 gets 0.8, so a lookup with the wrong lie shows: the club and lie factor is 0.9 *
    // 0.8 = 0.72 for the right one and 0.9 * 0.5 = 0.45 for another.
    for (float& l : iron.m_Meter.m_fLieScalers) l = 0.5f;
    iron.m_Meter.m_fLieScalers[0] = 0.8f;
    golftest::Quiet([&] { m_pMan->SetCurrentClub(RuvaClubs::kClubIron, false); });
  }
  // Lets go in order: the ball and the borrowed weapon pointer before the manager, then the course
  // is detached from the collision manager before that is released. The global phase is put back
  // before the base fixture ends.
  void TearDown() override {
    m_pBall->CleanUp();
    m_pBall = nullptr;
    m_pWeapon = nullptr;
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
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
    vistest::VisualsFixture::TearDown();
  }
  // 512 x 256 pixels at 0.24 units per pixel, solid from the row down; the
  // world y of that row.
  float MakeFlatLand(int32_t groundRow) {
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    // At this scale the land is 512 * 0.24 = 122.88 units wide and 256 * 0.24 = 61.44 high.
    land.SetBaseWorldUnitsPerPixel(0.24f);
    golftest::Quiet([&] { EXPECT_TRUE(land.CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0})); });
    for (int32_t row = groundRow; row < 256; ++row)
      for (int32_t x = 0; x < 512; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    land.UpdateCollisionMap();
    // One update may leave chunks in the edited state, so it is repeated until none is left; a
    // shot must not meet ground whose collision map is still out of date.
    for (bool bEdited = true; bEdited;) {
      bEdited = false;
      for (uint32_t i = 0; i < land.GetChunkCount(); ++i)
        if (land.GetChunkState(i) == BaseLandscape::kChunkEdited) bEdited = true;
      if (bEdited) land.UpdateCollisionMap();
    }
    return land.PixelToWorldY(groundRow);
  }
  // Fields not set here, such as the fuse and the target, keep the defaults of SimulationData; a
  // test that needs them sets them on the result.
  SimulationData Shot(float aim, float power, uint32_t facing) {
    SimulationData d;
    d.m_iWeapon = kWeaponId_RuvaBall;
    d.m_vStartPosition = XVector3{60.0f, m_fGround + 3.0f, 0.0f};
    d.m_fAimAngle = aim;
    d.m_fPower = power;
    d.m_uFacing = facing;
    return d;
  }
  // Makes one call, which is one step; true means that the simulation has ended with this call.
  bool Sim(SimulationData* d, bool bBest) {
    bool r = false;
    golftest::Quiet([&] { r = m_pMan->SimulateWeapon(d, bBest); });
    return r;
  }
  // Steps the record until the simulation ends; the round's position after
  // every step that did not end it.
  std::vector<XVector3> Simulate(SimulationData& d, bool bBest, uint32_t& steps) {
    std::vector<XVector3> path;
    steps = 0;
    // The ending step is counted in steps but adds no position, so a run of 100 calls gives 99
    // positions. The limit of 2000 steps, 32 s of flight, stops a simulation that never ends.
    for (bool bDone = false; !bDone && steps < 2000; ++steps) {
      const uint32_t before = d.m_uTime;
      bDone = Sim(&d, bBest);
      EXPECT_EQ(d.m_uTime, before + 16u) << "step " << steps;
      if (!bDone) path.push_back(m_pMan->GetSimulatedRound()->GetPosition());
    }
    return path;
  }

  SimWorld m_World;
  // Declared after m_World because it is built from it; members are destroyed in reverse, so the
  // world outlives its use.
  golftest::UseFakeWorld m_UseWorld{m_World};
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollision;
  ZymPtr<LandscapeMan> m_pLand;
  std::unique_ptr<RuvaCourseCatalogue::CourseInfo> m_pCourse;
  ZymPtr<CollidableEntity> m_pPlob;
  ZymPtr<EventsManager> m_pEvents;
  ZymPtr<SimTestWeaponMan> m_pMan;
  ZymPtr<RuvaBallRound> m_pBall;
  // Belongs to the manager; it is valid only while m_pMan is, and TearDown clears it first.
  Weapon* m_pWeapon = nullptr;
  float m_fGround = 0.0f;
  uint32_t m_uSavedPhase = 0;
};

TEST_F(WeaponSimulationTest, AGolfBallSimulationFliesTheRealShotStepForStepUntilItsEnd) {
  struct Case {
    float aim, power;
    uint32_t facing;
  };
  const Case kCases[] = {{40.0f, 0.7f, 1}, {25.0f, 0.45f, 0}, {60.0f, 1.0f, 1}};
  for (const Case& c : kCases) {
    SimulationData d = Shot(c.aim, c.power, c.facing);
    uint32_t steps = 0;
    const std::vector<XVector3> path = Simulate(d, false, steps);
    // More than 3 steps shows that the ball really flew, and fewer than 2000 that it ended by
    // itself and not at the limit in Simulate().
    ASSERT_GT(steps, 3u);
    ASSERT_LT(steps, 2000u);
    EXPECT_EQ(d.m_uTime, 16u * steps);
    EXPECT_EQ(d.m_uRoundsDone, 1u);
    EXPECT_EQ(m_pMan->GetSimulatedRound(), nullptr);
    EXPECT_EQ(m_pMan->GetSimulatedWeapon(), -1);
    // The simulation flew this same ball object, so it must be out of flight and out of simulation
    // mode before the held weapon can fire it for real.
    EXPECT_FALSE(m_pBall->IsInFlight());
    EXPECT_FALSE(m_pBall->IsSimulation());
    EXPECT_EQ(m_pActivities->GetCount(), 0u);  // the copy registered nothing

    // The same shot, fired by the held weapon.
    golftest::Quiet([&] { m_pWeapon->ResetWeapon(kWeaponId_RuvaBall); });
    // The held weapon gets the start, facing, aim and power of the record, so both shots begin
    // from equal input.
    m_pWeapon->SetPosition(d.m_vStartPosition);
    m_pWeapon->SetFacing(c.facing);
    m_pWeapon->SetAimAngle(c.aim);
    m_pWeapon->SetPowerLevel(c.power);
    golftest::Quiet([&] { m_pWeapon->FireWeapon(0); });
    ASSERT_TRUE(m_pBall->IsInFlight());
    ASSERT_FALSE(m_pBall->IsSimulation());
    for (uint32_t i = 0; i < steps; ++i) {
      golftest::Quiet([&] { m_pBall->LogicUpdate(16 * i); });
      // The simulation left one position fewer than its steps, so the last pass of the loop, i ==
      // steps - 1, has no entry in path and is compared with the end position in the record.
      if (i < path.size()) {
        ASSERT_TRUE(SameBits(m_pBall->GetPosition(), path[i])) << "aim " << c.aim << " step " << i;
      } else {
        EXPECT_TRUE(SameBits(m_pBall->GetPosition(), d.m_vEndPosition)) << "aim " << c.aim;
        EXPECT_TRUE(m_pBall->IsAtRest() || m_pBall->GetNumBounces() > 0) << "aim " << c.aim;
      }
    }
    // Takes the ball out of flight, so that the next case can launch it again.
    m_pBall->DeactivateRound(Round::kResultAtRest);
  }
}

TEST_F(WeaponSimulationTest, BestPowerIgnoresTheBarLevel) {
  auto end = [&](float power, bool bBest) {
    SimulationData d = Shot(35.0f, power, 1);
    uint32_t steps = 0;
    Simulate(d, bBest, steps);
    return d.m_vEndPosition;
  };
  EXPECT_TRUE(SameBits(end(0.2f, true), end(0.9f, true)));
  // The counterpart: with the bar level in use the two powers must land apart, or the equality
  // above would prove nothing.
  EXPECT_FALSE(SameBits(end(0.2f, false), end(0.9f, false)));
}

TEST_F(WeaponSimulationTest, AShotWithoutAClubOrWithItsRecordGoneEndsAtOnceAndFreesTheManager) {
  // No club in hand: nothing launches.
  golftest::Quiet([&] { m_pMan->SetCurrentClub(RuvaClubs::kClubNone, false); });
  SimulationData d = Shot(40.0f, 0.7f, 1);
  EXPECT_TRUE(Sim(&d, false));
  EXPECT_FALSE(m_pBall->IsInFlight());
  EXPECT_EQ(m_pBall->m_eShotResult, Round::kResultSimDataLost);
  EXPECT_EQ(m_pMan->GetSimulatedRound(), nullptr);
  EXPECT_EQ(m_pMan->GetSimulatedWeapon(), -1);
  // A launch that fails takes no time: the record stays at 0, while each step of a running
  // simulation adds 16 ms, the ending one included.
  EXPECT_EQ(d.m_uTime, 0u);
  EXPECT_EQ(d.m_uRoundsDone, 0u);

  // The record detached under a running simulation.
  golftest::Quiet([&] { m_pMan->SetCurrentClub(RuvaClubs::kClubIron, false); });
  SimulationData e = Shot(40.0f, 0.7f, 1);
  EXPECT_FALSE(Sim(&e, false));
  ASSERT_EQ(m_pMan->GetSimulatedRound(), m_pBall.Get());
  // The record is taken from the round and not from the manager, so the manager learns of the loss
  // only on its next step, which ends the simulation.
  m_pBall->SetSimulationData(nullptr, "test");
  EXPECT_TRUE(Sim(&e, false));
  EXPECT_EQ(m_pBall->m_eShotResult, Round::kResultSimDataLost);
  EXPECT_FALSE(m_pBall->IsInFlight());
  EXPECT_EQ(m_pMan->GetSimulatedRound(), nullptr);
  EXPECT_EQ(m_pMan->GetSimulatedWeapon(), -1);

  // The held weapon keeps its own place and facing across the steps.
  m_pWeapon->SetPosition(XVector3{1.0f, 2.0f, 0.0f});
  m_pWeapon->SetFacing(0);
  SimulationData f = Shot(40.0f, 0.7f, 1);
  // The shot starts at x = 60 with facing 1, so a step that left its own values in the held weapon
  // would show against the 1.0 and 0 set above.
  EXPECT_FALSE(Sim(&f, false));
  EXPECT_EQ(m_pWeapon->GetPosition().x, 1.0f);
  EXPECT_EQ(m_pWeapon->GetFacing(), 0u);
  m_pMan->EndSimulation();
  EXPECT_EQ(m_pBall->m_eShotResult, Round::kResultSimAborted);
  EXPECT_EQ(m_pMan->GetSimulatedRound(), nullptr);
}

TEST_F(WeaponSimulationTest, TheFieldsAShotWritesInTheManagerArePutBackAsTheyWereTaken) {
  // Takes the manager's whole snapshot as bytes, so the comparisons also cover fields of the block
  // that have no getter here.
  auto record = [&] {
    std::vector<uint8_t> bytes(m_pMan->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    m_pMan->SnapshotTo(out);
    return bytes;
  };
  m_pMan->SetFuseTime(4);
  m_pMan->SetTargetPosition(XVector3{5.0f, 6.0f, 0.0f});
  const std::vector<uint8_t> before = record();
  const WeaponMan::SimulationFields fields = m_pMan->GetSimulationFields();
  SimulationData d = Shot(40.0f, 0.7f, 1);
  // Fuse and target differ from the 4 and the (5, 6) set in the manager, so that what the shot
  // writes can be told from what was there.
  d.m_uFuse = 2;
  d.m_vTargetPosition = XVector3{7.0f, 8.0f, 0.0f};
  uint32_t steps = 0;
  Simulate(d, false, steps);
  // The shot changed them: the fuse is the shot's, the target invalid.
  EXPECT_EQ(m_pMan->GetFuseTime(), 2u);
  EXPECT_FALSE(m_pMan->IsTargetPositionValid());
  // Makes sure that the record does change with a shot; only then does the equality after putting
  // the fields back mean anything.
  EXPECT_NE(record(), before);
  m_pMan->PutSimulationFields(fields);
  EXPECT_EQ(record(), before);
  EXPECT_EQ(m_pMan->GetSimulatedRound(), nullptr);
  // A running shot's round and weapon come back too.
  SimulationData e = Shot(40.0f, 0.7f, 1);
  EXPECT_FALSE(Sim(&e, false));
  const WeaponMan::SimulationFields running = m_pMan->GetSimulationFields();
  // Putting back the fields taken before the shot frees the manager in the middle of a flight;
  // putting back the running ones takes the same ball up again.
  m_pMan->PutSimulationFields(fields);
  EXPECT_EQ(m_pMan->GetSimulatedRound(), nullptr);
  m_pMan->PutSimulationFields(running);
  EXPECT_EQ(m_pMan->GetSimulatedRound(), m_pBall.Get());
  EXPECT_EQ(m_pMan->GetSimulatedWeapon(), (int32_t)kWeaponId_RuvaBall);
  // Ends the shot that was taken up again, so that TearDown does not meet a running simulation.
  m_pMan->EndSimulation();
}

}  // namespace
