// The sweep and the bounce: a zero normal becomes straight up, a ball on
// flat land with the flat-ground flag bounces on the normal (0, 1, 0) and
// comes to rest on the land, a creature is pushed out of a golf mine but
// only touches a battle mine, the entry sides of a box, strict overlap of
// grown boxes, and the bounce formula against land and between two moving
// bodies, with the creatures' and mines' special cases; a creature falling
// faster than its radius stops at the first land on its way, while a round
// passes a thin wall it crosses within one step; and the order of the
// prods.
#include <cmath>

#include "PhysicsTestSupport.h"

namespace {

using physicstest::FakeNeighbours;
using physicstest::PhysicsTest;
using physicstest::ProbeBody;

TEST_F(PhysicsTest, ZeroNormalBecomesUp) {
  ProbeBody* crate = Body(50.0f, 50.0f, 2.0f, 2.0f, 0x10, CollisionMan::kMaskEverything);
  ProbeBody* p = Body(50.0f, 50.0f, 1.0f, 1.0f, 0x4, 0x3FF9FFB);
  p->m_fGravityFactor = 0.0f;
  p->m_fAirResistance = 0.0f;
  p->SetVelocity(XVector3{1e-6f, 0.0f, 0.0f}, false);
  p->LogicUpdate(16);
  ASSERT_EQ(p->m_Normals.size(), 1u);
  EXPECT_EQ(p->m_Others[0], crate);
  EXPECT_EQ(p->m_Normals[0].x, 0.0f);
  EXPECT_EQ(p->m_Normals[0].y, 1.0f);
  EXPECT_EQ(crate->m_Normals.size(), 1u);
}

// ---- Sweep and bounce --------------------------------------------------------

TEST_F(PhysicsTest, BallComesToRestOnFlatLandWithNormalUp) {
  BaseLandscape& land = MakeLand(200);
  const float ground = land.PixelToWorldY(200);
  ProbeBody* ball = Body(60.0f, ground + 5.0f, 0.5f, 0.5f, 0x4, 0x3FF9FFB);
  ball->m_uPhysicsFlags |= CollidableEntity::kBall | CollidableEntity::kFlatGround;
  ball->SetVelocity(XVector3{3.0f, 0.0f, 0.0f}, false);
  uint32_t t = 1000;
  for (int k = 0; k < 2000 && !ball->IsAtRest(); ++k, t += 16) ball->LogicUpdate(t);
  ASSERT_TRUE(ball->IsAtRest());
  ASSERT_FALSE(ball->m_Normals.empty());
  for (const XVector3& n : ball->m_Normals) {
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 1.0f);
  }
  EXPECT_EQ(ball->m_Others.back(), nullptr);
  EXPECT_GT(ball->GetPosition().y, ground);
  EXPECT_LT(ball->GetPosition().y, ground + 1.5f);
  EXPECT_TRUE(land.IsBoxEmpty(ball->GetPosition().x, ball->GetPosition().y, 0.5f, 0.5f, nullptr, nullptr));
}

TEST_F(PhysicsTest, CreatureAgainstMines) {
  FakeNeighbours world;
  for (bool bBattleMine : {false, true}) {
    SCOPED_TRACE(bBattleMine ? "battle mine" : "golf mine");
    ProbeBody* mine = Body(50.0f + (bBattleMine ? 100.0f : 0.0f), 50.0f, 1.0f, 1.0f, 0x80, 0x3FF9F7F);
    ProbeBody* plob = Body(mine->GetPosition().x - 3.0f, 50.0f, 1.0f, 1.0f, 0x2, 0x3FF9FFE);
    world.m_pPlob = plob;
    world.m_pMineRound = bBattleMine ? mine : nullptr;
    plob->m_fGravityFactor = 0.0f;
    plob->m_fAirResistance = 0.0f;
    plob->SetVelocity(XVector3{100.0f, 0.0f, 0.0f}, false);
    for (int k = 0; k < 2; ++k) plob->LogicUpdate(16);
    ASSERT_FALSE(plob->m_Others.empty());
    EXPECT_EQ(plob->m_Others.back(), mine);
    const float gap = std::fabs(plob->GetPosition().x - mine->GetPosition().x);
    if (bBattleMine) {
      EXPECT_LT(gap, 2.0f);  // touched only: it kept its position inside
    } else {
      EXPECT_GE(gap, 2.0f);  // pushed out of the grown box
      EXPECT_EQ(plob->m_Normals.back().x, -1.0f);
    }
  }
}

