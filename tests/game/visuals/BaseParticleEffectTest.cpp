// Particle effects played through the engine's particle service: emitters
// made per slot of a named effect, switched on as their delays pass on the
// game clock, burnt out and released, placed with their depth steps, turned,
// blown and sized, and rebuilt from the 201-byte snapshot record.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "VisualsTestSupport.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskDeathMessage.h"
#include "XSPx/ParticleService.h"
#include "XSPx/XBasicEmitter.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseParticleEffect.h"
#include "visuals/ParticleMan.h"

namespace {

// Emits for 50 ms; particles live 100 ms.
std::string EmitterXml(const char* pName) {
  ZymPtr<XBasicEmitter> p(ZymCreate<XBasicEmitter>());
  p->SetName(XString(pName));
  p->SetGraphicalResource(XString("Spark"));
  p->SetRate(100.0f);
  p->SetMaxParticles(16);
  p->SetLifeSpan(0.05f);
  p->SetInitialEnergy(0.1f);
  // Known starting values for the size test: an emitter whose override is not taken still reports
  // size 1 and final size factor 2.
  p->SetInitialSize(1.0f);
  p->SetFinalSizeFactor(2.0f);
  p->SetInitialAlpha(1.0f);
  p->SetFinalSpeedFactor(1.0f);
  return vistest::XmlArchive(p.Get());
}

// Fixture with two effects on disk: Burst has emitters in slots 0 and 1, the second 0.25 s late,
// and Late has a single one after 0.1 s. The effect looks its data up by name through the manager
// and its emitters run in the particle service, so both are set up before it.
class BaseParticleEffectTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    vistest::VisualsFixture::SetUp();
    LoadParticleResource("Spark");
    const std::string dir = vistest::MapCommonFolder() + "/Particles/";
    // An effect goes by its file name without the extension, so Burst.txt is asked for as "Burst".
    // The files are written before the manager is initialized, since the effects are looked up
    // through it.
    vistest::WriteFile(dir + "ParticleList.txt", "Burst.txt\r\nLate.txt\r\n");
    vistest::WriteFile(dir + "Burst.txt", "File = Flash.xml\r\nDelay = 0\r\nFile = Smoke.xml\r\nDelay = 0.25\r\n");
    vistest::WriteFile(dir + "Late.txt", "File = Flash.xml\r\nDelay = 0.1\r\n");
    vistest::WriteFile(dir + "Flash.xml", EmitterXml("Flash"));
    vistest::WriteFile(dir + "Smoke.xml", EmitterXml("Smoke"));
    m_pMan = ZymCreate<ParticleMan>();
    vistest::Logged([&] { m_pMan->Initialize(); });
    m_pService = ZymCreate<ParticleService>();
    TaskBirthMessage birth(7);
    ASSERT_EQ(ZYM_OK, m_pService->HandleMessage(&birth));
    m_pEffect = ZymCreate<BaseParticleEffect>();
    m_pEffect->Initialize();
  }
  void TearDown() override {
    // Teardown runs backwards: the effect lets go of its emitters first, then the service gets one
    // more frame before its death message, and the manager goes last.
    if (m_pEffect) m_pEffect->CleanUp();
    m_pEffect = nullptr;
    if (m_pService) {
      m_pService->DeltaUpdate(16);
      TaskDeathMessage death;
      m_pService->HandleMessage(&death);
    }
    m_pService = nullptr;
    m_pMan = nullptr;
    vistest::VisualsFixture::TearDown();
  }
  // A logic step of the effect at the time, then a frame of the particles.
  void Step(uint32_t time) {
    // The effect goes first, so an emitter it switches on takes part in the same frame. The frame
    // is 16 ms long however far the given time has jumped.
    m_pEffect->LogicUpdate(time);
    m_pService->DeltaUpdate(16);
  }
  bool On(uint32_t slot) {
    // A slot without an emitter counts as off, so this can be asked after a release too.
    XEmitterEntity* p = m_pEffect->GetEmitter(slot);
    return p && p->IsEmitterActive();
  }

  ZymPtr<ParticleMan> m_pMan;
  ZymPtr<ParticleService> m_pService;
  ZymPtr<BaseParticleEffect> m_pEffect;
};

