// The creature while its ball flies: aftertouch from released taps and
// mouse drags with its decay, the push's share per bounce, the quiet of a
// replay, the golf utilities' allowances, switching and spending, and the
// flight fields of the snapshot.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XSound/IXAudioManager.h"
#include "course/api/CourseObjectsFallback.h"
#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/flow/FlowTestSupport.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/ClubMeterInfo.h"
#include "golf/ProjectileRound.h"
#include "golf/Round.h"
#include "golf/RuvaClubs.h"
#include "golf/WeaponData.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "scoring/EventsManager.h"
#include "scoring/StatsMan.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/GameLogicFallback.h"
#include "turns/api/TurnsFallback.h"

using namespace vistest;

namespace inshottest {

// The turn logic's state, the ball-control click, a course object holding
// the ball and the game speed's switch, as the creature sees them.
class Neighbours : public TurnsFallback, public GameLogicFallback, public CourseObjectsFallback {
 public:
  // The tests use 5 as a state in which taps and fire act, and 13 as one in which both are
  // ignored.
  uint32_t m_uTurnState = 5;
  // While true, a fire press no longer spends a blast shot, yet the aftertouch still decays.
  bool m_bCourseObject = false;
  // Each switch is kept in order, so comparing the whole list also catches a call made twice or
  // too early.
  std::vector<bool> m_SlowMo;
  bool GetTurnLogicState(uint32_t& state) override {
    state = m_uTurnState;
    return true;
  }
  bool IsCourseObjectActive() override { return m_bCourseObject; }
  void SetSlowMo(bool bOn) override { m_SlowMo.push_back(bOn); }
};

// The fixture builds the managers, one creature and one ball, then puts the creature into InShot
// with the ball already moving. Tests set fields directly, drive the input handler through Input
// and Fire and the state's update through Update, then read the results from the creature, the
// ball and m_Neighbours.
class PlobInShotTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pData = std::make_unique<CommonGameData>();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pPlobs = ZymCreate<PlobMan>();
    m_pPlobs->Initialize();
    m_pEvents = ZymCreate<EventsManager>();
    m_pEvents->Initialize();
    m_pStats = ZymCreate<StatsMan>();
    m_pStats->Initialize();
    m_pWeapons = ZymCreate<WeaponMan>();
    Logged([&] { m_pWeapons->Initialize(); });
    m_pTeam = ZymCreate<TeamData>();
    m_pData->AppendGameSlot(m_pTeam.Get(), 0, XString("Team"));
    m_pPlob = m_pPlobs->CreateDummyPlob();
    ASSERT_TRUE(m_pPlob);
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pPlob));
    m_pPlob->SetActive(true);
    m_pPlob->m_uFlags |= Plob::kFlagOnGround;
    // The weapon side of the world sees the test's creature as the current
    // one, through the creature manager's answers.
    m_pUseCreatures = std::make_unique<ScopedGameInterface<ICreatures>>(g_Creatures, &CreaturesService::Instance());
    m_pUseCurrent = std::make_unique<ScopedGameInterface<ICurrentPlob>>(g_CurrentPlob, &CurrentPlobService::Instance());
    // One object answers the turn, game and course interfaces, so a test changes what the creature
    // sees by writing to m_Neighbours at any moment.
    m_pUseTurns = std::make_unique<ScopedGameInterface<ITurns>>(g_Turns, &m_Neighbours);
    m_pUseGame = std::make_unique<ScopedGameInterface<IGameLogic>>(g_InGame, &m_Neighbours);
    m_pUseCourse = std::make_unique<ScopedGameInterface<ICourseObjects>>(g_CourseObjects, &m_Neighbours);

    // The driver in hand at full power, the ball flying upwards.
    m_pWeapons->SetCurrentClub(0, false);
    m_pPlob->m_fFingerPowerLevel = 1.0f;
    // The cast gives null if the round is of another class, and the assertion below then stops the
    // set-up before the ball is used.
    m_pBall = dynamic_cast<ProjectileRound*>(m_pWeapons->GetRuvaBallRound());
    ASSERT_TRUE(m_pBall);
    m_pWeapons->SetCurrentActiveRound(m_pBall);
    // The speed matters: at 20 taps are accepted, while the push test shows that at 12 they are
    // refused. With x at 0, any sideways speed seen later comes from the push or the utility under
    // test.
    m_pBall->SetVelocity(0.0f, 20.0f, false);
    // InShot is entered last, when the club, the power, the active round and the neighbours its
    // handlers rely on are all in place.
    m_pPlob->ChangePlobState(Plob::InShot);
  }
  // The interfaces are put back first, so no global still points at a manager or at m_Neighbours
  // while these are taken down. The game data, which was handed a raw pointer to the team, goes
  // before the team's own reference is dropped.
  void TearDown() override {
    m_pUseCourse.reset();
    m_pUseGame.reset();
    m_pUseTurns.reset();
    m_pUseCurrent.reset();
    m_pUseCreatures.reset();
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pWeapons->CleanUp();
    m_pWeapons = nullptr;
    m_pStats->CleanUp();
    m_pStats = nullptr;
    m_pEvents->CleanUp();
    m_pEvents = nullptr;
    m_pCollisions = nullptr;
    m_pData.reset();
    m_pTeam = nullptr;
    VisualsFixture::TearDown();
  }

  // The const is cast away so that a test can set the tunables and work out its expected numbers
  // from them.
  RuvaClubs::Tunables& Tunables() { return const_cast<RuvaClubs::Tunables&>(m_pWeapons->GetClubs().GetTunables()); }
  // One input update with the pad's released and held words.
  void Input(uint32_t released, uint32_t held = 0, int16_t mouseX = 0) {
    // This advances the creature's own clock and leaves the fixture's m_uTime alone. Update later
    // overwrites the creature's clock with the fixture's, so a test that mixes the two must not
    // count on time running on evenly.
    m_pPlob->m_uTime += 16;
    m_pPlob->m_Pad.m_uReleased = released;
    m_pPlob->m_Pad.m_uHeld = held;
    m_pPlob->m_Pad.m_uPressed = 0;
    m_pPlob->m_Pad.m_nMouseX = mouseX;
    // The in-shot handler is called directly, so neither the state's update nor the ball's
    // movement runs between two inputs.
    m_pPlob->HandleInput_InShot();
  }
  // A fire press during the flight.
  void Fire() {
    // No button is released here, so for the aftertouch a fire press is a quiet update and lets it
    // decay.
    m_pPlob->m_Pad.m_uReleased = 0;
    // Held and pressed are both set, as on the update in which the button goes down. Calling Fire
    // twice therefore makes two separate presses.
    m_pPlob->m_Pad.m_uHeld = Plob::kPadFire;
    m_pPlob->m_Pad.m_uPressed = Plob::kPadFire;
    m_pPlob->HandleInput_InShot();
  }
  // The creature's update in InShot at the next step.
  void Update() {
    // Steps of 16 ms match those of Input. Utilities that run on time are spent here, not in the
    // input handler.
    m_uTime += 16;
    m_pPlob->m_uTime = m_uTime;
    m_pPlob->UpdateState(m_uTime);
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<PlobMan> m_pPlobs;
  ZymPtr<EventsManager> m_pEvents;
  ZymPtr<StatsMan> m_pStats;
  ZymPtr<WeaponMan> m_pWeapons;
  ZymPtr<TeamData> m_pTeam;
  // These two are plain pointers to objects the managers supply, valid only from SetUp until the
  // managers are cleaned up.
  Plob* m_pPlob = nullptr;
  ProjectileRound* m_pBall = nullptr;
  Neighbours m_Neighbours;
  std::unique_ptr<ScopedGameInterface<ICreatures>> m_pUseCreatures;
  std::unique_ptr<ScopedGameInterface<ICurrentPlob>> m_pUseCurrent;
  std::unique_ptr<ScopedGameInterface<ITurns>> m_pUseTurns;
  std::unique_ptr<ScopedGameInterface<IGameLogic>> m_pUseGame;
  std::unique_ptr<ScopedGameInterface<ICourseObjects>> m_pUseCourse;
  uint32_t m_uTime = 1000;
};