TEST_F(PhysicsTest, BoxEdgesAndBounceFormula) {
  // Entry sides of a box from each direction; a point inside has none.
  struct Edge {
    XVector3 from;
    float nx, ny;
  } edges[] = {{{0.0f, 5.0f, 0.0f}, 0.0f, 1.0f},
               {{0.0f, -5.0f, 0.0f}, 0.0f, -1.0f},
               {{5.0f, 0.0f, 0.0f}, 1.0f, 0.0f},
               {{-5.0f, 0.5f, 0.0f}, -1.0f, 0.0f},
               {{0.5f, 0.5f, 0.0f}, 0.0f, 0.0f}};
  for (const Edge& e : edges) {
    XVector3 p = e.from, n;
    CollisionMan::FindBoxEdgeCrossedByRay(XVector3{-1.0f, -1.0f, 0.0f}, XVector3{1.0f, 1.0f, 0.0f}, p,
                                          XVector3{0.0f, 0.0f, 0.0f}, n);
    EXPECT_EQ(n.x, e.nx);
    EXPECT_EQ(n.y, e.ny);
  }
  // Touching grown boxes do not collide.
  CollisionVolume a, b;
  a.m_fHalfWidth = a.m_fHalfHeight = b.m_fHalfWidth = b.m_fHalfHeight = 1.0f;
  b.m_vCentre = XVector3{2.0f, 0.0f, 0.0f};
  XVector3 n;
  EXPECT_FALSE(CollisionMan::CheckVolumesForCollision(a, b, XVector3{0.1f, 0.0f, 0.0f}, n));

  // A land bounce: v' = -e (v.n) n + (1 - f)(v - (v.n) n), e = eL x eA,
  // f = fL + fA, with the landscape's 1.0 and 0.02.
  MakeLand(200);
  ProbeBody* p = Body(60.0f, 40.0f, 0.5f, 0.5f, 0x4, 0x1);
  p->SetVelocity(XVector3{30.0f, -40.0f, 0.0f}, false);
  m_pMan->BounceCollidableEntities(p, nullptr, XVector3{0.0f, 1.0f, 0.0f});
  EXPECT_FLOAT_EQ(p->GetVelocity().y, 40.0f * 0.5f);
  EXPECT_FLOAT_EQ(p->GetVelocity().x, 30.0f * (1.0f - 0.04f));
  // Two moving bodies with the two-body flag exchange momentum.
  ProbeBody* q = Body(61.0f, 40.0f, 0.5f, 0.5f, 0x4, 0x1);
  p->m_uPhysicsFlags |= CollidableEntity::kTwoBodyBounce;
  p->m_fRestitution = q->m_fRestitution = 1.0f;
  p->SetVelocity(XVector3{10.0f, 0.0f, 0.0f}, false);
  q->SetVelocity(XVector3{-10.0f, 0.0f, 0.0f}, false);
  EXPECT_EQ(m_pMan->BounceCollidableEntities(p, q, XVector3{-1.0f, 0.0f, 0.0f}), nullptr);
  EXPECT_FLOAT_EQ(p->GetVelocity().x, -10.0f);
  EXPECT_FLOAT_EQ(q->GetVelocity().x, 10.0f);
}

