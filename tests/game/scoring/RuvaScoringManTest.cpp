// Golf scoring: fixed points per notification kind with the hole points
// never below zero, the forfeits of the standard game, the targets award by
// pixel distance, putting distances, the par bonus, the four-slot queue,
// points in flight, replays, the 193-byte snapshot with its checks, and the
// scoring's service through which the areas above reach the manager.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ScoringWorldFake.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "input/ReplayMan.h"
#include "scoring/EventsManager.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsService.h"
#include "scoring/api/StatsFallback.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

using vistest::Logged;

namespace {

using N = RuvaScoringMan;
using Round = IWeapons::RoundState;

// Fixture for the golf scoring: a real manager and a real events manager run against m_Fake, which
// stands in for the world (creature, round, flag, strokes, forfeits). With no creature set, points
// go to team 0, which is why most tests read team 0 without choosing it.
class RuvaScoringManTest : public testing::Test {
 protected:
  void SetUp() override {
    vistest::StartEngine();
    // The common game data has to exist before SetGameType, which writes the type through m_pData,
    // and it outlives both managers in TearDown.
    m_pData = std::make_unique<CommonGameData>();
    // The par the scoring tests' holes are played to.
    ScoringWorld::SetHolePar(4);
    SetGameType(CommonGameData::kRuvaGameType_Career);
    m_pScoring = ZymCreate<RuvaScoringMan>();
    m_pScoring->Initialize();
    m_pEvents = ZymCreate<EventsManager>();
    m_pEvents->Initialize();
  }
  // Releases the managers before the game data, then checks that both static instance pointers are
  // cleared, so that a manager still held by a test shows up here and not in the next test.
  void TearDown() override {
    m_pEvents = nullptr;
    m_pScoring = nullptr;
    EXPECT_EQ(RuvaScoringMan::c_pTheInstance, nullptr);
    EXPECT_EQ(EventsManager::c_pTheInstance, nullptr);
    m_pData.reset();
  }
  void SetGameType(uint32_t type) { m_pData->GetGameData().m_nRuvaGameType = type; }
  // Hole points of team 0 brought to the value by coin pickups (500 each)
  // and a good shot (100); the queue is emptied after.
  void GiveHolePoints(int32_t points) {
    // Coins first, then good shots for the rest: 1200 becomes two coins and two good shots. A
    // remainder below 100 is dropped, and the points are added to what the current team already
    // has, so the value is exact only from zero. The turn points keep the sum until
    // TurnLogicPreTurn clears them.
    for (; points >= 500; points -= 500) m_pScoring->PushNotification(N::kCollectedCoin);
    for (; points >= 100; points -= 100) m_pScoring->PushNotification(N::kShotTakenGoodShot);
    N::sNotification out;
    while (m_pScoring->PopNotification(out)) {
    }
  }
  // Empties the queue, oldest notification first.
  std::vector<N::sNotification> PopAll() {
    std::vector<N::sNotification> all;
    N::sNotification out;
    while (m_pScoring->PopNotification(out)) all.push_back(out);
    return all;
  }
  // The round in play at x (y 0), and a flag at flagX.
  void BallAndFlag(float ballX, float flagX) {
    // The flag stands 10 higher than the ball on purpose: the gold case with 49 between the x
    // values would be just over 50 in a straight line, so the award tests also show that the
    // height is left out of the distance.
    m_Fake.m_bHasRound[IWeapons::kShotRound_Active] = true;
    m_Fake.m_Round[IWeapons::kShotRound_Active].position = XVector3{ballX, 0.0f, 0.0f};
    m_Fake.m_bHasFlag = true;
    m_Fake.m_FlagPosition = XVector3{flagX, 10.0f, 0.0f};
  }
  // The buffer is exactly GetDataSize bytes long, so a size that disagrees with what is written
  // fails either the returned length or the overflow check.
  std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> bytes(m_pScoring->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(m_pScoring->SnapshotTo(out), bytes.size());
    EXPECT_FALSE(out.IsOverflowed());
    return bytes;
  }
  // Both passes of a restore into the manager; whether it was taken, and
  // the log.
  bool Restore(RuvaScoringMan* pTo, const std::vector<uint8_t>& bytes, std::string* pLog = nullptr) {
    // The first reader runs with its last argument false and the second with true. The second pass
    // is reached only if the first neither failed nor left bytes unread, so refused data never
    // gets to the applying pass.
    bool bTaken = false;
    std::string log = Logged([&] {
      SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
      pTo->RestoreFrom(check);
      // Leaves the lambda only: bTaken stays false, and the log captured so far is still handed to
      // the caller.
      if (check.IsFailed() || check.GetPosition() != bytes.size()) return;
      SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
      pTo->RestoreFrom(apply);
      bTaken = !apply.IsFailed();
    });
    if (pLog) *pLog = log;
    return bTaken;
  }