// The path a sound of the golf bank writes to the log when it plays.
std::string SoundPath(uint32_t index) {
  // The sound is really played and its log line caught, so callers need no file names of their
  // own. Without "Audio/" in the log the result is empty. Callers must assert that it is not,
  // because searching a log for an empty string succeeds at position 0.
  const std::string line = Logged([&] { SoundMan::PlaySound(SoundMan::kBank_RuvaGame, index); });
  const size_t at = line.find("Audio/");
  return at == std::string::npos ? std::string() : line.substr(at, line.find('\n', at) - at);
}

// Each update with a released direction moves the aftertouch by 0.1, so three left taps give -0.3.
// An update without one multiplies it by the decay and then shrinks the decay itself by 0.999.
TEST_F(PlobInShotTest, ReleasedTapsStepTheAftertouchAndHeldButtonsDoNot) {
  struct Case {
    const char* name;
    std::vector<uint32_t> released;
    uint32_t held;
    float expected;
  };
  const Case cases[] = {
      {"ten right taps", std::vector<uint32_t>(10, Plob::kPadRight), 0, 1.0f},
      {"further taps stay clamped", std::vector<uint32_t>(13, Plob::kPadRight), 0, 1.0f},
      {"left taps", std::vector<uint32_t>(3, Plob::kPadLeft), 0, -0.3f},
      {"both released count as right", {Plob::kPadRight | Plob::kPadLeft}, 0, 0.1f},
      {"held, never released", {0, 0, 0}, Plob::kPadRight, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pPlob->m_fAftertouch = 0.0f;
    // A starting decay of 0.5 differs from the 0.999 that input restores, so the check below can
    // tell a restored decay from an untouched one. In the held case three quiet updates leave 0.5
    // * 0.999^3, about 0.4985.
    m_pPlob->m_fAftertouchDecay = 0.5f;
    for (uint32_t r : c.released) Input(r, c.held);
    EXPECT_NEAR(m_pPlob->m_fAftertouch, c.expected, 1e-6f);
    // Input puts the decay back; without it the decay keeps shrinking.
    EXPECT_EQ(m_pPlob->m_fAftertouchDecay, c.expected != 0.0f ? 0.999f : 0.5f * 0.999f * 0.999f * 0.999f);
  }
  // Clamped exactly at the top.
  m_pPlob->m_fAftertouch = 0.0f;
  // Ten taps reach the limit and the eleventh would pass it, so the exact comparison tests the
  // clamp rather than the rounding of repeated 0.1 steps.
  for (int i = 0; i < 11; ++i) Input(Plob::kPadRight);
  EXPECT_EQ(m_pPlob->m_fAftertouch, 1.0f);
  // The spin is 1.1 times the aftertouch: 1.1 at full, 0.11 after a single tap.
  EXPECT_EQ(m_pPlob->m_fSpin, 1.1f);
}

TEST_F(PlobInShotTest, AftertouchDecaysFasterTheLongerThereIsNoInput) {
  for (int i = 0; i < 10; ++i) Input(Plob::kPadRight);
  ASSERT_EQ(m_pPlob->m_fAftertouch, 1.0f);
  // A nonzero angle is needed for the trails to turn at all, or the check that their target is not
  // 0 could not hold.
  Tunables().m_fAftertouchMaxQuadrants = 4.0f;
  // The decay is applied first and shrunk afterwards, so the factors are 0.999, 0.999^2 and
  // 0.999^3. Together they bring 1.0 down to about 0.994 after three quiet updates.
  const float factors[] = {0.999f, 0.998001f, 0.997003f};
  float expected = 1.0f;
  for (float f : factors) {
    Input(0);
    expected *= f;
    EXPECT_NEAR(m_pPlob->m_fAftertouch, expected, 2e-6f);
  }
  EXPECT_NE(m_pBall->m_fTrailRotationTarget, 0.0f);
  // Once it is 0.01 or less the trails stop turning.
  m_pPlob->m_fAftertouch = 0.0101f;
  // One update gives 0.0101 * 0.9 = 0.00909, just under the limit, so the stop is reached in a
  // single step.
  m_pPlob->m_fAftertouchDecay = 0.9f;
  Input(0);
  EXPECT_LE(std::fabs(m_pPlob->m_fAftertouch), 0.01f);
  EXPECT_EQ(m_pBall->m_fTrailRotationTarget, 0.0f);
  // The time is stamped on this quiet update too, not just on a tap.
  EXPECT_EQ(m_pPlob->m_uAftertouchTime, m_pPlob->m_uTime);
}

// The sideways push is the meter's output times the aftertouch times the maximum force, divided by
// one more than the bounces. With a single tap and a force of 10 that is output * 0.1 * 10, then a
// half of it after one bounce and a third after two.
TEST_F(PlobInShotTest, PushFollowsPowerAndShrinksWithEveryBounce) {
  Tunables().m_fAftertouchMaxForce = 10.0f;
  ClubMeterInfo& meter = m_pWeapons->GetClubs().GetClub(0).m_Meter;
  const float output = meter.GetOutputPower(1.0f);
  // With no output all three pushes would be 0 and the ratios below would hold without proving
  // anything.
  ASSERT_GT(output, 0.0f);
  float pushes[3] = {};
  for (uint32_t bounces = 0; bounces < 3; ++bounces) {
    SCOPED_TRACE(bounces);
    m_pBall->m_uBounceCount = bounces;
    // Velocity and aftertouch start afresh for each bounce count, so the x speed afterwards is one
    // push and not a sum.
    m_pBall->SetVelocity(0.0f, 20.0f, false);
    m_pPlob->m_fAftertouch = 0.0f;
    Input(Plob::kPadRight);
    pushes[bounces] = m_pBall->GetVelocity().x;
    // The bounce count divides the push but not the spin, which is the same in all three rounds.
    EXPECT_EQ(m_pPlob->m_fSpin, 1.1f * 0.1f);
  }
  EXPECT_FLOAT_EQ(pushes[0], output * 0.1f * 10.0f);
  EXPECT_EQ(pushes[1], pushes[0] * 0.5f);
  EXPECT_FLOAT_EQ(pushes[2], pushes[0] / 3.0f);
  EXPECT_TRUE(m_pEvents->IsSet(m_pPlob->m_uTeam, EventsManager::kBit_AfterTouched));

  // A slow ball takes no new aftertouch, but the remainder still pushes.
  m_pBall->m_uBounceCount = 0;
  m_pBall->SetVelocity(0.0f, 12.0f, false);
  m_pPlob->m_fAftertouch = 0.5f;
  m_pPlob->m_fAftertouchDecay = 0.999f;
  Input(Plob::kPadRight);
  // The refused tap counts as no input: 0.5 decays to 0.4995 instead of rising to 0.6.
  EXPECT_EQ(m_pPlob->m_fAftertouch, 0.5f * 0.999f);
  EXPECT_GT(m_pBall->GetVelocity().x, 0.0f);

  // A running parachute scales the push by its tunable.
  Tunables().m_fUtilityParachuteAftertouch = 0.25f;
  m_pPlob->m_eRuvaUtility = Plob::Parachute;
  // The status is set straight to running, so the parachute already counts when the push is worked
  // out. The bounce count is still 0, which makes pushes[0] the right base for the comparison.
  m_pPlob->m_uRuvaUtilityStatus = Plob::kUtilityStatusRunning;
  m_pBall->SetVelocity(0.0f, 20.0f, false);
  m_pPlob->m_fAftertouch = 0.0f;
  Input(Plob::kPadRight);
  EXPECT_FLOAT_EQ(m_pBall->GetVelocity().x, pushes[0] * 0.25f);
}

TEST_F(PlobInShotTest, MouseDragMarksThenMeasuresThenSteers) {
  // Starting at 0.5 leaves room on both sides, so an early step, a decay or a clamp would each
  // show.
  m_pPlob->m_fAftertouch = 0.5f;
  // The first update only marks where the drag began: no decay either.
  Input(0, Plob::kPadMouseButton, 100);
  EXPECT_EQ(m_pPlob->m_fAftertouch, 0.5f);
  EXPECT_EQ(m_pPlob->m_iMouseXPrev, 100);
  // The second only measures: 24 pixels are 2, clamped to 1.
  Input(0, Plob::kPadMouseButton, 124);
  EXPECT_EQ(m_pPlob->m_fAftertouch, 0.5f);
  EXPECT_EQ(m_pPlob->m_fMouseDragPrev, 1.0f);
  // The third steers by half the change of the drag.
  Input(0, Plob::kPadMouseButton, 130);
  // The distance is taken from the previous update's 124, not from the start at 100: 6 pixels at
  // 12 to the unit are 0.5. The drag changed from 1.0 to 0.5, and half of that, 0.25, takes the
  // aftertouch from 0.5 to 0.75.
  EXPECT_EQ(m_pPlob->m_fMouseDragPrev, 0.5f);
  EXPECT_EQ(m_pPlob->m_fAftertouch, 0.75f);
  // Letting go ends the drag.
  Input(0);
  // A stored position of 0 means that no drag is under way, so the next press of the mouse button
  // marks a new start.
  EXPECT_EQ(m_pPlob->m_iMouseXPrev, 0);
  EXPECT_EQ(m_pPlob->m_fMouseDragPrev, 0.0f);
}

TEST_F(PlobInShotTest, NothingReactsDuringAReplay) {
  // The force and the blast shots are set so that a push or a shot slipping through the replay
  // would change the values checked below.
  Tunables().m_fAftertouchMaxForce = 10.0f;
  m_pPlob->m_eRuvaUtility = Plob::BlastShot;
  m_pPlob->m_uRuvaUtilityLeft[Plob::BlastShot] = 3;
  m_pPlob->m_fAftertouch = 0.5f;
  m_Neighbours.m_uTurnState = 13;
  Input(Plob::kPadRight);
  Fire();
  // Not even the decay runs in a replay, though both a tap and a fire press went through the
  // handler.
  EXPECT_EQ(m_pPlob->m_fAftertouch, 0.5f);
  EXPECT_EQ(m_pBall->GetVelocity().x, 0.0f);
  EXPECT_EQ(m_pBall->GetVelocity().y, 20.0f);
  EXPECT_EQ(m_pPlob->m_uRuvaUtilityLeft[Plob::BlastShot], 3u);
  // A course object holding the ball lets only the aftertouch through.
  m_Neighbours.m_uTurnState = 5;
  m_Neighbours.m_bCourseObject = true;
  Fire();
  EXPECT_EQ(m_pPlob->m_uRuvaUtilityLeft[Plob::BlastShot], 3u);
  // Fire releases no direction, so the change comes from the quiet decay alone.
  EXPECT_NE(m_pPlob->m_fAftertouch, 0.5f);
}

// Each press adds sin(30) * 50 = 25 sideways, in the ball's direction of travel, and cos(30) * 50,
// about 43.3, upwards. A ball at 5, 20 leaves at about 30, 63.3, and one at -5, 20 at about -30,
// 63.3.
TEST_F(PlobInShotTest, BlastShotGivesOnePushPerPressUntilTheShotsAreGone) {
  Tunables().m_fUtilityBlastShotPower = 50.0f;
  Tunables().m_fUtilityBlastShotAngle = 30.0f;
  m_pPlob->m_eRuvaUtility = Plob::BlastShot;
  m_pPlob->m_uRuvaUtilityLeft[Plob::BlastShot] = 3;
  const float a = 30.0f * 0.01745329238474369f;
  for (uint32_t press = 0; press < 4; ++press) {
    SCOPED_TRACE(press);
    // Towards -x the blast's sideways part turns round.
    const float vx = press == 1 ? -5.0f : 5.0f;
    m_pBall->SetVelocity(vx, 20.0f, false);
    Fire();
    // After this update the utility is off again, which lets the next press give another push.
    Update();
    if (press < 3) {
      EXPECT_FLOAT_EQ(m_pBall->GetVelocity().x, vx + (vx < 0.0f ? -1.0f : 1.0f) * std::sin(a) * 50.0f);
      EXPECT_FLOAT_EQ(m_pBall->GetVelocity().y, 20.0f + std::cos(a) * 50.0f);
      EXPECT_EQ(m_pPlob->m_uStateStep, Plob::kUtilityStepOff);
      // The count left falls 2, 1, 0 over the three presses. For this utility the "time remaining"
      // is a number of shots, not milliseconds.
      EXPECT_EQ(m_pPlob->GetRuvaUtilityTimeRemaining(), 2u - press);
    } else {
      EXPECT_EQ(m_pBall->GetVelocity().x, vx);
      EXPECT_EQ(m_pBall->GetVelocity().y, 20.0f);
    }
  }
  // Four presses were made, but the one with no shot left is not counted.
  EXPECT_EQ(m_pStats->GetTurnStat(27), 3u);
}

TEST_F(PlobInShotTest, WatchSpendsRealTimeAndEndsBySwitchingOff) {
  flowtest::TestApp app;
  // At half speed a 16 ms step of game time lasts 32 ms of real time, which is what the watch is
  // charged: 5000, 4968, 4936.
  app.SetTimeScale(0.5f);
  m_pPlob->m_eRuvaUtility = Plob::Watch;
  m_pPlob->m_uRuvaUtilityLeft[Plob::Watch] = 5000;
  Fire();
  EXPECT_EQ(m_pPlob->m_uStateStep, Plob::kUtilityStepRunning);
  EXPECT_TRUE(m_pPlob->IsUsingRuvaUtility());
  EXPECT_EQ(m_Neighbours.m_SlowMo, std::vector<bool>{true});
  // The first update starts the count, each later one spends 32 ms.
  Update();
  EXPECT_EQ(m_pPlob->m_uRuvaUtilityStatus, Plob::kUtilityStatusSwitchedOn);
  EXPECT_EQ(m_pPlob->GetRuvaUtilityTimeRemaining(Plob::Watch), 5000u);
  Update();
  EXPECT_EQ(m_pPlob->GetRuvaUtilityTimeRemaining(Plob::Watch), 4968u);
  Update();
  EXPECT_EQ(m_pPlob->GetRuvaUtilityTimeRemaining(Plob::Watch), 4936u);
  // The physics sees it from its second query.
  m_pPlob->m_uRuvaUtilityStatus = Plob::kUtilityStatusSwitchedOn;
  // The query itself moves the status on: asked just after switching on it answers none, and asked
  // again it names the watch. An extra call, even in a check, would change the next answer.
  EXPECT_EQ(m_pPlob->GetCurrentActiveRuvaUtility(), (uint32_t)Plob::NoRuvaUtility);
  EXPECT_EQ(m_pPlob->GetCurrentActiveRuvaUtility(), (uint32_t)Plob::Watch);
  // Used up: switched off, with its off sound, back to normal speed.
  m_pPlob->m_uRuvaUtilityLeft[Plob::Watch] = 20;
  // The path is fetched before the log is captured, because SoundPath plays the sound itself.
  const std::string off = SoundPath(140);
  ASSERT_FALSE(off.empty());
  const std::string log = Logged([&] { Update(); });
  EXPECT_EQ(m_pPlob->GetRuvaUtilityTimeRemaining(Plob::Watch), 0u);
  EXPECT_EQ(m_pPlob->m_uStateStep, Plob::kUtilityStepOff);
  EXPECT_NE(log.find(off), std::string::npos);
  EXPECT_EQ(m_Neighbours.m_SlowMo, (std::vector<bool>{true, false}));
  // Nothing left: fire does not switch it on again.
  Fire();
  EXPECT_EQ(m_pPlob->m_uStateStep, Plob::kUtilityStepOff);
}

TEST_F(PlobInShotTest, OffSoundOnlyForAUtilityThatRan) {
  struct Case {
    uint32_t utility, offSound;
  };
  for (const Case& c : {Case{Plob::Watch, 140}, Case{Plob::ReverseGravity, 142}, Case{Plob::HeavyBall, 145},
                        Case{Plob::RubberBall, 151}}) {
    SCOPED_TRACE(c.utility);
    const std::string off = SoundPath(c.offSound);
    ASSERT_FALSE(off.empty());
    m_pPlob->m_eRuvaUtility = c.utility;
    // Step 0 stands for a utility that was never switched on. Switching it off is silent but still
    // leaves the step at off.
    m_pPlob->m_uStateStep = 0;
    std::string log = Logged([&] { m_pPlob->SetRuvaUtilityActivity(false, false); });
    EXPECT_EQ(log.find(off), std::string::npos);
    EXPECT_EQ(m_pPlob->m_uStateStep, Plob::kUtilityStepOff);
    // Now it has been on, so the same call to switch it off must be heard.
    m_pPlob->SetRuvaUtilityActivity(true, false);
    log = Logged([&] { m_pPlob->SetRuvaUtilityActivity(false, false); });
    EXPECT_NE(log.find(off), std::string::npos);
  }
}

// Each case switches one utility on, compares the ball's factors, then leaves InShot without
// switching it off, so the restoring has to come from the change of state.
TEST_F(PlobInShotTest, UtilitiesSetTheBallsFactorsAndLeavingTheStateRestoresThem) {
  RuvaClubs::Tunables& t = Tunables();
  t.m_fUtilityHeavyBall = 3.0f;
  t.m_fUtilityHeavyBallAirResistence = 0.5f;
  t.m_fUtilityReverseGravity = -1.0f;
  t.m_fUtilityRubberBallRestitution = 0.9f;
  t.m_fUtilityParachuteGravity = 0.2f;
  t.m_fUtilityParachuteRestitution = 0.3f;
  t.m_fUtilityParachuteAirResistence = 4.0f;
  // "Normal" is the restitution the ball's record gives it, not 1.
  ASSERT_TRUE(m_pBall->GetWeaponData());
  const float own = m_pBall->GetWeaponData()->m_round.fRestitution;
  // If the ball's own restitution were 1, a reset to a plain 1 could not be told from a true
  // restore.
  ASSERT_NE(own, 1.0f);
  struct Case {
    uint32_t utility;
    float gravity, restitution, air;
    // The two bounds allow for a choice of sounds: the heavy ball may take 146 or 147, while equal
    // bounds pin a single value.
    int32_t forcedLow, forcedHigh;
  };
  const Case cases[] = {
      {Plob::HeavyBall, 3.0f, own, 0.5f, 146, 147},   {Plob::ReverseGravity, -1.0f, own, 1.0f, -1, -1},
      {Plob::RubberBall, 1.0f, 0.9f, 1.0f, 150, 150}, {Plob::Parachute, 0.2f, 0.3f, 4.0f, -1, -1},
      {Plob::Watch, 1.0f, own, 1.0f, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utility);
    // The previous case ended in Idle, so the flight state is entered again before the next
    // utility is chosen.
    m_pPlob->ChangePlobState(Plob::InShot);
    m_pPlob->m_eRuvaUtility = c.utility;
    // A surface is planted here and again before leaving the state, since switching on and leaving
    // must each clear it.
    m_pBall->m_iLastSurface = 2;
    m_pPlob->SetRuvaUtilityActivity(true, false);
    EXPECT_EQ(m_pBall->m_fGravityFactor, c.gravity);
    EXPECT_EQ(m_pBall->m_fRestitution, c.restitution);
    EXPECT_EQ(m_pBall->m_fAirResistanceFactor, c.air);
    EXPECT_GE(m_pBall->m_iForcedBounceSound, c.forcedLow);
    EXPECT_LE(m_pBall->m_iForcedBounceSound, c.forcedHigh);
    EXPECT_EQ(m_pBall->m_iLastSurface, ProjectileRound::kNoSurface);
    m_pBall->m_iLastSurface = 2;
    m_pPlob->ChangePlobState(Plob::Idle);
    EXPECT_EQ(m_pBall->m_fGravityFactor, 1.0f);
    EXPECT_EQ(m_pBall->m_fRestitution, own);
    EXPECT_EQ(m_pBall->m_fAirResistanceFactor, 1.0f);
    EXPECT_EQ(m_pBall->m_iForcedBounceSound, ProjectileRound::kNoForcedSound);
    EXPECT_EQ(m_pBall->m_iLastSurface, ProjectileRound::kNoSurface);
    EXPECT_EQ(m_pPlob->m_uRuvaUtilityStatus, Plob::kUtilityStatusNone);
  }
}

TEST_F(PlobInShotTest, AllowancesComeFromTheTunablesAndLockedUtilitiesBecomeNone) {
  struct Case {
    float seconds;
    uint32_t ms;
  };
  // Seconds become whole milliseconds, held within the range of a uint32_t: 2.5 gives 2500, -1
  // gives 0, and 5.0e6 would be 5000000000, above 4294967295, so it stops at the maximum.
  for (const Case& c : {Case{10.0f, 10000}, Case{2.5f, 2500}, Case{-1.0f, 0}, Case{5.0e6f, UINT32_MAX}}) {
    SCOPED_TRACE(c.seconds);
    Tunables().m_fUtilityTimeWatch = c.seconds;
    Tunables().m_fUtilityTimeRubberBall = c.seconds;
    Tunables().m_uUtilityShotsBlastShot = 4;
    m_pPlob->SetupRuvaUtilityTimers();
    EXPECT_EQ(m_pPlob->GetRuvaUtilityTimeRemaining(Plob::Watch), c.ms);
    EXPECT_EQ(m_pPlob->GetRuvaUtilityTimeRemaining(Plob::RubberBall), c.ms);
    EXPECT_EQ(m_pPlob->GetRuvaUtilityTimeRemaining(Plob::BlastShot), 4u);
  }
  // No shop item sells the utility in a career game: it is locked.
  EXPECT_EQ(m_pPlob->SetCurrentRuvaUtility(Plob::Watch), (uint32_t)Plob::NoRuvaUtility);
  EXPECT_EQ(m_pPlob->GetCurrentRuvaUtility(), (uint32_t)Plob::NoRuvaUtility);
  // The last case left the watch its full allowance, so this 0 comes from having no utility
  // chosen, not from an empty store.
  EXPECT_EQ(m_pPlob->GetRuvaUtilityTimeRemaining(), 0u);
  Fire();
  // With no utility chosen a fire press leaves the step at 0, neither running nor off.
  EXPECT_EQ(m_pPlob->m_uStateStep, 0u);
}

TEST_F(PlobInShotTest, FlightFieldsSurviveTheSnapshotAndABadStatusIsRefused) {
  // These fractions have exact float values, so the copies can be compared with ==. The negative
  // ones also show that the sign is kept.
  m_pPlob->m_fAftertouchDecay = 0.25f;
  m_pPlob->m_fMouseDragPrev = -0.5f;
  m_pPlob->m_iMouseXPrev = -300;
  // Each slot gets its own number, so an array stored one place out would show: slot 5 must come
  // back as 1005.
  for (uint32_t i = 0; i < Plob::kNumRuvaUtilities; ++i) m_pPlob->m_uRuvaUtilityLeft[i] = 1000u + i;
  m_pPlob->m_uRuvaUtilityStatus = Plob::kUtilityStatusRunning;
  m_pPlob->m_uRuvaUtilityStartTime = 777;
  std::vector<uint8_t> bytes(Plob::kDataSize);
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  // Writing and reading must both cover exactly kDataSize bytes, so a field added to one side
  // alone is caught here.
  ASSERT_EQ(m_pPlob->SnapshotTo(out), Plob::kDataSize);
  ZymPtr<Plob> copy = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(copy);
  SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), true);
  EXPECT_EQ(copy->RestoreFrom(in), Plob::kDataSize);
  ASSERT_FALSE(in.IsFailed());
  EXPECT_EQ(copy->m_fAftertouchDecay, 0.25f);
  EXPECT_EQ(copy->m_fMouseDragPrev, -0.5f);
  EXPECT_EQ(copy->m_iMouseXPrev, -300);
  EXPECT_EQ(copy->m_uRuvaUtilityLeft[5], 1005u);
  EXPECT_EQ(copy->m_uRuvaUtilityStatus, Plob::kUtilityStatusRunning);
  EXPECT_EQ(copy->m_uRuvaUtilityStartTime, 777u);
  // A status beyond "ending" fails the reader and changes nothing.
  m_pPlob->m_uRuvaUtilityStatus = 9;
  // The same buffer is written over, so this snapshot differs from the good one just in its
  // status.
  SnapshotWriter bad(bytes.data(), (uint32_t)bytes.size());
  m_pPlob->SnapshotTo(bad);
  // The copy's status is set to 0 first, to tell a refused restore from one that wrote 9 or kept
  // the earlier running status.
  copy->m_uRuvaUtilityStatus = 0;
  SnapshotReader badIn(bytes.data(), (uint32_t)bytes.size(), true);
  Logged([&] { copy->RestoreFrom(badIn); });
  EXPECT_TRUE(badIn.IsFailed());
  EXPECT_EQ(copy->m_uRuvaUtilityStatus, 0u);
}

}  // namespace inshottest
