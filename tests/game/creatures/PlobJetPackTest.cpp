// The jet pack and the parachute: the scheme's fuel and what spends it,
// the thrust ramps and the flight they give a player's creature, the drift
// of the parachute around the wind, its closing, the jump button that fires
// once per change of its state, and the snapshot of their fields.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "ai/api/ComputerPlayerFallback.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "game/creatures/PlobFlightTestSupport.h"
#include "golf/Weapon.h"
#include "hud/api/HudFallback.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/TurnsFallback.h"

namespace {

using flighttest::FlightFixture;

class PlobJetPackTest : public FlightFixture {
 protected:
  // The jet pack chosen and started with the scheme's fuel.
  void OnJetPack(uint8_t schemeFuel) {
    CommonGameData::GetScheme()->SetJetPackFuel(schemeFuel);
    ASSERT_TRUE(m_pPlob->SelectWeaponUtility(Plob::kUtilityJetPack));
    Airborne(m_fGroundY + 30.0f);
    ASSERT_TRUE(m_pPlob->StartUsingJetPack());
    ASSERT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnJetPack);
  }
};

TEST_F(PlobJetPackTest, FuelRunsOutOnlyWhenTheSchemeGivesSome) {
  struct Case {
    uint8_t schemeFuel;
    int32_t fuel;
    uint32_t held;
    // Updates of holding up; whether the jet pack stops on the next.
    uint32_t updates;
    bool bStops;
  };
  for (const Case& c :
       {Case{0, 255, Plob::kPadUp, 400, false}, Case{20, 20, Plob::kPadUp, 20, true}, Case{20, 20, 0, 40, false}}) {
    SCOPED_TRACE(testing::Message() << (int)c.schemeFuel << " " << c.held);
    OnJetPack(c.schemeFuel);
    EXPECT_EQ(m_pPlob->GetJetFuel(), c.fuel);
    EXPECT_EQ(m_pPlob->m_fGravityFactor, Plob::kJetGravity);
    EXPECT_EQ(m_Team.m_Taken, (std::vector<uint32_t>{Plob::kUtilityJetPack}));
    for (uint32_t i = 0; i < c.updates; ++i) {
      Step(c.held);
      ASSERT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnJetPack) << i;
      if (c.held && i < 20) {
        EXPECT_EQ(m_pPlob->GetJetFuel(), c.fuel == 255 ? 255 : c.fuel - 1 - (int32_t)i);
      }
    }
    Step(c.held);
    EXPECT_EQ(m_pPlob->m_eState, c.bStops ? (uint32_t)Plob::Falling : (uint32_t)Plob::OnJetPack);
    if (c.bStops) {
      // Stopped: full gravity again and the fuel back at the scheme's.
      EXPECT_EQ(m_pPlob->m_fGravityFactor, 1.0f);
      EXPECT_EQ(m_pPlob->GetJetFuel(), 20);
      EXPECT_FALSE(m_pPlobs->IsNumberSpritesShown());
    } else {
      EXPECT_EQ(m_pPlob->GetJetFuel(), c.fuel);
      m_pPlob->StopUsingJetPack();
    }
    m_Team.m_Taken.clear();
  }
}

TEST_F(PlobJetPackTest, SidewaysThrustRampsToEightAndOnlyFullThrustSpendsFuel) {
  struct Case {
    uint32_t held;
    float full;
  };
  for (const Case& c : {Case{Plob::kPadLeft, -8.0f}, Case{Plob::kPadRight, 8.0f}}) {
    SCOPED_TRACE(c.held);
    OnJetPack(20);
    for (uint32_t i = 0; i < 24; ++i) Step(c.held);
    EXPECT_GT(m_pPlob->m_fJetThrustX * c.full, 0.0f);
    EXPECT_LT(std::fabs(m_pPlob->m_fJetThrustX), 8.0f);
    EXPECT_EQ(m_pPlob->GetJetFuel(), 20);
    Step(c.held);
    EXPECT_EQ(m_pPlob->m_fJetThrustX, c.full);
    EXPECT_EQ(m_pPlob->GetJetFuel(), 19);
    Step(c.held);
    Step(c.held);
    EXPECT_EQ(m_pPlob->m_fJetThrustX, c.full);
    EXPECT_EQ(m_pPlob->GetJetFuel(), 17);
    // Let go: no thrust at once.
    Step(0);
    EXPECT_EQ(m_pPlob->m_fJetThrustX, 0.0f);
    EXPECT_EQ(m_pPlob->GetJetFuel(), 17);
    m_pPlob->StopUsingJetPack();
  }
}