  std::unique_ptr<CommonGameData> m_pData;
  ScoringWorldFake m_Fake;
  ZymPtr<RuvaScoringMan> m_pScoring;
  ZymPtr<EventsManager> m_pEvents;
};

// Low byte first: 0x01020304 is stored as 04 03 02 01. The caller keeps at + 4 within the vector,
// since nothing here checks it.
void Write32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

// The counterpart of Write32. The bytes are widened to uint32_t before the shift, because a byte
// of 0x80 or more shifted by 24 as an int would run into the sign bit.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t)b[at] | ((uint32_t)b[at + 1] << 8) | ((uint32_t)b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}

// What is applied can be less than what the kind is worth: a mishit costs 1000, but from 300 hole
// points only -300 is applied and the hole ends at 0, while from 1500 the full -1000 leaves 500.
// The hole points, turn points and queued notification must agree on the applied amount.
TEST_F(RuvaScoringManTest, PointsAreAppliedWithoutGoingBelowZero) {
  struct Case {
    int32_t before;
    uint32_t kind;
    int32_t applied;
    int32_t after;
  };
  const Case cases[] = {
      {300, N::kShotTakenMishitShot, -300, 0},     {1000, N::kShotTakenMishitShot, -1000, 0},
      {1500, N::kShotTakenMishitShot, -1000, 500}, {0, N::kShotTakenGoodShot, 100, 100},
      {0, N::kShotTakenOverdriveShot, 500, 500},   {200, N::kEventSheepBatBronze, 1000, 1200},
      {0, N::kEventSheepBatGold, 100, 100},        {0, N::kNotificationInvalid, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The same manager serves all the rows, so it is reset here; otherwise the points of one row
    // would be carried into the next.
    m_pScoring->Initialize();
    GiveHolePoints(c.before);
    ASSERT_EQ(m_pScoring->GetTeamHoleData(0).m_iHolePoints, c.before);
    // Clears the turn points left by GiveHolePoints. Without it the 1500 row would read 1500 -
    // 1000 = 500 for the turn instead of -1000.
    m_pScoring->TurnLogicPreTurn();
    const XVector3 at{1.0f, 2.0f, 3.0f};
    m_pScoring->PushNotification(c.kind, &at);
    EXPECT_EQ(m_pScoring->GetTeamHoleData(0).m_iHolePoints, c.after);
    EXPECT_EQ(m_pScoring->GetTeamHoleData(0).m_iTurnPoints, c.applied);
    N::sNotification out;
    ASSERT_TRUE(m_pScoring->PopNotification(out));
    EXPECT_EQ(out.m_eKind, c.kind);
    EXPECT_EQ(out.m_iPoints, c.applied);
    // The notification's name comes from the table indexed by its kind, which holds for the
    // invalid kind too: that one is queued with 0 points.
    EXPECT_STREQ(out.m_pName, N::g_NotificationNames[c.kind]);
    EXPECT_EQ(out.m_Position.y, 2.0f);
  }
}

// The team is taken from the current creature at the time of the push, so m_bHasPlob must be set
// for m_uTeam to count.
TEST_F(RuvaScoringManTest, TheCurrentCreaturesTeamScores) {
  m_Fake.m_bHasPlob = true;
  m_Fake.m_uTeam = 2;
  m_pScoring->PushNotification(N::kCollectedCoin);
  EXPECT_EQ(m_pScoring->GetTeamHoleData(2).m_iHolePoints, 500);
  EXPECT_EQ(m_pScoring->GetTeamHoleData(0).m_iHolePoints, 0);
  // Called without a team, the read goes to the current creature's team, here team 2.
  EXPECT_EQ(m_pScoring->TeamHoleDataRead().m_iHolePoints, 500);
  // No position given: the zero vector.
  N::sNotification out;
  ASSERT_TRUE(m_pScoring->PopNotification(out));
  EXPECT_EQ(out.m_Position.x, 0.0f);
  // A team index out of range scores for team 0.
  m_Fake.m_uTeam = 9;
  // Team 9 is logged and the coin falls back to team 0, which had nothing until now, hence the 500
  // on the next line.
  EXPECT_NE(Logged([&] { m_pScoring->PushNotification(N::kCollectedCoin); }).find("team 9"), std::string::npos);
  EXPECT_EQ(m_pScoring->GetTeamHoleData(0).m_iHolePoints, 500);
}

// A forfeit kind calls the world's forfeit once and leaves the queue and the points alone in the
// career, tournament and skill-shot games as well. The first row is the other half: in the
// hot-seat game an ordinary good shot neither scores nor forfeits.
TEST_F(RuvaScoringManTest, ForfeitsQueueNothingAndTheStandardGameScoresNothing) {
  struct Case {
    uint32_t type;
    uint32_t kind;
    uint32_t forfeits;
  };
  const Case cases[] = {
      {CommonGameData::kRuvaGameType_HotSeat, N::kShotTakenGoodShot, 0},
      {CommonGameData::kRuvaGameType_HotSeat, N::kOutcomeWaterHazard, 1},
      {CommonGameData::kRuvaGameType_HotSeat, N::kEventSheepEatBall, 1},
      {CommonGameData::kRuvaGameType_Career, N::kOutcomeWaterHazard, 1},
      {CommonGameData::kRuvaGameType_Tournament, N::kOutcomeOutOfBounds, 1},
      {CommonGameData::kRuvaGameType_SkillShot, N::kEventSheepEatBall, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.kind);
    m_pScoring->Initialize();
    // The forfeit count belongs to the fake and not to the manager, so Initialize does not reset
    // it between rows.
    m_Fake.m_uForfeits = 0;
    SetGameType(c.type);
    m_pScoring->PushNotification(c.kind);
    EXPECT_EQ(m_Fake.m_uForfeits, c.forfeits);
    EXPECT_EQ(m_pScoring->GetNumNotifications(), 0u);
    EXPECT_EQ(m_pScoring->GetTeamHoleData(0).m_iHolePoints, 0);
  }
}

TEST_F(RuvaScoringManTest, ReplaysAndUnknownKindsPushNothing) {
  {
    // The replay manager lives only in this block, so that the unknown kind below is refused for
    // its own sake and not because of a replay.
    ZymPtr<ReplayMan> pReplay = ZymCreate<ReplayMan>();
    pReplay->StartReplaying();
    m_pScoring->PushNotification(N::kCollectedCoin);
    EXPECT_EQ(m_pScoring->GetNumNotifications(), 0u);
    pReplay->StopReplaying();
    m_pScoring->PushNotification(N::kCollectedCoin);
    EXPECT_EQ(m_pScoring->GetNumNotifications(), 1u);
  }
  // Kind 33 is outside the known kinds: it is named in the log, and neither the queue nor the
  // points move from what the one accepted coin left.
  EXPECT_NE(Logged([&] { m_pScoring->PushNotification(33); }).find("33"), std::string::npos);
  EXPECT_EQ(m_pScoring->GetNumNotifications(), 1u);
  EXPECT_EQ(m_pScoring->GetTeamHoleData(0).m_iHolePoints, 500);
}

TEST_F(RuvaScoringManTest, TheQueueIsFirstInFirstOutAndNeverOverrun) {
  // Filled with recognisable values so that a pop from an empty queue can be seen to leave the
  // caller's notification untouched.
  N::sNotification out{N::kPowerSwitch, XVector3{7.0f, 7.0f, 7.0f}, 77, "kept"};
  EXPECT_FALSE(m_pScoring->PopNotification(out));
  EXPECT_EQ(out.m_eKind, N::kPowerSwitch);
  EXPECT_EQ(out.m_iPoints, 77);
  EXPECT_STREQ(out.m_pName, "kept");

  const uint32_t kinds[] = {N::kCollectedCoin, N::kPowerSwitch, N::kDestructibleBoulder, N::kOutcomeGreen};
  for (uint32_t kind : kinds) m_pScoring->PushNotification(kind);
  ASSERT_EQ(m_pScoring->GetNumNotifications(), 4u);
  // A fifth: dropped with a log line; its points still count.
  const std::string log = Logged([&] { m_pScoring->PushNotification(N::kShotTakenOverdriveShot); });
  EXPECT_NE(log.find("kShotTakenOverdriveShot dropped"), std::string::npos) << log;
  EXPECT_EQ(m_pScoring->GetNumNotifications(), 4u);
  // In order: coin 500, power switch 100, boulder 100, green 1000, and the overdrive shot's 500,
  // which was scored although its notification found no free slot.
  EXPECT_EQ(m_pScoring->GetTeamHoleData(0).m_iHolePoints, 500 + 100 + 100 + 1000 + 500);
  const std::vector<N::sNotification> all = PopAll();
  ASSERT_EQ(all.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(all[i].m_eKind, kinds[i]);
  EXPECT_FALSE(m_pScoring->PopNotification(out));
}

// Separates what lasts a turn from what lasts longer: the queue and turn points go, while the hole
// points (500 for the coin and 1000 for the long putt), the chip-in and the bounce stay.
TEST_F(RuvaScoringManTest, PreTurnClearsTheQueueAndTheTurnPointsOnly) {
  m_Fake.m_bHasPlob = true;
  m_Fake.m_uTeam = 1;
  m_pScoring->PushNotification(N::kCollectedCoin);
  m_pScoring->PushNotification(N::kPuttingDistanceLong);
  m_pScoring->IncNumBounces();
  m_pScoring->TurnLogicPreTurn();
  EXPECT_EQ(m_pScoring->GetNumNotifications(), 0u);
  EXPECT_EQ(m_pScoring->GetTeamHoleData(1).m_iTurnPoints, 0);
  EXPECT_EQ(m_pScoring->GetTeamHoleData(1).m_iHolePoints, 1500);
  EXPECT_EQ(m_pScoring->GetNumChipIns(), 1u);
  EXPECT_EQ(m_pScoring->GetNumBounces(), 1u);
}

// Both limits belong to the shorter kind: 80 is still short and 150 still medium. In the chip-in
// and targets games the distance does not decide, and even 10 gives the long kind.
TEST_F(RuvaScoringManTest, PuttingDistanceKinds) {
  struct Case {
    uint32_t type;
    float distance;
    N::eNotification kind;
  };
  const Case cases[] = {
      {CommonGameData::kRuvaGameType_Career, 0.0f, N::kPuttingDistanceShort},
      {CommonGameData::kRuvaGameType_Career, 80.0f, N::kPuttingDistanceShort},
      {CommonGameData::kRuvaGameType_Career, 80.5f, N::kPuttingDistanceMedium},
      {CommonGameData::kRuvaGameType_Career, 150.0f, N::kPuttingDistanceMedium},
      {CommonGameData::kRuvaGameType_Career, 150.5f, N::kPuttingDistanceLong},
      {CommonGameData::kRuvaGameType_ChipIn, 10.0f, N::kPuttingDistanceLong},
      {CommonGameData::kRuvaGameType_Targets, 10.0f, N::kPuttingDistanceLong},
  };
  for (const Case& c : cases) {
    // GetPuttingDistanceNotification is static and takes only the distance, so the game type
    // reaches it through the common game data set here.
    SetGameType(c.type);
    EXPECT_EQ(N::GetPuttingDistanceNotification(c.distance), c.kind) << c.type << " " << c.distance;
  }
  SetGameType(CommonGameData::kRuvaGameType_Career);
  m_pScoring->PushNotification(N::GetPuttingDistanceNotification(150.0f));
  EXPECT_EQ(m_pScoring->GetTeamHoleData(0).m_iHolePoints, 500);
  // A medium putt counts as a chip-in too, not just a long one.
  EXPECT_EQ(m_pScoring->GetNumChipIns(), 1u);
}

// The limits are exclusive and apply on both sides of the flag: below 50 pixels is gold, below 200
// silver, below 500 bronze. With the flag at 100, a ball at 299 is 199 away and silver, at 300 it
// is 200 away and bronze, and at 600 it is 500 away and gets no award.
TEST_F(RuvaScoringManTest, TargetsAwardByPixelDistance) {
  SetGameType(CommonGameData::kRuvaGameType_Targets);
  struct Case {
    float scale;
    float ball;
    float flag;
    int32_t points;
    N::eNotification kind;
  };
  // Pixels are floor(x * scale + 0.5), worked out here by hand.
  const Case cases[] = {
      {1.0f, 149.0f, 100.0f, 1000, N::kTargetGold},
      {1.0f, 51.0f, 100.0f, 1000, N::kTargetGold},
      {1.0f, 150.0f, 100.0f, 500, N::kTargetSilver},
      {1.0f, 299.0f, 100.0f, 500, N::kTargetSilver},
      {1.0f, 300.0f, 100.0f, 100, N::kTargetBronze},
      {1.0f, 599.0f, 100.0f, 100, N::kTargetBronze},
      {1.0f, 600.0f, 100.0f, 0, N::kNotificationInvalid},
      // 2 x 74.7 = 149.4 -> 149 against 100: 49; 2 x 74.75 = 149.5 -> 150.
      {2.0f, 74.7f, 50.0f, 1000, N::kTargetGold},
      {2.0f, 74.75f, 50.0f, 500, N::kTargetSilver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " " << c.ball);
    // Also sets the target counts back to zero, which the exact 0 or 1 expected of each count
    // below relies on.
    m_pScoring->Initialize();
    m_Fake.m_fPixelScale = c.scale;
    BallAndFlag(c.ball, c.flag);
    m_pScoring->PushNotification(N::kBallRollDistanceShort);
    const std::vector<N::sNotification> all = PopAll();
    if (c.points == 0) {
      // Nothing from the award: the plain kind scores its own points.
      ASSERT_EQ(all.size(), 1u);
      EXPECT_EQ(all[0].m_eKind, N::kBallRollDistanceShort);
      EXPECT_EQ(m_pScoring->GetNumTargetsBronze() + m_pScoring->GetNumTargetsSilver() + m_pScoring->GetNumTargetsGold(),
                0);
      continue;
    }
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].m_eKind, c.kind);
    EXPECT_EQ(all[0].m_iPoints, c.points);
    // The award is placed at the ball, not at the flag.
    EXPECT_EQ(all[0].m_Position.x, c.ball);
    EXPECT_EQ(m_pScoring->GetTeamHoleData(0).m_iHolePoints, c.points);
    EXPECT_EQ(m_pScoring->GetNumTargetsGold(), c.kind == N::kTargetGold ? 1 : 0);
    EXPECT_EQ(m_pScoring->GetNumTargetsSilver(), c.kind == N::kTargetSilver ? 1 : 0);
    EXPECT_EQ(m_pScoring->GetNumTargetsBronze(), c.kind == N::kTargetBronze ? 1 : 0);
  }
}

TEST_F(RuvaScoringManTest, TargetsAwardOfAHoledBallAndItsRefusals) {
  SetGameType(CommonGameData::kRuvaGameType_Targets);
  // Other kinds and a missing flag are not the award's.
  EXPECT_FALSE(m_pScoring->PushNotificationTargetChallenge(N::kCollectedCoin, nullptr));
  // The kind is right this time, but no flag has been set yet.
  EXPECT_FALSE(m_pScoring->PushNotificationTargetChallenge(N::kBallRollDistanceShort, nullptr));
  m_Fake.m_bHasFlag = true;
  m_Fake.m_FlagPosition = XVector3{40.0f, 5.0f, 0.0f};
  // No round in play and the ball not in the hole.
  EXPECT_FALSE(m_pScoring->PushNotificationTargetChallenge(N::kBallRollDistanceLong, nullptr));
  m_Fake.m_bBallInHole = true;
  // A holed ball needs no round in play. It earns 2000 instead of the 1000 of a ball resting close
  // by, is counted as gold, and is placed at the flag.
  EXPECT_TRUE(m_pScoring->PushNotificationTargetChallenge(N::kBallRollDistanceMedium, nullptr));
  // The award takes the in-hole state with it. With no round in play, another offer would then be
  // refused like the one above.
  EXPECT_FALSE(m_Fake.m_bBallInHole);
  N::sNotification out;
  ASSERT_TRUE(m_pScoring->PopNotification(out));
  EXPECT_EQ(out.m_eKind, N::kTargetGold);
  EXPECT_EQ(out.m_iPoints, 2000);
  EXPECT_EQ(out.m_Position.x, 40.0f);
  EXPECT_EQ(m_pScoring->GetTeamHoleData(0).m_iHolePoints, 2000);
  EXPECT_EQ(m_pScoring->GetTeamHoleData(0).m_iTurnPoints, 2000);
  EXPECT_EQ(m_pScoring->GetNumTargetsGold(), 1u);
}

// The award at the turn's end needs three things together: a good or better shot, a turn seen
// travelling, and a ball near the flag. The ball lies 20 units from the flag in all the rows, so
// that only the first two decide.
TEST_F(RuvaScoringManTest, PostTurnOffersTheTargetsAwardOnce) {
  SetGameType(CommonGameData::kRuvaGameType_Targets);
  BallAndFlag(120.0f, 100.0f);
  m_Fake.m_Round[IWeapons::kShotRound_Active].atRest = true;
  struct Case {
    float power;
    bool started;
    uint32_t awards;
  };
  // Good and overdrive shots that were tracked are awarded; a mishit or an
  // untracked turn is not.
  const Case cases[] = {{0.9f, true, 1}, {1.2f, true, 1}, {0.5f, true, 0}, {0.9f, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.power << " " << c.started);
    m_pScoring->Initialize();
    m_pScoring->TurnLogicPreTurn();
    m_pEvents->SetShotQuality(0, c.power);
    // The quality is set before this call and still counts at the turn's end, so the start of a
    // turn does not wipe it.
    m_pScoring->TurnLogicPreTurn();
    // This call is what marks the turn as tracked. The round is already at rest, so it brings no
    // points in flight that would disturb the notification count.
    if (c.started) m_pScoring->TurnLogicBallTravelling();
    m_pScoring->TurnLogicPostTurn();
    // The second call must add nothing: the count stays at one award, not two.
    m_pScoring->TurnLogicPostTurn();
    EXPECT_EQ(m_pScoring->GetNumTargetsGold(), c.awards);
    EXPECT_EQ(m_pScoring->GetNumNotifications(), c.awards);
  }
}

// The bonus follows par minus strokes: 0 gives 10000, 1 gives 25000, 2 gives 50000 and 3 gives
// 75000. A single stroke gives 100000 whatever the par, so par 3 in 1 does not get the 50000 of
// two under. Over par, or four or more under in several strokes as with par 6 in 2, gives nothing.
TEST_F(RuvaScoringManTest, HoleBonusByParResult) {
  struct Case {
    uint32_t par;
    uint32_t strokes;
    int32_t bonus;
  };
  const Case cases[] = {{4, 3, 25000},  {4, 6, 0}, {4, 4, 10000}, {4, 2, 50000}, {5, 2, 75000},
                        {3, 1, 100000}, {6, 2, 0}, {7, 2, 0},     {4, 5, 0},     {5, 1, 100000}};
  m_Fake.m_bHasPlob = true;
  m_Fake.m_uTeam = 3;
  for (const Case& c : cases) {
    ScoringWorld::SetHolePar(c.par);
    m_Fake.m_Turns[3] = c.strokes;
    // The manager is not reset between rows: the 0 expected right after the 25000 shows that the
    // bonus is replaced and not added up.
    m_pScoring->TurnLogicPostHole();
    EXPECT_EQ(m_pScoring->GetTeamHoleData(3).m_iHoleBonus, c.bonus) << c.par << " " << c.strokes;
    EXPECT_EQ(m_pScoring->GetTeamHoleData(3).m_iReserved, 0);
  }
  EXPECT_EQ(m_pScoring->GetTeamHoleData(0).m_iHoleBonus, 0);
}

// An award needs more than 450 ms since the reference time and more than 30 units from the
// reference position, with an empty queue and a ball that is not at rest. Both limits are strict,
// so the steps walk up to each one separately.
TEST_F(RuvaScoringManTest, PointsInFlightEvery450msAwayFromTheLaunch) {
  Round& round = m_Fake.m_Round[IWeapons::kShotRound_Active];
  m_Fake.m_bHasRound[IWeapons::kShotRound_Active] = true;
  m_pEvents->SetShotQuality(0, 0.9f);
  m_pScoring->TurnLogicPreTurn();
  auto step = [&](uint32_t time, float x) {
    // The time and the position must be in place before TurnLogicBallTravelling, which compares
    // both with its reference.
    m_pScoring->LogicUpdate(time);
    round.position = XVector3{x, 0.0f, 0.0f};
    m_pScoring->TurnLogicBallTravelling();
  };
  step(1000, 0.0f);   // the reference: time 1000 at x 0
  step(1300, 40.0f);  // far enough, too soon
  EXPECT_EQ(m_pScoring->GetNumNotifications(), 0u);
  step(1450, 40.0f);  // exactly 450 ms: not yet
  EXPECT_EQ(m_pScoring->GetNumNotifications(), 0u);
  step(1451, 30.0f);  // exactly 30 units: not yet
  EXPECT_EQ(m_pScoring->GetNumNotifications(), 0u);
  // 452 ms and 30.5 units: the first step past both limits.
  step(1452, 30.5f);
  ASSERT_EQ(m_pScoring->GetNumNotifications(), 1u);
  N::sNotification out;
  // A queued notification holds further awards back.
  step(2500, 200.0f);
  EXPECT_EQ(m_pScoring->GetNumNotifications(), 1u);
  ASSERT_TRUE(m_pScoring->PopNotification(out));
  EXPECT_EQ(out.m_eKind, N::kBallInFlightPointsGoodShot);
  EXPECT_EQ(out.m_Position.x, 30.5f);
  // The reference time moved to 1452; the reference position stays at 0.
  step(1900, 200.0f);
  // 1900 - 1452 is 448 ms, too soon although the ball is 200 units out. At 1903 it is 451 ms and
  // the award comes.
  EXPECT_EQ(m_pScoring->GetNumNotifications(), 0u);
  step(1903, 200.0f);
  ASSERT_TRUE(m_pScoring->PopNotification(out));
  // A bounce moves the reference to the ball: no award while it is there.
  round.numBounces = 1;
  // Time and launch distance would both allow an award here, but the reference is now at 210, so
  // the distance is 0.
  step(3000, 210.0f);
  EXPECT_EQ(m_pScoring->GetNumNotifications(), 0u);
  // At rest: nothing.
  round.numBounces = 0;
  round.atRest = true;
  step(4000, 900.0f);
  EXPECT_EQ(m_pScoring->GetNumNotifications(), 0u);
  EXPECT_EQ(m_pScoring->GetTeamHoleData(0).m_iHolePoints, 100 + 100 + 100);
}

// A power of 1.1 rates as overdrive and 0.8 as good, each with its own kind of points. A mishit at
// 0.5 gets none and a swing without a rating gets none either, but that one is logged.
TEST_F(RuvaScoringManTest, PointsInFlightByShotQuality) {
  struct Case {
    float power;  // 0: no swing rated
    uint32_t kind;
    const char* pLog;
  };
  const Case cases[] = {{1.1f, N::kBallInFlightPointsOverdriveShot, nullptr},
                        {0.8f, N::kBallInFlightPointsGoodShot, nullptr},
                        {0.5f, N::kNotificationInvalid, nullptr},
                        {0.0f, N::kNotificationInvalid, "kShotQuality_UnKnown something bad"}};
  Round& round = m_Fake.m_Round[IWeapons::kShotRound_Active];
  m_Fake.m_bHasRound[IWeapons::kShotRound_Active] = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    // Removes the rating of the row before; without it the last row, which sets none, would still
    // count as a mishit and log nothing.
    m_pEvents->ResetShotData(0);
    if (c.power > 0.0f) m_pEvents->SetShotQuality(0, c.power);
    m_pScoring->TurnLogicPreTurn();
    m_pScoring->LogicUpdate(0);
    round.position = XVector3::Zero;
    // The first call of the turn only takes the reference, time 0 at the origin. The award can
    // come from the second one, 1000 ms and 50 units later.
    m_pScoring->TurnLogicBallTravelling();
    m_pScoring->LogicUpdate(1000);
    // The ball moves in y alone, so height counts towards the distance in flight, unlike in the
    // targets award.
    round.position = XVector3{0.0f, 50.0f, 0.0f};
    const std::string log = Logged([&] { m_pScoring->TurnLogicBallTravelling(); });
    if (c.pLog) {
      EXPECT_NE(log.find(c.pLog), std::string::npos) << log;
    }
    N::sNotification out;
    if (c.kind == N::kNotificationInvalid) {
      EXPECT_FALSE(m_pScoring->PopNotification(out));
    } else {
      ASSERT_TRUE(m_pScoring->PopNotification(out));
      EXPECT_EQ(out.m_eKind, c.kind);
    }
  }
}

