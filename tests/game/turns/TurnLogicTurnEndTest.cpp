// The end of the turn: the states from the ending turn to the post-turn as
// a table, the wait for live activities, creatures killed in one turn dying
// one after another, the mark of a creature that drowned an enemy, where
// the golfer plays its next stroke from (in place when its ball is lost
// with nowhere to drop it), and the win conditions.
#include <gtest/gtest.h>

#include "TurnStatesTestSupport.h"
#include "golf/Round.h"
#include "landscape/LandscapeMan.h"
#include "sound/BaseSound.h"
#include "visuals/BaseMesh.h"

using namespace turnstest;

namespace {

using TurnEndTest = TurnStatesFixture;

TEST_F(TurnEndTest, StatesFromTheEndingTurnToThePreTurn) {
  struct Case {
    const char* what;
    uint32_t golfType;
    uint32_t state;
    bool bActivity;
    uint32_t next;
  };
  const Case cases[] = {
      {"ending turn waits while anything moves", 1, TurnLogic::EndingTurn, true, TurnLogic::EndingTurn},
      {"ending turn of a golf game", 1, TurnLogic::EndingTurn, false, TurnLogic::ApplyingDamage1},
      {"ending turn of a challenge", 6, TurnLogic::EndingTurn, false, TurnLogic::EndEvents},
      {"reactions wait", 1, TurnLogic::WaitReactions, true, TurnLogic::WaitReactions},
      {"reactions done", 1, TurnLogic::WaitReactions, false, TurnLogic::Replay},
      {"raising water waits", 1, TurnLogic::RaisingWater, true, TurnLogic::RaisingWater},
      {"raising water done", 1, TurnLogic::RaisingWater, false, TurnLogic::ApplyingDamage2},
      {"settle waits", 1, TurnLogic::Settle, true, TurnLogic::Settle},
      {"settle done", 1, TurnLogic::Settle, false, TurnLogic::ApplyingDamage3},
      {"end events", 6, TurnLogic::EndEvents, true, TurnLogic::RaisingWater},
      {"post-turn waits", 1, TurnLogic::PostTurn, true, TurnLogic::PostTurn},
      {"post-turn done", 1, TurnLogic::PostTurn, false, TurnLogic::PreTurn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetGolfType(c.golfType);
    TurnLogic& t = *m_pTurn;
    t.m_uFlags = c.golfType <= 2 ? TurnLogic::kFlagUntimed : 0;
    t.m_uTurnTimer = 20000;
    t.m_uDamageStep = 3;
    t.m_eMainState = c.state;
    if (c.bActivity) HoldActivity();
    t.LogicUpdate(16);
    ReleaseActivity();
    EXPECT_EQ(t.m_eMainState, c.next);
  }
}

TEST_F(TurnEndTest, DamageStatesLeadToTheSpecialEventAndThePostTurn) {
  SetGolfType(CommonGameData::kRuvaGameType_Tournament);
  TurnLogic& t = *m_pTurn;
  t.m_uFlags = TurnLogic::kFlagUntimed;
  // Each damage state takes the step's three updates: apply, wait, done.
  const uint32_t states[][2] = {{TurnLogic::ApplyingDamage1, TurnLogic::WaitReactions},
                                {TurnLogic::ApplyingDamage2, TurnLogic::SpecialEvent},
                                {TurnLogic::ApplyingDamage3, TurnLogic::PostTurn}};
  for (const auto& s : states) {
    SCOPED_TRACE(s[0]);
    t.m_eMainState = s[0];
    t.m_uDamageStep = 3;
    t.LogicUpdate(16);
    EXPECT_EQ(t.m_eMainState, s[0]);
    t.LogicUpdate(32);
    EXPECT_EQ(t.m_eMainState, s[1]);
    EXPECT_EQ(t.m_uDamageStep, 3u);
  }
  // The untimed turn's special event sets no settle deadline.
  EXPECT_EQ(t.m_uSettleDeadline, 0u);
  t.m_eMainState = TurnLogic::SpecialEvent;
  t.LogicUpdate(48);
  EXPECT_EQ(t.m_eMainState, TurnLogic::Settle);
}

TEST_F(TurnEndTest, TheEndingTurnHandsTheCreatureItsEndAndClosesTheBag) {
  SetGolfType(CommonGameData::kRuvaGameType_Tournament);
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::InTurn;
  t.m_uFlags = TurnLogic::kFlagUntimed | TurnLogic::kFlagDeathStarted | TurnLogic::kFlagDeathEventSent;
  t.OpenWeaponsPanel(0);
  m_Play.m_Calls.clear();
  t.StartMain_EndingTurn();
  EXPECT_EQ(t.m_eMainState, TurnLogic::EndingTurn);
  EXPECT_EQ(t.m_uSubState, 2u);
  EXPECT_EQ(t.m_uFlags, TurnLogic::kFlagUntimed);
  EXPECT_EQ(m_Play.m_Calls, (std::vector<std::string>{"end targeting", "bag hidden"}));
  EXPECT_TRUE(Current().m_uFlags & Plob::kFlagTurnOver);
  // The creature's end of turn is a live activity the state waits for.
  EXPECT_NE(m_pActivities->GetCount(), 0u);
  t.LogicUpdate(16);
  EXPECT_EQ(t.m_eMainState, TurnLogic::EndingTurn);
}

TEST_F(TurnEndTest, CreaturesKilledInOneTurnDieOneAfterAnother) {
  TurnLogic& t = *m_pTurn;
  Plob& first = *m_pPlobs->GetPlob(0);
  Plob& second = *m_pPlobs->GetPlob(1);
  first.m_iHitPoints = 0;
  second.m_iHitPoints = 0;
  t.m_uDamageStep = 3;
  EXPECT_FALSE(t.UpdateSub_ApplyingDamage());
  EXPECT_EQ(t.m_iFirstNewlyKilled, 0);
  EXPECT_FALSE(t.UpdateSub_ApplyingDamage());
  EXPECT_EQ(t.m_uDamageStep, 5u);
  EXPECT_FALSE(t.UpdateSub_ApplyingDamage());
  EXPECT_EQ(first.m_eState, (uint32_t)Plob::Dying);
  EXPECT_NE(second.m_eState, (uint32_t)Plob::Dying);
  EXPECT_TRUE(t.m_uFlags & TurnLogic::kFlagDeathStarted);
  // While the first is dying, the second waits.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(t.UpdateSub_ApplyingDamage());
  EXPECT_NE(second.m_eState, (uint32_t)Plob::Dying);
  // The first's death ends (its activity released) and it leaves play: the
  // damage is applied again and the second dies.
  first.m_uTime = first.m_uTimer;
  first.UpdateState(first.m_uTime);
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(t.UpdateSub_ApplyingDamage());
  EXPECT_EQ(t.m_uDamageStep, 3u);
  EXPECT_FALSE(t.UpdateSub_ApplyingDamage());
  EXPECT_EQ(t.m_iFirstNewlyKilled, 1);
  EXPECT_FALSE(t.UpdateSub_ApplyingDamage());
  EXPECT_FALSE(t.UpdateSub_ApplyingDamage());
  EXPECT_EQ(second.m_eState, (uint32_t)Plob::Dying);
  second.m_uTime = second.m_uTimer;
  second.UpdateState(second.m_uTime);
  EXPECT_FALSE(t.UpdateSub_ApplyingDamage());
  EXPECT_FALSE(t.UpdateSub_ApplyingDamage());
  EXPECT_EQ(t.m_iFirstNewlyKilled, -1);
  // With nobody newly killed the step is done once nothing moves.
  HoldActivity();
  EXPECT_FALSE(t.UpdateSub_ApplyingDamage());
  ReleaseActivity();
  EXPECT_TRUE(t.UpdateSub_ApplyingDamage());
  EXPECT_EQ(t.m_uDamageStep, 3u);
}

// The creature whose turn it is marks a drowned enemy when, between its hot
// seat and the end of the turn's damage, more creatures of the other side
// drowned and none more of its own (team 0 and team 1 are the two sides).
TEST_F(TurnEndTest, TheCurrentCreatureDrownedAnEnemyOnlyWhenOnlyTheOtherSideLostOneInItsTurn) {
  struct Case {
    const char* pWhat;
    bool bOtherBefore;  // drowned before the hot seat
    bool bOther;        // drowned in the turn
    bool bOwn;
    bool bMarked;
  };
  const Case cases[] = {
      {"the other side's creature drowned in the turn", false, true, false, true},
      {"its own side lost one as well", false, true, true, false},
      {"only its own side lost one", false, false, true, false},
      {"nobody drowned", false, false, false, false},
      {"the other side's had drowned before the turn", true, false, false, false},
  };
  TurnLogic& t = *m_pTurn;
  Plob& own = *m_pPlobs->GetPlob(0);
  Plob& other = *m_pPlobs->GetPlob(1);
  ASSERT_NE(own.m_uTeam, other.m_uTeam);
  // A creature drowns as the game drowns it, to the end of its drowning.
  auto drown = [](Plob& p) {
    p.SetPosition(30.0f, 10.0f, true);
    p.DrownPlob();
    p.SetPosition(30.0f, 0.0f, true);
    p.UpdateState(p.m_uTime + 16);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    for (Plob* p : {&own, &other}) {
      p->m_iHitPoints = 100;
      p->m_uDrowned = 0;
      p->m_uFlags |= Plob::kFlagActive;
      p->m_eState = Plob::Idle;
      p->m_uFlags2 &= ~Plob::kFlag2DrownedEnemy;
    }
    m_pTeams->m_uCurrentGroup = m_pTeams->m_Teams[own.m_uTeam].m_uAlliedGroup;
    if (c.bOtherBefore) drown(other);
    t.StartMain_HotSeat();
    if (c.bOther) drown(other);
    if (c.bOwn) drown(own);
    EXPECT_EQ(c.bOther || c.bOtherBefore, other.m_uDrowned == Plob::kDeathDrowned);
    t.m_eMainState = TurnLogic::ApplyingDamage1;
    t.m_uDamageStep = 3;
    for (uint32_t step = 1; step <= 20 && t.m_eMainState == TurnLogic::ApplyingDamage1; ++step)
      t.LogicUpdate(16 * step);
    EXPECT_EQ(t.m_eMainState, TurnLogic::WaitReactions);
    EXPECT_EQ(c.bMarked, (own.m_uFlags2 & Plob::kFlag2DrownedEnemy) != 0);
  }
}

TEST_F(TurnEndTest, PendingDamageSendsTheReactionsBackToTheDamage) {
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::WaitReactions;
  t.m_uDamageStep = 3;
  m_pPlobs->GetPlob(1)->m_iPendingDamage = 10;
  t.LogicUpdate(16);
  EXPECT_EQ(t.m_eMainState, TurnLogic::ApplyingDamage1);
  // The damage step ran once.
  EXPECT_EQ(t.m_uDamageStep, 2u);
  EXPECT_TRUE(m_Net.m_Log.empty());
  m_pPlobs->GetPlob(1)->m_iPendingDamage = 0;
  t.m_eMainState = TurnLogic::WaitReactions;
  t.LogicUpdate(32);
  EXPECT_EQ(m_Net.m_Log, (std::vector<std::string>{"leave turn"}));
  EXPECT_EQ(t.m_eMainState, TurnLogic::Replay);
  EXPECT_EQ(t.m_uSubState, 0u);
}

TEST_F(TurnEndTest, ThePostTurnEndsTheHazardsTurnAndDrawsItsSpeech) {
  SetGolfType(CommonGameData::kRuvaGameType_Tournament);
  // Slot 1 plays on the other side, so the current creature has an enemy.
  m_pTeams->m_Teams[1].m_uAlliedGroup = m_pTeams->m_Teams[0].m_uAlliedGroup + 1;
  TurnLogic& t = *m_pTurn;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    XApp::SSRCreateLogicalState(seed);
    const bool bOwn = XApp::SSRLogicalRandFloat() < 0.5f;
    XApp::SSRCreateLogicalState(seed);
    AdvanceClock(1000);
    const uint32_t before = m_pPlobs->GetLastSpeechTime();
    m_Play.m_Calls.clear();
    t.m_iOwnDamage = 0;
    t.m_iOtherDamage = 0;
    t.StartMain_PostTurn();
    EXPECT_EQ(t.m_eMainState, TurnLogic::PostTurn);
    EXPECT_NE(m_pPlobs->GetLastSpeechTime(), before);
    EXPECT_EQ(LastSpeech(), bOwn ? 36u : 1u);
    EXPECT_EQ(m_Play.m_Calls, (std::vector<std::string>{"hazards turn ended"}));
  }
  // A turn that did damage is not commented on, and its totals start again.
  AdvanceClock(1000);
  const uint32_t before = m_pPlobs->GetLastSpeechTime();
  t.m_iOtherDamage = 30;
  t.StartMain_PostTurn();
  EXPECT_EQ(m_pPlobs->GetLastSpeechTime(), before);
  EXPECT_EQ(t.m_iOtherDamage, 0);
}

TEST_F(TurnEndTest, ThePostTurnStopsTheBallFlightArrowsAndLeavesTheSwingArrows) {
  LoadMesh("BallFlightArrow", {{"Spin", 1.0f}});
  LoadMesh("SwingArrow", {{"Spin", 1.0f}});
  Plob& p = Current();
  for (uint32_t i = 0; i < 4; ++i) {
    BaseMesh* pArrow = p.GetArrowMesh(i);
    ASSERT_NE(nullptr, pArrow);
    pArrow->CreateMesh(7);
    pArrow->PlayAnim(0, 1.0f, true, false, 0.0f, false);
    ASSERT_EQ(pArrow->GetCurrentAnim(), 0) << i;
  }
  m_pTurn->m_iOwnDamage = 10;
  m_pTurn->StartMain_PostTurn();
  // Arrows 0 and 2 are the large and the small ball-flight arrow.
  for (uint32_t i = 0; i < 4; ++i)
    EXPECT_EQ(p.GetArrowMesh(i)->GetCurrentAnim(), i % 2 == 0 ? BaseMesh::kNoAnim : 0) << i;
}

TEST_F(TurnEndTest, TheNextStrokeIsPlayedFromTheBallTheMineOrTheCheckpoint) {
  ZymPtr<Round> ball = ZymCreate<Round>();
  ZymPtr<Round> mine = ZymCreate<Round>();
  ball->SetPosition(100.0f, 50.0f, false);
  mine->SetPosition(200.0f, 60.0f, false);
  const XVector3 checkpoint{300.0f, 70.0f, 0.0f};
  struct Case {
    const char* what;
    uint32_t ballFlags, mineFlags;
    bool bCheckpoint;
    bool bFound;
    float x;
  };
  const Case cases[] = {
      {"ball in play", Round::kInFlight, Round::kInFlight, true, true, 100.0f},
      {"ball in the water", Round::kInFlight | Round::kInWater, Round::kInFlight, true, true, 200.0f},
      {"ball parked, mine in play", 0, Round::kInFlight, true, true, 200.0f},
      {"neither: the checkpoint", Round::kInWater, 0, true, true, 300.0f},
      {"nothing at all", 0, 0, false, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ball->m_uRoundFlags = c.ballFlags;
    mine->m_uRoundFlags = c.mineFlags;
    XVector3 out{0.0f, 0.0f, 0.0f};
    EXPECT_EQ(TurnLogic::ChooseGolferTarget(ball.Get(), mine.Get(), c.bCheckpoint ? &checkpoint : nullptr, out),
              c.bFound);
    EXPECT_EQ(out.x, c.x);
  }
}

TEST_F(TurnEndTest, AGolferWithNoBallMineOrCheckpointToGoToIsReadyForItsNextStroke) {
  SetGolfType(CommonGameData::kRuvaGameType_Tournament);
  struct Case {
    uint32_t state;
    uint32_t expected;
  };
  // Still waiting on the lost shot: stood down where it is. Any other state
  // is left alone.
  const Case cases[] = {{Plob::InShot, Plob::Idle}, {Plob::Idle, Plob::Idle}, {Plob::Falling, Plob::Falling}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Current().m_eState = c.state;
    const XVector3 at = Current().GetPosition();
    m_pTurn->UpdatePlobGolferPosition();
    EXPECT_EQ(Current().m_eState, c.expected);
    EXPECT_EQ(Current().GetPosition().x, at.x);
    EXPECT_EQ(Current().GetPosition().y, at.y);
  }
}

TEST_F(TurnEndTest, ChipInTimeComesFromAHoledBallNotFromTheFairway) {
  SetGolfType(CommonGameData::kRuvaGameType_ChipIn);
  // The game data's extra seconds for a holed ball.
  Data().m_ChipIn_AdditionalHoleTime = 25;
  TurnLogic& t = *m_pTurn;
  t.m_fRoundTime = 7000.0f;
  t.m_uTurnTimer = 7000;
  // No ball on the green and none holed: no extra time, no new stage.
  t.UpdatePlobGolferPositionSurvival();
  EXPECT_EQ(t.m_fRoundTime, 7000.0f);
  EXPECT_EQ(t.m_iChallengeStage, -1);
  // A holed ball: the hole's extra seconds, the turn timer takes the round
  // time, the flag forgets the ball and the stage moves on.
  SetBallInHole(true);
  t.UpdatePlobGolferPositionSurvival();
  EXPECT_EQ(t.m_fRoundTime, 32000.0f);
  EXPECT_EQ(t.m_uTurnTimer, 32000u);
  EXPECT_EQ(t.m_iChallengeStage, 1);
  EXPECT_FALSE(BallInHole());
  EXPECT_EQ(m_Play.m_Calls, (std::vector<std::string>{"pulse timer"}));
  SetBallInHole(true);
  t.UpdatePlobGolferPositionSurvival();
  EXPECT_EQ(t.m_iChallengeStage, 2);
}

TEST_F(TurnEndTest, ATargetsGolferTeleportsToTheWaypointOfTheTurnJustPlayed) {
  SetGolfType(CommonGameData::kRuvaGameType_Targets);
  ZymPtr<LandscapeMan> pLand = ZymCreate<LandscapeMan>();
  BaseLandscape& land = pLand->GetLandscape();
  land.SetBaseWorldUnitsPerPixel(0.5f);
  vistest::Logged([&] { ASSERT_TRUE(land.CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0})); });
  const uint32_t hole = Hole();
  Course().m_NumWaypoints[hole] = 3;
  const uint32_t pixels[3][2] = {{10, 56}, {20, 156}, {30, 206}};
  for (uint32_t i = 0; i < 3; ++i) {
    Course().m_Waypoints[hole][i].m_nX = pixels[i][0];
    Course().m_Waypoints[hole][i].m_nY = pixels[i][1];
  }
  const float across = land.GetWorldUnitsPerPixelAcross(), down = land.GetWorldUnitsPerPixelDown();
  for (uint32_t turn = 1; turn <= 5; ++turn) {
    SCOPED_TRACE(turn);
    Current().m_eState = Plob::Idle;
    Current().m_vTargetPos = XVector3{-1.0f, -1.0f, 0.0f};
    m_pTurn->m_uTurnCounter = turn;
    m_pTurn->UpdatePlobGolferPositionTarget();
    if (turn > 3) {
      EXPECT_EQ(Current().m_eState, Plob::Idle);
      continue;
    }
    EXPECT_EQ(Current().m_eState, Plob::EmergencyTeleport);
    const XVector3& at = Current().m_vTargetPos;
    EXPECT_EQ(at.x, (float)pixels[turn - 1][0] * across);
    EXPECT_EQ(at.y, (float)(256 - (int32_t)pixels[turn - 1][1]) * down);
  }
  // The targets game ends at the win test after turn 5 (5 - 1 > 3).
  Scheme().SetWinCondition(12);
  m_pTurn->m_uFlags = 0;
  m_pTurn->m_uTurnTimer = 20000;
  m_pTurn->m_uTurnCounter = 4;
  EXPECT_FALSE(m_pTurn->ProcessWinCondition(false));
  m_pTurn->m_uTurnCounter = 5;
  EXPECT_TRUE(m_pTurn->ProcessWinCondition(false));
  pLand = nullptr;
}

