// The graph of standing positions on the planner world: walks into the
// wall are marked blocked and add no node, no two nodes lie within 6 units
// of each other on both axes, each node's parent and move lead back to the
// root, the flee flag tries jumps before walks, a walk off the plateau into
// the gap is a hurting fall, places near a flame or in a sentry gun's line
// of fire get no node, and the golf walk to the ball crosses the step but
// not the gap.
#include <cmath>
#include <gtest/gtest.h>

#include "PlannerWorldTestSupport.h"
#include "ai/NodeMan.h"
#include "course/SentryGun.h"

using namespace plannerworld;

namespace {

class NodeManTest : public PlannerWorld {
 protected:
  // Runs a search from creature 0's place to its end; the logic steps it
  // took.
  uint32_t Search(uint32_t budget, bool bFlee) {
    NodeMan* pNodes = NodeMan::GetInstance();
    const XVector3 at = Self()->GetPosition();
    uint32_t steps = 0;
    vistest::Logged([&] {
      if (pNodes->StartSearch(at.x, at.y, budget, bFlee)) return;
      while (steps < 20000 && !pNodes->UpdateSearch(true)) ++steps;
    });
    return steps;
  }
  static bool TooClose(const NodeMan::Node& a, const NodeMan::Node& b) {
    return std::fabs(a.m_fX - b.m_fX) < 6.0f && std::fabs(a.m_fY - b.m_fY) < 6.0f;
  }
};

TEST_F(NodeManTest, AGraphFromBesideTheWallMarksTheBlockedWalkAndKeepsNodesApart) {
  Put(0, ColumnX(kWallEnd) + 3.0f);
  Search(2000, false);
  NodeMan* pNodes = NodeMan::GetInstance();
  const uint32_t n = pNodes->GetNumNodes();
  ASSERT_GT(n, 3u);
  ASSERT_LE(n, NodeMan::kMaxNodes);
  // The root: the creature's place; its walk left ran into the wall.
  EXPECT_EQ(pNodes->GetParent(0), -1);
  EXPECT_EQ(pNodes->GetMove(0), NodeMan::kNoMove);
  EXPECT_EQ(pNodes->GetNode(0)->m_uBlockedWalks & 1u, 1u);
  EXPECT_EQ(pNodes->GetNode(0)->m_uBlockedWalks & 2u, 0u);
  bool bWalkedRight = false;
  for (uint32_t i = 0; i < n; ++i) {
    const NodeMan::Node& a = *pNodes->GetNode(i);
    // Nothing stands left of the wall's face.
    EXPECT_GT(a.m_fX, ColumnX(kWallEnd)) << i;
    for (uint32_t j = i + 1; j < n; ++j) EXPECT_FALSE(TooClose(a, *pNodes->GetNode(j))) << i << " " << j;
    if (i == 0) continue;
    // Every node's parent came before it, and its move is one of the six.
    EXPECT_GE(a.m_iParent, 0);
    EXPECT_LT(a.m_iParent, (int32_t)i);
    EXPECT_LT(a.m_uMove, (uint32_t)NodeMan::kNumMoves);
    if (a.m_uMove == NodeMan::kWalkRight && a.m_iParent == 0) bWalkedRight = true;
  }
  EXPECT_TRUE(bWalkedRight);
  // With no nodes' scores raised the best node is the root.
  EXPECT_EQ(pNodes->GetBestScoringNode(), 0u);
}

TEST_F(NodeManTest, TheFleeFlagTriesJumpsFirstAndTheBudgetEndsTheSearch) {
  NodeMan* pNodes = NodeMan::GetInstance();
  const XVector3 at = Self()->GetPosition();
  for (bool bFlee : {false, true}) {
    vistest::Logged([&] { EXPECT_FALSE(pNodes->StartSearch(at.x, at.y, 5, bFlee)); });
    const int32_t test = pNodes->GetCurrentTest();
    const bool bJump = test == NodeMan::kJumpLeft || test == NodeMan::kJumpRight;
    const bool bWalk = test == NodeMan::kWalkLeft || test == NodeMan::kWalkRight;
    EXPECT_TRUE(bFlee ? bJump : bWalk) << test;
    // Five steps of budget: the search reports its end on the seventh
    // first call at the latest and leaves no test running.
    uint32_t calls = 0;
    bool bOver = false;
    vistest::Logged([&] {
      while (calls < 50 && !bOver) {
        bOver = pNodes->UpdateSearch(true);
        ++calls;
      }
    });
    EXPECT_TRUE(bOver);
    EXPECT_LE(calls, 7u);
    EXPECT_EQ(pNodes->GetCurrentTest(), -1);
    EXPECT_FALSE(m_pPlobs->GetPhantom()->IsActive());
  }
}

TEST_F(NodeManTest, AWalkOffThePlateauIntoTheGapIsAHurtingFall) {
  // At the gap's edge: the walk right drops to the bottom, far more than
  // a creature falls unhurt.
  Put(0, ColumnX(kGapStart) - 2.0f);
  Search(2000, false);
  NodeMan* pNodes = NodeMan::GetInstance();
  EXPECT_EQ(pNodes->GetNode(0)->m_uResult, NodeMan::kResultFell);
  // No node was added down in the gap by a walk.
  for (uint32_t i = 1; i < pNodes->GetNumNodes(); ++i) {
    const NodeMan::Node& a = *pNodes->GetNode(i);
    if (a.m_uMove == NodeMan::kWalkLeft || a.m_uMove == NodeMan::kWalkRight) {
      EXPECT_GT(a.m_fY, m_fGroundY - 2.0f) << i;
    }
  }
  // Scored for a launch site, the fall weighs the character's
  // "DangerOfFallingScore" and the root is no longer the best node.
  pNodes->ScoreLaunchSite();
  const NodeMan::Node& root = *pNodes->GetNode(0);
  EXPECT_EQ(root.m_Score[NodeScore::kDangerOfFalling], pNodes->GetWeights(0)[NodeScore::kDangerOfFalling]);
  EXPECT_LT(root.m_fTotal, 0.0f);
  if (pNodes->GetNumNodes() > 1) {
    EXPECT_NE(pNodes->GetBestScoringNode(), 0u);
  }
}

TEST_F(NodeManTest, NoNodeNearAFlameOrInASentryGunsLineOfFire) {
  Marker flame;
  const XVector3 flameAt{Self()->GetPosition().x + 20.0f, m_fGroundY + 1.0f, 0.0f};
  flame.Place(0x800, flameAt);
  Search(2000, false);
  NodeMan* pNodes = NodeMan::GetInstance();
  ASSERT_GT(pNodes->GetNumNodes(), 1u);
  bool bLeftOfFlame = false;
  for (uint32_t i = 1; i < pNodes->GetNumNodes(); ++i) {
    const NodeMan::Node& a = *pNodes->GetNode(i);
    const float dx = a.m_fX - flameAt.x, dy = a.m_fY - flameAt.y;
    EXPECT_GE(std::sqrt(dx * dx + dy * dy), 12.0f) << i;
    if (a.m_fX < flameAt.x) bLeftOfFlame = true;
  }
  EXPECT_TRUE(bLeftOfFlame);
  flame.CleanUp();

  // A gun standing on the plateau to the right, facing left.
  SentryGun* pGun = static_cast<SentryGun*>(m_pWeapons->GetSentryGun(0));
  ASSERT_NE(pGun, nullptr);
  vistest::Logged([&] {
    pGun->Reset(0, XVector3{Self()->GetPosition().x + 30.0f, m_fGroundY + 2.0f, 0.0f}, 0);
    // Its first update puts its muzzle where it stands.
    pGun->LogicUpdate(16);
  });
  ASSERT_TRUE(pGun->IsActive());
  Search(2000, false);
  uint32_t inSight = 0;
  for (uint32_t i = 1; i < pNodes->GetNumNodes(); ++i) {
    const NodeMan::Node& a = *pNodes->GetNode(i);
    if (pGun->TestFireAtPosition(XVector3{a.m_fX, a.m_fY, 0.0f}, Self())) ++inSight;
  }
  EXPECT_EQ(inSight, 0u);
  // The root is kept and carries the gun's flag.
  EXPECT_NE(pNodes->GetNode(0)->m_uFlags & NodeMan::kFlagSentryGun, 0u);
  vistest::Logged([&] { pGun->Deactivate(); });
}

TEST_F(NodeManTest, TheGolferReachesItsBallOverTheStepButNotOverTheGap) {
  NodeMan* pNodes = NodeMan::GetInstance();
  struct Case {
    const char* m_pName;
    float m_fFrom;
    float m_fBall;
    bool m_bStep;
    bool m_bReached;
  };
  const Case cases[] = {
      {"up the step", ColumnX(260), ColumnX(350), true, true},
      {"along the plateau", ColumnX(200), ColumnX(120), false, true},
      {"over the gap", ColumnX(380), ColumnX(600), false, false},
  };
  for (const Case& c : cases) {
    Put(0, c.m_fFrom);
    const XVector3 before = Self()->GetPosition();
    Self()->m_vTargetPos = XVector3{c.m_fBall, (c.m_bStep ? m_fStepY : m_fGroundY) + 1.001f * kUnit, 0.0f};
    bool bReached = !c.m_bReached;
    vistest::Logged([&] { bReached = pNodes->CanPlobReachBall(Self()); });
    EXPECT_EQ(bReached, c.m_bReached) << c.m_pName;
    // The trial ran on the phantom: the golfer has not moved.
    EXPECT_EQ(Self()->GetPosition().x, before.x) << c.m_pName;
    EXPECT_FALSE(m_pPlobs->GetPhantom()->IsActive()) << c.m_pName;
  }
  // Standing at the ball: true at once.
  Put(0, ColumnX(200));
  Self()->m_vTargetPos = Self()->GetPosition();
  EXPECT_TRUE(pNodes->CanPlobReachBall(Self()));
}

}  // namespace
