// The mole transporter: no points, no surfacing; a point within 19 units of
// the current creature is skipped (in turn order the next try takes the
// following point); only the first four points count; the cycle
// underground, surfacing, up for 7.5 s, submerging; only a mole that is up
// steals the ball, which it carries home and throws along +x for a zero
// angle (facing right for a positive strength), holding the turn until its
// next submerge; its danger zones; and the 277-byte record with what a
// restore refuses, and a restore in the middle of a steal that still
// throws the ball out.
#include <cmath>

#include "CourseKindsTestSupport.h"
#include "course/MoleTransporterHazard.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "online/api/INetwork.h"
#include "online/api/NetworkFallback.h"

namespace molehazardtest {

using coursekinds::KindsFixture;

constexpr float kHomeX = 300.0f, kHomeY = 40.0f, kStrength = 90.0f;
constexpr uint32_t kTimer = 2000;

class FakeNetwork : public NetworkFallback {
 public:
  std::vector<uint32_t> m_Awards;
  void AwardAchievement(uint32_t a) override { m_Awards.push_back(a); }
};

class MoleTransporterHazardTest : public KindsFixture {
 protected:
  void TearDown() override {
    for (ZymPtr<MoleTransporterHazard>& p : m_Made) p->CleanUp();
    m_Made.clear();
    if (m_pPlobs) {
      m_pPlobs->CleanUp();
      m_pPlobs = nullptr;
    }
    KindsFixture::TearDown();
  }
  MoleTransporterHazard& Make(std::initializer_list<float> xs, uint32_t angle = 0) {
    ZymPtr<MoleTransporterHazard> p = ZymCreate<MoleTransporterHazard>();
    golftest::Quiet([&] { p->Initialize(); });
    p->SetPosition(kHomeX, kHomeY, true);
    p->SetHome(XVector3{kHomeX, kHomeY, 0.0f});
    p->SetStrength(kStrength);
    p->SetDirection(angle);
    p->SetTimer(kTimer);
    for (float x : xs) p->AddSurfaceLocation(x, 20.0f);
    m_Made.push_back(p);
    return *p;
  }
  void Step(MoleTransporterHazard& m, uint32_t time) {
    golftest::Quiet([&] { m.LogicUpdate(time); });
  }
  // Steps every 16 ms from the time up to (not including) the end; the time
  // reached.
  uint32_t Run(MoleTransporterHazard& m, uint32_t from, uint32_t to) {
    for (; from < to; from += 16) Step(m, from);
    return from;
  }
  // The current creature standing at x.
  void CreatureAt(float x) {
    if (!m_pPlobs) {
      m_pPlobs = ZymCreate<PlobMan>();
      golftest::Quiet([&] {
        m_pPlobs->Initialize();
        m_pPlobs->CreateDummyPlob();
      });
      m_pPlobs->SetCurrentPlob(0);
    }
    Plob* pPlob = m_pPlobs->GetCurrentPlob();
    ASSERT_NE(pPlob, nullptr);
    pPlob->SetActive(true);
    pPlob->SetPosition(XVector3{x, 20.0f, 0.0f}, true);
  }
  // Steps every 16 ms from the time until the mole is in the state; the
  // time of the step that put it there.
  uint32_t RunUntil(MoleTransporterHazard& m, uint32_t from, int32_t state) {
    for (; from < 60000; from += 16) {
      Step(m, from);
      if (m.GetState() == state) return from;
    }
    ADD_FAILURE() << "never in state " << state;
    return from;
  }
  bool VolumeOn(MoleTransporterHazard& m) {
    const CollisionVolume* p = m.GetCollisionVolume();
    return p && (p->m_uFlags & CollisionVolume::kEnabled);
  }
  void Touch(MoleTransporterHazard& m) {
    golftest::Quiet([&] { m.CollisionEvent(m_pBall.Get(), XVector3{}, XVector3{}, nullptr); });
  }
  FakeNetwork m_Network;
  ScopedGameInterface<INetwork> m_UseNetwork{g_Network, &m_Network};
  ZymPtr<PlobMan> m_pPlobs;
  std::vector<ZymPtr<MoleTransporterHazard>> m_Made;
};

TEST_F(MoleTransporterHazardTest, WithoutPointsItNeverSurfaces) {
  MoleTransporterHazard& m = Make({});
  Run(m, 0, 20000);
  EXPECT_EQ(m.GetState(), MoleTransporterHazard::kUnderground);
  EXPECT_FALSE(VolumeOn(m));
}

TEST_F(MoleTransporterHazardTest, OnlyTheFirstFourPointsCount) {
  MoleTransporterHazard& m = Make({10.0f, 60.0f, 110.0f, 160.0f});
  EXPECT_FALSE(m.AddSurfaceLocation(210.0f, 20.0f));
  EXPECT_EQ(m.GetSurfacePointCount(), 4u);
  XVector3 at;
  for (const float x : {10.0f, 60.0f, 110.0f, 160.0f, 10.0f}) {
    ASSERT_TRUE(m.GetNextSurfaceLocation(at));
    EXPECT_EQ(at.x, x);
    EXPECT_EQ(at.z, 0.0f);
  }
  m.m_iRandomOrder = 2;
  EXPECT_FALSE(m.GetNextSurfaceLocation(at)) << "an order that is neither 0 nor 1";
}

TEST_F(MoleTransporterHazardTest, APointNearTheCurrentCreatureIsSkipped) {
  MoleTransporterHazard& m = Make({100.0f, 200.0f});
  CreatureAt(100.0f + 18.9f);
  uint32_t t = Run(m, 0, kTimer);
  // The first point is too near: the mole stays down, and the next step
  // takes the second.
  Step(m, t);
  EXPECT_EQ(m.GetState(), MoleTransporterHazard::kUnderground);
  EXPECT_EQ(m.m_iNextSurfacePoint, 1);
  Step(m, t + 16);
  EXPECT_EQ(m.GetState(), MoleTransporterHazard::kSurfacing);
  EXPECT_EQ(m.GetPosition().x, 200.0f);
  // 19.1 units away is far enough.
  MoleTransporterHazard& m2 = Make({100.0f});
  CreatureAt(100.0f + 19.1f);
  XVector3 at;
  EXPECT_TRUE(m2.GetNextSurfaceLocation(at));
}

TEST_F(MoleTransporterHazardTest, ItCyclesAndOnlyAMoleThatIsUpStealsTheBall) {
  MoleTransporterHazard& m = Make({100.0f});
  BallAt(XVector3{100.0f, 25.0f, 0.0f});
  Step(m, 0);
  Touch(m);
  EXPECT_EQ(m.GetState(), MoleTransporterHazard::kUnderground) << "underground it lets the ball pass";
  const uint32_t surfacing = RunUntil(m, 16, MoleTransporterHazard::kSurfacing);
  EXPECT_EQ(surfacing, kTimer) << "the timer underground";
  Touch(m);
  EXPECT_EQ(m.GetStolenRound(), nullptr) << "surfacing it lets the ball pass";
  const uint32_t up = RunUntil(m, surfacing + 16, MoleTransporterHazard::kUp);
  EXPECT_GE(up, surfacing + 1000 + 16) << "a second's wait, then the appear clip (none here)";
  EXPECT_LT(up, surfacing + 1000 + 32);
  EXPECT_TRUE(VolumeOn(m));
  const uint32_t submerging = RunUntil(m, up + 16, MoleTransporterHazard::kSubmerging);
  EXPECT_GE(submerging, up + 16 + 7500);
  EXPECT_LT(submerging, up + 32 + 7500);
  EXPECT_FALSE(VolumeOn(m));
  Touch(m);
  EXPECT_EQ(m.GetStolenRound(), nullptr) << "submerging it lets the ball pass";
  const uint32_t down = RunUntil(m, submerging + 16, MoleTransporterHazard::kUnderground);
  EXPECT_EQ(down, submerging + 32);
  EXPECT_TRUE(m_Network.m_Awards.empty());
}

TEST_F(MoleTransporterHazardTest, AStolenBallIsThrownAlongXFromHome) {
  MoleTransporterHazard& m = Make({100.0f});
  uint32_t t = Run(m, 0, kTimer + 1100);
  ASSERT_EQ(m.GetState(), MoleTransporterHazard::kUp);
  BallAt(XVector3{100.0f, 25.0f, 0.0f});
  m_pBall->SetVelocity(XVector3{20.0f, -3.0f, 0.0f}, false);
  Touch(m);
  ASSERT_EQ(m.GetState(), MoleTransporterHazard::kStealing);
  EXPECT_EQ(m.GetStolenRound(), m_pBall.Get());
  EXPECT_TRUE(m_pBall->IsSuspended());
  EXPECT_NE(m.GetActivityHandle(), -1) << "the steal holds the turn";
  EXPECT_FALSE(VolumeOn(m));
  EXPECT_EQ(m_Network.m_Awards, std::vector<uint32_t>{MoleTransporterHazard::kAchGoingUnderground});
  // Steal clip (none here), 500 ms, carried home for 2 s, 200 ms.
  t = Run(m, t, t + 16 + 500 + 16);
  EXPECT_EQ(m.GetStep(), 3);
  EXPECT_EQ(m.GetPosition().x, kHomeX);
  EXPECT_EQ(m_pBall->GetPosition().x, kHomeX);
  EXPECT_EQ(m.GetFacingDirection(), Hazard::kFacingRight) << "a positive strength along +x";
  EXPECT_TRUE(m_pBall->IsSuspended()) << "still underground";
  t = Run(m, t, t + 2000 + 200 + 48);
  EXPECT_EQ(m.GetStolenRound(), nullptr);
  EXPECT_FALSE(m_pBall->IsSuspended());
  EXPECT_EQ(m_pBall->GetPosition().y, kHomeY + 1.0f);
  EXPECT_EQ(m_pBall->GetVelocity().x, kStrength);
  EXPECT_EQ(m_pBall->GetVelocity().y, 0.0f);
  EXPECT_NE(m.GetActivityHandle(), -1);
  // Up for 1.5 s, then the submerge releases the turn.
  t = Run(m, t, t + 1500 + 80);
  EXPECT_EQ(m.GetState(), MoleTransporterHazard::kUnderground);
  EXPECT_EQ(m.GetActivityHandle(), -1);
}

TEST_F(MoleTransporterHazardTest, ItsZonesAreNineteenUnitsRoundEachPointAndHome) {
  MoleTransporterHazard& m = Make({100.0f, 200.0f});
  struct Case {
    float x, y;
    bool bSafe;
  };
  const Case cases[] = {{100.0f, 39.0f, false},          {100.0f, 39.1f, true}, {219.0f, 20.0f, false},
                        {kHomeX - 19.0f, kHomeY, false}, {150.0f, 20.0f, true}, {kHomeX + 19.1f, kHomeY, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(m.IsRoundSafeHere(XVector3{c.x, c.y, 0.0f}, false), c.bSafe) << c.x << " " << c.y;
    EXPECT_TRUE(m.IsRoundSafeHere(XVector3{c.x, c.y, 0.0f}, true));
  }
}

TEST_F(MoleTransporterHazardTest, TheRecordIsFieldByFieldAndRestoresChecked) {
  MoleTransporterHazard& m = Make({100.0f, 150.0f});
  uint32_t t = Run(m, 0, kTimer + 1100);
  ASSERT_EQ(m.GetState(), MoleTransporterHazard::kUp);
  BallAt(XVector3{100.0f, 25.0f, 0.0f});
  Touch(m);
  t = Run(m, t, t + 48);
  const std::vector<uint8_t> bytes = Record(m);
  ASSERT_EQ(bytes.size(), 277u);
  EXPECT_EQ(WordAt(bytes, 0), (uint32_t)MoleTransporterHazard::kStealing);
  EXPECT_EQ(WordAt(bytes, 4), 2u) << "step";
  EXPECT_EQ(WordAt(bytes, 20), 2u) << "points";
  EXPECT_EQ(WordAt(bytes, 24), 1u) << "next point";
  EXPECT_EQ(WordAt(bytes, 28), 0x42C80000u) << "first point x 100.0";
  EXPECT_EQ(WordAt(bytes, 40), 0x43160000u) << "second point x 150.0";

  // A restore in the middle of the steal: the mole finds the held ball and
  // still throws it out.
  MoleTransporterHazard& other = Make({});
  ASSERT_TRUE(Restore(other, bytes));
  EXPECT_EQ(Record(other), bytes);
  golftest::Quiet([&] { other.PostRestoreSnapshot(); });
  EXPECT_EQ(other.GetStolenRound(), m_pBall.Get());
  struct Bad {
    uint32_t at;
    uint8_t value;
    const char* pWhat;
  };
  const Bad bads[] = {{0, 3, "unknown state"},
                      {4, 6, "a steal has five steps"},
                      {4, 0, "step 0"},
                      {16, 2, "order"},
                      {20, 5, "five points"},
                      {24, 2, "next beyond count"},
                      {35, 0x7F, "z off the plane"}};
  for (const Bad& b : bads) {
    std::vector<uint8_t> bad = bytes;
    bad[b.at] = b.value;
    EXPECT_FALSE(Restore(other, bad)) << b.pWhat;
  }
  std::vector<uint8_t> up = bytes;
  up[0] = MoleTransporterHazard::kUp;
  up[4] = 5;
  EXPECT_FALSE(Restore(other, up)) << "only a steal has a step 5";
  EXPECT_EQ(Record(other), bytes);
}

}  // namespace molehazardtest