TEST_F(PlobJetPackTest, UpThrustStartsAtNinePointSixAndRisesToTwelve) {
  OnJetPack(0);
  const float expected[] = {9.6f, 11.2f, 12.0f, 12.0f};
  for (float y : expected) {
    Step(Plob::kPadUp);
    EXPECT_FLOAT_EQ(m_pPlob->m_fJetThrustY, y);
  }
  Step(0);
  EXPECT_EQ(m_pPlob->m_fJetThrustY, 0.0f);
  Step(Plob::kPadUp);
  EXPECT_EQ(m_pPlob->m_fJetThrustY, 9.6f);
}

TEST_F(PlobJetPackTest, ThrustFliesAPlayersCreature) {
  // By buttons held: the flight worked out here from the rules: each step
  // the body falls under the jet pack's gravity (0.6 of 200) and moves,
  // then the thrust the buttons ramp up pushes it by 20 units a second
  // squared per unit of thrust, up to 30 units a second on each axis.
  struct Case {
    const char* what;
    uint32_t held;
    uint32_t steps;
  } cases[] = {
      {"up", Plob::kPadUp, 60},     {"right", Plob::kPadRight, 40},
      {"left", Plob::kPadLeft, 40}, {"up and right", Plob::kPadUp | Plob::kPadRight, 60},
      {"nothing", 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnJetPack(0);
    m_pPlob->SetVelocity(0.0f, 0.0f, false);
    const XVector3 start = m_pPlob->GetPosition();
    double x = start.x, y = start.y, vx = 0.0, vy = 0.0, tx = 0.0, ty = 0.0;
    double topY = y;
    for (uint32_t i = 0; i < c.steps; ++i) {
      m_uTime += 16;
      m_pPlob->m_Pad.m_uHeld = c.held;
      m_pPlob->m_Pad.m_uPressed = 0;
      vistest::Logged([&] { m_pPlob->LogicUpdate(m_uTime); });
      ASSERT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnJetPack) << i;
      vy += -200.0 * 0.6 * 0.016;
      x += vx * 0.016;
      y += vy * 0.016;
      topY = std::max(topY, y);
      if (c.held & Plob::kPadUp) ty = ty < 8.0 ? 9.6 : std::min(ty + 1.6, 12.0);
      if (c.held & Plob::kPadRight) tx = std::min(tx + 0.32, 8.0);
      if (c.held & Plob::kPadLeft) tx = std::max(tx - 0.32, -8.0);
      if (tx > 0.0 && vx < 30.0) vx = std::min(vx + tx * 20.0 * 0.016, 30.0);
      if (tx < 0.0 && vx > -30.0) vx = std::max(vx + tx * 20.0 * 0.016, -30.0);
      if (ty > 0.0 && vy < 30.0) vy = std::min(vy + ty * 20.0 * 0.016, 30.0);
    }
    const XVector3 end = m_pPlob->GetPosition();
    EXPECT_NEAR(end.x, x, 0.05);
    EXPECT_NEAR(m_pPlob->GetVelocity().x, vx, 0.01);
    if (c.held & Plob::kPadUp) {
      // Risen well clear, at the top speed.
      EXPECT_GT(end.y, start.y + 20.0f);
      EXPECT_NEAR(end.y, y, 0.05);
      EXPECT_NEAR(m_pPlob->GetVelocity().y, 30.0f, 0.01);
    } else {
      // Without up it falls as without thrust.
      EXPECT_NEAR(end.y, std::max(y, (double)StandingY()), 0.3);
    }
    if (c.held & (Plob::kPadLeft | Plob::kPadRight)) {
      EXPECT_GT(std::fabs(end.x - start.x), 10.0f);
    } else {
      EXPECT_EQ(end.x, start.x);
    }
    m_pPlob->StopUsingJetPack();
    m_pPlob->SetPosition(40.0f, StandingY(), true);
    m_pPlob->SetVelocity(0.0f, 0.0f, false);
  }
}

