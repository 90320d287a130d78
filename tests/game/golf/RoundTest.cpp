// The round base: arming a flight (fuse from the record or the manager's
// fuse time, collision size, flight values), the flight step (countdown
// digits, the fall below the world, the lifetime, the water entry, leaving
// the firing creature), the end of a flight live and as a simulation copy
// (the landing report and its outcome codes), the explosion arithmetic,
// the trails' start rules, the aftertouch spin and the flight orientation,
// and the snapshot block.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "GolfTestSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "data/CommonGameData.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/SimulationData.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "scoring/EventsManager.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

namespace {

using golftest::FakeGolfWorld;
using golftest::FakeWater;
using golftest::TestRound;

// The shot events, golf scoring and the match statistics a live shot
// reports to, with the game's data scoring reads, running for the lifetime
// of the object.
struct ShotManagers {
  // The members below are already constructed when this body runs, so all it has to do is
  // initialize them: the shot events first, then scoring, then the statistics.
  ShotManagers() {
    golftest::Quiet([&] {
      m_pEvents->Initialize();
      m_pScoring->Initialize();
      m_pStats->Initialize();
    });
  }
  // The water landings, last surface and lie the shot events have of the
  // team, and the statistics' long water shots.
  std::string Landings(uint32_t team) const {
    // The first three values come from the record of the team asked for, but statistic 28 is read
    // without a team. The "long" part is therefore the same whichever team is passed, and a count
    // from one shot still shows when another team is looked up later.
    const EventsManager::Record& r = m_pEvents->GetRecord(team);
    return "water " + std::to_string(r.m_uWaterLandings) + " surface " + std::to_string(r.m_uLastSurface) + " lie " +
           std::to_string(r.m_uLieValue) + " long " + std::to_string(m_pStats->GetTurnStat(28));
  }
  // Members are constructed in declaration order and destroyed in reverse, so the game data is
  // there before the managers are created and outlives all three. Keep it declared first.
  std::unique_ptr<CommonGameData> m_pData{std::make_unique<CommonGameData>()};
  ZymPtr<EventsManager> m_pEvents{ZymCreate<EventsManager>()};
  ZymPtr<RuvaScoringMan> m_pScoring{ZymCreate<RuvaScoringMan>()};
  ZymPtr<StatsMan> m_pStats{ZymCreate<StatsMan>()};
};

// Fixture for one round flying in a fake world with fake water. The round points at m_Record, so a
// test edits the record and then calls Reset to fly with the new values. Gravity and air
// resistance are zero, which keeps flights straight: position changes by velocity times the step,
// so 16 ms at -100 moves the round by exactly 1.6 down.
class RoundTest : public testing::Test {
 protected:
  // The order matters: the engine and a logic phase that allows random draws come first, then the
  // collision and weapon managers, and the round last, since it registers a collision volume and
  // asks the weapon manager for its fuse time.
  void SetUp() override {
    golftest::StartEngine();
    Trackable::ResetIDs();
    // Game logic runs in the logic phase, where the logic random stream may
    // be drawn from.
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    XApp::SSRCreateLogicalState(1);
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pCollisions->SetGravity(XVector3{0.0f, 0.0f, 0.0f});
    m_pMan = ZymCreate<WeaponMan>();
    m_Record.Clear();
    m_Record.m_id = 2;
    m_Record.m_resources.names[WeaponData::kRes_Name] = "Grenade";
    m_Record.m_round.fCollisionRadius = 1.5f;
    m_Record.m_round.fMass = 2.0f;
    m_Record.m_round.fRestitution = 0.4f;
    m_Record.m_fGravityFactor = 1.0f;
    m_Record.m_fAirResistance = 0.0f;
    m_pRound = ZymCreate<TestRound>();
    m_pRound->Initialize();
    // This has to follow Initialize, which leaves the weapon data pointer null. Set earlier, it
    // would be lost and Reset would have no record to arm from.
    m_pRound->m_pWeaponData = &m_Record;
  }
  // Takes things down in the reverse order of SetUp: the round is cleaned up and released while
  // both managers still exist. The update phase is a global that outlives the test, so the saved
  // value is put back for whatever runs next.
  void TearDown() override {
    m_pRound->CleanUp();
    m_pRound = nullptr;
    m_pMan = nullptr;
    m_pCollisions = nullptr;
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
  }
  // Times are in milliseconds while the record's fuse times are in seconds. The start position is
  // used for the launch, bIgnore makes the round pass the firing creature at first, and bSub arms
  // it from the sub-round half of the record.
  void Reset(uint32_t time, XVector3 start, bool bIgnore = false, bool bSub = false) {
    m_pRound->ResetRound(time, start, bIgnore, bSub);
  }
  // The buffer is exactly as large as GetDataSize reports, and the write has to fill it. A field
  // added to the snapshot without adjusting the size fails here, in every test that takes a
  // snapshot.
  std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> bytes(m_pRound->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(m_pRound->SnapshotTo(out), bytes.size());
    return bytes;
  }

