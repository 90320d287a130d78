// The warp: a flipped placement's meshes are "Enter" + name + "Flipped" and
// "Exit" + name + "Flipped" with the name itself kept; a caught ball
// reappears at the destination's "Exit" locator when the entrance's clip
// has played and is thrown at the least speed along +x on the next step;
// the destination keeps playing "Idle"; and the 617-byte record with what
// a restore refuses.
#include <string>
#include <vector>

#include "ObjKindsTestSupport.h"
#include "course/InteractiveObjWarp.h"

namespace interactiveobjwarptest {

using objkindstest::ObjKindsFixture;
using State = InteractiveObjWarp::eWarpState;

const XVector3 kAt = {60.0f, 60.0f, 0.0f};
const XVector3 kEnd = {150.0f, 40.0f, 0.0f};
// The offset of the "Exit" locator in the destination's meshes. With kEnd it puts the reappearing
// ball at (150 + 1, 40 + 6) = (151, 46).
constexpr float kDestX = 1.0f, kDestY = 6.0f;

class InteractiveObjWarpTest : public ObjKindsFixture {
 protected:
  void SetUp() override {
    ObjKindsFixture::SetUp();
    if (HasFatalFailure()) return;
    const std::vector<vistest::Clip> clips = {{"Activate", 0.032f}, {"Idle", 0.064f}};
    // Only the destination's meshes are given this locator; the entrances keep the loader's
    // default ones, so an exit point read from the wrong mesh would show in the position checks.
    for (const char* pName : {"EnterPortal", "EnterPortalFlipped"}) LoadObjectMesh(pName, clips);
    for (const char* pName : {"ExitPortal", "ExitPortalFlipped"})
      LoadObjectMesh(pName, clips, {{"Exit", kDestX, kDestY}});
  }
  // The names, the collision attributes and the end position are set before Initialize, the values
  // for the capture and the throw after it. The warp has already made one step when it is
  // returned.
  InteractiveObjWarp& MakeWarp(const char* pResource, uint32_t delay) {
    ZymPtr<InteractiveObjWarp> p = ZymCreate<InteractiveObjWarp>();
    p->SetNames(XString(pResource), XString(""), XString("Events/Object"));
    p->SetCollisionAttributes(2.0f, 2.0f, XVector3{0.0f, 1.0f, 0.0f});
    p->SetEndPosition(kEnd);
    golftest::Quiet([&] { p->Initialize(); });
    p->SetCaptureRadius(2.0f);
    p->SetEjectDelay(delay);
    // Speed 0 and angle 0 leave the throw to the lower limit: the ball is expected to leave at 5
    // along +x.
    p->SetExitSpeed(0.0f);
    p->SetExitAngle(0.0f);
    p->m_fGravityFactor = 0.0f;
    p->SetPosition(kAt, true);
    // The list gets its own pointer to the warp, so the object outlives p and the returned
    // reference stays valid for as long as the list holds it.
    m_Made.push_back(ZymPtr<InteractiveObj>(p.Get()));
    Tick({p.Get()});
    return *p;
  }
};

TEST_F(InteractiveObjWarpTest, AFlippedPlacementNamesBothMeshes) {
  struct Case {
    const char* pResource;
    const char* pEntrance;
    const char* pDestination;
  };
  const Case cases[] = {{"Portal", "EnterPortal", "ExitPortal"},
                        {"PortalFlipped", "EnterPortalFlipped", "ExitPortalFlipped"}};
  for (const Case& c : cases) {
    InteractiveObjWarp& w = MakeWarp(c.pResource, 0);
    EXPECT_STREQ(w.GetResourceName().c_str(), c.pResource);
    ASSERT_NE(w.GetMesh(), nullptr);
    ASSERT_NE(w.GetDestinationMesh(), nullptr);
    EXPECT_STREQ(w.GetMesh()->GetName(), c.pEntrance);
    EXPECT_STREQ(w.GetDestinationMesh()->GetName(), c.pDestination);
    // The exit is (151, 46) for both rows: flipping selects another mesh but does not mirror the
    // offset.
    const XVector3 d = w.GetDestinationExit();
    EXPECT_FLOAT_EQ(d.x, kEnd.x + kDestX);
    EXPECT_FLOAT_EQ(d.y, kEnd.y + kDestY);
  }
}

TEST_F(InteractiveObjWarpTest, TheBallReappearsAtTheDestinationAndLeavesAtTheLeastSpeed) {
  InteractiveObjWarp& w = MakeWarp("Portal", 0);
  BallAt(w.GetEnterPoint());
  Tick({&w});
  ASSERT_EQ(w.GetWarpState(), State::kState_Entering);
  ASSERT_TRUE(BallHeld());
  // The step that ends the entering state also moves the ball, so the checks that follow see it at
  // the destination and still held. The throw comes only with the next step, even at delay 0.
  for (int i = 0; i < 10 && w.GetWarpState() == State::kState_Entering; ++i) Tick({&w});
  ASSERT_EQ(w.GetWarpState(), State::kState_AtDestination);
  const XVector3 d = {kEnd.x + kDestX, kEnd.y + kDestY, 0.0f};
  EXPECT_FLOAT_EQ(m_pBall->GetPosition().x, d.x);
  EXPECT_FLOAT_EQ(m_pBall->GetPosition().y, d.y);
  // The warp's trackable point goes to the destination together with the ball.
  EXPECT_FLOAT_EQ(w.m_Trackable.m_Position.x, d.x);
  EXPECT_TRUE(BallHeld());
  EXPECT_TRUE(w.HasActivityHandle());
  EXPECT_EQ(w.GetDestinationMesh()->GetCurrentAnim(), w.GetDestinationMesh()->GetAnimID("Activate"));
  Tick({&w});
  // The warp has no cooling down: the step that throws the ball also returns it to idle and gives
  // up the activity handle.
  EXPECT_EQ(w.GetWarpState(), State::kState_Idle);
  EXPECT_FALSE(BallHeld());
  EXPECT_FALSE(w.HasActivityHandle());
  EXPECT_FLOAT_EQ(m_pBall->GetVelocity().x, 5.0f);
  EXPECT_FLOAT_EQ(m_pBall->GetVelocity().y, 0.0f);
  EXPECT_FLOAT_EQ(m_pBall->GetPosition().x, d.x);
  // The destination's clip ends; "Idle" comes back.
  for (int i = 0; i < 5; ++i) Tick({&w});
  // The warp has been idle since the throw, so it must go on stepping the destination's mesh in
  // that state for "Activate" to end and "Idle" to return.
  EXPECT_EQ(w.GetDestinationMesh()->GetCurrentAnim(), w.GetDestinationMesh()->GetAnimID("Idle"));
}

TEST_F(InteractiveObjWarpTest, TheEjectDelayKeepsTheBallAtTheDestination) {
  InteractiveObjWarp& w = MakeWarp("Portal", 100);
  BallAt(w.GetEnterPoint());
  Tick({&w});
  for (int i = 0; i < 10 && w.GetWarpState() == State::kState_Entering; ++i) Tick({&w});
  const uint32_t appeared = m_uNow;
  // At 16 ms a step the ball is still held 96 ms after it appeared, and the next step, at 112, is
  // the first one past the delay of 100 and throws it.
  while (m_uNow < appeared + 96) {
    Tick({&w});
    EXPECT_TRUE(BallHeld()) << m_uNow - appeared;
  }
  Tick({&w});
  EXPECT_FALSE(BallHeld());
}

TEST_F(InteractiveObjWarpTest, TheRecordAndWhatARestoreRefuses) {
  InteractiveObjWarp& w = MakeWarp("Portal", 0);
  BallAt(w.GetEnterPoint());
  Tick({&w});
  const std::vector<uint8_t> record = Record(w);
  // The state word is all the warp adds, 4 bytes before the object's block of 613.
  ASSERT_EQ(record.size(), 617u);
  EXPECT_EQ(WordAt(record, 0), (uint32_t)State::kState_Entering);
  InteractiveObjWarp& other = MakeWarp("Portal", 0);
  ASSERT_TRUE(Restore(other, record));
  EXPECT_EQ(Record(other), record);
  struct Case {
    const char* what;
    size_t at;
    uint32_t word;
  };
  // State 3 is the first value past the destination. The other two rows set the state against the
  // active flag, in the word at 4 + 468 = 472: entering without a ball, then idle with one.
  const Case cases[] = {
      {"a state past the destination", 0, 3},
      {"an entering warp that holds no ball", 4 + 468, 0},
      {"an idle warp that holds the ball", 0, 0},
  };
  for (const Case& k : cases) {
    std::vector<uint8_t> bad = record;
    std::memcpy(bad.data() + k.at, &k.word, 4);
    EXPECT_FALSE(Restore(other, bad)) << k.what;
  }
}

}  // namespace interactiveobjwarptest
