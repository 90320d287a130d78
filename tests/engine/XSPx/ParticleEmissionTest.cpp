/*
 * Builds emitter definitions in code, starts them, asks for particles directly or through updates,
 * and reads back the slot arrays of the emitter state together with the parallel arrays of its
 * particle set. InitEmitter makes the state and the emission functions fill slots. Particles die
 * when a test lowers their energy, and RemoveDeadParticles then frees the slots. Random values
 * come from one shared generator, so tests that compare or bound draws seed it between the start
 * and the emission. A start replaces the state, so a state pointer has to be fetched again after
 * each one.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XMath/InvSqrt.h"
#include "XSPx/BasicEmitterState.h"
#include "XSPx/EmitterRandom.h"
#include "XSPx/MissileTrailEmitterState.h"
#include "XSPx/ParticleEmission.h"
#include "XSPx/ParticleService.h"
#include "XSPx/SnowEmitterState.h"
#include "XSPx/XBasicEmitter.h"
#include "XSPx/XEmitterEntity.h"
#include "XSPx/XMissileTrailEmitter.h"
#include "XSPx/XSnowEmitter.h"
#include "XSPxTestSupport.h"

using namespace XSPxTest;

namespace {

// A running basic emitter at the origin: point shape, long-lived particles.
ZymPtr<XBasicEmitter> MakeBasic(uint32_t maxParticles, float rate = 10.0f) {
  ZymPtr<XBasicEmitter> p(ZymCreate<XBasicEmitter>());
  // The set is attached before any start because emission writes positions, sizes and alpha into
  // it while the state holds velocities and energies.
  GiveParticleSet(p);
  p->SetName("Test");
  p->SetActive(true);
  p->SetMaxParticles(maxParticles);
  p->SetLifeSpan(-1.0f);
  p->SetRate(rate);
  p->SetInitialEnergy(100.0f);
  p->SetInitialSize(1.0f);
  p->SetInitialSpeed(5.0f);
  p->SetInitialAlpha(0.5f);
  return p;
}

// The cast is unchecked, so it fits basic emitters that InitEmitter has started. The pointer it
// returns stops being the emitter's state at the next start.
BasicEmitterState* State(XBasicEmitter* p) { return static_cast<BasicEmitterState*>(GetEmitterState(p)); }

// What the emitter entity does before the kind's updates: the clock moves
// to now (seconds).
void Advance(BaseEmitterState* pState, float now) {
  // The frame time needs the old clock value, so it is taken before the clock is overwritten: from
  // 0.05 to 0.10 it gives 0.05.
  pState->m_fFrameTime = now - pState->m_fCurrentTime;
  pState->m_fCurrentTime = now;
}

// The entries run up to the highest used slot with holes included, so this can exceed the live
// count.
uint32_t Count(const ZymMF<XCoord4f>& a) { return a.GetCount(); }

TEST(ParticleEmissionTest, StartResetsTheState) {
  ZymPtr<XBasicEmitter> p = MakeBasic(8);
  p->SetLifeSpan(2.0f);
  p->SetMinSpreadAngle(45.0f);
  p->SetMaxSpreadAngle(270.0f);
  p->SetRotationDirection(kRotationDirectionClockwise);
  p->SetInitialSizeDeviation(0.5f);
  p->SetFinalSpeedFactor(0.25f);
  p->SetInitialEnergy(2.0f);
  InitEmitter(p.Get(), 3.0f);
  BasicEmitterState* s = State(p);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_nLiveCount, 0);
  EXPECT_EQ(s->m_nHighestUsedSlot, -1);
  EXPECT_EQ(s->m_nFreeSlotHint, -1);
  // Start time 3 plus life span 2.
  EXPECT_FLOAT_EQ(s->m_fExpiryTime, 5.0f);
  // The last emission is put one interval back, 3 - 1/10, so that the first update already owes a
  // particle.
  EXPECT_FLOAT_EQ(s->m_fLastEmissionTime, 2.9f);
  EXPECT_EQ(s->m_fCurrentTime, 3.0f);
  // Spread angles are kept as fractions of 180 degrees: 45 becomes 0.25 and, below, 270 becomes
  // 1.5.
  EXPECT_FLOAT_EQ(s->m_fMinSpread, 0.25f);
  EXPECT_FLOAT_EQ(s->m_fMaxSpread, 1.5f);
  EXPECT_FLOAT_EQ(s->m_fSpeedFactor, 0.5f);  // 0.25 to the power 1/2
  // The state's arrays get their full size of 8 at the start, while the arrays of the particle set
  // begin empty and grow with the highest used slot.
  EXPECT_EQ(s->m_velocities.size(), 8u);
  EXPECT_EQ(s->m_energies.size(), 8u);
  EXPECT_EQ(s->m_rotationRates.size(), 8u);
  EXPECT_EQ(s->m_birthSizes.size(), 8u);
  EXPECT_TRUE(s->m_secondaryEntities.empty());
  // With no secondary or death emitter, no slot has to wait for an entity, so the whole capacity
  // is usable.
  EXPECT_EQ(s->m_nUsableSlots, 8);
  EXPECT_EQ(Count(p->GetParticleSet()->GetPositionSize()), 0u);

  // A life span of -1 never expires; no rate puts the last emission now.
  p->SetLifeSpan(-1.0f);
  p->SetRate(0.0f);
  // Three live particles give the restart something to clear; without them the zero checks below
  // would hold trivially.
  CommonEmitNewParticles(p.Get(), s, 3);
  InitEmitter(p.Get(), 7.0f);
  EXPECT_NE(State(p), s) << "a restart makes a new state";
  s = State(p);
  // An expiry time of 0 stands for no expiry, not for a time already past.
  EXPECT_EQ(s->m_fExpiryTime, 0.0f);
  EXPECT_EQ(s->m_fLastEmissionTime, 7.0f);
  EXPECT_EQ(s->m_nLiveCount, 0);
  EXPECT_EQ(Count(p->GetParticleSet()->GetPositionSize()), 0u);
}

TEST(ParticleEmissionTest, StartLimitsTheSizeFactors) {
  ZymPtr<XBasicEmitter> p = MakeBasic(4);
  p->SetSizeChange(kSizeChangeTwoStage);
  InitEmitter(p.Get(), 0.0f);
  // The factors were never set. A two-stage size change raises their 0 to 0.00001 at the start,
  // writing into the emitter itself; without a size change they stay 0, as the second emitter
  // shows.
  EXPECT_EQ(p->GetTargetSizeFactor(), 0.00001f);
  EXPECT_EQ(p->GetFinalSizeFactor(), 0.00001f);
  ZymPtr<XBasicEmitter> q = MakeBasic(4);
  q->SetSizeChange(kSizeChangeNone);
  InitEmitter(q.Get(), 0.0f);
  EXPECT_EQ(q->GetTargetSizeFactor(), 0.0f);
  EXPECT_EQ(q->GetFinalSizeFactor(), 0.0f);
}

// Rate 10 with updates 0.05 s apart: the start puts the last emission 0.1 s
// back, so the first update emits one (1.5 truncated), the second none (0.5)
// and the third one; the time of an update without emission counts on.
TEST(ParticleEmissionTest, RateOverUpdates) {
  ZymPtr<XBasicEmitter> p = MakeBasic(100);
  InitEmitter(p.Get(), 0.0f);
  BasicEmitterState* s = State(p);
  const int expected[] = {1, 1, 2};
  for (int k = 0; k < 3; ++k) {
    // Whole milliseconds divided by 1000 give the float nearest to each time, so the last one
    // equals 0.15f exactly and the comparison after the loop needs no tolerance.
    Advance(s, (float)(50 * (k + 1)) / 1000.0f);
    CommonUpdateEmitter(p.Get(), s);
    EXPECT_EQ(s->m_nLiveCount, expected[k]) << "update " << k + 1;
    EXPECT_EQ(Count(p->GetParticleSet()->GetPositionSize()), (uint32_t)expected[k]);
    EXPECT_EQ(p->GetParticleSet()->GetAlpha().GetCount(), (uint32_t)expected[k]);
  }
  // The last emission time becomes the time of the update that emitted, and the fraction of a
  // particle left over is dropped.
  EXPECT_EQ(s->m_fLastEmissionTime, 0.15f);

  // A second's worth of updates at 60 per second emits ten particles more,
  // give or take the one still pending.
  const int before = s->m_nLiveCount;
  for (int k = 1; k <= 60; ++k) {
    // Each time is computed from the base instead of summed, so rounding does not build up. A step
    // is worth 10/60 of a particle, so six steps make one; rounding can push an emission to the
    // seventh step, hence 9 or 10.
    Advance(s, 0.15f + (float)k / 60.0f);
    CommonUpdateEmitter(p.Get(), s);
  }
  EXPECT_GE(s->m_nLiveCount - before, 9);
  EXPECT_LE(s->m_nLiveCount - before, 10);
}

TEST(ParticleEmissionTest, EmissionStopsAtCapacityAndAtTheUsableSlots) {
  ZymPtr<XBasicEmitter> p = MakeBasic(3);
  InitEmitter(p.Get(), 0.0f);
  BasicEmitterState* s = State(p);
  // Asking for more than fits is not an error: the request for 10 ends at the third slot, and a
  // further request on a full emitter changes nothing.
  CommonEmitNewParticles(p.Get(), s, 10);
  EXPECT_EQ(s->m_nLiveCount, 3);
  EXPECT_EQ(s->m_nHighestUsedSlot, 2);
  CommonEmitNewParticles(p.Get(), s, 1);
  EXPECT_EQ(s->m_nLiveCount, 3);

  // Slots without the entities the definition asks for are not given out:
  // emission stops short of them.
  ZymPtr<XBasicEmitter> q = MakeBasic(6);
  InitEmitter(q.Get(), 0.0f);
  BasicEmitterState* t = State(q);
  // Set by hand to imitate a start that got entities for two of the six slots.
  t->m_nUsableSlots = 2;
  CommonEmitNewParticles(q.Get(), t, 5);
  EXPECT_EQ(t->m_nLiveCount, 2);
  EXPECT_EQ(t->m_nHighestUsedSlot, 1);
  EXPECT_EQ(Count(q->GetParticleSet()->GetPositionSize()), 2u);

  // A capacity raised after the start never reaches past the slot arrays.
  ZymPtr<XBasicEmitter> r = MakeBasic(2);
  InitEmitter(r.Get(), 0.0f);
  // The state's arrays still hold the two entries made at the start, so going by the new limit of
  // 50 would write past their end.
  r->SetMaxParticles(50);
  CommonEmitNewParticles(r.Get(), State(r), 10);
  EXPECT_EQ(State(r)->m_nLiveCount, 2);

  // Lowered below the slots in use, it emits nothing and keeps its
  // particles.
  ZymPtr<XBasicEmitter> w = MakeBasic(6);
  InitEmitter(w.Get(), 0.0f);
  CommonEmitNewParticles(w.Get(), State(w), 6);
  // Six are live when the limit drops to 3. Freeing slot 1 leaves five, still above the limit, so
  // the hole is not refilled even though its index is below 3.
  w->SetMaxParticles(3);
  // An energy of exactly 0 already counts as dead.
  State(w)->m_energies[1] = 0.0f;
  RemoveDeadParticles(w.Get(), State(w));
  CommonEmitNewParticles(w.Get(), State(w), 4);
  EXPECT_EQ(State(w)->m_nLiveCount, 5);
  // The arrays keep six entries because slot 5 is still in use above the hole.
  EXPECT_EQ(Count(w->GetParticleSet()->GetPositionSize()), 6u);
}

// Makes particles dead by energy alone. Live count, sizes and the free slot hint stay as they were
// until RemoveDeadParticles runs. The slots must lie inside the energy array; nothing checks them.
void Kill(BaseEmitterState* s, std::initializer_list<int> slots) {
  for (int i : slots) s->m_energies[i] = -0.5f;
}

TEST(ParticleEmissionTest, FreeSlotsAreReusedBeforeTheArraysGrow) {
  ZymPtr<XBasicEmitter> p = MakeBasic(10);
  p->SetColourChange(kColourChangeStatic);
  InitEmitter(p.Get(), 0.0f);
  BasicEmitterState* s = State(p);
  XParticleSet* pSet = p->GetParticleSet();
  CommonEmitNewParticles(p.Get(), s, 5);
  ASSERT_EQ(s->m_nHighestUsedSlot, 4);

  // Slot 1 lies below the highest slot in use, so removing it leaves a hole: its size becomes 0,
  // which marks it free, and the arrays stay at five entries.
  Kill(s, {1});
  RemoveDeadParticles(p.Get(), s);
  EXPECT_EQ(s->m_nLiveCount, 4);
  EXPECT_EQ(s->m_nFreeSlotHint, 1);
  EXPECT_EQ(pSet->GetPositionSize()[1].w, 0.0f);
  EXPECT_EQ(Count(pSet->GetPositionSize()), 5u);

  CommonEmitNewParticles(p.Get(), s, 1);
  EXPECT_GT(pSet->GetPositionSize()[1].w, 0.0f);
  EXPECT_EQ(s->m_nHighestUsedSlot, 4);
  // Five live particles fill slots 0 to 4 again, so there is no hole left to hint at and the hint
  // returns to -1.
  EXPECT_EQ(s->m_nFreeSlotHint, -1);

  // Two holes: the hinted one first, then the search finds the other.
  s->m_energies[1] = 100.0f;
  Kill(s, {0, 2});
  RemoveDeadParticles(p.Get(), s);
  // One pass frees both slots, and the hint keeps the higher of them.
  EXPECT_EQ(s->m_nFreeSlotHint, 2);
  // With their energies positive again, the two slots can be told from live ones only by their
  // size of 0. The search must therefore go by size, or it would miss slot 0.
  s->m_energies[0] = s->m_energies[2] = 100.0f;
  CommonEmitNewParticles(p.Get(), s, 1);
  EXPECT_GT(pSet->GetPositionSize()[2].w, 0.0f);
  // After filling the hinted slot, the emission looks for the next hole itself and leaves it as
  // the new hint.
  EXPECT_EQ(s->m_nFreeSlotHint, 0);
  CommonEmitNewParticles(p.Get(), s, 1);
  EXPECT_GT(pSet->GetPositionSize()[0].w, 0.0f);
  EXPECT_EQ(s->m_nFreeSlotHint, -1);
  EXPECT_EQ(s->m_nHighestUsedSlot, 4);
  // No hole is left, so this particle goes to slot 5 and the arrays grow by one entry.
  CommonEmitNewParticles(p.Get(), s, 1);
  EXPECT_EQ(s->m_nHighestUsedSlot, 5);
  EXPECT_EQ(s->m_nLiveCount, 6);
  EXPECT_EQ(Count(pSet->GetPositionSize()), 6u);
  EXPECT_EQ(pSet->GetColor().GetCount(), 6u);
  EXPECT_EQ(pSet->GetParticleCount(), 6u);
}

TEST(ParticleEmissionTest, RemovingTheHighestParticleShrinksTheArrays) {
  ZymPtr<XBasicEmitter> p = MakeBasic(10);
  // Colour change, several frames and rotation are switched on so that the optional arrays are in
  // use and must shrink along with the positions.
  p->SetColourChange(kColourChangeSingleStage);
  p->SetNumFrames(4);
  p->SetRotationDirection(kRotationDirectionAny);
  InitEmitter(p.Get(), 0.0f);
  BasicEmitterState* s = State(p);
  XParticleSet* pSet = p->GetParticleSet();
  CommonEmitNewParticles(p.Get(), s, 5);
  // Holes below live slot 4 do not shorten the arrays.
  Kill(s, {2, 3});
  RemoveDeadParticles(p.Get(), s);
  EXPECT_EQ(Count(pSet->GetPositionSize()), 5u);
  EXPECT_EQ(s->m_nFreeSlotHint, 3);

  // Once slot 4 goes, the highest used slot falls past the holes at 3 and 2 down to 1. The hint
  // must be cleared too, since slot 3 now lies beyond the end of the arrays.
  Kill(s, {4});
  RemoveDeadParticles(p.Get(), s);
  EXPECT_EQ(s->m_nHighestUsedSlot, 1);
  EXPECT_EQ(s->m_nLiveCount, 2);
  EXPECT_EQ(s->m_nFreeSlotHint, -1);
  EXPECT_EQ(Count(pSet->GetPositionSize()), 2u);
  EXPECT_EQ(pSet->GetAlpha().GetCount(), 2u);
  EXPECT_EQ(pSet->GetColor().GetCount(), 2u);
  EXPECT_EQ(pSet->GetFrame().GetCount(), 2u);
  EXPECT_EQ(pSet->GetRotation().GetCount(), 2u);

  // A dead slot is removed once.
  RemoveDeadParticles(p.Get(), s);
  EXPECT_EQ(s->m_nLiveCount, 2);
  Kill(s, {0, 1});
  RemoveDeadParticles(p.Get(), s);
  // With nothing alive the highest slot is back at -1, as after a start, and the arrays are empty.
  EXPECT_EQ(s->m_nHighestUsedSlot, -1);
  EXPECT_EQ(s->m_nLiveCount, 0);
  EXPECT_EQ(Count(pSet->GetPositionSize()), 0u);
  EXPECT_EQ(pSet->GetParticleCount(), 0u);
}

// Draws of one basic point particle, in order: energy, spread, the two
// direction draws, speed, size, rotation, frame. Checked against the
// reference generator.
TEST(ParticleEmissionTest, BirthValuesDrawInOrder) {
  const uint32_t seed = 4242;
  ZymPtr<XBasicEmitter> p = MakeBasic(4);
  p->SetEnergyDeviation(0.5f);
  p->SetInitialSpeedDeviation(2.0f);
  p->SetInitialSizeDeviation(0.25f);
  p->SetRotationDirection(kRotationDirectionClockwise);
  p->SetMinRotationRate(90.0f);
  p->SetMaxRotationRate(180.0f);
  p->SetNumFrames(8);
  p->SetRandomStartFrame(true);
  const XColor4f colour = {0.25f, 0.5f, 0.75f, 1.0f};
  p->SetInitialColour(&colour);
  p->SetColourChange(kColourChangeTwoStage);
  InitEmitter(p.Get(), 0.0f);
  // Seeded after the start and directly before the emission, so that the first draw of the seed is
  // the particle's energy.
  init_mm(seed);
  CommonEmitNewParticles(p.Get(), State(p), 1);

  // One draw for each value: 0 is energy, 1 to 3 spread and direction, 4 speed, 5 size, 6 rotation
  // and 7 the frame. An added, dropped or reordered draw shifts the values after it.
  const std::vector<uint32_t> d = ReferenceDraws(seed, 8);
  BasicEmitterState* s = State(p);
  XParticleSet* pSet = p->GetParticleSet();
  EXPECT_FLOAT_EQ(s->m_energies[0], 100.0f + 0.5f * ReferenceR(d[0]));
  // Spread 0: straight up, whatever the direction draws d[1..3].
  const float speed = 5.0f + 2.0f * ReferenceR(d[4]);
  EXPECT_NEAR(s->m_velocities[0].x, 0.0f, 1e-6f);
  EXPECT_NEAR(s->m_velocities[0].y, speed, std::fabs(speed) * 1e-4f);
  EXPECT_NEAR(s->m_velocities[0].z, 0.0f, 1e-6f);
  const float size = 1.0f + 0.25f * ReferenceR(d[5]);
  EXPECT_FLOAT_EQ(pSet->GetPositionSize()[0].w, size);
  EXPECT_FLOAT_EQ(s->m_birthSizes[0], size);
  // The factor is pi/180. The limits are set in degrees and the rate is stored in radians, here
  // between about 1.57 and 3.14.
  const float rate = ((180.0f - 90.0f) * ReferenceP(d[6]) + 90.0f) * 0.017453292f;
  EXPECT_FLOAT_EQ(s->m_rotationRates[0], rate);
  // The first rotation angle is the rate itself, with no draw of its own.
  EXPECT_FLOAT_EQ(pSet->GetRotation()[0], rate);
  EXPECT_FLOAT_EQ(pSet->GetFrame()[0], ReferenceP(d[7]) * 8.0f);
  EXPECT_EQ(pSet->GetColor()[0].b, 0.75f);
  // Alpha comes from the initial alpha of 0.5 set in MakeBasic, not from the last component of the
  // colour, which is 1.
  EXPECT_EQ(pSet->GetAlpha()[0], 0.5f);
  EXPECT_EQ(pSet->GetPositionSize()[0].x, 0.0f);
}

TEST(ParticleEmissionTest, SpreadAnglesShapeTheDirections) {
  struct Case {
    float minAngle, maxAngle, lowestY, highestY;
    bool bNeedsNegative;
  };
  // The upper limit decides how far directions may tip: 180 reaches the horizontal and 360 also
  // points down. A lower limit of 90 keeps them off the vertical, so y ends near 0.8165 instead of
  // 1.
  const Case cases[] = {{0.0f, 0.0f, 1.0f, 1.0f, false},
                        {0.0f, 180.0f, 0.0f, 1.0f, false},
                        {0.0f, 360.0f, -1.0f, 1.0f, true},
                        {90.0f, 180.0f, 0.0f, 0.8165f, false}};
  for (const Case& c : cases) {
    ZymPtr<XBasicEmitter> p = MakeBasic(400);
    p->SetInitialSpeed(1.0f);
    p->SetMinSpreadAngle(c.minAngle);
    p->SetMaxSpreadAngle(c.maxAngle);
    InitEmitter(p.Get(), 0.0f);
    init_mm(17);
    CommonEmitNewParticles(p.Get(), State(p), 400);
    bool bNegative = false;
    float highestX = 0.0f;
    for (const XVector4& v : State(p)->m_velocities) {
      // With a speed of 1 the velocity is the direction itself, so its squared length must be 1.
      EXPECT_NEAR(v.x * v.x + v.y * v.y + v.z * v.z, 1.0f, 1e-3f);
      EXPECT_GE(v.y, c.lowestY - 1e-3f) << c.maxAngle;
      EXPECT_LE(v.y, c.highestY + 1e-3f) << c.maxAngle;
      // The threshold lies well beyond the tolerance of 1e-3, so a horizontal direction rounded
      // slightly below zero does not count as pointing down.
      bNegative |= v.y < -0.1f;
      highestX = std::fmax(highestX, std::fabs(v.x));
    }
    EXPECT_EQ(bNegative, c.bNeedsNegative) << c.maxAngle;
    if (c.maxAngle > 0.0f) {
      EXPECT_GT(highestX, 0.5f) << "directions spread sideways";
    }
  }
}

TEST(ParticleEmissionTest, WorldSpaceTurnsVelocityAndPlacesTheBirth) {
  ZymPtr<XBasicEmitter> p = MakeBasic(4);
  p->SetEmitterUsesWorldSpace(true);
  // A quarter turn about z: +Y goes to -X.
  XMatrix43 m = XMatrix43::Identity;
  // The second row is the image of +Y, here (-1, 0, 0), so the speed of 5 along +Y becomes -5
  // along x. The fourth row is the translation that the birth position must equal.
  m.m11 = 0.0f;
  m.m12 = 1.0f;
  m.m21 = -1.0f;
  m.m22 = 0.0f;
  m.m41 = 10.0f;
  m.m42 = 20.0f;
  m.m43 = 30.0f;
  p->SetEmitterXForm(&m);
  // The drift lies along the axis of the turn, so turning it changes nothing and z must come out
  // as exactly 2.
  const XVector3 drift = {0.0f, 0.0f, 2.0f};
  p->SetLinearVelocity(&drift);
  InitEmitter(p.Get(), 0.0f);
  CommonEmitNewParticles(p.Get(), State(p), 1);
  const XVector4& v = State(p)->m_velocities[0];
  EXPECT_NEAR(v.x, -5.0f, 1e-3f);
  EXPECT_NEAR(v.y, 0.0f, 1e-6f);
  EXPECT_EQ(v.z, 2.0f);
  const XCoord4f& pos = p->GetParticleSet()->GetPositionSize()[0];
  EXPECT_EQ(pos.x, 10.0f);
  EXPECT_EQ(pos.y, 20.0f);
  EXPECT_EQ(pos.z, 30.0f);

  // A recurring drift is not added at birth.
  p->SetRecurringLinearVelocityUpdate(true);
  // The restart empties the slots, so slot 0 read below belongs to a particle born under the new
  // setting.
  InitEmitter(p.Get(), 0.0f);
  CommonEmitNewParticles(p.Get(), State(p), 1);
  EXPECT_EQ(State(p)->m_velocities[0].z, 0.0f);
}

TEST(ParticleEmissionTest, BirthShapes) {
  for (EmitterShape shape : {kEmitterShapeDisc, kEmitterShapeSphere, kEmitterShapeCylinder}) {
    ZymPtr<XBasicEmitter> p = MakeBasic(300);
    p->SetEmitterShape(shape);
    p->SetMinEmitterRadius(2.0f);
    p->SetMaxEmitterRadius(5.0f);
    p->SetCylinderEmitterMinHeight(1.0f);
    p->SetCylinderEmitterMaxHeight(3.0f);
    // The full spread lets sphere births, which follow the particle's direction, fall on either
    // side of the emitter.
    p->SetMaxSpreadAngle(360.0f);
    InitEmitter(p.Get(), 0.0f);
    init_mm(5);
    CommonEmitNewParticles(p.Get(), State(p), 300);
    const XCoord4f* pPos = p->GetParticleSet()->GetPositionSize().GetData();
    bool bAbove = false, bBelow = false;
    for (uint32_t i = 0; i < 300; ++i) {
      const XCoord4f& q = pPos[i];
      const float planar = std::sqrt(q.x * q.x + q.z * q.z);
      const float full = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
      EXPECT_EQ(q.w, 1.0f);
      switch (shape) {
        case kEmitterShapeDisc:
          EXPECT_EQ(q.y, 0.0f);
          EXPECT_GE(planar, 2.0f - 2e-3f);
          EXPECT_LE(planar, 5.0f + 2e-3f);
          break;
        case kEmitterShapeSphere: {
          EXPECT_GE(full, 2.0f - 2e-3f);
          EXPECT_LE(full, 5.0f + 2e-3f);
          // Born along the particle's own direction.
          const XVector4& v = State(p)->m_velocities[i];
          // The dot product divided by both lengths, the distance from the centre and the speed of
          // 5 from MakeBasic, is the cosine of the angle between offset and velocity; 1 means
          // parallel.
          EXPECT_NEAR((q.x * v.x + q.y * v.y + q.z * v.z) / (full * 5.0f), 1.0f, 1e-3f);
          break;
        }
        default:
          EXPECT_GE(planar, 2.0f - 2e-3f);
          EXPECT_LE(planar, 5.0f + 2e-3f);
          // The heights 1 to 3 apply on both sides of the emitter, so the absolute value is
          // checked here and each side must occur at least once over the 300 births.
          EXPECT_GE(std::fabs(q.y), 1.0f);
          EXPECT_LE(std::fabs(q.y), 3.0f);
          bAbove |= q.y > 0.0f;
          bBelow |= q.y < 0.0f;
          break;
      }
    }
    if (shape == kEmitterShapeCylinder) {
      EXPECT_TRUE(bAbove && bBelow) << "two bands";
    }
  }
}

TEST(ParticleEmissionTest, SphereAgainstNegativeSpeedBornOpposite) {
  ZymPtr<XBasicEmitter> p = MakeBasic(20);
  p->SetEmitterShape(kEmitterShapeSphere);
  p->SetMaxEmitterRadius(3.0f);
  // Only the velocity takes the sign of the speed. The offset follows the direction before the
  // speed is applied.
  p->SetInitialSpeed(-4.0f);
  InitEmitter(p.Get(), 0.0f);
  CommonEmitNewParticles(p.Get(), State(p), 20);
  for (uint32_t i = 0; i < 20; ++i) {
    // Velocity points down (negative speed along +Y); the birth offset up.
    EXPECT_LT(State(p)->m_velocities[i].y, 0.0f);
    EXPECT_GE(p->GetParticleSet()->GetPositionSize()[i].y, 0.0f);
  }
}

TEST(ParticleEmissionTest, RotationAtBirth) {
  struct Case {
    RotationDirection direction;
    float lowest, highest;
  };
  const float k = 0.017453292f;
  const Case cases[] = {{kRotationDirectionClockwise, 30.0f * k, 60.0f * k},
                        {kRotationDirectionCounterClockwise, -60.0f * k, -30.0f * k},
                        {kRotationDirectionAny, -60.0f * k, 60.0f * k},
                        {kRotationDirectionStatic, -60.0f * k, 60.0f * k}};
  for (const Case& c : cases) {
    ZymPtr<XBasicEmitter> p = MakeBasic(200);
    p->SetRotationDirection(c.direction);
    p->SetMinRotationRate(30.0f);
    p->SetMaxRotationRate(60.0f);
    InitEmitter(p.Get(), 0.0f);
    CommonEmitNewParticles(p.Get(), State(p), 200);
    bool bPositive = false, bNegative = false;
    for (uint32_t i = 0; i < 200; ++i) {
      const float rate = State(p)->m_rotationRates[i];
      EXPECT_GE(rate, c.lowest - 1e-6f) << c.direction;
      EXPECT_LE(rate, c.highest + 1e-6f) << c.direction;
      // The lower limit holds for the magnitude: even where both signs are allowed, no rate falls
      // between -30 and 30 degrees.
      EXPECT_GE(std::fabs(rate), 30.0f * k - 1e-6f);
      EXPECT_EQ(p->GetParticleSet()->GetRotation()[i], rate);
      bPositive |= rate > 0.0f;
      bNegative |= rate < 0.0f;
    }
    // Relies on the order of the enum: the one-way directions must sort below
    // kRotationDirectionAny, or they would be expected to give both signs.
    if (c.direction >= kRotationDirectionAny) {
      EXPECT_TRUE(bPositive && bNegative) << c.direction;
    }
  }
  // Equal limits still spin: the upper one is raised by 0.001 degrees.
  ZymPtr<XBasicEmitter> p = MakeBasic(1);
  p->SetRotationDirection(kRotationDirectionClockwise);
  p->SetMinRotationRate(10.0f);
  p->SetMaxRotationRate(10.0f);
  InitEmitter(p.Get(), 0.0f);
  CommonEmitNewParticles(p.Get(), State(p), 1);
  EXPECT_GE(State(p)->m_rotationRates[0], 10.0f * k);
  EXPECT_LE(State(p)->m_rotationRates[0], 10.001f * k);
}

TEST(ParticleEmissionTest, RandomStartFrameStaysBelowTheFrameCount) {
  ZymPtr<XBasicEmitter> p = MakeBasic(500);
  p->SetNumFrames(3);
  p->SetRandomStartFrame(true);
  InitEmitter(p.Get(), 0.0f);
  CommonEmitNewParticles(p.Get(), State(p), 500);
  XParticleSet* pSet = p->GetParticleSet();
  float highest = 0.0f;
  for (uint32_t i = 0; i < 500; ++i) {
    EXPECT_LT(pSet->GetFrame()[i], 3.0f);
    EXPECT_GE(pSet->GetFrame()[i], 0.0f);
    highest = std::fmax(highest, pSet->GetFrame()[i]);
    EXPECT_LT(pSet->GetParticleFrame(i, 3), 3u);
  }
  // A highest value above 2 shows that the last of the three frames is reached as well.
  EXPECT_GT(highest, 2.0f);

  // A draw of exactly 1 would name frame 3: the generator is set up to give
  // the largest draw next.
  InitEmitter(p.Get(), 0.0f);
  init_mm(0);
  // Make the next frame draw (the fifth draw of a particle: energy, spread,
  // two direction draws, speed, size, frame; the size draw is the sixth)
  // come out as 2^24 - 1.
  const int32_t first = rgiState.m_nIndex[0] + 6, second = rgiState.m_nIndex[1] + 6;
  // Picks one word so that its sum with the other is 0x3FFFFFC0, which is 2^24 - 1 times 64. The
  // subtraction is unsigned and may wrap; the sum still comes out right.
  rgiState.m_nWords[first % 55] = 0x3FFFFFC0u - rgiState.m_nWords[second % 55];
  // A rotation would take a draw of its own before the frame and move the prepared value to the
  // wrong place.
  ASSERT_EQ(p->GetRotationDirection(), kRotationDirectionNone);
  CommonEmitNewParticles(p.Get(), State(p), 1);
  // Three times the largest draw would land on 3; the result must be held at the last frame, 2.
  EXPECT_EQ(pSet->GetFrame()[0], 2.0f);

  // Without a random start the birth frame is 0.
  p->SetRandomStartFrame(false);
  InitEmitter(p.Get(), 0.0f);
  CommonEmitNewParticles(p.Get(), State(p), 4);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(pSet->GetFrame()[i], 0.0f);
}

// Trails: with MaxParticleGap 3, a move of 10 lays 3 particles 3.33 apart,
// the first at the old position; a move of 2 lays none until the emitter has
// moved 3 in all; a jump of 2000 lays none and the trail continues from the
// new position.
TEST(ParticleEmissionTest, TrailsFollowTheDistanceTravelled) {
  ZymPtr<XMissileTrailEmitter> p(ZymCreate<XMissileTrailEmitter>());
  GiveParticleSet(p);
  p->SetActive(true);
  p->SetMaxParticles(50);
  p->SetLifeSpan(-1.0f);
  p->SetInitialEnergy(100.0f);
  p->SetInitialSize(1.0f);
  p->SetMaxParticleGap(3.0f);
  p->SetRotationDirection(kRotationDirectionNone);
  XMatrix43 m = XMatrix43::Identity;
  m.m41 = 1.0f;
  m.m42 = 2.0f;
  p->SetEmitterXForm(&m);
  InitEmitter(p.Get(), 0.0f);
  auto* s = static_cast<MissileTrailEmitterState*>(GetEmitterState(p));
  // The test sets no rate, yet 10000 is read after the start. How many particles a trail lays
  // depends on distance, not on this number.
  EXPECT_EQ(p->GetRate(), 10000.0f);
  EXPECT_EQ(s->m_LastTrailPosition.x, 1.0f);
  // A trail keeps the rotation rate array even without rotation, which is the extra word in its
  // memory requirement.
  EXPECT_EQ(s->m_rotationRates.size(), 50u);
  XParticleSet* pSet = p->GetParticleSet();
  // Changes x and keeps the rest of the transform, so y stays 2. The requested count of 999 has no
  // effect on a trail, since the first move lays three.
  auto moveTo = [&](float x) {
    XMatrix43 n = p->GetEmitterXForm();
    n.m41 = x;
    p->SetEmitterXForm(&n);
    EmitNewParticles(p.Get(), s, 999);
  };

  moveTo(11.0f);
  ASSERT_EQ(s->m_nLiveCount, 3);
  EXPECT_FLOAT_EQ(pSet->GetPositionSize()[0].x, 1.0f);
  // A distance of 10 over a gap of 3 gives 3.33, truncated to three steps. The steps are then
  // stretched to 10/3 each, so they fill the whole move evenly.
  EXPECT_FLOAT_EQ(pSet->GetPositionSize()[1].x, 1.0f + 10.0f / 3.0f);
  EXPECT_FLOAT_EQ(pSet->GetPositionSize()[2].x, 1.0f + 20.0f / 3.0f);
  EXPECT_EQ(pSet->GetPositionSize()[2].y, 2.0f);
  EXPECT_EQ(p->GetEmitterXForm().m41, 11.0f) << "the transform is restored";
  EXPECT_EQ(s->m_LastTrailPosition.x, 11.0f);

  moveTo(13.0f);
  EXPECT_EQ(s->m_nLiveCount, 3);
  // The last position stays behind when nothing is laid, so short moves add up: at x = 14 the
  // distance from 11 is 3 and one particle appears, at 11.
  EXPECT_EQ(s->m_LastTrailPosition.x, 11.0f);
  moveTo(14.0f);
  ASSERT_EQ(s->m_nLiveCount, 4);
  EXPECT_FLOAT_EQ(pSet->GetPositionSize()[3].x, 11.0f);

  moveTo(2014.0f);
  EXPECT_EQ(s->m_nLiveCount, 4);
  EXPECT_EQ(s->m_LastTrailPosition.x, 2014.0f);
  moveTo(2017.0f);
  ASSERT_EQ(s->m_nLiveCount, 5);
  EXPECT_FLOAT_EQ(pSet->GetPositionSize()[4].x, 2014.0f);
}

// A gap so small that the step count cannot be counted down in a float:
// the trail stops laying particles once the emitter is full.
TEST(ParticleEmissionTest, TrailWithATinyGapStopsWhenFull) {
  ZymPtr<XMissileTrailEmitter> p(ZymCreate<XMissileTrailEmitter>());
  GiveParticleSet(p);
  p->SetMaxParticles(5);
  p->SetInitialSize(1.0f);
  p->SetInitialEnergy(1.0f);
  // A move of 10 makes about 1e31 steps, and taking 1 from a float of that size leaves it
  // unchanged. The loop can end only because the emitter fills up.
  p->SetMaxParticleGap(1e-30f);
  XMatrix43 m = XMatrix43::Identity;
  m.m41 = 1.0f;
  p->SetEmitterXForm(&m);
  InitEmitter(p.Get(), 0.0f);
  auto* s = static_cast<MissileTrailEmitterState*>(GetEmitterState(p));
  m.m41 = 11.0f;
  p->SetEmitterXForm(&m);
  EmitNewParticles(p.Get(), s, 0);
  EXPECT_EQ(s->m_nLiveCount, 5);
  // Stopping early must still bring the last position up to the emitter and restore the transform,
  // as a complete walk does.
  EXPECT_EQ(s->m_LastTrailPosition.x, 11.0f);
  EXPECT_EQ(p->GetEmitterXForm().m41, 11.0f);
  // Full already: nothing more, and no endless walk.
  m.m41 = 21.0f;
  p->SetEmitterXForm(&m);
  EmitNewParticles(p.Get(), s, 0);
  EXPECT_EQ(s->m_nLiveCount, 5);
  EXPECT_EQ(s->m_LastTrailPosition.x, 21.0f);
  // With no capacity at all.
  p->SetMaxParticles(0);
  InitEmitter(p.Get(), 0.0f);
  // The start has made a new state, so the pointer is fetched again before it is used.
  s = static_cast<MissileTrailEmitterState*>(GetEmitterState(p));
  m.m41 = 31.0f;
  p->SetEmitterXForm(&m);
  EmitNewParticles(p.Get(), s, 0);
  EXPECT_EQ(s->m_nLiveCount, 0);
  EXPECT_EQ(s->m_LastTrailPosition.x, 31.0f);
}

TEST(ParticleEmissionTest, TrailFromTheOriginStartsAtTheFirstMove) {
  ZymPtr<XMissileTrailEmitter> p(ZymCreate<XMissileTrailEmitter>());
  GiveParticleSet(p);
  p->SetMaxParticles(10);
  p->SetInitialSize(1.0f);
  p->SetMaxParticleGap(1.0f);
  p->SetRandomParticleOffset(0.5f);
  InitEmitter(p.Get(), 0.0f);
  auto* s = static_cast<MissileTrailEmitterState*>(GetEmitterState(p));
  XMatrix43 n = XMatrix43::Identity;
  n.m43 = 5.0f;
  p->SetEmitterXForm(&n);
  EmitNewParticles(p.Get(), s, 0);
  // A last position at the origin is taken as not yet placed: the first move lays nothing and just
  // records z = 5. Otherwise a trail would be drawn from the origin to wherever the emitter first
  // appears.
  EXPECT_EQ(s->m_nLiveCount, 0);
  EXPECT_EQ(s->m_LastTrailPosition.z, 5.0f);
  n.m43 = 7.0f;
  p->SetEmitterXForm(&n);
  EmitNewParticles(p.Get(), s, 0);
  // From 5 to 7 with a gap of 1 makes two steps, at z = 5 and z = 6 before the random offset.
  ASSERT_EQ(s->m_nLiveCount, 2);
  // The random offset moves each particle by at most 0.5 per axis.
  for (uint32_t i = 0; i < 2; ++i) {
    const XCoord4f& q = p->GetParticleSet()->GetPositionSize()[i];
    EXPECT_LE(std::fabs(q.x), 0.5f);
    EXPECT_LE(std::fabs(q.z - (5.0f + (float)i)), 0.5f);
  }
}

TEST(ParticleEmissionTest, SnowIsBornAroundTheEmitterAndDrifts) {
  ZymPtr<XSnowEmitter> p(ZymCreate<XSnowEmitter>());
  GiveParticleSet(p);
  p->SetMaxParticles(100);
  p->SetInitialEnergy(4.0f);
  p->SetEnergyDeviation(1.0f);
  p->SetInitialSize(0.5f);
  p->SetMaxEmitterRadius(8.0f);
  p->SetMaxDisturbAmount(0.75f);
  p->SetInitialSpeed(-2.0f);
  XMatrix43 m = XMatrix43::Identity;
  m.m41 = 100.0f;
  m.m42 = 50.0f;
  p->SetEmitterXForm(&m);
  InitEmitter(p.Get(), 0.0f);
  auto* s = static_cast<SnowEmitterState*>(GetEmitterState(p));
  EXPECT_EQ(s->m_fSnowMaxRadius, 8.0f);
  // Snow is left out of the particle byte count; a basic emitter reports its bytes even when no
  // service exists.
  EXPECT_EQ(s->m_nAccountedBytes, 0);
  init_mm(41);
  CommonEmitNewParticles(p.Get(), s, 100);
  // The direction comes from the fast sine and cosine, each within 1.1881e-3
  // of the true value: the point may lie that much further out.
  const float reach = 8.0f * (1.0f + 1.1881e-3f * 1.4143f) + 1e-4f;
  for (uint32_t i = 0; i < 100; ++i) {
    const XCoord4f& q = p->GetParticleSet()->GetPositionSize()[i];
    EXPECT_EQ(q.y, 50.0f);
    EXPECT_LE(std::hypot(q.x - 100.0f, q.z), reach);
    EXPECT_LE(std::fabs(s->m_velocities[i].x), 0.75f + 1e-6f);
    EXPECT_LE(std::fabs(s->m_velocities[i].z), 0.75f + 1e-6f);
    EXPECT_NEAR(s->m_velocities[i].y, -2.0f, 1e-3f);
    // The energy at the last disturbance starts as the birth energy, so the particle begins with
    // no energy spent since then.
    EXPECT_EQ(s->m_lastDisturbEnergies[i], s->m_energies[i]);
    EXPECT_GE(s->m_energies[i], 3.0f);
    EXPECT_LE(s->m_energies[i], 5.0f + 1e-5f);
  }
}

// A size deviation that reaches below zero never gives a live particle the
// size 0 that marks a free slot: every dead particle is still removed.
TEST(ParticleEmissionTest, BirthSizesStayAboveZero) {
  ZymPtr<XBasicEmitter> p = MakeBasic(200);
  p->SetInitialSize(0.0f);
  // Around an initial size of 0, a deviation of 0.5 would take many sizes to zero or below if they
  // were not limited.
  p->SetInitialSizeDeviation(0.5f);
  InitEmitter(p.Get(), 0.0f);
  BasicEmitterState* s = State(p);
  CommonEmitNewParticles(p.Get(), s, 200);
  for (uint32_t i = 0; i < 200; ++i) {
    EXPECT_GT(p->GetParticleSet()->GetPositionSize()[i].w, 0.0f);
    EXPECT_EQ(s->m_birthSizes[i], p->GetParticleSet()->GetPositionSize()[i].w);
    s->m_energies[i] = 0.0f;
  }
  // A particle born with size 0 would look like a free slot and be passed over here, and the live
  // count would never return to 0.
  RemoveDeadParticles(p.Get(), s);
  EXPECT_EQ(s->m_nLiveCount, 0);
  EXPECT_EQ(s->m_nHighestUsedSlot, -1);
}

TEST(ParticleEmissionTest, MemoryRequirement) {
  struct Case {
    RotationDirection rotation;
    ColourChange colour;
    uint32_t frames;
    float sizeDeviation;
    uint32_t basicBytes, trailBytes;
  };
  // Bytes for one particle. Basic starts at 40 and adds 8 for rotation, 16 for colour, 4 for more
  // than one frame and 4 for a size deviation: 40 + 8 + 16 + 4 + 4 = 72. A trail starts at 44
  // because it holds the rotation rate anyway, so rotation adds just 4 and the last row is 72 as
  // well.
  const Case cases[] = {
      {kRotationDirectionNone, kColourChangeNone, 0, 0.0f, 40, 44},
      {kRotationDirectionAny, kColourChangeNone, 0, 0.0f, 48, 48},
      {kRotationDirectionNone, kColourChangeTwoStage, 1, 0.0f, 56, 60},
      {kRotationDirectionNone, kColourChangeNone, 2, 0.0f, 44, 48},
      {kRotationDirectionNone, kColourChangeNone, 0, 0.5f, 44, 48},
      {kRotationDirectionStatic, kColourChangeStatic, 16, 0.5f, 72, 72},
  };
  for (const Case& c : cases) {
    ZymPtr<XBasicEmitter> b(ZymCreate<XBasicEmitter>());
    ZymPtr<XMissileTrailEmitter> t(ZymCreate<XMissileTrailEmitter>());
    b->SetMaxParticles(10);
    t->SetMaxParticles(10);
    b->SetRotationDirection(c.rotation);
    t->SetRotationDirection(c.rotation);
    b->SetColourChange(c.colour);
    t->SetColourChange(c.colour);
    b->SetNumFrames(c.frames);
    t->SetNumFrames(c.frames);
    b->SetInitialSizeDeviation(c.sizeDeviation);
    t->SetInitialSizeDeviation(c.sizeDeviation);
    EXPECT_EQ(GetParticleMemoryRequirement(b.Get()), c.basicBytes * 10);
    EXPECT_EQ(GetParticleMemoryRequirement(t.Get()), c.trailBytes * 10);
  }
  // Secondary and death definitions add their entity words.
  ZymPtr<XBasicEmitter> b(ZymCreate<XBasicEmitter>());
  // With one particle the requirement equals the bytes per particle: 40, then 44 with a secondary
  // emitter and 48 with a death emitter too.
  b->SetMaxParticles(1);
  ZymPtr<XBasicEmitter> pSecondary(ZymCreate<XBasicEmitter>());
  b->SetSecondaryEmitter(static_cast<XContainer*>(pSecondary.Get()));
  EXPECT_EQ(GetParticleMemoryRequirement(b.Get()), 44u);
  b->SetDeathEmitter(static_cast<XContainer*>(pSecondary.Get()));
  EXPECT_EQ(GetParticleMemoryRequirement(b.Get()), 48u);
}

// Two emitters whose total stays at exactly 1048576 bytes both get their
// particles; one byte more and the second runs with MaxParticles 0, logged.
TEST(ParticleEmissionTest, BudgetSplitBetweenEmitters) {
  // The service is reachable through GetInstance while this pointer holds it. Releasing it at the
  // end matters to the following test, which expects no instance.
  ZymPtr<ParticleService> pService(ZymCreate<ParticleService>());
  ASSERT_EQ(ParticleService::GetInstance(), pService.Get());
  // 64 bytes per particle: rotation, colour, and the basic rotation word.
  auto make = [](const char* pName) {
    ZymPtr<XBasicEmitter> p = MakeBasic(8192);
    p->SetName(pName);
    p->SetRotationDirection(kRotationDirectionAny);
    p->SetColourChange(kColourChangeStatic);
    return p;
  };
  for (uint32_t extra : {0u, 1u}) {
    // Bytes already in use before either emitter starts. With 0 the two halves of 524288 meet the
    // limit of 1048576 exactly; with 1 the second would reach 1048577.
    pService->m_nParticleBytes = extra;
    ZymPtr<XBasicEmitter> a = make("First");
    ZymPtr<XBasicEmitter> b = make("Second");
    // 8192 particles of 64 bytes, made of 40 basic, 8 for rotation and 16 for colour.
    ASSERT_EQ(GetParticleMemoryRequirement(a.Get()), 524288u);
    std::string log;
    testing::internal::CaptureStdout();
    InitEmitter(a.Get(), 0.0f);
    // The entity adds each started emitter's bytes to the total.
    pService->m_nParticleBytes += (uint32_t)State(a)->m_nAccountedBytes;
    InitEmitter(b.Get(), 0.0f);
    pService->m_nParticleBytes += (uint32_t)State(b)->m_nAccountedBytes;
    log = WithoutStamps(testing::internal::GetCapturedStdout());
    EXPECT_EQ(a->GetMaxParticles(), 8192u);
    EXPECT_EQ(State(a)->m_nAccountedBytes, 524288);
    if (extra == 0) {
      EXPECT_EQ(b->GetMaxParticles(), 8192u);
      EXPECT_EQ(State(b)->m_nAccountedBytes, 524288);
      EXPECT_EQ(pService->m_nParticleBytes, 1048576u);
      EXPECT_EQ(log.find("FAILED"), std::string::npos) << log;
    } else {
      // A refusal is all or nothing: the second emitter is not cut down to the particles that
      // would still fit, and the zero is written into its own definition.
      EXPECT_EQ(b->GetMaxParticles(), 0u);
      EXPECT_EQ(State(b)->m_nAccountedBytes, 0);
      EXPECT_EQ(State(b)->m_velocities.size(), 0u);
      EXPECT_EQ(pService->m_nParticleBytes, 524289u);
      EXPECT_NE(log.find("Emitter Second FAILED to alloc 524288 bytes.\r\n"), std::string::npos) << log;
      EXPECT_EQ(log.find("First FAILED"), std::string::npos) << log;
      // It runs, with no particle.
      CommonEmitNewParticles(b.Get(), State(b), 5);
      EXPECT_EQ(State(b)->m_nLiveCount, 0);
    }
  }
  // The bytes were added by hand and no entity gives them back, so the total is cleared here.
  pService->m_nParticleBytes = 0;
}

TEST(ParticleEmissionTest, WithoutTheServiceThereIsNoBudget) {
  ASSERT_EQ(ParticleService::GetInstance(), nullptr);
  ZymPtr<XBasicEmitter> p = MakeBasic(30000);
  InitEmitter(p.Get(), 0.0f);
  EXPECT_EQ(p->GetMaxParticles(), 30000u);
  // 30000 particles of 40 bytes exceed the limit of 1048576, yet the capacity stays, and the bytes
  // are still recorded in the state.
  EXPECT_EQ(State(p)->m_nAccountedBytes, 1200000);
}

TEST(ParticleEmissionTest, FastInverseSquareRoot) {
  // The inputs span fourteen powers of ten and lie on both sides of 1. The bound is relative to
  // the exact value, since the results run from 1000 down to 0.0001.
  for (float s : {1e-6f, 0.01f, 0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 100.0f, 12345.0f, 1e8f}) {
    const double exact = 1.0 / std::sqrt((double)s);
    EXPECT_NEAR(ParticleInvSqrt(s), exact, exact * 1e-4) << s;
  }
}

}  // namespace
