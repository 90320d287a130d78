// The mine hazard: it reacts only while the ball travels after a shot (the
// ending-turn state) and only with a shot left this turn; a mine without a
// fuse blasts the ball at once, one with a fuse only if the ball is still in
// range when the fuse has burnt; a ball that is simulated or held by a
// course object is left alone; the blast direction (the set one, away from
// the mine, straight up for a ball lying on it); re-arming in multiplayer
// golf, silent for the rest of the turn; a single-player mine gone for the
// hole; its danger zone; and the 225-byte record with what a restore
// refuses.
#include <cmath>

#include "CourseKindsTestSupport.h"
#include "course/MineHazard.h"

namespace minehazardtest {

using coursekinds::KindsFixture;

constexpr float kAtX = 100.0f, kAtY = 50.0f, kRange = 10.0f, kStrength = 300.0f;

class MineHazardTest : public KindsFixture {
 protected:
  void TearDown() override {
    for (ZymPtr<MineHazard>& p : m_Made) p->CleanUp();
    m_Made.clear();
    KindsFixture::TearDown();
  }
  MineHazard& Make(uint32_t fuse = 0, uint32_t angle = 0) {
    ZymPtr<MineHazard> p = ZymCreate<MineHazard>();
    golftest::Quiet([&] { p->Initialize(); });
    p->SetPosition(kAtX, kAtY, true);
    p->m_fGravityFactor = 0.0f;
    p->SetScanRange(kRange);
    p->SetStrength(kStrength);
    p->SetTimer(fuse);
    p->SetDirection(angle);
    p->TurnStarted();
    m_Made.push_back(p);
    return *p;
  }
  void Step(MineHazard& m, uint32_t time) {
    golftest::Quiet([&] { m.LogicUpdate(time); });
  }
  uint32_t Blasts() const { return m_pStats->GetTurnStat(MineHazard::kStatMineBlasts); }
  std::vector<ZymPtr<MineHazard>> m_Made;
};

TEST_F(MineHazardTest, OnlyTheTravellingBallWithAShotLeftSetsItOff) {
  struct Case {
    const char* pWhat;
    uint32_t state;
    uint32_t roundFlags;
    bool bShot;
    bool bBlasted;
  };
  const Case cases[] = {
      {"ball travelling", TurnLogic::EndingTurn, 0, true, true},
      {"player aiming", TurnLogic::InTurn, 0, true, false},
      {"hot seat", TurnLogic::HotSeat, 0, true, false},
      {"no shot left this turn", TurnLogic::EndingTurn, 0, false, false},
      {"simulated ball", TurnLogic::EndingTurn, Round::kSimulation, true, false},
      {"ball inside a cannon", TurnLogic::EndingTurn, Round::kInCourseObject, true, false},
  };
  for (const Case& c : cases) {
    MineHazard& m = Make();
    if (!c.bShot) m.m_uShotsLeft = 0;
    m_pTurns->m_eMainState = c.state;
    BallAt(XVector3{kAtX + kRange, kAtY, 0.0f});
    m_pBall->m_uRoundFlags |= c.roundFlags;
    Step(m, 100);
    EXPECT_EQ(!m_pBall->m_Impulses.empty(), c.bBlasted) << c.pWhat;
    EXPECT_EQ(m.GetState(), c.bBlasted ? MineHazard::kDetonated : MineHazard::kArmed) << c.pWhat;
    EXPECT_EQ(m.IsHitThisShot(), c.bBlasted) << c.pWhat;
  }
  EXPECT_EQ(Blasts(), 1u);
}

TEST_F(MineHazardTest, TheBlastStopsTheBallAndPushesItAlongTheWayGiven) {
  struct Case {
    const char* pWhat;
    uint32_t angle;
    XVector3 ball;
    XVector3 impulse;
  };
  const Case cases[] = {
      {"away from the mine", 0, {kAtX - 3.0f, kAtY + 4.0f, 0.0f}, {-0.6f * kStrength, 0.8f * kStrength, 0.0f}},
      {"along the set direction", 90, {kAtX - 3.0f, kAtY - 4.0f, 0.0f}, {0.0f, kStrength, 0.0f}},
      {"ball lying on the mine", 0, {kAtX, kAtY, 0.0f}, {0.0f, kStrength, 0.0f}},
  };
  for (const Case& c : cases) {
    MineHazard& m = Make(0, c.angle);
    BallAt(c.ball);
    m_pBall->SetVelocity(XVector3{50.0f, -20.0f, 0.0f}, false);
    const uint32_t movements = m_pBall->m_uMovements;
    Step(m, 100);
    ASSERT_EQ(m_pBall->m_Impulses.size(), 1u) << c.pWhat;
    const XVector3 got = m_pBall->m_Impulses[0];
    EXPECT_NEAR(got.x, c.impulse.x, 0.01f) << c.pWhat;
    EXPECT_NEAR(got.y, c.impulse.y, 0.01f) << c.pWhat;
    EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y)) << c.pWhat;
    // Stopped first: the velocity is the impulse alone.
    EXPECT_NEAR(m_pBall->GetVelocity().x, got.x, 0.01f) << c.pWhat;
    EXPECT_EQ(m_pBall->m_uMovements, movements + 1) << c.pWhat;
  }
  EXPECT_EQ(Blasts(), 3u);
}

