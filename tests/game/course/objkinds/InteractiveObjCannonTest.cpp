// The cannon: held from the capture it charges 0.013 a step and fires at
// full power after 77 steps; a short press waits at power 0 and the tap-tap
// scheme charges by itself until the next press; the ball leaves from the
// exit point along the line from the enter point (a coffin's "Hand") at the
// ball's minimum shot power plus the charged share of its maximum; the
// cannon settles its aim (to the clip's middle, a coffin's to its end) and
// closes while holding the turn; no charging sound during a replay; and the
// 637-byte record with what a restore refuses.
#include <cmath>
#include <vector>

#include "ObjKindsTestSupport.h"
#include "course/InteractiveObjCannon.h"
#include "golf/WeaponData.h"
#include "input/ReplayMan.h"
#include "sound/BaseSound.h"

namespace interactiveobjcannontest {

using objkindstest::ObjKindsFixture;
using State = InteractiveObjCannon::eCannonState;

const XVector3 kAt = {100.0f, 50.0f, 0.0f};
constexpr float kRate = 0.013f;
constexpr float kRadius = 2.0f;

// A cannon whose charging scheme the test chooses after the capture.
class TestCannon : public InteractiveObjCannon {
 public:
  void SetTapTap(bool bTapTap) { m_bTapTap = bTapTap; }
};

class InteractiveObjCannonTest : public ObjKindsFixture {
 protected:
  void SetUp() override {
    ObjKindsFixture::SetUp();
    if (HasFatalFailure()) return;
    const std::vector<vistest::Clip> clips = {{"Activate", 0.032f}, {"Idle", 1.0f},   {"Aim", 1.0f},
                                              {"Powerup", 0.5f},    {"Fire", 0.048f}, {"Close", 0.048f}};
    LoadObjectMesh("Cannon", clips);
    // The coffin's arm lies left of its mouth.
    LoadObjectMesh("Coffin", clips, {{"Enter", 2.0f, 3.0f}, {"Exit", 10.0f, 4.0f}, {"Hand", -6.0f, 3.0f}});
  }
  // A small mouth, so that the fired ball (which does not fly here) is
  // not caught again at the exit point.
  TestCannon& MakeCannon(const char* pResource = "Cannon") {
    TestCannon& c = Make<TestCannon>(pResource, kAt, kRadius);
    Tick({&c});
    return c;
  }
  // The ball flies into the mouth; the capture's step.
  void Capture(TestCannon& c) {
    BallAt(EnterOf(kAt));
    Tick({&c});
    ASSERT_EQ(c.GetCannonState(), State::kState_Captured);
    ASSERT_TRUE(BallHeld());
  }
  // Steps until the activate clip has played: the cannon is ready.
  void UntilReady(TestCannon& c) {
    for (int i = 0; i < 20 && c.GetCannonState() == State::kState_Captured; ++i) Tick({&c});
    ASSERT_EQ(c.GetCannonState(), State::kState_Ready);
  }
  float ExpectedSpeed(float power) const {
    const WeaponData* pData = m_pBall->GetWeaponData();
    return pData->m_fMinShotPower + power * InteractiveObjMan::kPowerUpShotPowerScaler * pData->m_fMaxShotPower;
  }
  // The ball left along the direction at the speed of the power, from the
  // exit point, no longer held.
  void ExpectFired(const XVector3& from, const XVector3& to, float power) {
    EXPECT_FALSE(BallHeld());
    const XVector3& at = m_pBall->GetPosition();
    EXPECT_FLOAT_EQ(at.x, to.x);
    EXPECT_FLOAT_EQ(at.y, to.y);
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float speed = ExpectedSpeed(power);
    const XVector3& v = m_pBall->GetVelocity();
    EXPECT_NEAR(v.x, dx / length * speed, 0.01f);
    EXPECT_NEAR(v.y, dy / length * speed, 0.01f);
  }
};

TEST_F(InteractiveObjCannonTest, HeldFromTheCaptureItChargesEachStepAndFiresAtFullPowerAfter77) {
  TestCannon& c = MakeCannon();
  Hold(true);
  Capture(c);
  UntilReady(c);
  EXPECT_TRUE(c.IsPoweringUp());
  // The first step of the ready state takes the press.
  Tick({&c});
  ASSERT_EQ(c.GetCannonState(), State::kState_Charging);
  EXPECT_EQ(c.GetPower(), 0.0f);
  for (int step = 1; step <= 76; ++step) {
    Tick({&c});
    ASSERT_EQ(c.GetCannonState(), State::kState_Charging) << step;
    EXPECT_NEAR(c.GetPower(), kRate * (float)step, 1e-4f) << step;
    EXPECT_TRUE(BallHeld()) << step;
  }
  // 77 x 0.013 = 1.001: full power fires without a release.
  Tick({&c});
  EXPECT_EQ(c.GetCannonState(), State::kState_Fired);
  EXPECT_EQ(c.GetPower(), 1.0f);
  ExpectFired(EnterOf(kAt), ExitOf(kAt), 1.0f);
  EXPECT_FALSE(c.IsActive());
  // The turn waits for the cannon to settle and close.
  EXPECT_TRUE(c.HasActivityHandle());
  EXPECT_TRUE(c.IsPoweringUp());
}

TEST_F(InteractiveObjCannonTest, TheButtonFiresOnlyWithPowerAndTapTapChargesUntilThePress) {
  struct Case {
    const char* what;
    bool bTapTap;
    std::vector<bool> presses;  // the button at each step from the ready state on
    State state;
    float power;
  };
  const Case cases[] = {
      {"a one-step press waits at power 0", false, {true, false, false, false, false}, State::kState_Charging, 0.0f},
      {"held again and released fires",
       false,
       {true, false, false, true, true, true, false},
       State::kState_Fired,
       3 * kRate},
      {"held and released at once", false, {true, true, true, true, true, false}, State::kState_Fired, 4 * kRate},
      {"tap-tap rises by itself", true, {true, false, false, false, false, false}, State::kState_Charging, 5 * kRate},
      {"tap-tap fires at the next press", true, {true, false, false, false, true}, State::kState_Fired, 3 * kRate},
      {"tap-tap held on waits at power 0", true, {true, true, true, true}, State::kState_Charging, 0.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TestCannon& c = MakeCannon();
    Hold(false);
    Capture(c);
    c.SetTapTap(k.bTapTap);
    UntilReady(c);
    for (bool bPressed : k.presses) {
      Hold(bPressed);
      Tick({&c});
    }
    EXPECT_EQ(c.GetCannonState(), k.state);
    EXPECT_NEAR(c.GetPower(), k.power, 1e-5f);
    if (k.state == State::kState_Fired) {
      ExpectFired(EnterOf(kAt), ExitOf(kAt), c.GetPower());
    } else {
      EXPECT_TRUE(BallHeld());
    }
    Hold(false);
    c.CleanUp();
    m_Made.pop_back();
  }
}

TEST_F(InteractiveObjCannonTest, ItSettlesItsAimClosesAndLetsTheTurnGo) {
  struct Case {
    const char* pResource;
    XVector3 from;  // the line's origin
    float settled;  // the aim time the cannon settles at
  };
  const Case cases[] = {
      {"Cannon", XVector3{kAt.x + 2.0f, kAt.y + 3.0f, 0.0f}, 0.5f},
      {"Coffin", XVector3{kAt.x - 6.0f, kAt.y + 3.0f, 0.0f}, 1.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pResource);
    TestCannon& c = MakeCannon(k.pResource);
    Hold(true);
    Capture(c);
    UntilReady(c);
    for (int i = 0; i < 100 && c.GetCannonState() != State::kState_Fired; ++i) Tick({&c});
    ASSERT_EQ(c.GetCannonState(), State::kState_Fired);
    const XVector3 exit = c.GetExitPoint();
    ExpectFired(k.from, exit, 1.0f);
    Hold(false);
    // Fired, settling, closing, idle, in this order.
    std::vector<uint32_t> states = {c.GetCannonState()};
    for (int i = 0; i < 400 && c.GetCannonState() != State::kState_Idle; ++i) {
      Tick({&c});
      if (c.GetCannonState() != states.back()) states.push_back(c.GetCannonState());
      if (c.GetCannonState() == State::kState_Closing) {
        EXPECT_FLOAT_EQ(c.GetAimTime(), k.settled);
      }
      EXPECT_EQ(c.HasActivityHandle(), c.GetCannonState() != State::kState_Idle);
    }
    EXPECT_EQ(states, (std::vector<uint32_t>{4, 5, 6, 0}));
    EXPECT_FALSE(c.IsPoweringUp());
    c.CleanUp();
    m_Made.pop_back();
  }
}

TEST_F(InteractiveObjCannonTest, DuringAReplayTheChargingSoundIsLeftAlone) {
  for (bool bReplaying : {false, true}) {
    SCOPED_TRACE(bReplaying);
    ZymPtr<ReplayMan> pReplay = ZymCreate<ReplayMan>();
    if (bReplaying) golftest::Quiet([&] { pReplay->StartReplaying(); });
    TestCannon& c = MakeCannon();
    BaseSound* pSound = c.GetPowerUpSound();
    ASSERT_NE(pSound, nullptr);
    Hold(true);
    Capture(c);
    UntilReady(c);
    for (int i = 0; i < 5; ++i) Tick({&c});
    ASSERT_EQ(c.GetCannonState(), State::kState_Charging);
    EXPECT_EQ(pSound->m_bPlaying != 0, !bReplaying);
    Hold(false);
    c.CleanUp();
    m_Made.pop_back();
  }
}

TEST_F(InteractiveObjCannonTest, TheRecordAndWhatARestoreRefuses) {
  TestCannon& c = MakeCannon();
  Hold(true);
  Capture(c);
  UntilReady(c);
  for (int i = 0; i < 10; ++i) Tick({&c});
  const std::vector<uint8_t> record = Record(c);
  ASSERT_EQ(record.size(), 637u);
  EXPECT_EQ(WordAt(record, 0), (uint32_t)State::kState_Charging);
  EXPECT_EQ(WordAt(record, 4), m_uNow);
  float power = 0.0f;
  std::memcpy(&power, record.data() + 8, 4);
  EXPECT_EQ(power, c.GetPower());
  EXPECT_EQ(WordAt(record, 16), 0u);  // tap-tap off, three zero bytes
  EXPECT_EQ(WordAt(record, 20), 0u);
  // The object's block follows; its active flag is set while held.
  const size_t flags = 24 + 468;
  EXPECT_EQ(WordAt(record, flags) & InteractiveObj::kFlag_Active, InteractiveObj::kFlag_Active);

  // Restored into a fresh cannon, the record comes back byte for byte.
  Hold(false);
  TestCannon& other = MakeCannon();
  ASSERT_TRUE(Restore(other, record));
  EXPECT_EQ(Record(other), record);

  struct Case {
    const char* what;
    size_t at;
    uint32_t word;
  };
  const uint32_t nan = 0x7FC00000u;
  const Case cases[] = {
      {"a state past closing", 0, 7},
      {"a power above 1", 8, 0x3FC00000u},
      {"a negative power", 8, 0xBF800000u},
      {"an aim time not a number", 12, nan},
      {"a tap-tap byte of 2", 16, 2},
      {"padding after the tap-tap byte", 16, 0x100},
      {"a charging cannon that holds no ball", flags, 0},
      {"an idle cannon that holds the ball", 0, 0},
  };
  for (const Case& k : cases) {
    std::vector<uint8_t> bad = record;
    std::memcpy(bad.data() + k.at, &k.word, 4);
    EXPECT_FALSE(Restore(other, bad)) << k.what;
  }
}

}  // namespace interactiveobjcannontest