  // Each fake is declared before the guard that installs it, so the guard is destroyed first and
  // the global interface does not outlast the object it refers to.
  FakeGolfWorld m_World;
  golftest::UseFakeWorld m_UseWorld{m_World};
  FakeWater m_Water;
  ScopedGameInterface<IBackdrop> m_UseWater{g_Backdrop, &m_Water};
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<WeaponMan> m_pMan;
  WeaponData m_Record;
  ZymPtr<TestRound> m_pRound;
  uint32_t m_uSavedPhase = 0;
};

TEST_F(RoundTest, InitializeParksTheRoundAndKeepsOnlyTheSurvivingFlags) {
  // Starting with all sixteen low bits set shows which ones Initialize clears and which it leaves
  // alone.
  m_pRound->m_uRoundFlags = 0xFFFF;
  m_pRound->Initialize();
  const uint32_t flags = m_pRound->m_uRoundFlags;
  // The mask 0x1BF covers bits 0 to 5, 7 and 8, and of these only kShowFuse may be set afterwards.
  // The two flags checked next lie outside the mask and have to come through unchanged.
  EXPECT_EQ(flags & 0x1BF, Round::kShowFuse);
  EXPECT_EQ(flags & (Round::kSimulationEnded | Round::kInCourseObject),
            Round::kSimulationEnded | Round::kInCourseObject);
  EXPECT_EQ(m_pRound->GetPosition().x, -999.0f);
  EXPECT_EQ(m_pRound->GetPosition().y, -999.0f);
  EXPECT_TRUE(m_pRound->IsAtRest());
  EXPECT_EQ(m_pRound->GetCollisionClass(), 0x4u);
  // The mask has bit 0x4 clear, which is the round's own collision class, so the class and the
  // mask together keep one round from matching another.
  EXPECT_EQ(m_pRound->GetCollisionMask(), 0x3FF9FFBu);
  EXPECT_EQ(m_pRound->m_iActivityId, -1);
  EXPECT_EQ(m_pRound->m_pWeaponData, nullptr);
}

TEST_F(RoundTest, ResetArmsTheFlightFromTheRecord) {
  m_Record.m_round.fFuseTime = 2.5f;
  m_Record.m_fWindFactor = 0.25f;
  m_Record.m_fMagnusFactor = 0.003f;
  m_Record.m_fAffectedByMagnets = 0.5f;
  Reset(1000, XVector3{10.0f, 20.0f, 0.0f}, true);
  Round& r = *m_pRound;
  EXPECT_TRUE(r.IsInFlight());
  EXPECT_TRUE(r.m_uRoundFlags & Round::kIgnoreFirer);
  EXPECT_FALSE(r.m_uRoundFlags & Round::kSubRound);
  // Launch time plus fuse: 1000 + 2.5 s * 1000 = 3500. The lifetime is counted from the same
  // launch time, 1000 + 30000 = 31000, so both are absolute times and not durations.
  EXPECT_EQ(r.m_uFuseTime, 3500u);
  EXPECT_EQ(r.m_uLifetimeEnd, 31000u);
  EXPECT_EQ(r.m_uLastLandHitTime, 1000u);
  EXPECT_FALSE(r.IsAtRest());
  EXPECT_STREQ(r.m_sName.c_str(), "Grenade round");
  EXPECT_EQ(r.m_fMass, 2.0f);
  EXPECT_EQ(r.m_fRestitution, 0.4f);
  EXPECT_EQ(r.m_fWindFactor, 0.25f);
  EXPECT_EQ(r.m_fLift, 0.003f);
  EXPECT_EQ(r.m_fMagnetFactor, 0.5f);
  ASSERT_GE(r.GetCollisionVolumeId(), 0);
  EXPECT_EQ(r.GetCollisionVolume()->m_fRadius, 1.5f);
  // Half width is the radius divided by the square root of two, about 1.06 for 1.5, which is the
  // half side of a square whose corners lie on the circle.
  EXPECT_EQ(r.GetCollisionVolume()->m_fHalfWidth, 1.5f * 0.70710677f);
  // Not a sub-round: the manager takes it as its active round.
  EXPECT_EQ(m_pMan->GetCurrentActiveRound(), nullptr);  // id 2 has no single round built here
}

TEST_F(RoundTest, ALiveFlightKeepsTheTurnWaitingASimulatedOneDoesNot) {
  // The fixture has no activity manager, so the test makes its own before Reset, which is where
  // the flight registers itself.
  ZymPtr<ActivityMan> pActivities(ZymCreate<ActivityMan>());
  pActivities->Initialize();
  Reset(0, XVector3{0.0f, 50.0f, 0.0f});
  EXPECT_GE(m_pRound->GetActivityId(), 0);
  EXPECT_EQ(pActivities->GetCount(), 1u);
  // Registering again replaces the flight's activity.
  m_pRound->AddToActivityMan();
  EXPECT_EQ(pActivities->GetCount(), 1u);
  m_pRound->DeactivateRound(Round::kResultAtRest);
  EXPECT_EQ(m_pRound->GetActivityId(), -1);
  EXPECT_EQ(pActivities->GetCount(), 0u);
  // The flag has to be set before Reset, because Reset reads it to decide whether to register an
  // activity and how to name the round.
  m_pRound->m_uRoundFlags |= Round::kSimulation;
  Reset(0, XVector3{0.0f, 50.0f, 0.0f});
  EXPECT_EQ(m_pRound->GetActivityId(), -1);
  EXPECT_EQ(pActivities->GetCount(), 0u);
  EXPECT_STREQ(m_pRound->m_sName.c_str(), "Grenade round (simulated)");
  m_pRound->DeactivateRound(Round::kResultSimAborted);
}

TEST_F(RoundTest, FuseFollowsTheManagersFuseTimeOnlyForItsWeapons) {
  m_Record.m_round.fFuseTime = 5.0f;
  m_Record.m_subRound.fFuseTime = 0.75f;
  // The manager's fuse time wins only when the weapon has the setting, the manager's value is not
  // zero and the round is not a sub-round. With 3 selected, the main round gets 3000; without the
  // setting it keeps the record's 5000, and the sub-round keeps its own 0.75 s, that is 750.
  struct Case {
    uint32_t settings;
    uint32_t managerFuse;
    bool bSub;
    uint32_t fuse;
  } cases[] = {
      {WeaponData::kSetting_ManagerFuse, 0, false, 5000},
      {WeaponData::kSetting_ManagerFuse, 3, false, 3000},
      {0, 3, false, 5000},
      {WeaponData::kSetting_ManagerFuse, 3, true, 750},
  };
  // The player steps the fuse time with a grenade in hand.
  struct Grenade : FakeGolfWorld {
    int32_t GetCurrentWeaponUtilityID() override { return 2; }
  } grenade;
  for (const Case& c : cases) {
    // The manager offers no direct setter here, so the fuse time is stepped until it matches. It
    // is kept between cases, so only the second case steps at all. The grenade world is installed
    // just for each step, and Reset below runs against the fixture's own world again.
    while (m_pMan->GetFuseTime() != c.managerFuse) {
      golftest::UseFakeWorld use(grenade);
      ASSERT_TRUE(m_pMan->CycleFuseTimeOrMagnetMode());
    }
    m_Record.m_settings = c.settings;
    Reset(0, XVector3{0.0f, 50.0f, 0.0f}, false, c.bSub);
    EXPECT_EQ(m_pRound->m_uFuseTime, c.fuse) << c.settings << " " << c.managerFuse << " " << c.bSub;
    m_pRound->DeactivateRound(Round::kResultReplaced);
  }
}

TEST_F(RoundTest, CountdownShowsWholeSecondsLeftPlusOne) {
  m_Record.m_round.fFuseTime = 5.0f;
  Reset(0, XVector3{0.0f, 50.0f, 0.0f});
  // The digit is the remaining time in whole seconds plus one. At 2001 there are 2999 ms left,
  // giving 2 + 1 = 3; at 3000 there are exactly 2000 left, still 2 + 1 = 3; at 3001 the 1999 left
  // give 2. The last millisecond before the fuse ends still shows 1.
  struct Case {
    uint32_t time;
    uint32_t digits;
  } cases[] = {{16, 5}, {2001, 3}, {3000, 3}, {3001, 2}, {4001, 1}, {4999, 1}};
  for (const Case& c : cases) {
    m_pRound->LogicUpdate(c.time);
    EXPECT_TRUE(m_pMan->AreNumberSpritesShown()) << c.time;
    EXPECT_EQ(m_pMan->GetNumberSpritesValue(), c.digits) << c.time;
  }
  // The golf mine and several battle rounds clear the flag: no digits.
  m_pRound->m_uRoundFlags &= ~Round::kShowFuse;
  m_pRound->LogicUpdate(4990);
  EXPECT_FALSE(m_pMan->AreNumberSpritesShown());
}

TEST_F(RoundTest, CountdownIsNeverShownForSubRoundsOrRoundsWithoutAFuse) {
  m_Record.m_subRound.fFuseTime = 5.0f;
  Reset(0, XVector3{0.0f, 50.0f, 0.0f}, false, true);
  // The digits are switched on by hand so that a step which leaves them alone can be told from one
  // which hides them. Ending the flight does hide them, even for a sub-round.
  m_pMan->ShowNumberSprites();
  m_pRound->LogicUpdate(16);
  EXPECT_TRUE(m_pMan->AreNumberSpritesShown());  // a sub-round leaves the digits alone
  m_pRound->DeactivateRound(Round::kResultReplaced);
  EXPECT_FALSE(m_pMan->AreNumberSpritesShown());
  // Only the sub-round was given a fuse time above, so this main round flies without one, and its
  // step actively hides the digits instead of leaving them.
  Reset(0, XVector3{0.0f, 50.0f, 0.0f});
  m_pMan->ShowNumberSprites();
  m_pRound->LogicUpdate(16);
  EXPECT_FALSE(m_pMan->AreNumberSpritesShown());
}

TEST_F(RoundTest, FallingBelowTheWorldEndsWithWaterInTheSameStep) {
  ShotManagers shot;
  m_World.m_pPlob = nullptr;
  Reset(0, XVector3{5.0f, -99.0f, 0.0f});
  // One step of 16 ms at -200 covers 3.2, which takes the round from -99 to -102.2 and past the
  // lower limit of the world. The end has to come in that step and not in the following one.
  m_pRound->SetVelocity(0.0f, -200.0f, false);
  m_pRound->LogicUpdate(16);
  EXPECT_FALSE(m_pRound->IsInFlight());
  EXPECT_EQ(m_pRound->m_eShotResult, Round::kResultWater);
  EXPECT_EQ(m_pRound->GetPosition().x, -999.0f);
  EXPECT_TRUE(m_pRound->IsAtRest());
  // Ending the flight also clears the lifetime, and zero means no limit, so a parked round cannot
  // time out later.
  EXPECT_EQ(m_pRound->m_uLifetimeEnd, 0u);
  // Landed in the water for the shot events; the water hazard notification
  // ends the shot as a forfeit; the creature's drowning sound; a short shot:
  // no long-shot statistic.
  EXPECT_EQ(shot.Landings(2), "water 1 surface 5 lie 2 long 0");
  EXPECT_EQ(m_World.m_Log, "forfeit; sound 45; ");
}

TEST_F(RoundTest, LongShotIntoTheWaterCountsAndOutOfBoundsNotifies) {
  // Without the managers nothing is reported but the sound.
  Reset(0, XVector3{0.0f, 0.0f, 0.0f});
  m_pRound->DeactivateRound(Round::kResultWater);
  EXPECT_EQ(m_World.m_Log, "sound 45; ");
  m_World.m_Log.clear();
  ShotManagers shot;
  Reset(0, XVector3{0.0f, 0.0f, 0.0f});
  // The field holds the squared distance, hence 301 * 301. It is written after Reset and read when
  // the flight ends, so no actual long flight is needed.
  m_pRound->m_fFlightDistanceSq = 301.0f * 301.0f;
  m_pRound->DeactivateRound(Round::kResultWater);
  EXPECT_EQ(shot.Landings(2), "water 1 surface 5 lie 2 long 1");
  EXPECT_EQ(m_World.m_Log, "forfeit; sound 45; ");
  m_World.m_Log.clear();
  // Out of bounds: landed nowhere, a forfeit, no sound; for the current
  // creature's team.
  m_World.m_uTeam = 3;
  Reset(0, XVector3{0.0f, 0.0f, 0.0f});
  m_pRound->DeactivateRound(Round::kResultOutOfBounds);
  // Out of bounds leaves the same surface and lie values in the record as water does. The "long 1"
  // is carried over from the water shot before, as that statistic is read without a team.
  EXPECT_EQ(shot.Landings(3), "water 1 surface 5 lie 2 long 1");
  EXPECT_EQ(m_World.m_Log, "forfeit; ");
  // Not in flight any more: the result is kept, nothing else happens.
  m_World.m_Log.clear();
  m_pRound->DeactivateRound(Round::kResultAtRest);
  // The second call does store its result, replacing kResultOutOfBounds, but since the flight is
  // over it reports nothing: the log stays empty and both teams' records are as before.
  EXPECT_EQ(m_pRound->m_eShotResult, Round::kResultAtRest);
  EXPECT_EQ(m_World.m_Log, "");
  EXPECT_EQ(shot.Landings(2), "water 1 surface 5 lie 2 long 1");
  EXPECT_EQ(shot.Landings(3), "water 1 surface 5 lie 2 long 1");
}

TEST_F(RoundTest, LifetimeRunsOutAfterThirtySecondsWithAnExplosion) {
  Reset(100, XVector3{0.0f, 50.0f, 0.0f});
  // Launched at 100, the flight may last until 30100. One millisecond earlier it is still flying,
  // and reaching the limit exactly is enough to end it.
  m_pRound->LogicUpdate(30099);
  EXPECT_TRUE(m_pRound->IsInFlight());
  EXPECT_EQ(m_pRound->m_uExplode, 0u);
  m_pRound->LogicUpdate(30100);
  EXPECT_FALSE(m_pRound->IsInFlight());
  EXPECT_EQ(m_pRound->m_eShotResult, Round::kResultLifetime);
  EXPECT_EQ(m_pRound->m_uExplode, 1u);
  ASSERT_EQ(m_World.m_Explosions.size(), 1u);
  // A subclass that clears the limit flies on.
  Reset(0, XVector3{0.0f, 50.0f, 0.0f});
  // This must come after Reset, which sets a new end time for each flight. At zero the check is
  // off, so even a step at 60000, twice the normal lifetime, does not end the flight.
  m_pRound->m_uLifetimeEnd = 0;
  m_pRound->LogicUpdate(60000);
  EXPECT_TRUE(m_pRound->IsInFlight());
}

TEST_F(RoundTest, EnteringTheWaterSplashesOnceAFlight) {
  m_Water.m_bWater = true;
  m_Water.m_fLevel = 10.0f;
  Reset(0, XVector3{0.0f, 12.0f, 0.0f});
  m_pRound->SetVelocity(0.0f, -100.0f, false);
  m_pRound->LogicUpdate(16);  // 10.4: still above
  EXPECT_EQ(m_pRound->m_uHitWater, 0u);
  m_pRound->LogicUpdate(32);  // 8.8: in
  EXPECT_EQ(m_pRound->m_uHitWater, 1u);
  EXPECT_TRUE(m_pRound->m_uRoundFlags & Round::kInWater);
  EXPECT_NE(m_Water.m_Log.find("splash"), std::string::npos);
  // Out and in again: the flag stays, no second splash.
  m_pRound->SetPosition(0.0f, 20.0f, true);
  m_pRound->LogicUpdate(48);
  m_pRound->SetPosition(0.0f, 5.0f, true);
  m_pRound->LogicUpdate(64);
  EXPECT_EQ(m_pRound->m_uHitWater, 1u);
  // A new flight clears it.
  Reset(80, XVector3{0.0f, 5.0f, 0.0f});
  m_pRound->LogicUpdate(96);
  // The round starts below the surface here, so being under water is enough and no crossing is
  // needed. Reset clears kInWater but not this counter, which runs on from 1 to 2.
  EXPECT_EQ(m_pRound->m_uHitWater, 2u);
}

TEST_F(RoundTest, SkimmingBouncesOnlyAFlatEntry) {
  // The deciding value is horizontal speed over vertical speed, and it has to be greater than 1.5.
  // 100 to 10 gives 10 and skims, 30 to 20 gives exactly 1.5 and does not, and 10 to 100 gives
  // 0.1. A vertical speed of zero counts as flat and skims.
  struct Case {
    XVector3 v;
    float x;
    bool bSkims;
  } cases[] = {
      {{100.0f, -10.0f, 0.0f}, 0.0f, true},  {{100.0f, 0.0f, 0.0f}, 0.0f, true},
      {{30.0f, -20.0f, 0.0f}, 0.0f, false},                                             // ratio 1.5 exactly
      {{10.0f, -100.0f, 0.0f}, 0.0f, false}, {{100.0f, -10.0f, 0.0f}, -201.0f, false},  // beyond the world's edge
  };
  for (const Case& c : cases) {
    Reset(0, XVector3{c.x, 0.0f, 0.0f});
    m_pRound->SetVelocity(c.v, false);
    // SkimWater is called directly without a flight step, so the water flag is set by hand. A skim
    // turns the vertical velocity round and clears the flag again, which makes the round count as
    // out of the water.
    m_pRound->m_uRoundFlags |= Round::kInWater;
    m_pRound->SkimWater();
    EXPECT_EQ((m_pRound->m_uRoundFlags & Round::kInWater) == 0, c.bSkims) << c.v.x << " " << c.v.y << " " << c.x;
    // For the case with no vertical speed this compares equal either way, because negative zero
    // equals zero, so there only the flag shows that the round skimmed.
    EXPECT_EQ(m_pRound->GetVelocity().y, c.bSkims ? -c.v.y : c.v.y);
    m_pRound->DeactivateRound(Round::kResultReplaced);
  }
}

TEST_F(RoundTest, IgnoresTheFiringCreatureUntilTheSecondStepOutsideIt) {
  ZymPtr<CollidableEntity> pPlob(ZymCreate<CollidableEntity>());
  pPlob->Initialize();
  pPlob->SetPosition(0.0f, 0.0f, false);
  m_World.m_pPlob = pPlob.Get();
  m_World.m_fPlobRadius = 3.0f;  // with the round's 1.5: 4.5
  Reset(0, XVector3{0.0f, 0.0f, 0.0f}, true);
  // The round is outside once the distance is at least 4.5. At 1 it is inside, 5 is the first step
  // outside, 2 is inside again, and 4.5, exactly at the limit, is the second outside and ends the
  // ignoring. The steps outside need not follow each other: going back in does not restart the
  // count.
  const float xs[] = {1.0f, 5.0f, 2.0f, 4.5f};
  const bool ignoring[] = {true, true, true, false};
  for (int i = 0; i < 4; ++i) {
    m_pRound->SetPosition(xs[i], 0.0f, true);
    m_pRound->SetAtRest(true);  // keeps the body where it was put
    m_pRound->LogicUpdate(16 * (i + 1));
    EXPECT_EQ((m_pRound->m_uRoundFlags & Round::kIgnoreFirer) != 0, ignoring[i]) << i;
  }
  pPlob->CleanUp();
}

TEST_F(RoundTest, SimulatedLandingsReportTheirOutcome) {
  // The safe flag matters for a round at rest, where an unsafe spot gives 22, the same code as
  // water. Results that are not a proper landing are grouped: replaced, clean and battle ended
  // give 31, aborted and lifetime give 32.
  struct Case {
    Round::eShotResult result;
    bool bSafe;
    uint32_t outcome;
  } cases[] = {
      // Without a course: landscape type 0 and lie 5.
      {Round::kResultAtRest, true, 25},       {Round::kResultAtRest, false, 22},
      {Round::kResultHoled, true, 30},        {Round::kResultDetonated, true, 30},
      {Round::kResultWater, true, 22},        {Round::kResultEatenBySheep, true, 22},
      {Round::kResultCourseObject, true, 26}, {Round::kResultOutOfBounds, true, 21},
      {Round::kResultReplaced, true, 31},     {Round::kResultSimClean, true, 31},
      {Round::kResultBattleEnded, true, 31},  {Round::kResultSimAborted, true, 32},
      {Round::kResultLifetime, true, 32},
  };
  for (const Case& c : cases) {
    m_World.m_bSafe = c.bSafe;
    SimulationData sim;
    SimulationData::ShotRecord shot;
    sim.m_pShotUnderTest = &shot;
    // The end of each simulated flight clears this flag, so every case has to set it again before
    // Reset. Without it the round would fly live and touch the world.
    m_pRound->m_uRoundFlags |= Round::kSimulation;
    Reset(0, XVector3{30.0f, 40.0f, 0.0f});
    // The round keeps a plain pointer to sim, which lives only for this pass of the loop. The
    // checks at the bottom make sure that ending the flight drops it.
    m_pRound->SetSimulationData(&sim, "test");
    EXPECT_TRUE(m_pRound->CheckSimluationDataExists());
    m_pRound->DeactivateRound(c.result);
    EXPECT_EQ(shot.m_uResult, (uint32_t)c.result);
    EXPECT_EQ(shot.m_uOutcome, c.outcome) << c.result << " " << c.bSafe;
    EXPECT_EQ(shot.m_uLandscapeType, 0u);
    EXPECT_EQ(shot.m_uLieValue, 5u);
    // There is no flag manager in this test, so the distance takes the fixed value 9999 instead of
    // a measured one.
    EXPECT_EQ(shot.m_fDistanceToFlag, 9999.0f);
    EXPECT_EQ(shot.m_vLandingPosition.x, 30.0f);
    EXPECT_EQ(sim.m_vEndPosition.y, 40.0f);
    EXPECT_FALSE(m_pRound->IsSimulation());
    EXPECT_TRUE(m_pRound->m_uRoundFlags & Round::kSimulationEnded);
    EXPECT_EQ(m_pRound->GetSimulationData(), nullptr);
  }
  // Nothing of the live world was touched, not even for water and out of
  // bounds.
  EXPECT_EQ(m_World.m_Log, "");
}

TEST_F(RoundTest, SimulatedLandingReadsTheCoursesSurface) {
  // A course whose only surface is a green of value 3: every point lies on
  // it.
  auto pCourse = std::make_unique<RuvaCourseCatalogue::CourseInfo>();
  pCourse->m_NumCollisionTypes = 1;
  // The collision manager is given a plain pointer while the test keeps ownership. The loop can
  // therefore edit the surface in place, and the pointer has to be cleared before the course is
  // freed at the end of the test.
  m_pCollisions->SetCourseInfo(pCourse.get());
  // The same resting shot is judged by the surface under it: type 1 with value 3 gives 23, but
  // type 5 with the same value gives 20. An unsafe spot overrides the surface and gives 22,
  // although the type and value are still recorded.
  struct Case {
    uint32_t landscapeType;
    uint32_t value;
    bool bSafe;
    uint32_t outcome;
  } cases[] = {{1, 3, true, 23}, {5, 3, true, 20}, {1, 3, false, 22}, {4, 1, true, 21}};
  for (const Case& c : cases) {
    pCourse->m_CollisionTypes[0].m_LandscapeType = c.landscapeType;
    pCourse->m_CollisionTypes[0].m_CollisionTypeValue = c.value;
    m_World.m_bSafe = c.bSafe;
    SimulationData sim;
    SimulationData::ShotRecord shot;
    sim.m_pShotUnderTest = &shot;
    m_pRound->m_uRoundFlags |= Round::kSimulation;
    Reset(0, XVector3{30.0f, 40.0f, 0.0f});
    m_pRound->SetSimulationData(&sim, "test");
    m_pRound->DeactivateRound(Round::kResultAtRest);
    EXPECT_EQ(shot.m_uOutcome, c.outcome) << c.landscapeType << " " << c.bSafe;
    EXPECT_EQ(shot.m_uLandscapeType, c.landscapeType);
    EXPECT_EQ(shot.m_uLieValue, c.value);
  }
  m_pCollisions->SetCourseInfo(nullptr);
}

TEST_F(RoundTest, ASecondEndOfTheSameShotKeepsTheFirstLanding) {
  // The hole's flag stands at (3, 4).
  ZymPtr<RuvaFlagMan> pFlags(ZymCreate<RuvaFlagMan>());
  golftest::Quiet([&] { pFlags->Initialize(); });
  ASSERT_NE(pFlags->GetFlag(), nullptr);
  pFlags->GetFlag()->SetPosition(XVector3{3.0f, 4.0f, 0.0f}, true);
  SimulationData sim;
  SimulationData::ShotRecord shot;
  sim.m_pShotUnderTest = &shot;
  m_pRound->m_uRoundFlags |= Round::kSimulation;
  Reset(0, XVector3{0.0f, 0.0f, 0.0f});
  m_pRound->SetSimulationData(&sim, "test");
  m_pRound->DeactivateRound(Round::kResultHoled);
  // From the landing point (0, 0) to the flag at (3, 4) is 5.
  EXPECT_EQ(shot.m_fDistanceToFlag, 5.0f);
  // Ending the flight removed both the flag and the data, so they are put back to offer the same
  // record a second time. There is no Reset in between, and the record has to keep the holed
  // result with its 30 rather than the out of bounds one.
  m_pRound->m_uRoundFlags |= Round::kSimulation;
  m_pRound->SetSimulationData(&sim, "test");
  m_pRound->DeactivateRound(Round::kResultOutOfBounds);
  EXPECT_EQ(shot.m_uResult, (uint32_t)Round::kResultHoled);
  EXPECT_EQ(shot.m_uOutcome, 30u);
  pFlags->GetFlag()->CleanUp();
}

TEST_F(RoundTest, ExplosionCarriesTheBlockAndTheWeaponsLimits) {
  m_Record.m_round.fOuterDamageRadius = 20.0f;
  m_Record.m_round.fMaxDamage = 45.0f;
  m_Record.m_round.fMaxPush = 3.0f;
  m_Record.m_subRound.fMaxPush = 1.5f;
  m_Record.m_subRound.fMaxDamage = 10.0f;
  m_Record.m_extra.fCritMultiplier = 2.0f;
  m_Record.m_extraSubRound.fCritMultiplier = 1.25f;
  // The weapon's id selects the damage limit and whether there is a push limit at all: ids 3 and 4
  // get 4.5, the others 0. Maximum damage and the critical multiplier follow the round type
  // instead, 45 and 2 for the main round against 10 and 1.25 for the sub-round, while the push
  // limit is the same for both.
  struct Case {
    int32_t id;
    bool bSub;
    int32_t limit;
    float push;
    float maxDamage;
    float crit;
  } cases[] = {
      {3, false, 50, 4.5f, 45.0f, 2.0f}, {3, true, 50, 4.5f, 10.0f, 1.25f},  {4, false, 150, 4.5f, 45.0f, 2.0f},
      {6, false, 65, 0.0f, 45.0f, 2.0f}, {36, false, 65, 0.0f, 45.0f, 2.0f}, {24, false, 30, 0.0f, 45.0f, 2.0f},
      {0, false, 0, 0.0f, 45.0f, 2.0f},
  };
  for (const Case& c : cases) {
    m_Record.m_id = c.id;
    m_World.m_Explosions.clear();
    Reset(0, XVector3{0.0f, 100.0f, 0.0f}, false, c.bSub);
    m_pRound->SetVelocity(50.0f, 0.0f, false);
    // 16 ms at 50 moves the round to 0.8, so its position and the start of the step differ and the
    // checks below can tell which of them became the centre.
    m_pRound->LogicUpdate(16);  // the step starts at (0, 100)
    m_pRound->Explode_NoGfx();
    ASSERT_EQ(m_World.m_Explosions.size(), 1u);
    const ExplosionData& d = m_World.m_Explosions[0];
    EXPECT_EQ(d.m_iDamageLimit, c.limit) << c.id;
    EXPECT_EQ(d.m_fPushSpeedLimit, c.push) << c.id;
    EXPECT_EQ(d.m_fMaxDamage, c.maxDamage) << c.id;
    EXPECT_EQ(d.m_fCritMultiplier, c.crit) << c.id;
    EXPECT_EQ(d.m_uGraphicsFlag, 1u);
    // Centred where the final step began, not where the round is.
    EXPECT_EQ(d.m_fCentreX, 0.0f);
    EXPECT_EQ(d.m_fCentreY, 100.0f);
    EXPECT_NE(m_pRound->GetPosition().x, 0.0f);
    m_pRound->DeactivateRound(Round::kResultReplaced);
  }
}

TEST_F(RoundTest, ImpactModeOneExplodesOnTheFirstHit) {
  m_Record.m_round.impactMode = 1;
  Reset(0, XVector3{0.0f, 0.0f, 0.0f});
  // The collision is delivered by hand with no other entity, as when hitting something that is not
  // an entity, so a null first argument has to be accepted.
  m_pRound->CollisionEvent(nullptr, XVector3{0.0f, -10.0f, 0.0f}, XVector3{0.0f, 1.0f, 0.0f}, nullptr);
  EXPECT_EQ(m_pRound->m_uExplode, 1u);
  EXPECT_EQ(m_pRound->m_eShotResult, Round::kResultImpact);
  // Touching the current creature does nothing.
  ZymPtr<CollidableEntity> pPlob(ZymCreate<CollidableEntity>());
  m_World.m_pPlob = pPlob.Get();
  Reset(0, XVector3{0.0f, 0.0f, 0.0f});
  m_pRound->CollisionEvent(pPlob.Get(), XVector3{0.0f, -10.0f, 0.0f}, XVector3{0.0f, 1.0f, 0.0f}, nullptr);
  EXPECT_TRUE(m_pRound->IsInFlight());
}

// Bodies with volumes around the origin for the simulated explosion.
class SimulatedExplosionTest : public RoundTest {
 protected:
  // Places a body with a collision volume centred on it. The fixture keeps a reference, so the
  // returned plain pointer stays valid until TearDown. Class 0x8 is one of the bits in the round's
  // own collision mask.
  CollidableEntity* Body(float x) {
    ZymPtr<CollidableEntity> p(ZymCreate<CollidableEntity>());
    p->Initialize();
    p->SetPosition(x, 0.0f, false);
    CollisionVolume v;
    v.m_fRadius = v.m_fHalfWidth = v.m_fHalfHeight = 1.0f;
    v.m_vCentre = p->GetPosition();
    p->AddCollisionVolume(v);
    p->SetCollisionClass(0x8);
    m_Bodies.push_back(p);
    return p.Get();
  }
  // The bodies have to be cleaned up first, while the collision manager still exists, because the
  // base class releases it.
  void TearDown() override {
    for (auto& p : m_Bodies) p->CleanUp();
    m_Bodies.clear();
    RoundTest::TearDown();
  }
  std::vector<ZymPtr<CollidableEntity>> m_Bodies;
};

TEST_F(SimulatedExplosionTest, RecordsFiveBodiesAndSumsRepeatedOnes) {
  // Damage depends on the body's position, so each body gets a value of its own and a result
  // stored against the wrong body shows up. The push carries m_fDamage in y, which tells the first
  // explosion from the second.
  struct Weigh : FakeGolfWorld {
    float m_fDamage = 10.0f;
    float CalcExplosionDamage(const ExplosionData&, const XVector3& p) override { return m_fDamage + p.x; }
    XVector3 CalcExplosionPush(const ExplosionData&, const XVector3& p) override {
      return XVector3{p.x, m_fDamage, 0.0f};
    }
  } weigh;
  golftest::UseFakeWorld use(weigh);
  // Six bodies at x = 0, 2, up to 10, all within reach, for a list that holds five.
  for (int i = 0; i < 6; ++i) Body(2.0f * (float)i);
  SimulationData sim;
  m_pRound->m_uRoundFlags |= Round::kSimulation;
  Reset(0, XVector3{0.0f, 0.0f, 0.0f});
  m_pRound->SetSimulationData(&sim, "test");
  ExplosionData d;
  d.m_fOuterDamageRadius = 5.0f;  // reach 50 at least
  m_pRound->SimulateExplosion(&d);
  for (uint32_t i = 0; i < 5; ++i) {
    ASSERT_NE(sim.m_pExplosionBodies[i], nullptr) << i;
    // Which body lands in which slot is not fixed, so the expected damage is worked out from the
    // body actually stored there.
    EXPECT_EQ(sim.m_fExplosionDamages[i], 10.0f + sim.m_pExplosionBodies[i]->GetPosition().x);
  }
  // The round itself is never listed; the sixth body is not recorded.
  uint32_t listed = 0;
  for (auto& p : m_Bodies)
    for (CollidableEntity* q : sim.m_pExplosionBodies) listed += q == p.Get();
  EXPECT_EQ(listed, 5u);
  // A second explosion: the later push, the sum of both damages.
  weigh.m_fDamage = 1.0f;
  m_pRound->SimulateExplosion(&d);
  for (uint32_t i = 0; i < 5; ++i) {
    const float x = sim.m_pExplosionBodies[i]->GetPosition().x;
    // The body at x = 2 took 12 from the first explosion and 3 from the second, 15 in all. Damage
    // adds up in the existing slot, while the push is overwritten, so its y is 1 and not 11.
    EXPECT_EQ(sim.m_fExplosionDamages[i], 10.0f + x + 1.0f + x);
    EXPECT_EQ(sim.m_vExplosionPushes[i].y, 1.0f);
  }
  // Nothing went to the explosion manager.
  EXPECT_TRUE(weigh.m_Explosions.empty());
}

TEST_F(RoundTest, TrailsStartFastTrailsAndWaitWhileTooSlow) {
  Reset(0, XVector3{0.0f, 50.0f, 0.0f});
  m_pRound->SetVelocity(70.0f, 0.0f, false);  // 4900: above 3000, below 6500
  // Starting the good trail also sets up both fast trails. They compare squared speeds, and 70 *
  // 70 = 4900 is below their limits of 6500 and 8000, so they wait instead of starting.
  m_pRound->StartTrailEffect(Round::kTrailGood, false, 0);
  EXPECT_TRUE(m_pRound->GetTrail(Round::kTrailGood).m_bActive);
  EXPECT_TRUE(m_pRound->GetTrail(Round::kTrailFast1).m_bWaiting);
  EXPECT_TRUE(m_pRound->GetTrail(Round::kTrailFast2).m_bWaiting);
  EXPECT_EQ(m_pRound->GetTrail(Round::kTrailFast2).m_fMinSpeedSq, 8000.0f);
  EXPECT_EQ(m_pRound->GetTrail(Round::kTrailFast1).m_uPlacement, 1u);
  // Fast enough for the first fast trail only.
  m_pRound->SetVelocity(85.0f, 0.0f, false);  // 7225
  // 85 * 85 = 7225 lies between the two limits, so the step starts the first fast trail and leaves
  // the second one waiting.
  m_pRound->UpdateTrails(16);
  EXPECT_TRUE(m_pRound->GetTrail(Round::kTrailFast1).m_bActive);
  EXPECT_FALSE(m_pRound->GetTrail(Round::kTrailFast2).m_bActive);
  // Exactly at the threshold counts as slow in the step.
  m_pRound->SetVelocity(0.0f, std::sqrt(6500.0f), false);
  // The square of a rounded root need not be exactly 6500 again. The speed is squared here just as
  // it is stored, and the expectation follows from whichever side of the limit it falls on.
  const float s = m_pRound->GetVelocity().y * m_pRound->GetVelocity().y;
  m_pRound->UpdateTrails(32);
  EXPECT_EQ(m_pRound->GetTrail(Round::kTrailFast1).m_bActive, !(s <= 6500.0f));
  // An exclusive start with a delay keeps the others running until then.
  m_pRound->SetVelocity(100.0f, 0.0f, false);
  // Exclusive means the other trails are to stop, but the delay only gives them a stop time. The
  // good trail stays active for now, with that time set.
  m_pRound->StartTrailEffect(Round::kTrailSuper, true, 500);
  EXPECT_TRUE(m_pRound->GetTrail(Round::kTrailSuper).m_bActive);
  EXPECT_TRUE(m_pRound->GetTrail(Round::kTrailGood).m_bActive);
  EXPECT_NE(m_pRound->GetTrail(Round::kTrailGood).m_uStopTime, 0u);
  // The end of the flight stops every slot at once.
  m_pRound->DeactivateRound(Round::kResultAtRest);
  for (uint32_t i = 0; i < Round::kNumTrails; ++i) {
    EXPECT_FALSE(m_pRound->GetTrail(i).m_bActive) << i;
    EXPECT_FALSE(m_pRound->GetTrail(i).m_bWaiting) << i;
  }
}

TEST_F(RoundTest, AftertouchSpinTargets) {
  // The sign of n gives the direction of the spin, 0.9 against -0.9. No time, no n or too long a
  // time gives a target of zero, so the trails settle to no spin.
  struct Case {
    uint32_t t;
    int32_t n;
    float target;
  } cases[] = {{200, 2, 0.9f}, {200, -2, -0.9f}, {5000, 2, 0.0f}, {0, 2, 0.0f}, {200, 0, 0.0f}, {1000, 1, 0.0f}};
  for (const Case& c : cases) {
    m_pRound->SetTrailsRotationSpeed(c.t, c.n);
    EXPECT_FLOAT_EQ(m_pRound->m_fTrailRotationTarget, c.target) << c.t << " " << c.n;
  }
}

TEST_F(RoundTest, OrientationFollowsTheFlightInModeThree) {
  m_Record.m_round.orientationMode = 3;
  // The expected angle is the direction of flight minus pi: flying right is 0 - pi, straight up is
  // pi/2 - pi = -pi/2, and left is pi - pi = 0.
  struct Case {
    XVector3 v;
    float z;
  } cases[] = {{{1.0f, 0.0f, 0.0f}, -3.14159265f}, {{0.0f, 1.0f, 0.0f}, -1.5707963f}, {{-1.0f, 0.0f, 0.0f}, 0.0f}};
  for (const Case& c : cases) {
    m_pRound->SetVelocity(c.v, false);
    m_pRound->UpdateRoundOrientation();
    EXPECT_NEAR(m_pRound->GetOrientation().z, c.z, 1e-6) << c.v.x << " " << c.v.y;
  }
  m_Record.m_round.orientationMode = 0;
  m_pRound->UpdateRoundOrientation();
  EXPECT_EQ(m_pRound->GetOrientation().z, 0.0f);
}

TEST_F(RoundTest, SnapshotRoundTripsAndRefusesImpossibleValues) {
  EXPECT_EQ(m_pRound->GetDataSize(), 193u);
  m_Record.m_round.fFuseTime = 4.0f;
  Reset(500, XVector3{7.0f, 8.0f, 0.0f}, true);
  m_pRound->m_fTrailRotationTarget = 0.5f;
  const std::vector<uint8_t> bytes = Snapshot();
  // The state block opens with the launch position.
  float x;
  std::memcpy(&x, bytes.data(), 4);
  EXPECT_EQ(x, 7.0f);
  // The flight is ended first, so that everything checked after the restore has to come from the
  // bytes and not from values still in the round.
  m_pRound->DeactivateRound(Round::kResultReplaced);
  // With false as the last argument the reader only checks the block, and with true the values are
  // applied. Both passes consume the same bytes, so a block can be refused before anything has
  // changed.
  SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
  EXPECT_EQ(m_pRound->RestoreFrom(check), bytes.size());
  ASSERT_FALSE(check.IsFailed());
  SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
  m_pRound->RestoreFrom(apply);
  EXPECT_TRUE(m_pRound->IsInFlight());
  EXPECT_EQ(m_pRound->m_uFuseTime, 4500u);
  EXPECT_EQ(m_pRound->m_fTrailRotationTarget, 0.5f);
  EXPECT_EQ(m_pRound->GetPosition().x, 7.0f);
  // Taking a new snapshot after the restore and comparing all bytes covers every saved field,
  // including those not checked one by one above.
  EXPECT_EQ(Snapshot(), bytes);
  // A leave count beyond a byte, an activity below -1, an unknown result,
  // and a short block are refused without a change.
  const struct {
    uint32_t offset;
    uint32_t value;
  } bad[] = {{36, 256}, {32, 0xFFFFFFFEu}, {40, 19}, {40, 0xFFFFFFFFu}};
  // Each pass damages a fresh copy in one place, so a refusal can only come from that value. The
  // activity at offset 32 becomes -2 when read as signed, the leave count at 36 is one above 255,
  // and the result at 40 is tried past both ends of its range.
  for (const auto& b : bad) {
    std::vector<uint8_t> broken = bytes;
    std::memcpy(broken.data() + b.offset, &b.value, 4);
    SnapshotReader in(broken.data(), (uint32_t)broken.size(), false);
    golftest::Quiet([&] { m_pRound->RestoreFrom(in); });
    EXPECT_TRUE(in.IsFailed()) << b.offset;
  }
  // Only 100 of the 193 bytes are offered, so the reader runs out in the middle of the block and
  // has to report failure instead of reading on.
  SnapshotReader shortIn(bytes.data(), 100, false);
  golftest::Quiet([&] { m_pRound->RestoreFrom(shortIn); });
  EXPECT_TRUE(shortIn.IsFailed());
}

}  // namespace
