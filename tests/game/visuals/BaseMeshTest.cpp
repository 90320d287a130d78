// The animated mesh entity over real mesh instances of the resource manager:
// naming and creating the instance with its base pose, the clip timing of
// the 16 ms logic steps (ending, looping, holding, restarting), the clock
// selector, the snapshot record byte by byte and the restores that create
// or destroy the instance.
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "VisualsTestSupport.h"
#include "XSAnim/IXAnimInstance.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

namespace {

using vistest::Clip;

// "Walk" 1 s, "Base" 2 s, "Breathe" 0.5 s, "Spin" 0.1 s, "Still" 0 s.
// Their indices are the library's (it sorts its clips), looked up by name.
const std::vector<Clip> kClips = {{"Walk", 1.0f}, {"Base", 2.0f}, {"Breathe", 0.5f}, {"Spin", 0.1f}, {"Still", 0.0f}};

class BaseMeshTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    vistest::VisualsFixture::SetUp();
    LoadMesh("Plob", kClips);
    m_pEntity = ZymCreate<BaseMesh>();
    m_pEntity->Initialize();
    // The clip indices, from an instance of the resource.
    ZymPtr<BaseMesh> pProbe(ZymCreate<BaseMesh>());
    pProbe->Initialize();
    pProbe->InitialiseMesh("Plob");
    pProbe->CreateMesh(BaseMesh::kOwnScene);
    ASSERT_TRUE(pProbe->m_pMesh);
    uint32_t* indices[] = {&kWalk, &kBase, &kBreathe, &kSpin, &kStill};
    for (size_t i = 0; i < kClips.size(); ++i) {
      int32_t id = pProbe->GetAnimID(kClips[i].name.c_str());
      ASSERT_GE(id, 0) << kClips[i].name;
      *indices[i] = (uint32_t)id;
    }
  }
  void TearDown() override {
    m_pEntity = nullptr;
    vistest::VisualsFixture::TearDown();
  }
  // The entity named "Plob" with its instance, created at game time start.
  void Create(uint32_t start = 1000) {
    m_pTaskMan->m_uGameClock = start;
    m_pEntity->InitialiseMesh("Plob");
    m_pEntity->CreateMesh(BaseMesh::kOwnScene);
    ASSERT_TRUE(m_pEntity->m_pMesh);
  }
  const AnimInstanceClipState& State(uint32_t clip) {
    return m_pEntity->m_pMesh->GetAnimInstance()->GetClipState(clip);
  }
  // Logic steps of 16 ms on the game clock; the time of the last.
  uint32_t Steps(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      m_pTaskMan->m_uGameClock += 16;
      m_pEntity->LogicUpdate(m_pTaskMan->m_uGameClock);
    }
    return m_pTaskMan->m_uGameClock;
  }

  ZymPtr<BaseMesh> m_pEntity;
  uint32_t kWalk = 0, kBase = 0, kBreathe = 0, kSpin = 0, kStill = 0;
};

