// The flag of the hole: the hole test on the golf ball each step (drop in,
// pass over, lip-out), the holed shot's reports and what a simulated
// flight leaves alone, the standard game taking the ball off the course,
// the wind animations, the manager standing the flag on the ground below
// the hole's point, and the flag's snapshot block.
#include <memory>
#include <vector>

#include "GolfTestSupport.h"
#include "creatures/api/CreaturesFallback.h"
#include "data/CommonGameData.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "scoring/EventsManager.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/GameLogicFallback.h"

namespace {

// Place only passes on to PlaceSingle, which lets the fixture install its own recording ball in
// the weapon manager, where the flag's step finds it.
class FlagWeaponMan : public WeaponMan {
 public:
  static constexpr uint32_t kRuvaBallPlace = 22;
  void Place(uint32_t i, TaskObject* p) { PlaceSingle(i, p); }
};

// The golf ball, recording the impulses it is given.
class FlagBall : public golftest::TestRound {
 public:
  std::vector<XVector3> m_Impulses;
  // The impulse is stored and not handed on to the base class, so a lip-out leaves the ball's
  // motion as it was and a test can read the exact vector.
  void ApplyImpulse(const XVector3& impulse) override { m_Impulses.push_back(impulse); }
};

// The current golfer, its team and the utility switched off at once.
class FlagGolfer : public CreaturesFallback {
 public:
  bool m_bGolfer = true;
  XVector3 m_vGolfer = {0.0f, 0.0f, 0.0f};
  uint32_t m_uTeam = 1;
  // Exactly 1 means a single call that asked for the switch-off at once: two such calls would give
  // 2, and one without bAtOnce gives 100.
  uint32_t m_uUtilityOff = 0;
  bool GetCurrentPlobPlace(XVector3& position, uint32_t& team) override {
    position = m_vGolfer;
    team = m_uTeam;
    return m_bGolfer;
  }
  void SwitchOffRuvaUtility(bool bAtOnce) override { m_uUtilityOff += bAtOnce ? 1 : 100; }
};

// The golfer's team has had its turns; other teams none. The wind blows as
// the test sets it.
class FlagTurns : public GameLogicFallback {
 public:
  uint32_t m_uTeam = 1;
  uint32_t m_uTurns = 3;
  float m_fWind = 0.0f;
  // Only the golfer's own team has strokes, so the par result checked below can come out right
  // only if the turns are asked for that team.
  uint32_t GetNumTurns(uint32_t side) override { return side == m_uTeam ? m_uTurns : 0; }
  float GetWindSpeed() override { return m_fWind; }
};

constexpr float kFlagX = 100.0f, kFlagY = 50.0f;

// SetUp builds the managers, a ball and one flag at a fixed point. A test then calls Step, which
// launches the ball beside the flag and runs one flag update, and reads the outcome from the ball,
// the stats, the events, the scoring queue and the fakes.
class RuvaFlagTest : public testing::Test {
 protected:
  void SetUp() override {
    golftest::StartEngine();
    Trackable::ResetIDs();
    m_pData = std::make_unique<CommonGameData>();
    m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
    m_pData->GetGameData().m_nCurrentCourse = 0;
    m_pData->GetGameData().m_nCurrentHole = 0;
    // With the 3 turns that FlagTurns reports, a par of 4 makes a holed shot one under par.
    m_pData->GetCourseInfo(0)->m_Par[0] = 4;
    m_pWeapons = ZymCreate<FlagWeaponMan>();
    golftest::Quiet([&] { m_pWeapons->Initialize(); });
    m_pBall = ZymCreate<FlagBall>();
    m_pBall->Initialize();
    // The ball gets its record from m_pWeapons, so the manager has to be initialised first;
    // TearDown lets go of the ball before the manager for the same reason.
    m_pBall->m_pWeaponData = m_pWeapons->GetWeaponData(kWeaponId_RuvaBall);
    m_pWeapons->Place(FlagWeaponMan::kRuvaBallPlace, m_pBall.Get());
    m_pStats = ZymCreate<StatsMan>();
    m_pStats->Initialize();
    m_pScoring = ZymCreate<RuvaScoringMan>();
    golftest::Quiet([&] { m_pScoring->Initialize(); });
    m_pEvents = ZymCreate<EventsManager>();
    golftest::Quiet([&] { m_pEvents->Initialize(); });
    m_pFlag = ZymCreate<RuvaFlag>();
    golftest::Quiet([&] { m_pFlag->Initialize(); });
    m_pFlag->SetPosition(kFlagX, kFlagY, true);
  }
  // The flag goes first and the game data last, the reverse of SetUp, so nothing is released while
  // an object built on top of it still exists.
  void TearDown() override {
    m_pFlag->CleanUp();
    m_pFlag = nullptr;
    m_pEvents = nullptr;
    m_pScoring = nullptr;
    m_pStats = nullptr;
    m_pBall->CleanUp();
    m_pBall = nullptr;
    m_pWeapons->CleanUp();
    m_pWeapons = nullptr;
    m_pData.reset();
  }
  // The ball in flight dx units right of the flag (dy above it) at the
  // horizontal speed vx; then one flag step.
  void Step(float dx, float vx, float dy = 0.0f, bool bSimulation = false) {
    XVector3 start = {kFlagX + dx, kFlagY + dy, 0.0f};
    // Set before ResetRound, so that the reset already sees a simulated stroke.
    if (bSimulation) m_pBall->m_uRoundFlags |= Round::kSimulation;
    golftest::Quiet([&] {
      m_pBall->ResetRound(0, start, false, false);
      // Set after the reset, which starts the new stroke. The small fall of 1 shows that only
      // horizontal speed counts: at vx 100 the whole speed is about 100.005, yet the lip-out must
      // be exactly 50.
      m_pBall->SetVelocity(XVector3{vx, -1.0f, 0.0f}, false);
      // Only the flag is stepped. The ball's own update does not run, so the hole test sees it at
      // exactly the offset the caller gave.
      m_pFlag->LogicUpdate(16);
    });
  }
  // This is a running count, so callers compare it with a value taken before the step.
  uint32_t Notable() const { return m_pStats->GetTurnStat(RuvaFlag::kStatNotableMoments); }

