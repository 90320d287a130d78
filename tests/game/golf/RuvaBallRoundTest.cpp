// The golf ball: its record and flags, the reset for a new stroke (the
// previous flight replaced, the bounce count cleared, the rest comment
// kept, the side's explosion picture), the landing reports by collision
// area, the parachute's canopy and sounds, the water hit that stops the
// ball and sinks it at half gravity, the movement kept after a knock, the
// simulated step that ends at the first firm bounce, the flight that ends
// out of bounds beyond either side of the land, the snapshot block,
// and a launch on a flat level that bounces and rests at the same bits
// every run.
#include <cstring>
#include <memory>
#include <vector>

#include "GolfTestSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "golf/RuvaBallRound.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/SimulationData.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "scoring/EventsManager.h"
#include "sound/BaseSound.h"
#include "sound/RandomSound.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/TurnsFallback.h"
#include "visuals/BaseMesh.h"

namespace {

using golftest::FakeGolfWorld;
using golftest::FakeWater;

// The turn logic's live number of the hole's collision areas.
class AreaCount : public TurnsFallback {
 public:
  uint32_t m_uAreas = 0;
  bool GetLiveCollisionAreaCount(uint32_t& n) override {
    n = m_uAreas;
    return true;
  }
};

class RuvaBallRoundTest : public testing::Test {
 protected:
  void SetUp() override {
    golftest::StartEngine();
    Trackable::ResetIDs();
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    XApp::SSRCreateLogicalState(1);
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pMan = ZymCreate<WeaponMan>();
    WeaponData& w = *m_pMan->GetWeaponData(kWeaponId_RuvaBall);
    w.SetDefaultWeaponData(kWeaponId_RuvaBall);
    w.m_fGravityFactor = 1.0f;
    m_pBall = NewBall();
  }
  void TearDown() override {
    m_pBall->CleanUp();
    m_pBall = nullptr;
    m_pMan = nullptr;
    m_pCollisions = nullptr;
    m_pLand = nullptr;
    m_pActivities = nullptr;
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
  }
  static ZymPtr<RuvaBallRound> NewBall() {
    ZymPtr<RuvaBallRound> p(ZymCreate<RuvaBallRound>());
    p->Initialize();
    return p;
  }
  void Launch(XVector3 start = {20.0f, 40.0f, 0.0f}, uint32_t time = 0) {
    m_pBall->ResetRound(time, start, false, false);
  }
  void Land(const RuvaCourseCatalogue::CollisionTypes* pSurface, CollidableEntity* pOther = nullptr) {
    m_pBall->SetVelocity(XVector3{0.0f, 30.0f, 0.0f}, true);
    m_pBall->CollisionEvent(pOther, XVector3{0.0f, -100.0f, 0.0f}, XVector3{0.0f, 1.0f, 0.0f}, pSurface);
  }
  // A landscape of 512 x 256 pixels at 0.24 units per pixel, solid rock
  // from the row down; the world y of that row.
  float MakeFlatLand(int32_t groundRow) {
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(0.24f);
    golftest::Quiet([&] { EXPECT_TRUE(land.CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0})); });
    for (int32_t row = groundRow; row < 256; ++row)
      for (int32_t x = 0; x < 512; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    land.UpdateCollisionMap();
    for (bool bEdited = true; bEdited;) {
      bEdited = false;
      for (uint32_t i = 0; i < land.GetChunkCount(); ++i)
        if (land.GetChunkState(i) == BaseLandscape::kChunkEdited) bEdited = true;
      if (bEdited) land.UpdateCollisionMap();
    }
    return land.PixelToWorldY(groundRow);
  }
  std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> bytes(m_pBall->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(m_pBall->SnapshotTo(out), bytes.size());
    return bytes;
  }

  FakeGolfWorld m_World;
  golftest::UseFakeWorld m_UseWorld{m_World};
  FakeWater m_Water;
  ScopedGameInterface<IBackdrop> m_UseWater{g_Backdrop, &m_Water};
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<WeaponMan> m_pMan;
  ZymPtr<RuvaBallRound> m_pBall;
  uint32_t m_uSavedPhase = 0;
};

