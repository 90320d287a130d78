// The sheep hazard: its lives from the record (0 gives 3); hits by the ball
// (one life per 500 ms, none for a slow hit, which still counts for the
// achievement) and the last life blowing it up, except in multiplayer golf;
// noticing only a ball on the side it faces; pacing between the ends of a
// wide range and short random walks in a narrow one; eating a ball it
// reaches, a ball stuck above it only once it has stopped; a golf mine
// eaten costing a life when the chewing ends; its danger zone; and the
// 233-byte record with what a restore refuses.
#include <algorithm>
#include <cmath>

#include "CourseKindsTestSupport.h"
#include "course/SheepHazard.h"
#include "scoring/StatsService.h"

namespace sheephazardtest {

using coursekinds::KindsFixture;

// Every sheep is made and given its home at this point, so the positions and ranges in the tests
// read as offsets from it.
constexpr float kAtX = 100.0f, kAtY = 50.0f;

// Builds sheep on demand and drives them by hand: a test sets the clock with Step, then hands over
// a collision with Hit. The sheep takes the time of a hit from its last Step, so a Hit without a
// Step before it would be judged at the old time.
class SheepHazardTest : public KindsFixture {
 protected:
  void TearDown() override {
    // The sheep are cleaned up and released while the world of the base fixture still stands; that
    // world is taken down last.
    for (ZymPtr<SheepHazard>& p : m_Made) p->CleanUp();
    m_Made.clear();
    KindsFixture::TearDown();
  }
  // Lives are set before Initialize; place, home and ranges come after it. m_Made keeps a pointer
  // to the sheep, so the returned reference stays good until TearDown, even when later calls make
  // the vector grow.
  SheepHazard& Make(uint32_t lives = 3, float total = 60.0f, float scan = 40.0f) {
    ZymPtr<SheepHazard> p = ZymCreate<SheepHazard>();
    p->SetNumLives(lives);
    golftest::Quiet([&] { p->Initialize(); });
    p->SetPosition(kAtX, kAtY, true);
    p->SetHome(XVector3{kAtX, kAtY, 0.0f});
    p->SetTotalRange(total);
    p->SetScanRange(scan);
    m_Made.push_back(p);
    return *p;
  }
  // Changes the game data all sheep of the test share, so it must run before the hits it is meant
  // to affect.
  void Multiplayer() { m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat; }
  void Step(SheepHazard& s, uint32_t time) {
    golftest::Quiet([&] { s.LogicUpdate(time); });
  }
  // The ball meets the sheep at the speed.
  void Hit(SheepHazard& s, float speed) {
    // The ball is put 300 units away, far outside the default ranges of 60 and 40, and the
    // collision is handed to the sheep directly. The speed that counts is therefore the one passed
    // here.
    BallAt(XVector3{kAtX - 300.0f, kAtY, 0.0f});
    const XVector3 v = {speed, 0.0f, 0.0f};
    m_pBall->SetVelocity(v, false);
    golftest::Quiet([&] { s.CollisionEvent(m_pBall.Get(), v, XVector3{-1.0f, 0.0f, 0.0f}, nullptr); });
  }
  std::vector<ZymPtr<SheepHazard>> m_Made;
};

TEST_F(SheepHazardTest, TheRecordValueGivesTheLivesAndZeroGivesThree) {
  const struct { uint32_t value, lives; } cases[] = {{0, 3}, {1, 1}, {2, 2}, {3, 3}, {7, 7}};
  for (const auto& k : cases) {
    SheepHazard& s = Make(k.value);
    EXPECT_EQ(s.GetNumLives(), k.lives) << k.value;
    EXPECT_TRUE(s.IsSheepAlive());
  }
}

// A hit at 1000 closes the sheep to further hits until 1500: 1499 is refused and 1500 counts. In
// the last row the slow hit at 1000 costs nothing but still starts that wait, so the fast one at
// 1200 costs nothing either.
TEST_F(SheepHazardTest, HitsTakeALifePerCooldownAndNoneWhenSlow) {
  struct Case {
    const char* pWhat;
    std::vector<std::pair<uint32_t, float>> hits;  // time, speed
    uint32_t livesLost;
  };
  const Case cases[] = {
      {"two hits within 500 ms", {{1000, 50.0f}, {1499, 50.0f}}, 1},
      {"two hits 500 ms apart", {{1000, 50.0f}, {1500, 50.0f}}, 2},
      {"a slow hit", {{1000, 19.9f}}, 0},
      {"a hit at 20", {{1000, 20.0f}}, 1},
      {"a slow hit starts the cooldown too", {{1000, 10.0f}, {1200, 50.0f}}, 0},
  };
  for (const Case& k : cases) {
    SheepHazard& s = Make(3);
    for (const auto& [time, speed] : k.hits) {
      Step(s, time);
      Hit(s, speed);
    }
    EXPECT_EQ(s.GetNumLives(), 3u - k.livesLost) << k.pWhat;
    // Set by slow hits as well, which is what separates this flag from the lives and from the
    // turn's count below.
    EXPECT_TRUE(s.IsHitThisShot()) << k.pWhat;
    s.ResetHits();
    EXPECT_FALSE(s.IsHitThisShot());
  }
  // The counts add up over the sheep of all rows: 1 + 2 + 0 + 1 + 0 = 4. Slow hits and hits within
  // the wait add nothing.
  EXPECT_EQ(m_pStats->GetTurnStat(SheepHazard::kStatSheepHits), 4u);
  // The golf camera's count of the shot's sheep hits: one for each.
  EXPECT_EQ(StatsService::Instance().GetSheepHitCount(), 4u);
}

TEST_F(SheepHazardTest, TheLastLifeBlowsTheSheepUpExceptInMultiplayerGolf) {
  // The single-player pass goes first, so the totals it checks, 1 killed and 2 hit, hold nothing
  // from the multiplayer pass.
  for (bool bMultiplayer : {false, true}) {
    m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
    if (bMultiplayer) Multiplayer();
    SheepHazard& s = Make(2);
    // The hits lie 1000 ms apart, past the 500 ms wait, so both count and the two lives go down to
    // 0, or stop at 1 in multiplayer.
    for (uint32_t t : {1000u, 2000u}) {
      Step(s, t);
      Hit(s, 80.0f);
    }
    if (bMultiplayer) {
      // A third hit shows that the last life stays, however often the sheep is struck.
      Step(s, 3000);
      Hit(s, 80.0f);
      EXPECT_EQ(s.GetNumLives(), 1u);
      EXPECT_NE(s.GetState(), (uint32_t)SheepHazard::kExploded);
      EXPECT_TRUE(s.IsSheepAlive());
    } else {
      EXPECT_EQ(s.GetNumLives(), 0u);
      EXPECT_EQ(s.GetState(), (uint32_t)SheepHazard::kExploded);
      EXPECT_FALSE(s.IsSheepAlive());
      EXPECT_TRUE(s.HasActivityHandle());
      EXPECT_EQ(m_pStats->GetTurnStat(SheepHazard::kStatKilledSheep), 1u);
      // The hit that blows the sheep up counts once, as any other.
      EXPECT_EQ(StatsService::Instance().GetSheepHitCount(), 2u);
      // Without remains to wait for it leaves play at the next step.
      Step(s, 4000);
      EXPECT_FALSE(s.HasActivityHandle());
    }
  }
}

// The ball is 20 units aside and 10 up, about 22 units away and so within the scan range of 40;
// only the side decides. Exactly level (dx 0) does not count as ahead.
TEST_F(SheepHazardTest, OnlyABallOnTheSideItFacesIsNoticed) {
  const struct {
    const char* pWhat;
    float dx;
    bool bChased;
  } cases[] = {{"ahead (left)", -20.0f, true}, {"behind (right)", 20.0f, false}, {"level with it", 0.0f, false}};
  for (const auto& k : cases) {
    SheepHazard& s = Make();
    // The signs of dx in the table hold only for a sheep that starts out facing left.
    ASSERT_EQ(s.GetFacingDirection(), Hazard::kFacingLeft);
    BallAt(XVector3{kAtX + k.dx, kAtY + 10.0f, 0.0f});
    Step(s, 16);
    EXPECT_EQ(s.GetState() == SheepHazard::kChasing, k.bChased) << k.pWhat;
    EXPECT_EQ(s.HasActivityHandle(), k.bChased) << k.pWhat;
  }
}

// Without a ball the sheep has nothing to chase and only walks. The wide row must come within 1
// unit of both ends, 0 and 200. The narrow row must stay within 5 units of home, which is 25 less
// 20, and leave it by more than 0.5 on either side.
TEST_F(SheepHazardTest, AWideRangeIsPacedEndToEndAndANarrowOneWalkedInShortSteps) {
  NoBall();
  const struct {
    float total, scan;
    float reach;
    bool bEnds;
  } cases[] = {{100.0f, 20.0f, 100.0f, true}, {25.0f, 20.0f, 5.0f, false}};
  for (const auto& k : cases) {
    SheepHazard& s = Make(3, k.total, k.scan);
    float lo = kAtX, hi = kAtX;
    // Almost 4000 steps of 16 ms, about 64 seconds, to give the random walks time to go both ways.
    for (uint32_t t = 16; t < 16 * 4000; t += 16) {
      Step(s, t);
      lo = std::min(lo, s.GetPosition().x);
      hi = std::max(hi, s.GetPosition().x);
    }
    // One walking step of slack, as a step may carry the sheep past the end before it turns.
    EXPECT_GE(lo, kAtX - k.reach - SheepHazard::kWalkStep) << k.total;
    EXPECT_LE(hi, kAtX + k.reach + SheepHazard::kWalkStep) << k.total;
    if (k.bEnds) {
      EXPECT_LT(lo, kAtX - k.reach + 1.0f) << k.total;
      EXPECT_GT(hi, kAtX + k.reach - 1.0f) << k.total;
    } else {
      EXPECT_LT(lo, kAtX - 0.5f) << k.total;
      EXPECT_GT(hi, kAtX + 0.5f) << k.total;
    }
  }
}

// The ball is 0.1 to the left, on the side faced and within reach. At 1.5 above it is eaten even
// at speed 5; at 3 above speed 1 is too fast and 0.4 slow enough.
TEST_F(SheepHazardTest, ABallStuckAboveIsEatenOnlyOnceItHasStopped) {
  const struct {
    const char* pWhat;
    float above, speed;
    bool bEaten;
  } cases[] = {{"level, moving", 1.5f, 5.0f, true},
               {"3 above, moving", 3.0f, 1.0f, false},
               {"3 above, nearly still", 3.0f, 0.4f, true}};
  for (const auto& k : cases) {
    SheepHazard& s = Make();
    BallAt(XVector3{kAtX - 0.1f, kAtY + k.above, 0.0f});
    m_pBall->SetVelocity(XVector3{k.speed, 0.0f, 0.0f}, false);
    Step(s, 16);
    EXPECT_EQ(s.GetState() == SheepHazard::kEating, k.bEaten) << k.pWhat;
    // Being eaten takes the ball out of flight; a ball that is refused flies on.
    EXPECT_EQ(m_pBall->IsInFlight(), !k.bEaten) << k.pWhat;
    if (k.bEaten) {
      EXPECT_EQ(s.GetEatEnd(), 16u + SheepHazard::kEatTime) << k.pWhat;
    }
  }
}

// The class the ball has when it is eaten makes it a mine, so it is set before SetEatRuvaRound.
// The life is taken at the step that reaches the end time, not one millisecond earlier, and the
// flag is cleared with it.
TEST_F(SheepHazardTest, AGolfMineEatenCostsALifeWhenTheChewingEnds) {
  for (uint32_t lives : {3u, 1u}) {
    SheepHazard& s = Make(lives);
    BallAt(XVector3{kAtX - 0.1f, kAtY, 0.0f});
    m_pBall->SetCollisionClass(SheepHazard::kClassMine);
    s.SetEatRuvaRound(m_pBall.Get());
    EXPECT_EQ(s.GetFlags(), SheepHazard::kFlagAteMine);
    const uint32_t end = s.GetEatEnd();
    Step(s, end - 1);
    EXPECT_EQ(s.GetNumLives(), lives) << lives;
    Step(s, end);
    EXPECT_EQ(s.GetNumLives(), lives - 1) << lives;
    EXPECT_EQ(s.GetFlags(), 0u);
    if (lives == 1) {
      EXPECT_EQ(s.GetState(), (uint32_t)SheepHazard::kExploded);
      EXPECT_TRUE(s.HasActivityHandle());
    } else {
      EXPECT_EQ(s.GetState(), (uint32_t)SheepHazard::kIdle);
      EXPECT_FALSE(s.HasActivityHandle());
    }
    m_pBall->SetCollisionClass(SheepHazard::kClassBall);
  }
}

TEST_F(SheepHazardTest, TheDangerZoneIsTheTotalRangeAroundHomeAndWalkingIsAlwaysSafe) {
  SheepHazard& s = Make(3, 60.0f, 40.0f);
  // Moved off its home to tell the two centres apart. The zone around home runs from 40 to 160,
  // its edge included, so 41 and 160 are unsafe and 39 is safe; around the sheep at 150 it would
  // begin at 90 and leave 41 out.
  s.SetPosition(kAtX + 50.0f, kAtY, true);
  EXPECT_FALSE(s.IsRoundSafeHere(XVector3{kAtX - 59.0f, kAtY, 0.0f}, false));
  EXPECT_FALSE(s.IsRoundSafeHere(XVector3{kAtX + 60.0f, kAtY, 0.0f}, false));
  EXPECT_TRUE(s.IsRoundSafeHere(XVector3{kAtX - 61.0f, kAtY, 0.0f}, false));
  EXPECT_TRUE(s.IsRoundSafeHere(XVector3{kAtX, kAtY, 0.0f}, true));
}

TEST_F(SheepHazardTest, TheRecordIs233BytesAndARestoreChecksWhatItReads) {
  SheepHazard& s = Make(2);
  Step(s, 1000);
  Hit(s, 80.0f);
  const std::vector<uint8_t> bytes = Record(s);
  // After one counted hit at 1000: the time, the end of the wait at 1500, the byte that says the
  // wait is on, one life left of two, and the byte for a hit this shot.
  ASSERT_EQ(bytes.size(), 233u);
  EXPECT_EQ(WordAt(bytes, 4), 1000u);
  EXPECT_EQ(WordAt(bytes, 8), 1500u);
  EXPECT_EQ(bytes[16], 1u);
  EXPECT_EQ(WordAt(bytes, 20), 1u);
  EXPECT_EQ(bytes[24], 1u);
  SheepHazard& d = Make();
  // The receiving sheep was made with three lives and never hit, so equal bytes show that the
  // record replaced its own values.
  ASSERT_TRUE(Restore(d, bytes));
  EXPECT_EQ(Record(d), bytes);

  const struct {
    const char* pWhat;
    size_t at;
    uint32_t value;
    bool bByte;
  } bad[] = {
      {"state of two bits", 12, 3, false},
      {"state 32", 12, 32, false},
      {"cooldown byte 2", 16, 2, true},
      {"idle-first byte 2", 17, 2, true},
      {"padding", 18, 1, true},
      {"no lives while standing", 20, 0, false},
      {"hit byte 2", 24, 2, true},
      {"padding after the hit byte", 26, 1, true},
      {"an unknown flag", 28, 2, false},
  };
  for (const auto& k : bad) {
    // Each row spoils a fresh copy, so a refusal can only come from that one value. Words are
    // written low byte first, as the record stores them.
    std::vector<uint8_t> b = bytes;
    if (k.bByte)
      b[k.at] = (uint8_t)k.value;
    else
      for (int i = 0; i < 4; ++i) b[k.at + i] = (uint8_t)(k.value >> (8 * i));
    EXPECT_FALSE(Restore(d, b)) << k.pWhat;
    // A refused record must leave the sheep as the good restore above left it.
    EXPECT_EQ(Record(d), bytes) << k.pWhat;
  }
  // A blown-up sheep with a life left is refused too.
  std::vector<uint8_t> b = bytes;
  // The saved record has one life left, so changing the state alone makes the contradiction.
  b[12] = SheepHazard::kExploded;
  EXPECT_FALSE(Restore(d, b));
}

}  // namespace sheephazardtest
