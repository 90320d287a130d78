// The projectile round: which bounces are firm and how loud they sound, the
// spin fading over the bounce count, the scoring's bounce counter, the
// surface's bounce sounds (kept, reloaded, forced), the rest comment once
// per shot, the fuse, the sub-rounds' launch and the snapshot block.
#include <cmath>
#include <cstring>
#include <vector>

#include "GolfTestSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "golf/ProjectileRound.h"
#include "golf/SimulationData.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "scoring/RuvaScoringMan.h"
#include "sound/RandomSound.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

namespace {

using golftest::FakeGolfWorld;
using golftest::FakeWater;

// Each test drives one ProjectileRound by hand, with no main loop: it edits the weapon record or
// the surface, launches, sets a velocity, then calls CollisionEvent, LogicUpdate or RunSimulation
// and reads the result. The round asks its questions of m_World, whose log and explosion list show
// what it requested. The round keeps a plain pointer to m_Record, so a change to the record takes
// effect without a new round. The world is declared before the object that registers it, so it
// outlives the registration.
class ProjectileRoundTest : public testing::Test {
 protected:
  void SetUp() override {
    golftest::StartEngine();
    Trackable::ResetIDs();
    // The update phase is a global shared by every test in the program, so the old value is kept
    // here and put back in TearDown.
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    // A fixed seed for the logical random stream makes each run draw the same numbers.
    XApp::SSRCreateLogicalState(1);
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    // Without gravity, and with no air resistance in the record, a velocity set by a test stays
    // exactly as set, which the exact comparisons below rely on.
    m_pCollisions->SetGravity(XVector3{0.0f, 0.0f, 0.0f});
    m_pMan = ZymCreate<WeaponMan>();
    m_Record.Clear();
    m_Record.m_id = 2;
    m_Record.m_resources.names[WeaponData::kRes_Name] = "Grenade";
    m_Record.m_round.fCollisionRadius = 1.0f;
    m_Record.m_fGravityFactor = 1.0f;
    m_Record.m_fAirResistance = 0.0f;
    m_pRound = ZymCreate<ProjectileRound>();
    m_pRound->Initialize();
    // Must follow the creation of the round and come before any launch, since launching and
    // updating depend on the weapon record.
    m_pRound->m_pWeaponData = &m_Record;
    m_Surface.m_nIndex = 3;
    m_Surface.m_CollisionNumSounds = 2;
    m_Surface.m_SoundIds[0][0] = 120;
    m_Surface.m_SoundIds[0][1] = 121;
    m_Surface.m_CollisionMinVel = 1e9f;
  }
  void TearDown() override {
    // The round goes first, while the weapon manager and the collision manager it was created
    // under still exist.
    m_pRound->CleanUp();
    m_pRound = nullptr;
    m_pMan = nullptr;
    m_pCollisions = nullptr;
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
  }
  void Launch() {
    // The sub-round and snapshot tests expect this point again as x 10 and y 50.
    XVector3 start = {10.0f, 50.0f, 0.0f};
    m_pRound->ResetRound(0, start, false, false);
  }
  // A land bounce: the impact straight down at the speed, the flight after
  // it turned back up (firm) or running on along the impact (rolling).
  void Bounce(float impact, bool bTurned = true) {
    // The velocity must be in place before the event, because the round compares it with the
    // impact to tell a turn from a roll. An impact of 100 gives an impact velocity of -100 and a
    // flight of +50 when turned, -50 when rolling.
    m_pRound->SetVelocity(XVector3{0.0f, bTurned ? 0.5f * impact : -0.5f * impact, 0.0f}, true);
    m_pRound->CollisionEvent(nullptr, XVector3{0.0f, -impact, 0.0f}, XVector3{0.0f, 1.0f, 0.0f}, &m_Surface);
  }
  std::vector<uint8_t> Snapshot() {
    // The buffer is sized by GetDataSize and the written count is checked against it, so a field
    // added to one but not the other fails here.
    std::vector<uint8_t> bytes(m_pRound->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(m_pRound->SnapshotTo(out), bytes.size());
    return bytes;
  }

  FakeGolfWorld m_World;
  golftest::UseFakeWorld m_UseWorld{m_World};
  FakeWater m_Water;
  ScopedGameInterface<IBackdrop> m_UseWater{g_Backdrop, &m_Water};
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<WeaponMan> m_pMan;
  WeaponData m_Record;
  RuvaCourseCatalogue::CollisionTypes m_Surface;
  ZymPtr<ProjectileRound> m_pRound;
  uint32_t m_uSavedPhase = 0;
};

// These are the values after Initialize, before any launch: 999 stands for no surface yet and -1
// for no forced sound.
TEST_F(ProjectileRoundTest, StartsWithFiveSilentSlotsAndNoSurface) {
  ProjectileRound& r = *m_pRound;
  EXPECT_EQ(r.GetDataSize(), 209u);
  EXPECT_EQ(r.m_uBounceCount, 0u);
  EXPECT_EQ(r.m_uSpeechSaid, 0u);
  EXPECT_EQ(r.m_iLastSurface, 999);
  EXPECT_EQ(r.m_iForcedBounceSound, -1);
  ASSERT_NE(r.GetBounceSound(), nullptr);
  EXPECT_EQ(r.GetBounceSound()->m_uCount, 5u);
  EXPECT_EQ(r.GetBounceSound()->m_Banks[4], 19u);
}

TEST_F(ProjectileRoundTest, FirmBouncesSoundByImpactAndCountForScoring) {
  ZymPtr<RuvaScoringMan> pScoring = ZymCreate<RuvaScoringMan>();
  RuvaScoringMan& scoring = *pScoring;
  Launch();
  m_pRound->SetBounceSound(m_pRound->GetPosition(), &m_Surface, ProjectileRound::kBallGolf);
  RandomSound& sound = *m_pRound->GetBounceSound();
  struct Case {
    float impact;
    bool bTurned;
    bool bFirm;
    // The expected volumes fit (impact - 50) / 150 held between 0.1 and 1: 125 gives 0.5, 60 would
    // give 0.07 and is raised to 0.1, 250 would give 1.33 and is cut to 1. The limit itself is not
    // firm: 50 is silent, 50.001 sounds.
    float volume;
  } cases[] =
      {
          {50.0f, true, false, 0.0f},   {50.001f, true, true, 0.1f}, {60.0f, true, true, 0.1f},
          {125.0f, true, true, 0.5f},   {200.0f, true, true, 1.0f},  {250.0f, true, true, 1.0f},
          {250.0f, false, false, 0.0f},  // rolling on: the flight keeps its way
      };
  uint32_t bounces = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.impact << (c.bTurned ? " turned" : " rolling"));
    sound.Stop();
    // No real volume is negative, so -1 still standing after the bounce proves that the round did
    // not touch the sound.
    sound.m_fVolume = -1.0f;
    const uint8_t before = scoring.GetNumBounces();
    Bounce(c.impact, c.bTurned);
    if (c.bFirm) ++bounces;
    EXPECT_EQ(m_pRound->GetNumBounces(), bounces);
    // The scoring counter is a single byte, so the sum is cast back to a byte to wrap the same
    // way.
    EXPECT_EQ(scoring.GetNumBounces(), (uint8_t)(before + (c.bFirm ? 1 : 0)));
    EXPECT_EQ(sound.m_bPlaying, c.bFirm ? 1 : 0);
    if (c.bFirm)
      EXPECT_FLOAT_EQ(sound.m_fVolume, c.volume);
    else
      EXPECT_EQ(sound.m_fVolume, -1.0f);
  }
  // A sub-round, or a round that explodes on impact, counts nothing.
  XVector3 start = {10.0f, 50.0f, 0.0f};
  // The same 125 impact counted as firm above, so only the sub-round flag can stop it here. The
  // count still reads 5, which also shows that a reset does not clear it.
  m_pRound->ResetRound(0, start, false, true);
  Bounce(125.0f);
  EXPECT_EQ(m_pRound->GetNumBounces(), bounces);
}