TEST_F(MineHazardTest, AFuseBlastsOnlyABallStillInRangeWhenItEnds) {
  for (const bool bStays : {true, false}) {
    MineHazard& m = Make(3000);
    BallAt(XVector3{kAtX + 5.0f, kAtY, 0.0f});
    Step(m, 1000);
    EXPECT_EQ(m.GetState(), MineHazard::kFuseBurning);
    EXPECT_NE(m.GetActivityHandle(), -1) << "the burning fuse holds the turn";
    EXPECT_EQ(m.m_uFuseEnd, 4000u);
    if (!bStays) BallAt(XVector3{kAtX + 50.0f, kAtY, 0.0f});
    Step(m, 3984);
    EXPECT_EQ(m.GetState(), MineHazard::kFuseBurning);
    EXPECT_TRUE(m_pBall->m_Impulses.empty());
    Step(m, 4000);
    EXPECT_EQ(m.GetState(), MineHazard::kDetonated);
    EXPECT_EQ(m.GetActivityHandle(), -1);
    EXPECT_EQ(m_pBall->m_Impulses.size(), bStays ? 1u : 0u) << (bStays ? "stayed" : "escaped");
  }
}

TEST_F(MineHazardTest, AReArmingMineIsSilentForTheRestOfTheTurn) {
  m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  MineHazard& m = Make();
  EXPECT_EQ(m.m_bReArming, 1);
  BallAt(XVector3{kAtX + 2.0f, kAtY, 0.0f});
  Step(m, 1000);
  ASSERT_EQ(m.GetState(), MineHazard::kDetonated);
  EXPECT_EQ(m.m_uReArmTime, 2000u);
  Step(m, 1984);
  EXPECT_EQ(m.GetState(), MineHazard::kDetonated);
  Step(m, 2000);
  EXPECT_EQ(m.GetState(), MineHazard::kArmed);
  // Armed, the ball still in range, but no shot is left this turn.
  Step(m, 2016);
  EXPECT_EQ(m_pBall->m_Impulses.size(), 1u);
  EXPECT_FALSE(m.IsSuspended());
  // The next turn it goes off again.
  m.ResetHits();
  m.TurnStarted();
  Step(m, 9000);
  EXPECT_EQ(m_pBall->m_Impulses.size(), 2u);
  EXPECT_TRUE(m.IsHitThisShot());
}

TEST_F(MineHazardTest, ASinglePlayerMineIsGoneForTheHole) {
  MineHazard& m = Make();
  EXPECT_EQ(m.m_bReArming, 0);
  BallAt(XVector3{kAtX + 2.0f, kAtY, 0.0f});
  Step(m, 1000);
  ASSERT_EQ(m.GetState(), MineHazard::kDetonated);
  // No blast cloud plays here, so the next step takes it out of play.
  Step(m, 1016);
  EXPECT_TRUE(m.IsSuspended());
  EXPECT_TRUE(m.IsAtRest());
}

TEST_F(MineHazardTest, ItsDangerZoneIsTheScanRange) {
  MineHazard& m = Make();
  for (const bool bWalk : {false, true}) {
    EXPECT_FALSE(m.IsRoundSafeHere(XVector3{kAtX + kRange, kAtY, 0.0f}, bWalk));
    EXPECT_FALSE(m.IsRoundSafeHere(XVector3{kAtX, kAtY - 6.0f, 0.0f}, bWalk));
    EXPECT_TRUE(m.IsRoundSafeHere(XVector3{kAtX + kRange + 0.01f, kAtY, 0.0f}, bWalk));
  }
}

TEST_F(MineHazardTest, TheRecordIsFieldByFieldAndRestoresChecked) {
  MineHazard& m = Make(3000);
  BallAt(XVector3{kAtX + 5.0f, kAtY, 0.0f});
  Step(m, 0x1000);
  const std::vector<uint8_t> bytes = Record(m);
  ASSERT_EQ(bytes.size(), 225u);
  EXPECT_EQ(WordAt(bytes, 0), 0x1000u + 3000u) << "fuse end";
  EXPECT_EQ(WordAt(bytes, 4), 1u) << "state";
  EXPECT_EQ(WordAt(bytes, 8), 0u) << "re-arming";
  EXPECT_EQ(WordAt(bytes, 12), 0u) << "re-arm time";
  EXPECT_EQ(WordAt(bytes, 16), 0u) << "hit this shot";
  EXPECT_EQ(WordAt(bytes, 20), 1u) << "shots left";

  MineHazard& other = Make();
  ASSERT_TRUE(Restore(other, bytes));
  EXPECT_EQ(Record(other), bytes);
  struct Bad {
    uint32_t at;
    uint8_t value;
  };
  for (const Bad b : {Bad{4, 3}, Bad{7, 1}, Bad{8, 2}, Bad{9, 1}, Bad{16, 2}, Bad{18, 1}, Bad{20, 2}, Bad{23, 1}}) {
    std::vector<uint8_t> bad = bytes;
    bad[b.at] = b.value;
    EXPECT_FALSE(Restore(other, bad)) << b.at;
  }
  EXPECT_EQ(Record(other), bytes) << "a refused record changes nothing";
}

}  // namespace minehazardtest
