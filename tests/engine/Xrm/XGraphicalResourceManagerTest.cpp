// The graphical resource manager: pools sized from the engine settings,
// instances taken and given back, the scene roots and their bins, the bin
// layout it gives the cull-sort action, the update lists with pause and
// deferred removal, creation by name, and the report it writes when it
// goes away.
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "GrmTestFixture.h"
#include "XBase/Vezed.h"
#include "XBase/ZymConfig.h"
#include "XS/IXCullSortAction.h"
#include "XS/XCullSortAction.h"
#include "XS/XInteriorNode.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XInstancePool.h"
#include "Xrm/XNullDescriptor.h"
#include "Xrm/XrmUnit.h"
#include "XrmTestSupport.h"

namespace {

// An instance that records the times it is advanced by and can run a
// caller's action from inside its update.
class CountingInstance : public XResourceInstance {
 public:
  uint32_t GetResourceType() override { return kResourceDescriptorType_Bitmap; }
  const char* GetResourceTypeName() override { return "CountingInstance"; }
  // The time is recorded before the action runs, so a call counts even when the action unregisters
  // instances. m_nResult is read last, which lets an action change the result of the very update
  // it runs in.
  ZRESULT Update(float seconds) override {
    m_updates.push_back(seconds);
    if (m_onUpdate) m_onUpdate();
    return m_nResult;
  }
  uint8_t GetSectionID() override { return 0; }
  // Goes to the base class's Create without a descriptor, which is enough for an instance living
  // on the stack. The realtime test calls it before registering the instance.
  void MakeRealtime(bool b) { XResourceInstance::Create(nullptr, 0, b); }

  // One entry per Update call, in call order: the size tells how often the manager reached the
  // instance, the values tell which time it passed.
  std::vector<float> m_updates;
  // Empty by default. Actions capture test locals by reference, so a test that updates again after
  // its check clears the action first.
  std::function<void()> m_onUpdate;
  ZRESULT m_nResult = ZYM_OK;

 protected:
  ZRESULT InternalSetPosition(const XVector3&) override { return ZYM_OK; }
  ZRESULT InternalSetOrientation(const XVector3&) override { return ZYM_OK; }
  ZRESULT InternalSetMatrix(const XMatrix43&) override { return ZYM_OK; }
  ZRESULT InternalSetScale(const XVector3&) override { return ZYM_OK; }
  ZRESULT InternalSetVisibility(bool) override { return ZYM_OK; }
};

// Milliseconds, moved only by hand. Wall time in these tests is therefore exact and does not
// depend on how fast the machine runs.
uint32_t g_nClockMs = 0;
uint32_t TestClock() { return g_nClockMs; }

using GrmTest::Logged;

class GraphicalResourceManagerTest : public GrmTest::ManagerFixture {
 protected:
  // Runs before each test body, so the pools and the clock are in place before a test makes its
  // manager. Only types without a pool get one here; a type that already has its own, such as
  // XNullDescriptor's c_pool, keeps it.
  void SetUp() override {
    GrmTest::ManagerFixture::SetUp();
    // Pools for the types whose classes are not part of this program.
    for (unsigned type = 0; type < kResourceDescriptorType_Base; ++type)
      if (!XInstancePoolBase::GetPool((ResourceDescriptorTypeEnum)type))
        m_pools.push_back(std::make_unique<XInstancePool<CountingInstance>>((ResourceDescriptorTypeEnum)type));
    XGraphicalResourceManager::SetClock(&TestClock);
    g_nClockMs = 5000;
  }
  // The base teardown runs first, while the test clock and the extra pools still exist. Clearing
  // m_pools earlier would take the pools away from under whatever that teardown still does with
  // them.
  void TearDown() override {
    GrmTest::ManagerFixture::TearDown();
    XGraphicalResourceManager::SetClock(nullptr);
    m_pools.clear();
  }

