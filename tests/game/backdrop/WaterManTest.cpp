// The water manager: the level set at once or moved one unit a step towards
// its target with the rising and falling sounds, the raise's activity, the
// pool of ten splashes, and its snapshot record (written field by field,
// restored only when every value is one the manager could have written).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "backdrop/BaseWater.h"
#include "backdrop/PCLava.h"
#include "backdrop/PCWater.h"
#include "backdrop/WaterMan.h"
#include "data/CommonGameData.h"
#include "game/backdrop/BackdropTestSupport.h"
#include "landscape/ThemeMan.h"
#include "sound/BaseSound.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

using namespace backdroptest;

namespace {

// The manager's record: the levels, the activity, the two flags, the
// reserved bytes and the task's suspended flag.
struct Record {
  // A default record describes water at rest: level and target are equal, and 20 is also the level
  // a manager made by this fixture starts with, so a test changes just the fields it is about.
  float level = 20.0f;
  float target = 20.0f;
  // -1 means that no raise activity is held; the manager goes back to it when a raise ends.
  int32_t activity = -1;
  uint8_t initialised = 1;
  // The reserved bytes take part in the byte-for-byte comparison with the manager's own snapshot,
  // so these defaults must match what it writes there.
  uint8_t reserved0 = 0xCD;
  uint8_t splashActive = 0;
  uint8_t reserved1 = 0xCD;
  uint32_t reserved2 = 0;
  uint8_t suspended = 0;