TEST_F(PlobJetPackTest, TheFuelShowsAboveTheCreatureFromNinetyNineDown) {
  for (uint8_t fuel : {uint8_t{99}, uint8_t{100}}) {
    SCOPED_TRACE((int)fuel);
    OnJetPack(fuel);
    Step(0);
    EXPECT_EQ(m_pPlobs->IsNumberSpritesShown(), fuel <= 99);
    m_pPlob->StopUsingJetPack();
  }
}

TEST_F(PlobJetPackTest, TheParachuteHoldsTheSpeedWithinTwelveOfTheWindDrift) {
  struct Case {
    float wind, vx, expected;
  };
  const Case cases[] = {
      {0.0f, 40.0f, 12.0f}, {0.0f, -40.0f, -12.0f}, {1.0f, 40.0f, 27.0f},
      {1.0f, 0.0f, 3.0f},   {-1.0f, 0.0f, -3.0f},   {-1.0f, -40.0f, -27.0f},
      {0.5f, 10.0f, 10.0f}, {0.5f, -10.0f, -4.5f},  {-0.5f, -19.0f, -19.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wind << " " << c.vx);
    ASSERT_TRUE(m_pPlob->SelectWeaponUtility(Plob::kUtilityParachute));
    Airborne(m_fGroundY + 40.0f);
    m_pPlob->StartUsingParachute();
    ASSERT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnParachute);
    EXPECT_EQ(m_pPlob->m_fGravityFactor, Plob::kParachuteGravity);
    EXPECT_EQ(m_pPlob->m_fWindFactor, Plob::kParachuteWindFactor);
    m_Wind.m_fWind = c.wind;
    m_pPlob->SetVelocity(XVector3{c.vx, -2.0f, 0.0f}, false);
    // It moved since the last step.
    m_pPlob->m_vPrevPosition = m_pPlob->GetPosition();
    m_pPlob->m_vPrevPosition.y += 0.1f;
    Step(0);
    ASSERT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnParachute);
    EXPECT_FLOAT_EQ(m_pPlob->GetVelocity().x, c.expected);
    EXPECT_EQ(m_pPlob->GetVelocity().y, -2.0f);
    m_pPlob->StopUsingParachute(true);
  }
}

TEST_F(PlobJetPackTest, TheParachuteOpensSlowlyAndClosesWhenTheCreatureLandsOrStalls) {
  // Landed, stalled or bounced back up, the creature is put down: closed,
  // it stands; one stalled or bounced in the air then falls by its own
  // footing.
  struct Case {
    bool bOnGround;
    bool bRising;
    uint32_t after;
  };
  for (const Case& c :
       {Case{true, false, Plob::Idle}, Case{false, false, Plob::Falling}, Case{false, true, Plob::Falling}}) {
    SCOPED_TRACE(testing::Message() << c.bOnGround << " " << c.bRising);
    ASSERT_TRUE(m_pPlob->SelectWeaponUtility(Plob::kUtilityParachute));
    Airborne(m_fGroundY + 40.0f);
    m_pPlob->SetVelocity(XVector3{8.0f, 20.0f, 0.0f}, false);
    m_pPlob->StartUsingParachute();
    // A quarter of the speed, none of it upwards.
    EXPECT_EQ(m_pPlob->GetVelocity().x, 2.0f);
    EXPECT_EQ(m_pPlob->GetVelocity().y, 0.0f);
    if (c.bOnGround) {
      m_pPlob->SetPosition(40.0f, StandingY(), true);
      m_pPlob->m_uFlags |= Plob::kFlagOnGround;
    }
    // Not moved since the last step, or risen since it: nothing but a
    // bounce off the ground lifts a creature under its canopy.
    m_pPlob->m_vPrevPosition = m_pPlob->GetPosition();
    if (c.bRising) {
      m_pPlob->m_vPrevPosition.y -= 0.1f;
      m_pPlob->m_vPrevPosition.x -= 0.1f;
    }
    Step(0);
    EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnParachute);
    EXPECT_TRUE(m_pPlob->m_uFlags & Plob::kFlagParachuteClosing);
    EXPECT_EQ(m_pPlob->m_fGravityFactor, 1.0f);
    EXPECT_EQ(m_pPlob->m_fWindFactor, 0.0f);
    // Without a held parachute playing its closing clip it is closed at
    // the next update.
    m_pPlob->UpdateState(m_uTime += 16);
    EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::Idle);
    m_pPlob->UpdateState(m_uTime += 16);
    EXPECT_EQ(m_pPlob->m_eState, c.after);
    EXPECT_FALSE(m_pPlob->m_uFlags & Plob::kFlagParachuteClosing);
  }
}

