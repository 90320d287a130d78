// The turn logic's own parts: its snapshot record, the hole's wind and the
// wind sound levels, the turn timer with its countdown sounds, and the
// restore of a game that has not started a turn.
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "TurnsTestSupport.h"
#include "XApp/SSRandom.h"
#include "creatures/PlobMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/TurnLogic.h"

using namespace turnstest;

namespace {

// Copies the float's bit pattern into an integer, so a float field can stand in the same table as
// the integer words and be compared exactly. memcpy keeps this within the aliasing rules, which a
// pointer cast would break.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// Gives each test a fresh TurnLogic on top of the shared turn environment. Creating the object
// sets the class's instance pointer and releasing the last reference clears it, and the fixture
// checks both ends.
class TurnLogicTest : public TurnsFixture {
 protected:
  void SetUp() override {
    TurnsFixture::SetUp();
    m_pTurn = ZymCreate<TurnLogic>();
    ASSERT_EQ(TurnLogic::c_pTheInstance, m_pTurn.Get());
  }
  void TearDown() override {
    // The turn logic goes before the base fixture takes down its surroundings. The null check that
    // follows also catches a test that leaves another reference behind.
    m_pTurn = nullptr;
    EXPECT_EQ(TurnLogic::c_pTheInstance, nullptr);
    TurnsFixture::TearDown();
  }
  ZymPtr<TurnLogic> m_pTurn;
};

TEST_F(TurnLogicTest, ConstructionGivesTheStartingValues) {
  TurnLogic& t = *m_pTurn;
  EXPECT_EQ(t.m_eMainState, TurnLogic::None);
  EXPECT_EQ(t.m_uDamageStep, 3u);
  EXPECT_EQ(t.m_fWind, 0.0f);
  // Five minutes: the round and turn clocks count in milliseconds.
  EXPECT_EQ(t.m_fRoundTime, 300000.0f);
  // Index 0 is a real creature, so -1 has to stand for none.
  EXPECT_EQ(t.m_iFirstNewlyKilled, -1);
  EXPECT_EQ(t.m_iChallengeStage, -1);
  EXPECT_EQ(t.m_fTrueRoundTime, -1.0f);
  EXPECT_EQ(t.m_uFlags, 0u);
}

TEST_F(TurnLogicTest, SnapshotHoldsEveryFieldAtItsOffsetAndRestoresByteForByte) {
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::InTurn;
  t.m_uSubState = 7;
  // The values set here must be ones the restore accepts, or the copy at the end of the test would
  // be refused: the damage step has to be 2, 3 or 5, and 15 is the highest creature index.
  t.m_uDamageStep = 5;
  t.m_uLastTime = 123456;
  t.m_uReserved1 = 0x11;
  t.m_fWind = -0.75f;
  t.m_uReserved2 = 0x22;
  t.m_fRoundTime = 61000.0f;
  t.m_iOwnDamage = -3;
  t.m_iOtherDamage = 40;
  t.m_uTurnTimer = 29984;
  t.m_uPlayerId = 2;
  t.m_iCurrentPlob = 15;
  t.m_iFirstNewlyKilled = 4;
  t.m_uTurnCounter = 9;
  t.m_uIdleTime = 1600;
  t.m_uImpatienceTime = 22000;
  t.m_VirtualPad.m_uLast = 0xA1;
  t.m_VirtualPad.m_uStamp = 0xA2;
  t.m_VirtualPad.m_Axes[5] = -7;
  t.m_VirtualPad.m_nMouseY = -300;
  t.m_VirtualPad.m_nMouseDY = -2;
  t.m_uSettleDeadline = 777;
  t.m_uTurnsSinceCrate = 3;
  t.m_uDrownedOther = 1;
  t.m_uDrownedOwn = 2;
  t.m_fTrueRoundTime = 48.0f;
  t.m_uCollisionAreas = 6;
  t.m_iChallengeStage = 1;
  t.m_uFlags = 0x400801;

  const std::vector<uint8_t> bytes = Snapshot(t);
  // The last word starts at offset 152 and ends at 156, which makes 39 words of four bytes, and
  // one flag byte follows them.
  ASSERT_EQ(bytes.size(), 157u);
  struct Field {
    size_t offset;
    uint32_t value;
  };
  // The step from 108 to 124 skips the pad's axes and mouse values. They are not stored as 32-bit
  // words, so they are checked one by one after the table.
  const Field fields[] = {{0, 5},
                          {4, 7},
                          {8, 5},
                          {12, 123456},
                          {16, 0x11},
                          {20, Bits(-0.75f)},
                          {24, 0x22},
                          {28, Bits(61000.0f)},
                          {32, (uint32_t)-3},
                          {36, 40},
                          {40, 29984},
                          {44, 2},
                          {48, 15},
                          {52, 4},
                          {56, 9},
                          {60, 1600},
                          {64, 22000},
                          {68, 0xA1},
                          {108, 0xA2},
                          {124, 777},
                          {128, 3},
                          {132, 1},
                          {136, 2},
                          {140, Bits(48.0f)},
                          {144, 6},
                          {148, 1},
                          {152, 0x400801}};
  for (const Field& f : fields) EXPECT_EQ(U32At(bytes, f.offset), f.value) << "offset " << f.offset;
  // The pad's axes follow its eleven words, then mouse x and y, dx and dy.
  EXPECT_EQ(bytes[112 + 5], (uint8_t)-7);
  // The two bytes are put together low byte first. -300 is 0xFED4 in 16 bits, so offset 120 holds
  // 0xD4 and offset 121 holds 0xFE.
  EXPECT_EQ((uint32_t)bytes[120] | (uint32_t)bytes[121] << 8, (uint16_t)-300);
  EXPECT_EQ(bytes[123], (uint8_t)-2);
  EXPECT_EQ(bytes[156], 0u);  // the task's suspended flag

  m_pTurn = nullptr;
  // The copy starts from the constructor's values, so an equal second snapshot shows that the data
  // came through the restore. Comparing whole records also covers the bytes the table leaves out.
  ZymPtr<TurnLogic> pCopy = ZymCreate<TurnLogic>();
  ASSERT_TRUE(Restore(*pCopy, bytes));
  EXPECT_EQ(Snapshot(*pCopy), bytes);
  EXPECT_EQ(pCopy->GetWind(), -0.75f);
}

TEST_F(TurnLogicTest, RestoreRefusesValuesNoTurnLogicWrites) {
  m_pTurn->m_eMainState = TurnLogic::HotSeat;
  const std::vector<uint8_t> good = Snapshot(*m_pTurn);
  struct Case {
    size_t offset;
    uint32_t value;
  };
  // State 23 and states past 25; damage steps other than 2, 3 and 5;
  // creature indices outside -1 to 15.
  const Case cases[] = {{0, 23}, {0, 26}, {0, 0xFFFFFFFF}, {8, 0}, {8, 4}, {48, 16}, {48, (uint32_t)-2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    std::vector<uint8_t> bad = good;
    // Overwrites one word of a good record, low byte first, and leaves the rest valid, so a
    // refusal can be put down to that word. The value 26 at offset 0, for example, becomes the
    // bytes 26, 0, 0, 0.
    for (int i = 0; i < 4; ++i) bad[c.offset + i] = (uint8_t)(c.value >> (8 * i));
    ZymPtr<TurnLogic> p = ZymCreate<TurnLogic>();
    // Differs from the HotSeat held in the record. In the cases at offsets 8 and 48 the state word
    // itself is valid, so a state still at PreTurn afterwards shows that it is not taken over
    // before the later fields are checked.
    p->m_eMainState = TurnLogic::PreTurn;
    std::string log = vistest::Logged([&] { EXPECT_FALSE(Restore(*p, bad)); });
    EXPECT_NE(log.find("TurnLogic: snapshot refused"), std::string::npos);
    EXPECT_EQ(p->m_eMainState, TurnLogic::PreTurn);
  }
  // A record cut short fails too.
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  // The missing byte is the suspended flag at the very end. All the words before it are intact, so
  // the length alone makes this record fail.
  ZymPtr<TurnLogic> p = ZymCreate<TurnLogic>();
  EXPECT_FALSE(Restore(*p, cut));
}

TEST_F(TurnLogicTest, HoleWindStrengthAndDirection) {
  struct Case {
    uint32_t strength, direction;
    float wind;
  };
  // Strengths up to 4 count in quarters, so 3 gives 0.75. Direction 1 keeps the sign and direction
  // 0 turns it, which makes strength 3 with direction 0 come out as -0.75. Strength 0 gives no
  // wind even with direction 2, which is neither of the two fixed directions.
  const Case cases[] = {{0, 1, 0.0f},   {0, 2, 0.0f}, {1, 1, 0.25f}, {2, 1, 0.5f},
                        {3, 0, -0.75f}, {4, 1, 1.0f}, {4, 0, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strength * 10 + c.direction);
    Course().m_WindStrength[Hole()] = c.strength;
    Course().m_WindDirection[Hole()] = c.direction;
    XApp::SSRCreateLogicalState(99);
    // Remembers the first number of the seeded stream before seeding it again. Had SetupWind drawn
    // even once, the read after it would return the second number instead.
    const uint32_t before = XApp::SSRLogicalRand();
    XApp::SSRCreateLogicalState(99);
    m_pTurn->SetupWind();
    EXPECT_EQ(m_pTurn->GetWind(), c.wind);
    // A fixed strength and direction draw nothing from the logic stream.
    EXPECT_EQ(XApp::SSRLogicalRand(), before);
  }
}

TEST_F(TurnLogicTest, StrongHoleWindIsDrawnFromTheLogicStream) {
  // Both strengths expect the same raw draw: from 5 up, the strength no longer scales the wind.
  for (uint32_t strength : {5u, 9u}) {
    for (uint32_t seed : {1u, 2024u, 77777u}) {
      SCOPED_TRACE(seed);
      Course().m_WindStrength[Hole()] = strength;
      Course().m_WindDirection[Hole()] = 1;
      XApp::SSRCreateLogicalState(seed);
      const float expected = XApp::SSRLogicalRandFloat();
      XApp::SSRCreateLogicalState(seed);
      m_pTurn->SetupWind();
      EXPECT_EQ(m_pTurn->GetWind(), expected);
      EXPECT_GE(m_pTurn->GetWind(), 0.0f);
      EXPECT_LT(m_pTurn->GetWind(), 1.0f);
      // Any other direction takes a second draw for the sign: left above
      // one half.
      Course().m_WindDirection[Hole()] = 3;
      XApp::SSRCreateLogicalState(seed);
      // The order of the two draws matters: the strength comes first, the sign second. Draws of
      // 0.3 and 0.8 would give a wind of -0.3, while a second draw of exactly 0.5 leaves it
      // positive.
      const float s = XApp::SSRLogicalRandFloat();
      const float sign = XApp::SSRLogicalRandFloat() > 0.5f ? -1.0f : 1.0f;
      XApp::SSRCreateLogicalState(seed);
      m_pTurn->SetupWind();
      EXPECT_EQ(m_pTurn->GetWind(), sign * s);
    }
  }
}

TEST(TurnLogicWind, SoundLevelFollowsTheStrengthEitherWay) {
  struct Case {
    float wind;
    uint32_t level;
  };
  // The level is the number of whole quarters in the wind's size, with the rest cut off: 0.74
  // holds 2.96 quarters and gives 2, and -0.1 gives 0. The sign plays no part.
  const Case cases[] = {{0.0f, 0}, {0.2f, 0},   {0.25f, 1}, {0.5f, 2},  {0.74f, 2}, {0.75f, 3},
                        {1.0f, 4}, {-0.25f, 1}, {-0.5f, 2}, {-1.0f, 4}, {-0.1f, 0}};
  for (const Case& c : cases) EXPECT_EQ(TurnLogic::WindSoundLevel(c.wind), c.level) << c.wind;
}

TEST_F(TurnLogicTest, UntimedGolfOfTypesZeroToTwoHasNoTimerAndNoCountdown) {
  for (uint32_t type : {0u, 1u, 2u}) {
    SCOPED_TRACE(type);
    Data().GetGameData().m_nRuvaGameType = type;
    TurnLogic& t = *m_pTurn;
    t.m_uFlags = TurnLogic::kFlagUntimed;
    // One millisecond would be gone after the first update if the timer counted, so finding it
    // unchanged after 500 updates is a sharp test.
    t.m_uTurnTimer = 1;
    t.m_uTicksPlayed = 0;
    t.m_eMainState = TurnLogic::InTurn;
    // An untimed turn reports this fixed value instead of anything worked out from the turn timer.
    EXPECT_EQ(t.GetCurrentTimer(), 99999.0f);
    for (int i = 0; i < 500; ++i) {
      t.UpdateCurrentTimer();
      t.PlayCountdownTimerSounds();
    }
    EXPECT_EQ(t.GetTicksPlayed(), 0u);
    EXPECT_EQ(t.m_uFlags, TurnLogic::kFlagUntimed);
    EXPECT_EQ(t.m_uTurnTimer, 1u);
  }
  // A challenge is never reported as untimed: its timer counts.
  Data().GetGameData().m_nRuvaGameType = 6;
  // The untimed flag is still set from the loop above, so the game type alone makes the
  // difference. The reading is one more than the seconds left: 4000 / 1000 + 1 = 5.
  m_pTurn->m_uTurnTimer = 4000;
  EXPECT_EQ(m_pTurn->GetCurrentTimer(), 5.0f);
}

TEST_F(TurnLogicTest, ATimedTurnTicksAtFiveFourThreeTwoAndOneSeconds) {
  Data().GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::InTurn;
  // This is already below the 5- and 4-second marks, so two ticks are overdue at the start. They
  // are made up one per update, at 3500 - 16 = 3484 and then at 3468.
  t.m_uTurnTimer = 3500;
  t.m_fRoundTime = 100000.0f;
  // Both warnings and the loop are past, as in a turn that has run down.
  t.m_uFlags = TurnLogic::kFlag15SecondSpeech | TurnLogic::kFlagCountdownLoop | TurnLogic::kFlag5SecondSpeech;
  std::vector<uint32_t> tickTimers;
  // The timer needs 219 updates to reach 0. The cap of 400 just keeps the loop finite should it
  // stop counting.
  for (int i = 0; i < 400 && t.m_uTurnTimer > 0; ++i) {
    const uint32_t ticks = t.GetTicksPlayed();
    t.UpdateCurrentTimer();
    t.PlayCountdownTimerSounds();
    if (t.GetTicksPlayed() != ticks) tickTimers.push_back(t.m_uTurnTimer);
  }
  for (int i = 0; i < 10; ++i) t.PlayCountdownTimerSounds();
  ASSERT_EQ(tickTimers.size(), 5u);
  // The 5- and 4-second ticks in two successive updates.
  EXPECT_EQ(tickTimers[0], 3484u);
  EXPECT_EQ(tickTimers[1], 3468u);
  // Then one at the first update at or below 3, 2 and 1 seconds.
  for (uint32_t k = 2; k < 5; ++k) {
    // Gives 3000, 2000 and 1000 for k = 2, 3 and 4. From 3500 in steps of 16, the first values at
    // or below them are 2988, 1996 and 988.
    const uint32_t limit = (5 - k) * 1000;
    EXPECT_LE(tickTimers[k], limit);
    // Adding the step back gives the timer before that update. It must still have been above the
    // limit, which shows that the tick did not come late.
    EXPECT_GT(tickTimers[k] + TurnLogic::kStep, limit);
  }
  EXPECT_TRUE(t.m_uFlags & TurnLogic::kFlagCountdownTick);
  EXPECT_EQ(t.m_uTurnTimer, 0u);
  // The round time ran down with the turn.
  EXPECT_EQ(t.m_fRoundTime, 100000.0f - 16.0f * 219);
}

TEST_F(TurnLogicTest, CountdownWarningsComeOncePerTurnInOrder) {
  Data().GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  TurnLogic& t = *m_pTurn;
  t.m_eMainState = TurnLogic::InTurn;
  t.m_uTurnTimer = 16000;
  uint32_t seen = 0;
  std::vector<uint32_t> order;
  // 1000 updates bring the timer from 16000 to 0, so the loop also runs 100 updates past the end,
  // where no warning or tick may be added.
  for (int i = 0; i < 1100; ++i) {
    t.UpdateCurrentTimer();
    t.PlayCountdownTimerSounds();
    for (uint32_t bit : {TurnLogic::kFlag15SecondSpeech, TurnLogic::kFlagCountdownLoop, TurnLogic::kFlag5SecondSpeech})
      if ((t.m_uFlags & bit) && !(seen & bit)) {
        seen |= bit;
        order.push_back(t.m_uTurnTimer);
      }
  }
  ASSERT_EQ(order.size(), 3u);
  // Steps of 16 from 16000 pass over 15000 and 5000, to 14992 and 4992, but land on 10000 exactly
  // at update 375.
  EXPECT_LT(order[0], 15000u);
  EXPECT_LE(order[1], 10000u);
  EXPECT_LE(order[2], 5000u);
  EXPECT_EQ(t.GetTicksPlayed(), 5u);
}

TEST_F(TurnLogicTest, TimeAttackCountsOnlyTheHotSeat) {
  Data().SetSinglePlayerMode(5);
  TurnLogic& t = *m_pTurn;
  t.m_fRoundTime = 9000.0f;
  t.m_fTrueRoundTime = 100.0f;
  t.m_uTurnTimer = 1000;
  t.m_eMainState = TurnLogic::InTurn;
  t.UpdateCurrentTimer();
  // In this single-player mode the turn itself leaves the turn timer alone, the reverse of a hot
  // seat that counts.
  EXPECT_EQ(t.m_uTurnTimer, 1000u);
  t.m_eMainState = TurnLogic::HotSeat;
  t.UpdateCurrentTimer();
  EXPECT_EQ(t.m_uTurnTimer, 984u);
  EXPECT_EQ(t.m_fRoundTime, 9000.0f);
  EXPECT_EQ(t.m_fTrueRoundTime, 100.0f);
  // Less than one step of 16. The timer is unsigned, so a plain subtraction would wrap to a huge
  // value; it has to stop at 0.
  t.m_uTurnTimer = 10;
  t.UpdateCurrentTimer();
  EXPECT_EQ(t.m_uTurnTimer, 0u);
}

TEST_F(TurnLogicTest, TimedTurnsRunTheRoundClocks) {
  TurnLogic& t = *m_pTurn;
  t.m_uTurnTimer = 5000;
  t.m_fRoundTime = 20.0f;
  // The constructor leaves -1 here, so the test sets 0 to have a plain start for counting up.
  t.m_fTrueRoundTime = 0.0f;
  t.m_eMainState = TurnLogic::HotSeat;
  t.UpdateCurrentTimer();
  // The hot seat only counts the turn timer.
  EXPECT_EQ(t.m_uTurnTimer, 4984u);
  EXPECT_EQ(t.m_fRoundTime, 20.0f);
  t.m_eMainState = TurnLogic::InTurn;
  t.UpdateCurrentTimer();
  // The round time falls by one step, 20 - 16 = 4, while the true round time rises by the same 16.
  // The next step would give -12 and is held at 0.
  EXPECT_EQ(t.m_fRoundTime, 4.0f);
  EXPECT_EQ(t.m_fTrueRoundTime, 16.0f);
  t.UpdateCurrentTimer();
  EXPECT_EQ(t.m_fRoundTime, 0.0f);  // never below 0
  // Survival counts the round up.
  CommonGameData::SetLogicType(3);
  t.UpdateCurrentTimer();
  EXPECT_EQ(t.m_fRoundTime, 16.0f);
}

TEST_F(TurnLogicTest, RestoringBeforeTheFirstTurnResetsTheBonusScores) {
  for (bool bNoTurnYet : {true, false}) {
    SCOPED_TRACE(bNoTurnYet);
    // This flag alone decides whether the restore clears the bonus and the human time. The second
    // pass, without it, shows that a game already under way keeps both.
    m_pTurn->m_uFlags = bNoTurnYet ? TurnLogic::kFlagNoTurnYet : 0;
    Data().m_bBonus[0] = true;
    Data().m_nHumanTime = 500;
    m_pTurn->PostRestoreSnapshot();
    EXPECT_EQ(Data().m_bBonus[0], !bNoTurnYet);
    EXPECT_EQ(Data().m_nHumanTime, bNoTurnYet ? 0u : 500u);
  }
}

TEST_F(TurnLogicTest, EvenChancesOverOneAlwaysGiveACrateThenDrawAgain) {
  // The three chances set below add up to 1.5, which is what brings in the scaling to a sum of 1.
  // With one crate per turn, a second can still come from the extra draw.
  Scheme().SetCratesPerTurn(1);
  Scheme().SetWeaponCrateChancePC(50);
  Scheme().SetUtilityCrateChancePC(50);
  Scheme().SetHealthCrateChancePC(50);
  m_Neighbours.m_bCrateMan = true;
  uint32_t pairs = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    m_Neighbours.m_Crates.clear();
    // Any value other than 0 would do: it makes the reset after a drop visible.
    m_pTurn->m_uTurnsSinceCrate = 7;
    XApp::SSRCreateLogicalState(seed);
    m_pTurn->DropRandomCrates();
    // The chances scaled to a sum of 1 cover every draw below 1.
    ASSERT_GE(m_Neighbours.m_Crates.size(), 1u);
    ASSERT_LE(m_Neighbours.m_Crates.size(), 2u);
    EXPECT_EQ(m_pTurn->m_uTurnsSinceCrate, 0u);
    // The kind placed has no chance left in the second draw.
    if (m_Neighbours.m_Crates.size() == 2) {
      EXPECT_NE(m_Neighbours.m_Crates[0], m_Neighbours.m_Crates[1]);
      ++pairs;
    }
  }
  // The second draw, over chances summing to 0.5, places a crate about
  // half the time.
  EXPECT_GT(pairs, 5u);
  EXPECT_LT(pairs, 35u);
  // Without a crate manager, or with crates off, nothing is drawn.
  for (bool bDisabled : {false, true}) {
    SCOPED_TRACE(bDisabled);
    // One variable drives both settings so that each pass has a single obstacle: first no crate
    // manager with crates allowed, then a manager with crates disabled.
    m_Neighbours.m_bCrateMan = bDisabled;
    Scheme().SetDisableCrates(bDisabled ? 1 : 0);
    m_Neighbours.m_Crates.clear();
    XApp::SSRCreateLogicalState(5);
    const uint32_t first = XApp::SSRLogicalRand();
    XApp::SSRCreateLogicalState(5);
    m_pTurn->DropRandomCrates();
    EXPECT_TRUE(m_Neighbours.m_Crates.empty());
    EXPECT_EQ(XApp::SSRLogicalRand(), first);
  }
}

TEST_F(TurnLogicTest, SuddenDeathNeedsATurnTimeAndStartsOnce) {
  // Without a turn time the call does nothing at all: the state stays off and no neighbour is
  // told.
  Scheme().SetTurnTime(0);
  m_pTurn->ActivateSuddenDeath();
  EXPECT_FALSE(m_pTurn->IsSuddenDeath());
  EXPECT_TRUE(m_Neighbours.m_Calls.empty());
  Scheme().SetTurnTime(45);
  m_pTurn->ActivateSuddenDeath();
  // The second call must have no effect, so the neighbours' list below holds a single entry.
  m_pTurn->ActivateSuddenDeath();
  EXPECT_TRUE(m_pTurn->IsSuddenDeath());
  EXPECT_EQ(m_Neighbours.m_Calls, std::vector<std::string>{"sudden death"});
}

}  // namespace