TEST_F(RuvaBallRoundTest, InitializeBindsTheBallRecordFlagsCanopyAndSounds) {
  RuvaBallRound& b = *m_pBall;
  EXPECT_EQ(b.GetDataSize(), 221u);
  EXPECT_EQ(b.m_pWeaponData, m_pMan->GetWeaponData(kWeaponId_RuvaBall));
  const uint32_t flags = CollidableEntity::kPathDots | CollidableEntity::kSurfaceTypes | CollidableEntity::kBall;
  EXPECT_EQ(b.m_uPhysicsFlags & flags, flags);
  EXPECT_FALSE(b.m_uRoundFlags & Round::kEffectRunning);
  EXPECT_EQ(b.m_iCanopyPhase, RuvaBallRound::kCanopyHidden);
  EXPECT_EQ(b.m_iParachuteState, RuvaBallRound::kParachuteClosed);
  ASSERT_NE(b.GetCanopyMesh(), nullptr);
  EXPECT_STREQ(b.GetCanopyMesh()->GetName(), "RuvaParachute");
  struct Case {
    BaseSound* p;
    uint32_t index;
    uint8_t loop;
  } cases[] = {{b.m_pOpenSound.Get(), 85, 0}, {b.m_pLoopSound.Get(), 86, 1}, {b.m_pCloseSound.Get(), 87, 0}};
  for (const Case& c : cases) {
    ASSERT_NE(c.p, nullptr);
    EXPECT_EQ(c.p->m_uSoundIndex, c.index);
    EXPECT_EQ(c.p->m_uBank, 19u);
    EXPECT_EQ(c.p->m_bLooping, c.loop);
    EXPECT_EQ(c.p->m_uTrackedObject, b.m_Trackable.m_uID);
  }
}

TEST_F(RuvaBallRoundTest, ANewStrokeReplacesTheFlightClearsBouncesButNotTheRestComment) {
  auto pData = std::make_unique<CommonGameData>();
  ZymPtr<TeamData> teams[3] = {ZymCreate<TeamData>(), ZymCreate<TeamData>(), ZymCreate<TeamData>()};
  for (uint32_t i = 0; i < 3; ++i) {
    teams[i]->SetAffiliation((uint8_t)(i + 1));
    ASSERT_TRUE(pData->AppendGameSlot(teams[i].Get(), 0, "T"));
  }
  const char* const pictures[3] = {"ExplosionsDark", "ExplosionsLight", "Explosions"};
  for (uint32_t team = 0; team < 3; ++team) {
    SCOPED_TRACE(team);
    CommonGameData::SetCurrentTeam(team);
    Launch();
    m_pBall->m_uBounceCount = 2;
    m_pBall->m_uSpeechSaid = 1;
    m_pBall->UtilityParachuteOpen();
    m_World.m_Log.clear();
    Launch(XVector3{30.0f, 40.0f, 0.0f}, 5000);
    EXPECT_EQ(m_pBall->m_eShotResult, Round::kResultReplaced);
    EXPECT_TRUE(m_pBall->IsInFlight());
    EXPECT_EQ(m_pBall->GetPosition().x, 30.0f);
    EXPECT_EQ(m_pBall->m_uBounceCount, 0u);
    EXPECT_EQ(m_pBall->m_uSpeechSaid, 1u);
    EXPECT_EQ(m_pBall->m_iParachuteState, RuvaBallRound::kParachuteClosed);
    EXPECT_EQ(m_pBall->m_uLifetimeEnd, 0u);
    EXPECT_EQ(m_pActivities->GetCount(), 1u);
    EXPECT_STREQ(m_pBall->m_ExplosionMesh->GetName(), pictures[team]);
  }
  // A simulation copy ends no live flight and keeps its picture.
  m_pBall->DeactivateRound(Round::kResultAtRest);
  m_pBall->m_ExplosionMesh->InitialiseMesh("Kept");
  m_pBall->m_uRoundFlags |= Round::kSimulation;
  m_World.m_Log.clear();
  Launch();
  EXPECT_EQ(m_pBall->m_eShotResult, Round::kResultAtRest);
  EXPECT_STREQ(m_pBall->m_ExplosionMesh->GetName(), "Kept");
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
  m_pBall->AbortSimulation();
}