TEST_F(BaseMeshTest, CreatedInstanceStandsInItsBasePose) {
  m_pEntity->SetOverallScale(3.0f);  // lost: InitialiseMesh resets it
  m_pEntity->InitialiseMesh("Plob");
  EXPECT_EQ(BaseMesh::kMeshNamed, m_pEntity->GetMeshState());
  EXPECT_TRUE(m_pEntity->IsSuspended());
  EXPECT_EQ(BaseMesh::kBaseUnknown, m_pEntity->GetBaseAnim());
  // Before CreateMesh: no clips, nothing plays.
  EXPECT_EQ(-1, m_pEntity->GetAnimID("Walk"));
  m_pEntity->PlayAnim(kWalk, 1.0f, false, false, 0.0f, false);
  EXPECT_EQ(BaseMesh::kNoAnim, m_pEntity->GetCurrentAnim());

  m_pEntity->SetOverallScale(2.0f);
  m_pTaskMan->m_uGameClock = 5000;
  m_pTaskMan->m_uStepClock = 9000;
  m_pEntity->CreateMesh(BaseMesh::kOwnScene);
  ASSERT_TRUE(m_pEntity->m_pMesh);
  EXPECT_EQ(BaseMesh::kMeshNamed | BaseMesh::kMeshCreated, m_pEntity->GetMeshState());
  EXPECT_FALSE(m_pEntity->IsSuspended());
  EXPECT_EQ(5000u, m_pEntity->GetLastUpdateTime());
  EXPECT_EQ(2.0f, m_pEntity->m_pMesh->GetScale().x);
  EXPECT_EQ(2.0f, m_pEntity->m_pMesh->GetScale().z);
  EXPECT_EQ(3, m_pEntity->m_pMesh->GetSceneIndex());
  // "Breathe" wins over "Base", posed still at 0 with full weight.
  EXPECT_EQ((int32_t)kBreathe, m_pEntity->GetBaseAnim());
  EXPECT_EQ(1.0f, State(kBreathe).m_fWeight);
  EXPECT_EQ(0.0f, State(kBreathe).m_fOffset);
  EXPECT_EQ(0.0f, State(kBreathe).m_fScale);
  EXPECT_EQ(0.0f, State(kBase).m_fWeight);
  EXPECT_EQ((int32_t)kSpin, m_pEntity->GetAnimID("Spin"));
  EXPECT_EQ(-1, m_pEntity->GetAnimID("Run"));
  EXPECT_FLOAT_EQ(2.0f, m_pEntity->GetAnimLength(kBase));
  // A second CreateMesh keeps the instance.
  XMeshInstance* pFirst = m_pEntity->m_pMesh.Get();
  m_pEntity->CreateMesh(5);
  EXPECT_EQ(pFirst, m_pEntity->m_pMesh.Get());
  // No locator of the name: the instance's position.
  m_pEntity->m_pMesh->SetPosition(XVector3{4.0f, 5.0f, 6.0f}, false);
  XVector3 at = m_pEntity->GetLocatorPosition(XString("Hand"));
  EXPECT_EQ(4.0f, at.x);
  EXPECT_EQ(6.0f, at.z);
  // A node of the model: the x and y of its placement, z 0.
  at = m_pEntity->GetLocatorPosition(XString("Body"));
  EXPECT_EQ(4.0f, at.x);
  EXPECT_EQ(5.0f, at.y);
  EXPECT_EQ(0.0f, at.z);
  // Without paper clips there is no paper shader.
  EXPECT_EQ(nullptr, m_pEntity->GetPaperShader());

  m_pEntity->DestroyMesh();
  EXPECT_FALSE(m_pEntity->m_pMesh);
  EXPECT_EQ(BaseMesh::kMeshNamed, m_pEntity->GetMeshState());
  EXPECT_TRUE(m_pEntity->IsSuspended());
}

TEST_F(BaseMeshTest, BasePoseFallsBackToBaseThenToNone) {
  LoadMesh("Rock", {{"Base", 1.0f}, {"Roll", 1.0f}});
  LoadMesh("Stone", {{"Roll", 1.0f}});
  LoadMesh("Bare", {});
  struct Case {
    const char* pName;
    int32_t base;
  };
  for (const Case& c : {Case{"Rock", 0}, Case{"Stone", BaseMesh::kBaseNone}, Case{"Bare", BaseMesh::kBaseNone}}) {
    SCOPED_TRACE(c.pName);
    m_pEntity->InitialiseMesh(c.pName);
    m_pEntity->CreateMesh(BaseMesh::kOwnScene);
    ASSERT_TRUE(m_pEntity->m_pMesh);
    EXPECT_EQ(c.base, m_pEntity->GetBaseAnim());
    // A mesh without clips steps and plays nothing.
    m_pEntity->PlayAnim(0, 1.0f, true, false, 0.0f, false);
    m_pEntity->LogicUpdate(2000);
    m_pEntity->StopAnim(true);
  }
}

