// Particle emitter definitions from outside: the input is loaded as a
// binary object archive from memory, and a definition of a kind that live
// emitters run is started and run for a few updates the way the emitter
// entity runs it: emission, ageing, motion, the size, alpha, colour, frame
// and rotation updates its settings choose, and the removal of dead
// particles. A definition that loads must never stop at an assertion.
//
// With the environment variable ZYM_PARTICLEEMITTER_SEEDS set to a folder,
// the program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XSUnit.h"
#include "XSAnim/XSAnimUnit.h"
#include "XSPx/BasicEmitterState.h"
#include "XSPx/MissileTrailEmitterState.h"
#include "XSPx/ParticleEmission.h"
#include "XSPx/ParticleUpdate.h"
#include "XSPx/SnowEmitterState.h"
#include "XSPx/XBasicEmitter.h"
#include "XSPx/XMissileTrailEmitter.h"
#include "XSPx/XSPxUnit.h"
#include "XSPx/XSnowEmitter.h"
#include "Xrm/XrmUnit.h"

namespace ParticleEmitterFuzz {

namespace {

// One archive for each emitter kind that Run has a branch for, so the corpus starts with an input
// for every branch.
Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  {
    ZymPtr<XBasicEmitter> p(ZymCreate<XBasicEmitter>());
    p->SetName("Sparks");
    p->SetActive(true);
    p->SetMaxParticles(40);
    p->SetRate(200.0f);
    p->SetInitialEnergy(1.0f);
    p->SetInitialSize(0.5f);
    // The smallest birth size is 0.5 - 0.25 = 0.25, well above 0.01, so LimitDeviation leaves this
    // seed's deviation as it is.
    p->SetInitialSizeDeviation(0.25f);
    p->SetInitialSpeed(3.0f);
    p->SetMaxSpreadAngle(180.0f);
    p->SetEmitterShape(kEmitterShapeCylinder);
    p->SetMaxEmitterRadius(2.0f);
    p->SetCylinderEmitterMaxHeight(1.0f);
    // This and the fade, colour, frame and rotation settings below are picked so that Appearance
    // takes its two-stage size, fade-in-out, single-stage colour, frame and rotation calls; four
    // frames pass its test for at least two.
    p->SetSizeChange(kSizeChangeTwoStage);
    p->SetFirstSizeChangeStart(1.0f);
    p->SetFirstSizeChangeEnd(0.5f);
    p->SetSecondSizeChangeStart(0.4f);
    p->SetSecondSizeChangeEnd(0.0f);
    p->SetFadeMode(kFadeModeFadeInOut);
    p->SetColourChange(kColourChangeSingleStage);
    p->SetNumFrames(4);
    p->SetAnimationFrameRate(8.0f);
    p->SetRotationDirection(kRotationDirectionAny);
    p->SetMaxRotationRate(90.0f);
    p->SetFinalSpeedFactor(0.5f);
    p->SetGravity(9.8f);
    seeds.push_back({"basic.moik", Fuzz::Archive(p)});
  }
  {
    ZymPtr<XMissileTrailEmitter> p(ZymCreate<XMissileTrailEmitter>());
    p->SetActive(true);
    p->SetMaxParticles(30);
    p->SetInitialEnergy(2.0f);
    p->SetInitialSize(1.0f);
    // The gap is smaller than the emitter's shortest sideways move in Run (1.5), so each step
    // leaves a stretch of trail longer than one gap.
    p->SetMaxParticleGap(0.5f);
    p->SetRandomParticleOffset(0.1f);
    p->SetFadeMode(kFadeModeFadeOut);
    p->SetFadeOutEnergy(1.0f);
    seeds.push_back({"trail.moik", Fuzz::Archive(p)});
  }
  {
    ZymPtr<XSnowEmitter> p(ZymCreate<XSnowEmitter>());
    p->SetActive(true);
    p->SetMaxParticles(50);
    p->SetRate(100.0f);
    p->SetInitialEnergy(3.0f);
    p->SetInitialSize(0.1f);
    p->SetFadeOutEnergy(0.5f);
    p->SetMaxEmitterRadius(10.0f);
    p->SetMaxDisturbAmount(0.5f);
    p->SetDisturbIntervalEnergy(0.3f);
    seeds.push_back({"snow.moik", Fuzz::Archive(p)});
  }
  return seeds;
}

bool IsA(XContainer* p, const ZymClass* pClass) { return p->GetClass()->IsA(pClass); }

// The updates a basic or missile-trail emitter's settings choose.
template <class Emitter, class State>
void Appearance(Emitter* p, State* s) {
  // Each test compares one setting with one value, so at most one size, one fade and one colour
  // update runs per step, and a setting that matches none leaves that property alone. Snow
  // emitters don't come through here.
  if (p->GetSizeChange() == kSizeChangeSingleStage) UpdateParticleSize(p);
  if (p->GetSizeChange() == kSizeChangeTwoStage) UpdateParticleSizeTwoStage(p, s);
  if (p->GetFadeMode() == kFadeModeFadeIn) UpdateParticleAlphaFadeIn(p);
  if (p->GetFadeMode() == kFadeModeFadeOut) UpdateParticleAlphaFadeOut(p);
  if (p->GetFadeMode() == kFadeModeFadeInOut) UpdateParticleAlphaFadeInOut(p);
  if (p->GetColourChange() == kColourChangeSingleStage) UpdateParticleColourSingleStage(p, s);
  if (p->GetColourChange() == kColourChangeTwoStage) UpdateParticleColourTwoStage(p, s);
  if (p->GetNumFrames() >= 2) UpdateParticleFrame(p, s);
  if (p->GetRotationDirection() != kRotationDirectionNone && p->GetRotationDirection() != kRotationDirectionStatic)
    UpdateParticleRotation(p, s);
}

// Has to come before the updates of a step, which are handed this state. Six steps of 0.25 move
// the clock on by 1.5.
void Step(BaseEmitterState* s, float dt) {
  s->m_fFrameTime = dt;
  s->m_fCurrentTime += dt;
}

// The emitter entity's limit on the birth-size deviation.
void LimitDeviation(XParticleEmitter* p) {
  // Keeps size minus deviation at 0.01 or more: size 0.5 with deviation 0.6 would give -0.1, so
  // the deviation becomes 0.49.
  if (p->GetInitialSize() - p->GetInitialSizeDeviation() < 0.01f)
    p->SetInitialSizeDeviation(p->GetInitialSize() - 0.01f);
}

// The particle set is attached and the deviation limited before InitEmitter in each branch. An
// emitter of none of the three kinds gets the set but is not run.
void Run(XParticleEmitter* pEmitter) {
  // Keep the work per input small.
  if (pEmitter->GetMaxParticles() > 2000) pEmitter->SetMaxParticles(2000);
  ZymPtr<XParticleSet> pSet(ZymCreate<XParticleSet>());
  pEmitter->SetParticleSet(pSet);
  LimitDeviation(pEmitter);
  if (IsA(pEmitter, &XBasicEmitter::c_class)) {
    XBasicEmitter* p = static_cast<XBasicEmitter*>(pEmitter);
    InitEmitter(p, 0.0f);
    // The cast relies on the class test of this branch; each emitter kind is paired with its own
    // state type.
    BasicEmitterState* s = static_cast<BasicEmitterState*>(GetEmitterState(p));
    for (int k = 0; k < 6; ++k) {
      Step(s, 0.25f);
      UpdateParticleEnergy(p);
      UpdateParticlePositionVelocity(p, s);
      Appearance(p, s);
      RemoveDeadParticles(p, s);
      // Emission comes last, so new particles are first aged and moved in the next step. The last
      // argument grows 1, 8, 15, 22, 29, 36.
      EmitNewParticles(p, s, 1 + (unsigned)k * 7);
    }
  } else if (IsA(pEmitter, &XMissileTrailEmitter::c_class)) {
    XMissileTrailEmitter* p = static_cast<XMissileTrailEmitter*>(pEmitter);
    InitEmitter(p, 0.0f);
    MissileTrailEmitterState* s = static_cast<MissileTrailEmitterState*>(GetEmitterState(p));
    for (int k = 0; k < 6; ++k) {
      Step(s, 0.25f);
      UpdateParticleEnergy(p);
      Appearance(p, s);
      RemoveDeadParticles(p, s);
      // The matrix is read back each time, so the shifts add up: m41 grows by 1.5, 3, 4.5 and so
      // on, 31.5 in all, and m43 falls by 3. The move precedes the emission so that each emission
      // sees a new emitter position.
      XMatrix43 m = p->GetEmitterXForm();
      m.m41 += 1.5f * (float)(k + 1);
      m.m43 -= 0.5f;
      p->SetEmitterXForm(&m);
      EmitNewParticles(p, s, 1);
    }
  } else if (IsA(pEmitter, &XSnowEmitter::c_class)) {
    XSnowEmitter* p = static_cast<XSnowEmitter*>(pEmitter);
    InitEmitter(p, 0.0f);
    SnowEmitterState* s = static_cast<SnowEmitterState*>(GetEmitterState(p));
    for (int k = 0; k < 6; ++k) {
      Step(s, 0.25f);
      UpdateParticleEnergy(p);
      UpdateParticlePositionVelocity(p, s);
      // Size and fade-out updates run whatever the definition's settings are, unlike in the other
      // two branches.
      UpdateParticleSize(p);
      UpdateParticleAlphaFadeOut(p);
      WibbleParticleVelocity(p);
      RemoveDeadParticles(p, s);
      EmitNewParticles(p, s, 1 + (unsigned)k * 5);
    }
  }
  // Whatever ran, the particle set stays drawable.
  (void)pSet->GetParticleCount();
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  XSAnimStartup();
  XrmStartup();
  XSPxStartup();
  // Comes after the unit startups because MakeSeeds, handed over here, creates and archives
  // objects of those units.
  Fuzz::StartEngine(Fuzz::ClassInit::kWhenUsed, "ZYM_PARTICLEEMITTER_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  IXSerializable* pRoot = Fuzz::LoadArchive(pData, size);
  if (!pRoot) return 0;
  // The class is tested before the downcast, since an archive's root can be of another class; such
  // a root is only released.
  if (pRoot->GetClass()->IsA(&XParticleEmitter::c_class))
    Run(static_cast<XParticleEmitter*>(static_cast<XContainer*>(pRoot)));
  // Run only borrows the pointer, so the reference from LoadArchive is given back here on both
  // paths.
  pRoot->Release();
  return 0;
}

}  // namespace ParticleEmitterFuzz

ZYM_FUZZ_TARGET(ParticleEmitter, ParticleEmitterFuzz::TestOneInput, ParticleEmitterFuzz::Initialize);