TEST_F(BaseParticleEffectTest, DelaysRunOnTheGameClockUntilEverythingBurnsOut) {
  EXPECT_EQ(BaseParticleEffect::kFlagReleaseWhenDone | BaseParticleEffect::kFlagInitialised, m_pEffect->GetFlags());
  // Kept out of the snapshots peers compare.
  EXPECT_EQ(TaskObject::kSnapshotKind1, m_pEffect->GetSnapshotMask());
  m_pEffect->InitialiseEffect("Burst");
  ASSERT_NE(nullptr, m_pEffect->GetEffectData());
  // This step gives the effect its clock before the emitters are made. The delays count from it:
  // 10000 + 0 for slot 0 and 10000 + 250 for slot 1.
  m_pEffect->LogicUpdate(10000);
  m_pEffect->CreateEmitters(true, false);
  ASSERT_NE(nullptr, m_pEffect->GetEmitter(0));
  ASSERT_NE(nullptr, m_pEffect->GetEmitter(1));
  EXPECT_EQ(nullptr, m_pEffect->GetEmitter(2));
  EXPECT_EQ(10000u, m_pEffect->GetStartTime(0));
  EXPECT_EQ(10250u, m_pEffect->GetStartTime(1));
  // Making the emitters switches none of them on, not even the one with delay 0; that takes the
  // next logic step.
  EXPECT_FALSE(m_pEffect->AnyEmittersActive());

  uint32_t time = 10000;
  Step(time);
  EXPECT_TRUE(On(0));
  EXPECT_FALSE(On(1));
  bool bSecondOn = false;
  uint32_t secondAt = 0;
  // The limit of 12000 ends the loop even if the effect never finishes, and the check on the time
  // below then fails.
  while (time < 12000) {
    time += 16;
    Step(time);
    if (!bSecondOn && On(1)) {
      bSecondOn = true;
      secondAt = time;
    }
    // Finished only once both are off without particles.
    if (!(m_pEffect->GetFlags() & BaseParticleEffect::kFlagStarted)) break;
  }
  // Steps fall on 10000 + 16n. The 15th, at 10240, is still short of 10250, so the 16th, at 10256,
  // is the first to switch slot 1 on.
  EXPECT_EQ(10256u, secondAt);
  EXPECT_GT(time, 10256u);
  EXPECT_LT(time, 12000u);
  EXPECT_FALSE(m_pEffect->GetFlags() & BaseParticleEffect::kFlagStarted);
  // Released: no emitters until they are made again.
  EXPECT_FALSE(m_pEffect->GetFlags() & BaseParticleEffect::kFlagCreated);
  EXPECT_EQ(nullptr, m_pEffect->GetEmitter(0));
  // Starting a released effect does not bring its emitters back, so nothing becomes active.
  m_pEffect->StartParticles();
  Step(time + 16);
  EXPECT_FALSE(m_pEffect->AnyEmittersActive());
}

TEST_F(BaseParticleEffectTest, NothingIsActiveBeforeTheFirstDelay) {
  m_pEffect->InitialiseEffect("Late");
  m_pEffect->LogicUpdate(500);
  m_pEffect->CreateEmitters(true, false);
  // The start lies at 500 + 100 = 600. Steps at 516 and 532 come too early, and the one at exactly
  // 600 already counts as due.
  Step(516);
  Step(532);
  EXPECT_FALSE(m_pEffect->AnyEmittersActive());
  EXPECT_EQ(600u, m_pEffect->GetStartTime(0));
  Step(600);
  EXPECT_TRUE(m_pEffect->AnyEmittersActive());

  // An unknown effect makes nothing.
  ZymPtr<BaseParticleEffect> pUnknown(ZymCreate<BaseParticleEffect>());
  pUnknown->Initialize();
  pUnknown->InitialiseEffect("Nope");
  EXPECT_EQ(nullptr, pUnknown->GetEffectData());
  pUnknown->CreateEmitters(true, false);
  EXPECT_EQ(nullptr, pUnknown->GetEmitter(0));
  pUnknown->LogicUpdate(100);
  EXPECT_FALSE(pUnknown->GetFlags() & BaseParticleEffect::kFlagStarted);
}

