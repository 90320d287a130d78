// The rope: its tweakable values, the shot that hooks or fails at full
// length, the hold that is lost with its land, climbing within its bounds,
// kinks round corners and their removal, the bounce, the release
// direction, cuts by explosions, the phantom's own clock, and the 649-byte
// record with the restores it refuses.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "Xrm/XSpriteSetInstance.h"
#include "ai/api/IRopePlanner.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "game/battle/rope/NinjaRopeTestSupport.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/TurnsFallback.h"

namespace ropetest {
namespace {

// Drives a rope on painted land and checks state, lengths, nodes and angles after each call. The
// helpers measure a rope, count its drawn sections and pass its state through the snapshot writer
// and reader. Most tests build a rope in a known state, often writing node slots by hand, then
// call one stage or the whole chain of input, swing, wrap and draw. Nodes fill an array downwards:
// the anchor sits in slot 63, kinks go below it, and the end takes the lowest used slot. Inserting
// a kink therefore means moving the end down first.
constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.57079633f;

using Tweak = NinjaRope::RopeTweakEnum;

float Distance(const NinjaRope::Node& a, const NinjaRope::Node& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// A rope without graphics has no sprite set; the null check in the loop condition makes it count
// as 0.
uint32_t VisibleSections(const NinjaRope& rope) {
  XSpriteSetInstance* p = rope.GetSections();
  uint32_t n = 0;
  for (uint32_t i = 0; p && i < p->GetNumSprites(); ++i) n += p->EditSpriteVisibilities()[i] ? 1 : 0;
  return n;
}

// The 16 spare bytes let a record that outgrows kDataSize show up as a wrong size. The buffer is
// then trimmed to the length SnapshotTo reports, so two records compare byte for byte.
std::vector<uint8_t> Record(NinjaRope& rope) {
  std::vector<uint8_t> bytes(NinjaRope::kDataSize + 16, 0);
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  bytes.resize(rope.SnapshotTo(out));
  return bytes;
}

// Reads the record twice, each time from its start: first with apply off, then with it on. A bad
// record fails in the first pass and returns before anything is applied, which is what lets the
// refusal test expect an unchanged rope.
bool Restore(NinjaRope& rope, const std::vector<uint8_t>& bytes) {
  for (bool bApply : {false, true}) {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
    vistest::Logged([&] { rope.RestoreFrom(in); });
    if (in.IsFailed()) return false;
  }
  return true;
}

class NinjaRopeTest : public RopeWorld {};

TEST_F(NinjaRopeTest, TheValuesFollowTheSchemesTweakBytesWhileTheSwitchHolds) {
  struct Case {
    Tweak tweak;
    float base;
    float byDefault;
  };
  // The third column is the base times the factor from the fixture's scheme: the climb step is 1.5
  // * 0.775 = 1.1625, the longest rope 200 * 0.82 = 164. Later tests use these scaled numbers, not
  // the bases.
  const Case cases[] = {
      {NinjaRope::kTweakKick, 0.2f, 0.0704f},      {NinjaRope::kTweakShotStep, 9.6f, 9.6f},
      {NinjaRope::kTweakClimbStep, 1.5f, 1.1625f}, {NinjaRope::kTweakMaxSpeed, 4.5f, 5.1075f},
      {NinjaRope::kTweakUnused, 0.0f, 0.0f},       {NinjaRope::kTweakReleaseRange, 0.31415927f, 0.4979424f},
      {NinjaRope::kTweakGravity, -0.1f, -0.109f},  {NinjaRope::kTweakDamping, 0.9925f, 0.9925f},
      {NinjaRope::kTweakBounce, 0.6f, 0.5082f},    {NinjaRope::kTweakMaxLength, 200.0f, 164.0f}};
  ZymPtr<SchemeData> pBare = ZymCreate<SchemeData>();
  for (const Case& c : cases) {
    SCOPED_TRACE((int)c.tweak);
    g_bApplyRopeTweaks = true;
    EXPECT_NEAR(NinjaRope::GetRopeTweak(c.tweak), c.byDefault, 1e-4f);
    // With the switch off the base comes back untouched, so this comparison is exact.
    g_bApplyRopeTweaks = false;
    EXPECT_EQ(NinjaRope::GetRopeTweak(c.tweak), c.base);
    // A scheme without the entries reads them as 0: a tenth of the base.
    g_bApplyRopeTweaks = true;
    CommonGameData::SetScheme(pBare.Get());
    EXPECT_NEAR(NinjaRope::GetRopeTweak(c.tweak), c.base * 0.1f, 1e-5f);
    // The fixture's scheme must be back before the next case, which starts by reading its default
    // through it.
    CommonGameData::SetScheme(m_pScheme.Get());
  }
  EXPECT_NEAR(NinjaRope::GetMaxRopeLength(), 164.0f, 1e-4f);
}

TEST_F(NinjaRopeTest, AShotIntoOpenAirFailsAtFullLengthOnTheSeventeenthStep) {
  Firing(60.0f, 20.0f);
  // Angles run from the anchor to the hand, so -pi/2 means the hand is straight below and the hook
  // flies up.
  m_pRope->ResetRope(XVector3{60.0f, 21.5f, 0.0f}, -kHalfPi);
  EXPECT_EQ(m_pRope->m_AnchorNode, NinjaRope::kAnchorIndex);
  EXPECT_EQ(m_pRope->m_EndNode, NinjaRope::kFirstEndIndex);
  EXPECT_EQ(m_pRope->m_RopeLength, 5.0f);
  // The length after n steps is 5 + 9.6 * n. Step 16 gives 158.6, still under the 164 limit; step
  // 17 gives 168.2, so the shot fails there.
  for (int step = 1; step <= 16; ++step) {
    m_pRope->LogicUpdate(0);
    ASSERT_EQ(m_pRope->m_State, NinjaRope::kFlying) << step;
    // Straight up from the hand, as long as shot so far.
    EXPECT_NEAR(m_pRope->m_aNodes[NinjaRope::kAnchorIndex].y, 21.5f + 5.0f + 9.6f * (float)step, 1e-3f);
  }
  EXPECT_GT(VisibleSections(*m_pRope), 150u);
  EXPECT_TRUE(m_pRope->GetHook()->GetVisibility());
  m_pRope->LogicUpdate(0);
  EXPECT_EQ(m_pRope->m_State, NinjaRope::kIdle);
  // The length is left as it was when the shot failed; only the state and the graphics are
  // cleared.
  EXPECT_GE(m_pRope->m_RopeLength, 164.0f);
  EXPECT_EQ(VisibleSections(*m_pRope), 0u);
  EXPECT_FALSE(m_pRope->GetHook()->GetVisibility());
}

TEST_F(NinjaRopeTest, TheRopeMovesOnlyWhileTheCurrentCreatureUsesIt) {
  m_pPlob->SetPosition(60.0f, 20.0f, true);
  m_pRope->ResetRope(XVector3{60.0f, 21.5f, 0.0f}, -kHalfPi);
  m_pRope->LogicUpdate(0);
  EXPECT_EQ(m_pRope->m_RopeLength, 5.0f);
  EXPECT_EQ(VisibleSections(*m_pRope), 0u);
  // The flag alone makes the difference: the same update that left the length at 5 now adds one
  // shot step, 5 + 9.6 = 14.6.
  m_pPlob->m_uFlags |= Plob::kFlagRopeFired;
  m_pRope->LogicUpdate(0);
  EXPECT_NEAR(m_pRope->m_RopeLength, 14.6f, 1e-4f);
}

TEST_F(NinjaRopeTest, AHookMetInTheAirHoldsWithTheCreaturesVelocityPerStep) {
  // A ceiling from y 40 up.
  Paint(40.0f, 40.0f, 80.0f, 55.0f);
  Firing(60.0f, 20.0f);
  m_pPlob->SetVelocity(XVector3{50.0f, -25.0f, 0.0f}, true);
  // Tilted 0.3 off the vertical, so each unit of length lifts the hook by cos(0.3) = 0.955. Step 1
  // reaches y 21.5 + 14.6 * 0.955 = 35.4, step 2 would reach 44.6, past the ceiling at 40. That is
  // why two steps hook it and the anchor lies nearer than the full shot length.
  const float shot = -kHalfPi - 0.3f;
  m_pRope->ResetRope(XVector3{60.0f, 21.5f, 0.0f}, shot);
  int steps = 0;
  // The cap ends the loop should the rope stay in flight; the state check after it then reports
  // the failure.
  while (m_pRope->m_State == NinjaRope::kFlying && steps < 20) {
    m_pRope->LogicUpdate(0);
    ++steps;
  }
  ASSERT_EQ(m_pRope->m_State, NinjaRope::kHooked);
  EXPECT_EQ(steps, 2);
  const NinjaRope::Node anchor = m_pRope->m_aNodes[NinjaRope::kAnchorIndex];
  const NinjaRope::Node hand{60.0f, 21.5f};
  // On the shot's line, just below the ceiling, with the land in reach.
  EXPECT_NEAR(anchor.y, 40.0f, 0.5f);
  EXPECT_NEAR(std::atan2(hand.y - anchor.y, hand.x - anchor.x), shot, 0.02f);
  EXPECT_NEAR(m_pRope->m_SwingLength, Distance(anchor, hand), 1e-3f);
  EXPECT_NEAR(m_pRope->m_RopeLength, Distance(anchor, hand), 1e-3f);
  // Velocity per second becomes velocity per 16 ms step: 50 * 0.016 = 0.8 and -25 * 0.016 = -0.4.
  EXPECT_NEAR(m_pRope->m_SwingVelocity[0], 0.8f, 1e-5f);
  EXPECT_NEAR(m_pRope->m_SwingVelocity[1], -0.4f, 1e-5f);
  EXPECT_FALSE(m_pLand->GetLandscape().IsBoxEmpty(anchor.x, anchor.y, 1.0f, 1.0f, nullptr, nullptr));
}

TEST_F(NinjaRopeTest, AComputerCreaturesRopeTurnsToThePlannedAnchor) {
  // The planner offers an anchor in both rounds, so the unchanged angle in the first round shows
  // that the team check decides, not the lack of a plan.
  struct Planner : IRopePlanner {
    bool GetRopeAnchor(float& x, float& y) override {
      x = 80.0f;
      y = 45.0f;
      return true;
    }
  } planner;
  struct AITeams : public TurnsFallback {
    bool IsAITeam(uint32_t) override { return bAI; }
    bool bAI = false;
  } teams;
  ScopedGameInterface<IRopePlanner> usePlanner{g_RopePlanner, &planner};
  ScopedGameInterface<ITurns> useTeams{g_Turns, &teams};
  for (bool bAI : {false, true}) {
    SCOPED_TRACE(bAI);
    teams.bAI = bAI;
    Firing(60.0f, 20.0f);
    m_pRope->ResetRope(XVector3{60.0f, 21.5f, 0.0f}, -kHalfPi);
    m_pRope->LogicUpdate(0);
    // The expected angle again runs from anchor to hand: atan2(-23.5, -20) is about -2.276,
    // against -1.571 for the shot as fired.
    const float expected = bAI ? std::atan2(21.5f - 45.0f, 60.0f - 80.0f) : -kHalfPi;
    EXPECT_NEAR(m_pRope->m_SwingAngle, expected, 1e-6f);
  }
}

TEST_F(NinjaRopeTest, AHoldWhoseLandIsDestroyedLetsGoOnTheNextStep) {
  Paint(40.0f, 40.0f, 80.0f, 55.0f);
  Hooked(60.0f, 39.8f, 60.0f, 20.0f);
  m_pRope->LogicUpdate(0);
  ASSERT_EQ(m_pRope->m_State, NinjaRope::kHooked);
  EXPECT_GT(VisibleSections(*m_pRope), 15u);
  // Set by hand just before the land goes, so the release direction has a known, off-centre angle
  // to be worked out from.
  m_pRope->m_SwingAngle = -kHalfPi + 0.2f;
  // The last argument clears land instead of adding it; the box takes in the anchor at (60, 39.8)
  // and the ceiling around it.
  Paint(55.0f, 38.0f, 65.0f, 45.0f, false);
  m_pRope->LogicUpdate(0);
  EXPECT_EQ(m_pRope->m_State, NinjaRope::kIdle);
  EXPECT_NEAR(m_pRope->m_TarzanAngle, NinjaRope::CalculateTarzanAngle(-kHalfPi + 0.2f), 1e-6f);
  // A shot in mid-air afterwards takes that direction.
  EXPECT_EQ(g_NinjaRope->GetReleaseAngle(m_pRope.Get()), m_pRope->m_TarzanAngle);
  // The last angle is the raw swing angle, -pi/2 + 0.2, while the release angle is its mirror
  // image, -pi/2 - 0.2. The two must not be mixed up.
  EXPECT_EQ(g_NinjaRope->GetLastAngle(m_pRope.Get()), -kHalfPi + 0.2f);
  EXPECT_FALSE(m_pRope->GetHook()->GetVisibility());
  EXPECT_EQ(VisibleSections(*m_pRope), 0u);
}

TEST_F(NinjaRopeTest, ClimbingKeepsTheLastSegmentFromFiveAndTheRopeWithinItsReach) {
  Paint(20.0f, 58.0f, 100.0f, 61.0f);
  Hooked(60.0f, 57.8f, 60.0f, 50.0f);
  // Full steps of the creature: input, swing, wrap, draw.
  auto step = [&](uint32_t input) {
    m_pRope->HandleInput(input);
    m_pRope->CalculateRopePosition();
    m_pRope->CheckForLandscapeIntersection();
    m_pRope->LogicUpdate(0);
  };
  // Input 3 shortens. From 7.8 the steps give 6.6375 and 5.475; a third would give 4.3125, below
  // 5, so it is refused and the length stays where it is instead of being clamped to 5.
  for (int i = 0; i < 40; ++i) {
    step(3);
    ASSERT_GE(m_pRope->m_SwingLength, 5.0f - 1e-4f);
    ASSERT_GE(m_pRope->m_RopeLength, 5.0f - 1e-4f);
  }
  EXPECT_LT(m_pRope->m_SwingLength, 5.0f + 1.1625f);
  float longest = 0.0f;
  // Input 2 lengthens. From 5.475 it takes 136 steps to reach 163.575, and one more would pass
  // 164, so 200 rounds are enough. The length moves in whole steps, hence the margin of one step
  // in the check below.
  for (int i = 0; i < 200; ++i) {
    step(2);
    ASSERT_LE(m_pRope->m_RopeLength, 164.0f + 1e-3f);
    longest = std::max(longest, m_pRope->m_RopeLength);
  }
  EXPECT_GT(longest, 164.0f - 1.1625f - 1e-3f);
  // The end hangs at the swing length from the pivot.
  EXPECT_NEAR(Distance(m_pRope->m_aNodes[m_pRope->m_EndNode], m_pRope->m_aNodes[m_pRope->m_EndNode + 1]),
              m_pRope->m_SwingLength, 1e-3f);
}

TEST_F(NinjaRopeTest, AShortenThatWouldTakeTheLastSegmentBelowFiveIsRefusedBehindAKink) {
  // A kinked rope: a long first segment, then a last one of 5.5.
  Hooked(60.0f, 55.0f, 60.0f, 25.0f);
  // The end moves down to slot 61 before slot 62 is overwritten with the kink; the other order
  // would lose the end's position.
  m_pRope->m_aNodes[61] = m_pRope->m_aNodes[62];
  m_pRope->m_aNodes[62] = NinjaRope::Node{60.0f, 30.5f};
  m_pRope->m_aNodeSide[62] = NinjaRope::kSideTwo;
  m_pRope->m_EndNode = 61;
  m_pRope->m_SwingLength = 5.5f;
  // The total matches the nodes, 24.5 + 5.5 = 30, and is far above 5, so only the last segment can
  // be the reason for the refusal.
  m_pRope->m_RopeLength = 30.0f;
  m_pRope->HandleInput(3);
  EXPECT_EQ(m_pRope->m_SwingLength, 5.5f);
  EXPECT_EQ(m_pRope->m_LengthChange, 0.0f);
  // One step from 5.5 would leave 4.3375 and is refused; from 6.5 it leaves 5.3375 and is taken.
  // The change is also kept in m_LengthChange, which a bounce uses to take the climb back.
  m_pRope->m_SwingLength = 6.5f;
  m_pRope->HandleInput(3);
  EXPECT_NEAR(m_pRope->m_SwingLength, 6.5f - 1.1625f, 1e-5f);
  EXPECT_NEAR(m_pRope->m_LengthChange, -1.1625f, 1e-5f);
}

TEST_F(NinjaRopeTest, SwingingRoundACornerAddsAKinkThatGoesOnlyWhenThePathBackIsClear) {
  // A block below and to the right of the anchor; the rope hangs left of it.
  Paint(84.0f, 28.0f, 89.0f, 37.0f);
  for (bool bBlocked : {false, true}) {
    SCOPED_TRACE(bBlocked);
    // This small block lies across the way back only: the line from (80, 50) to (78, 20) passes x
    // 79 at y 35, inside it, while the starting rope at x 80 misses it.
    if (bBlocked) Paint(78.5f, 34.0f, 79.5f, 36.0f);
    Hooked(80.0f, 50.0f, 80.0f, 20.0f);
    m_pRope->m_SwingVelocity[0] = 1.0f;
    m_pRope->m_SwingVelocity[1] = 0.0f;
    // The straight line from (80, 50) to (95, 22) is at x 87 at y 37, inside the block, so the
    // rope must bend at the block's lower left corner.
    SwingTo(95.0f, 22.0f);
    ASSERT_EQ(m_pRope->m_EndNode, 61u);
    const NinjaRope::Node kink = m_pRope->m_aNodes[62];
    EXPECT_NEAR(kink.x, 84.0f, 1.0f);
    EXPECT_NEAR(kink.y, 28.0f, 1.0f);
    EXPECT_EQ(m_pRope->m_aNodeSide[62], NinjaRope::kSideTwo);
    // Once a kink is added, the swing length and angle are measured from it and no longer from the
    // anchor: sqrt(11 * 11 + 6 * 6) = 12.53.
    EXPECT_NEAR(m_pRope->m_SwingLength, Distance(kink, NinjaRope::Node{95.0f, 22.0f}), 1e-4f);
    EXPECT_NEAR(m_pRope->m_SwingAngle, std::atan2(22.0f - kink.y, 95.0f - kink.x), 1e-5f);
    // Further round the corner the kink stays.
    SwingTo(97.0f, 24.0f);
    EXPECT_EQ(m_pRope->m_EndNode, 61u);
    // Back past the straight line: it goes unless land is in the way.
    SwingTo(78.0f, 20.0f);
    if (bBlocked) {
      EXPECT_EQ(m_pRope->m_EndNode, 61u);
    } else {
      EXPECT_EQ(m_pRope->m_EndNode, 62u);
      // Slot 62 holds the end again, so its side mark must be cleared along with the kink, and the
      // swing length grows back to the whole anchor-to-end distance of 30.07.
      EXPECT_EQ(m_pRope->m_aNodeSide[62], NinjaRope::kSideNone);
      EXPECT_NEAR(m_pRope->m_SwingLength, Distance({80.0f, 50.0f}, {78.0f, 20.0f}), 1e-4f);
    }
  }
}

TEST_F(NinjaRopeTest, WithSixtyTwoKinksNoFurtherWrapIsAdded) {
  Paint(84.0f, 28.0f, 89.0f, 37.0f);
  Hooked(80.0f, 50.0f, 80.0f, 20.0f);
  // The stack full: the pivot in slot 1, the end in slot 0.
  m_pRope->m_aNodes[1] = m_pRope->m_aNodes[NinjaRope::kAnchorIndex];
  // Copied before the loops below overwrite slot 62, which still holds the end here.
  m_pRope->m_aNodes[0] = m_pRope->m_aNodes[62];
  for (uint32_t i = 1; i < NinjaRope::kAnchorIndex; ++i) m_pRope->m_aNodeSide[i] = NinjaRope::kSideTwo;
  for (uint32_t i = 2; i < NinjaRope::kAnchorIndex; ++i) m_pRope->m_aNodes[i] = m_pRope->m_aNodes[1];
  m_pRope->m_EndNode = 0;
  SwingTo(95.0f, 22.0f);
  // This is the move that adds a kink in the test above. Here the end is already in slot 0 with no
  // slot below it, so the wrap is skipped, yet the end itself still moves.
  EXPECT_EQ(m_pRope->m_EndNode, 0u);
  EXPECT_EQ(m_pRope->m_aNodes[1].x, 80.0f);
  EXPECT_EQ(m_pRope->m_aNodes[0].x, 95.0f);
}

TEST_F(NinjaRopeTest, TheSwingKeepsItsLengthAndItsSpeedWithinTheLimit) {
  Paint(20.0f, 58.0f, 100.0f, 61.0f);
  Hooked(60.0f, 57.8f, 70.0f, 40.0f);
  // The angle must agree with the node positions, because the swing places the end from the angle
  // and length.
  m_pRope->m_SwingAngle = std::atan2(40.0f - 57.8f, 70.0f - 60.0f);
  const float length = m_pRope->m_SwingLength;
  float lowest = 100.0f;
  for (int i = 0; i < 60; ++i) {
    m_pRope->HandleInput(1);
    m_pRope->CalculateRopePosition();
    const NinjaRope::Node& end = m_pRope->m_aNodes[m_pRope->m_EndNode];
    ASSERT_NEAR(Distance(end, m_pRope->m_aNodes[NinjaRope::kAnchorIndex]), length, 1e-3f);
    ASSERT_LE(std::fabs(m_pRope->m_SwingVelocity[0]), 5.1075f + 1e-5f);
    ASSERT_LE(std::fabs(m_pRope->m_SwingVelocity[1]), 5.1075f + 1e-5f);
    // The velocity stays along the swing.
    const float c = std::cos(m_pRope->m_SwingAngle), s = std::sin(m_pRope->m_SwingAngle);
    // A zero dot product with the rope's direction means the velocity has no part along the rope,
    // so it can't stretch or shorten it.
    ASSERT_NEAR(m_pRope->m_SwingVelocity[0] * c + m_pRope->m_SwingVelocity[1] * s, 0.0f, 1e-4f);
    lowest = std::min(lowest, end.y);
  }
  // Gravity pulled it through the bottom of the swing.
  EXPECT_LT(lowest, 57.8f - length + 0.5f);
}

TEST_F(NinjaRopeTest, ABounceReversesAndShrinksTheSwingAndUndoesTheClimb) {
  struct Case {
    float vx, vy;
    bool bKicked;
    float ex, ey;
  };
  // Kept 0.5082 reversed; kicked: doubled, lifted to length 2 when slower,
  // clamped to 5.1075 per axis.
  const Case cases[] = {{1.0f, 0.0f, false, -0.5082f, 0.0f},
                        {1.0f, 0.0f, true, -2.0f, 0.0f},
                        {0.0f, -3.0f, true, 0.0f, 3.0492f},
                        {-8.0f, 8.0f, false, 4.0656f, -4.0656f},
                        {-8.0f, 0.0f, true, 5.1075f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vx << " " << c.vy << " " << c.bKicked);
    Hooked(60.0f, 50.0f, 60.0f, 30.0f);
    m_pRope->m_SwingVelocity[0] = c.vx;
    m_pRope->m_SwingVelocity[1] = c.vy;
    m_pRope->m_bKicked = c.bKicked;
    m_pRope->m_SwingLength = 21.0f;
    m_pRope->m_LengthChange = 1.0f;
    m_pRope->m_EndMove = XVector3{1.0f, 1.0f, 0.0f};
    m_pRope->SetRopeEndPosition(XVector3{62.0f, 31.0f, 0.0f}, true);
    EXPECT_NEAR(m_pRope->m_SwingVelocity[0], c.ex, 1e-4f);
    EXPECT_NEAR(m_pRope->m_SwingVelocity[1], c.ey, 1e-4f);
    // A kick counts for one bounce only. The climb is undone in the same call, 21 - 1 = 20, and
    // its record cleared so that it can't be taken back twice.
    EXPECT_FALSE(m_pRope->m_bKicked);
    EXPECT_EQ(m_pRope->m_SwingLength, 20.0f);
    EXPECT_EQ(m_pRope->m_LengthChange, 0.0f);
    EXPECT_EQ(m_pRope->m_EndMove.x, 0.0f);
    EXPECT_NEAR(m_pRope->m_SwingAngle, std::atan2(31.0f - 50.0f, 2.0f), 1e-6f);
  }
}

TEST_F(NinjaRopeTest, TheReleaseDirectionPointsDownWithinItsRange) {
  struct Case {
    float angle;
    bool bTweaks;
    float expected;
  };
  const float range = 0.4979424f;
  // An angle is mirrored left to right and always turned downwards, then its offset from straight
  // down is limited to the range. Thus 0 has an offset of pi/2, which is cut to 0.498 and lands on
  // the other side at -pi/2 - 0.498. Without tweaks the limit is the base 0.314.
  const Case cases[] = {{-kHalfPi, true, -kHalfPi},
                        {kHalfPi, true, -kHalfPi},
                        {-kHalfPi + 0.3f, true, -kHalfPi - 0.3f},
                        {-kHalfPi - 0.3f, true, -kHalfPi + 0.3f},
                        {kHalfPi - 0.3f, true, -kHalfPi - 0.3f},
                        {0.0f, true, -kHalfPi - range},
                        {-3.0f * kPi / 4.0f, true, -kHalfPi + range},
                        {0.0f, false, -1.8849556f},
                        {kPi, false, -1.2566371f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " " << c.bTweaks);
    g_bApplyRopeTweaks = c.bTweaks;
    EXPECT_NEAR(NinjaRope::CalculateTarzanAngle(c.angle), c.expected, 1e-5f);
  }
}

TEST_F(NinjaRopeTest, AnExplosionTouchingAnySegmentMakesTheCreatureLetGo) {
  struct Case {
    float x, y, radius;
    bool bCut;
  };
  // Segments (80, 50)-(84, 28) and (84, 28)-(95, 22).
  const Case cases[] = {{82.0f + 2.0f, 39.0f, 2.5f, true}, {86.0f, 39.0f, 2.5f, false}, {90.0f, 25.0f, 1.0f, true},
                        {96.5f, 20.0f, 2.0f, false},       {80.0f, 53.0f, 3.5f, true},  {80.0f, 53.0f, 2.9f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.radius);
    Hooked(80.0f, 50.0f, 95.0f, 22.0f);
    m_pRope->m_aNodes[61] = m_pRope->m_aNodes[62];
    m_pRope->m_aNodes[62] = NinjaRope::Node{84.0f, 28.0f};
    m_pRope->m_aNodeSide[62] = NinjaRope::kSideTwo;
    m_pRope->m_EndNode = 61;
    // The depth of 99 would put every explosion out of reach if it counted; only x and y do.
    m_pRope->CheckForRopeCut(XVector3{c.x, c.y, 99.0f}, c.radius);
    EXPECT_EQ(m_pRope->m_State, c.bCut ? NinjaRope::kIdle : NinjaRope::kHooked);
    EXPECT_EQ(m_pPlob->m_eState, c.bCut ? (uint32_t)Plob::RopeFalling : (uint32_t)Plob::OnNinjaRope);
  }
  // Through the rope service, as the explosion manager calls it: only a
  // hooked rope is cut.
  TaskObject* pManagers = m_pPlobs->GetNinjaRope();
  ASSERT_NE(NinjaRopeService::AsRope(pManagers), nullptr);
  NinjaRope* pReal = NinjaRopeService::AsRope(pManagers);
  pReal->ResetRope(XVector3{60.0f, 20.0f, 0.0f}, -kHalfPi);
  NinjaRopeService::Instance().CheckForRopeCut(pManagers, XVector3{60.0f, 22.0f, 0.0f}, 5.0f);
  EXPECT_EQ(pReal->m_State, NinjaRope::kFlying);
  // Hooked by hand, with the anchor straight above so that the explosion at (60, 22) lies on the
  // rope. The creature must be in its rope state as well, since letting go is seen in that state's
  // change.
  pReal->m_State = NinjaRope::kHooked;
  pReal->m_aNodes[NinjaRope::kAnchorIndex] = NinjaRope::Node{60.0f, 40.0f};
  m_pPlob->ChangePlobState(Plob::OnNinjaRope);
  NinjaRopeService::Instance().CheckForRopeCut(pManagers, XVector3{60.0f, 22.0f, 0.0f}, 5.0f);
  EXPECT_EQ(pReal->m_State, NinjaRope::kIdle);
  EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::RopeFalling);
}

TEST_F(NinjaRopeTest, ThePhantomRopeRunsOnItsOwnClockWithoutGraphics) {
  NinjaRope* pPhantom = NinjaRopeService::AsRope(m_pPlobs->GetPhantomRope());
  ASSERT_NE(pPhantom, nullptr);
  EXPECT_TRUE(pPhantom->m_bPhantom);
  EXPECT_EQ(pPhantom->GetSections(), nullptr);
  EXPECT_EQ(pPhantom->GetHook(), nullptr);
  EXPECT_TRUE(pPhantom->IsSuspended());
  Firing(60.0f, 20.0f);
  pPhantom->ResetRope(XVector3{60.0f, 21.5f, 0.0f}, -kHalfPi);
  pPhantom->StartPlobRopeTest();
  EXPECT_EQ(pPhantom->m_State, NinjaRope::kIdle);
  EXPECT_EQ(pPhantom->m_TestTime, 0u);
  // Starting the trial leaves the rope idle with its clock at 0, so it has to be fired again
  // before the updates can lengthen it.
  pPhantom->ResetRope(XVector3{60.0f, 21.5f, 0.0f}, -kHalfPi);
  for (uint32_t i = 1; i <= 3; ++i) {
    pPhantom->UpdatePlobRopeTest();
    EXPECT_EQ(pPhantom->m_TestTime, 16u * i);
  }
  EXPECT_NEAR(pPhantom->m_RopeLength, 5.0f + 3.0f * 9.6f, 1e-3f);
}

TEST_F(NinjaRopeTest, TheRopeTrialSwapsTheRopesInAndOutAroundEachStep) {
  TaskObject* pReal = m_pPlobs->GetRealRope();
  TaskObject* pPhantom = m_pPlobs->GetPhantomRope();
  ASSERT_NE(NinjaRopeService::AsRope(pPhantom), nullptr);
  ASSERT_NE(m_pPlobs->GetPhantom(), nullptr);
  m_pPlob->SetPosition(60.0f, 20.0f, true);
  // A stale value, so that the 0 after the start proves a reset.
  NinjaRopeService::AsRope(pPhantom)->m_TestTime = 99;
  vistest::Logged([&] { m_pPlobs->StartPlobRopeTest(XVector3{60.0f, 20.0f, 0.0f}); });
  EXPECT_EQ(NinjaRopeService::AsRope(pPhantom)->m_TestTime, 0u);
  EXPECT_FALSE(pReal->IsSuspended());
  EXPECT_TRUE(pPhantom->IsSuspended());
  // Between calls the real rope is the active one; the phantom takes part only inside each step,
  // shown by its clock moving on to 16 while it is suspended again afterwards.
  EXPECT_EQ(m_pPlobs->GetNinjaRope(), pReal);
  vistest::Logged([&] { m_pPlobs->UpdatePlobRopeTest(); });
  EXPECT_EQ(NinjaRopeService::AsRope(pPhantom)->m_TestTime, 16u);
  EXPECT_EQ(m_pPlobs->GetCurrentPlob(), m_pPlob);
  EXPECT_TRUE(pPhantom->IsSuspended());
  vistest::Logged([&] { m_pPlobs->EndPlobRopeTest(); });
  EXPECT_TRUE(m_pPlobs->GetPhantom()->IsSuspended());
  EXPECT_FALSE(m_pPlob->IsSuspended());
  EXPECT_FALSE(pReal->IsSuspended());
}

TEST_F(NinjaRopeTest, TheRecordIs649BytesFieldByFieldAndRestoresExactly) {
  Hooked(80.0f, 50.0f, 95.0f, 22.0f);
  m_pRope->m_aNodes[61] = m_pRope->m_aNodes[62];
  m_pRope->m_aNodes[62] = NinjaRope::Node{84.0f, 28.0f};
  m_pRope->m_aNodeSide[62] = NinjaRope::kSideOne;
  m_pRope->m_EndNode = 61;
  m_pRope->m_SwingVelocity[0] = 0.25f;
  m_pRope->m_SwingVelocity[1] = -0.5f;
  m_pRope->m_bKicked = true;
  m_pRope->m_TarzanAngle = -1.25f;
  m_pRope->m_TestTime = 48;
  m_pRope->m_EndMove = XVector3{0.5f, 0.75f, 0.0f};
  const std::vector<uint8_t> bytes = Record(*m_pRope);
  ASSERT_EQ(bytes.size(), 649u);
  ASSERT_EQ(m_pRope->GetDataSize(), 649u);
  // Fields are copied out of the byte vector, which avoids reading it through a pointer of another
  // type.
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  auto f32 = [&](size_t at) {
    float v = 0.0f;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  EXPECT_EQ(u32(0), 2u);
  EXPECT_EQ(u32(4), 63u);
  EXPECT_EQ(u32(8), 61u);
  EXPECT_EQ(f32(12), m_pRope->m_RopeLength);
  EXPECT_EQ(f32(16), m_pRope->m_SwingLength);
  EXPECT_EQ(u32(24), 0u);
  EXPECT_EQ(u32(28), 0u);
  EXPECT_EQ(f32(32), 0.5f);
  EXPECT_EQ(f32(36), 0.75f);
  // Nodes start at byte 44 with 8 bytes each, so slot 62 is at 540. The 64 nodes end at 44 + 512 =
  // 556, where one side byte per node follows up to 620.
  EXPECT_EQ(f32(44 + 8 * 62), 84.0f);
  EXPECT_EQ(f32(44 + 8 * 63 + 4), 50.0f);
  EXPECT_EQ(bytes[556 + 62], 1);
  EXPECT_EQ(f32(620), 0.25f);
  EXPECT_EQ(f32(624), -0.5f);
  EXPECT_EQ(f32(628), m_pRope->m_SwingAngle);
  EXPECT_EQ(u32(632), 1u);
  EXPECT_EQ(f32(636), -1.25f);
  EXPECT_EQ(u32(640), 48u);
  EXPECT_EQ(u32(644), 0u);

  ZymPtr<NinjaRope> pOther = ZymCreate<NinjaRope>();
  vistest::Logged([&] { pOther->Initialize(); });
  ASSERT_TRUE(Restore(*pOther, bytes));
  EXPECT_EQ(Record(*pOther), bytes);
  EXPECT_EQ(pOther->m_EndNode, 61u);
  // The restored rope is hooked, but restoring by itself doesn't show the hook.
  EXPECT_FALSE(pOther->GetHook()->GetVisibility());
}

TEST_F(NinjaRopeTest, ARecordWithBadIndicesStatesFlagsOrValuesIsRefused) {
  Hooked(80.0f, 50.0f, 95.0f, 22.0f);
  const std::vector<uint8_t> good = Record(*m_pRope);
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  };
  // The table holds raw 32-bit values, so the NaN goes in as its bit pattern.
  uint32_t nan = 0;
  const float quiet = std::nanf("");
  std::memcpy(&nan, &quiet, 4);
  // Values sit just past what is valid: states and sides end at 2, node slots at 63. An end of 63
  // is a real slot but is the anchor's own. A NaN makes ordered comparisons false, so a range
  // check can let it through unless it is written with that in mind.
  const Case cases[] = {{"state", 0, 3},          {"state", 0, 0xFFFFFFFFu},    {"anchor", 4, 64},
                        {"end", 8, 64},           {"end at the anchor", 8, 63}, {"side", 556 + 10, 3},
                        {"kicked", 632, 2},       {"phantom", 644, 1},          {"node", 44 + 8 * 62, nan},
                        {"swing length", 16, nan}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad = good;
    // Sides are single bytes; a four-byte copy here would also change the three sides after it.
    if (c.at >= 556 && c.at < 620)
      bad[c.at] = (uint8_t)c.value;
    else
      std::memcpy(bad.data() + c.at, &c.value, 4);
    ZymPtr<NinjaRope> pOther = ZymCreate<NinjaRope>();
    vistest::Logged([&] { pOther->Initialize(); });
    const std::vector<uint8_t> before = Record(*pOther);
    EXPECT_FALSE(Restore(*pOther, bad));
    // A refused record must leave no partial state, so the whole record is compared, not just the
    // field that was bad.
    EXPECT_EQ(Record(*pOther), before);
  }
  // An idle rope's indices may be none; a short record fails.
  ZymPtr<NinjaRope> pIdle = ZymCreate<NinjaRope>();
  vistest::Logged([&] { pIdle->Initialize(); });
  EXPECT_TRUE(Restore(*m_pRope, Record(*pIdle)));
  EXPECT_EQ(m_pRope->m_EndNode, NinjaRope::kNoNode);
  std::vector<uint8_t> shortRecord = good;
  // 600 bytes end among the side bytes, so the fields before them are intact and the reader runs
  // out midway.
  shortRecord.resize(600);
  EXPECT_FALSE(Restore(*m_pRope, shortRecord));
}

}  // namespace
}  // namespace ropetest