TEST_F(BaseMeshTest, MissingResourceLeavesNoInstanceAndLongNamesAreCut) {
  m_pEntity->InitialiseMesh("Nothing");
  std::string log = vistest::Logged([&] { m_pEntity->CreateMesh(BaseMesh::kOwnScene); });
  EXPECT_NE(std::string::npos, log.find("BaseMesh: no mesh instance of \"Nothing\"")) << log;
  EXPECT_FALSE(m_pEntity->m_pMesh);
  EXPECT_EQ(BaseMesh::kMeshNamed, m_pEntity->GetMeshState());
  EXPECT_TRUE(m_pEntity->IsSuspended());
  EXPECT_EQ(16, m_pEntity->LogicUpdate(100));

  const std::string longName(80, 'x');
  m_pEntity->InitialiseMesh(longName.c_str());
  EXPECT_EQ(std::string(63, 'x'), m_pEntity->GetName());
}

TEST_F(BaseMeshTest, OneSecondClipEndsOnThe63rdStepAndLosesItsWeightOnTheNext) {
  Create();
  m_pEntity->PlayAnim(kWalk, 1.0f, false, true, 0.0f, false);
  EXPECT_EQ((int32_t)kWalk, m_pEntity->GetCurrentAnim());
  EXPECT_FLOAT_EQ(1.0f, m_pEntity->GetCurrentAnimLength());
  // Not posed until the next step.
  EXPECT_EQ(0.0f, State(kWalk).m_fWeight);
  Steps(62);
  EXPECT_EQ((int32_t)kWalk, m_pEntity->GetCurrentAnim());
  EXPECT_NEAR(0.992f, State(kWalk).m_fOffset, 1e-4f);
  EXPECT_EQ(1.0f, State(kWalk).m_fWeight);
  Steps(1);
  // Posed at its last instant, and over.
  EXPECT_EQ(1.0f, State(kWalk).m_fOffset);
  EXPECT_EQ(1.0f, State(kWalk).m_fWeight);
  EXPECT_EQ(BaseMesh::kNoAnim, m_pEntity->GetCurrentAnim());
  EXPECT_EQ((int32_t)kWalk, m_pEntity->GetPreviousAnim());
  EXPECT_EQ(0.0f, m_pEntity->GetAnimSpeed());
  // The base pose is knocked out meanwhile; the next step clears the clip
  // and restarts the base (restore-base flag).
  m_pEntity->m_pMesh->SetAnimWeight(kBreathe, 0.25f);
  Steps(1);
  EXPECT_EQ(0.0f, State(kWalk).m_fWeight);
  EXPECT_EQ(BaseMesh::kNoAnim, m_pEntity->GetPreviousAnim());
  EXPECT_EQ(1.0f, State(kBreathe).m_fWeight);
}

TEST_F(BaseMeshTest, LoopingWrapsAsOftenAsNeededAndReportsOnce) {
  Create();
  m_pEntity->PlayAnim(kSpin, 1.0f, true, false, 0.0f, false);
  // 0.35 s at once: three lengths of 0.1 s.
  m_pTaskMan->m_uGameClock += 350;
  m_pEntity->LogicUpdate(m_pTaskMan->m_uGameClock);
  EXPECT_NEAR(0.05f, m_pEntity->GetAnimTime(), 1e-5f);
  EXPECT_NEAR(0.05f, State(kSpin).m_fOffset, 1e-5f);
  EXPECT_TRUE(m_pEntity->HasLooped());
  EXPECT_FALSE(m_pEntity->HasLooped());
  EXPECT_EQ((int32_t)kSpin, m_pEntity->GetCurrentAnim());

  // Not looping: HasLooped answers false and keeps the flag.
  m_pEntity->PlayAnim(kWalk, 2.0f, false, false, 0.0f, false);
  EXPECT_FALSE(m_pEntity->HasLooped());

  // A looping clip of length 0 holds at its start.
  m_pEntity->PlayAnim(kStill, 1.0f, true, false, 0.0f, false);
  Steps(3);
  EXPECT_EQ(0.0f, m_pEntity->GetAnimTime());
  EXPECT_EQ((int32_t)kStill, m_pEntity->GetCurrentAnim());
}

