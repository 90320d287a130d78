// A computer creature's turn as the turn logic starts and ends it through
// the computer player's turn service: in a battle a plan starts and the
// turn's end abandons it; in a golf game the golfer's plan searches its
// shot, answers the hot-seat banner and swings through the pad.
#include <gtest/gtest.h>
#include <string>

#include "XApp/TaskManager.h"
#include "ai/AICommands.h"
#include "ai/AIMan.h"
#include "ai/ComputerPlayerService.h"
#include "ai/ShotMan.h"
#include "game/base/ScopedGameInterface.h"
#include "game/creatures/CreatureWorldTestSupport.h"
#include "input/PlayerMan.h"
#include "input/ReplayMan.h"
#include "turns/GameKind.h"
#include "turns/TurnLogic.h"
#include "turns/api/TurnsFallback.h"

namespace {

// Every team is the computer's but the person's, when one is named.
class ComputerTeams : public TurnsFallback {
 public:
  static constexpr uint32_t kNoPerson = 0xFFFFFFFFu;
  uint32_t m_uPersonTeam = kNoPerson;
  bool IsAITeam(uint32_t team) override { return team != m_uPersonTeam; }
};

class ComputerTurnTest : public creaturetest::CreatureWorldFixture {
 protected:
  void SetUp() override {
    SetUpWorld({}, true);
    m_uSavedLogicPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    m_pPlob = Standing(40.0f, Plob::Idle);
    ASSERT_NE(m_pPlob, nullptr);
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pPlob));
    m_pTurn = ZymCreate<TurnLogic>();
    m_pMan = ZymCreate<AIMan>();
  }
  void TearDown() override {
    m_pMan = nullptr;
    m_pTurn = nullptr;
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedLogicPhase;
    CreatureWorldFixture::TearDown();
  }
  void SetSchemeGameType(uint32_t type) {
    m_pScheme->SetGameType((unsigned char)type);
    CommonGameData::SetScheme(m_pScheme.Get());
  }

  ComputerTeams m_Teams;
  ScopedGameInterface<ITurns> m_UseTeams{g_Turns, &m_Teams};
  Plob* m_pPlob = nullptr;
  ZymPtr<TurnLogic> m_pTurn;
  ZymPtr<AIMan> m_pMan;
  uint32_t m_uSavedLogicPhase = 0;
};

TEST_F(ComputerTurnTest, ABattleTurnStartsAPlanAndItsEndAbandonsIt) {
  SetSchemeGameType(0);
  ASSERT_TRUE(m_pPlob->IsAI());
  m_pTurn->m_eMainState = TurnLogic::HotSeat;
  ComputerPlayerService::Instance().StartComputerPlayer(m_pPlob);
  AIProcessor& proc = m_pMan->GetProcessor();
  ASSERT_EQ(proc.m_Stack.size(), 4u);
  EXPECT_EQ(proc.m_Stack.top(), (uint32_t)THINK_CRATE_SEARCH);
  ComputerPlayerService::Instance().EndComputerPlayerTurn(m_pPlob);
  EXPECT_TRUE(proc.m_Stack.empty());
  EXPECT_EQ(proc.m_iPreviousCommand, -1);
  EXPECT_EQ(m_pTurn->m_eMainState, (uint32_t)TurnLogic::HotSeat);
}

