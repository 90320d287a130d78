// The magnet hazard: its force by distance (the push capped at 1000, the
// pull not), none at the magnet itself, beyond the range or while off,
// straight up with angle 90, two opposite magnets cancelling where neither
// is capped; the power and the timer's switching with the change flag; a
// simulated flight past a toggle that leaves the real magnet as if it had
// not run; and the 229-byte record with what a restore refuses.
#include <cmath>

#include "CourseKindsTestSupport.h"
#include "course/MagnetHazard.h"

namespace magnethazardtest {

using coursekinds::KindsFixture;

constexpr float kAtX = 100.0f, kAtY = 50.0f;

class MagnetHazardTest : public KindsFixture {
 protected:
  void TearDown() override {
    for (ZymPtr<MagnetHazard>& p : m_Made) p->CleanUp();
    m_Made.clear();
    KindsFixture::TearDown();
  }
  MagnetHazard& Make(uint32_t kind, float scanRange, uint32_t timer = 0, uint32_t angle = 0) {
    ZymPtr<MagnetHazard> p = ZymCreate<MagnetHazard>();
    p->SetKind(kind);
    golftest::Quiet([&] { p->Initialize(); });
    p->SetPosition(kAtX, kAtY, true);
    p->SetScanRange(scanRange);
    p->SetStrength(kind == MagnetHazard::kAttracting ? -500.0f : 500.0f);
    p->SetTimer(timer);
    p->SetDirection(angle);
    m_Made.push_back(p);
    return *p;
  }
  // Powered and stepped once, so that the field is on.
  MagnetHazard& MakeOn(uint32_t kind, float scanRange, uint32_t angle = 0) {
    MagnetHazard& m = Make(kind, scanRange, 0, angle);
    m.PowerOn();
    golftest::Quiet([&] { m.LogicUpdate(16); });
    EXPECT_TRUE(m.IsOn());
    return m;
  }
  std::vector<ZymPtr<MagnetHazard>> m_Made;
};

TEST_F(MagnetHazardTest, TheForceByDistance) {
  struct Case {
    uint32_t kind;
    float dx, dy;
    float fx, fy;
  };
  const Case cases[] = {
      // Pushing, range 40: 500 at the edge, 1000 at half, capped nearer.
      {MagnetHazard::kRepelling, 40.0f, 0.0f, 500.0f, 0.0f},
      {MagnetHazard::kRepelling, -20.0f, 0.0f, -1000.0f, 0.0f},
      {MagnetHazard::kRepelling, 0.0f, 10.0f, 0.0f, 1000.0f},
      // Pulling: towards the magnet, not capped.
      {MagnetHazard::kAttracting, 10.0f, 0.0f, -2000.0f, 0.0f},
      {MagnetHazard::kAttracting, 0.0f, -40.0f, 0.0f, 500.0f},
      // Beyond the range, and at the magnet itself: none.
      {MagnetHazard::kRepelling, 40.01f, 0.0f, 0.0f, 0.0f},
      {MagnetHazard::kAttracting, 0.000005f, 0.0f, 0.0f, 0.0f},
      {MagnetHazard::kRepelling, 0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    MagnetHazard& m = MakeOn(c.kind, 40.0f);
    const XVector3 f = m.GetForceAtPoint(XVector3{kAtX + c.dx, kAtY + c.dy, 0.0f});
    EXPECT_FLOAT_EQ(f.x, c.fx) << c.kind << " " << c.dx << " " << c.dy;
    EXPECT_FLOAT_EQ(f.y, c.fy) << c.kind << " " << c.dx << " " << c.dy;
    EXPECT_EQ(f.z, 0.0f);
  }
}

TEST_F(MagnetHazardTest, AnAngleFixesTheDirectionInsideTheField) {
  MagnetHazard& m = MakeOn(MagnetHazard::kRepelling, 40.0f, 90);
  for (const XVector3 at : {XVector3{kAtX + 20.0f, kAtY, 0.0f}, XVector3{kAtX - 10.0f, kAtY - 1.0f, 0.0f},
                            XVector3{kAtX, kAtY - 20.0f, 0.0f}}) {
    const XVector3 f = m.GetForceAtPoint(at);
    EXPECT_NEAR(f.x, 0.0f, 0.001f);
    EXPECT_NEAR(f.y, 1000.0f, 0.01f) << "straight up, whichever side the ball is on";
  }
}

TEST_F(MagnetHazardTest, OffOrUnpoweredThereIsNoForce) {
  MagnetHazard& m = Make(MagnetHazard::kRepelling, 40.0f);
  const XVector3 at = {kAtX + 20.0f, kAtY, 0.0f};
  golftest::Quiet([&] { m.LogicUpdate(16); });
  EXPECT_FALSE(m.IsOn()) << "not powered: the field never comes on";
  EXPECT_EQ(m.GetForceAtPoint(at).x, 0.0f);
  m.PowerOn();
  EXPECT_FALSE(m.IsOn()) << "powered, the field comes on at the next step";
  golftest::Quiet([&] { m.LogicUpdate(32); });
  EXPECT_EQ(m.GetForceAtPoint(at).x, 1000.0f);
  m.PowerOff();
  EXPECT_FALSE(m.IsPowered());
  EXPECT_EQ(m.GetForceAtPoint(at).x, 0.0f);
  golftest::Quiet([&] { m.LogicUpdate(48); });
  EXPECT_FALSE(m.IsOn());
}

TEST_F(MagnetHazardTest, OppositeMagnetsCancelWhereNeitherIsCapped) {
  MagnetHazard& push = MakeOn(MagnetHazard::kRepelling, 40.0f);
  MagnetHazard& pull = MakeOn(MagnetHazard::kAttracting, 40.0f);
  for (const XVector3 d : {XVector3{20.0f, 0.0f, 0.0f}, XVector3{-12.0f, 16.0f, 0.0f}, XVector3{0.0f, -39.0f, 0.0f},
                           XVector3{50.0f, 0.0f, 0.0f}}) {
    const XVector3 at = {kAtX + d.x, kAtY + d.y, 0.0f};
    const XVector3 a = push.GetForceAtPoint(at), b = pull.GetForceAtPoint(at);
    EXPECT_EQ(a.x + b.x, 0.0f) << d.x << " " << d.y;
    EXPECT_EQ(a.y + b.y, 0.0f) << d.x << " " << d.y;
  }
}

TEST_F(MagnetHazardTest, ATimerSwitchesTheFieldEachPeriodStartingOn) {
  struct Case {
    uint32_t timer;
  };
  for (const Case c : {Case{2000}, Case{5000}}) {
    MagnetHazard& m = Make(MagnetHazard::kAttracting, 40.0f, c.timer);
    m.PowerOn();
    const uint32_t t0 = 1000;
    struct Step {
      uint32_t at;
      bool bOn;
      bool bChanged;
    };
    const Step steps[] = {{t0, true, true},
                          {t0 + c.timer - 16, true, false},
                          {t0 + c.timer, false, true},
                          {t0 + 2 * c.timer - 16, false, false},
                          {t0 + 2 * c.timer, true, true}};
    for (const Step& s : steps) {
      golftest::Quiet([&] { m.LogicUpdate(s.at); });
      EXPECT_EQ(m.IsOn(), s.bOn) << c.timer << " at " << s.at;
      EXPECT_EQ(m.HasChanged(), s.bChanged) << c.timer << " at " << s.at;
    }
  }
  // Without a timer the field stays on and nothing is marked changed.
  MagnetHazard& steady = Make(MagnetHazard::kRepelling, 40.0f);
  steady.PowerOn();
  for (uint32_t t = 16; t < 20000; t += 4000) {
    golftest::Quiet([&] { steady.LogicUpdate(t); });
    EXPECT_TRUE(steady.IsOn());
    EXPECT_FALSE(steady.HasChanged());
  }
}

TEST_F(MagnetHazardTest, ASimulatedFlightPastAToggleLeavesTheRealMagnetAsIfNoneHadRun) {
  MagnetHazard& real = Make(MagnetHazard::kRepelling, 40.0f, 2000);
  MagnetHazard& twin = Make(MagnetHazard::kRepelling, 40.0f, 2000);
  for (MagnetHazard* p : {&real, &twin}) {
    p->PowerOn();
    golftest::Quiet([&] { p->LogicUpdate(1000); });
    p->HasChanged();
  }
  // The planner's flight: simulated time from 0, on top of the last real
  // step; the field switches off at 2000 ms into it.
  bool bOffInSimulation = false;
  for (uint32_t t = 0; t <= 2400; t += 16) {
    real.SetSimulating(true);
    golftest::Quiet([&] { real.LogicUpdate(t); });
    real.SetSimulating(false);
    if (!real.IsOn()) bOffInSimulation = true;
  }
  EXPECT_TRUE(bOffInSimulation);
  EXPECT_FALSE(real.HasChanged()) << "a simulation marks nothing changed";
  for (MagnetHazard* p : {&real, &twin}) golftest::Quiet([&] { p->LogicUpdate(1016); });
  EXPECT_TRUE(real.IsOn());
  // Kind, next toggle, on, simulation base, the saved and powered flags
  // agree; the kept copies are left over from the simulation and read
  // only while one runs.
  const std::vector<uint8_t> a = Record(real), b = Record(twin);
  for (const size_t at : {0u, 4u, 8u, 20u, 24u}) EXPECT_EQ(WordAt(a, at), WordAt(b, at)) << at;
  // And both switch off together at the real toggle time.
  for (MagnetHazard* p : {&real, &twin}) golftest::Quiet([&] { p->LogicUpdate(3000); });
  EXPECT_FALSE(real.IsOn());
  EXPECT_FALSE(twin.IsOn());
}

TEST_F(MagnetHazardTest, TheRecordIsFieldByFieldAndRestoresChecked) {
  MagnetHazard& m = Make(MagnetHazard::kAttracting, 40.0f, 2000);
  m.PowerOn();
  golftest::Quiet([&] { m.LogicUpdate(0x0100); });
  m.SetSimulating(true);
  golftest::Quiet([&] { m.LogicUpdate(16); });
  m.SetSimulating(false);
  const std::vector<uint8_t> bytes = Record(m);
  ASSERT_EQ(bytes.size(), 229u);
  EXPECT_EQ(WordAt(bytes, 0), 0u) << "kind";
  EXPECT_EQ(WordAt(bytes, 4), 0x0100u + 2000u) << "next toggle";
  EXPECT_EQ(WordAt(bytes, 8), 1u) << "on";
  EXPECT_EQ(WordAt(bytes, 12), 0x0100u + 2000u) << "saved next toggle";
  EXPECT_EQ(WordAt(bytes, 16), 1u) << "saved on";
  EXPECT_EQ(WordAt(bytes, 20), 0x0100u) << "simulation base";
  EXPECT_EQ(WordAt(bytes, 24), 0x0101u) << "saved, powered";

  MagnetHazard& other = Make(MagnetHazard::kAttracting, 10.0f);
  ASSERT_TRUE(Restore(other, bytes));
  EXPECT_EQ(Record(other), bytes);
  struct Bad {
    uint32_t at;
    uint8_t value;
  };
  for (const Bad b : {Bad{0, 2}, Bad{8, 2}, Bad{9, 1}, Bad{16, 3}, Bad{24, 2}, Bad{25, 2}, Bad{26, 1}, Bad{27, 1}}) {
    std::vector<uint8_t> bad = bytes;
    bad[b.at] = b.value;
    EXPECT_FALSE(Restore(other, bad)) << b.at;
  }
  EXPECT_EQ(Record(other), bytes) << "a refused record changes nothing";
}

}  // namespace magnethazardtest