TEST_F(ProjectileRoundTest, SpinFadesOverTheFirmBounces) {
  m_World.m_fSpin = 0.6f;
  Launch();
  // The spin is divided by the number of the bounce: with 0.6 the x speeds are 45, 22.5, 15 and
  // 11.25. The y speed stays at half the impact, so spin adds nothing upwards.
  for (uint32_t n = 1; n <= 4; ++n) {
    Bounce(100.0f);
    // The flight after the bounce had no x: what it has now is the spin.
    EXPECT_EQ(m_pRound->GetVelocity().x, 0.6f / (float)n * 75.0f) << n;
    EXPECT_EQ(m_pRound->GetVelocity().y, 50.0f) << n;
  }
  // Rolling gives no spin.
  m_pRound->SetVelocity(XVector3{0.0f, -10.0f, 0.0f}, true);
  m_pRound->CollisionEvent(nullptr, XVector3{0.0f, -100.0f, 0.0f}, XVector3{0.0f, 1.0f, 0.0f}, &m_Surface);
  EXPECT_EQ(m_pRound->GetVelocity().x, 0.0f);
  EXPECT_EQ(m_pRound->GetNumBounces(), 4u);
}

TEST_F(ProjectileRoundTest, SurfaceSoundsAreKeptReloadedWhileSilentOrForced) {
  RandomSound& sound = *m_pRound->GetBounceSound();
  // A null surface is accepted and leaves the five initial slots loaded.
  m_pRound->SetBounceSound(XVector3{}, nullptr, ProjectileRound::kBallGolf);
  EXPECT_EQ(sound.m_uCount, 5u);
  m_pRound->SetBounceSound(XVector3{}, &m_Surface, ProjectileRound::kBallGolf);
  EXPECT_EQ(m_pRound->m_iLastSurface, 3);
  EXPECT_EQ(sound.m_uCount, 2u);
  EXPECT_EQ(sound.m_Indices[1], 121u);
  // The same surface again keeps what is loaded, even changed data.
  m_Surface.m_SoundIds[0][1] = 130;
  // The surface is recognised by its index alone, so the edited id 130 is not picked up.
  m_pRound->SetBounceSound(XVector3{}, &m_Surface, ProjectileRound::kBallGolf);
  EXPECT_EQ(sound.m_Indices[1], 121u);
  // A new surface reloads, at most the five the record holds.
  RuvaCourseCatalogue::CollisionTypes sand;
  sand.m_nIndex = 4;
  // Nine is more than the five ids filled in below; the count must be cut to 5, with 144 as the
  // last one.
  sand.m_CollisionNumSounds = 9;
  for (uint32_t i = 0; i < 5; ++i) sand.m_SoundIds[0][i] = 140 + i;
  m_pRound->SetBounceSound(XVector3{}, &sand, ProjectileRound::kBallGolf);
  EXPECT_EQ(m_pRound->m_iLastSurface, 4);
  EXPECT_EQ(sound.m_uCount, 5u);
  EXPECT_EQ(sound.m_Indices[4], 144u);
  // A forced sound replaces whatever the surface has.
  m_pRound->m_iForcedBounceSound = 62;
  m_pRound->SetBounceSound(XVector3{}, &m_Surface, ProjectileRound::kBallGolf);
  EXPECT_EQ(sound.m_uCount, 1u);
  EXPECT_EQ(sound.m_Indices[0], 62u);
  // Forcing a sound does not record the surface: the index stays 4 although surface 3 was passed.
  EXPECT_EQ(m_pRound->m_iLastSurface, 4);
}