// The areas above the golf scoring reach the manager only through the
// scoring's service: the notifications awarded and taken, the bounces and
// chip-ins, the hole's points and the turn hooks are the manager's own;
// without a manager the service answers as the fallback does.
TEST_F(RuvaScoringManTest, TheAreasAboveReachTheScoringThroughTheService) {
  StatsService& s = StatsService::Instance();
  // The service offers itself as the scoring only while a manager exists; once the manager is
  // released below, the same call gives null.
  EXPECT_EQ(StatsService::Scoring(), &s);
  m_Fake.m_bHasPlob = true;
  m_Fake.m_uTeam = 2;

  // Awards go to the current creature's team and queue first in first out;
  // a missing position is the zero vector.
  const XVector3 at{4.0f, 5.0f, 6.0f};
  struct Award {
    uint32_t kind;
    const XVector3* pAt;
    int32_t points;
    float x;
  };
  const Award awards[] = {{N::kCollectedCoin, &at, 500, 4.0f},
                          {N::kPowerSwitch, nullptr, 100, 0.0f},
                          {N::kDestructibleBoulder, &at, 100, 4.0f}};
  for (const Award& a : awards) s.PushScoreNotification(a.kind, a.pAt);
  // 500 + 100 + 100, all for team 2. The service's hole points are the current team's, so they
  // read the same 700.
  EXPECT_EQ(m_pScoring->GetTeamHoleData(2).m_iHolePoints, 700);
  EXPECT_EQ(m_pScoring->GetTeamHoleData(0).m_iHolePoints, 0);
  EXPECT_EQ(s.GetCurrentHolePoints(), 700);
  for (const Award& a : awards) {
    SCOPED_TRACE(a.kind);
    ScoreNotification out;
    ASSERT_TRUE(s.PopScoreNotification(out));
    EXPECT_EQ(out.m_uKind, a.kind);
    EXPECT_EQ(out.m_iPoints, a.points);
    EXPECT_EQ(out.m_Position.x, a.x);
  }
  // An empty queue leaves the caller's notification alone.
  ScoreNotification kept;
  // Values an untouched notification must still hold after the failed pop.
  kept.m_uKind = N::kPowerSwitch;
  kept.m_iPoints = 77;
  EXPECT_FALSE(s.PopScoreNotification(kept));
  EXPECT_EQ(kept.m_uKind, (uint32_t)N::kPowerSwitch);
  EXPECT_EQ(kept.m_iPoints, 77);

  // The challenges' counts: the ball's bounces, and a long putt's chip-in
  // (1000 points).
  s.CountBallBounce();
  s.CountBallBounce();
  EXPECT_EQ(m_pScoring->GetNumBounces(), 2u);
  EXPECT_EQ(s.GetNumBallBounces(), 2u);
  s.PushScoreNotification(N::kPuttingDistanceLong, nullptr);
  EXPECT_EQ(m_pScoring->GetNumChipIns(), 1u);
  EXPECT_EQ(s.GetNumChipIns(), 1u);

  // The turn's start empties the queue and the turn's points; the hole's
  // end adds the par bonus (a birdie) to the hole's total.
  s.PushScoreNotification(N::kCollectedCoin, nullptr);
  s.ScoringPreTurn();
  EXPECT_EQ(m_pScoring->GetNumNotifications(), 0u);
  EXPECT_EQ(m_pScoring->GetTeamHoleData(2).m_iTurnPoints, 0);
  ScoringWorld::SetHolePar(4);
  m_Fake.m_Turns[2] = 3;
  s.ScoringPostHole();
  // 700 from the three awards, 1000 for the long putt and 500 for the last coin. The start of the
  // turn cleared the turn points but not these, and the par bonus shows up in the total alone.
  EXPECT_EQ(s.GetCurrentHolePoints(), 2200);
  EXPECT_EQ(s.GetCurrentHoleTotal(), 2200 + 25000);

  // A tracked targets shot at rest near the flag is awarded at the turn's
  // end, once.
  m_Fake.m_uTeam = 0;
  // Set after the hole points were read: from here on the current team is 0, the index the shot
  // quality is set for below.
  SetGameType(CommonGameData::kRuvaGameType_Targets);
  BallAndFlag(120.0f, 100.0f);
  m_Fake.m_Round[IWeapons::kShotRound_Active].atRest = true;
  s.ScoringPreTurn();
  m_pEvents->SetShotQuality(0, 0.9f);
  s.ScoringPreTurn();
  s.ScoringBallTravelling();
  s.ScoringPostTurn();
  s.ScoringPostTurn();
  EXPECT_EQ(m_pScoring->GetNumTargetsGold(), 1u);
  EXPECT_EQ(m_pScoring->GetNumNotifications(), 1u);

  // Without a manager nothing is awarded and the answers are the
  // fallback's: no notification and no points.
  m_pScoring = nullptr;
  EXPECT_EQ(StatsService::Scoring(), nullptr);
  StatsFallback fallback;
  // The same calls go to the service and to the fallback itself, so the two cannot drift apart
  // unnoticed.
  for (IStats* p : {static_cast<IStats*>(&s), static_cast<IStats*>(&fallback)}) {
    p->PushScoreNotification(N::kCollectedCoin, &at);
    p->CountBallBounce();
    p->ScoringPreTurn();
    p->ScoringBallTravelling();
    p->ScoringPostTurn();
    p->ScoringPostHole();
    ScoreNotification out;
    // A sentinel: the refused pop must leave it at 77.
    out.m_iPoints = 77;
    EXPECT_FALSE(p->PopScoreNotification(out));
    EXPECT_EQ(out.m_iPoints, 77);
    EXPECT_EQ(p->GetCurrentHolePoints(), 0);
    EXPECT_EQ(p->GetCurrentHoleTotal(), 0);
    EXPECT_EQ(p->GetNumChipIns(), 0u);
    EXPECT_EQ(p->GetNumBallBounces(), 0u);
  }
}