TEST_F(PlobJetPackTest, TheFireButtonOnTheParachuteClosesItAndStopsTheAutomaticOpening) {
  ASSERT_TRUE(m_pPlob->SelectWeaponUtility(Plob::kUtilityParachute));
  Airborne(m_fGroundY + 40.0f);
  // In the air the fire button opens it.
  m_pPlob->m_Pad.m_uHeld = Plob::kPadFire;
  EXPECT_TRUE(m_pPlob->HandleInput_FireButton_Utility_Parachute());
  EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnParachute);
  EXPECT_TRUE(m_pPlob->HandleInput_FireButton_Utility_Parachute());
  EXPECT_TRUE(m_pPlob->m_uFlags & Plob::kFlagParachuteClosing);
  EXPECT_TRUE(m_pPlob->m_uFlags & Plob::kFlagParachuteManual);
  m_pPlob->m_Pad.m_uHeld = 0;
  EXPECT_FALSE(m_pPlob->HandleInput_FireButton_Utility_Parachute());
}

// The jump button fires the held weapon from the jet pack or the parachute
// when it goes down, not again while it stays down.
TEST_F(PlobJetPackTest, TheJumpButtonFiresOncePerPress) {
  Weapon* pWeapon = m_pWeapons->GetWeapon();
  ASSERT_TRUE(pWeapon);
  struct Case {
    uint32_t utility, state;
  };
  for (const Case& c :
       {Case{Plob::kUtilityJetPack, Plob::OnJetPack}, Case{Plob::kUtilityParachute, Plob::OnParachute}}) {
    SCOPED_TRACE(c.utility);
    ASSERT_TRUE(m_pPlob->SelectWeaponUtility(c.utility));
    Airborne(m_fGroundY + 60.0f);
    if (c.utility == Plob::kUtilityJetPack)
      ASSERT_TRUE(m_pPlob->StartUsingJetPack());
    else
      m_pPlob->StartUsingParachute();
    // The Dynamite, usable in flight, is only pending on the utility.
    ASSERT_TRUE(m_pPlob->SelectWeaponUtility(5));
    ASSERT_EQ(m_pPlob->m_eState, c.state);
    const uint32_t jumps[] = {1, 1, 1, 0, 0, 1, 0};
    std::vector<bool> fired;
    for (uint32_t down : jumps) {
      // The held Dynamite ready again, its firing mark cleared.
      pWeapon->Initialize();
      m_pWeapons->SelectWeapon(5);
      m_pPlob->m_vPrevPosition = m_pPlob->GetPosition();
      m_pPlob->m_vPrevPosition.y += 0.1f;
      Step(down ? Plob::kPadJump : 0);
      ASSERT_EQ(m_pPlob->m_eState, c.state);
      fired.push_back(pWeapon->IsFiringFromUtility());
    }
    EXPECT_EQ(fired, (std::vector<bool>{true, false, false, false, false, true, false}));
    m_pPlob->CancelCurrentUtility(Plob::kNone);
  }
}

// A computer team with a planned path of chunk centres, top last.
class PathPlanner : public TurnsFallback, public ComputerPlayerFallback {
 public:
  std::vector<XVector3> m_Path;
  bool IsAITeam(uint32_t) override { return true; }
  uint32_t GetAIPathChunkCount() override { return (uint32_t)m_Path.size(); }
  XVector3 GetAIPathTopChunkCentre() override { return m_Path.back(); }
  void PopAIPathChunk() override { m_Path.pop_back(); }
};

