// The instance base class: its 14-bit counting, how position, orientation
// and scale reach its own drawing data or, with a parent or children, the
// matrices handed down the instance tree, the accumulation flags, the
// parent and child links, and the final release that resets it.
#include <cstring>
#include <gtest/gtest.h>

#include "Xrm/XResourceTable.h"
#include "XrmTestSupport.h"

namespace {

constexpr float kPi = 3.14159265358979f;

class ResourceInstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    TestDescriptor::ResetPool();
    XResourceTable::ClearSections();
    m_pDesc = ZymCreate<TestDescriptor>("Club", 0, 0);
  }
  void TearDown() override {
    m_parent = m_child = m_child2 = nullptr;
    EXPECT_EQ(TestDescriptor::kPoolSize, TestDescriptor::FreeInstances());
  }
  // Three instances: a parent and two children, not yet linked.
  void MakeInstances() {
    ASSERT_EQ(ZYM_OK, m_pDesc->CreateInstance(m_parent, 0, false));
    ASSERT_EQ(ZYM_OK, m_pDesc->CreateInstance(m_child, 0, false));
    ASSERT_EQ(ZYM_OK, m_pDesc->CreateInstance(m_child2, 0, false));
  }
  static TestInstance& Rec(IXResourceInstance* p) { return static_cast<TestInstance&>(*p); }

  ZymPtr<TestDescriptor> m_pDesc;
  ZymPtr<IXResourceInstance> m_parent, m_child, m_child2;
};

TEST_F(ResourceInstanceTest, CountsReferencesAndAnswersNoInterface) {
  TestInstance& inst = TestDescriptor::PoolInstance(0);
  EXPECT_FALSE(inst.IsUsed());
  EXPECT_EQ(0xFFFF, inst.GetResourceIndex());
  EXPECT_EQ(7, inst.GetAccumulationFlags());
  EXPECT_EQ(1.0f, inst.GetScale().z);
  EXPECT_EQ(1u, inst.AddRef());
  EXPECT_EQ(2u, inst.AddRef());
  EXPECT_TRUE(inst.IsUsed());
  void* pv = &inst;
  EXPECT_EQ(ZYM_E_NOINTERFACE, inst.QueryInterface(IID_IUnknown, &pv));
  EXPECT_EQ(nullptr, pv);
  EXPECT_EQ(1u, inst.Release());
  // The instance was not taken through its descriptor: its final release
  // has no descriptor to give it back to.
  EXPECT_EQ(0u, inst.Release());
  EXPECT_FALSE(inst.IsUsed());
  // Create of the base stores scene and realtime flag and leaves the rest
  // to the instance class.
  EXPECT_EQ(ZYM_E_NOTIMPL, inst.XResourceInstance::Create(m_pDesc, 12, true));
  EXPECT_EQ(12, inst.GetSceneIndex());
  EXPECT_TRUE(inst.GetRealtime());
}

TEST_F(ResourceInstanceTest, AloneItPushesEachVectorIntoItsOwnData) {
  MakeInstances();
  TestInstance& p = Rec(m_parent);
  p.ClearRecord();
  EXPECT_EQ(ZYM_OK, p.SetPosition({0.0f, 0.0f, 0.0f}, false));  // unchanged, not forced
  EXPECT_EQ(0, p.m_nPositionSets);
  EXPECT_EQ(ZYM_OK, p.SetPosition({0.0f, 0.0f, 0.0f}, true));
  EXPECT_EQ(1, p.m_nPositionSets);
  // Compared bit for bit: -0 differs from +0.
  EXPECT_EQ(ZYM_OK, p.SetPosition({-0.0f, 0.0f, 0.0f}, false));
  EXPECT_EQ(2, p.m_nPositionSets);
  p.SetOrientation({0.5f, 0.0f, 0.0f}, false);
  p.SetScale({1.0f, 3.0f, 1.0f}, false);
  p.SetScale({1.0f, 3.0f, 1.0f}, false);
  EXPECT_EQ(1, p.m_nOrientationSets);
  EXPECT_EQ(1, p.m_nScaleSets);
  EXPECT_EQ(0, p.m_nMatrixSets);
  EXPECT_EQ(3.0f, p.GetScale().y);

  EXPECT_FALSE(p.GetVisibility());
  EXPECT_EQ(ZYM_OK, p.SetVisibility(false));
  EXPECT_EQ(0, p.m_nVisibilitySets);
  p.SetVisibility(true);
  p.SetVisibility(true);
  EXPECT_EQ(1, p.m_nVisibilitySets);
  EXPECT_TRUE(p.GetVisibility());
}