class WinConditionTest : public TurnStatesFixture {
 protected:
  void SetUp() override {
    TurnStatesFixture::SetUp();
    SetGolfType(CommonGameData::kRuvaGameType_Tournament);
    m_pTurn->m_uFlags = TurnLogic::kFlagUntimed;
    m_pTurn->m_uTurnTimer = 1;
    for (uint32_t t = 0; t < 2; ++t) m_pTeams->SetBallInPlay(t, true);
  }
};

TEST_F(WinConditionTest, TheTableOfConditions) {
  struct Case {
    const char* what;
    uint32_t condition, golfType;
    bool bHoled, bTargets;
    uint32_t turnTimer, turnCounter, state;
    float roundTime;
    bool bOver;
    const char* achievement;
  };
  const Case cases[] = {
      {"7 ball not holed", 7, 1, false, false, 1, 1, 19, 1.0f, false, nullptr},
      {"7 ball holed", 7, 1, true, false, 1, 1, 19, 1.0f, true, "achievement 3"},
      {"9 targets left, time left", 9, 4, false, false, 5000, 1, 19, 1.0f, false, nullptr},
      {"9 every target destroyed", 9, 4, false, true, 5000, 1, 19, 1.0f, true, "achievement 4"},
      {"9 timer run out", 9, 4, false, false, 0, 1, 19, 1.0f, true, nullptr},
      {"10 every target destroyed", 10, 3, false, true, 5000, 1, 19, 1.0f, true, "achievement 4"},
      {"11 round time left", 11, 5, false, false, 1, 1, 19, 16.0f, false, nullptr},
      {"11 round time out", 11, 5, false, false, 1, 1, 19, 0.0f, true, nullptr},
      {"12 turn 4 of 3 waypoints", 12, 6, false, false, 9000, 4, 19, 1.0f, false, nullptr},
      {"12 turn 5 of 3 waypoints", 12, 6, false, false, 9000, 5, 19, 1.0f, true, "achievement 4"},
      {"12 timer run out", 12, 6, false, false, 0, 2, 19, 1.0f, true, nullptr},
      {"13 before the shot is played out", 13, 7, false, false, 1, 1, 10, 1.0f, false, nullptr},
      {"13 in the end events", 13, 7, false, false, 1, 1, 25, 1.0f, true, "achievement 4"},
      {"5 round time above a second", 5, 1, false, false, 1, 1, 19, 1016.0f, false, nullptr},
      {"5 round time a second", 5, 1, false, false, 1, 1, 19, 1000.0f, true, nullptr},
  };
  Course().m_NumWaypoints[Hole()] = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scheme().SetWinCondition((unsigned char)c.condition);
    SetGolfType(c.golfType);
    SetBallInHole(c.bHoled);
    m_Play.m_bTargetsDestroyed = c.bTargets;
    m_Net.m_Log.clear();
    TurnLogic& t = *m_pTurn;
    t.m_uFlags = c.golfType <= 2 ? TurnLogic::kFlagUntimed : 0;
    t.m_uTurnTimer = c.turnTimer;
    t.m_uTurnCounter = c.turnCounter;
    t.m_eMainState = c.state;
    t.m_fRoundTime = c.roundTime;
    EXPECT_EQ(t.ProcessWinCondition(false), c.bOver);
    // Without the end set the game goes on in its state.
    EXPECT_EQ(t.m_eMainState, c.state);
    if (c.achievement)
      EXPECT_EQ(m_Net.m_Log, (std::vector<std::string>{c.achievement}));
    else
      EXPECT_TRUE(m_Net.m_Log.empty());
  }
}