// Fixes the byte layout and not just the round trip. Four team records of 16 bytes come first,
// then four slots of 24 from 64 to 160: kind at 0, position at 4, 8 and 12, points at 16, name
// index at 20. The single-byte fields start with the queue count at 160.
TEST_F(RuvaScoringManTest, SnapshotLayoutAndRoundTrip) {
  m_Fake.m_bHasPlob = true;
  m_Fake.m_uTeam = 1;
  GiveHolePoints(1200);
  const XVector3 at{1.5f, -2.0f, 0.25f};
  m_pScoring->PushNotification(N::kPuttingDistanceMedium, &at);
  m_pScoring->PushNotification(N::kShotTakenMishitShot);
  m_pScoring->IncNumBounces();
  // Four different bytes, so that a wrong byte order or a shifted field would show.
  m_pScoring->LogicUpdate(0x01020304);
  EXPECT_EQ(m_pScoring->GetDataSize(), 193u);
  const std::vector<uint8_t> bytes = Snapshot();
  // Team 1's hole points at 16, the first slot at 64.
  EXPECT_EQ(Read32(bytes, 16), 1200u + 500u - 1000u);
  EXPECT_EQ(Read32(bytes, 64), (uint32_t)N::kPuttingDistanceMedium);
  float y;
  const uint32_t yBits = Read32(bytes, 72);
  std::memcpy(&y, &yBits, 4);
  EXPECT_EQ(y, -2.0f);
  EXPECT_EQ(Read32(bytes, 80), 500u);
  EXPECT_EQ(Read32(bytes, 84), (uint32_t)N::kPuttingDistanceMedium);
  // The second slot starts at 88. Negative points are stored as their 32-bit pattern, hence the
  // cast.
  EXPECT_EQ(Read32(bytes, 88 + 16), (uint32_t)-1000);
  // Two notifications are queued, so the third slot is free and carries the no-name mark instead
  // of a name index.
  EXPECT_EQ(Read32(bytes, 64 + 2 * 24 + 20), N::kNoName);
  EXPECT_EQ(bytes[160], 2u);
  EXPECT_EQ(bytes[180], 1u);
  EXPECT_EQ(bytes[181], 1u);
  EXPECT_EQ(Read32(bytes, 188), 0x01020304u);

  ZymPtr<RuvaScoringMan> pOther = ZymCreate<RuvaScoringMan>();
  pOther->Initialize();
  ASSERT_TRUE(Restore(pOther.Get(), bytes));
  EXPECT_EQ(pOther->GetTeamHoleData(1).m_iHolePoints, 700);
  EXPECT_EQ(pOther->GetNumChipIns(), 1u);
  N::sNotification out;
  ASSERT_TRUE(pOther->PopNotification(out));
  EXPECT_EQ(out.m_eKind, N::kPuttingDistanceMedium);
  // The snapshot stores the name as an index; the restore turns it back into the text.
  EXPECT_STREQ(out.m_pName, "kPuttingDistanceMedium");
  EXPECT_EQ(out.m_Position.z, 0.25f);
  pOther->PopNotification(out);
  EXPECT_EQ(out.m_iPoints, -1000);
  EXPECT_FALSE(pOther->PopNotification(out));
  // The restored manager writes the same bytes as the original did.
  ZymPtr<RuvaScoringMan> pThird = ZymCreate<RuvaScoringMan>();
  // Restored without Initialize, so the bytes alone have to set everything that is written out
  // again below.
  ASSERT_TRUE(Restore(pThird.Get(), bytes));
  std::vector<uint8_t> again(pThird->GetDataSize());
  SnapshotWriter w(again.data(), (uint32_t)again.size());
  pThird->SnapshotTo(w);
  EXPECT_EQ(again, bytes);
  pOther = nullptr;
  pThird = nullptr;
  // m_pScoring is still alive here. Releasing the later managers leaves the instance pointer null;
  // it does not go back to the first one.
  EXPECT_EQ(RuvaScoringMan::c_pTheInstance, nullptr);
  m_pScoring = nullptr;
}

