// The turn in play: the feedback that ends a turn, retreat time in golf,
// the quick keys and the fuse keys, the mask the creature reads, and the
// order in which the player's input is routed (hot seat, briefing box,
// target cursor, golf bag, replay toggle, then the creature and the course
// objects).
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TurnStatesTestSupport.h"
#include "game/base/ScopedGameInterface.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"

using namespace turnstest;

namespace {

using TurnPlayTest = TurnStatesFixture;

TEST_F(TurnPlayTest, CreatureFeedbackAndTheTimerEndTheTurn) {
  struct Case {
    const char* what;
    uint32_t plobFlags;
    uint32_t turnTimer;
    uint32_t golfType;
    float roundTime;
    uint32_t state;
    bool bForced;
  };
  const Case cases[] = {
      {"nothing: the turn goes on", 0, 1, 1, 1.0f, TurnLogic::InTurn, false},
      {"turn over", Plob::kFlagTurnOver, 1, 1, 1.0f, TurnLogic::EndingTurn, true},
      {"timer run out", 0, 0, 1, 1.0f, TurnLogic::EndingTurn, true},
      // Chip-in's turn goes on while round time remains.
      {"chip-in with round time", 0, 0, 5, 5000.0f, TurnLogic::InTurn, false},
      {"chip-in without round time", 0, 0, 5, 0.0f, TurnLogic::EndingTurn, true},
      // The top bit starts retreat time, which in golf ends at its first
      // update.
      {"top bit", 0x80000000u, 1, 1, 1.0f, TurnLogic::RetreatTime, false},
  };
  // The held weapon, armed: a forced end puts it back to Idle.
  ZymPtr<WeaponMan> pWeapons(ZymCreate<WeaponMan>());
  vistest::Logged([&] { pWeapons->Initialize(); });
  Weapon* pHeld = pWeapons->GetWeapon();
  ASSERT_NE(nullptr, pHeld);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetGolfType(c.golfType);
    Current().m_uFlags = (Current().m_uFlags & ~(Plob::kFlagTurnOver | 0x80000000u)) | c.plobFlags;
    m_pStats->SetTurnStat(6, 0);
    pHeld->ChangeState(Weapon::PoweringUp);
    TurnLogic& t = *m_pTurn;
    t.m_uFlags = c.golfType == 5 ? 0 : TurnLogic::kFlagUntimed;
    t.m_uTurnTimer = c.turnTimer;
    t.m_fRoundTime = c.roundTime;
    t.m_eMainState = TurnLogic::InTurn;
    t.UpdateMain_TurnCommon();
    EXPECT_EQ(t.m_eMainState, c.state);
    EXPECT_EQ(m_pStats->GetTurnStat(6), c.bForced ? 5u : 0u);
    EXPECT_EQ(pHeld->GetState(), c.bForced ? Weapon::Idle : Weapon::PoweringUp);
    if (c.plobFlags == 0x80000000u) {
      EXPECT_EQ(Current().m_uFlags & 0x80000000u, 0u);
    }
  }
  pWeapons->CleanUp();
}

TEST_F(TurnPlayTest, InGolfRetreatTimeLastsOneUpdate) {
  SetGolfType(CommonGameData::kRuvaGameType_Tournament);
  TurnLogic& t = *m_pTurn;
  t.m_uFlags = TurnLogic::kFlagUntimed;
  t.m_uTurnTimer = 1;
  Current().m_uFlags |= Plob::kFlagWalked;
  t.StartMain_RetreatTime();
  EXPECT_EQ(t.m_eMainState, TurnLogic::RetreatTime);
  // Untimed golf reports 99999 seconds left, more than any turn time.
  EXPECT_EQ(m_pStats->GetTurnStat(4), 0u);
  EXPECT_EQ(Current().m_uFlags & Plob::kFlagWalked, 0u);
  for (uint32_t c :
       {TurnLogic::kHudReticle, TurnLogic::kHudClubBag, TurnLogic::kHudPowerBar, TurnLogic::kHudBallControl})
    EXPECT_FALSE(m_Play.m_Hud.at(c)) << c;
  t.LogicUpdate(16);
  EXPECT_EQ(t.m_eMainState, TurnLogic::EndingTurn);
  EXPECT_EQ(t.m_uSubState, 2u);
}