TEST_F(RuvaBallRoundTest, LandingsReportTheAreaTheSurfaceOrNoArea) {
  auto pData = std::make_unique<CommonGameData>();
  pData->GetGameData().m_nCurrentHole = 3;
  auto pCourse = std::make_unique<RuvaCourseCatalogue::CourseInfo>();
  RuvaCourseCatalogue::CollisionArea& area = pCourse->m_CollisionAreas[3][CollisionMan::kMaxAreas - 1];
  area.m_nType = 1;
  area.m_fWorldX = 50.0f;
  area.m_fWorldY = 40.0f;
  area.m_nWorldDiameter = 4;
  area.m_bActive = 1;
  m_pCollisions->SetCourseInfo(pCourse.get());
  AreaCount areas;
  areas.m_uAreas = 1;
  ScopedGameInterface<ITurns> useAreas(g_Turns, &areas);

  RuvaCourseCatalogue::CollisionTypes green;
  green.m_LandscapeType = 1;
  green.m_CollisionTypeValue = 3;
  // The shot events take the landings of the current creature's team, 2.
  ZymPtr<EventsManager> pEvents(ZymCreate<EventsManager>());
  golftest::Quiet([&] { pEvents->Initialize(); });
  const EventsManager::Record& landed = pEvents->GetRecord(2);
  // Another team's record, marked: no landing of this shot reaches it.
  pEvents->RoundLandedOn(1, 0, 77);
  struct Case {
    float x;
    uint32_t areaValue;
    uint32_t lie;
  } cases[] = {
      {50.0f, 8, 8},  // the area's own landing id
      {50.0f, 0, 3},  // an area without one: the surface's
      {80.0f, 8, 5},  // outside every area
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.areaValue);
    area.m_CollisionAreaValue = c.areaValue;
    Launch(XVector3{c.x, 40.0f, 0.0f});
    pEvents->RoundLandedOn(2, 0, 99);
    m_World.m_Log.clear();
    Land(&green);
    EXPECT_EQ(landed.m_uLastSurface, 1u);
    EXPECT_EQ(landed.m_uLieValue, c.lie);
    EXPECT_EQ(m_World.m_Log, "");
  }
  EXPECT_EQ(pEvents->GetRecord(1).m_uLieValue, 77u);
  // A course object: no report, but the bounce still counts.
  ZymPtr<CollidableEntity> object(ZymCreate<CollidableEntity>());
  Launch();
  pEvents->RoundLandedOn(2, 0, 99);
  m_World.m_Log.clear();
  Land(nullptr, object.Get());
  EXPECT_EQ(landed.m_uLastSurface, 0u);
  EXPECT_EQ(landed.m_uLieValue, 99u);
  EXPECT_EQ(m_World.m_Log, "");
  EXPECT_EQ(m_pBall->GetNumBounces(), 1u);
  // The parachute closes on landing, no other utility does.
  m_World.m_uActiveUtility = 4;
  Land(&green);
  EXPECT_EQ(m_World.m_Log.find("utility"), std::string::npos);
  m_World.m_uActiveUtility = RuvaBallRound::kUtilityParachute;
  Land(&green);
  EXPECT_NE(m_World.m_Log.find("utility off; "), std::string::npos);
  // The surface's bounce sounds are loaded for the golf ball.
  EXPECT_EQ(m_pBall->m_iLastSurface, 0);
  m_pCollisions->SetCourseInfo(nullptr);
}