TEST_F(RuvaScoringManTest, HostileSnapshotsAreRefusedWhole) {
  // The coin gives the good snapshot 500 hole points and one queued notification, so that anything
  // taken over from a damaged copy would show in the manager restored to.
  m_pScoring->PushNotification(N::kCollectedCoin);
  const std::vector<uint8_t> good = Snapshot();
  struct Case {
    const char* pWhat;
    size_t at;
    uint32_t value;
    bool b32;
  };
  // One field is damaged per row: hole points below zero, a kind outside the range, a name index,
  // a count of 5 for four slots, and flag bytes that are neither 0 nor 1. The text is also what
  // the log is searched for, so it must match the manager's wording.
  const Case cases[] = {
      {"negative hole points", 0, 0xFFFFFFFFu, true},
      {"notification kind", 64, 33, true},
      {"notification name", 84, 5, true},
      {"queue count", 160, 5, false},
      {"flag", 161, 2, false},
      {"flag", 163, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    std::vector<uint8_t> bad = good;
    if (c.b32)
      Write32(bad, c.at, c.value);
    else
      bad[c.at] = (uint8_t)c.value;
    // A fresh manager for each row, so the zero counts below cannot be the work of an earlier
    // refusal.
    ZymPtr<RuvaScoringMan> pOther = ZymCreate<RuvaScoringMan>();
    pOther->Initialize();
    std::string log;
    EXPECT_FALSE(Restore(pOther.Get(), bad, &log));
    EXPECT_NE(log.find(c.pWhat), std::string::npos) << log;
    // Still as Initialize left it: the refusal came before anything was applied, even where the
    // damaged field follows the hole points and the queue in the snapshot.
    EXPECT_EQ(pOther->GetNumNotifications(), 0u);
    EXPECT_EQ(pOther->GetTeamHoleData(0).m_iHolePoints, 0);
  }
  // Cut short: the reader fails, nothing is taken.
  std::vector<uint8_t> shortBytes(good.begin(), good.begin() + 150);
  ZymPtr<RuvaScoringMan> pOther = ZymCreate<RuvaScoringMan>();
  pOther->Initialize();
  // 150 bytes end inside the fourth slot, which runs from 136 to 160, so the queue count is not
  // reached and the applying pass does not run.
  EXPECT_FALSE(Restore(pOther.Get(), shortBytes));
  EXPECT_EQ(pOther->GetTeamHoleData(0).m_iHolePoints, 0);
}

}  // namespace