TEST_F(BaseMeshTest, RestartingTheCurrentClipNeverClearsItsWeight) {
  Create();
  m_pEntity->PlayAnim(kWalk, 1.0f, false, false, 0.0f, false);
  Steps(10);
  m_pEntity->PlayAnim(kWalk, 1.0f, false, false, 0.5f, false);
  EXPECT_EQ((int32_t)kWalk, m_pEntity->GetPreviousAnim());
  Steps(1);
  EXPECT_EQ(1.0f, State(kWalk).m_fWeight);
  EXPECT_NEAR(0.516f, State(kWalk).m_fOffset, 1e-5f);

  // Another clip: the old one loses its weight at the next step.
  m_pEntity->PlayAnim(kBase, 1.0f, true, false, 0.0f, false);
  Steps(1);
  EXPECT_EQ(0.0f, State(kWalk).m_fWeight);
  EXPECT_EQ(1.0f, State(kBase).m_fWeight);
}

TEST_F(BaseMeshTest, FreezingStoppingAndClocks) {
  Create();
  m_pEntity->PlayAnim(kBase, 1.0f, false, false, 0.0f, false);
  m_pEntity->SetAnimTime(0.75f, true);
  Steps(5);
  EXPECT_EQ(0.75f, State(kBase).m_fOffset);
  EXPECT_FLOAT_EQ(1.25f, m_pEntity->GetAnimTimeLeft());

  // A clock that does not pass the last update time advances nothing.
  m_pEntity->PlayAnim(kBase, 1.0f, false, false, 0.5f, false);
  const uint32_t last = m_pEntity->GetLastUpdateTime();
  m_pEntity->LogicUpdate(last - 100);
  EXPECT_EQ(0.5f, m_pEntity->GetAnimTime());

  // ... but that clock value becomes the last update time. The step clock
  // is then measured from it: 300 ms.
  EXPECT_EQ(last - 100, m_pEntity->GetLastUpdateTime());
  m_pEntity->m_bUseStepClock = 1;
  m_pTaskMan->m_uStepClock = last + 200;
  m_pEntity->LogicUpdate(last + 16);
  EXPECT_NEAR(0.8f, m_pEntity->GetAnimTime(), 1e-5f);
  EXPECT_EQ(last + 200, m_pEntity->GetLastUpdateTime());

  // Stopping without the base: the clip stays posed until the next step.
  m_pEntity->StopAnim(false);
  EXPECT_EQ(1.0f, State(kBase).m_fWeight);
  m_pTaskMan->m_uStepClock += 16;
  m_pEntity->LogicUpdate(0);
  EXPECT_EQ(0.0f, State(kBase).m_fWeight);
}

// Reads the record's little-endian fields.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}
float F32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t u = U32(b, at);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

std::vector<uint8_t> Snapshot(BaseMesh* p) {
  std::vector<uint8_t> bytes(p->GetDataSize());
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  EXPECT_EQ(bytes.size(), p->SnapshotTo(out));
  EXPECT_FALSE(out.IsOverflowed());
  return bytes;
}

// The two passes of a restore around the pre- and post-restore calls; false
// when the check pass refuses the record.
bool Restore(BaseMesh* p, const std::vector<uint8_t>& bytes) {
  SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
  p->RestoreFrom(check);
  if (check.IsFailed()) return false;
  p->PreRestoreSnapshot();
  SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
  EXPECT_EQ(bytes.size(), p->RestoreFrom(apply));
  p->PostRestoreSnapshot();
  return true;
}