TEST_F(ComputerTurnTest, AGolfTurnSearchesThenSwingsThroughThePadAtThePlannedPower) {
  SetSchemeGameType(GameKind::kGolfSchemeType);
  m_pTurn->m_eMainState = TurnLogic::HotSeat;
  m_pPlob->m_fAimAngle = 33.0f;
  ComputerPlayerService::Instance().StartComputerPlayer(m_pPlob);
  AIProcessor& proc = m_pMan->GetProcessor();
  ASSERT_EQ(proc.m_Stack.size(), 5u);
  EXPECT_EQ(proc.m_Stack.top(), (uint32_t)WAIT_PLOB_IDLE);
  EXPECT_EQ(proc.m_Stack.top(-1), (uint32_t)THINK_RUVA_SHOT_SEARCH);
  // The standing creature ends the wait at once. Without a weapon manager
  // no candidate flies: the search ends with the
  // swing at the creature's own aim and half the bar. The hot-seat banner
  // is then answered with fire, pressed and let go; the turn goes on.
  bool bPressed = false, bLetGo = false;
  for (uint32_t step = 0; step < 40 && proc.m_Stack.top() != (uint32_t)SHOT_RUVA_STROKE; ++step) {
    vistest::Logged([&] { m_pMan->LogicUpdate(0); });
    const bool bFire = (proc.m_Pad.m_uButtons & VPadStatus::kCross) != 0;
    if (bFire) bPressed = true;
    if (bPressed && !bFire) bLetGo = true;
  }
  ASSERT_EQ(proc.m_Stack.top(), (uint32_t)SHOT_RUVA_STROKE);
  EXPECT_TRUE(bPressed);
  EXPECT_TRUE(bLetGo);
  const Shot& best = ShotMan::GetInstance()->GetBestShot();
  EXPECT_EQ(best.m_iWeapon, 13);
  EXPECT_EQ(best.m_fAim, 33.0f);
  EXPECT_EQ(best.m_fPower, ShotMan::kRuvaShotFallbackPower);
  EXPECT_EQ(m_pTurn->m_eMainState, (uint32_t)TurnLogic::HotSeat);

  // The swing waits for the turn proper, then presses fire at the planned
  // aim, holds it while the bar is below the planned power, lets go at it.
  struct Step {
    uint32_t turn, state;
    float bar;
    bool bFireAfter, bDoneAfter;
  };
  const Step kSteps[] = {
      {TurnLogic::HotSeat, Plob::Idle, 0.0f, false, false},
      {TurnLogic::InTurn, Plob::Idle, 0.0f, true, false},
      {TurnLogic::InTurn, Plob::Idle, 0.0f, true, false},
      {TurnLogic::InTurn, Plob::RuvaPowerBar, 0.2f, true, false},
      {TurnLogic::InTurn, Plob::RuvaPowerBar, 0.49f, true, false},
      {TurnLogic::InTurn, Plob::RuvaPowerBar, 0.51f, false, true},
  };
  m_pPlob->m_fAimAngle = 60.0f;
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.bar);
    m_pTurn->m_eMainState = s.turn;
    m_pPlob->m_eState = s.state;
    m_pPlob->m_fPowerBarLevel = s.bar;
    vistest::Logged([&] { m_pMan->LogicUpdate(0); });
    EXPECT_EQ((proc.m_Pad.m_uButtons & VPadStatus::kCross) != 0, s.bFireAfter);
    EXPECT_EQ(proc.m_Stack.top() == (uint32_t)SHOT_RUVA_WORK_MACHINE, s.bDoneAfter);
  }
  // Then, with no cannon holding the ball, fire stays up while the ball
  // flies.
  for (uint32_t step = 0; step < 3; ++step) {
    vistest::Logged([&] { m_pMan->LogicUpdate(0); });
    EXPECT_EQ(proc.m_Pad.m_uButtons & VPadStatus::kCross, 0u);
    EXPECT_EQ(proc.m_Stack.top(), (uint32_t)SHOT_RUVA_WORK_MACHINE);
  }
  EXPECT_EQ(m_pPlob->m_fAimAngle, 33.0f);
  EXPECT_EQ(m_pTurn->m_eMainState, (uint32_t)TurnLogic::InTurn);
  // The turn's end abandons whatever is left but the working of a machine
  // the ball may still meet, which the golfer's next turn clears.
  ComputerPlayerService::Instance().EndComputerPlayerTurn(m_pPlob);
  ASSERT_EQ(proc.m_Stack.size(), 1u);
  EXPECT_EQ(proc.m_Stack.top(), (uint32_t)SHOT_RUVA_WORK_MACHINE);
  ComputerPlayerService::Instance().StartComputerPlayer(m_pPlob);
  EXPECT_EQ(proc.m_Stack.size(), 5u);
  EXPECT_EQ(proc.m_Stack.top(), (uint32_t)WAIT_PLOB_IDLE);
}