TEST_F(RuvaBallRoundTest, AParachutedBallHittingWaterStopsAndSinksAtHalfGravity) {
  m_Water.m_bWater = true;
  m_Water.m_fLevel = 30.0f;
  m_World.m_uActiveUtility = RuvaBallRound::kUtilityParachute;
  Launch(XVector3{20.0f, 31.0f, 0.0f});
  m_pBall->UtilityParachuteOpen();
  m_pBall->SetVelocity(XVector3{40.0f, -100.0f, 0.0f}, true);
  uint32_t t = 16;
  for (; t < 1600 && !(m_pBall->m_uRoundFlags & Round::kInWater); t += 16) m_pBall->LogicUpdate(t);
  ASSERT_TRUE(m_pBall->m_uRoundFlags & Round::kInWater);
  EXPECT_NE(m_World.m_Log.find("utility off; "), std::string::npos);
  EXPECT_EQ(m_pBall->m_iParachuteState, RuvaBallRound::kParachuteClosed);
  EXPECT_EQ(m_pBall->GetVelocity().x, 0.0f);
  EXPECT_EQ(m_pBall->GetVelocity().y, 0.0f);
  EXPECT_EQ(m_pBall->m_fGravityFactor, 0.5f);
  EXPECT_TRUE(m_pBall->IsInFlight());
  // The next step falls at half the speed a whole gravity gives.
  ZymPtr<CollidableEntity> reference(ZymCreate<CollidableEntity>());
  reference->Initialize();
  reference->m_fAirResistance = m_pBall->m_fAirResistance;
  reference->m_fWindFactor = 0.0f;
  reference->SetPosition(XVector3{100.0f, 100.0f, 0.0f}, false);
  reference->SetAtRest(false);
  reference->LogicUpdate(t);
  m_pBall->LogicUpdate(t);
  EXPECT_LT(m_pBall->GetVelocity().y, 0.0f);
  EXPECT_FLOAT_EQ(m_pBall->GetVelocity().y * 2.0f, reference->GetVelocity().y);
  reference->CleanUp();
}

TEST_F(RuvaBallRoundTest, TheCanopyOpensLoopsAndCloses) {
  RuvaBallRound& b = *m_pBall;
  struct Step {
    int32_t state;  // 0: leave it
    uint32_t now;
    int32_t phase;
  } steps[] = {
      {1, 100, 0}, {0, 100, 1}, {0, 116, 1},  // opened: no clip lengths here, so at once
      {3, 132, 2}, {0, 132, 3}, {0, 148, 3},  // closed: "End", then hidden
      {1, 164, 0}, {3, 180, 1}, {0, 196, 2},  // closed while opening: open first, then close
      {0, 212, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.now);
    if (s.state == 1) b.UtilityParachuteOpen();
    if (s.state == 3) b.UtilityParachuteClose(false);
    b.UtilityParachuteUpdate(s.now);
    EXPECT_EQ(b.m_iCanopyPhase, s.phase);
  }
  // Closing at once hides it whatever the phase.
  b.UtilityParachuteOpen();
  b.UtilityParachuteUpdate(300);
  b.UtilityParachuteUpdate(316);
  EXPECT_EQ(b.m_iCanopyPhase, RuvaBallRound::kCanopyOpen);
  b.UtilityParachuteClose(true);
  EXPECT_EQ(b.m_iCanopyPhase, RuvaBallRound::kCanopyHidden);
  b.UtilityParachuteUpdate(332);
  EXPECT_EQ(b.m_iCanopyPhase, RuvaBallRound::kCanopyHidden);
  // A resting ball has its parachute closed.
  b.UtilityParachuteOpen();
  b.SetAtRest(true);
  b.LogicUpdate(348);
  EXPECT_EQ(b.m_iParachuteState, RuvaBallRound::kParachuteClosed);
}

TEST_F(RuvaBallRoundTest, KnocksKeepTheTurnWaitingExplodingChangesNothing) {
  Launch();
  m_pBall->SetAtRest(true);
  m_pBall->LogicUpdate(16);
  EXPECT_EQ(m_pBall->GetActivityId(), -1);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
  m_pBall->ApplyImpulse(XVector3{5.0f, 5.0f, 0.0f});
  EXPECT_FALSE(m_pBall->IsAtRest());
  EXPECT_EQ(m_pActivities->GetCount(), 1u);

  const XVector3 p = m_pBall->GetPosition();
  testing::internal::CaptureStdout();
  m_pBall->Explode();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "golfballs dont explode\n");
  EXPECT_TRUE(m_pBall->IsInFlight());
  EXPECT_EQ(m_pBall->GetPosition().x, p.x);
  EXPECT_TRUE(m_World.m_Explosions.empty());
}