TEST_F(PlobJetPackTest, TheComputerFliesItsPathChunkByChunk) {
  PathPlanner planner;
  ScopedGameInterface<ITurns> useTurns(g_Turns, &planner);
  ScopedGameInterface<IComputerPlayer> useComputer(g_ComputerPlayer, &planner);
  OnJetPack(0);
  EXPECT_EQ(m_pPlob->m_fJetWobble, 0.0f);
  const XVector3 at = m_pPlob->GetPosition();
  struct Leg {
    // The chunks left (top last), the velocity and facing it gives.
    std::vector<XVector3> path;
    float vx, vy;
    uint32_t facing;
    float wobble;
  };
  const Leg legs[] = {
      // The top chunk is reached (within 0.48): the next is taken at once.
      {{{at.x - 50.0f, at.y, 0.0f}, {at.x + 20.0f, at.y - 9.0f, 0.0f}, {at.x + 0.4f, at.y - 0.4f, 0.0f}},
       30.0f,
       -30.0f,
       1,
       0.8f * 0.0f},
      {{{at.x - 60.0f, at.y + 5.0f, 0.0f}, {at.x - 20.0f, at.y + 0.3f, 0.0f}, {at.x - 1.0f, at.y, 0.0f}},
       -30.0f,
       0.0f,
       0,
       1.0f},
  };
  for (const Leg& leg : legs) {
    planner.m_Path = leg.path;
    m_pPlob->SetPosition(at.x, at.y, true);
    Step(0);
    ASSERT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnJetPack);
    EXPECT_EQ(m_pPlob->GetVelocity().x, leg.vx);
    EXPECT_EQ(m_pPlob->GetVelocity().y, leg.vy);
    EXPECT_EQ(m_pPlob->m_eFacing, leg.facing);
    EXPECT_EQ(m_pPlob->m_fGravityFactor, 0.0f);
    EXPECT_FLOAT_EQ(m_pPlob->m_fJetWobble, leg.wobble);
  }
  // The path done: full gravity, flown by nothing.
  planner.m_Path = {{at.x, at.y, 0.0f}};
  m_pPlob->SetPosition(at.x, at.y, true);
  Step(0);
  EXPECT_TRUE(planner.m_Path.empty());
  EXPECT_EQ(m_pPlob->m_fGravityFactor, 1.0f);
}

// A weapons panel of six entries: (id, usable on the jet pack).
class Panel : public HudFallback {
 public:
  std::vector<std::pair<uint32_t, bool>> m_Entries = {{5, true},  {40, true}, {45, true},
                                                      {7, false}, {20, true}, {0, true}};
  int32_t GetPanelIndexOfWeapon(uint32_t id) override {
    for (uint32_t i = 0; i < m_Entries.size(); ++i)
      if (m_Entries[i].first == id) return (int32_t)i;
    return -1;
  }
  bool GetPanelEntry(uint32_t index, uint32_t& id, bool& bJetpack) override {
    if (index >= m_Entries.size()) {
      id = Plob::kNone;
      bJetpack = false;
      return true;
    }
    id = m_Entries[index].first;
    bJetpack = m_Entries[index].second;
    return true;
  }
};

TEST_F(PlobJetPackTest, TheNextWeaponButtonStepsToTheNextWeaponUsableInFlight) {
  Panel panel;
  ScopedGameInterface<IHud> use(g_Hud, &panel);
  // The Holy Hand Grenade (20) has no ammunition; 7 cannot fly; the jet
  // pack and the parachute are passed over.
  m_Team.m_Ammo[7] = 10;
  OnJetPack(0);
  ASSERT_TRUE(m_pPlob->SelectWeaponUtility(5));
  m_pPlob->m_uTime = m_uTime += 16;
  m_pPlob->m_Pad.m_uHeld = 0;
  m_pPlob->m_Pad.m_uPressed = Plob::kPadNextWeapon;
  m_pPlob->HandleInput();
  EXPECT_EQ(m_pPlobs->GetPendingWeaponUtility(), 0);
  EXPECT_EQ(m_pPlob->m_uWeapon, 0u);
  EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::OnJetPack);
  EXPECT_EQ(m_pPlob->m_uUtility, Plob::kUtilityJetPack);
}