TEST_F(ComputerTurnTest, AGolfStrokeFirstTurnsTheCreatureToTheShotsFacingWithATap) {
  SetSchemeGameType(GameKind::kGolfSchemeType);
  m_pTurn->m_eMainState = TurnLogic::InTurn;
  // Without a weapon manager the search ends with the swing at the
  // creature's own facing (right); the creature then faces left.
  m_pPlob->SetFacing(1, true);
  ComputerPlayerService::Instance().StartComputerPlayer(m_pPlob);
  AIProcessor& proc = m_pMan->GetProcessor();
  for (uint32_t step = 0; step < 40 && proc.m_Stack.top() != (uint32_t)SHOT_RUVA_STROKE; ++step)
    vistest::Logged([&] { m_pMan->LogicUpdate(0); });
  ASSERT_EQ(proc.m_Stack.top(), (uint32_t)SHOT_RUVA_STROKE);
  ASSERT_EQ(ShotMan::GetInstance()->GetBestShot().m_uFacing, 1u);
  m_pPlob->SetFacing(0, true);

  // Right is tapped (pressed a step, let go a step) until the creature
  // turns, let go while it turns; once it faces the shot's way, fire.
  constexpr uint32_t kRight = VPadStatus::kRight, kLeft = VPadStatus::kLeft, kFire = VPadStatus::kCross;
  struct Step {
    uint32_t turn, state, facing, buttonsAfter;
  };
  const Step kSteps[] = {
      {TurnLogic::HotSeat, Plob::Idle, 0, 0},    {TurnLogic::InTurn, Plob::Idle, 0, kRight},
      {TurnLogic::InTurn, Plob::Idle, 0, 0},     {TurnLogic::InTurn, Plob::Idle, 0, kRight},
      {TurnLogic::InTurn, Plob::Turning, 0, 0},  {TurnLogic::InTurn, Plob::Turning, 1, 0},
      {TurnLogic::InTurn, Plob::Idle, 1, kFire},
  };
  for (size_t i = 0; i < sizeof kSteps / sizeof kSteps[0]; ++i) {
    const Step& s = kSteps[i];
    SCOPED_TRACE(i);
    m_pTurn->m_eMainState = s.turn;
    m_pPlob->m_eState = s.state;
    m_pPlob->m_eFacing = s.facing;
    vistest::Logged([&] { m_pMan->LogicUpdate(0); });
    EXPECT_EQ(proc.m_Pad.m_uButtons & (kRight | kLeft | kFire), s.buttonsAfter);
  }
  EXPECT_EQ(proc.m_Stack.top(), (uint32_t)SHOT_RUVA_STROKE);
}

TEST_F(ComputerTurnTest, AGolfStrokeWhosePressNeverStartsTheBarPressesAgain) {
  SetSchemeGameType(GameKind::kGolfSchemeType);
  m_pTurn->m_eMainState = TurnLogic::InTurn;
  ComputerPlayerService::Instance().StartComputerPlayer(m_pPlob);
  AIProcessor& proc = m_pMan->GetProcessor();
  for (uint32_t step = 0; step < 40 && proc.m_Stack.top() != (uint32_t)SHOT_RUVA_STROKE; ++step)
    vistest::Logged([&] { m_pMan->LogicUpdate(0); });
  ASSERT_EQ(proc.m_Stack.top(), (uint32_t)SHOT_RUVA_STROKE);
  m_pPlob->m_eState = Plob::Idle;
  bool bLetGo = false, bPressedAgain = false;
  for (uint32_t step = 0; step < 3 * AIProcessor::kStrokeStartLimitMs / AIProcessor::kStepMs; ++step) {
    const bool bBefore = (proc.m_Pad.m_uButtons & VPadStatus::kCross) != 0;
    vistest::Logged([&] { m_pMan->LogicUpdate(0); });
    const bool bAfter = (proc.m_Pad.m_uButtons & VPadStatus::kCross) != 0;
    if (bBefore && !bAfter) bLetGo = true;
    if (bLetGo && !bBefore && bAfter) bPressedAgain = true;
  }
  EXPECT_TRUE(bLetGo);
  EXPECT_TRUE(bPressedAgain);
  EXPECT_EQ(proc.m_Stack.top(), (uint32_t)SHOT_RUVA_STROKE);
}

