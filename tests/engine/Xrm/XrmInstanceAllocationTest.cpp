// Heap allocations when instances are created by name and released. Taking
// an instance from its pool and giving it back allocates nothing: every
// instance exists from pool sizing on. A null instance builds its own
// subtree (a group and a transform) each time it is created, so its cost is
// those objects alone, the same for every creation however full the pool.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "GrmTestFixture.h"
#include "XrmTestSupport.h"
#include "engine/XS/AllocationCounter.h"

namespace {

using GrmTest::Logged;

const ZymConfigVar kInstanceAllocationSettings[] = {{"GRM.MaxNulls", "64"}, {nullptr, nullptr}};

class InstanceAllocationTest : public GrmTest::ManagerFixture {
 protected:
  void SetUp() override {
    GrmTest::ManagerFixture::SetUp();
    if (!sgtest::AllocationCountingAvailable()) GTEST_SKIP() << "allocations cannot be counted in this build";
    m_pManager = MakeInitialised(kInstanceAllocationSettings);
  }
  XGraphicalResourceManager* m_pManager = nullptr;
};

TEST_F(InstanceAllocationTest, TakingAndReturningPooledInstancesAllocatesNothing) {
  // Descriptors whose instances build no drawing data: what is counted is
  // the lookup by name, the pool and the bookkeeping of the manager.
  TestDescriptor::ResetPool();
  ZymPtr<TestDescriptor> pFirst(ZymCreate<TestDescriptor>("Marker", (uint8_t)3, (uint8_t)0));
  ZymPtr<TestDescriptor> pSecond(ZymCreate<TestDescriptor>("Marker_Two", (uint8_t)3, (uint8_t)0));
  std::string bytes = XrmTest::BundleBytes(
      {{GUID_GraphicalResource, pFirst.Get(), "Marker"}, {GUID_GraphicalResource, pSecond.Get(), "Marker_Two"}});
  ZRESULT r = ZYM_E_FAIL;
  Logged([&] {
    r = m_pManager->LoadBundle("bundles:/Markers.bdl", reinterpret_cast<uint8_t*>(bytes.data()),
                               (uint32_t)bytes.size());
  });
  ASSERT_EQ(ZYM_OK, r);

  ZymPtr<IXResourceInstance> held[TestDescriptor::kPoolSize];
  auto cycle = [&] {
    for (unsigned i = 0; i < TestDescriptor::kPoolSize; ++i)
      ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance(i % 2 ? "Marker_Two" : "Marker", held[i], 4, false));
    for (ZymPtr<IXResourceInstance>& p : held) p = nullptr;
  };
  cycle();  // warm-up
  ASSERT_EQ(TestDescriptor::kPoolSize, TestDescriptor::FreeInstances());
  sgtest::AllocationCounter counter;
  counter.Start();
  for (int i = 0; i < 50; ++i) cycle();
  counter.Stop();
  EXPECT_EQ(0u, counter.GetCount());
  EXPECT_EQ(TestDescriptor::kPoolSize, TestDescriptor::FreeInstances());
  Logged([&] { EXPECT_EQ(ZYM_OK, m_pManager->UnloadBundle("bundles:/Markers.bdl")); });
}

TEST_F(InstanceAllocationTest, NullInstancesAllocateOnlyTheirSubtreeAndTheSameForEachCreation) {
  LoadNullBundle(m_pManager, "bundles:/Anchors.bdl", {"Anchor"});
  std::vector<ZymPtr<IXResourceInstance>> held(64);
  // Warm-up: the pool handed out whole once, the scene node's child list
  // grown to its largest.
  for (ZymPtr<IXResourceInstance>& p : held) ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance("Anchor", p, 6, false));
  for (ZymPtr<IXResourceInstance>& p : held) p = nullptr;

  sgtest::AllocationCounter counter;
  std::vector<uint64_t> perCreate, perRelease;
  for (ZymPtr<IXResourceInstance>& p : held) {
    counter.Start();
    ZRESULT r = m_pManager->CreateInstance("Anchor", p, 6, false);
    counter.Stop();
    ASSERT_EQ(ZYM_OK, r);
    perCreate.push_back(counter.GetCount());
  }
  for (ZymPtr<IXResourceInstance>& p : held) {
    counter.Start();
    p = nullptr;
    counter.Stop();
    perRelease.push_back(counter.GetCount());
  }
  for (size_t i = 0; i < perCreate.size(); ++i) {
    EXPECT_EQ(perCreate[0], perCreate[i]) << "creation " << i;
    EXPECT_EQ(0u, perRelease[i]) << "release " << i;
  }
  // The group, its transform and the group's name.
  EXPECT_LE(perCreate[0], 3u);
  EXPECT_EQ(64, m_pManager->GetFreeInstances(kResourceDescriptorType_Null));
}

}  // namespace