  std::unique_ptr<CommonGameData> m_pData;
  // Each fake is declared before the object that takes its address. Members are destroyed in
  // reverse order, so the fake outlives the object that refers to it.
  golftest::FakeGolfWorld m_World;
  golftest::UseFakeWorld m_UseWorld{m_World};
  FlagGolfer m_Golfer;
  ScopedGameInterface<ICreatures> m_UseGolfer{g_Creatures, &m_Golfer};
  FlagTurns m_Turns;
  ScopedGameInterface<IGameLogic> m_UseTurns{g_InGame, &m_Turns};
  ZymPtr<FlagWeaponMan> m_pWeapons;
  ZymPtr<FlagBall> m_pBall;
  ZymPtr<StatsMan> m_pStats;
  ZymPtr<RuvaScoringMan> m_pScoring;
  ZymPtr<EventsManager> m_pEvents;
  ZymPtr<RuvaFlag> m_pFlag;
};

// The rows hold each limit from both sides: 4 units is still in range and 4.01 is not, 29.9 drops
// in and 30 does not, 379 hops out and 380 passes over. Exactly 2 units past the hole is not yet
// far enough for a hop.
TEST_F(RuvaFlagTest, TheHoleTestDropsPassesOverOrHopsTheBallOut) {
  struct Case {
    float dx, vx, dy;
    bool bHoled;
    float impulse;  // 0: no lip-out
  };
  const Case cases[] = {
      // At the edge of the test range: just under the drop speed drops in,
      // the drop speed itself does not.
      {4.0f, -29.9f, 0.0f, true, 0.0f},
      {-4.0f, 29.9f, 0.0f, true, 0.0f},
      {0.0f, 0.0f, 4.0f, true, 0.0f},
      {4.0f, -30.0f, 0.0f, false, 0.0f},
      // Beyond 4 units nothing is tested.
      {4.01f, 0.0f, 0.0f, false, 0.0f},
      {0.0f, 0.0f, -4.01f, false, 0.0f},
      // Fast balls pass over, wherever they are.
      {0.0f, 380.0f, 0.0f, false, 0.0f},
      {3.0f, 380.0f, 0.0f, false, 0.0f},
      {-3.0f, -500.0f, 0.0f, false, 0.0f},
      // In between: more than 2 units past the hole and moving away hops
      // out with half the horizontal speed upwards.
      {3.0f, 100.0f, 0.0f, false, 50.0f},
      {-3.0f, -100.0f, 0.0f, false, 50.0f},
      {2.5f, 379.0f, 0.0f, false, 189.5f},
      {1.0f, 100.0f, 0.0f, false, 0.0f},
      {2.0f, 100.0f, 0.0f, false, 0.0f},
      {3.0f, -100.0f, 0.0f, false, 0.0f},
      {-3.0f, 100.0f, 0.0f, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy << " vx " << c.vx);
    // The flag, the impulse list and the shot result all outlive a row, so they are cleared here;
    // otherwise a row could pass or fail on what the previous one left.
    m_pFlag->SetBallInHole(false);
    m_pBall->m_Impulses.clear();
    m_pBall->m_eShotResult = Round::kResultNone;
    const uint32_t notable = Notable();
    Step(c.dx, c.vx, c.dy);
    EXPECT_EQ(m_pFlag->IsBallInHole(), c.bHoled);
    EXPECT_EQ(m_pBall->IsInFlight(), !c.bHoled);
    EXPECT_EQ(m_pBall->m_eShotResult, c.bHoled ? Round::kResultHoled : Round::kResultNone);
    if (c.impulse > 0.0f) {
      ASSERT_EQ(m_pBall->m_Impulses.size(), 1u);
      EXPECT_EQ(m_pBall->m_Impulses[0].x, 0.0f);
      // The impulse is upward whichever way the ball travels: vx 100 and vx -100 both give +50, so
      // the sign of the speed must not reach it.
      EXPECT_EQ(m_pBall->m_Impulses[0].y, c.impulse);
      EXPECT_EQ(Notable(), notable + 1);
    } else {
      EXPECT_TRUE(m_pBall->m_Impulses.empty());
      EXPECT_EQ(Notable(), notable);
    }
    // A ball that was not holed is still flying. Ending the flight here keeps the next row's
    // ResetRound from starting on a live ball, which could record a result of its own where the
    // row expects none.
    if (m_pBall->IsInFlight()) m_pBall->DeactivateRound(Round::kResultAtRest);
  }
}

TEST_F(RuvaFlagTest, TheDistanceCheckOfTheHoleTestIsThreeDimensional) {
  const XVector3 still = {0.0f, 0.0f, 0.0f};
  // A velocity of zero is below the drop speed, so distance alone decides. Offsets 3 and 2.6 are
  // about 3.97 units away and go in; 3 and 3 are about 4.24 and do not, though each offset is
  // below 4.
  EXPECT_EQ(m_pFlag->CheckGoingInHole(XVector3{kFlagX + 3.0f, kFlagY + 2.6f, 0.0f}, still, true), RuvaFlag::kHoleIn);
  EXPECT_EQ(m_pFlag->CheckGoingInHole(XVector3{kFlagX + 3.0f, kFlagY + 3.0f, 0.0f}, still, true),
            RuvaFlag::kHoleNothing);
  // The same point as the line before goes in once the last argument is false, which leaves the
  // distance out of the decision.
  EXPECT_EQ(m_pFlag->CheckGoingInHole(XVector3{kFlagX + 3.0f, kFlagY + 3.0f, 0.0f}, still, false), RuvaFlag::kHoleIn);
  // Depth counts as well: the ball is level with the hole in x and y, and 4.5 units in z alone put
  // it out of range.
  EXPECT_EQ(m_pFlag->CheckGoingInHole(XVector3{kFlagX, kFlagY, 4.5f}, still, true), RuvaFlag::kHoleNothing);
}

TEST_F(RuvaFlagTest, AHoledBallReportsTheShotByTheGolfersDistance) {
  struct Case {
    uint32_t golfType;
    float golferDistance;
    uint32_t notification;
  };
  // In the tournament, 80 units still gives 27 and 150 still gives 28, so both limits belong to
  // the nearer band. The other two game types give 29 even from 10 units.
  const Case cases[] = {
      {CommonGameData::kRuvaGameType_Tournament, 80.0f, 27},  {CommonGameData::kRuvaGameType_Tournament, 81.0f, 28},
      {CommonGameData::kRuvaGameType_Tournament, 150.0f, 28}, {CommonGameData::kRuvaGameType_Tournament, 151.0f, 29},
      {CommonGameData::kRuvaGameType_ChipIn, 10.0f, 29},      {CommonGameData::kRuvaGameType_Targets, 10.0f, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.golfType << " distance " << c.golferDistance);
    m_pData->GetGameData().m_nRuvaGameType = c.golfType;
    // The golfer stands level with the flag, so the distance between them is exactly the x offset.
    m_Golfer.m_vGolfer = XVector3{kFlagX - c.golferDistance, kFlagY, 0.0f};
    m_Golfer.m_uUtilityOff = 0;
    m_pFlag->SetBallInHole(false);
    // Clears the finished bit and the par result of the previous row, which would otherwise
    // satisfy the checks below without a new report.
    m_pEvents->ResetShotData(m_Golfer.m_uTeam);
    Step(1.0f, -10.0f);
    EXPECT_TRUE(m_pFlag->IsBallInHole());
    EXPECT_EQ(m_pBall->m_eShotResult, Round::kResultHoled);
    EXPECT_EQ(m_pBall->GetVelocity().x, 0.0f);
    // The shot events: the shot finished, 3 strokes on a par 4.
    EXPECT_TRUE(m_pEvents->IsSet(m_Golfer.m_uTeam, EventsManager::kBit_ShotFinished));
    EXPECT_EQ(m_pEvents->GetParResult(m_Golfer.m_uTeam), EventsManager::GetParValue(3, 4));
    EXPECT_EQ(m_Golfer.m_uUtilityOff, 1u);
    RuvaScoringMan::sNotification n;
    ASSERT_TRUE(m_pScoring->PopNotification(n));
    EXPECT_EQ((uint32_t)n.m_eKind, c.notification);
    // The notification carries the flag's position and not the ball's, which was launched at x
    // 101.
    EXPECT_EQ(n.m_Position.x, kFlagX);
    EXPECT_EQ(n.m_Position.y, kFlagY);
    // The second pop proves that one shot queues one notification, and it leaves the queue empty
    // for the next row.
    EXPECT_FALSE(m_pScoring->PopNotification(n));
  }
}

TEST_F(RuvaFlagTest, ASimulatedFlightEndsInTheHoleAndReportsNothing) {
  const uint32_t notable = Notable();
  // A simulated lip-out hops the ball but counts no notable moment.
  Step(3.0f, 100.0f, 0.0f, true);
  EXPECT_EQ(m_pBall->m_Impulses.size(), 1u);
  EXPECT_EQ(Notable(), notable);
  // The lip-out leaves the simulated flight running, so it is ended before the second launch.
  m_pBall->DeactivateRound(Round::kResultSimAborted);
  m_pEvents->ResetShotData(m_Golfer.m_uTeam);
  Step(0.5f, 5.0f, 0.0f, true);
  EXPECT_EQ(m_pBall->m_eShotResult, Round::kResultHoled);
  EXPECT_FALSE(m_pBall->IsInFlight());
  EXPECT_TRUE(m_pBall->m_uRoundFlags & Round::kSimulationEnded);
  // The simulated ball is holed, but the flag's own bit stays clear, so trying out a shot does not
  // mark the real hole as finished.
  EXPECT_FALSE(m_pFlag->IsBallInHole());
  EXPECT_FALSE(m_pEvents->IsSet(m_Golfer.m_uTeam, EventsManager::kBit_ShotFinished));
  EXPECT_EQ(m_pEvents->GetParResult(m_Golfer.m_uTeam), 0u);
  EXPECT_EQ(m_Golfer.m_uUtilityOff, 0u);
  RuvaScoringMan::sNotification n;
  EXPECT_FALSE(m_pScoring->PopNotification(n));
}

TEST_F(RuvaFlagTest, TheStandardGameTakesAHoledBallOffTheCourse) {
  m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  Step(-1.0f, 10.0f);
  EXPECT_TRUE(m_pFlag->IsBallInHole());
  EXPECT_EQ(m_pBall->m_eShotResult, Round::kResultHoled);
  EXPECT_FALSE(m_pBall->IsInFlight());
  EXPECT_TRUE(m_pBall->IsAtRest());
  RuvaScoringMan::sNotification n;
  // The same kind of drop-in queues a notification in the three game types tested above; here the
  // queue must stay empty.
  EXPECT_FALSE(m_pScoring->PopNotification(n));
}

TEST_F(RuvaFlagTest, NoBallInFlightIsNeverHoled) {
  XVector3 start = {kFlagX, kFlagY, 0.0f};
  golftest::Quiet([&] { m_pBall->ResetRound(0, start, false, false); });
  m_pBall->DeactivateRound(Round::kResultAtRest);
  // The ball lies exactly on the hole, so distance cannot be what rules it out; only the ended
  // flight can.
  m_pBall->SetPosition(kFlagX, kFlagY, true);
  m_pFlag->LogicUpdate(16);
  EXPECT_FALSE(m_pFlag->IsBallInHole());
  EXPECT_EQ(m_pBall->m_eShotResult, Round::kResultAtRest);
}

TEST_F(RuvaFlagTest, TheFlagWavesByTheWind) {
  struct Case {
    float wind;
    const char* pAnim;
  };
  // Calm is compared in double precision: 0.33f itself is a little more.
  const Case cases[] = {{0.0f, "Flag01"},   {0.32f, "Flag01"},  {-0.32f, "Flag01"}, {0.33f, "Flag02"},
                        {0.75f, "Flag02"},  {0.76f, "Flag04"},  {1.0f, "Flag04"},   {-0.5f, "Flag03"},
                        {-0.75f, "Flag03"}, {-0.76f, "Flag05"}, {-1.0f, "Flag05"}};
  // The limit of 0.75 belongs to the lighter wind on both sides: 0.75 gives Flag02 and 0.76
  // Flag04, -0.75 gives Flag03 and -0.76 Flag05.
  for (const Case& c : cases) EXPECT_STREQ(RuvaFlag::WindAnimFor(c.wind), c.pAnim) << c.wind;
}

TEST_F(RuvaFlagTest, TheSnapshotHoldsTheBallInHoleBitAndRefusesOthers) {
  m_pFlag->SetBallInHole(true);
  std::vector<uint8_t> bytes(m_pFlag->GetDataSize());
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  ASSERT_EQ(m_pFlag->SnapshotTo(out), 141u);
  EXPECT_EQ(bytes[0], 1u);
  // Reads the block twice: a first pass that only checks it, then one that applies it. A block
  // that fails the check returns early, so the applying pass never sees it.
  auto restore = [&](const std::vector<uint8_t>& b) {
    bool bTaken = false;
    golftest::Quiet([&] {
      SnapshotReader check(b.data(), (uint32_t)b.size(), false);
      m_pFlag->RestoreFrom(check);
      if (check.IsFailed()) return;
      SnapshotReader apply(b.data(), (uint32_t)b.size(), true);
      m_pFlag->RestoreFrom(apply);
      bTaken = !apply.IsFailed();
    });
    return bTaken;
  };
  // The bit and the position are both moved away from the saved values, so the checks after the
  // restore can only pass if the block brought them back.
  m_pFlag->SetBallInHole(false);
  m_pFlag->SetPosition(1.0f, 2.0f, true);
  ASSERT_TRUE(restore(bytes));
  EXPECT_TRUE(m_pFlag->IsBallInHole());
  EXPECT_EQ(m_pFlag->GetPosition().x, kFlagX);
  std::vector<uint8_t> bad = bytes;
  // A 3 still has the lowest bit set, so it is refused only if the whole value is checked and not
  // just that bit.
  bad[0] = 3;
  m_pFlag->SetBallInHole(false);
  EXPECT_FALSE(restore(bad));
  EXPECT_FALSE(m_pFlag->IsBallInHole());
  // Only 100 of the 141 bytes are given, so the reader runs out before the block is complete.
  EXPECT_FALSE(restore(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100)));
}