TEST_F(ProjectileRoundTest, AStoppedRoundGetsOneCommentPerShot) {
  ZymPtr<CollidableEntity> plob(ZymCreate<CollidableEntity>()), other(ZymCreate<CollidableEntity>());
  m_World.m_pPlob = plob.Get();
  // A parked round says nothing, even stopped.
  m_World.m_pNearest = plob.Get();
  m_pRound->Activate();
  m_pRound->LogicUpdate(16);
  EXPECT_EQ(m_World.m_Log, "");

  struct Case {
    CollidableEntity* pNearest;
    int32_t id;
    bool bSpeech;
    int32_t impactMode;
    // The first two rows differ only in who is nearest, which picks the speaker and the pair of
    // sounds. Each later row changes one condition of the first and must silence it: nobody near,
    // another weapon id, speech already playing, or a non-zero impact mode.
    const char* log;
  } cases[] = {
      {plob.Get(), 2, false, 0, "says current 44 46; "},
      {other.Get(), 2, false, 0, "says other 51 48; "},
      {nullptr, 2, false, 0, ""},
      {plob.Get(), 3, false, 0, ""},
      {plob.Get(), 4, false, 0, ""},
      {plob.Get(), 2, true, 0, ""},
      {plob.Get(), 2, false, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.bSpeech << " " << c.impactMode);
    m_World.m_Log.clear();
    m_World.m_pNearest = c.pNearest;
    m_World.m_bSpeech = c.bSpeech;
    m_Record.m_id = c.id;
    m_Record.m_round.impactMode = c.impactMode;
    Launch();
    m_pRound->SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
    m_pRound->LogicUpdate(16);
    // A second update while still at rest must add nothing to the log; the speech flag is what
    // holds it back.
    m_pRound->LogicUpdate(32);
    EXPECT_EQ(m_World.m_Log, c.log);
    EXPECT_EQ(m_pRound->m_uSpeechSaid, c.log[0] ? 1u : 0u);
    // Ends the flight so that the next row starts a new shot, whose speech flag must read 0 again
    // unless it speaks.
    m_pRound->DeactivateRound(Round::kResultReplaced);
    m_World.m_Log.clear();
  }
  // Moving: nothing yet.
  m_World.m_pNearest = plob.Get();
  m_Record.m_id = 2;
  m_Record.m_round.impactMode = 0;
  Launch();
  // Even a speed of 0.01 counts as moving; the comment waits for a full stop.
  m_pRound->SetVelocity(XVector3{0.01f, 0.0f, 0.0f}, true);
  m_pRound->LogicUpdate(16);
  EXPECT_EQ(m_World.m_Log, "");
}