TEST_F(WinConditionTest, AHoledBallTakesItsTeamOutOfAStandardGame) {
  SetGolfType(CommonGameData::kRuvaGameType_HotSeat);
  Scheme().SetWinCondition(8);
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::PostTurn;
  SetBallInHole(true);
  EXPECT_FALSE(t.ProcessWinCondition(true));
  EXPECT_FALSE(m_pTeams->GetBallInPlay(0));
  EXPECT_TRUE(m_pTeams->GetBallInPlay(1));
  EXPECT_FALSE(Current().IsActive());
  EXPECT_FALSE(BallInHole());
  EXPECT_EQ(t.m_eMainState, TurnLogic::PostTurn);
  // The last team holing out ends the hole, and with the end set the end
  // of the game starts.
  m_pPlobs->SetCurrentPlob(1);
  t.m_iCurrentPlob = 1;
  SetBallInHole(true);
  // The creature hears that the game has ended: its power bar falls silent.
  BaseSound* pPowerBar = m_pPlobs->GetPlob(1)->GetSound(Plob::kPowerBarSound);
  ASSERT_NE(nullptr, pPowerBar);
  pPowerBar->m_bPlaying = 1;
  EXPECT_TRUE(t.ProcessWinCondition(true));
  EXPECT_EQ(m_Net.m_Log, (std::vector<std::string>{"achievement 5"}));
  EXPECT_EQ(t.m_eMainState, TurnLogic::EndingGame1);
  EXPECT_EQ(pPowerBar->m_bPlaying, 0u);
}