// Hot seat with a person: the computer's turn ends with its ball perhaps
// still on its way to a cannon, which it works while its creature is in
// play. Once the person's creature is, the command ends with fire up and
// the processor sends no more pads. A pad it went on sending would reach
// the person's player whenever every player takes the replay's pads (a
// replay of the person's stroke), in place of the person's own, and press
// fire in the person's cannon.
TEST_F(ComputerTurnTest, AGolfersMachineIsWorkedOnlyWhileItsCreatureIsInPlay) {
  SetSchemeGameType(GameKind::kGolfSchemeType);
  constexpr uint32_t kComputerTeam = 0, kPersonTeam = 1, kPersonPlayer = 1;
  m_Teams.m_uPersonTeam = kPersonTeam;
  m_pPlob->m_uTeam = kComputerTeam;
  Plob* pPerson = Standing(120.0f, Plob::Idle);
  ASSERT_NE(pPerson, nullptr);
  pPerson->m_uTeam = kPersonTeam;
  ASSERT_TRUE(m_pPlob->IsAI());
  ASSERT_FALSE(pPerson->IsAI());
  ZymPtr<PlayerMan> pPlayers = ZymCreate<PlayerMan>();
  pPlayers->Initialize();
  ASSERT_NE(pPlayers->BindSlotPlayer(kPersonPlayer, VPadStatus::kSource_Local), nullptr);
  const Player* pPersonPlayer = pPlayers->GetPlayerFromID(kPersonPlayer);
  ASSERT_NE(pPersonPlayer, nullptr);
  ZymPtr<ReplayMan> pReplay = ZymCreate<ReplayMan>();

  AIProcessor& proc = m_pMan->GetProcessor();
  m_pTurn->m_eMainState = TurnLogic::InTurn;
  ComputerPlayerService::Instance().EndComputerPlayerTurn(m_pPlob);
  ASSERT_EQ(proc.m_Stack.size(), 1u);
  ASSERT_EQ(proc.m_Stack.top(), (uint32_t)SHOT_RUVA_WORK_MACHINE);
  // While the computer's own creature is in play the command stays.
  vistest::Logged([&] { m_pMan->LogicUpdate(0); });
  EXPECT_EQ(proc.m_Stack.size(), 1u);

  // The person's turn: the command ends at once, fire up.
  m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(pPerson));
  proc.m_Pad.m_uButtons = VPadStatus::kCross;
  vistest::Logged([&] { m_pMan->LogicUpdate(0); });
  EXPECT_TRUE(proc.m_Stack.empty());
  EXPECT_EQ(proc.m_Pad.m_uButtons & VPadStatus::kCross, 0u);

  // The person's stroke replayed: every player takes the replay's pads,
  // and the person's (fire held in its stroke) is what its player keeps.
  vistest::Logged([&] { pReplay->StartReplaying(); });
  for (uint32_t step = 0; step < 3; ++step) {
    VPadStatus recorded;
    recorded.m_nSource = VPadStatus::kSource_Replay;
    recorded.m_uButtons = VPadStatus::kCross;
    pPlayers->ForwardInput(-1, &recorded);
    vistest::Logged([&] { m_pMan->LogicUpdate(0); });
    EXPECT_EQ(pPersonPlayer->m_Current.m_uButtons, VPadStatus::kCross) << step;
  }
  pReplay->StopReplaying();

  // The computer's next turn works its machine again after its stroke.
  m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pPlob));
  ComputerPlayerService::Instance().EndComputerPlayerTurn(m_pPlob);
  vistest::Logged([&] { m_pMan->LogicUpdate(0); });
  EXPECT_EQ(proc.m_Stack.top(), (uint32_t)SHOT_RUVA_WORK_MACHINE);
}

}  // namespace

namespace {

// The computer golfer's fire button while a course object holds its ball:
// a cannon is pressed when ready, held while it charges below the planned
// power and let go at it (a tap-tap cannon, which charges while fire is up,
// the other way round); a cable car is pressed until it drops the ball;
// with nothing waiting fire is up.
TEST(ComputerMachineTest, FireFollowsTheObjectThatHoldsTheBall) {
  using Wait = AIProcessor::MachineWait;
  const float planned = AIProcessor::kCannonPower;
  struct Case {
    const char* what;
    Wait wait;
    bool bFire;
  };
  const Case cases[] = {
      {"nothing waits", Wait{}, false},
      {"a ready cannon", Wait{true, true, false, 0.0f, false}, true},
      {"a cannon charging below the plan", Wait{true, false, false, planned - 0.013f, false}, true},
      {"a cannon charged to the plan", Wait{true, false, false, planned, false}, false},
      {"a tap-tap cannon charging below the plan", Wait{true, false, true, planned - 0.013f, false}, false},
      {"a tap-tap cannon charged to the plan", Wait{true, false, true, planned, false}, true},
      {"a car carrying the ball", Wait{false, false, false, 0.0f, true}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.bFire, AIProcessor::MachineFire(c.wait)) << c.what;
}

}  // namespace