TEST_F(PhysicsTest, SweptCreaturesStopAtThinLandThatRoundsPass) {
  BaseLandscape& land = MakeLand(250);
  // A wall two pixels thick from row 100 to 101: world y about 37.
  landtest::Fill(land, 0, 100, 512, 102, landtest::kRock);
  landtest::Settle(land);
  const float wallTop = land.PixelToWorldY(100);
  for (uint32_t cls : {0x2u, 0x4u}) {
    SCOPED_TRACE(cls == 2 ? "creature" : "round");
    ProbeBody* p = Body(60.0f, wallTop + 3.0f, 0.4f, 0.4f, cls, 0x1);
    p->m_fGravityFactor = 0.0f;
    p->m_fAirResistance = 0.0f;
    p->SetVelocity(XVector3{0.0f, -400.0f, 0.0f}, false);  // 6.4 units a step
    p->LogicUpdate(16);
    if (cls == 2) {
      ASSERT_EQ(p->m_Normals.size(), 1u);
      EXPECT_GT(p->GetPosition().y, wallTop);
      // The push-out never goes beyond the move that brought it in.
      EXPECT_LE(p->GetPosition().y, wallTop + 3.0f);
    } else {
      EXPECT_TRUE(p->m_Normals.empty());
      EXPECT_LT(p->GetPosition().y, wallTop - 1.0f);
    }
  }
}

TEST_F(PhysicsTest, CreaturesAndMinesInTheBounce) {
  FakeNeighbours world;
  ProbeBody* a = Body(0.0f, 0.0f, 1.0f, 1.0f, 0x2, 0x1);
  ProbeBody* b = Body(5.0f, 0.0f, 1.0f, 1.0f, 0x2, 0x1);
  world.m_pPlob = a;
  world.m_pOtherPlob = b;
  // Two blasted creatures exchange momentum damped by 0.7.
  world.m_bBlasted = true;
  a->m_uPhysicsFlags |= CollidableEntity::kTwoBodyBounce;
  a->SetVelocity(XVector3{10.0f, 0.0f, 0.0f}, false);
  b->SetVelocity(XVector3{-10.0f, 0.0f, 0.0f}, false);
  m_pMan->BounceCollidableEntities(a, b, XVector3{-1.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(a->GetVelocity().x, -7.0f);
  EXPECT_FLOAT_EQ(b->GetVelocity().x, 7.0f);

  // A creature does not bounce off a mine; a mine bounces off a creature
  // with its own restitution on flat ground, times the cushion tweak.
  ProbeBody* mine = Body(0.0f, 5.0f, 1.0f, 1.0f, 0x80, 0x1);
  a->SetVelocity(XVector3{0.0f, -10.0f, 0.0f}, false);
  EXPECT_EQ(m_pMan->BounceCollidableEntities(a, mine, XVector3{0.0f, 1.0f, 0.0f}), nullptr);
  EXPECT_EQ(a->GetVelocity().y, -10.0f);
  world.m_fCushion = 0.25f;
  mine->m_fRestitution = 0.8f;
  mine->SetVelocity(XVector3{0.0f, -10.0f, 0.0f}, false);
  m_pMan->BounceCollidableEntities(mine, a, XVector3{0.0f, 1.0f, 0.0f});
  EXPECT_FLOAT_EQ(mine->GetVelocity().y, 10.0f * 0.8f * 0.25f);
}

TEST_F(PhysicsTest, ProdsGoToTheOwnersInOrder) {
  FakeNeighbours world;
  m_pMan->ProdNearbyObjects(0xFFFFFFFFu, XVector3{0.0f, 0.0f, 0.0f}, 5.0f, nullptr, false);
  EXPECT_EQ(world.m_Prods, "plobs graves mines totems magnets crates guns targets ");
  world.m_Prods.clear();
  m_pMan->ProdNearbyObjects(0x8 | 0x80, XVector3{0.0f, 0.0f, 0.0f}, 5.0f, nullptr, false);
  EXPECT_EQ(world.m_Prods, "mines crates ");
}

}  // namespace