TEST_F(RuvaBallRoundTest, ASimulatedFlightEndsAtItsFirstFirmBounceOrAtRest) {
  // The hole's flag, drifting at a steady speed far from the ball: each
  // simulated step of the ball steps the flag once, each flag step moving
  // it as far.
  ZymPtr<RuvaFlagMan> pFlags = ZymCreate<RuvaFlagMan>();
  golftest::Quiet([&] { pFlags->Initialize(); });
  RuvaFlag* pFlag = pFlags->GetFlag();
  ASSERT_NE(pFlag, nullptr);
  ASSERT_EQ(RuvaFlagMan::GetRunningFlag(), pFlag);
  pFlag->SetPosition(400.0f, 500.0f, true);
  pFlag->m_fGravityFactor = 0.0f;
  pFlag->SetVelocity(XVector3{10.0f, 0.0f, 0.0f}, true);
  pFlag->SetAtRest(false);
  const float x0 = pFlag->GetPosition().x;
  SimulationData sim;
  m_pBall->m_uRoundFlags |= Round::kSimulation;
  Launch();
  m_pBall->SetSimulationData(&sim, "test");
  EXPECT_FALSE(m_pBall->RunSimulation(16));
  const float step = pFlag->GetPosition().x - x0;
  EXPECT_GT(step, 0.0f);
  EXPECT_EQ(m_World.m_Log, "objects; hazards; ");
  // Rolling is no bounce; a firm one ends the flight.
  m_pBall->SetVelocity(XVector3{10.0f, 0.0f, 0.0f}, true);
  m_pBall->CollisionEvent(nullptr, XVector3{100.0f, -10.0f, 0.0f}, XVector3{0.0f, 1.0f, 0.0f}, nullptr);
  EXPECT_FALSE(m_pBall->RunSimulation(32));
  Land(nullptr);
  EXPECT_EQ(m_World.m_Log, "objects; hazards; objects; hazards; ");  // no landing report either
  EXPECT_TRUE(m_pBall->RunSimulation(48));
  EXPECT_EQ(m_pBall->m_eShotResult, Round::kResultSimFirstBounce);
  EXPECT_NEAR(pFlag->GetPosition().x - x0, 3.0f * step, 0.25f * step);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);

  m_pBall->m_uRoundFlags |= Round::kSimulation;
  Launch();
  m_pBall->SetSimulationData(&sim, "test");
  m_pBall->SetAtRest(true);
  EXPECT_TRUE(m_pBall->RunSimulation(64));
  EXPECT_EQ(m_pBall->m_eShotResult, Round::kResultAtRest);
  pFlag->CleanUp();
}

TEST_F(RuvaBallRoundTest, AFlightBeyondEitherSideOfTheLandEndsOutOfBounds) {
  MakeFlatLand(200);
  const float width = m_pLand->GetLandscape().GetWorldWidth();
  struct Case {
    float x;
    bool bSimulation;
    bool bStillFlying;
  };
  const Case cases[] = {
      {width + 150.0f, false, true}, {width + 250.0f, false, false}, {-150.0f, false, true},
      {-250.0f, false, false},       {width + 250.0f, true, false},
  };
  uint32_t t = 16;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SimulationData sim;
    if (c.bSimulation) m_pBall->m_uRoundFlags |= Round::kSimulation;
    Launch(XVector3{c.x, 300.0f, 0.0f}, t);
    if (c.bSimulation) m_pBall->SetSimulationData(&sim, "test");
    m_pBall->SetVelocity(XVector3{0.0f, 50.0f, 0.0f}, true);
    m_pBall->LogicUpdate(t += 16);
    EXPECT_EQ(m_pBall->IsInFlight(), c.bStillFlying);
    if (!c.bStillFlying) {
      EXPECT_EQ(m_pBall->m_eShotResult, Round::kResultOutOfBounds);
    }
  }

  // A ball that nothing brings down leaves the land sideways and its flight
  // ends instead of keeping the turn waiting.
  m_pBall->m_fGravityFactor = 0.0f;
  Launch(XVector3{width - 10.0f, 60.0f, 0.0f}, t);
  m_pBall->m_fGravityFactor = 0.0f;
  m_pBall->SetVelocity(XVector3{150.0f, 100.0f, 0.0f}, true);
  for (int step = 0; step < 1000 && m_pBall->IsInFlight(); ++step) m_pBall->LogicUpdate(t += 16);
  EXPECT_FALSE(m_pBall->IsInFlight());
  EXPECT_EQ(m_pBall->m_eShotResult, Round::kResultOutOfBounds);
}