TEST_F(BaseMeshTest, SnapshotRecordLiesAtItsOffsets) {
  Create(2000);
  m_pEntity->SetOverallScale(1.5f);
  m_pEntity->PlayAnim(kSpin, 0.5f, true, true, 0.25f, false);
  m_pEntity->m_bUseStepClock = 1;
  std::vector<uint8_t> b = Snapshot(m_pEntity.Get());
  ASSERT_EQ(105u, b.size());
  EXPECT_EQ(3u, U32(b, 0));
  EXPECT_EQ(3u, U32(b, 4));
  EXPECT_EQ(kSpin, U32(b, 8));
  EXPECT_EQ(0.25f, F32(b, 12));
  EXPECT_EQ(0.5f, F32(b, 16));
  EXPECT_FLOAT_EQ(0.1f, F32(b, 20));
  EXPECT_EQ(2000u, U32(b, 24));
  EXPECT_EQ(0, b[28]);
  EXPECT_EQ(1, b[29]);
  EXPECT_EQ("Plob", std::string(reinterpret_cast<const char*>(&b[30])));
  for (size_t i = 34; i < 94; ++i) ASSERT_EQ(0, b[i]) << i;
  EXPECT_EQ(0xCD, b[94]);
  EXPECT_EQ(0xCD, b[95]);
  EXPECT_EQ(kBreathe, U32(b, 96));
  EXPECT_EQ(1.5f, F32(b, 100));
  EXPECT_EQ(0, b[104]);

  // Values the entity never writes are refused by the check pass.
  struct Bad {
    size_t at;
    uint8_t value;
  };
  for (Bad bad : {Bad{0, 4}, Bad{4, 8}, Bad{11, 0x80}, Bad{28, 2}, Bad{93, 'x'}, Bad{99, 0x80}}) {
    std::vector<uint8_t> corrupt = b;
    corrupt[bad.at] = bad.value;
    EXPECT_FALSE(Restore(m_pEntity.Get(), corrupt)) << "byte " << bad.at;
  }
  // A short record fails too.
  std::vector<uint8_t> shortRecord(b.begin(), b.end() - 1);
  EXPECT_FALSE(Restore(m_pEntity.Get(), shortRecord));
  EXPECT_EQ((int32_t)kSpin, m_pEntity->GetCurrentAnim());
}

TEST_F(BaseMeshTest, RestoresCreateAndDestroyTheInstance) {
  m_pEntity->InitialiseMesh("Plob");
  std::vector<uint8_t> before = Snapshot(m_pEntity.Get());
  m_pEntity->CreateMesh(7);
  m_pEntity->PlayAnim(kWalk, 1.0f, false, false, 0.0f, false);
  Steps(3);
  std::vector<uint8_t> after = Snapshot(m_pEntity.Get());

  // Back to before CreateMesh: the instance goes and the task sleeps.
  ASSERT_TRUE(Restore(m_pEntity.Get(), before));
  EXPECT_FALSE(m_pEntity->m_pMesh);
  EXPECT_EQ(BaseMesh::kMeshNamed, m_pEntity->GetMeshState());
  EXPECT_TRUE(m_pEntity->IsSuspended());

  // Forward again: made anew in the resource's own scene, playing Walk.
  ASSERT_TRUE(Restore(m_pEntity.Get(), after));
  ASSERT_TRUE(m_pEntity->m_pMesh);
  EXPECT_EQ(3, m_pEntity->m_pMesh->GetSceneIndex());
  EXPECT_EQ(BaseMesh::kMeshNamed | BaseMesh::kMeshCreated, m_pEntity->GetMeshState());
  EXPECT_FALSE(m_pEntity->IsSuspended());
  EXPECT_EQ((int32_t)kWalk, m_pEntity->GetCurrentAnim());
  EXPECT_NEAR(0.048f, m_pEntity->GetAnimTime(), 1e-5f);

  // Both sides with an instance: it stays, and the clip that played before
  // the restore is the previous one.
  XMeshInstance* pInstance = m_pEntity->m_pMesh.Get();
  m_pEntity->PlayAnim(kSpin, 1.0f, true, false, 0.0f, false);
  ASSERT_TRUE(Restore(m_pEntity.Get(), after));
  EXPECT_EQ(pInstance, m_pEntity->m_pMesh.Get());
  EXPECT_EQ((int32_t)kSpin, m_pEntity->GetPreviousAnim());
  EXPECT_EQ(std::vector<uint8_t>(after), Snapshot(m_pEntity.Get()));
}

}  // namespace
