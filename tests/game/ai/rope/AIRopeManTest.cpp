// The computer player's rope trips: the quick look for a swing height under
// the roof, the rope commands on the current creature's pad and the
// manager's rope, the planned anchor, and the replay and the trial that
// give up when the rope never hooks.
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "ai/AIRopeMan.h"
#include "ai/AIRopeManService.h"
#include "game/battle/rope/NinjaRopeTestSupport.h"

namespace airopetest {
namespace {

// As a swing angle this is negated: the test of the swing below sets m_SwingAngle to atan2 of the
// end minus the anchor, so -kHalfPi means the end hangs straight beneath the anchor.
constexpr float kHalfPi = 1.57079633f;

// The planner is a singleton that outlives each test, so a plan or stacked command left by one
// test would reach the next. SetUp and TearDown both abort the plan for that reason.
class AIRopeManTest : public ropetest::RopeWorld {
 protected:
  void SetUp() override {
    RopeWorld::SetUp();
    AIRopeMan::GetInstance().AbortPlan();
    m_pReal = NinjaRopeService::AsRope(m_pPlobs->GetRealRope());
    // The helpers and tests use this pointer unchecked, so a manager's rope that is not a
    // NinjaRope has to end the test here.
    ASSERT_NE(m_pReal, nullptr);
  }
  void TearDown() override {
    AIRopeMan::GetInstance().AbortPlan();
    RopeWorld::TearDown();
  }
  // The manager's rope hooked at the anchor with its end at the point.
  void RealHooked(float ax, float ay, float ex, float ey) {
    m_pReal->ResetRope(XVector3{ex, ey, 0.0f}, 0.0f);
    m_pReal->m_aNodes[NinjaRope::kAnchorIndex] = NinjaRope::Node{ax, ay};
    m_pReal->m_State = NinjaRope::kHooked;
    m_pReal->SetRopeEndPosition(XVector3{ex, ey, 0.0f}, false);
    // The swing length has to agree with the two points, as no rope update runs here to work it
    // out: an anchor at (40, 50) with its end at (40, 25) gives 25.
    m_pReal->m_SwingLength = std::sqrt((ex - ax) * (ex - ax) + (ey - ay) * (ey - ay));
  }
  // The planner with a plan from the origin to the target and only the
  // given commands, bottom first.
  AIRopeMan& Planned(float toX, float toY, float swing, float roof, const std::vector<uint32_t>& commands) {
    // The reference returned is the singleton itself, so a second call replaces the plan behind
    // references kept from an earlier one.
    AIRopeMan& planner = AIRopeMan::GetInstance();
    planner.AbortPlan();
    // GetPlan is read-only, so the cast lets a test write a plan without running a search. The
    // fields go in as swing height, roof height, origin (2, 5) and target.
    AIRopeMan::Plan& plan = const_cast<AIRopeMan::Plan&>(planner.GetPlan());
    plan = AIRopeMan::Plan{swing, roof, 2.0f, 5.0f, toX, toY};
    // The last command given ends up on top of the stack and runs first.
    for (uint32_t c : commands) planner.EditStack().push(c, "test");
    return planner;
  }
  NinjaRope* m_pReal = nullptr;
};

TEST_F(AIRopeManTest, TheQuickTestTakesTheFirstClearSwingHeightUnderTheRoof) {
  struct Case {
    const char* what;
    float roofBottom;
    std::vector<float> walls;  // y of thin walls across the way
    bool bTrip;
    // Part of the way from the higher point up to the roof. With the roof at 58 and the higher
    // point at 8, the shares 0.5, 0.618 and 0.382 give heights 33, 38.9 and 27.1, which is where
    // the walls stand. They are tried in that order.
    float share;
  };
  // Origin (20, 5), target (100, 8): the higher point is 8.
  const Case cases[] = {{"no roof", -1.0f, {}, false, 0.0f},
                        {"roof too low", 47.0f, {}, false, 0.0f},
                        {"clear at a half", 58.0f, {}, true, 0.5f},
                        {"blocked at a half", 58.0f, {33.0f}, true, 0.618f},
                        {"blocked at a half and 0.618", 58.0f, {33.0f, 38.9f}, true, 0.382f},
                        {"blocked everywhere", 58.0f, {33.0f, 38.9f, 27.1f}, false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The landscape is shared by the cases, so it is painted over first or the walls of the last
    // case would still block this one.
    Paint(0.0f, 0.0f, 122.0f, 61.0f, false);
    if (c.roofBottom > 0.0f) Paint(0.0f, c.roofBottom, 122.0f, 61.4f);
    for (float y : c.walls) Paint(60.0f, y - 0.3f, 61.0f, y + 0.3f);
    AIRopeMan& planner = AIRopeMan::GetInstance();
    planner.AbortPlan();
    // StartSearch returns true when there is no trip to try and false when a trial has begun,
    // hence the negation below.
    const bool bNoTrip = planner.StartSearch(20.0f, 5.0f, 100.0f, 8.0f);
    EXPECT_EQ(!bNoTrip, c.bTrip);
    if (!c.bTrip) {
      EXPECT_FALSE(planner.IsBusy());
      continue;
    }
    const float roof = planner.GetPlan().m_fRoofHeight;
    EXPECT_NEAR(roof, c.roofBottom, 0.5f);
    // The expected height uses the roof the planner found, which may lie up to half a unit from
    // the painted edge.
    EXPECT_NEAR(planner.GetPlan().m_fSwingHeight, 8.0f + c.share * (roof - 8.0f), 1e-4f);
    // The trial runs: the sequence stands on the stack, select first.
    EXPECT_TRUE(planner.IsBusy());
    EXPECT_EQ(planner.GetStack().top(), (uint32_t)AIRopeMan::ROPE_SELECT);
    EXPECT_EQ(planner.GetStack().size(), 8u);
    // The running trial has to end before the next case paints and searches again.
    m_pPlobs->EndPlobRopeTest();
    planner.AbortPlan();
  }
}

TEST_F(AIRopeManTest, TheCrossCommandsPressAndReleaseOnce) {
  for (uint32_t command : {(uint32_t)AIRopeMan::ROPE_CANCEL, (uint32_t)AIRopeMan::ROPE_FIRE}) {
    SCOPED_TRACE(command);
    AIRopeMan& planner = Planned(50.0f, 5.0f, 30.0f, 58.0f, {command});
    m_pPlob->m_Pad.m_uHeld = 0;
    // The first call only swaps the command for a press with a release under it. The second call
    // presses, the third releases and the fourth finds nothing left and returns true.
    EXPECT_FALSE(planner.UpdateRoping());
    EXPECT_EQ(planner.GetStack().top(), (uint32_t)AIRopeMan::ROPE_PRESS_CROSS);
    EXPECT_EQ(planner.GetStack().top(-1), (uint32_t)AIRopeMan::ROPE_RELEASE_CROSS);
    planner.UpdateRoping();
    EXPECT_EQ(m_pPlob->m_Pad.m_uHeld, Plob::kPadFire);
    planner.UpdateRoping();
    EXPECT_EQ(m_pPlob->m_Pad.m_uHeld, 0u);
    EXPECT_TRUE(planner.UpdateRoping());
  }
}

// Reeling in lifts the end to the swing height and reeling out lowers it to the target's y.
// Reaching the height exactly counts as done: the same call drops the command and leaves the
// button up.
TEST_F(AIRopeManTest, ReelingHoldsItsButtonUntilTheEndReachesItsHeight) {
  struct Case {
    uint32_t command;
    uint32_t button;
    float endY;
    bool bDone;
  };
  // Swing height 30, target y 5.
  const Case cases[] = {{AIRopeMan::ROPE_REEL_IN, Plob::kPadUp, 25.0f, false},
                        {AIRopeMan::ROPE_REEL_IN, Plob::kPadUp, 30.0f, true},
                        {AIRopeMan::ROPE_REEL_OUT, Plob::kPadDown, 6.0f, false},
                        {AIRopeMan::ROPE_REEL_OUT, Plob::kPadDown, 5.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " " << c.endY);
    RealHooked(40.0f, 50.0f, 40.0f, c.endY);
    AIRopeMan& planner = Planned(50.0f, 5.0f, 30.0f, 58.0f, {c.command});
    m_pPlob->m_Pad.m_uHeld = 0;
    planner.UpdateRoping();
    EXPECT_EQ(planner.GetStack().empty(), c.bDone);
    EXPECT_EQ(m_pPlob->m_Pad.m_uHeld, c.bDone ? 0u : c.button);
  }
}

TEST_F(AIRopeManTest, TheFallWaitsFiftyMillisecondsAndTarzanLetsGoFallsFiresAndSwingsOn) {
  AIRopeMan& planner = Planned(50.0f, 5.0f, 30.0f, 58.0f, {AIRopeMan::ROPE_FALL});
  int calls = 0;
  // The limit of 10 keeps a command that never finishes from hanging the test. The expected 5
  // calls depend on the time step of an update.
  while (!planner.GetStack().empty() && calls < 10) {
    planner.UpdateRoping();
    ++calls;
  }
  EXPECT_EQ(calls, 5);
  Planned(50.0f, 5.0f, 30.0f, 58.0f, {AIRopeMan::ROPE_TARZAN});
  planner.UpdateRoping();
  std::vector<uint32_t> order;
  // Depth 0 is the top and negative depths go down, so the list comes out in the order the
  // commands will run.
  for (int32_t depth = 0; depth > -(int32_t)planner.GetStack().size(); --depth)
    order.push_back(planner.GetStack().top(depth));
  EXPECT_EQ(order, (std::vector<uint32_t>{AIRopeMan::ROPE_CANCEL, AIRopeMan::ROPE_FALL, AIRopeMan::ROPE_FIRE,
                                          AIRopeMan::ROPE_EXTEND, AIRopeMan::ROPE_SWING}));
}

TEST_F(AIRopeManTest, AReplayWhoseRopeNeverHooksGivesThePadBackAfterASecond) {
  for (bool bHooks : {true, false}) {
    SCOPED_TRACE(bHooks);
    m_pReal->ResetRope(XVector3{40.0f, 10.0f, 0.0f}, -kHalfPi);
    AIRopeMan& planner = Planned(50.0f, 5.0f, 30.0f, 58.0f, {AIRopeMan::ROPE_SWING, AIRopeMan::ROPE_EXTEND});
    int calls = 0;
    bool bEnded = false;
    while (!bEnded && calls < 200) {
      // The hook is set after 20 calls, so call 21 is the first to see it; that call drops
      // ROPE_EXTEND and uncovers ROPE_SWING.
      if (bHooks && calls == 20) m_pReal->m_State = NinjaRope::kHooked;
      bEnded = planner.UpdateReplay();
      ++calls;
      if (bHooks && planner.GetStack().top() == (uint32_t)AIRopeMan::ROPE_SWING) break;
    }
    if (bHooks) {
      // Hooked within the second: on to the swing.
      EXPECT_FALSE(bEnded);
      EXPECT_EQ(calls, 21);
    } else {
      // 1000 ms without a hook: the sequence ends and the stack empties.
      EXPECT_TRUE(bEnded);
      EXPECT_EQ(calls, 64);
      EXPECT_FALSE(planner.IsBusy());
    }
    planner.AbortPlan();
  }
}

TEST_F(AIRopeManTest, ThePlannedAnchorIsGivenNearTheTargetOrWhenTheTargetIsNearerThanTheAnchor) {
  struct Case {
    float anchorX, endX;
    bool bNear;
  };
  // Target x 80; roof 58.
  const Case cases[] = {{20.0f, 71.0f, true},  {20.0f, 69.0f, true}, {60.0f, 40.0f, false},
                        {40.0f, 50.0f, false}, {95.0f, 50.0f, true}, {100.0f, 89.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.anchorX << " " << c.endX);
    RealHooked(c.anchorX, 50.0f, c.endX, 20.0f);
    AIRopeMan& planner = Planned(80.0f, 5.0f, 30.0f, 58.0f, {AIRopeMan::ROPE_SWING});
    float x = 0.0f, y = 0.0f;
    EXPECT_EQ(planner.GetRopeAnchor(x, y), c.bNear);
    // The point is filled in even when the answer is false. It comes from the plan, target x and
    // roof height, not from the hooked rope, whose anchor is at y 50.
    EXPECT_EQ(x, 80.0f);
    EXPECT_EQ(y, 58.0f);
    float sx = 0.0f, sy = 0.0f;
    EXPECT_EQ(AIRopeManService::Instance().GetRopeAnchor(sx, sy), c.bNear);
    planner.AbortPlan();
    EXPECT_FALSE(AIRopeManService::Instance().GetRopeAnchor(sx, sy));
  }
}

TEST_F(AIRopeManTest, TheSwingPushesTowardsTheTargetAndDampsOverIt) {
  // Towards a target on either side.
  for (float toX : {100.0f, 10.0f}) {
    SCOPED_TRACE(toX);
    RealHooked(50.0f, 50.0f, 50.0f, 20.0f);
    AIRopeMan& planner = Planned(toX, 5.0f, 30.0f, 58.0f, {AIRopeMan::ROPE_SWING});
    m_pPlob->m_Pad.m_uHeld = 0;
    planner.UpdateRoping();
    EXPECT_EQ(m_pPlob->m_Pad.m_uHeld, toX > 50.0f ? Plob::kPadRight : Plob::kPadLeft);
    EXPECT_EQ(planner.GetStack().top(), (uint32_t)AIRopeMan::ROPE_SWING);
  }
  // At the top of the swing the creature lets go and fires again.
  RealHooked(50.0f, 50.0f, 60.0f, 22.0f);
  AIRopeMan& planner = Planned(100.0f, 5.0f, 30.0f, 58.0f, {AIRopeMan::ROPE_SWING});
  // The speed falls from 0.8 to 0.5 between two updates while the end is past the anchor on the
  // target's side; the second update then trades the swing for ROPE_TARZAN and lets go of the pad.
  m_pReal->m_SwingVelocity[0] = 0.8f;
  planner.UpdateRoping();
  m_pReal->m_SwingVelocity[0] = 0.5f;
  planner.UpdateRoping();
  EXPECT_EQ(planner.GetStack().top(), (uint32_t)AIRopeMan::ROPE_TARZAN);
  EXPECT_EQ(m_pPlob->m_Pad.m_uHeld, 0u);
  // Over the target the swing is damped until the rope hangs straight.
  RealHooked(80.3f, 50.0f, 85.0f, 22.0f);
  // The anchor is only 0.3 from the target's x, so the planner damps instead of pushing. This
  // angle is about 0.17 off straight down, too far to stop, and one update takes a tenth off the
  // speed: -0.5 becomes -0.45.
  m_pReal->m_SwingAngle = std::atan2(22.0f - 50.0f, 85.0f - 80.3f);
  m_pReal->m_SwingVelocity[0] = -0.5f;
  m_pReal->m_SwingVelocity[1] = -0.1f;
  AIRopeMan& over = Planned(80.0f, 5.0f, 30.0f, 58.0f, {AIRopeMan::ROPE_SWING});
  over.UpdateRoping();
  EXPECT_NEAR(m_pReal->m_SwingVelocity[0], -0.45f, 1e-6f);
  EXPECT_FALSE(over.GetStack().empty());
  // Within 0.005 of straight down the command ends, and both parts of the velocity are set to zero
  // rather than damped further.
  m_pReal->m_SwingAngle = -kHalfPi + 0.005f;
  over.UpdateRoping();
  EXPECT_TRUE(over.GetStack().empty());
  // Hanging straight over the target, the swing stops there.
  EXPECT_EQ(m_pReal->m_SwingVelocity[0], 0.0f);
  EXPECT_EQ(m_pReal->m_SwingVelocity[1], 0.0f);
}

TEST_F(AIRopeManTest, ATrialWhoseRopeNeverHooksIsOverWithoutAWay) {
  Paint(0.0f, 58.0f, 122.0f, 61.4f);
  m_pPlob->SetPosition(20.0f, 5.0f, true);
  AIRopeMan& planner = AIRopeMan::GetInstance();
  ASSERT_FALSE(planner.StartSearch(20.0f, 5.0f, 100.0f, 8.0f));
  // The sequence kept waiting on its first command.
  planner.EditStack().clear();
  planner.EditStack().push(AIRopeMan::ROPE_FALL, "test");
  planner.EditStack().push(AIRopeMan::ROPE_EXTEND, "test");
  // Starts as true so that the false expected below must have been written by the search.
  bool bFound = true;
  int calls = 0;
  bool bOver = false;
  while (!bOver && calls < 3000) {
    bOver = planner.UpdateSearch(bFound);
    ++calls;
  }
  EXPECT_TRUE(bOver);
  EXPECT_FALSE(bFound);
  EXPECT_EQ(calls, 64);
  EXPECT_FALSE(planner.IsBusy());
  // However the trial ends, the phantom must be left suspended and the manager's rope active, or
  // later play would run on the wrong one.
  EXPECT_TRUE(m_pPlobs->GetPhantom()->IsSuspended());
  EXPECT_FALSE(m_pPlobs->GetRealRope()->IsSuspended());
}

}  // namespace
}  // namespace airopetest