TEST_F(RuvaBallRoundTest, SnapshotBlockLeadsWithTheParachute) {
  Launch();
  m_pBall->UtilityParachuteOpen();
  m_pBall->UtilityParachuteUpdate(400);
  m_pBall->m_uBounceCount = 2;
  const std::vector<uint8_t> bytes = Snapshot();
  ASSERT_EQ(bytes.size(), 221u);
  const uint8_t head[16] = {0, 0, 0, 0, 1, 0, 0, 0, 0x90, 0x01, 0, 0, 2, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bytes.data(), head, 16), 0);

  ZymPtr<RuvaBallRound> copy = NewBall();
  {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), true);
    EXPECT_EQ(copy->RestoreFrom(in), 221u);
    EXPECT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(copy->m_iCanopyPhase, RuvaBallRound::kCanopyOpening);
  EXPECT_EQ(copy->m_iParachuteState, RuvaBallRound::kParachuteOpen);
  EXPECT_EQ(copy->m_uCanopyTime, 400u);
  EXPECT_EQ(copy->m_uBounceCount, 2u);
  copy->PostRestoreSnapshot();
  EXPECT_FALSE(copy->m_pLoopSound->m_bPlaying);

  for (int32_t phase : {-1, 4}) {
    std::vector<uint8_t> bad = bytes;
    std::memcpy(bad.data(), &phase, 4);
    SnapshotReader in(bad.data(), (uint32_t)bad.size(), true);
    golftest::Quiet([&] { copy->RestoreFrom(in); });
    EXPECT_TRUE(in.IsFailed()) << phase;
    EXPECT_EQ(copy->m_iCanopyPhase, RuvaBallRound::kCanopyOpening);
  }
  copy->CleanUp();
}

// A launch with spin on the flat level: the ball flies, bounces firmly at
// least once, rolls and rests on the ground, and every run ends on the same
// bits after the same number of steps.
TEST_F(RuvaBallRoundTest, AFlatLevelLaunchRestsOnTheSameBitsEveryRun) {
  const float ground = MakeFlatLand(200);
  m_World.m_fSpin = 0.2f;
  ZymPtr<EventsManager> pEvents(ZymCreate<EventsManager>());
  golftest::Quiet([&] { pEvents->Initialize(); });
  pEvents->RoundLandedOn(2, 0, 99);
  struct Run {
    uint32_t x, y, steps, bounces;
  };
  auto run = [&]() {
    m_World.m_Log.clear();
    Launch(XVector3{20.0f, ground + 2.0f, 0.0f}, 1000);
    m_pBall->SetVelocity(XVector3{30.0f, 90.0f, 0.0f}, true);
    uint32_t t = 1016, steps = 0;
    for (; steps < 3000 && !m_pBall->IsAtRest(); ++steps, t += 16) m_pBall->LogicUpdate(t);
    Run r;
    std::memcpy(&r.x, &m_pBall->GetPosition().x, 4);
    std::memcpy(&r.y, &m_pBall->GetPosition().y, 4);
    r.steps = steps;
    r.bounces = m_pBall->GetNumBounces();
    return r;
  };
  const Run first = run();
  ASSERT_TRUE(m_pBall->IsAtRest());
  EXPECT_TRUE(m_pBall->IsInFlight());
  EXPECT_GE(first.bounces, 1u);
  // No course data: the bounces come without a surface, and no landing is
  // reported for them.
  EXPECT_EQ(pEvents->GetRecord(2).m_uLieValue, 99u);
  EXPECT_GT(m_pBall->GetPosition().x, 25.0f);
  EXPECT_GT(m_pBall->GetPosition().y, ground);
  EXPECT_LT(m_pBall->GetPosition().y, ground + 2.0f);
  m_pBall->LogicUpdate(100000);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);  // rest ends the movement
  for (int k = 0; k < 2; ++k) {
    const Run again = run();
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
    EXPECT_EQ(again.steps, first.steps);
    EXPECT_EQ(again.bounces, first.bounces);
  }
}

}  // namespace