TEST_F(ProjectileRoundTest, TheFuseExplodesAndEndsTheFlight) {
  // Set before the launch, so that the flight starts with the fuse. A fuse of 1.0 is 1000 in the
  // units of LogicUpdate: 992 is just short of it, 1008 just past.
  m_Record.m_round.fFuseTime = 1.0f;
  Launch();
  m_pRound->LogicUpdate(992);
  EXPECT_TRUE(m_pRound->IsInFlight());
  EXPECT_TRUE(m_World.m_Explosions.empty());
  m_pRound->LogicUpdate(1008);
  EXPECT_FALSE(m_pRound->IsInFlight());
  EXPECT_EQ(m_World.m_Explosions.size(), 1u);
  EXPECT_EQ(m_pRound->m_eShotResult, Round::kResultFuse);
  EXPECT_EQ(m_pRound->m_uFuseTime, 0u);
}

TEST_F(ProjectileRoundTest, SubRoundsLeaveUpwardsAtARandomSpeedFromTheLogicStream) {
  ZymPtr<ProjectileRound> sub(ZymCreate<ProjectileRound>());
  sub->Initialize();
  sub->m_pWeaponData = &m_Record;
  Launch();
  m_pRound->SetUpSubround(0, sub.Get());
  EXPECT_FALSE(sub->IsInFlight());  // no sub-rounds in the record

  m_Record.m_numSubRounds = 5;
  m_Record.m_fSubRoundMinSpeed = 50.0f;
  m_Record.m_fSubRoundMaxSpeed = 90.0f;
  // Seeding, drawing two numbers and seeding again tells the test in advance what SetUpSubround
  // will draw.
  XApp::SSRCreateLogicalState(77);
  const float r1 = XApp::SSRLogicalRandFloat(), r2 = XApp::SSRLogicalRandFloat();
  XApp::SSRCreateLogicalState(77);
  m_pRound->SetUpSubround(500, sub.Get());
  EXPECT_TRUE(sub->IsInFlight());
  EXPECT_TRUE(sub->m_uRoundFlags & Round::kSubRound);
  EXPECT_FALSE(sub->m_uRoundFlags & Round::kIgnoreFirer);
  EXPECT_EQ(sub->GetPosition().x, 10.0f);
  EXPECT_EQ(sub->GetPosition().y, 50.0f);
  // The first draw sets the speed and the second the direction, so swapping the draws would break
  // both velocity checks. The direction runs from 60 to 120 degrees: a second draw of 0.5 points
  // straight up, and y is positive throughout.
  const float speed = 50.0f + r1 * 40.0f;
  const float direction = 3.14159265f / 3.0f + r2 * (3.14159265f / 3.0f);
  EXPECT_EQ(sub->GetVelocity().x, speed * std::cos(direction));
  EXPECT_EQ(sub->GetVelocity().y, speed * std::sin(direction));
  const float len =
      std::sqrt(sub->GetVelocity().x * sub->GetVelocity().x + sub->GetVelocity().y * sub->GetVelocity().y);
  EXPECT_GE(len, 49.99f);
  EXPECT_LE(len, 90.01f);
  EXPECT_GT(sub->GetVelocity().y, 0.0f);
  // Both draws were taken.
  const float next = XApp::SSRLogicalRandFloat();
  // Replays the stream past two draws: the third must equal the number just taken. One draw more
  // or less would shift all later logical random numbers.
  XApp::SSRCreateLogicalState(77);
  XApp::SSRLogicalRandFloat();
  XApp::SSRLogicalRandFloat();
  EXPECT_EQ(next, XApp::SSRLogicalRandFloat());
  sub->CleanUp();
}