TEST_F(ResourceInstanceTest, HandsTheWorldMatrixDownToItsChildren) {
  MakeInstances();
  TestInstance& p = Rec(m_parent);
  TestInstance& c = Rec(m_child);
  m_child->SetPosition({1.0f, 0.0f, 0.0f}, false);
  ASSERT_EQ(ZYM_OK, m_parent->AppendChild(m_child, "node"));
  EXPECT_EQ(static_cast<IXResourceInstance*>(m_parent), m_child->GetParent());
  EXPECT_TRUE(m_child->GetAttached());
  EXPECT_FALSE(m_parent->GetAttached());
  ASSERT_EQ(1u, m_parent->GetNumChildren());
  EXPECT_EQ(static_cast<IXResourceInstance*>(m_child), m_parent->GetChild(0));

  p.ClearRecord();
  c.ClearRecord();
  // Half a turn about z, scale 2, moved to (1, 2, 3): the child's point
  // (1, 0, 0) lands at (1 - 2, 2, 3).
  m_parent->SetScale({2.0f, 2.0f, 2.0f}, false);
  m_parent->SetOrientation({0.0f, 0.0f, kPi}, false);
  m_parent->SetPosition({1.0f, 2.0f, 3.0f}, false);
  EXPECT_EQ(3, p.m_nMatrixSets);
  EXPECT_EQ(0, p.m_nPositionSets);
  EXPECT_EQ(3, c.m_nMatrixSets);
  EXPECT_NEAR(-1.0f, c.m_lastMatrix.m41, 2e-3);
  EXPECT_NEAR(2.0f, c.m_lastMatrix.m42, 2e-3);
  EXPECT_NEAR(3.0f, c.m_lastMatrix.m43, 2e-3);
  // The child's axes are the parent's: turned and doubled.
  EXPECT_NEAR(-2.0f, c.m_lastMatrix.m11, 2e-3);
  EXPECT_NEAR(2.0f, c.m_lastMatrix.m33, 2e-3);
  XMatrix43 world;
  EXPECT_EQ(ZYM_OK, m_child->GetAccumulatedMatrix(world));
  EXPECT_EQ(0, std::memcmp(&world, &c.m_lastMatrix, sizeof(world)));
  m_parent->GetAccumulatedMatrix(world);
  EXPECT_NEAR(1.0f, world.m41, 1e-6);
  EXPECT_NEAR(-2.0f, world.m11, 2e-3);

  // Re-applying unchanged does nothing; forced, it reaches every child.
  m_parent->SetPosition({1.0f, 2.0f, 3.0f}, false);
  EXPECT_EQ(3, c.m_nMatrixSets);
  m_parent->SetPosition({1.0f, 2.0f, 3.0f}, true);
  EXPECT_EQ(4, c.m_nMatrixSets);
  EXPECT_EQ(0, c.m_nPositionSets);
}