TEST_F(TurnPlayTest, RetreatSecondsUsedCountTheTimedTurn) {
  SetGolfType(CommonGameData::kRuvaGameType_TimeAttack);
  Scheme().SetTurnTime(45);
  TurnLogic& t = *m_pTurn;
  t.m_uTurnTimer = 30500;
  t.StartMain_RetreatTime();
  EXPECT_EQ(m_pStats->GetTurnStat(4), 15u);
  t.m_uTurnTimer = 60000;
  t.StartMain_RetreatTime();
  EXPECT_EQ(m_pStats->GetTurnStat(4), 0u);
}

TEST_F(TurnPlayTest, IdleHumanGetsBoredOnceAndTheImpatienceSpeechWaitsForItsTime) {
  SetGolfType(CommonGameData::kRuvaGameType_Tournament);
  TurnLogic& t = *m_pTurn;
  t.m_uFlags = TurnLogic::kFlagUntimed;
  t.m_uTurnTimer = 1;
  t.m_eMainState = TurnLogic::InTurn;
  t.m_uImpatienceTime = 4000;
  // Each update is 16 ms of game clock; what the creature says is heard
  // through the creature manager.
  std::vector<uint32_t> said;
  for (int i = 0; i < 700; ++i) {
    AdvanceClock(16);
    const uint32_t before = m_pPlobs->GetLastSpeechTime();
    t.UpdateMain_InTurn();
    if (m_pPlobs->GetLastSpeechTime() != before) said.push_back(LastSpeech());
  }
  EXPECT_EQ(m_pPlobs->GetLastSpeechBank(), kSpeechBank);
  EXPECT_EQ(t.m_eMainState, TurnLogic::InTurn);
  EXPECT_EQ(t.m_uIdleTime, 700u * 16u);
  EXPECT_TRUE(t.m_uFlags & TurnLogic::kFlagIdle2Seconds);
  EXPECT_TRUE(t.m_uFlags & TurnLogic::kFlagBoredSpeech);
  EXPECT_EQ(t.m_uImpatienceTime, 0u);
  const std::vector<uint32_t> expected = {19, 18};
  EXPECT_EQ(said, expected);
  // Walking starts the idle time again.
  Current().m_uFlags |= Plob::kFlagWalked;
  t.UpdateMain_InTurn();
  EXPECT_EQ(t.m_uIdleTime, 0u);
  EXPECT_FALSE(t.m_uFlags & (TurnLogic::kFlagIdle2Seconds | TurnLogic::kFlagBoredSpeech));
  EXPECT_EQ(Current().m_uFlags & Plob::kFlagWalked, 0u);
}

TEST_F(TurnPlayTest, TheCountdownWarningsAreSaidFromOneEntrySpeechLists) {
  SetGolfType(CommonGameData::kRuvaGameType_HotSeat);
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::InTurn;
  t.m_uFlags = 0;
  t.m_uTurnTimer = 16000;
  XApp::SSRCreateLogicalState(7);
  std::vector<uint32_t> said;
  for (int i = 0; i < 1100; ++i) {
    AdvanceClock(16);
    const uint32_t before = m_pPlobs->GetLastSpeechTime();
    t.UpdateCurrentTimer();
    t.PlayCountdownTimerSounds();
    if (m_pPlobs->GetLastSpeechTime() != before) said.push_back(LastSpeech());
  }
  // 15 seconds left, then 5.
  EXPECT_EQ(said, (std::vector<uint32_t>{6, 20}));
  // Each list drew its pick from the logic stream, as every peer does.
  const uint32_t next = XApp::SSRLogicalRand();
  XApp::SSRCreateLogicalState(7);
  XApp::SSRLogicalRand();
  XApp::SSRLogicalRand();
  EXPECT_EQ(next, XApp::SSRLogicalRand());
}