TEST_F(ProjectileRoundTest, ASimulationCopyMeasuresItsFlightAndCountsBounces) {
  SimulationData sim;
  m_pRound->m_uRoundFlags |= Round::kSimulation;
  Launch();
  m_pRound->SetSimulationData(&sim, "test");
  m_pRound->SetVelocity(XVector3{1000.0f, -500.0f, 0.0f}, true);
  EXPECT_FALSE(m_pRound->RunSimulation(16));
  // Distance is the sum of both axes, not the straight line: 1000 and 500 per second over 16 ms
  // give 16 + 8 = 24.
  EXPECT_FLOAT_EQ(sim.m_fDistanceTravelled, 16.0f + 8.0f);
  EXPECT_FLOAT_EQ(sim.m_fDistanceSinceBounce, 24.0f);
  Bounce(100.0f);
  EXPECT_EQ(sim.m_uNumBounces, 0u);  // not yet 50 since the last one
  m_pRound->SetVelocity(XVector3{1000.0f, -1000.0f, 0.0f}, true);
  m_pRound->RunSimulation(32);
  // The further flight has taken the distance past 50, so this bounce counts and sets the distance
  // back to 0. The round's own count has no such gap and reaches 2.
  Bounce(100.0f);
  EXPECT_EQ(sim.m_uNumBounces, 1u);
  EXPECT_EQ(sim.m_fDistanceSinceBounce, 0.0f);
  EXPECT_EQ(m_pRound->GetNumBounces(), 2u);
  m_pRound->AbortSimulation();
  EXPECT_TRUE(m_pRound->m_uRoundFlags & Round::kSimulationEnded);
}

TEST_F(ProjectileRoundTest, SnapshotBlockLeadsWithTheProjectileFields) {
  Launch();
  m_pRound->m_uBounceCount = 3;
  m_pRound->m_uSpeechSaid = 1;
  m_pRound->m_iLastSurface = 7;
  m_pRound->m_iForcedBounceSound = -1;
  const std::vector<uint8_t> bytes = Snapshot();
  ASSERT_EQ(bytes.size(), 209u);
  // Four 32-bit fields, lowest byte first, in the order set above; -1 is written as four 0xFF
  // bytes.
  const uint8_t head[16] = {3, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(bytes.data(), head, 16), 0);
  // Then the round's block: its launch position first.
  float x;
  std::memcpy(&x, bytes.data() + 16, 4);
  EXPECT_EQ(x, 10.0f);

  ZymPtr<ProjectileRound> copy(ZymCreate<ProjectileRound>());
  copy->Initialize();
  {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), true);
    EXPECT_EQ(copy->RestoreFrom(in), 209u);
    EXPECT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(copy->m_uBounceCount, 3u);
  EXPECT_EQ(copy->m_uSpeechSaid, 1u);
  EXPECT_EQ(copy->m_iLastSurface, 7);
  EXPECT_EQ(copy->m_vLaunchPosition.y, 50.0f);

  // A speech flag beyond its bit, or a forced sound below none, is refused
  // and changes nothing.
  for (uint32_t at : {4u, 12u}) {
    std::vector<uint8_t> bad = bytes;
    bad[at] = 2;
    // Changing only the lowest byte of -1 to 0xFE makes it -2, the first value below none.
    if (at == 12) bad[12] = 0xFE;
    SnapshotReader in(bad.data(), (uint32_t)bad.size(), true);
    golftest::Quiet([&] { copy->RestoreFrom(in); });
    EXPECT_TRUE(in.IsFailed()) << at;
    // Both fields still hold what the good snapshot gave them, so values must be checked before
    // they are stored.
    EXPECT_EQ(copy->m_uSpeechSaid, 1u);
    EXPECT_EQ(copy->m_iForcedBounceSound, -1);
  }
  copy->CleanUp();
}

}  // namespace