TEST_F(BaseParticleEffectTest, PlacingTurningWindAndSizes) {
  m_pEffect->InitialiseEffect("Burst");
  m_pEffect->CreateEmitters(true, false);
  m_pEffect->SetPosition(XVector3{1.0f, 2.0f, 3.0f});
  // A tiny initial size of 0.00001 is not taken and the emitter keeps its 1, while an end factor
  // of 0.00002 does replace the 2.
  m_pEffect->SetInitialSizeOverride(0, 0.00001f);
  m_pEffect->SetEndSizeFactorOverride(0, 0.00002f);
  m_pEffect->SetInitialSizeOverride(1, 4.0f);
  // Burst has no slot 10; the call must leave the two real emitters as they are.
  m_pEffect->SetInitialSizeOverride(10, 9.0f);
  const XVector3 wind{0.5f, 0.0f, 0.0f};
  m_pEffect->SetWindVector(wind);
  // The wind reaches the emitters at once, whereas the sizes are read only after the logic step
  // below.
  EXPECT_EQ(0.5f, m_pEffect->GetEmitter(1)->GetEmitter()->GetWindVector().x);
  XMatrix3 turn = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  m_pEffect->SetOrientationMatrix(turn);
  EXPECT_TRUE(m_pEffect->GetFlags() & BaseParticleEffect::kFlagMatrix);
  // The orientation set last wins: angles clear the matrix flag that the call before raised.
  m_pEffect->SetOrientation(XVector3{0.0f, 0.0f, 1.5f});
  EXPECT_FALSE(m_pEffect->GetFlags() & BaseParticleEffect::kFlagMatrix);
  m_pEffect->LogicUpdate(1);
  XParticleEmitter* p0 = m_pEffect->GetEmitter(0)->GetEmitter();
  XParticleEmitter* p1 = m_pEffect->GetEmitter(1)->GetEmitter();
  EXPECT_EQ(1.0f, p0->GetInitialSize());
  EXPECT_EQ(0.00002f, p0->GetFinalSizeFactor());
  EXPECT_EQ(4.0f, p1->GetInitialSize());
  EXPECT_EQ(2.0f, p1->GetFinalSizeFactor());
  EXPECT_EQ(1.5f, m_pEffect->GetEmitter(1)->GetOrientation().z);
  // Emitters in local space are placed through their drawing instance.
  EXPECT_EQ(3.0f, m_pEffect->GetEmitter(0)->GetInstance()->GetPosition().z);
  // Each slot lies 0.1 deeper than the one before, here 3 + 1 * 0.1, while y stays the same.
  EXPECT_FLOAT_EQ(3.1f, m_pEffect->GetEmitter(1)->GetInstance()->GetPosition().z);
  EXPECT_EQ(2.0f, m_pEffect->GetEmitter(1)->GetInstance()->GetPosition().y);
}

TEST_F(BaseParticleEffectTest, SnapshotRecordAndRestoreAfterStop) {
  m_pEffect->InitialiseEffect("Burst");
  m_pEffect->LogicUpdate(2000);
  m_pEffect->CreateEmitters(true, false);
  m_pEffect->SetPosition(XVector3{5.0f, 6.0f, 7.0f});
  Step(2000);
  // Stopped before the record is taken, so it describes an effect that has its emitters but is not
  // running.
  m_pEffect->StopParticles();
  std::vector<uint8_t> b(m_pEffect->GetDataSize());
  ASSERT_EQ(201u, b.size());
  SnapshotWriter out(b.data(), (uint32_t)b.size());
  EXPECT_EQ(201u, m_pEffect->SnapshotTo(out));
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
  };
  EXPECT_EQ(0u, u32(0));
  EXPECT_EQ(0u, u32(4));
  EXPECT_EQ(2000u, u32(40));
  float f;
  std::memcpy(&f, &b[44], 4);
  EXPECT_EQ(5.0f, f);
  std::memcpy(&f, &b[68], 4);
  EXPECT_EQ(1.0f, f);
  // The started flag is absent because of the stop; the created flag is what makes the restore
  // build emitters again.
  const uint32_t flags = BaseParticleEffect::kFlagBound | BaseParticleEffect::kFlagCreated |
                         BaseParticleEffect::kFlagReleaseWhenDone | BaseParticleEffect::kFlagInitialised;
  EXPECT_EQ(flags, u32(196));
  EXPECT_EQ(0, b[200]);

  // Started again, then restored: fresh emitters, switched off.
  m_pEffect->StartParticles();
  Step(2016);
  XEmitterEntity* pOld = m_pEffect->GetEmitter(0);
  // The first reader only checks the record and the second applies it, so a refused record never
  // changes the effect.
  SnapshotReader check(b.data(), (uint32_t)b.size(), false);
  m_pEffect->RestoreFrom(check);
  ASSERT_FALSE(check.IsFailed());
  SnapshotReader apply(b.data(), (uint32_t)b.size(), true);
  EXPECT_EQ(201u, m_pEffect->RestoreFrom(apply));
  m_pEffect->PostRestoreSnapshot();
  // A restore does not reuse the emitters: the old one is marked to die and a new one takes its
  // slot, placed from the recorded position.
  EXPECT_TRUE(pOld->m_bKill);
  ASSERT_NE(nullptr, m_pEffect->GetEmitter(0));
  EXPECT_NE(pOld, m_pEffect->GetEmitter(0));
  EXPECT_FALSE(On(0));
  EXPECT_FALSE(On(1));
  EXPECT_EQ(flags, m_pEffect->GetFlags());
  EXPECT_EQ(5.0f, m_pEffect->GetEmitter(0)->GetInstance()->GetPosition().x);

  // Flags the entity never sets are refused.
  b[199] = 1;
  // Byte 199 is the highest of the four flag bytes starting at 196, so the 1 sets bit 24.
  SnapshotReader bad(b.data(), (uint32_t)b.size(), false);
  m_pEffect->RestoreFrom(bad);
  EXPECT_TRUE(bad.IsFailed());
}

}  // namespace