// The wobble's noise: even in its argument, within -1..1, and smooth: it
// meets the value of each whole number and leaves it flat, so the blend
// from one whole number to the next has no jumps.
TEST(PlobJetPackWobbleTest, TheNoiseIsEvenBoundedAndSmooth) {
  float previous = Plob::WobbleNoise(0.0f);
  for (int32_t i = 1; i <= 4000; ++i) {
    const float u = (float)i * 0.005f;
    const float n = Plob::WobbleNoise(u);
    ASSERT_LE(std::fabs(n), 1.0f) << u;
    ASSERT_EQ(Plob::WobbleNoise(-u), n) << u;
    // One step of 0.005 moves it by far less than the values' spread.
    ASSERT_LT(std::fabs(n - previous), 0.05f) << u;
    previous = n;
  }
  for (float k : {1.0f, 2.0f, 7.0f}) {
    SCOPED_TRACE(k);
    // Flat at the whole number: a small step either side changes little.
    const float at = Plob::WobbleNoise(k);
    EXPECT_NEAR(Plob::WobbleNoise(k + 0.01f), at, 1e-3f);
    EXPECT_NEAR(Plob::WobbleNoise(k - 0.01f), at, 1e-3f);
  }
  // Without amplitude nothing wobbles; the offsets scale with it.
  float x = 1.0f, y = 1.0f;
  Plob::JetpackWobbleAt(12.345f, 0.0f, x, y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  float x2 = 0.0f, y2 = 0.0f;
  Plob::JetpackWobbleAt(12.345f, 1.0f, x, y);
  Plob::JetpackWobbleAt(12.345f, 0.5f, x2, y2);
  EXPECT_FLOAT_EQ(x2, 0.5f * x);
  EXPECT_FLOAT_EQ(y2, 0.5f * y);
  EXPECT_LE(std::fabs(x), 4.5f);
  EXPECT_LE(std::fabs(y), 6.0f);
}

TEST_F(PlobJetPackTest, FlightFieldsRoundTripAndBadOnesAreRefused) {
  m_pPlob->m_iRopeShotsLeft = 3;
  m_pPlob->m_fJetThrustX = -7.68f;
  m_pPlob->m_fJetThrustY = 11.2f;
  m_pPlob->m_iJetFuel = 42;
  m_pPlob->m_fJetWobble = 0.64f;
  std::vector<uint8_t> bytes(m_pPlob->GetDataSize());
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  ASSERT_EQ(m_pPlob->SnapshotTo(out), m_pPlob->GetDataSize());
  ZymPtr<Plob> q = ZymCreate<Plob>();
  vistest::Logged([&] { q->Initialize(); });
  {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), true);
    q->RestoreFrom(in);
    ASSERT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(q->m_iRopeShotsLeft, 3);
  EXPECT_EQ(q->m_fJetThrustX, -7.68f);
  EXPECT_EQ(q->m_fJetThrustY, 11.2f);
  EXPECT_EQ(q->m_iJetFuel, 42);
  EXPECT_EQ(q->m_fJetWobble, 0.64f);
  // Each field damaged in turn fails the reader and changes nothing.
  struct Bad {
    const char* what;
    void (*damage)(Plob*);
  };
  const Bad bads[] = {
      {"rope shots below 0", [](Plob* p) { p->m_iRopeShotsLeft = -1; }},
      {"rope shots beyond unlimited", [](Plob* p) { p->m_iRopeShotsLeft = 1000; }},
      {"thrust x beyond 8", [](Plob* p) { p->m_fJetThrustX = 8.5f; }},
      {"thrust y below 0", [](Plob* p) { p->m_fJetThrustY = -1.0f; }},
      {"thrust y not a number", [](Plob* p) { p->m_fJetThrustY = std::nanf(""); }},
      {"fuel beyond 255", [](Plob* p) { p->m_iJetFuel = 256; }},
      {"fuel below 0", [](Plob* p) { p->m_iJetFuel = -3; }},
      {"wobble above 1", [](Plob* p) { p->m_fJetWobble = 1.5f; }},
  };
  for (const Bad& b : bads) {
    SCOPED_TRACE(b.what);
    ZymPtr<Plob> r = ZymCreate<Plob>();
    vistest::Logged([&] { r->Initialize(); });
    r->m_iRopeShotsLeft = 3;
    r->m_fJetThrustX = r->m_fJetThrustY = 0.0f;
    r->m_iJetFuel = 42;
    r->m_fJetWobble = 0.5f;
    b.damage(r.Get());
    std::vector<uint8_t> damaged(r->GetDataSize());
    SnapshotWriter w(damaged.data(), (uint32_t)damaged.size());
    r->SnapshotTo(w);
    SnapshotReader in(damaged.data(), (uint32_t)damaged.size(), true);
    vistest::Logged([&] { q->RestoreFrom(in); });
    EXPECT_TRUE(in.IsFailed());
    EXPECT_EQ(q->m_iJetFuel, 42);
    EXPECT_EQ(q->m_iRopeShotsLeft, 3);
    r->CleanUp();
  }
  q->CleanUp();
}

}  // namespace