// The manager on a 256 x 128 landscape of half-unit pixels whose left half
// has ground from row 60 down.
class RuvaFlagManTest : public testing::Test {
 protected:
  void SetUp() override {
    golftest::StartEngine();
    m_pData = std::make_unique<CommonGameData>();
    m_pData->GetGameData().m_nCurrentCourse = 1;
    m_pData->GetGameData().m_nCurrentHole = 2;
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(0.5f);
    land.CreateBlankLandscape(256, 128, false, XColor4ub{0, 0, 0, 0});
    for (int32_t row = 60; row < 128; ++row)
      for (int32_t x = 0; x < 128; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    // MakeFlatLand in the ball's tests repeats this call until no chunk is marked edited, since
    // one call need not finish the work; here a fixed number of passes is used.
    for (int i = 0; i < 9; ++i) land.UpdateCollisionMap();
  }
  void TearDown() override {
    m_pLand = nullptr;
    m_pData.reset();
  }
  // The hole's point is in pixels and is written before the manager is created, because Initialize
  // places the flag from it. Indices 1 and 2 match the current course and hole from SetUp. The
  // returned flag belongs to m_pMan, so it must not be used after the next Place or once the
  // manager is dropped.
  RuvaFlag* Place(uint32_t x, uint32_t y) {
    m_pData->GetCourseInfo(1)->m_TargetX[2] = x;
    m_pData->GetCourseInfo(1)->m_TargetY[2] = y;
    m_pMan = ZymCreate<RuvaFlagMan>();
    golftest::Quiet([&] { m_pMan->Initialize(); });
    return m_pMan->GetFlag();
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<RuvaFlagMan> m_pMan;
};

TEST_F(RuvaFlagManTest, TheFlagStandsOnTheGroundBelowTheHolesPoint) {
  RuvaFlag* pFlag = Place(40, 20);
  ASSERT_TRUE(pFlag);
  EXPECT_EQ(RuvaFlagMan::c_pTheInstance, m_pMan.Get());
  EXPECT_EQ(pFlag->GetPosition().x, 20.0f);
  // World y grows upwards while rows count down from the top, so ground at row 60 is (128 - 60) *
  // 0.5 = 34. The stored row 20 would give 54, so the flag really came down.
  EXPECT_EQ(pFlag->GetPosition().y, (128.0f - 60.0f) * 0.5f);
  EXPECT_TRUE(pFlag->IsAtRest());
  EXPECT_FALSE(m_pMan->IsBallInHole());
  pFlag->SetBallInHole(true);
  EXPECT_TRUE(m_pMan->IsBallInHole());
  XVector3 at;
  ASSERT_TRUE(RuvaFlagMan::GetRunningFlagPosition(at));
  EXPECT_EQ(at.y, pFlag->GetPosition().y);
}

TEST_F(RuvaFlagManTest, AFlagWithNoGroundBelowKeepsTheStoredHeight) {
  // No land in the right half; none below the last rows either.
  for (uint32_t x : {200u, 300u}) {
    SCOPED_TRACE(x);
    RuvaFlag* pFlag = Place(x, 20);
    ASSERT_TRUE(pFlag);
    // Pixel 200 lies over the empty right half; pixel 300 lies beyond the 256 pixel width, at
    // world x 150. Both keep their stored x and the height of 54.
    EXPECT_EQ(pFlag->GetPosition().x, (float)x * 0.5f);
    EXPECT_EQ(pFlag->GetPosition().y, (128.0f - 20.0f) * 0.5f);
  }
}

TEST_F(RuvaFlagManTest, WithoutALandscapeTheFlagStaysParked) {
  // The landscape is dropped before Place, so the manager initialises without one.
  m_pLand = nullptr;
  RuvaFlag* pFlag = Place(40, 20);
  ASSERT_TRUE(pFlag);
  EXPECT_EQ(pFlag->GetPosition().x, -999.0f);
  // Dropping the manager also clears its static instance, and asking for the flag's position then
  // returns false. pFlag is not used from here on.
  m_pMan = nullptr;
  EXPECT_EQ(RuvaFlagMan::c_pTheInstance, nullptr);
  XVector3 at;
  EXPECT_FALSE(RuvaFlagMan::GetRunningFlagPosition(at));
}

}  // namespace