TEST_F(ResourceInstanceTest, AccumulationFlagsChooseWhatChildrenInherit) {
  MakeInstances();
  TestInstance& c = Rec(m_child);
  m_child->SetPosition({1.0f, 0.0f, 0.0f}, false);
  m_parent->AppendChild(m_child, nullptr);
  m_parent->SetScale({2.0f, 2.0f, 2.0f}, false);
  m_parent->SetOrientation({0.0f, 0.0f, kPi}, false);
  m_parent->SetPosition({1.0f, 2.0f, 3.0f}, false);
  int before = c.m_nMatrixSets;
  // Translation only: the child keeps its own orientation and scale.
  EXPECT_EQ(ZYM_OK, m_parent->SetAccumulationFlags(1));
  EXPECT_EQ(before + 1, c.m_nMatrixSets);
  EXPECT_NEAR(2.0f, c.m_lastMatrix.m41, 1e-6);
  EXPECT_NEAR(2.0f, c.m_lastMatrix.m42, 1e-6);
  EXPECT_NEAR(3.0f, c.m_lastMatrix.m43, 1e-6);
  EXPECT_NEAR(1.0f, c.m_lastMatrix.m11, 1e-6);
  EXPECT_NEAR(1.0f, c.m_lastMatrix.m22, 1e-6);
  m_parent->SetOrientation({0.0f, 0.0f, kPi / 2}, false);
  EXPECT_NEAR(1.0f, c.m_lastMatrix.m11, 1e-6);
  EXPECT_NEAR(2.0f, c.m_lastMatrix.m41, 1e-6);
  // The same flags again change nothing.
  int now = c.m_nMatrixSets;
  m_parent->SetAccumulationFlags(1);
  EXPECT_EQ(now, c.m_nMatrixSets);
  // Scale and translation: the child's point is doubled but not turned.
  m_parent->SetAccumulationFlags(5);
  EXPECT_NEAR(3.0f, c.m_lastMatrix.m41, 1e-6);
  EXPECT_NEAR(2.0f, c.m_lastMatrix.m42, 1e-6);
  EXPECT_NEAR(2.0f, c.m_lastMatrix.m11, 1e-6);
  // Nothing: the child sits where it is.
  m_parent->SetAccumulationFlags(0);
  EXPECT_NEAR(1.0f, c.m_lastMatrix.m41, 1e-6);
  EXPECT_NEAR(0.0f, c.m_lastMatrix.m42, 1e-6);
}

TEST_F(ResourceInstanceTest, ChildrenKeepTheirOrderAndTheFinalReleaseDetachesAll) {
  MakeInstances();
  m_parent->AppendChild(m_child, nullptr);
  m_parent->AppendChild(m_child2, nullptr);
  EXPECT_EQ(ZYM_OK, m_parent->RemoveChild(m_child));
  ASSERT_EQ(1u, m_parent->GetNumChildren());
  EXPECT_EQ(static_cast<IXResourceInstance*>(m_child2), m_parent->GetChild(0));
  EXPECT_EQ(nullptr, m_child->GetParent());
  m_parent->AppendChild(m_child, nullptr);
  EXPECT_EQ(static_cast<IXResourceInstance*>(m_child), m_parent->GetChild(1));

  // A child going away leaves its parent; a parent going away frees its
  // children.
  IXResourceInstance* pChild2 = m_child2;
  pChild2->AddRef();
  m_child2 = nullptr;
  m_child->SetPosition({4.0f, 4.0f, 4.0f}, false);
  TestInstance& parent = Rec(m_parent);
  TestInstance& child = Rec(m_child);
  EXPECT_EQ(0u, pChild2->Release());
  ASSERT_EQ(1u, m_parent->GetNumChildren());
  m_parent = nullptr;
  EXPECT_EQ(0u, parent.GetNumChildren());
  EXPECT_EQ(nullptr, child.GetParent());
  EXPECT_EQ(4.0f, child.GetPosition().x);  // still in use, untouched
  EXPECT_EQ(0.0f, parent.GetPosition().x);
}

using ResourceInstanceDeathTest = ResourceInstanceTest;

TEST_F(ResourceInstanceDeathTest, CallerErrorsAbort) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MakeInstances();
  m_parent->AppendChild(m_child, nullptr);
  EXPECT_DEATH(m_child2->AppendChild(m_child, nullptr), "GetParent");
  EXPECT_DEATH(m_parent->RemoveChild(m_child2), "end");
  EXPECT_DEATH(m_parent->GetChild(1), "index");
  TestInstance& freeOne = TestDescriptor::PoolInstance(0);
  ASSERT_FALSE(freeOne.IsUsed());
  EXPECT_DEATH(freeOne.Release(), "m_nRefCount");
}

}  // namespace