  // Owns the pools added in SetUp. Holding them by pointer keeps each pool at a fixed address
  // while the vector grows, which matters because pools are looked up through
  // XInstancePoolBase::GetPool.
  std::vector<std::unique_ptr<XInstancePool<CountingInstance>>> m_pools;
};

// A null pair ends the table. Type 4 has no key here, which is why the sizing test expects 0 at
// that index.
const ZymConfigVar kGameSettings[] = {
    {"DRM.MaxInstances", "2150"}, {"GRM.MaxBitmaps", "128"}, {"GRM.MaxMeshes", "200"}, {"GRM.MaxCustom", "1700"},
    {"GRM.MaxSpriteSets", "200"}, {"GRM.MaxText", "842"},    {"GRM.MaxNulls", "600"},  {nullptr, nullptr},
};

// The expected array is indexed by the type number, so it needs one entry for each type below
// kResourceDescriptorType_Base, in enum order. With nothing taken yet, the free count equals the
// maximum.
TEST_F(GraphicalResourceManagerTest, PoolsAreSizedFromTheSettingsAtConstruction) {
  XGraphicalResourceManager* p = Make(kGameSettings);
  const unsigned short expected[] = {128, 200, 1700, 200, 0, 842, 600};
  for (unsigned type = 0; type < kResourceDescriptorType_Base; ++type) {
    SCOPED_TRACE(type);
    EXPECT_EQ(expected[type], p->GetMaxInstances((ResourceDescriptorTypeEnum)type));
    EXPECT_EQ(expected[type], p->GetFreeInstances((ResourceDescriptorTypeEnum)type));
  }
  EXPECT_EQ(600, XNullDescriptor::GetMaxInstances());
  // Values are cut to 16 bits; keys are found without regard to case.
  Flush();
  // 65541 is 65536 + 5, so the 16-bit cut leaves 5. The lower-case key checks the lookup at the
  // same time. The Flush above is needed because only one manager may exist at a time.
  static const ZymConfigVar kWide[] = {{"grm.maxnulls", "65541"}, {nullptr, nullptr}};
  p = Make(kWide);
  EXPECT_EQ(5, p->GetMaxInstances(kResourceDescriptorType_Null));
  // The 128 of the earlier manager does not carry over: a key missing from the new settings gives
  // a size of 0.
  EXPECT_EQ(0, p->GetMaxInstances(kResourceDescriptorType_Bitmap));
}

// A missing key means zero instances, not a built-in default, and it does not disturb the pools
// whose keys are present.
TEST_F(GraphicalResourceManagerTest, MissingNullSettingLeavesAnEmptyPool) {
  static const ZymConfigVar kNoNulls[] = {{"GRM.MaxBitmaps", "3"}, {nullptr, nullptr}};
  XGraphicalResourceManager* p = Make(kNoNulls);
  EXPECT_EQ(0, p->GetMaxInstances(kResourceDescriptorType_Null));
  EXPECT_EQ(0, p->GetFreeInstances(kResourceDescriptorType_Null));
  EXPECT_EQ(3, p->GetFreeInstances(kResourceDescriptorType_Bitmap));
}

// Resizing works here because the manager is made but not initialised. Each slot's instance index
// must equal its position in the pool, and zero is an accepted size that empties the pool again.
TEST_F(GraphicalResourceManagerTest, SetMaxInstancesResizesAndEmptiesPools) {
  XGraphicalResourceManager* p = Make(nullptr);
  EXPECT_EQ(ZYM_OK, p->SetMaxInstances(kResourceDescriptorType_Null, 4));
  EXPECT_EQ(4, XNullDescriptor::c_pool.GetSize());
  for (uint16_t i = 0; i < 4; ++i) EXPECT_EQ(i, XNullDescriptor::c_pool.Get(i)->GetInstanceIndex());
  EXPECT_EQ(ZYM_OK, p->SetMaxInstances(kResourceDescriptorType_Null, 0));
  EXPECT_EQ(0, p->GetMaxInstances(kResourceDescriptorType_Null));
}

// EXPECT_DEATH runs its statement in a child process, so the manager in this process is unchanged
// after each one and can serve the next check.
TEST_F(GraphicalResourceManagerTest, SecondManagerAndLateResizeAreCallerErrors) {
  XGraphicalResourceManager* p = MakeInitialised(nullptr);
  // Pool sizes may change only before Initialise.
  EXPECT_DEATH(p->SetMaxInstances(kResourceDescriptorType_Null, 3), "");
  EXPECT_DEATH(XGraphicalResourceManager(), "");
  EXPECT_DEATH(p->SetMaxInstances((ResourceDescriptorTypeEnum)7, 3), "");
}

// Scene s owns bins 2s and 2s + 1, the first for opaque and the second for transparent geometry.
// Scene 69, the last, thus has 138 and 139.
TEST_F(GraphicalResourceManagerTest, ScenesHaveRootsWithTwoBinsAndANamedNode) {
  XGraphicalResourceManager* p = Make(nullptr);
  EXPECT_EQ(70u, p->GetMaxScenes());
  // 70 scenes with two bins each fill 0 to 139, so the invisible bin is the next one, 140.
  EXPECT_EQ(140, p->GetInvisBinIndex());
  for (unsigned s = 0; s < 70; ++s) {
    SCOPED_TRACE(s);
    unsigned char scene = (unsigned char)s;
    XContainer* pRoot = p->GetSceneRoot(scene);
    ASSERT_NE(nullptr, pRoot);
    // The class has to be proved before the static_cast below, which checks nothing by itself.
    // ASSERT ends the test here rather than letting it go on with a wrong pointer.
    ASSERT_TRUE(pRoot->GetClass() == XBinSelector_GetRegistrationClass());
    XBinSelector* pSelector = static_cast<XBinSelector*>(pRoot);
    EXPECT_EQ(2 * s, pSelector->GetOpaqueBin());
    EXPECT_EQ(2 * s + 1, pSelector->GetTransparentBin());
    ASSERT_EQ(1u, pSelector->GetChildren().GetCount());
    XNode* pNode = pSelector->GetChildren()[0];
    EXPECT_TRUE(pNode->GetClass() == XInteriorNode_GetRegistrationClass());
    EXPECT_EQ("Scene Bin " + std::to_string(s), pNode->GetName().c_str());
    // GetSceneNode gives the root's single child, not the root. Instances created in a scene are
    // counted under this node in the later tests.
    EXPECT_EQ(pNode, p->GetSceneNode(scene));
    unsigned char opaque = 0, transparent = 0;
    EXPECT_EQ(ZYM_OK, p->GetSceneBin(scene, opaque, transparent));
    EXPECT_EQ(2 * s, opaque);
    EXPECT_EQ(2 * s + 1, transparent);
    EXPECT_TRUE(p->GetSceneCulling(scene));
  }
  // Bins 30 and 31 are the default pair of scene 15. The call accepts them all the same, so bins
  // are not kept exclusive to one scene.
  EXPECT_EQ(ZYM_OK, p->SetSceneBin(7, 30, 31));
  unsigned char opaque = 0, transparent = 0;
  p->GetSceneBin(7, opaque, transparent);
  EXPECT_EQ(30, opaque);
  EXPECT_EQ(31, transparent);
  // Culling is a flag per scene: switching it off for 9 leaves its neighbour 10 on.
  EXPECT_EQ(ZYM_OK, p->SetSceneCulling(9, false));
  EXPECT_FALSE(p->GetSceneCulling(9));
  EXPECT_TRUE(p->GetSceneCulling(10));

  const unsigned char kSeventy = 70;
  // Scene numbers run from 0 to 69, so 70 is the first bad one. These accessors treat it as a
  // caller's error and stop the program, unlike SetSceneRenderRange, which returns ZYM_E_FAIL.
  EXPECT_DEATH(p->GetSceneRoot(kSeventy), "");
  EXPECT_DEATH(p->GetSceneCulling(70), "");
  EXPECT_DEATH(p->SetSceneBin(70, 0, 1), "");
}

TEST_F(GraphicalResourceManagerTest, RenderRangeRefusesScenesPastTheLast) {
  XGraphicalResourceManager* p = Make(nullptr);
  EXPECT_EQ(0, p->GetFirstRenderedScene());
  EXPECT_EQ(69, p->GetLastRenderedScene());
  // Sets a range other than the default 0 to 69, so that the refused calls below can be seen to
  // leave it alone.
  EXPECT_EQ(ZYM_OK, p->SetSceneRenderRange(3, 40));
  struct Case {
    unsigned char first, last;
  };
  // The cases cover a bad last scene, a bad first scene and both. A refused call must change
  // neither end, so no half-applied range such as 3 to 70 can remain.
  for (Case c : {Case{3, 70}, Case{70, 3}, Case{255, 255}}) {
    EXPECT_EQ(ZYM_E_FAIL, p->SetSceneRenderRange(c.first, c.last));
    EXPECT_EQ(3, p->GetFirstRenderedScene());
    EXPECT_EQ(40, p->GetLastRenderedScene());
  }
  // Both ends are inclusive: 69 to 69 is a valid range holding just the last scene.
  EXPECT_EQ(ZYM_OK, p->SetSceneRenderRange(69, 69));
  EXPECT_EQ(69, p->GetFirstRenderedScene());
}

TEST_F(GraphicalResourceManagerTest, InitialiseLaysOutTheCullSortBins) {
  XGraphicalResourceManager* p = Make(nullptr);
  EXPECT_DEATH(p->Initialise(nullptr), "");
  // ReInitialise gives a different failure in each state: ZYM_E_FAIL before Initialise and
  // ZYM_E_NOTIMPL after it. Callers cannot use it to lay the bins out again; a second Initialise
  // does that.
  EXPECT_EQ(ZYM_E_FAIL, p->ReInitialise());
  ZymPtr<XCullSortAction> pCullSort(ZymCreate<XCullSortAction>());
  EXPECT_EQ(ZYM_OK, p->Initialise(pCullSort.Get()));
  EXPECT_TRUE(p->IsInitialised());
  EXPECT_EQ(ZYM_E_NOTIMPL, p->ReInitialise());
  // 140 scene bins plus the invisible one.
  EXPECT_EQ(141u, pCullSort->GetBinCount());
  // Geometry with no bin chosen falls into the pair of scene 0.
  EXPECT_EQ(0u, pCullSort->GetDefaultBin(kGeomClassOpaque));
  EXPECT_EQ(1u, pCullSort->GetDefaultBin(kGeomClassTransparent));
  // Even bins hold opaque geometry and sort by key. Odd bins hold transparent geometry, which
  // needs back-to-front order to blend correctly.
  for (unsigned bin = 0; bin < 140; ++bin)
    EXPECT_EQ(bin % 2 ? kBinSortBackToFront : kBinSortKey, pCullSort->GetBinSortMode(bin)) << bin;
  EXPECT_EQ(kBinSortDropped, pCullSort->GetBinSortMode(140));
  for (unsigned s = 0; s < 70; ++s) EXPECT_TRUE(p->IsSceneSorted((unsigned char)s));
}

// Initialising again swaps the cull-sort action and must leave everything else as it was. The test
// therefore sets up live instances, a registered update and an altered scene first, then looks at
// each one after the second call.
TEST_F(GraphicalResourceManagerTest, SecondInitialiseKeepsPoolsAndLiveInstancesAndRelaysTheBins) {
  static const ZymConfigVar kNulls[] = {{"GRM.MaxNulls", "4"}, {nullptr, nullptr}};
  XGraphicalResourceManager* p = MakeInitialised(kNulls);
  LoadNullBundle(p, "bundles:/Anchors.bdl", {"Anchor", "Pivot"});
  ZymPtr<IXResourceInstance> anchor, pivot;
  ASSERT_EQ(ZYM_OK, p->CreateInstance("Anchor", anchor, 7, false));
  ASSERT_EQ(ZYM_OK, p->CreateInstance("Pivot", pivot, 7, false));
  CountingInstance ticking;
  // The instance is on the stack and the manager's list refers to it, so it has to be unregistered
  // before the test ends.
  p->RegisterForUpdate(&ticking);
  // Turned off on the first action on purpose, so that the later check can tell a fresh layout
  // from one copied over: scene 7 comes back sorted.
  EXPECT_EQ(ZYM_OK, p->EnableSceneSorting(7, false));
  XInteriorNode* pScene = p->GetSceneNode(7);
  ASSERT_EQ(2u, pScene->GetChildren().GetCount());

  ZymPtr<XCullSortAction> pOther(ZymCreate<XCullSortAction>());
  EXPECT_EQ(ZYM_OK, p->Initialise(pOther.Get()));
  EXPECT_TRUE(p->IsInitialised());
  EXPECT_EQ(pOther.Get(), p->GetCullSortAction());
  // The pools keep their size and their taken instances.
  EXPECT_EQ(4, p->GetMaxInstances(kResourceDescriptorType_Null));
  // Four in the pool less the two taken. A pool rebuilt by the second Initialise would show 4
  // here.
  EXPECT_EQ(2, p->GetFreeInstances(kResourceDescriptorType_Null));
  EXPECT_EQ(3, anchor->GetInstanceIndex());
  EXPECT_EQ(2, pivot->GetInstanceIndex());
  EXPECT_EQ(2u, pScene->GetChildren().GetCount());
  // The new action gets the whole bin layout, scene 7 sorted again there.
  EXPECT_EQ(141u, pOther->GetBinCount());
  EXPECT_EQ(0u, pOther->GetDefaultBin(kGeomClassOpaque));
  EXPECT_EQ(1u, pOther->GetDefaultBin(kGeomClassTransparent));
  for (unsigned bin = 0; bin < 140; ++bin)
    EXPECT_EQ(bin % 2 ? kBinSortBackToFront : kBinSortKey, pOther->GetBinSortMode(bin)) << bin;
  EXPECT_EQ(kBinSortDropped, pOther->GetBinSortMode(140));
  EXPECT_TRUE(p->IsSceneSorted(7));
  // Resources are still found, the free instances are still handed out,
  // and the update list still holds its instance.
  ZymPtr<IXResourceInstance> third;
  EXPECT_EQ(ZYM_OK, p->CreateInstance("Anchor", third, 7, false));
  // Indices 3 and 2 are still out, so 1 is next. Getting 3 again would mean that the free list had
  // been reset while its instances were in use.
  EXPECT_EQ(1, third->GetInstanceIndex());
  EXPECT_EQ(3u, pScene->GetChildren().GetCount());
  // The clock moves by 16 ms while Update is given 0.25 s. An instance that is not realtime must
  // get the argument, not the clock's time.
  g_nClockMs += 16;
  p->Update(0.25f);
  ASSERT_EQ(1u, ticking.m_updates.size());
  EXPECT_FLOAT_EQ(0.25f, ticking.m_updates[0]);
  // Pools stay fixed while initialised.
  EXPECT_DEATH(p->SetMaxInstances(kResourceDescriptorType_Null, 8), "");

  p->UnregisterForUpdate(&ticking);
  // Dropping the last references returns the instances to the pool and takes their nodes out of
  // the scene, as the next two checks show.
  anchor = pivot = third = nullptr;
  EXPECT_EQ(4, p->GetFreeInstances(kResourceDescriptorType_Null));
  EXPECT_EQ(0u, pScene->GetChildren().GetCount());
  std::string report = Flush();
  EXPECT_EQ(std::string::npos, report.find("were not freed")) << report;
  // The 3 is the peak, not the current count: all instances are back by now, but three were out
  // together.
  EXPECT_NE(std::string::npos, report.find("GRM: Max Nulls          = 3\t(Set to 4)\r\n")) << report;
}

TEST_F(GraphicalResourceManagerTest, SecondInitialiseUnloadsOnlyEmptySectionsMarkedForIt) {
  static const ZymConfigVar kNulls[] = {{"GRM.MaxNulls", "2"}, {nullptr, nullptr}};
  XGraphicalResourceManager* p = MakeInitialised(kNulls);
  // A section marked while it has an instance waits for the next flush.
  XResourceTable::c_bSectionLoaded[5] = true;
  // The flags are set directly, so the two sections count as loaded without any bundle being read.
  XResourceTable::c_bSectionLoaded[6] = true;
  XResourceTable::AddSectionInstance(5);
  XResourceTable::AddSectionInstance(6);
  // Section 5 still holds an instance, so this call only marks it. The count then drops to zero,
  // and the unloading itself is left to the Initialise below.
  EXPECT_EQ(ZYM_OK, p->DeleteWhenEmpty(5, true));
  XResourceTable::RemoveSectionInstance(5);
  std::string log = Logged([&] { EXPECT_EQ(ZYM_OK, p->Initialise(m_pCullSort.Get())); });
  // Starts as the opposite of the expected answer, so a call that failed to write it would be
  // noticed. The check of section 6 gains the same way from the false left by section 5.
  bool loaded = true;
  p->IsSectionLoaded(5, loaded);
  EXPECT_FALSE(loaded) << log;
  EXPECT_NE(std::string::npos, log.find("Auto unloading section 5")) << log;
  // Unmarked or not empty: left as they are.
  p->IsSectionLoaded(6, loaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(2, p->GetMaxInstances(kResourceDescriptorType_Null));
  // The section table is static and outlives the test, so the count and flag of section 6 are put
  // back by hand.
  XResourceTable::RemoveSectionInstance(6);
  XResourceTable::c_bSectionLoaded[6] = false;
}

TEST_F(GraphicalResourceManagerTest, SceneSortingSwitchesBinsAndModes) {
  XGraphicalResourceManager* p = MakeInitialised(nullptr);
  // Scene 5 has bins 10 and 11. With sorting off, both kinds of geometry share bin 10 and both
  // bins lose their sort mode, so items are no longer split or reordered. Switching it on again
  // restores the pair and both modes.
  EXPECT_EQ(ZYM_OK, p->EnableSceneSorting(5, false));
  unsigned char opaque = 0, transparent = 0;
  p->GetSceneBin(5, opaque, transparent);
  EXPECT_EQ(10, opaque);
  EXPECT_EQ(10, transparent);
  EXPECT_EQ(kBinSortNone, m_pCullSort->GetBinSortMode(10));
  EXPECT_EQ(kBinSortNone, m_pCullSort->GetBinSortMode(11));
  EXPECT_FALSE(p->IsSceneSorted(5));
  EXPECT_TRUE(p->IsSceneSorted(4));
  EXPECT_TRUE(p->IsSceneSorted(6));
  EXPECT_EQ(ZYM_OK, p->EnableSceneSorting(5, true));
  p->GetSceneBin(5, opaque, transparent);
  EXPECT_EQ(10, opaque);
  EXPECT_EQ(11, transparent);
  EXPECT_EQ(kBinSortKey, m_pCullSort->GetBinSortMode(10));
  EXPECT_EQ(kBinSortBackToFront, m_pCullSort->GetBinSortMode(11));
  EXPECT_TRUE(p->IsSceneSorted(5));
}

TEST_F(GraphicalResourceManagerTest, UpdateAdvancesRegisteredInstancesOnlyOnceInitialised) {
  XGraphicalResourceManager* p = Make(nullptr);
  CountingInstance a, b;
  EXPECT_EQ(ZYM_OK, p->RegisterForUpdate(&a));
  // Before Initialise, Update succeeds but reaches nobody. The registration is kept, though: the
  // same instance is updated once the manager is initialised.
  EXPECT_EQ(ZYM_OK, p->Update(0.5f));
  EXPECT_TRUE(a.m_updates.empty());
  // Stored in the fixture's member, so the action outlives this test body and is still there when
  // the manager goes away.
  m_pCullSort = ZymCreate<XCullSortAction>();
  p->Initialise(m_pCullSort.Get());
  p->RegisterForUpdate(&b);
  EXPECT_EQ(ZYM_OK, p->Update(0.25f));
  EXPECT_EQ(std::vector<float>{0.25f}, a.m_updates);
  EXPECT_EQ(std::vector<float>{0.25f}, b.m_updates);
  // A failing instance does not change Update's result or stop the others.
  a.m_nResult = ZYM_E_FAIL;
  EXPECT_EQ(ZYM_OK, p->Update(0.125f));
  EXPECT_EQ(2u, b.m_updates.size());
  // Taken out between updates, an instance leaves at once: a stays at two updates while b goes on
  // to three.
  EXPECT_EQ(ZYM_OK, p->UnregisterForUpdate(&a));
  EXPECT_EQ(ZYM_OK, p->Update(1.0f));
  EXPECT_EQ(2u, a.m_updates.size());
  EXPECT_EQ(3u, b.m_updates.size());
  p->UnregisterForUpdate(&b);
}

// Realtime instances ignore the argument of Update and get the clock's advance since the previous
// update, from 0 up to 0.1 s.
TEST_F(GraphicalResourceManagerTest, RealtimeInstancesGetWallTimeOfAtMostATenthOfASecond) {
  XGraphicalResourceManager* p = MakeInitialised(nullptr);
  CountingInstance rt, normal;
  rt.MakeRealtime(true);
  p->RegisterForUpdate(&rt);
  p->RegisterForUpdate(&normal);
  g_nClockMs = 10000;
  p->Update(0.016f);  // first update: no wall time has passed
  g_nClockMs += 40;
  p->Update(0.016f);
  // 250 ms is cut to 0.1 s, and the other 150 ms are dropped, not carried over: the next update,
  // 20 ms later, gives just 0.02 s.
  g_nClockMs += 250;
  p->Update(0.016f);
  p->Pause(true);
  g_nClockMs += 20;
  p->Update(0.016f);  // realtime instances go on while paused
  ASSERT_EQ(4u, rt.m_updates.size());
  EXPECT_FLOAT_EQ(0.0f, rt.m_updates[0]);
  EXPECT_FLOAT_EQ(0.04f, rt.m_updates[1]);
  EXPECT_FLOAT_EQ(0.1f, rt.m_updates[2]);
  EXPECT_FLOAT_EQ(0.02f, rt.m_updates[3]);
  // One fewer than the realtime instance, as the update made during the pause skipped this one.
  EXPECT_EQ(3u, normal.m_updates.size());
  p->UnregisterForUpdate(&rt);
  p->UnregisterForUpdate(&normal);
}

TEST_F(GraphicalResourceManagerTest, PauseHoldsTheNormalListAndUpdatesThePendingOne) {
  XGraphicalResourceManager* p = MakeInitialised(nullptr);
  CountingInstance before, during;
  p->RegisterForUpdate(&before);
  // Pause returns whether the manager was already in the state asked for, not whether it was
  // paused. The first Pause(true) gives false and the repeat gives true; likewise the first
  // Pause(false) gives false and its repeat true.
  EXPECT_FALSE(p->Pause(true));
  EXPECT_TRUE(p->Pause(true));
  EXPECT_TRUE(p->IsPaused());
  // Registered during a pause, the instance goes to the pending list, which is still updated.
  // Things created while paused can therefore run while the earlier ones stand still.
  p->RegisterForUpdate(&during);
  p->Update(0.5f);
  EXPECT_TRUE(before.m_updates.empty());
  EXPECT_EQ(std::vector<float>{0.5f}, during.m_updates);
  EXPECT_FALSE(p->Pause(false));
  EXPECT_TRUE(p->Pause(false));
  // Resuming has merged the lists, and each instance gets this time once. The 0.5 s that passed
  // during the pause is not made up for the one that was held.
  p->Update(0.25f);
  EXPECT_EQ(std::vector<float>{0.25f}, before.m_updates);
  EXPECT_EQ((std::vector<float>{0.5f, 0.25f}), during.m_updates);
  // It joined the normal list: a new pause holds it too.
  p->Pause(true);
  p->Update(1.0f);
  EXPECT_EQ(2u, during.m_updates.size());
  p->Pause(false);
  p->UnregisterForUpdate(&before);
  p->UnregisterForUpdate(&during);
}

TEST_F(GraphicalResourceManagerTest, UnregisteringDuringUpdateWaitsForTheEndOfTheWalk) {
  XGraphicalResourceManager* p = MakeInitialised(nullptr);
  CountingInstance a, b, c;
  p->RegisterForUpdate(&a);
  p->RegisterForUpdate(&b);
  p->RegisterForUpdate(&c);
  bool bUpdatingSeen = false;
  // a takes itself and c out of the lists from inside its update; c is
  // still updated in this frame, since removals wait.
  a.m_onUpdate = [&] {
    bUpdatingSeen = p->IsUpdating();
    p->UnregisterForUpdate(&a);
    // c comes after a in the list. Removing it right away would change the list under the walk
    // that is calling a.
    p->UnregisterForUpdate(&c);
  };
  p->Update(0.5f);
  EXPECT_TRUE(bUpdatingSeen);
  EXPECT_FALSE(p->IsUpdating());
  EXPECT_EQ(1u, c.m_updates.size());
  // a should not be called again. If it were, the action would unregister instances already gone
  // and hide the real failure behind a second one.
  a.m_onUpdate = nullptr;
  // Shows that the waiting removals were carried out: b alone advances, so it is also the only one
  // left to unregister.
  p->Update(0.5f);
  EXPECT_EQ(1u, a.m_updates.size());
  EXPECT_EQ(2u, b.m_updates.size());
  EXPECT_EQ(1u, c.m_updates.size());
  p->UnregisterForUpdate(&b);
}

TEST_F(GraphicalResourceManagerTest, UpdateListViolationsAreCallerErrors) {
  XGraphicalResourceManager* p = MakeInitialised(nullptr);
  CountingInstance a, stranger;
  p->RegisterForUpdate(&a);
  // Update may not be called from inside an update, and the next action shows that
  // RegisterForUpdate may not either. Only unregistering is put off until the walk ends.
  a.m_onUpdate = [&] { p->Update(0.1f); };
  EXPECT_DEATH(p->Update(0.1f), "");
  a.m_onUpdate = [&] { p->RegisterForUpdate(&stranger); };
  EXPECT_DEATH(p->Update(0.1f), "");
  a.m_onUpdate = nullptr;
  EXPECT_DEATH(p->UnregisterForUpdate(&stranger), "not registered for update");
  p->UnregisterForUpdate(&a);
}

TEST_F(GraphicalResourceManagerTest, CreateInstanceFindsByNameAndKeepsPeakCounts) {
  static const ZymConfigVar kNulls[] = {{"GRM.MaxNulls", "4"}, {nullptr, nullptr}};
  XGraphicalResourceManager* p = MakeInitialised(kNulls);
  LoadNullBundle(p, "bundles:/Anchors.bdl", {"Anchor", "Pivot"});

  ZymPtr<IXResourceInstance> out;
  // A name that is not found is an ordinary failure: it is logged, the result is ZYM_E_FAIL and
  // the output pointer stays null.
  std::string log = Logged([&] { EXPECT_EQ(ZYM_E_FAIL, p->CreateInstance("Nowhere", out, 3, false)); });
  EXPECT_EQ("The specified resource could not be found : Nowhere\n", log);
  EXPECT_EQ(nullptr, out.Get());

  // An untouched pool of four hands out indices 3, 2 and 1.
  std::vector<ZymPtr<IXResourceInstance>> made(3);
  for (unsigned i = 0; i < 3; ++i) {
    ASSERT_EQ(ZYM_OK, p->CreateInstance(i == 1 ? "Pivot" : "Anchor", made[i], 4, false));
    // Indices are handed out from the top: 3, 2, 1 for i = 0, 1, 2.
    EXPECT_EQ(3 - i, made[i]->GetInstanceIndex());
  }
  EXPECT_EQ(1, p->GetFreeInstances(kResourceDescriptorType_Null));
  EXPECT_EQ(3, p->GetPeakInstances(kResourceDescriptorType_Null));
  // The pool works as a stack. Index 3 is given back last, so it is the first to go out again,
  // ahead of the untouched index 0.
  made[0] = nullptr;
  EXPECT_EQ(2, p->GetFreeInstances(kResourceDescriptorType_Null));
  // The freed index is the next one out.
  ASSERT_EQ(ZYM_OK, p->CreateInstance("Anchor", made[0], 4, false));
  EXPECT_EQ(3, made[0]->GetInstanceIndex());
  // Three are out again, which equals the earlier peak and does not raise it. The peak counts
  // instances alive together, not the four creations made.
  EXPECT_EQ(3, p->GetPeakInstances(kResourceDescriptorType_Null));
  made.clear();
  EXPECT_EQ(4, p->GetFreeInstances(kResourceDescriptorType_Null));

  std::string report = Flush();
  EXPECT_NE(std::string::npos, report.find("GRM: Max Nulls          = 3\t(Set to 4)\r\n")) << report;
  EXPECT_NE(std::string::npos, report.find("GRM: Max Bitmaps        = 0\t(Set to 0)\r\n")) << report;
  // Only the label is compared, since the number of searches depends on how often lookups are
  // made.
  EXPECT_NE(std::string::npos, report.find("GRM: Number of resource searches : ")) << report;
}

TEST_F(GraphicalResourceManagerTest, SceneNumbersPastTheLastAreRefused) {
  static const ZymConfigVar kNulls[] = {{"GRM.MaxNulls", "2"}, {nullptr, nullptr}};
  XGraphicalResourceManager* p = MakeInitialised(kNulls);
  LoadNullBundle(p, "bundles:/Anchors.bdl", {"Anchor"});
  ZymPtr<IXResourceInstance> out;
  for (unsigned char scene : {(unsigned char)70, (unsigned char)200, (unsigned char)254}) {
    // The refusal leaves the pool untouched: both instances are still free, so a bad scene number
    // does not use one up.
    std::string log = Logged([&] { EXPECT_EQ(ZYM_E_FAIL, p->CreateInstance("Anchor", out, scene, false)); });
    EXPECT_NE(std::string::npos, log.find("Cannot create Anchor in scene")) << log;
    EXPECT_EQ(nullptr, out.Get());
    EXPECT_EQ(2, p->GetFreeInstances(kResourceDescriptorType_Null));
  }
  std::string log = Logged([&] { EXPECT_EQ(ZYM_E_FAIL, p->RegisterScene("kSceneHud", 70)); });
  EXPECT_NE(std::string::npos, log.find("Couldn't register scene")) << log;
}

TEST_F(GraphicalResourceManagerTest, CleanupReportsInstancesStillAlive) {
  static const ZymConfigVar kNulls[] = {{"GRM.MaxNulls", "2"}, {nullptr, nullptr}};
  XGraphicalResourceManager* p = MakeInitialised(kNulls);
  LoadNullBundle(p, "bundles:/Anchors.bdl", {"Anchor"});
  ZymPtr<IXResourceInstance> out;
  ASSERT_EQ(ZYM_OK, p->CreateInstance("Anchor", out, 1, false));
  CountingInstance a;
  p->RegisterForUpdate(&a);
  // One of two instances is out, so the maximum is 2 and the free count 1. The pattern is a
  // regular expression matched against the error output, hence the escaped parentheses.
  EXPECT_DEATH(p->Cleanup(), "GetMaxInstances\\(type\\) == GetFreeInstances\\(type\\)");
  // With the pool full again, the next Cleanup gets past the instance check and stops at the
  // update list, where a is still registered.
  out = nullptr;
  EXPECT_DEATH(p->Cleanup(), "");  // the update list is not empty
  p->UnregisterForUpdate(&a);
  EXPECT_EQ(ZYM_OK, p->Cleanup());
  EXPECT_FALSE(p->IsInitialised());
  // A completed Cleanup also empties the pools, so the configured size of 2 is gone.
  EXPECT_EQ(0, p->GetMaxInstances(kResourceDescriptorType_Null));
}

TEST_F(GraphicalResourceManagerTest, GrmFunctionsForwardToTheSingleton) {
  static const ZymConfigVar kNulls[] = {{"GRM.MaxNulls", "2"}, {nullptr, nullptr}};
  // Before initialisation a lookup is a caller's error.
  Make(kNulls);
  EXPECT_DEATH(GRM::GetResourceDescriptor("Anchor"), "");
  Flush();
  XGraphicalResourceManager* p = MakeInitialised(kNulls);
  EXPECT_EQ(p, ZymGetGrm());
  EXPECT_EQ(0u, GRM::GetNumResources());
  std::string bytes;
  {
    // The descriptor is needed only to produce the bundle's bytes. The inner block releases it
    // before loading, so the one found later comes from the file.
    ZymPtr<XNullDescriptor> pDescriptor(ZymCreate<XNullDescriptor>());
    pDescriptor->SetResourceId("Anchor");
    bytes = XrmTest::BundleBytes({{GUID_GraphicalResource, pDescriptor.Get(), "Anchor"}});
  }
  std::string path = XrmTest::TempFolder() + "Anchors.bdl";
  XrmTest::WriteFile(path, bytes);
  Logged([&] { EXPECT_EQ(ZYM_OK, GRM::LoadBundle(path.c_str())); });
  // A plain pointer without a reference of its own, so it is not used after the bundle is
  // unloaded.
  IXBaseResourceDescriptor* pFound = GRM::GetResourceDescriptor("Anchor");
  ASSERT_NE(nullptr, pFound);
  EXPECT_STREQ("Null", pFound->GetTypeName());
  ZymPtr<IXResourceInstance> out;
  EXPECT_EQ(ZYM_OK, GRM::CreateInstance("Anchor", out, 2, false));
  EXPECT_EQ(2, out->GetSceneIndex());
  // Gives the instance back before its bundle is unloaded. It also clears the pointer, so the
  // later null check shows that the failed creation wrote nothing into it.
  out = nullptr;
  Logged([&] {
    EXPECT_EQ(ZYM_E_FAIL, GRM::CreateInstance("Missing", out, 2, false));
    EXPECT_EQ(nullptr, GRM::GetResourceDescriptor("Missing"));
  });
  EXPECT_EQ(nullptr, out.Get());
  Logged([&] { EXPECT_EQ(ZYM_OK, GRM::UnloadBundle(path.c_str())); });
  // Unloading takes the name out of the lookup as well: the same call that found the descriptor
  // now returns null.
  Logged([&] { EXPECT_EQ(nullptr, GRM::GetResourceDescriptor("Anchor")); });
  // After the singleton is flushed a new, uninitialised manager is made.
  Flush();
  EXPECT_FALSE(Make(nullptr)->IsInitialised());
}

}  // namespace

namespace {

// Creation by class id must return the existing singleton, not build a second manager, which would
// stop the program.
TEST_F(GraphicalResourceManagerTest, ClassCreationHandsOutTheOneManager) {
  XGraphicalResourceManager* p = Make(nullptr);
  // The render manager creates the manager by class identity.
  ZymPtr<IUnknown> pUnknown(ZymInternalCreateInstance(CLSID_XGraphicalResourceManager));
  ASSERT_NE(nullptr, pUnknown.Get());
  IXGraphicalResourceManager* pInterface = nullptr;
  // QueryInterface adds a reference for the pointer it returns, so each successful call here is
  // paired with a Release.
  ASSERT_EQ(ZYM_OK, pUnknown->QueryInterface(IID_IXGraphicalResourceManager, reinterpret_cast<void**>(&pInterface)));
  // The cast matters: with several interfaces, an object's interface pointer can differ from its
  // own address, so p is converted before the two are compared.
  EXPECT_EQ(static_cast<IXGraphicalResourceManager*>(p), pInterface);
  pInterface->Release();
  void* pTyped = nullptr;
  EXPECT_EQ(ZYM_OK, pUnknown->QueryInterface(IID_IXTypedObject, &pTyped));
  static_cast<IUnknown*>(pTyped)->Release();
  EXPECT_EQ(p, XGraphicalResourceManager::c_pInstance);
}

}  // namespace
