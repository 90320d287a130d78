/*
 * Checks the particle update functions one by one, without the particle service. A typical test
 * configures an emitter, starts it, emits particles, overwrites their values and compares one
 * update's result with numbers worked out by hand. A particle's data is split by slot index
 * between the particle set (position and size, alpha, colour, frame, rotation) and the emitter
 * state (energy, velocity, rates, birth size). Energy is the life left in seconds, so age is
 * InitialEnergy minus energy. Time-dependent updates read m_fFrameTime from the state, so it has
 * to be set before them.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "XSPx/BasicEmitterState.h"
#include "XSPx/EmitterRandom.h"
#include "XSPx/MissileTrailEmitterState.h"
#include "XSPx/ParticleEmission.h"
#include "XSPx/ParticleUpdate.h"
#include "XSPx/SnowEmitterState.h"
#include "XSPx/XBasicEmitter.h"
#include "XSPx/XMissileTrailEmitter.h"
#include "XSPx/XSnowEmitter.h"
#include "XSPxTestSupport.h"

using namespace XSPxTest;

namespace {

// A started basic emitter with n live particles; the tests then set the
// particles' values themselves.
ZymPtr<XBasicEmitter> Running(uint32_t n, const std::function<void(XBasicEmitter*)>& setup = nullptr) {
  ZymPtr<XBasicEmitter> p(ZymCreate<XBasicEmitter>());
  GiveParticleSet(p);
  // Two slots more than are emitted, so a test can look at state beyond the highest used slot, and
  // the arrays are not empty when n is 0.
  p->SetMaxParticles(n + 2);
  p->SetLifeSpan(-1.0f);
  p->SetInitialEnergy(4.0f);
  p->SetInitialSize(2.0f);
  p->SetInitialAlpha(1.0f);
  p->SetFinalSpeedFactor(1.0f);
  // The test's settings come after the defaults, so they override them, and before InitEmitter and
  // the emission, which work from them: the speed factor, birth colour and rotation rates are
  // already in place when this function returns.
  if (setup) setup(p);
  InitEmitter(p.Get(), 0.0f);
  CommonEmitNewParticles(p.Get(), static_cast<BasicEmitterState*>(GetEmitterState(p)), n);
  return p;
}

// Only fetches the state; nothing is updated here. The cast fits basic emitters alone, so the
// trail and snow tests cast to their own state types. InitEmitter must have run first.
BasicEmitterState* UpdateState(XBasicEmitter* p) { return static_cast<BasicEmitterState*>(GetEmitterState(p)); }

// Writes from slot 0 upwards with no check against the capacity, so the list may hold at most n +
// 2 values for an emitter made by Running(n).
void SetEnergies(XBasicEmitter* p, const std::vector<float>& energies) {
  for (size_t i = 0; i < energies.size(); ++i) UpdateState(p)->m_energies[i] = energies[i];
}

// Opens the used slots for writing, with x, y, z as the position and w as the size. Without live
// particles the count is 0 and no index is valid.
XCoord4f* Positions(XParticleEmitter* p) {
  XParticleSet* pSet = p->GetParticleSet();
  return pSet->GetPositionSize().Edit(pSet->GetPositionSize().GetCount());
}

// Energy is lowered in every used slot, with no stop at zero: -1 goes on to -1.25. Slot 3 lies
// within the capacity of 5 but was never used, so it keeps its 0. The values are exact in binary,
// which allows the exact comparisons.
TEST(ParticleUpdateTest, EnergyFallsByTheFrameTime) {
  ZymPtr<XBasicEmitter> p = Running(3);
  SetEnergies(p, {4.0f, 0.5f, -1.0f});
  UpdateState(p)->m_fFrameTime = 0.25f;
  UpdateParticleEnergy(p.Get());
  EXPECT_EQ(UpdateState(p)->m_energies[0], 3.75f);
  EXPECT_EQ(UpdateState(p)->m_energies[1], 0.25f);
  EXPECT_EQ(UpdateState(p)->m_energies[2], -1.25f);
  EXPECT_EQ(UpdateState(p)->m_energies[3], 0.0f) << "beyond the highest used slot";
}

// Velocity (1, 0, 0), no damping, Gravity 10 and an identity gravity
// matrix, one update of 0.1 s: the position moves by 0.1 along x and has
// not yet felt this update's gravity; the velocity becomes (1, -1, 0).
TEST(ParticleUpdateTest, MotionWithGravity) {
  // One run: the frame the particles live in, the gravity matrix, and the velocity expected after
  // 0.1 s, starting from (1, 0, 0).
  struct Case {
    bool bWorldSpace;
    XMatrix3 gravityMatrix;
    XVector3 expectedVelocity;
  };
  XMatrix3 tilted = XMatrix3::Identity;
  // Gravity pulls along (0, -1, 0), which the matrix turns into minus its second row. With the row
  // (0.6, 0.8, 0) and a pull of 10 * 0.1 = 1, the velocity changes by (-0.6, -0.8, 0).
  tilted.m21 = 0.6f;
  tilted.m22 = 0.8f;
  // The last two cases share the tilted matrix and differ only in the frame: in world space the
  // matrix is left out and gravity stays straight down.
  const Case cases[] = {{false, XMatrix3::Identity, {1.0f, -1.0f, 0.0f}},
                        {false, tilted, {1.0f - 0.6f, -0.8f, 0.0f}},
                        {true, tilted, {1.0f, -1.0f, 0.0f}}};
  for (const Case& c : cases) {
    ZymPtr<XBasicEmitter> p = Running(1, [&](XBasicEmitter* e) {
      e->SetGravity(10.0f);
      e->SetGravityMatrix(&c.gravityMatrix);
      e->SetEmitterUsesWorldSpace(c.bWorldSpace);
    });
    BasicEmitterState* s = UpdateState(p);
    XCoord4f* pPos = Positions(p);
    pPos[0] = {2.0f, 3.0f, 4.0f, 1.0f};
    s->m_velocities[0] = {1.0f, 0.0f, 0.0f, 0.0f};
    s->m_fFrameTime = 0.1f;
    UpdateParticlePositionVelocity(p.Get(), s);
    const XCoord4f q = p->GetParticleSet()->GetPositionSize()[0];
    EXPECT_FLOAT_EQ(q.x, 2.1f);
    EXPECT_EQ(q.y, 3.0f);
    EXPECT_EQ(q.z, 4.0f);
    EXPECT_FLOAT_EQ(s->m_velocities[0].x, c.expectedVelocity.x);
    EXPECT_FLOAT_EQ(s->m_velocities[0].y, c.expectedVelocity.y);
    EXPECT_FLOAT_EQ(s->m_velocities[0].z, c.expectedVelocity.z);
  }
}

// FinalSpeedFactor 0.5 with InitialEnergy 2 halves a particle's own
// velocity over 2 s of updates, whatever the frame times.
TEST(ParticleUpdateTest, DampingFollowsTheSpeedFactor) {
  ZymPtr<XBasicEmitter> p = Running(1, [](XBasicEmitter* e) {
    e->SetFinalSpeedFactor(0.5f);
    e->SetInitialEnergy(2.0f);
  });
  BasicEmitterState* s = UpdateState(p);
  Positions(p)[0] = {0.0f, 0.0f, 0.0f, 1.0f};
  s->m_velocities[0] = {4.0f, -2.0f, 1.0f, 0.0f};
  double t = 0.0, x = 0.0;
  // The frame times are uneven on purpose and add up to 2 s, the whole InitialEnergy. Each update
  // multiplies the velocity by 0.5^(dt / 2), so the product is 0.5 however the time is cut. The
  // first step gives 4 * 0.5^0.05 = 3.864 and moves the particle by 0.386.
  for (float dt : {0.1f, 0.3f, 0.6f, 1.0f}) {
    s->m_fFrameTime = dt;
    UpdateParticlePositionVelocity(p.Get(), s);
    t += dt;
    // The velocity is damped first, then moves the particle.
    x += dt * 4.0 * std::pow(0.5, t / 2.0);
  }
  EXPECT_NEAR(s->m_velocities[0].x, 2.0f, 1e-5f);
  EXPECT_NEAR(s->m_velocities[0].y, -1.0f, 1e-5f);
  EXPECT_NEAR(s->m_velocities[0].z, 0.5f, 1e-5f);
  EXPECT_NEAR(p->GetParticleSet()->GetPositionSize()[0].x, x, 1e-5);
}

// FinalSpeedFactor 0 makes the speed factor 0: the damping takes the whole
// velocity at every update, gravity and wind included, and the particles
// move by the recurring drift only.
TEST(ParticleUpdateTest, ZeroSpeedFactorLeavesOnlyTheDrift) {
  const XVector3 drift = {1.0f, 0.0f, 0.0f}, wind = {0.0f, 0.0f, 3.0f};
  ZymPtr<XBasicEmitter> p = Running(1, [&](XBasicEmitter* e) {
    e->SetFinalSpeedFactor(0.0f);
    e->SetGravity(10.0f);
    e->SetLinearVelocity(&drift);
    e->SetRecurringLinearVelocityUpdate(true);
    e->SetWindVector(&wind);
  });
  BasicEmitterState* s = UpdateState(p);
  EXPECT_EQ(s->m_fSpeedFactor, 0.0f);
  Positions(p)[0] = {0.0f, 0.0f, 0.0f, 1.0f};
  // This velocity must be gone before the first move; if the move came before the damping, the
  // particle would end up off the x axis.
  s->m_velocities[0] = {5.0f, 5.0f, 5.0f, 0.0f};
  // Each update adds -10 * 0.5 = -5 of gravity along y and the wind's 3 along z after the move,
  // and the next update's damping removes both before they can move anything. The drift alone
  // gives x = 3 * 0.5 * 1 = 1.5.
  for (int k = 0; k < 3; ++k) {
    s->m_fFrameTime = 0.5f;
    UpdateParticlePositionVelocity(p.Get(), s);
    // Left with this update's gravity and wind only.
    EXPECT_EQ(s->m_velocities[0].x, 0.0f);
    EXPECT_FLOAT_EQ(s->m_velocities[0].y, -5.0f);
    EXPECT_FLOAT_EQ(s->m_velocities[0].z, 3.0f);
  }
  const XCoord4f q = p->GetParticleSet()->GetPositionSize()[0];
  EXPECT_FLOAT_EQ(q.x, 1.5f);
  EXPECT_EQ(q.y, 0.0f);
  EXPECT_EQ(q.z, 0.0f);
}

// The wind is added once per update, not per second: at 60 updates per
// second the particles gain 60 units per second per second, at 30 half.
TEST(ParticleUpdateTest, WindIsAddedPerUpdate) {
  for (int rate : {60, 30}) {
    const XVector3 wind = {1.0f, 0.0f, 0.0f};
    ZymPtr<XBasicEmitter> p = Running(2, [&](XBasicEmitter* e) { e->SetWindVector(&wind); });
    BasicEmitterState* s = UpdateState(p);
    for (int k = 0; k < rate; ++k) {
      s->m_fFrameTime = 1.0f / (float)rate;
      UpdateParticlePositionVelocity(p.Get(), s);
    }
    // Both particles receive the same wind, so neither slot is skipped or served twice.
    EXPECT_FLOAT_EQ(s->m_velocities[0].x - s->m_velocities[1].x, 0.0f);
    EXPECT_NEAR(s->m_velocities[0].x, (float)rate, 1e-3f);
  }
}

// The size is a straight line in energy, from InitialSize at full energy to InitialSize *
// FinalSizeFactor at 0. A w of 0 marks a free slot, which the update has to leave alone.
TEST(ParticleUpdateTest, SingleStageSize) {
  ZymPtr<XBasicEmitter> p = Running(5, [](XBasicEmitter* e) {
    e->SetSizeChange(kSizeChangeSingleStage);
    e->SetFinalSizeFactor(3.0f);
  });
  SetEnergies(p, {4.0f, 2.0f, 0.0f, 1.0f, 3.0f});
  Positions(p)[3].w = 0.0f;  // a free slot
  UpdateParticleSize(p.Get());
  const XCoord4f* q = p->GetParticleSet()->GetPositionSize().GetData();
  // 2 + (4 - E) / 4 * 2 * (3 - 1)
  EXPECT_FLOAT_EQ(q[0].w, 2.0f);
  EXPECT_FLOAT_EQ(q[1].w, 4.0f);
  EXPECT_FLOAT_EQ(q[2].w, 6.0f);
  // At energy 1 a live particle would get 2 + 3 / 4 * 4 = 5; writing that here would bring the
  // free slot back to life.
  EXPECT_EQ(q[3].w, 0.0f);
  EXPECT_FLOAT_EQ(q[4].w, 3.0f);
  // Shrinking to nothing stops at 0.0001.
  p->SetFinalSizeFactor(0.0f);
  // The size is computed afresh from the energy, not from the size left by the first call, so the
  // factor can change in between. Slot 2, at energy 0, would come to exactly 0 and look like a
  // free slot, hence the small lower limit.
  UpdateParticleSize(p.Get());
  EXPECT_FLOAT_EQ(p->GetParticleSet()->GetPositionSize()[2].w, 0.0001f);
  EXPECT_EQ(p->GetParticleSet()->GetPositionSize()[3].w, 0.0f);
}

// InitialSize 2, TargetSizeFactor 3, FinalSizeFactor 1, the first stage
// from energy 4 to 3 and the second from 2 to 1: size 2 above energy 4, 6
// between 3 and 2, back to 2 at 1 and below.
TEST(ParticleUpdateTest, TwoStageSize) {
  auto setup = [](XBasicEmitter* e) {
    e->SetSizeChange(kSizeChangeTwoStage);
    e->SetTargetSizeFactor(3.0f);
    e->SetFinalSizeFactor(1.0f);
    e->SetFirstSizeChangeStart(4.0f);
    e->SetFirstSizeChangeEnd(3.0f);
    e->SetSecondSizeChangeStart(2.0f);
    e->SetSecondSizeChangeEnd(1.0f);
  };
  // At 3.5 the first stage is half done: 2 + 0.5 * (6 - 2) = 4. At 1.5 the second is half done: 6
  // - 0.5 * (6 - 2) = 4. The last particle would have size 6 at energy 3, but its slot is freed
  // below and must stay at 0.
  const std::vector<float> energies = {5.0f, 3.5f, 2.5f, 1.5f, 0.5f, 3.0f};
  const float expected[] = {2.0f, 4.0f, 6.0f, 4.0f, 2.0f, 0.0f};
  ZymPtr<XBasicEmitter> p = Running(6, setup);
  SetEnergies(p, energies);
  Positions(p)[5].w = 0.0f;
  UpdateParticleSizeTwoStage(p.Get(), UpdateState(p));
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(p->GetParticleSet()->GetPositionSize()[i].w, expected[i]) << i;

  // With a size deviation each particle scales its own birth size.
  ZymPtr<XBasicEmitter> q = Running(2, [&](XBasicEmitter* e) {
    setup(e);
    e->SetInitialSizeDeviation(0.5f);
  });
  // Replaces the random sizes drawn at emission. Both particles sit between the stages at energy
  // 2.5, so each is three times its own birth size, 4.5 and 7.5, and not three times InitialSize.
  UpdateState(q)->m_birthSizes[0] = 1.5f;
  UpdateState(q)->m_birthSizes[1] = 2.5f;
  SetEnergies(q, {2.5f, 2.5f});
  UpdateParticleSizeTwoStage(q.Get(), UpdateState(q));
  EXPECT_FLOAT_EQ(q->GetParticleSet()->GetPositionSize()[0].w, 4.5f);
  EXPECT_FLOAT_EQ(q->GetParticleSet()->GetPositionSize()[1].w, 7.5f);

  // Trails run the same stages.
  ZymPtr<XMissileTrailEmitter> t(ZymCreate<XMissileTrailEmitter>());
  // Running makes basic emitters only, so its steps are repeated here in the same order: particle
  // set, settings, InitEmitter, emission.
  GiveParticleSet(t);
  t->SetMaxParticles(2);
  t->SetInitialSize(2.0f);
  t->SetTargetSizeFactor(3.0f);
  t->SetFinalSizeFactor(1.0f);
  t->SetFirstSizeChangeStart(4.0f);
  t->SetFirstSizeChangeEnd(3.0f);
  t->SetSecondSizeChangeStart(2.0f);
  t->SetSecondSizeChangeEnd(1.0f);
  InitEmitter(t.Get(), 0.0f);
  auto* ts = static_cast<MissileTrailEmitterState*>(GetEmitterState(t));
  CommonEmitNewParticles(t.Get(), ts, 1);
  ts->m_energies[0] = 2.5f;
  UpdateParticleSizeTwoStage(t.Get(), ts);
  EXPECT_FLOAT_EQ(t->GetParticleSet()->GetPositionSize()[0].w, 6.0f);
}

// The fades are linear in energy and limited on one side only. Beyond the other end the line
// simply continues, so alpha can leave the range 0 to 1.
TEST(ParticleUpdateTest, Alpha) {
  // Fade-out: FadeOutEnergy 0.5, alpha 1 to 0: 1 while the energy is above
  // 0.5, 0.5 at 0.25; no upper limit below energy 0.
  ZymPtr<XBasicEmitter> p = Running(5, [](XBasicEmitter* e) {
    e->SetFadeOutEnergy(0.5f);
    e->SetFinalAlpha(0.0f);
  });
  // In the fade, alpha is energy / 0.5, so 0.25 gives 0.5 and -0.25 gives -0.5. Energy 0.5 is the
  // boundary and still gives 1.
  SetEnergies(p, {1.0f, 0.5f, 0.25f, 0.0f, -0.25f});
  UpdateParticleAlphaFadeOut(p.Get());
  const float fadeOut[] = {1.0f, 1.0f, 0.5f, 0.0f, -0.5f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(p->GetParticleSet()->GetAlpha()[i], fadeOut[i]) << i;

  // Fade-in over the first half second of a 2 s life, 0 to 1; no lower
  // limit for an energy above InitialEnergy.
  ZymPtr<XBasicEmitter> q = Running(4, [](XBasicEmitter* e) {
    e->SetInitialEnergy(2.0f);
    e->SetFadeInEnergy(1.5f);
    e->SetInitialAlpha(0.0f);
    e->SetFinalAlpha(1.0f);
  });
  // Alpha is (2 - energy) / (2 - 1.5), held at 1 once the fade is over. Energy 1.75 gives 0.5,
  // energy 1 is past the fade, and 2.5 gives -1.
  SetEnergies(q, {2.0f, 1.75f, 1.0f, 2.5f});
  UpdateParticleAlphaFadeIn(q.Get());
  const float fadeIn[] = {0.0f, 0.5f, 1.0f, -1.0f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(q->GetParticleSet()->GetAlpha()[i], fadeIn[i]) << i;

  // In and out: 0 up to 1 over the first half second, down to 0.25 over the
  // last half second.
  ZymPtr<XBasicEmitter> r = Running(4, [](XBasicEmitter* e) {
    e->SetInitialEnergy(2.0f);
    e->SetFadeInEnergy(1.5f);
    e->SetFadeOutEnergy(0.5f);
    e->SetInitialAlpha(0.0f);
    e->SetTargetAlpha(1.0f);
    e->SetFinalAlpha(0.25f);
  });
  // Energy 1 lies between the two fades and gets the target alpha. At 0.25 half of the fade-out is
  // left: 0.25 + 0.5 * (1 - 0.25) = 0.625.
  SetEnergies(r, {1.75f, 1.0f, 0.25f, 0.0f});
  UpdateParticleAlphaFadeInOut(r.Get());
  const float inOut[] = {0.5f, 1.0f, 0.625f, 0.25f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r->GetParticleSet()->GetAlpha()[i], inOut[i]) << i;

  // Without a fade the birth alpha stays.
  ZymPtr<XBasicEmitter> n = Running(1, [](XBasicEmitter* e) { e->SetInitialAlpha(0.375f); });
  EXPECT_EQ(n->GetParticleSet()->GetAlpha()[0], 0.375f);
}

TEST(ParticleUpdateTest, Colour) {
  // The colours' alphas, 0.9 and 0.1, differ from InitialAlpha, 0.3, so the checks show which one
  // ends up in the colour: the initial colour's at birth, InitialAlpha after the single-stage
  // update.
  const XColor4f red = {1.0f, 0.0f, 0.0f, 0.9f}, mix = {0.0f, 1.0f, 0.5f, 0.1f};
  ZymPtr<XBasicEmitter> p = Running(3, [&](XBasicEmitter* e) {
    e->SetColourChange(kColourChangeSingleStage);
    e->SetInitialEnergy(2.0f);
    e->SetInitialColour(&red);
    e->SetFinalColour(&mix);
    e->SetInitialAlpha(0.3f);
  });
  // Born with the initial colour.
  EXPECT_EQ(p->GetParticleSet()->GetColor()[0].r, 1.0f);
  EXPECT_EQ(p->GetParticleSet()->GetColor()[0].a, 0.9f);
  SetEnergies(p, {1.0f, 2.5f, 0.0f});
  UpdateParticleColourSingleStage(p.Get(), UpdateState(p));
  // The share of the final colour is (2 - energy) / 2. Energy 1 gives an even mix. Energy 2.5
  // gives -0.25, so red becomes 1.25 and green -0.25: the components are not clamped.
  const XColor4f single[] = {{0.5f, 0.5f, 0.25f, 0.3f}, {1.25f, -0.25f, -0.125f, 0.3f}, {0.0f, 1.0f, 0.5f, 0.3f}};
  for (int i = 0; i < 3; ++i) {
    const XColor4f c = p->GetParticleSet()->GetColor()[i];
    EXPECT_FLOAT_EQ(c.r, single[i].r) << i;
    EXPECT_FLOAT_EQ(c.g, single[i].g) << i;
    EXPECT_FLOAT_EQ(c.b, single[i].b) << i;
    EXPECT_FLOAT_EQ(c.a, single[i].a) << i;
  }

  const XColor4f black = {0.0f, 0.0f, 0.0f, 0.7f}, white = {1.0f, 1.0f, 1.0f, 0.2f}, sky = {0.0f, 0.5f, 1.0f, 0.0f};
  ZymPtr<XBasicEmitter> q = Running(4, [&](XBasicEmitter* e) {
    e->SetColourChange(kColourChangeTwoStage);
    e->SetInitialColour(&black);
    e->SetTargetColour(&white);
    e->SetFinalColour(&sky);
    e->SetFirstColourChangeStart(3.0f);
    e->SetFirstColourChangeEnd(2.0f);
    e->SetSecondColourChangeStart(1.0f);
    e->SetSecondColourChangeEnd(0.0f);
  });
  // One particle for each part of the curve: before the first stage (black), halfway from black to
  // white, between the stages (white), and halfway from white to sky, where red is 0.5 and green
  // 0.75. Unlike the single stage, this update does not take its alpha from InitialAlpha.
  SetEnergies(q, {3.5f, 2.5f, 1.5f, 0.5f});
  UpdateParticleColourTwoStage(q.Get(), UpdateState(q));
  const XColor4f two[] = {
      {0.0f, 0.0f, 0.0f, 0.7f}, {0.5f, 0.5f, 0.5f, 0.7f}, {1.0f, 1.0f, 1.0f, 0.7f}, {0.5f, 0.75f, 1.0f, 0.7f}};
  for (int i = 0; i < 4; ++i) {
    const XColor4f c = q->GetParticleSet()->GetColor()[i];
    EXPECT_FLOAT_EQ(c.r, two[i].r) << i;
    EXPECT_FLOAT_EQ(c.g, two[i].g) << i;
    EXPECT_FLOAT_EQ(c.b, two[i].b) << i;
    EXPECT_EQ(c.a, 0.7f) << "the alpha component keeps the initial colour's";
  }
}

// NumFrames 4 at 10 frames per second of life: frame 3 at age 0.35 s, 0
// again at 0.45 s; the age counts from InitialEnergy.
TEST(ParticleUpdateTest, Frame) {
  ZymPtr<XBasicEmitter> p = Running(4, [](XBasicEmitter* e) {
    e->SetNumFrames(4);
    e->SetAnimationFrameRate(10.0f);
    e->SetInitialEnergy(1.0f);
  });
  // Ages 0.35 and 0.45 s times 10 give 3.5 and 4.5, cut to 3 and 4, and 4 wraps to frame 0. Age 0
  // stays on frame 0.
  SetEnergies(p, {0.65f, 0.55f, 1.0f, 1.25f});
  UpdateParticleFrame(p.Get(), UpdateState(p));
  const float expected[] = {3.0f, 0.0f, 0.0f, 2.0f};  // age -0.25: -2 & 3 = 2
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p->GetParticleSet()->GetFrame()[i], expected[i]) << i;

  // Below one frame per second the birth frame stays.
  ZymPtr<XBasicEmitter> q = Running(2, [](XBasicEmitter* e) {
    e->SetNumFrames(4);
    e->SetAnimationFrameRate(0.5f);
    e->SetRandomStartFrame(true);
  });
  // The start frames are random, so they are read before the update for comparison. Ages 4 and 7 s
  // at 0.5 frames per second would come to frames 2 and 3 if the animation ran.
  const float born0 = q->GetParticleSet()->GetFrame()[0], born1 = q->GetParticleSet()->GetFrame()[1];
  SetEnergies(q, {0.0f, -3.0f});
  UpdateParticleFrame(q.Get(), UpdateState(q));
  EXPECT_EQ(q->GetParticleSet()->GetFrame()[0], born0);
  EXPECT_EQ(q->GetParticleSet()->GetFrame()[1], born1);

  // A frame count that is no power of two still stays below the count.
  ZymPtr<XBasicEmitter> r = Running(20, [](XBasicEmitter* e) {
    e->SetNumFrames(3);
    e->SetAnimationFrameRate(7.0f);
  });
  // Ages from 0 to about 7 s at 7 frames per second run through the frame count many times. Only
  // the upper bound is checked, not which frame a particle shows.
  for (int i = 0; i < 20; ++i) UpdateState(r)->m_energies[i] = 4.0f - 0.37f * (float)i;
  UpdateParticleFrame(r.Get(), UpdateState(r));
  for (int i = 0; i < 20; ++i) EXPECT_LT(r->GetParticleSet()->GetFrame()[i], 3.0f);
}

TEST(ParticleUpdateTest, RotationTurnsByTheRate) {
  ZymPtr<XBasicEmitter> p = Running(2, [](XBasicEmitter* e) {
    e->SetRotationDirection(kRotationDirectionClockwise);
    e->SetMinRotationRate(90.0f);
    e->SetMaxRotationRate(180.0f);
  });
  BasicEmitterState* s = UpdateState(p);
  // The angle and rate are drawn at random at emission, so the expected angle is built from the
  // values held in the state: two updates of 0.5 s each add 0.5 * rate.
  const float r0 = p->GetParticleSet()->GetRotation()[0], rate0 = s->m_rotationRates[0];
  const float r1 = p->GetParticleSet()->GetRotation()[1], rate1 = s->m_rotationRates[1];
  s->m_fFrameTime = 0.5f;
  UpdateParticleRotation(p.Get(), s);
  UpdateParticleRotation(p.Get(), s);
  EXPECT_FLOAT_EQ(p->GetParticleSet()->GetRotation()[0], r0 + 2.0f * 0.5f * rate0);
  EXPECT_FLOAT_EQ(p->GetParticleSet()->GetRotation()[1], r1 + 2.0f * 0.5f * rate1);
}

TEST(ParticleUpdateTest, TeleportShiftsPositionsOnly) {
  ZymPtr<XBasicEmitter> p = Running(2);
  BasicEmitterState* s = UpdateState(p);
  s->m_velocities[1] = {1.0f, 2.0f, 3.0f, 0.0f};
  XVector3 offset = {700.0f, -10.0f, 0.5f};
  TeleportParticlesToRelativePosition(p.Get(), offset);
  // The particle was born at the origin, so its position is now the offset itself. Its size in w
  // must not be shifted along with x, y and z.
  const XCoord4f q = p->GetParticleSet()->GetPositionSize()[1];
  EXPECT_EQ(q.x, 700.0f);
  EXPECT_EQ(q.y, -10.0f);
  EXPECT_EQ(q.z, 0.5f);
  EXPECT_EQ(q.w, 2.0f);
  EXPECT_EQ(s->m_velocities[1].y, 2.0f);
}

TEST(ParticleUpdateTest, SnowIsDisturbedAtItsInterval) {
  ZymPtr<XSnowEmitter> p(ZymCreate<XSnowEmitter>());
  GiveParticleSet(p);
  p->SetMaxParticles(3);
  p->SetInitialEnergy(4.0f);
  p->SetInitialSize(0.5f);
  p->SetMaxDisturbAmount(2.0f);
  p->SetDisturbIntervalEnergy(0.5f);
  InitEmitter(p.Get(), 0.0f);
  auto* s = static_cast<SnowEmitterState*>(GetEmitterState(p));
  CommonEmitNewParticles(p.Get(), s, 2);
  // Particle 0 has used 2.0 - 1.4 = 0.6 s of life since its last disturbance, more than the
  // interval of 0.5, and is due. Particle 1 has used 0.4 s and is not.
  s->m_lastDisturbEnergies[0] = 2.0f;
  s->m_energies[0] = 1.4f;
  s->m_lastDisturbEnergies[1] = 2.0f;
  s->m_energies[1] = 1.6f;
  s->m_velocities[0] = {9.0f, -1.0f, 9.0f, 0.0f};
  s->m_velocities[1] = {9.0f, -1.0f, 9.0f, 0.0f};
  const uint32_t seed = 31337;
  // Seeded after the emission, which may draw random numbers of its own, and right before the call
  // under test, so that ReferenceDraws yields the same sequence.
  init_mm(seed);
  WibbleParticleVelocity(p.Get());
  const std::vector<uint32_t> d = ReferenceDraws(seed, 2);
  // The first draw goes to x and the second to z, so the order of the draws matters. The new
  // values replace the old 9 instead of adding to it, and the fall speed in y is kept.
  EXPECT_FLOAT_EQ(s->m_velocities[0].x, ReferenceR(d[0]) * 2.0f);
  EXPECT_FLOAT_EQ(s->m_velocities[0].z, 2.0f * ReferenceR(d[1]));
  EXPECT_EQ(s->m_velocities[0].y, -1.0f);
  // The present energy becomes the new reference, so the next disturbance is due a full interval
  // later.
  EXPECT_EQ(s->m_lastDisturbEnergies[0], 1.4f);
  EXPECT_EQ(s->m_velocities[1].x, 9.0f) << "0.4 of life since the last disturbance";
  EXPECT_EQ(s->m_lastDisturbEnergies[1], 2.0f);

  // Snow moves undamped.
  s->m_fFrameTime = 0.5f;
  // A copy, because the update changes the stored position. At speed 9 for 0.5 s the flake moves
  // by 4.5.
  const XCoord4f before = p->GetParticleSet()->GetPositionSize()[1];
  UpdateParticlePositionVelocity(p.Get(), s);
  EXPECT_FLOAT_EQ(p->GetParticleSet()->GetPositionSize()[1].x, before.x + 4.5f);
  EXPECT_EQ(s->m_velocities[1].x, 9.0f);
}

TEST(ParticleUpdateTest, NothingToDoWithoutParticles) {
  ZymPtr<XBasicEmitter> p = Running(0, [](XBasicEmitter* e) {
    // These settings give the frame, rotation and fade updates something to work with, so an
    // unconfigured feature is not what keeps them from changing anything.
    e->SetNumFrames(4);
    e->SetRotationDirection(kRotationDirectionAny);
    e->SetFadeOutEnergy(1.0f);
    e->SetFadeInEnergy(1.0f);
  });
  BasicEmitterState* s = UpdateState(p);
  s->m_fFrameTime = 1.0f;
  XVector3 offset = {1.0f, 1.0f, 1.0f};
  UpdateParticleEnergy(p.Get());
  UpdateParticlePositionVelocity(p.Get(), s);
  UpdateParticleSize(p.Get());
  UpdateParticleAlphaFadeIn(p.Get());
  UpdateParticleAlphaFadeOut(p.Get());
  UpdateParticleAlphaFadeInOut(p.Get());
  UpdateParticleColourSingleStage(p.Get(), s);
  UpdateParticleFrame(p.Get(), s);
  UpdateParticleRotation(p.Get(), s);
  TeleportParticlesToRelativePosition(p.Get(), offset);
  XParticleSet* pSet = p->GetParticleSet();
  EXPECT_EQ(pSet->GetPositionSize().GetCount(), 0u);
  EXPECT_EQ(pSet->GetAlpha().GetCount(), 0u);
  EXPECT_EQ(pSet->GetColor().GetCount(), 0u);
  EXPECT_EQ(pSet->GetFrame().GetCount(), 0u);
  // The slot exists, since the capacity is 2, but the updates go by the used count of 0; otherwise
  // the frame time of 1 s would have left -1 here.
  EXPECT_EQ(s->m_energies[0], 0.0f);
}

using ParticleUpdateDeathTest = testing::Test;

TEST(ParticleUpdateDeathTest, UpdatesThatCannotRunStop) {
  // In this style each death check runs the test program again in a child process, which repeats
  // the test up to the checked statement. What the child does to the emitter never reaches the
  // parent.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  ZymPtr<XBasicEmitter> unstarted(ZymCreate<XBasicEmitter>());
  // Without InitEmitter there is no emitter state, and so there are no energies to update.
  EXPECT_DEATH(UpdateParticleEnergy(unstarted.Get()), "");
  ZymPtr<XBasicEmitter> p = Running(1);
  // The settings of p build up from one check to the next, so the order matters. Start and end at
  // the same energy leave the first stage no range over which to change the size.
  p->SetFirstSizeChangeStart(1.0f);
  p->SetFirstSizeChangeEnd(1.0f);
  EXPECT_DEATH(UpdateParticleSizeTwoStage(p.Get(), UpdateState(p)), "");
  // The single-stage update works from InitialSize alone and does not accept a size deviation.
  p->SetInitialSizeDeviation(0.5f);
  EXPECT_DEATH(UpdateParticleSize(p.Get()), "");
  EXPECT_DEATH(UpdateParticleFrame(p.Get(), UpdateState(p)), "");
  // A fade-out that starts at energy 0 has no range to fade over.
  p->SetFadeOutEnergy(0.0f);
  EXPECT_DEATH(UpdateParticleAlphaFadeOut(p.Get()), "");
}

}  // namespace