  std::vector<uint8_t> Bytes() const {
    // 21 is the sum of the fields below in the order they are put: 4 + 4 + 4 for the levels and
    // the handle, 1 + 1 + 1 + 1 for the flags and reserved bytes, then 4 and 1. Another field
    // needs a larger buffer here and a matching manager size.
    std::vector<uint8_t> out(21);
    SnapshotWriter w(out.data(), (uint32_t)out.size());
    w.PutFloat(level);
    w.PutFloat(target);
    w.PutS32(activity);
    w.PutU8(initialised);
    w.PutU8(reserved0);
    w.PutU8(splashActive);
    w.PutU8(reserved1);
    w.PutU32(reserved2);
    w.PutU8(suspended);
    return out;
  }
};

// Adds the splash mesh to the backdrop fixture, with helpers that make a manager as a running task
// and pass its record in and out as bytes. Restoring is also how tests bring about a level and
// target that differ.
class WaterManTest : public BackdropFixture {
 protected:
  void SetUp() override {
    BackdropFixture::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be asked
    // about here before anything is loaded on top of it.
    if (HasFatalFailure()) return;
    // Loaded before a test makes its manager, which looks up the "Go" clip on this mesh and names
    // its pool after it.
    LoadMesh("Splash_England", {{"Idle", 1.0f}, {"Go", 0.5f}}, 9);
  }
  // The pointer is not an owning one: a test that makes several managers kills each through the
  // task manager before making the next, and must not use the pointer after that.
  WaterMan* MakeWater() {
    WaterMan* pWater = ZymCreate<WaterMan>();
    AddTask(pWater);
    return pWater;
  }
  // Restores the record into the manager (both passes); whether it took.
  static bool Restore(WaterMan* pWater, const std::vector<uint8_t>& bytes) {
    // The first pass reads without applying. It must succeed and also end exactly at the last
    // byte, so a record with bytes left over counts as refused just as a short one does, and the
    // applying pass is not reached.
    SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
    pWater->RestoreFrom(check);
    if (check.IsFailed() || check.GetPosition() != bytes.size()) return false;
    SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
    pWater->RestoreFrom(apply);
    return !apply.IsFailed();
  }
  // The buffer is sized by what the manager announces, and the count it reports after writing must
  // agree, so a mismatch between the two fails in whichever test takes a snapshot.
  static std::vector<uint8_t> Snapshot(WaterMan* pWater) {
    std::vector<uint8_t> out(pWater->GetDataSize());
    SnapshotWriter w(out.data(), (uint32_t)out.size());
    EXPECT_EQ(out.size(), pWater->SnapshotTo(w));
    return out;
  }
};

TEST_F(WaterManTest, InitializeTakesTheGameLevelAndMakesSurfaceSoundsAndAnEmptyPool) {
  // Set before the manager is made, because the level is taken over during its initialisation; -12
  // differs from the usual 20, so a fixed starting level would not pass.
  CommonGameData::GetLandRefData()->SetWaterLevel(-12);
  WaterMan* pWater = MakeWater();
  EXPECT_EQ(pWater, WaterMan::c_pTheInstance);
  EXPECT_EQ(-12.0f, pWater->GetWaterLevel());
  EXPECT_EQ(-12.0f, pWater->GetTargetLevel());
  EXPECT_TRUE(pWater->IsInitialised());
  ASSERT_NE(nullptr, pWater->GetRiseSound());
  ASSERT_NE(nullptr, pWater->GetFallSound());
  EXPECT_EQ(WaterMan::kRiseSound, pWater->GetRiseSound()->m_uSoundIndex);
  EXPECT_EQ(WaterMan::kFallSound, pWater->GetFallSound()->m_uSoundIndex);
  EXPECT_EQ(WaterMan::kSoundBank, pWater->GetRiseSound()->m_uBank);
  EXPECT_EQ(0, pWater->GetRiseSound()->m_bLooping);
  // The clip is looked up on a mesh made once; the pool then holds none.
  ZymPtr<BaseMesh> pProbe(ZymCreate<BaseMesh>());
  pProbe->InitialiseMesh("Splash_England");
  pProbe->CreateMesh(BaseMesh::kOwnScene);
  // Checked first because a failed lookup gives -1 on both sides, and the comparison below would
  // then pass without any clip found.
  EXPECT_NE(-1, pWater->GetSplashAnim());
  EXPECT_EQ(pProbe->GetAnimID("Go"), pWater->GetSplashAnim());
  pProbe->DestroyMesh();
  for (uint32_t slot = 0; slot < WaterMan::kNumSplashes; ++slot) {
    ASSERT_NE(nullptr, pWater->GetSplash(slot));
    EXPECT_STREQ("Splash_England", pWater->GetSplash(slot)->GetName());
    // A slot with a name but no mesh instance is a free one; AddSplash fills it and LogicUpdate
    // empties it again.
    EXPECT_FALSE(pWater->GetSplash(slot)->m_pMesh);
  }
  EXPECT_EQ(BaseWater::c_pTheInstance, pWater->GetSurface());
  EXPECT_NE(nullptr, dynamic_cast<PCWater*>(pWater->GetSurface()));
  EXPECT_EQ(21u, pWater->GetDataSize());
}

TEST_F(WaterManTest, LavaThemesGetTheLavaSurface) {
  struct Case {
    uint32_t theme;
    bool bLava;
  };
  for (const Case& c :
       {Case{kThemeHell, true}, Case{kThemeSpace, true}, Case{kThemeEngland, false}, Case{kThemeArctic, false}}) {
    SCOPED_TRACE(c.theme);
    // The surface class is picked while the manager is being made, so the theme has to be in place
    // before MakeWater.
    CommonGameData::SetTheme(c.theme);
    WaterMan* pWater = MakeWater();
    EXPECT_EQ(c.bLava, dynamic_cast<PCLava*>(pWater->GetSurface()) != nullptr);
    EXPECT_EQ(!c.bLava, dynamic_cast<PCWater*>(pWater->GetSurface()) != nullptr);
    // Manager and surface are each reached through a single static instance, so this one goes
    // before the next round makes another.
    m_pTaskMan->KillChild(m_pRoot.Get(), pWater);
  }
}

TEST_F(WaterManTest, SetWaterLevelRebuildsTheBodyOnceAndPlaysNothing) {
  WaterMan* pWater = MakeWater();
  BaseWater* pSurface = BaseWater::c_pTheInstance;
  ASSERT_NE(nullptr, pSurface);
  // Edits are counted relative to this point, since building the surface may already have edited
  // the body. One more edit is expected for the new level, and none for the step after it, where
  // level and target agree.
  const uint32_t before = CoordEdits(pSurface->GetBodySet());
  pWater->SetWaterLevel(35.0f);
  EXPECT_EQ(before + 1, CoordEdits(pSurface->GetBodySet()));
  // The body's last coordinate lies on the water line, so its y gives the level the surface was
  // built to.
  EXPECT_EQ(35.0f, Coords(pSurface->GetBodySet()).back().y);
  pWater->LogicUpdate(16);
  EXPECT_EQ(35.0f, pWater->GetWaterLevel());
  EXPECT_EQ(35.0f, pWater->GetTargetLevel());
  EXPECT_EQ(before + 1, CoordEdits(pSurface->GetBodySet()));
  EXPECT_EQ(0, pWater->GetRiseSound()->m_bPlaying);
  EXPECT_EQ(0, pWater->GetFallSound()->m_bPlaying);
}

// A step moves by 1 while more than that remains and otherwise lands on the target. From 20 to
// 22.5 the steps give 21, 22 and then 22.5, as just 0.5 is left; from 20 to 22 the second step
// lands exactly, with no further step needed to notice the arrival.
TEST_F(WaterManTest, TheLevelMovesOneUnitAStepAndLandsOnTheTarget) {
  struct Case {
    const char* name;
    float level, target;
    std::vector<float> steps;  // the level after each step
    bool bRise;
  };
  const Case cases[] = {
      {"rise of 2.5", 20.0f, 22.5f, {21.0f, 22.0f, 22.5f}, true},
      {"rise of exactly 2", 20.0f, 22.0f, {21.0f, 22.0f}, true},
      {"fall of 1.5", 20.0f, 18.5f, {19.0f, 18.5f}, false},
      {"fall below zero", 1.0f, -1.25f, {0.0f, -1.0f, -1.25f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaterMan* pWater = MakeWater();
    BaseWater* pSurface = BaseWater::c_pTheInstance;
    Record record;
    record.level = c.level;
    record.target = c.target;
    // SetWaterLevel moves level and target together, so a restored record is used to set them
    // apart and start a movement.
    ASSERT_TRUE(Restore(pWater, record.Bytes()));
    // Both sounds belong to this round's manager, so they are fetched anew in every round.
    BaseSound* pMoving = c.bRise ? pWater->GetRiseSound() : pWater->GetFallSound();
    BaseSound* pOther = c.bRise ? pWater->GetFallSound() : pWater->GetRiseSound();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const uint32_t edits = CoordEdits(pSurface->GetBodySet());
      pWater->LogicUpdate(16);
      // Exact comparison of floats holds here because all the levels are whole numbers, halves or
      // quarters, which binary floats represent without rounding.
      EXPECT_EQ(c.steps[i], pWater->GetWaterLevel()) << "step " << i + 1;
      // Each step rebuilds the body to the new level.
      EXPECT_EQ(edits + 1, CoordEdits(pSurface->GetBodySet()));
      EXPECT_EQ(c.steps[i], Coords(pSurface->GetBodySet()).back().y);
      // The sound runs until the step that arrives.
      EXPECT_EQ(i + 1 < c.steps.size() ? 1 : 0, pMoving->m_bPlaying) << "step " << i + 1;
      EXPECT_EQ(0, pOther->m_bPlaying);
    }
    // One step past the arrival: the level must stay on the target and the sound must not start
    // again.
    pWater->LogicUpdate(16);
    EXPECT_EQ(c.target, pWater->GetWaterLevel());
    EXPECT_EQ(0, pMoving->m_bPlaying);
    m_pTaskMan->KillChild(m_pRoot.Get(), pWater);
  }
}

TEST_F(WaterManTest, ARaiseOfNothingEndsItsActivityAtTheNextStep) {
  WaterMan* pWater = MakeWater();
  ActivityMan* pActivities = ActivityMan::c_pTheInstance;
  ASSERT_NE(nullptr, pActivities);
  // With no change to the game's level the target stays at 20, where the water already is. The
  // activity is registered all the same and lasts until the next LogicUpdate finds the target
  // reached.
  pWater->RaiseWater();
  EXPECT_EQ(1u, pActivities->GetCount());
  // The manager keeps the handle signed so that -1 can mean none, while the registry's is
  // unsigned, hence the cast.
  EXPECT_EQ((uint32_t)pWater->GetRaiseActivity(), pActivities->GetActivity(0).m_uHandle);
  EXPECT_EQ(1u, pActivities->GetActivity(0).m_uLevel);
  EXPECT_EQ(20.0f, pWater->GetTargetLevel());
  pWater->LogicUpdate(16);
  EXPECT_EQ(0u, pActivities->GetCount());
  EXPECT_EQ(-1, pWater->GetRaiseActivity());
  EXPECT_EQ(20.0f, pWater->GetWaterLevel());
  EXPECT_EQ(0, pWater->GetRiseSound()->m_bPlaying);
}

TEST_F(WaterManTest, ARaiseOnAFullRegistryKeepsNoHandle) {
  WaterMan* pWater = MakeWater();
  ActivityMan* pActivities = ActivityMan::c_pTheInstance;
  // Every place is taken, so the raise cannot register and its handle stays at -1.
  for (uint32_t i = 0; i < ActivityMan::kMaxActivities; ++i) pActivities->Register("filler", 0, nullptr);
  pWater->RaiseWater();
  EXPECT_EQ(-1, pWater->GetRaiseActivity());
  pWater->LogicUpdate(16);
  // The step that ends the raise must not unregister anything for the missing handle: a count
  // below the maximum would mean a filler had been removed.
  EXPECT_EQ(ActivityMan::kMaxActivities, pActivities->GetCount());
}

TEST_F(WaterManTest, SplashesTakeTheFirstFreeSlotAboveTheLevel) {
  WaterMan* pWater = MakeWater();
  pWater->SetWaterLevel(12.0f);
  // The heights lie far above, far below and exactly at the level of 12, yet all three splashes
  // must end up at y = 17; x and z differ per point to show which splash took which slot.
  const XVector3 points[3] = {{5.0f, 300.0f, 1.0f}, {-40.0f, -80.0f, 0.0f}, {7.5f, 12.0f, -2.0f}};
  for (const XVector3& p : points) pWater->AddSplash(p);
  EXPECT_TRUE(pWater->IsSplashActive());
  for (uint32_t slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    BaseMesh* pSplash = pWater->GetSplash(slot);
    ASSERT_TRUE(pSplash->m_pMesh);
    // Always 5 above the level, whatever the height of the point.
    const XVector3 at = pSplash->m_pMesh->GetPosition();
    EXPECT_EQ(points[slot].x, at.x);
    EXPECT_EQ(17.0f, at.y);
    EXPECT_EQ(points[slot].z, at.z);
    EXPECT_EQ(0.5f, pSplash->m_pMesh->GetScale().x);
    EXPECT_EQ(pWater->GetSplashAnim(), pSplash->GetCurrentAnim());
    // The clip must not loop, because a slot is freed once its clip has ended.
    EXPECT_EQ(0u, pSplash->GetAnimFlags() & BaseMesh::kAnimLoop);
  }
  EXPECT_FALSE(pWater->GetSplash(3)->m_pMesh);

  // Slot 1 ends first: its instance goes and the next splash takes it again.
  pWater->GetSplash(1)->StopAnim(false);
  pWater->LogicUpdate(16);
  EXPECT_TRUE(pWater->GetSplash(0)->m_pMesh);
  EXPECT_FALSE(pWater->GetSplash(1)->m_pMesh);
  EXPECT_TRUE(pWater->GetSplash(2)->m_pMesh);
  EXPECT_TRUE(pWater->IsSplashActive());
  // Slots 1 and 3 to 9 are free now, and the search from the front must settle on 1 and leave 3
  // empty.
  pWater->AddSplash(XVector3{1.0f, 2.0f, 3.0f});
  EXPECT_TRUE(pWater->GetSplash(1)->m_pMesh);
  EXPECT_FALSE(pWater->GetSplash(3)->m_pMesh);

  // All ended: the pool empties and the flag drops.
  for (uint32_t slot = 0; slot < 3; ++slot) pWater->GetSplash(slot)->StopAnim(false);
  pWater->LogicUpdate(16);
  EXPECT_FALSE(pWater->IsSplashActive());
  for (uint32_t slot = 0; slot < WaterMan::kNumSplashes; ++slot) EXPECT_FALSE(pWater->GetSplash(slot)->m_pMesh);
}

TEST_F(WaterManTest, AnEleventhSplashIsDropped) {
  WaterMan* pWater = MakeWater();
  // Each splash gets its slot number as x, 0 to 9, so that the extra one at x = 99 would be
  // noticed in whichever slot it replaced.
  for (uint32_t i = 0; i < WaterMan::kNumSplashes; ++i) pWater->AddSplash(XVector3{(float)i, 0.0f, 0.0f});
  std::vector<XVector3> before;
  for (uint32_t slot = 0; slot < WaterMan::kNumSplashes; ++slot) {
    ASSERT_TRUE(pWater->GetSplash(slot)->m_pMesh);
    before.push_back(pWater->GetSplash(slot)->m_pMesh->GetPosition());
  }
  pWater->AddSplash(XVector3{99.0f, 0.0f, 0.0f});
  for (uint32_t slot = 0; slot < WaterMan::kNumSplashes; ++slot)
    EXPECT_EQ(before[slot].x, pWater->GetSplash(slot)->m_pMesh->GetPosition().x);
}

TEST_F(WaterManTest, TheRecordIsWrittenFieldByField) {
  WaterMan* pWater = MakeWater();
  pWater->SetWaterLevel(-3.5f);
  // Raised after the level is set, so the target remains -3.5 and the record holds a live handle
  // instead of -1.
  pWater->RaiseWater();
  pWater->AddSplash(XVector3{0.0f, 0.0f, 0.0f});
  Record expected;
  expected.level = -3.5f;
  expected.target = -3.5f;
  expected.activity = pWater->GetRaiseActivity();
  // The record holds just this flag for the splashes; the pool's slots and positions are not part
  // of its 21 bytes.
  expected.splashActive = 1;
  EXPECT_EQ(expected.Bytes(), Snapshot(pWater));
}

TEST_F(WaterManTest, ARestoreMidRiseContinuesIt) {
  WaterMan* pWater = MakeWater();
  ActivityMan* pActivities = ActivityMan::c_pTheInstance;
  // Registered by hand so that the restored handle names a live entry, which the continued rise
  // can then end.
  const int32_t handle = pActivities->Register("Raising water", 1, nullptr);
  Record record;
  record.level = 21.0f;
  record.target = 23.5f;
  record.activity = handle;
  const std::vector<uint8_t> bytes = record.Bytes();
  ASSERT_TRUE(Restore(pWater, bytes));
  // Compared before any step, as LogicUpdate would already move the level on from 21.
  EXPECT_EQ(bytes, Snapshot(pWater));
  // The surface rebuilds its body from the restored level after a restore.
  BaseWater::c_pTheInstance->PostRestoreSnapshot();
  EXPECT_EQ(21.0f, Coords(BaseWater::c_pTheInstance->GetBodySet()).back().y);

  const float expected[] = {22.0f, 23.0f, 23.5f};
  for (float level : expected) {
    // Counted before each step: the activity is still there ahead of the third one, which goes
    // from 23 to 23.5, lands and removes it.
    EXPECT_EQ(1u, pActivities->GetCount());
    pWater->LogicUpdate(16);
    EXPECT_EQ(level, pWater->GetWaterLevel());
  }
  EXPECT_EQ(0u, pActivities->GetCount());
  EXPECT_EQ(-1, pWater->GetRaiseActivity());
}

TEST_F(WaterManTest, HostileRecordsAreRefusedWhole) {
  struct Case {
    const char* name;
    Record record;
    size_t length;
  };
  // Builds a valid record with one change. Its 40 and 45 differ from the fresh manager's 20 and
  // 20, so a refused record that was applied even in part would show in the snapshot.
  auto with = [](auto change) {
    Record r;
    r.level = 40.0f;
    r.target = 45.0f;
    change(r);
    return r;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // One thing is wrong per case, so it alone must cause the refusal. 1e9 and -70000 are finite and
  // need the range check; the flags may be 0 or 1 and nothing else; 12 bytes end right after the
  // activity handle, where the first flag is due.
  const Case cases[] = {
      {"level not a number", with([&](Record& r) { r.level = nan; }), 21},
      {"target infinite", with([&](Record& r) { r.target = -inf; }), 21},
      {"target beyond any level", with([](Record& r) { r.target = 1e9f; }), 21},
      {"level beyond any level", with([](Record& r) { r.level = -70000.0f; }), 21},
      {"initialised flag 2", with([](Record& r) { r.initialised = 2; }), 21},
      {"splash flag 0xFF", with([](Record& r) { r.splashActive = 0xFF; }), 21},
      {"suspended flag 7", with([](Record& r) { r.suspended = 7; }), 21},
      {"cut short", with([](Record&) {}), 12},
      {"empty", with([](Record&) {}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaterMan* pWater = MakeWater();
    const std::vector<uint8_t> before = Snapshot(pWater);
    std::vector<uint8_t> bytes = c.record.Bytes();
    bytes.resize(c.length);
    std::string log = vistest::Logged([&] { EXPECT_FALSE(Restore(pWater, bytes)); });
    EXPECT_EQ(before, Snapshot(pWater));
    m_pTaskMan->KillChild(m_pRoot.Get(), pWater);
  }
  // The bounds themselves are levels a record may hold.
  WaterMan* pWater = MakeWater();
  // The range includes both ends, and a record may hold them together, the level at the lowest and
  // the target at the highest.
  EXPECT_TRUE(Restore(pWater, with([](Record& r) {
                                r.level = -WaterMan::kMaxLevel;
                                r.target = WaterMan::kMaxLevel;
                              }).Bytes()));
}

TEST_F(WaterManTest, KillingTheManagerStopsItsSoundsAndClearsTheInstances) {
  WaterMan* pWater = MakeWater();
  Record record;
  // The level stays at the default 20, so a rise of 10 units has nine still to go after one step
  // and its sound is playing when the manager is killed.
  record.target = 30.0f;
  ASSERT_TRUE(Restore(pWater, record.Bytes()));
  pWater->LogicUpdate(16);
  // Held by a pointer of the test's own, so that the sound can still be read once the manager is
  // gone.
  ZymPtr<BaseSound> pRise(pWater->GetRiseSound());
  EXPECT_EQ(1, pRise->m_bPlaying);
  m_pTaskMan->KillAll();
  EXPECT_EQ(0, pRise->m_bPlaying);
  EXPECT_EQ(nullptr, WaterMan::c_pTheInstance);
  EXPECT_EQ(nullptr, BaseWater::c_pTheInstance);
}

}  // namespace
