// The old-woman hazard: one strike a turn (with none left a ball in range
// starts nothing, while a fast ball still stuns her and the stun ends in a
// wind-up that finds no strike and returns to idle); the strike straight
// along x for a zero angle, whichever way she faces; the 10-unit vertical
// reach with the forced strike of a ball that has stopped; ball hits that
// only stun at speed 12 or more and count once every 500 ms; the turn held
// while she is busy; "OCTOGENARIAN"; her safety zone; and the 225-byte
// record with what a restore refuses.
#include <cmath>

#include "CourseKindsTestSupport.h"
#include "course/OldWomanHazard.h"
#include "online/api/INetwork.h"
#include "online/api/NetworkFallback.h"

namespace oldwomanhazardtest {

using coursekinds::KindsFixture;

constexpr float kAtX = 100.0f, kAtY = 50.0f, kStrength = 120.0f;

class FakeNetwork : public NetworkFallback {
 public:
  std::vector<uint32_t> m_Awards;
  void AwardAchievement(uint32_t a) override { m_Awards.push_back(a); }
};

class OldWomanHazardTest : public KindsFixture {
 protected:
  void TearDown() override {
    for (ZymPtr<OldWomanHazard>& p : m_Made) p->CleanUp();
    m_Made.clear();
    KindsFixture::TearDown();
  }
  // Each old woman stands 400 units right of the one before, so that none
  // stands on another.
  OldWomanHazard& Make(uint32_t angle = 0, bool bStrike = true) {
    ZymPtr<OldWomanHazard> p = ZymCreate<OldWomanHazard>();
    golftest::Quiet([&] { p->Initialize(); });
    const float x = kAtX + 400.0f * (float)m_Made.size();
    p->SetPosition(x, kAtY, true);
    p->SetHome(XVector3{x, kAtY, 0.0f});
    p->SetTotalRange(80.0f);
    p->SetScanRange(40.0f);
    p->SetStrength(kStrength);
    p->SetDirection(angle);
    if (bStrike) p->TurnStarted();
    m_Made.push_back(p);
    return *p;
  }
  void Step(OldWomanHazard& w, uint32_t time) {
    golftest::Quiet([&] { w.LogicUpdate(time); });
  }
  // The ball hits her at the speed (her step first, so that she knows the
  // time). The balls of these tests keep clear of her box, so that only the
  // hits given here reach her.
  void Hit(OldWomanHazard& w, uint32_t time, float speed) {
    Step(w, time);
    BallAt(XVector3{w.GetHome().x - 9.0f, kAtY + 5.0f, 0.0f});
    m_pBall->SetVelocity(XVector3{speed, 0.0f, 0.0f}, false);
    golftest::Quiet([&] { w.CollisionEvent(m_pBall.Get(), XVector3{}, XVector3{}, nullptr); });
  }
  bool VolumeOn(OldWomanHazard& w) {
    const CollisionVolume* p = w.GetCollisionVolume();
    return p && (p->m_uFlags & CollisionVolume::kEnabled);
  }
  FakeNetwork m_Network;
  ScopedGameInterface<INetwork> m_UseNetwork{g_Network, &m_Network};
  std::vector<ZymPtr<OldWomanHazard>> m_Made;
};

TEST_F(OldWomanHazardTest, SheStrikesOnceATurnAlongXForAZeroAngle) {
  struct Case {
    const char* pWhat;
    float ballDx;
    uint32_t facing;
    float impulseX;
  };
  const Case cases[] = {
      {"ball to her left", -9.0f, Hazard::kFacingLeft, -kStrength},
      {"ball to her right", 9.0f, Hazard::kFacingRight, kStrength},
  };
  for (const Case& c : cases) {
    m_Network.m_Awards.clear();
    OldWomanHazard& w = Make(0);
    BallAt(XVector3{w.GetHome().x + c.ballDx, kAtY + 3.0f, 0.0f});
    Step(w, 1000);
    ASSERT_EQ(w.GetState(), OldWomanHazard::kWindingUp) << c.pWhat;
    EXPECT_NE(w.GetActivityHandle(), -1) << c.pWhat << ": the wind-up holds the turn";
    Step(w, 1016);
    ASSERT_EQ(w.GetState(), OldWomanHazard::kStriking) << c.pWhat;
    EXPECT_EQ((uint32_t)w.GetFacingDirection(), c.facing) << c.pWhat;
    ASSERT_EQ(m_pBall->m_Impulses.size(), 1u) << c.pWhat;
    EXPECT_NEAR(m_pBall->m_Impulses[0].x, c.impulseX, 1e-4f) << c.pWhat;
    EXPECT_NEAR(m_pBall->m_Impulses[0].y, 0.0f, 1e-4f) << c.pWhat;
    EXPECT_NEAR(m_pBall->GetVelocity().x, c.impulseX, 1e-4f) << c.pWhat << ": the ball was stopped first";
    EXPECT_EQ(m_pBall->m_uMovements, 1u) << c.pWhat;
    m_pBall->m_uMovements = 0;
    EXPECT_EQ(w.GetStrikesLeft(), 0) << c.pWhat;
    EXPECT_FALSE(VolumeOn(w)) << c.pWhat << ": the box is off while she strikes";
    EXPECT_EQ(m_Network.m_Awards, std::vector<uint32_t>{OldWomanHazard::kAchOctogenarian}) << c.pWhat;
    // No clip plays here, so the strike is over at the next step.
    Step(w, 1032);
    EXPECT_EQ(w.GetState(), OldWomanHazard::kIdle) << c.pWhat;
    EXPECT_EQ(w.m_uNextActionTime, 1032u + OldWomanHazard::kRestTime) << c.pWhat;
    EXPECT_TRUE(VolumeOn(w)) << c.pWhat;
    EXPECT_EQ(w.GetActivityHandle(), -1) << c.pWhat;
    // The ball still in range: no second strike this turn.
    for (uint32_t t = 2100; t < 2300; t += 16) Step(w, t);
    EXPECT_NE(w.GetState(), OldWomanHazard::kWindingUp) << c.pWhat;
    EXPECT_EQ(m_pBall->m_Impulses.size(), 1u) << c.pWhat;
  }
}

TEST_F(OldWomanHazardTest, AnAngleGivesTheStrikeItsDirection) {
  OldWomanHazard& w = Make(90);
  const XVector3 d = w.StrikeDirection();
  EXPECT_NEAR(d.x, 0.0f, 1e-6f);
  EXPECT_NEAR(d.y, 1.0f, 1e-6f);
  OldWomanHazard& w2 = Make(45);
  w2.SetFacingDirection(Hazard::kFacingLeft);
  const XVector3 d2 = w2.StrikeDirection();
  EXPECT_NEAR(d2.x, -std::sqrt(0.5f), 1e-6f) << "x negated facing left";
  EXPECT_NEAR(d2.y, std::sqrt(0.5f), 1e-6f);
}

TEST_F(OldWomanHazardTest, WithNoStrikeLeftABallOnlyStunsHerAndTheStunEndsInIdle) {
  OldWomanHazard& w = Make(0, false);
  BallAt(XVector3{kAtX - 9.0f, kAtY + 3.0f, 0.0f});
  for (uint32_t t = 1000; t < 1200; t += 16) {
    Step(w, t);
    ASSERT_NE(w.GetState(), OldWomanHazard::kWindingUp) << t;
  }
  EXPECT_EQ(w.GetActivityHandle(), -1);
  Hit(w, 1200, 20.0f);
  EXPECT_EQ(w.GetState(), OldWomanHazard::kStunned);
  EXPECT_NE(w.GetActivityHandle(), -1) << "the stun holds the turn";
  EXPECT_EQ(w.m_uNextActionTime, 1200u + OldWomanHazard::kStunTime);
  Step(w, 2184);
  EXPECT_EQ(w.GetState(), OldWomanHazard::kStunned);
  Step(w, 2200);
  EXPECT_EQ(w.GetState(), OldWomanHazard::kWindingUp);
  Step(w, 2216);
  EXPECT_EQ(w.GetState(), OldWomanHazard::kIdle) << "no strike left";
  EXPECT_EQ(w.GetActivityHandle(), -1);
  EXPECT_TRUE(m_pBall->m_Impulses.empty());
}

TEST_F(OldWomanHazardTest, ABallOutOfVerticalReachIsStruckOnlyOnceItHasStopped) {
  struct Case {
    const char* pWhat;
    float dy;
    float speed;
    bool bStruck;
  };
  const Case cases[] = {
      {"within reach, moving", 10.0f, 5.0f, true}, {"too high, moving", 10.5f, 5.0f, false},
      {"too low, moving", -10.5f, 5.0f, false},    {"too high, stopped", 10.5f, 0.4f, true},
      {"too high, speed 0.5", 10.5f, 0.5f, false},
  };
  for (const Case& c : cases) {
    OldWomanHazard& w = Make(0);
    const float x = w.GetHome().x;
    BallAt(XVector3{x - 9.0f, kAtY + c.dy, 0.0f});
    m_pBall->SetVelocity(XVector3{c.speed, 0.0f, 0.0f}, false);
    Step(w, 1000);
    ASSERT_EQ(w.GetState(), OldWomanHazard::kWindingUp) << c.pWhat;
    m_pBall->SetPosition(XVector3{x - 9.0f, kAtY + c.dy, 0.0f}, true);
    m_pBall->SetVelocity(XVector3{c.speed, 0.0f, 0.0f}, false);
    Step(w, 1016);
    EXPECT_EQ(!m_pBall->m_Impulses.empty(), c.bStruck) << c.pWhat;
    EXPECT_EQ(w.GetState(), c.bStruck ? OldWomanHazard::kStriking : OldWomanHazard::kWindingUp) << c.pWhat;
  }
}

TEST_F(OldWomanHazardTest, OnlyAFastHitStunsAndHitsCountOnceEvery500Milliseconds) {
  OldWomanHazard& w = Make(0, false);
  Hit(w, 1000, 11.9f);
  EXPECT_EQ(w.m_bRecentlyHit, 1);
  EXPECT_EQ(w.m_uHitReArmTime, 1500u);
  EXPECT_NE(w.GetState(), OldWomanHazard::kStunned) << "too slow";
  Hit(w, 1400, 30.0f);
  EXPECT_NE(w.GetState(), OldWomanHazard::kStunned) << "within 500 ms of the last";
  Hit(w, 1500, 12.0f);
  EXPECT_EQ(w.GetState(), OldWomanHazard::kStunned);
  // A simulated ball and a body that is no round are not hits.
  OldWomanHazard& other = Make(0, false);
  BallAt(XVector3{other.GetHome().x - 9.0f, kAtY, 0.0f});
  m_pBall->SetVelocity(XVector3{30.0f, 0.0f, 0.0f}, false);
  m_pBall->m_uRoundFlags |= Round::kSimulation;
  golftest::Quiet([&] { other.CollisionEvent(m_pBall.Get(), XVector3{}, XVector3{}, nullptr); });
  golftest::Quiet([&] { other.CollisionEvent(&w, XVector3{}, XVector3{}, nullptr); });
  EXPECT_EQ(other.m_bRecentlyHit, 0);
}

TEST_F(OldWomanHazardTest, HerZoneIsTheTotalRangeAroundHerHome) {
  OldWomanHazard& w = Make();
  w.SetPosition(kAtX + 300.0f, kAtY, true);
  EXPECT_FALSE(w.IsRoundSafeHere(XVector3{kAtX + 80.0f, kAtY, 0.0f}, false));
  EXPECT_TRUE(w.IsRoundSafeHere(XVector3{kAtX + 80.01f, kAtY, 0.0f}, false));
  EXPECT_TRUE(w.IsRoundSafeHere(XVector3{kAtX + 300.0f, kAtY, 0.0f}, false)) << "where she stands counts not";
  EXPECT_TRUE(w.IsRoundSafeHere(XVector3{kAtX, kAtY, 0.0f}, true)) << "walking is always allowed";
}

TEST_F(OldWomanHazardTest, TheRecordIsFieldByFieldAndRestoresChecked) {
  OldWomanHazard& w = Make(0, false);
  Hit(w, 0x2000, 20.0f);
  const std::vector<uint8_t> bytes = Record(w);
  ASSERT_EQ(bytes.size(), 225u);
  EXPECT_EQ(WordAt(bytes, 0), 0x2000u + 1000u) << "next action time";
  EXPECT_EQ(WordAt(bytes, 4), 0x2000u) << "current time";
  EXPECT_EQ(WordAt(bytes, 8), 0x2000u + 500u) << "hit re-arm time";
  EXPECT_EQ(WordAt(bytes, 12), 1u) << "recently hit";
  EXPECT_EQ(WordAt(bytes, 16), (uint32_t)OldWomanHazard::kStunned) << "state";
  EXPECT_EQ(WordAt(bytes, 20), 0u) << "strikes left";
  EXPECT_NE(WordAt(bytes, 24), 0xFFFFFFFFu) << "the hazard block follows with her activity handle";

  OldWomanHazard& other = Make();
  ASSERT_TRUE(Restore(other, bytes));
  EXPECT_EQ(Record(other), bytes);
  struct Bad {
    uint32_t at;
    uint8_t value;
    const char* pWhat;
  };
  const Bad bads[] = {{12, 2, "recently-hit flag"}, {13, 1, "padding"},          {16, 3, "unknown state"},
                      {16, 0, "state 0"},           {20, 2, "two strikes left"}, {23, 0xFF, "negative strikes"}};
  for (const Bad& b : bads) {
    std::vector<uint8_t> bad = bytes;
    bad[b.at] = b.value;
    EXPECT_FALSE(Restore(other, bad)) << b.pWhat;
  }
  EXPECT_EQ(Record(other), bytes) << "a refused record changes nothing";
}

}  // namespace oldwomanhazardtest