TEST_F(WinConditionTest, ACareerHoleEndsAtThePostTurnAfterTheBallDrops) {
  Scheme().SetWinCondition(7);
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::PostTurn;
  t.LogicUpdate(16);
  EXPECT_EQ(t.m_eMainState, TurnLogic::PreTurn);
  t.m_eMainState = TurnLogic::PostTurn;
  SetBallInHole(true);
  t.LogicUpdate(32);
  EXPECT_EQ(t.m_eMainState, TurnLogic::EndingGame1);
  // A game with no current creature is over whatever the condition.
  Scheme().SetWinCondition(7);
  SetBallInHole(false);
  t.m_iCurrentPlob = -1;
  EXPECT_TRUE(t.ProcessWinCondition(false));
}

TEST_F(WinConditionTest, InTheTurnOnlyStandardGamesSkipTheWinTest) {
  Scheme().SetWinCondition(7);
  SetBallInHole(true);
  for (uint32_t type : {2u, 1u}) {
    SCOPED_TRACE(type);
    SetGolfType(type);
    m_pTurn->m_eMainState = TurnLogic::InTurn;
    m_pTurn->UpdateMain_TurnCommon();
    EXPECT_EQ(m_pTurn->m_eMainState, type == 2 ? TurnLogic::InTurn : TurnLogic::EndingTurn);
  }
}

}  // namespace