TEST_F(TurnPlayTest, ACreatureWhoseTeamsPeerHasLeftTheMatchGivesUpItsTurnAtOnce) {
  SetGolfType(CommonGameData::kRuvaGameType_HotSeat);
  std::vector<std::string>& lines = m_Play.m_Lines;
  lines.clear();
  TurnLogic& t = *m_pTurn;
  t.m_uFlags = TurnLogic::kFlagUntimed;
  t.m_uTurnTimer = 1;
  t.m_eMainState = TurnLogic::InTurn;
  Plob& p = Current();
  p.ChangePlobState(Plob::Idle);
  p.m_uFlags &= ~Plob::kFlagTurnOver;
  // Offline, or with the team's peer there, the turn goes on.
  m_Net.m_bMatch = true;
  t.UpdateMain_InTurn();
  m_Net.m_bMatch = false;
  m_Net.m_uGoneTeams = 1u << p.m_uTeam;
  t.UpdateMain_InTurn();
  EXPECT_FALSE(p.m_uFlags & Plob::kFlagTurnOver);
  EXPECT_TRUE(lines.empty());
  // The peer gone in a match: the turn is over at once (no fire will come
  // to confirm a surrender), said once.
  m_Net.m_bMatch = true;
  for (int i = 0; i < 3; ++i) t.UpdateMain_InTurn();
  EXPECT_TRUE(p.m_uFlags & Plob::kFlagTurnOver);
  EXPECT_EQ(p.m_eState, Plob::Idle);
  EXPECT_EQ(lines.size(), 1u);
  // A surrender already in hand is left to its own fire.
  p.m_uFlags &= ~Plob::kFlagTurnOver;
  p.ChangePlobState(Plob::Surrendering);
  t.UpdateMain_InTurn();
  EXPECT_EQ(p.m_eState, Plob::Surrendering);
  EXPECT_FALSE(p.m_uFlags & Plob::kFlagTurnOver);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(TurnPlayTest, ATargetedWeaponMovesTheTurnToTargeting) {
  SetGolfType(CommonGameData::kRuvaGameType_Tournament);
  TurnLogic& t = *m_pTurn;
  t.m_uFlags = TurnLogic::kFlagUntimed | TurnLogic::kFlagTargetPending;
  t.m_uTurnTimer = 1;
  t.m_eMainState = TurnLogic::InTurn;
  t.LogicUpdate(16);
  EXPECT_EQ(t.m_eMainState, TurnLogic::Targeting);
  EXPECT_FALSE(t.m_uFlags & TurnLogic::kFlagTargetPending);
  EXPECT_EQ(m_Play.m_Calls.back(), "start targeting");
}

TEST_F(TurnPlayTest, QuickKeysGoRoundTheirRowFromTheCurrentWeapon) {
  SetGolfType(CommonGameData::kRuvaGameType_HotSeat);
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::InTurn;
  Plob& p = Current();
  // The weapon manager decides what the creature can fire, from the team's
  // ammunition; each id asked about shows where the search went.
  ZymPtr<WeaponMan> pWeapons(ZymCreate<WeaponMan>());
  vistest::Logged([&] { pWeapons->Initialize(); });
  AmmoTurns ammo;
  ScopedGameInterface<ITurns> useAmmo(g_Turns, &ammo);
  const auto holding = [&](uint32_t weapon) {
    p.m_uWeapon = weapon;
    p.m_uUtility = Plob::kNone;
    ammo.m_Asked.clear();
  };
  const auto asked = [&](uint32_t id) { return std::count(ammo.m_Asked.begin(), ammo.m_Asked.end(), id); };
  // Key 10's row is 18, 35.
  ammo.m_Ammo = {18, 35};
  holding(18);
  t.m_uFlags = TurnLogic::kFlagPlobSwitch;
  vistest::Logged([&] { t.HandleQuickKeyPress(10); });
  ASSERT_FALSE(ammo.m_Asked.empty());
  EXPECT_EQ(ammo.m_Asked.front(), 35u);
  EXPECT_EQ(asked(18), 0);
  EXPECT_EQ(m_pPlobs->GetPendingWeaponUtility(), 35);
  EXPECT_EQ(p.m_uWeapon, 35u);
  EXPECT_FALSE(t.m_uFlags & TurnLogic::kFlagPlobSwitch);
  // From the last id of the row the search wraps to the first usable one;
  // 18 is a targeted weapon, so targeting is due.
  holding(35);
  vistest::Logged([&] { t.HandleQuickKeyPress(10); });
  ASSERT_FALSE(ammo.m_Asked.empty());
  EXPECT_EQ(ammo.m_Asked.front(), 18u);
  EXPECT_EQ(asked(35), 0);
  EXPECT_EQ(m_pPlobs->GetPendingWeaponUtility(), 18);
  holding(18);
  t.WeaponChangedViaQuickKey();
  EXPECT_TRUE(t.m_uFlags & TurnLogic::kFlagTargetPending);
  // A row with nothing the creature can fire changes nothing, and the
  // search never asks about the current weapon again.
  ammo.m_Ammo = {18};
  holding(18);
  t.m_uFlags = 0;
  t.HandleQuickKeyPress(10);
  EXPECT_EQ(ammo.m_Asked, (std::vector<uint32_t>{35}));
  EXPECT_EQ(m_pPlobs->GetPendingWeaponUtility(), 18);
  EXPECT_EQ(t.m_uFlags, 0u);
  // Outside the turn's play states a key does nothing.
  ammo.m_Ammo = {18, 35};
  holding(18);
  t.m_eMainState = TurnLogic::EndingTurn;
  t.HandleQuickKeyPress(10);
  EXPECT_TRUE(ammo.m_Asked.empty());
  EXPECT_EQ(t.m_eMainState, TurnLogic::EndingTurn);
  // With the bridge kit (47) chosen, the keys work while all five of its
  // pieces are left and not once the first is down.
  for (uint32_t pieces : {5u, 4u, 0u}) {
    SCOPED_TRACE(pieces);
    t.m_eMainState = TurnLogic::InTurn;
    p.m_uSelected = 47;
    p.m_uGirderPieces = pieces;
    ammo.m_Ammo = {18, 35};
    holding(18);
    t.HandleQuickKeyPress(10);
    if (pieces > 4) {
      ASSERT_FALSE(ammo.m_Asked.empty());
      EXPECT_EQ(ammo.m_Asked.front(), 35u);
    } else {
      EXPECT_TRUE(ammo.m_Asked.empty());
    }
  }
  pWeapons->CleanUp();
}

TEST_F(TurnPlayTest, TheCreatureReadsLiveInputOnlyInThePlayStates) {
  struct Case {
    uint32_t state, subState, golfType;
    bool bUntimed;
    uint32_t in, out;
  };
  const Case cases[] = {
      {TurnLogic::InTurn, 0, 1, true, 0x6, 0x6},         {TurnLogic::UsingWeapon, 0, 1, true, 0x7, 0x7},
      {TurnLogic::InTurn, 0, 1, true, 0x4, 0x4},         {TurnLogic::RetreatTime, 0, 1, true, 0x2, 0x2},
      {TurnLogic::Targeting, 0, 1, true, 0x2, 0x3},      {TurnLogic::HotSeat, 0, 1, true, 0x0, 0x1},
      {TurnLogic::EndingTurn, 2, 1, true, 0x4, 0x4},     {TurnLogic::EndingTurn, 3, 1, true, 0x4, 0x5},
      {TurnLogic::EndingTurn, 2, 5, false, 0x0, 0x0},    {TurnLogic::EndingTurn, 2, 6, false, 0x0, 0x1},
      {TurnLogic::ApplyingWeapon, 0, 1, true, 0x0, 0x1}, {TurnLogic::PostTurn, 0, 1, true, 0x0, 0x1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " sub " << c.subState << " golf " << c.golfType);
    SetGolfType(c.golfType);
    m_pTurn->m_eMainState = c.state;
    m_pTurn->m_uSubState = c.subState;
    m_pTurn->m_uFlags = c.bUntimed ? TurnLogic::kFlagUntimed : 0;
    EXPECT_EQ(m_pTurn->CreatureMask(c.in), c.out);
  }
}

class TurnInputTest : public TurnStatesFixture {
 protected:
  void SetUp() override {
    TurnStatesFixture::SetUp();
    SetGolfType(CommonGameData::kRuvaGameType_HotSeat);
    m_pTurn->m_uFlags = TurnLogic::kFlagUntimed;
    m_pTurn->m_uTurnTimer = 1;
  }
  // One input call with the pads as given (no input player reads them).
  void Input(uint32_t released, uint32_t pressed = 0, uint32_t released2 = 0, uint32_t physicalReleased = 0) {
    GamePad& pad = m_pTurn->m_VirtualPad;
    pad.Clear();
    pad.m_uReleased = released;
    pad.m_uPressed = pressed;
    pad.m_uReleased2 = released2;
    m_pTurn->m_PhysicalPad.Clear();
    m_pTurn->m_PhysicalPad.m_uReleased = physicalReleased;
    m_Play.m_Calls.clear();
    m_pTurn->ProcessInput(16, 0, 0);
  }
};

TEST_F(TurnInputTest, TheHotSeatEndsOnPlayerInputAndTakesNothingElse) {
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::HotSeat;
  // Released bits other than 10, 11 and 23 (here the replay button) leave
  // the hot seat as it is and reach nothing else.
  Input(0x200);
  EXPECT_EQ(t.m_eMainState, TurnLogic::HotSeat);
  EXPECT_FALSE(t.IsReplayRequested());
  EXPECT_TRUE(m_Play.m_Calls.empty());
  for (uint32_t bit : {0x1u, 0x2u, 0x8u, 0x200u, 0x1000u}) {
    SCOPED_TRACE(bit);
    t.m_eMainState = TurnLogic::HotSeat;
    Input(0, bit);
    EXPECT_EQ(t.m_eMainState, TurnLogic::InTurn);
  }
  t.m_eMainState = TurnLogic::HotSeat;
  Input(0, 0x4);
  EXPECT_EQ(t.m_eMainState, TurnLogic::HotSeat);
  Input(0x800000);
  EXPECT_EQ(t.m_eMainState, TurnLogic::InTurn);
  t.m_eMainState = TurnLogic::HotSeat;
  Input(0, 0, 0x1);
  EXPECT_EQ(t.m_eMainState, TurnLogic::InTurn);
}

TEST_F(TurnInputTest, AStandardHotSeatWaitsForInputUnlessItsTeamsPeerHasLeftTheMatch) {
  // Without input the hot seat stays, offline, in a match whose teams are
  // all there and when another team's peer has left; once the playing
  // team's peer has left, nothing will press for it: the turn begins, its
  // creature gives it up there and the turn ends.
  struct Case {
    bool bMatch;
    uint32_t goneTeams;
    bool bLeft;
  };
  const uint32_t team = Current().m_uTeam;
  const Case cases[] = {
      {false, 0, false},        {false, 1u << team, false}, {true, 0, false}, {true, 1u << (team + 1), false},
      {true, 1u << team, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goneTeams + (c.bMatch ? 100 : 0));
    m_Net.m_bMatch = c.bMatch;
    m_Net.m_uGoneTeams = c.goneTeams;
    Current().m_uFlags &= ~Plob::kFlagTurnOver;
    m_pTurn->m_eMainState = TurnLogic::HotSeat;
    for (int i = 0; i < 3 && m_pTurn->m_eMainState == TurnLogic::HotSeat; ++i) m_pTurn->UpdateMain_HotSeat();
    EXPECT_EQ(m_pTurn->m_eMainState == TurnLogic::HotSeat, !c.bLeft);
    EXPECT_EQ((Current().m_uFlags & Plob::kFlagTurnOver) != 0, c.bLeft);
    if (c.bLeft) {
      m_pTurn->UpdateMain_InTurn();
      EXPECT_EQ(m_pTurn->m_eMainState, TurnLogic::EndingTurn);
    }
  }
}

TEST_F(TurnInputTest, TheReplayButtonFlipsTheRequest) {
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::InTurn;
  Input(0x200);
  EXPECT_TRUE(t.IsReplayRequested());
  // Twice in one turn leaves no replay requested; a click on the prompt
  // flips it as the button does.
  Input(0x200);
  EXPECT_FALSE(t.IsReplayRequested());
  m_Play.m_Clicks = {TurnLogic::kHudReplayPrompt * 10 + 1};
  Input(0);
  EXPECT_TRUE(t.IsReplayRequested());
}

TEST_F(TurnInputTest, TheGolfBagOpensForAnIdleCreatureAndTakesTheInput) {
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::InTurn;
  // A creature that is not idle cannot open it.
  Current().m_eState = Plob::Walking;
  Input(0x400);
  EXPECT_FALSE(t.IsWeaponsPanelOpen());
  Current().m_eState = Plob::Idle;
  Input(0x400);
  ASSERT_TRUE(t.IsWeaponsPanelOpen());
  EXPECT_EQ(m_Play.m_Calls, (std::vector<std::string>{"bag shown 0", "end targeting", "hud input", "objects input"}));
  // The utility button does not close a club selection; the club button
  // does.
  Input(0x1000);
  EXPECT_TRUE(t.IsWeaponsPanelOpen());
  Input(0x400);
  EXPECT_FALSE(t.IsWeaponsPanelOpen());
  EXPECT_EQ(m_Play.m_Calls.front(), "bag hidden");
  // The utility button opens it on the utilities, a click on the bag with
  // the utility selection's button closes it.
  Input(0x1000);
  EXPECT_EQ(m_Play.m_Calls.front(), "bag shown 2");
  m_Play.m_uBagType = 1;
  m_Play.m_Clicks = {TurnLogic::kHudClubBag * 10 + 2};
  Input(0);
  EXPECT_FALSE(t.IsWeaponsPanelOpen());
}

TEST_F(TurnInputTest, TheBriefingBoxAndThenTheTargetCursorComeBeforeTheBag) {
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::InTurn;
  m_Play.m_bCursor = true;
  m_Play.m_uCursorResult = 0;
  t.ShowBriefingBox();
  EXPECT_TRUE(t.BriefingBoxVisible());
  // The briefing box closes on the physical pad; the cursor waits.
  Input(0x400, 0, 0, 0x8000);
  EXPECT_FALSE(t.IsBriefingBoxActive());
  EXPECT_FALSE(t.BriefingBoxVisible());
  EXPECT_EQ(m_Play.m_Calls, (std::vector<std::string>{"popup closed BriefingBox", "objects input"}));
  EXPECT_FALSE(t.IsWeaponsPanelOpen());
  // A busy cursor keeps the bag shut.
  Input(0x400);
  EXPECT_EQ(m_Play.m_Calls, (std::vector<std::string>{"cursor input", "objects input"}));
  EXPECT_FALSE(t.IsWeaponsPanelOpen());
  // A cancelled target returns to the turn and opens the bag.
  t.m_eMainState = TurnLogic::Targeting;
  m_Play.m_uCursorResult = 2;
  Input(0);
  EXPECT_EQ(t.m_eMainState, TurnLogic::InTurn);
  EXPECT_TRUE(t.IsWeaponsPanelOpen());
  // A chosen target only returns to the turn.
  t.CloseWeaponsPanel();
  t.m_eMainState = TurnLogic::Targeting;
  m_Play.m_uCursorResult = 1;
  Input(0);
  EXPECT_EQ(t.m_eMainState, TurnLogic::InTurn);
  EXPECT_FALSE(t.IsWeaponsPanelOpen());
}

TEST_F(TurnInputTest, SecondWordQuickKeysAndTheCreatureSwitch) {
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::InTurn;
  ZymPtr<WeaponMan> pWeapons(ZymCreate<WeaponMan>());
  vistest::Logged([&] { pWeapons->Initialize(); });
  AmmoTurns ammo;
  ScopedGameInterface<ITurns> useAmmo(g_Turns, &ammo);
  ammo.m_Ammo = {42, 43};
  Current().m_uWeapon = 42;
  Current().m_uUtility = Plob::kNone;
  vistest::Logged([&] { Input(0, 0, 0x800); });
  ASSERT_FALSE(ammo.m_Asked.empty());
  EXPECT_EQ(ammo.m_Asked.front(), 43u);
  EXPECT_EQ(std::count(ammo.m_Asked.begin(), ammo.m_Asked.end(), 42u), 0);
  EXPECT_EQ(m_pPlobs->GetPendingWeaponUtility(), 43);
  // Movement ends the right to switch creature outside the hot seat.
  t.m_uFlags |= TurnLogic::kFlagPlobSwitch;
  t.m_VirtualPad.Clear();
  t.m_VirtualPad.m_uHeld = 0x10;
  t.ProcessInput(16, 0, 0);
  EXPECT_FALSE(t.m_uFlags & TurnLogic::kFlagPlobSwitch);
  t.m_uFlags |= TurnLogic::kFlagPlobSwitch;
  t.m_eMainState = TurnLogic::HotSeat;
  t.ProcessInput(16, 0, 0);
  EXPECT_TRUE(t.m_uFlags & TurnLogic::kFlagPlobSwitch);
  pWeapons->CleanUp();
}

TEST_F(TurnInputTest, FuseKeysSetTheFuseOfTheGrenadesForTheManagerAndTheCreature) {
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::InTurn;
  ZymPtr<WeaponMan> pWeapons(ZymCreate<WeaponMan>());
  Plob& p = Current();
  constexpr uint32_t kNone = 0xFFFFFFFFu;
  constexpr uint32_t kFuse1 = 0x2000000;
  struct Case {
    uint32_t state, weapon, utility, key;
    uint32_t fuse;  // what both keep afterwards
  };
  // The grenade, cluster and banana bombs take the key's fuse; on foot a
  // utility in use (the girder, 39) hides the weapon, on the jet pack (40)
  // it does not; other weapons keep the last fuse.
  const Case kCases[] = {{Plob::Idle, 2, kNone, 3, 3}, {Plob::Idle, 4, kNone, 1, 1},   {Plob::Idle, 3, kNone, 5, 5},
                         {Plob::Idle, 3, 39, 2, 5},    {Plob::OnJetPack, 3, 40, 2, 2}, {Plob::Idle, 13, kNone, 4, 2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.weapon) + " " + std::to_string(c.key));
    p.m_eState = c.state;
    p.m_uWeapon = c.weapon;
    p.m_uUtility = c.utility;
    t.m_uFlags |= TurnLogic::kFlagPlobSwitch;
    Input(0, kFuse1 << (c.key - 1));
    EXPECT_EQ(pWeapons->GetFuseTime(), c.fuse);
    EXPECT_EQ(p.GetFuseSetting(), c.fuse);
    EXPECT_EQ((t.m_uFlags & TurnLogic::kFlagPlobSwitch) == 0, c.fuse == c.key);
  }
}

TEST_F(TurnInputTest, NameTagsCycleThroughThreeSettings) {
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::InTurn;
  t.m_bNameTags[0] = t.m_bNameTags[1] = 1;
  const bool expectedShown[] = {true, false, true, true};
  const bool expectedTags[][2] = {{false, true}, {false, false}, {true, true}, {false, true}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Input(0, 0, 0, 0x40000000);
    EXPECT_EQ(m_Play.m_Hud.at(TurnLogic::kHudNameTag1), expectedShown[i]);
    EXPECT_EQ(t.GetNameTag(0), expectedTags[i][0]);
    EXPECT_EQ(t.GetNameTag(1), expectedTags[i][1]);
  }
}

}  // namespace
