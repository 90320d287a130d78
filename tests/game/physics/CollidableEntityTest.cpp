// The physics body: its rest rules as a table (slow steps, alternating
// steps, a ball in contact and a ball at the top of its flight), the wake
// rules of its setters, orientation wrap and pending damage, and one
// integration step against a computation of gravity and drag made here,
// with the ball's speed limit and the fall out of the world; and the
// forces of the neighbours (wind, the ball's calm after touching land,
// lift and what stops it, magnets keeping a body awake) as a table.
#include <cmath>

#include "PhysicsTestSupport.h"

namespace {

using physicstest::FakeNeighbours;
using physicstest::PhysicsTest;
using physicstest::ProbeBody;

// ---- The body --------------------------------------------------------------

TEST_F(PhysicsTest, RestRulesAsATable) {
  struct Case {
    const char* name;
    uint32_t flags;
    bool bAlternate;
    bool bContact;
    uint32_t restAfter;  // updates; 0: never within 300
  } cases[] = {
      {"slow steps rest on the 15th", 0, false, false, 15},
      {"alternating: the 51st slow step", 0, true, false, 101},
      {"ball touching land rests on the 15th", CollidableEntity::kBall, false, true, 15},
      {"ball at the top of its flight never sleeps", CollidableEntity::kBall, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeBody* p = Body(10.0f, 100.0f, 1.0f, 1.0f, 0, 0, false);
    p->m_bScripted = true;
    p->m_uPhysicsFlags |= c.flags | CollidableEntity::kNoCollisions;
    p->SetAtRest(false);
    p->m_vPrevPosition = p->GetPosition();
    uint32_t t = 1000, restedAt = 0;
    for (uint32_t k = 1; k <= 300 && !restedAt; ++k, t += 16) {
      p->m_fMoveX = c.bAlternate && (k % 2) ? 1.0f : 0.01f;
      if (c.bContact) p->m_uLastLandHitTime = t;
      p->LogicUpdate(t);
      if (p->IsAtRest()) restedAt = k;
    }
    EXPECT_EQ(restedAt, c.restAfter);
  }
}

TEST_F(PhysicsTest, SettersDamageAndWakeRules) {
  ProbeBody* p = Body(0.0f, 0.0f, 1.0f, 1.0f, 0, 0, false);
  EXPECT_TRUE(p->IsAtRest());
  // The same velocity bit for bit and a zero impulse leave it asleep.
  p->SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
  p->ApplyImpulse(XVector3{0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(p->IsAtRest());
  p->ApplyImpulse(XVector3{1.0f, 0.0f, 0.0f});
  EXPECT_FALSE(p->IsAtRest());

  struct Orientation {
    float in, out;
  } orientations[] = {{7.0f, 7.0f - 6.2831855f}, {-7.0f, -7.0f + 6.2831855f}, {1.0f, 1.0f}};
  for (const Orientation& o : orientations) {
    p->SetOrientation(0.0f, 0.0f, o.in, false);
    EXPECT_FLOAT_EQ(p->GetOrientation().z, o.out) << o.in;
  }
  struct Damage {
    int32_t hp, pending, left;
  } damages[] = {{20, 30, 0}, {20, -5, 25}, {20, 5, 15}, {20, 20, 0}};
  for (const Damage& d : damages) {
    p->m_iHitPoints = d.hp;
    p->AddPendingDamage(d.pending, false, false);
    p->ApplyPendingDamage();
    EXPECT_EQ(p->m_iHitPoints, d.left);
    EXPECT_EQ(p->m_iPendingDamage, 0);
  }
}

// Switching a body's volume on or off touches the manager only for a body
// that has a volume, and nothing at all once the manager is gone.
TEST_F(PhysicsTest, AVolumeIsSwitchedOnlyForABodyThatHasOne) {
  ProbeBody* pWithout = Body(0.0f, 0.0f, 1.0f, 1.0f, 0, 0, false);
  ProbeBody* pWith = Body(5.0f, 0.0f, 1.0f, 1.0f, 1, 1);
  ASSERT_EQ(pWithout->GetCollisionVolumeId(), -1);
  ASSERT_GE(pWith->GetCollisionVolumeId(), 0);
  const uint32_t volumes = m_pMan->GetNumVolumes();
  pWithout->SetCollisionVolumeActive(false);
  pWithout->SetCollisionVolumeActive(true);
  EXPECT_EQ(m_pMan->GetNumVolumes(), volumes);
  EXPECT_EQ(pWithout->GetCollisionClass(), 0u);
  m_pMan = nullptr;
  ASSERT_EQ(CollisionMan::c_pTheInstance, nullptr);
  pWith->SetCollisionVolumeActive(false);
  pWith->SetCollisionVolumeActive(true);
  EXPECT_EQ(pWith->GetCollisionClass(), 0u);
}

TEST_F(PhysicsTest, IntegrationAndBallSpeedCap) {
  ProbeBody* p = Body(100.0f, 500.0f, 1.0f, 1.0f, 0, 0, false);
  p->m_fAirResistance = 0.0f;
  p->SetVelocity(XVector3{10.0f, 0.0f, 0.0f}, false);
  p->LogicUpdate(16);
  // Gravity alone: v.y = -200 x 0.016, position moved by v x 0.016.
  EXPECT_FLOAT_EQ(p->GetVelocity().y, -3.2f);
  EXPECT_FLOAT_EQ(p->GetPosition().x, 100.0f + 10.0f * 0.016f);
  EXPECT_FLOAT_EQ(p->GetPosition().y, 500.0f - 3.2f * 0.016f);
  EXPECT_FLOAT_EQ(p->m_Trackable.m_Position.y, p->GetPosition().y);

  // Drag against an independent computation of -k |v| v.
  ProbeBody* q = Body(100.0f, 500.0f, 1.0f, 1.0f, 0, 0, false);
  q->m_fGravityFactor = 0.0f;
  q->m_fAirResistance = 0.001f;
  q->SetVelocity(XVector3{300.0f, 400.0f, 0.0f}, false);
  q->LogicUpdate(16);
  EXPECT_NEAR(q->GetVelocity().x, 300.0 - 0.001 * 500.0 * 300.0 * 0.016, 1e-3);
  EXPECT_NEAR(q->GetVelocity().y, 400.0 - 0.001 * 500.0 * 400.0 * 0.016, 1e-3);

  ProbeBody* b = Body(100.0f, 500.0f, 1.0f, 1.0f, 0, 0, false);
  b->m_uPhysicsFlags |= CollidableEntity::kBall;
  b->m_fAirResistance = 0.0f;
  b->SetVelocity(XVector3{600.0f, 800.0f, 0.0f}, false);
  landtest::Logged([&] { b->LogicUpdate(16); });
  EXPECT_NEAR(std::sqrt(b->GetVelocity().x * b->GetVelocity().x + b->GetVelocity().y * b->GetVelocity().y), 400.0,
              1e-3);

  // Falling below -100 puts the body to rest.
  ProbeBody* f = Body(0.0f, -99.99f, 1.0f, 1.0f, 0, 0, false);
  f->SetVelocity(XVector3{0.0f, -100.0f, 0.0f}, false);
  f->LogicUpdate(16);
  EXPECT_TRUE(f->IsAtRest());
}

TEST_F(PhysicsTest, ForcesOfTheNeighboursAsATable) {
  FakeNeighbours world;
  // One step from rest at (100, 500) moving (10, 0), gravity off, no drag.
  struct Case {
    const char* name;
    float wind, windFactor, lift, magnetFactor;
    uint32_t flags, lastLand, stat18, active, chosen;
    float vx, vy;
  } cases[] = {
      {"wind pushes along x", 0.5f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 7, 7, 10.0f + 75.0f * 0.016f, 0.0f},
      {"ball: no wind within 100 ms of land", 0.5f, 1.0f, 0.0f, 0.0f, CollidableEntity::kBall, 1000, 0, 7, 7, 10.0f,
       0.0f},
      {"ball: wind again after 100 ms", 0.5f, 1.0f, 0.0f, 0.0f, CollidableEntity::kBall, 1000 - 100, 0, 7, 7,
       10.0f + 75.0f * 0.016f, 0.0f},
      {"lift from the squared speed", 0.0f, 0.0f, 0.5f, 0.0f, 0, 0, 0, 7, 7, 10.0f, 50.0f * 0.016f},
      {"no lift once an object took the ball", 0.0f, 0.0f, 0.5f, 0.0f, 0, 0, 1, 7, 7, 10.0f, 0.0f},
      {"no lift under a running parachute", 0.0f, 0.0f, 0.5f, 0.0f, 0, 0, 0, 2, 2, 10.0f, 0.0f},
      {"lift with another utility running", 0.0f, 0.0f, 0.5f, 0.0f, 0, 0, 0, 1, 1, 10.0f, 50.0f * 0.016f},
      {"magnets scaled by the factor", 0.0f, 0.0f, 0.0f, 2.0f, 0, 0, 0, 7, 7, 10.0f + 6.0f * 0.016f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.m_fWind = c.wind;
    world.m_uStat18 = c.stat18;
    world.m_uActiveUtility = c.active;
    world.m_uChosenUtility = c.chosen;
    world.m_Magnet = XVector3{3.0f, 0.0f, 0.0f};
    ProbeBody* p = Body(100.0f, 500.0f, 1.0f, 1.0f, 0, 0, false);
    p->m_uPhysicsFlags |= c.flags;
    p->m_fGravityFactor = 0.0f;
    p->m_fAirResistance = 0.0f;
    p->m_fWindFactor = c.windFactor;
    p->m_fLift = c.lift;
    p->m_fMagnetFactor = c.magnetFactor;
    p->m_uLastLandHitTime = c.lastLand;
    p->SetVelocity(XVector3{10.0f, 0.0f, 0.0f}, false);
    p->m_vPrevPosition = p->GetPosition();
    p->m_uStationaryCount = 5;
    p->LogicUpdate(1000);
    EXPECT_FLOAT_EQ(p->GetVelocity().x, c.vx);
    EXPECT_FLOAT_EQ(p->GetVelocity().y, c.vy);
    // A magnet clears the counters that the step's slow test raised.
    EXPECT_EQ(p->m_uStationaryCount, c.magnetFactor != 0.0f ? 0u : 6u);
  }
}

}  // namespace
