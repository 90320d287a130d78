// The teleport: a pair hands the ball over when the sender's clip has
// played, the receiver throws it after its eject delay at 75 to the upper
// right (flipped) or left, and neither takes a ball for 1000 ms after its
// part; an unpaired teleport never captures; a castle waves its flags by
// the wind; and the 621-byte record with what a restore refuses.
#include <cmath>
#include <vector>

#include "ObjKindsTestSupport.h"
#include "course/InteractiveObjTeleport.h"
#include "turns/GameLogic.h"

namespace interactiveobjteleporttest {

using objkindstest::ObjKindsFixture;
using State = InteractiveObjTeleport::eTeleportState;

// The two mouths are 100 units apart on one level and the capture radius is 2, so a ball put at
// one mouth is out of the other's reach, and the ball's x alone tells which teleport has it.
const XVector3 kSender = {60.0f, 60.0f, 0.0f};
const XVector3 kReceiver = {160.0f, 60.0f, 0.0f};
constexpr float kRadius = 2.0f;

class InteractiveObjTeleportTest : public ObjKindsFixture {
 protected:
  // A fatal assertion in the base SetUp only leaves that function, so without the check this one
  // would go on and load meshes into a fixture that is half set up.
  void SetUp() override {
    ObjKindsFixture::SetUp();
    if (HasFatalFailure()) return;
    const std::vector<vistest::Clip> clips = {{"Activate", 0.032f}, {"Deactivate", 0.032f}, {"Idle", 1.0f},
                                              {"NoWind", 1.0f},     {"WindLeft", 1.0f},     {"WindRight", 1.0f}};
    // All three meshes get the wind clips too, so a plain teleport that reports no wind clip does
    // so by its kind and not for want of the clips.
    for (const char* pName : {"Teleport", "TeleportFlipped", "Castle"}) LoadObjectMesh(pName, clips);
  }
  // A teleport set up as the manager sets one.
  InteractiveObjTeleport& MakeTeleport(const char* pResource, const XVector3& at, bool bFlipped, uint32_t ejectType,
                                       uint32_t delay) {
    // No partner is set here: a test that needs a capture must also call Pair, and the unpaired
    // test relies on its absence.
    InteractiveObjTeleport& t = Make<InteractiveObjTeleport>(pResource, at, kRadius);
    t.SetFlipped(bFlipped);
    t.SetEjectType(ejectType);
    t.SetEjectDelay(delay);
    t.SetExitSpeed(InteractiveObjMan::kTeleportExitSpeed);
    t.SetExitAngle(bFlipped ? InteractiveObjMan::kTeleportExitAngleFlipped : InteractiveObjMan::kTeleportExitAngle);
    return t;
  }
  // Both links are needed because either end may send: the cooling-down test starts from a and at
  // its end has b capture.
  static void Pair(InteractiveObjTeleport& a, InteractiveObjTeleport& b) {
    a.SetPartner(&b);
    b.SetPartner(&a);
  }
};

TEST_F(InteractiveObjTeleportTest, APairHandsTheBallOverAndThePartnerThrowsIt) {
  struct Case {
    bool bFlipped;
    uint32_t ejectType;
    float vx, vy;
  };
  // The factor turns degrees into radians. 75 x cos 45 is about 53.03, and as the sine of 45
  // degrees equals its cosine, one value serves for both components.
  const float k = 75.0f * std::cos(45.0f * 0.017453292f);
  const Case cases[] = {
      {true, 0, k, k},    // the upper right
      {false, 0, -k, k},  // the upper left
      {false, 2, -k, k},  // any type but 1 throws at 75
      // Type 1 scales the receiver's own last entry speed: it never
      // caught a ball, so the ball leaves at the least speed.
      {true, 1, 5.0f * std::cos(45.0f * 0.017453292f), 5.0f * std::sin(45.0f * 0.017453292f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flipped " << c.bFlipped << " eject type " << c.ejectType);
    // The sender has eject type 0 and is not flipped in each case, so the differences in the
    // expected throw come from the receiver's settings alone.
    InteractiveObjTeleport& a = MakeTeleport("Teleport", kSender, false, 0, 0);
    InteractiveObjTeleport& b =
        MakeTeleport(c.bFlipped ? "TeleportFlipped" : "Teleport", kReceiver, c.bFlipped, c.ejectType, 0);
    Pair(a, b);
    Tick({&a, &b});
    BallAt(a.GetEnterPoint());
    // The ball comes in at speed 50 (30 and 40 are the sides of a right triangle), which is
    // neither 75 nor 5. A throw that took over the sender's entry speed would therefore fail the
    // velocity checks, also for type 1.
    m_pBall->SetVelocity(XVector3{30.0f, -40.0f, 0.0f}, true);
    // Only the sender is stepped until the hand-over, so the receiver cannot throw the ball before
    // its receiving state has been checked.
    Tick({&a});
    ASSERT_EQ(a.GetTeleportState(), State::kState_Sending);
    ASSERT_TRUE(a.IsActive());
    ASSERT_TRUE(BallHeld());
    // The sender's clip plays out; then the hand-over.
    for (int i = 0; i < 10 && a.GetTeleportState() == State::kState_Sending; ++i) Tick({&a});
    // The wait above is limited to 10 steps, so a clip that never ends fails here and does not
    // hang the test. The receiver has not been stepped since the capture: its state, its active
    // flag, its activity handle and the ball's new place all come from the sender's own step.
    ASSERT_EQ(a.GetTeleportState(), State::kState_CoolingDown);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(a.HasActivityHandle());
    EXPECT_EQ(b.GetTeleportState(), State::kState_Receiving);
    EXPECT_TRUE(b.IsActive());
    EXPECT_TRUE(b.HasActivityHandle());
    EXPECT_EQ(b.GetHeldRound(), m_pBall.Get());
    EXPECT_TRUE(BallHeld());
    EXPECT_FLOAT_EQ(m_pBall->GetPosition().x, kReceiver.x);
    // Delay 0: thrown at the receiver's next step, from its exit point.
    Tick({&b});
    EXPECT_EQ(b.GetTeleportState(), State::kState_CoolingDown);
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(BallHeld());
    EXPECT_FLOAT_EQ(m_pBall->GetPosition().x, b.GetExitPoint().x);
    EXPECT_FLOAT_EQ(m_pBall->GetPosition().y, b.GetExitPoint().y);
    EXPECT_NEAR(m_pBall->GetVelocity().x, c.vx, 1e-3f);
    EXPECT_NEAR(m_pBall->GetVelocity().y, c.vy, 1e-3f);
    // Both are cleaned up while both still exist, since each was given a pointer to the other.
    // Emptying the list then leaves the next case with its own pair only.
    a.CleanUp();
    b.CleanUp();
    m_Made.clear();
  }
}

TEST_F(InteractiveObjTeleportTest, NeitherTakesABallForASecondAfterItsPart) {
  InteractiveObjTeleport& a = MakeTeleport("Teleport", kSender, false, 0, 0);
  InteractiveObjTeleport& b = MakeTeleport("Teleport", kReceiver, false, 0, 0);
  Pair(a, b);
  Tick({&a, &b});
  BallAt(a.GetEnterPoint());
  Tick({&a, &b});
  // The two enter the cooling down at different moments, the sender at the hand-over and the
  // receiver at the throw. The time is taken once both are in it, so it follows the later of the
  // two.
  for (int i = 0; i < 10 && !(a.GetTeleportState() == State::kState_CoolingDown &&
                              b.GetTeleportState() == State::kState_CoolingDown);
       ++i)
    Tick({&a, &b});
  ASSERT_EQ(b.GetTeleportState(), State::kState_CoolingDown);
  const uint32_t thrown = m_uNow;
  // The ball offered at either mouth through the cooling down.
  bool bCaught = false;
  // One pass makes two steps, with the ball first at a and then at b. At 16 ms a step the last
  // pass starts at 960 and ends at 992, so the limit of 984 keeps the second step of a pass from
  // crossing the 1000 ms.
  while (m_uNow < thrown + 1000 - 16) {
    for (InteractiveObjTeleport* p : {&a, &b}) {
      BallAt(p->GetEnterPoint());
      Tick({&a, &b});
      bCaught = bCaught || a.IsActive() || b.IsActive();
    }
  }
  EXPECT_FALSE(bCaught);
  // The ball is taken away before the cooling down ends; left at a mouth, it could be caught at
  // once and the idle states below would not be seen.
  NoBall();
  while (m_uNow < thrown + 1040) Tick({&a, &b});
  EXPECT_EQ(a.GetTeleportState(), State::kState_Idle);
  EXPECT_EQ(b.GetTeleportState(), State::kState_Idle);
  BallAt(b.GetEnterPoint());
  Tick({&b});
  EXPECT_EQ(b.GetTeleportState(), State::kState_Sending);
}

// The ball lies at the enter point as in the pair test, where a single step is enough for the
// capture. Here three steps pass without one, and the missing partner is what differs.
TEST_F(InteractiveObjTeleportTest, AnUnpairedTeleportNeverCaptures) {
  InteractiveObjTeleport& a = MakeTeleport("Teleport", kSender, false, 0, 0);
  Tick({&a});
  BallAt(a.GetEnterPoint());
  for (int i = 0; i < 3; ++i) Tick({&a});
  EXPECT_EQ(a.GetTeleportState(), State::kState_Idle);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(BallHeld());
}

TEST_F(InteractiveObjTeleportTest, ACastleWavesItsFlagsByTheWind) {
  // The pointer is not used again; it keeps a GameLogic alive for the length of the test.
  ZymPtr<GameLogic> pLogic = ZymCreate<GameLogic>();
  InteractiveObjTeleport& castle = MakeTeleport("Castle", kSender, false, 0, 0);
  InteractiveObjTeleport& plain = MakeTeleport("Teleport", kReceiver, false, 0, 0);
  struct Case {
    float wind;
    uint32_t clip;
  };
  // One castle goes through all the rows, and each row expects another clip than the row before,
  // so a castle that kept its clip would fail. A wind of exactly 0 gives the left clip, not the
  // one for no wind; the change from none to right lies between 0.00001 and 0.00002.
  const Case cases[] = {{0.0f, InteractiveObjTeleport::kWind_Left},
                        {0.5f, InteractiveObjTeleport::kWind_Right},
                        {-0.5f, InteractiveObjTeleport::kWind_Left},
                        {0.00001f, InteractiveObjTeleport::kWind_None},
                        {0.00002f, InteractiveObjTeleport::kWind_Right}};
  for (const Case& c : cases) {
    m_pTurns->SetWind(c.wind);
    Tick({&castle, &plain});
    EXPECT_EQ(castle.GetWindClip(), c.clip) << c.wind;
    EXPECT_EQ(plain.GetWindClip(), InteractiveObj::kNone) << c.wind;
  }
}

TEST_F(InteractiveObjTeleportTest, TheRecordAndWhatARestoreRefuses) {
  InteractiveObjTeleport& a = MakeTeleport("Teleport", kSender, false, 0, 0);
  InteractiveObjTeleport& b = MakeTeleport("Teleport", kReceiver, false, 0, 0);
  Pair(a, b);
  Tick({&a, &b});
  BallAt(a.GetEnterPoint());
  Tick({&a});
  const std::vector<uint8_t> record = Record(a);
  // The teleport's own part is 8 bytes, the state and the wind clip; the object's block takes the
  // other 613.
  ASSERT_EQ(record.size(), 621u);
  EXPECT_EQ(WordAt(record, 0), (uint32_t)State::kState_Sending);
  EXPECT_EQ(WordAt(record, 4), InteractiveObj::kNone);
  ASSERT_TRUE(Restore(b, record));
  EXPECT_EQ(Record(b), record);
  struct Case {
    const char* what;
    size_t at;
    uint32_t word;
  };
  // The values 4 and 3 are the first ones out of range for their fields, while the wind clip kNone
  // is valid, as the good record shows. The last two rows break one rule from both sides: the
  // state and the active flag in the word at 8 + 468 = 476 must agree on whether a ball is held.
  const Case cases[] = {
      {"a state past cooling down", 0, 4},
      {"a wind clip past \"WindRight\"", 4, 3},
      {"a sending teleport that holds no ball", 8 + 468, 0},
      {"an idle teleport that holds the ball", 0, 0},
  };
  for (const Case& k : cases) {
    // Each case starts from a new copy of the good record, so a refusal can only come from the one
    // word changed.
    std::vector<uint8_t> bad = record;
    std::memcpy(bad.data() + k.at, &k.word, 4);
    EXPECT_FALSE(Restore(b, bad)) << k.what;
  }
}

}  // namespace interactiveobjteleporttest
