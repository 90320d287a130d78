// Graph-based instances, driven through null instances (the smallest
// graph-based class): transform writes in vector and matrix mode, matrices
// handed to children at the root and at named nodes (checked against values
// worked out by hand), hiding in sorted and unsorted scenes, moving between
// scenes, and the subtree leaving its scene at the last release.
#include <cmath>
#include <gtest/gtest.h>

#include "GrmTestFixture.h"
#include "XS/XSceneCamera.h"
#include "Xrm/XGraphBasedInstance.h"
#include "Xrm/XNullDescriptor.h"

namespace {

using GrmTest::Logged;

constexpr float kHalfPi = 1.57079632679f;
// The rotation tables of the engine's sine are good to about this much.
constexpr float kTrigTolerance = 2e-3f;

const ZymConfigVar kGraphBasedInstanceSettings[] = {{"GRM.MaxNulls", "8"}, {nullptr, nullptr}};

XInteriorNode* SceneNode(unsigned char scene) { return XGraphicalResourceManager::c_pInstance->GetSceneNode(scene); }

std::vector<XNode*> ChildrenOf(XInteriorNode* pNode) {
  std::vector<XNode*> out;
  for (uint32_t i = 0; i < pNode->GetChildren().GetCount(); ++i) out.push_back(pNode->GetChildren()[i]);
  return out;
}

void ExpectMatrix(const XMatrix43& m, std::initializer_list<float> values, float tolerance) {
  const float* p = &m.m11;
  size_t i = 0;
  for (float v : values) {
    EXPECT_NEAR(v, p[i], tolerance) << "element " << i;
    ++i;
  }
}

class GraphBasedInstanceTest : public GrmTest::ManagerFixture {
 protected:
  void SetUp() override {
    GrmTest::ManagerFixture::SetUp();
    m_pManager = MakeInitialised(kGraphBasedInstanceSettings);
    LoadNullBundle(m_pManager, "bundles:/Anchors.bdl", {"Anchor", "Pivot"});
  }
  void TearDown() override {
    m_held.clear();
    GrmTest::ManagerFixture::TearDown();
  }

  XNullInstance* Create(const char* pName, unsigned char scene) {
    ZymPtr<IXResourceInstance> p;
    EXPECT_EQ(ZYM_OK, m_pManager->CreateInstance(pName, p, scene, false));
    m_held.push_back(p);
    return static_cast<XNullInstance*>(p.Get());
  }
  static XTransform* TransformOf(XGraphBasedInstance* p) { return static_cast<XTransform*>(p->GetRoot()->GetCore()); }
  // Adds an interior group named pName with a transform under the
  // instance's root; returns its transform.
  static XTransform* AddNamedNode(XGraphBasedInstance* p, const char* pName) {
    ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
    ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
    pGroup->SetName(pName);
    pGroup->SetCore(pTransform.Get());
    p->GetRoot()->GetChildren().Append(pGroup.Get());
    return pTransform.Get();
  }

  XGraphicalResourceManager* m_pManager = nullptr;
  std::vector<ZymPtr<IXResourceInstance>> m_held;
};

TEST_F(GraphBasedInstanceTest, VectorsGoIntoTheTransformWhileAlone) {
  XNullInstance* p = Create("Anchor", 3);
  XTransform* pTransform = TransformOf(p);
  pTransform->SetContainerFlags(0);
  EXPECT_EQ(ZYM_OK, p->SetPosition({1.0f, 2.0f, 3.0f}, false));
  EXPECT_EQ(ZYM_OK, p->SetOrientation({0.5f, 0.0f, 0.0f}, false));
  EXPECT_EQ(ZYM_OK, p->SetScale({2.0f, 2.0f, 2.0f}, false));
  EXPECT_EQ(1.0f, pTransform->GetTranslate().x);
  EXPECT_EQ(3.0f, pTransform->GetTranslate().z);
  EXPECT_EQ(0.5f, pTransform->GetRotate().x);
  EXPECT_EQ(2.0f, pTransform->GetScale().y);
  EXPECT_TRUE(pTransform->IsChanged());
  // The same vector again without force changes nothing.
  pTransform->SetContainerFlags(0);
  EXPECT_EQ(ZYM_OK, p->SetPosition({1.0f, 2.0f, 3.0f}, false));
  EXPECT_FALSE(pTransform->IsChanged());
  EXPECT_EQ(ZYM_OK, p->SetPosition({1.0f, 2.0f, 3.0f}, true));
  EXPECT_TRUE(pTransform->IsChanged());
  XMatrix43 m;
  EXPECT_EQ(ZYM_OK, p->GetMatrix(m));
  EXPECT_FALSE(pTransform->IsChanged());
  EXPECT_EQ(1.0f, m.m41);
  EXPECT_EQ(2.0f, m.m42);
  EXPECT_EQ(3.0f, m.m43);
}

TEST_F(GraphBasedInstanceTest, ChildrenAtTheRootTakeTheParentsWorldMatrix) {
  XNullInstance* pParent = Create("Anchor", 3);
  XNullInstance* pChild = Create("Pivot", 3);
  pParent->SetPosition({1.0f, 2.0f, 3.0f}, false);
  pParent->SetOrientation({0.0f, 0.0f, kHalfPi}, false);
  pChild->SetPosition({0.0f, 1.0f, 0.0f}, false);
  ASSERT_EQ(ZYM_OK, pParent->AppendChild(pChild, nullptr));
  EXPECT_EQ(pParent, pChild->GetParent());
  // Row vectors: the child's (0, 1, 0) turned a quarter about z is
  // (-1, 0, 0), then moved by (1, 2, 3).
  XTransform* pChildTransform = TransformOf(pChild);
  EXPECT_FALSE(pChildTransform->IsChanged());
  ExpectMatrix(pChildTransform->GetMatrix(), {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 2, 3}, kTrigTolerance);
  // The parent itself is in matrix mode now.
  ExpectMatrix(TransformOf(pParent)->GetMatrix(), {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 2, 3}, kTrigTolerance);

  // Moving the parent moves the child.
  pParent->SetPosition({1.0f, 2.0f, 5.0f}, false);
  ExpectMatrix(pChildTransform->GetMatrix(), {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 2, 5}, kTrigTolerance);

  // With flags 1 only the translation is handed down.
  EXPECT_EQ(ZYM_OK, pParent->SetAccumulationFlags(1));
  ExpectMatrix(pChildTransform->GetMatrix(), {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 3, 5}, kTrigTolerance);

  // Scale with rotation: a parent scaled by 2 hands it on (flags 7).
  pParent->SetAccumulationFlags(7);
  pParent->SetOrientation({0.0f, 0.0f, 0.0f}, false);
  pParent->SetScale({2.0f, 2.0f, 2.0f}, false);
  ExpectMatrix(pChildTransform->GetMatrix(), {2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 4, 5}, 0.0f);
}

TEST_F(GraphBasedInstanceTest, RemovingTheLastChildReturnsToVectorMode) {
  XNullInstance* pParent = Create("Anchor", 3);
  XNullInstance* pChild = Create("Pivot", 3);
  pParent->SetPosition({4.0f, 5.0f, 6.0f}, false);
  pParent->AppendChild(pChild, "");
  XTransform* pTransform = TransformOf(pParent);
  pTransform->SetTranslate({0.0f, 0.0f, 0.0f});
  pTransform->SetContainerFlags(0);
  EXPECT_EQ(ZYM_OK, pParent->RemoveChild(pChild));
  EXPECT_EQ(nullptr, pChild->GetParent());
  EXPECT_EQ(0u, pParent->GetNumChildren());
  EXPECT_EQ(4.0f, pTransform->GetTranslate().x);
  EXPECT_EQ(6.0f, pTransform->GetTranslate().z);
  EXPECT_TRUE(pTransform->IsChanged());
  EXPECT_DEATH(pParent->RemoveChild(pChild), "not a child");
}

TEST_F(GraphBasedInstanceTest, ChildrenAtANamedNodeFollowThatNode) {
  XNullInstance* pParent = Create("Anchor", 3);
  XNullInstance* pChild = Create("Pivot", 3);
  XTransform* pHand = AddNamedNode(pParent, "Hand");
  pHand->SetTranslate({0.0f, 5.0f, 0.0f});
  pHand->SetRotate({0.0f, 0.0f, kHalfPi});
  pParent->SetPosition({1.0f, 0.0f, 0.0f}, false);
  pChild->SetPosition({1.0f, 0.0f, 0.0f}, false);

  EXPECT_EQ(ZYM_E_FAIL, pParent->AppendChild(pChild, "Foot"));
  EXPECT_EQ(nullptr, pChild->GetParent());
  EXPECT_EQ(0u, pParent->GetNumChildren());

  ASSERT_EQ(ZYM_OK, pParent->AppendChild(pChild, "Hand"));
  // The node's matrix: a quarter turn about z, then (0, 5, 0), then the
  // root's (1, 0, 0). The child's (1, 0, 0) turns into (0, 1, 0).
  XTransform* pChildTransform = TransformOf(pChild);
  ExpectMatrix(pChildTransform->GetMatrix(), {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 6, 0}, kTrigTolerance);
  // A proxy hangs under the node.
  XNode* pHandNode = pParent->FindNode("Hand");
  ASSERT_NE(nullptr, pHandNode);
  EXPECT_EQ(1u, static_cast<XInteriorNode*>(pHandNode)->GetChildren().GetCount());

  // The node moves (as an animation would move it); the next update of
  // the parent hands the new matrix down.
  pHand->SetTranslate({0.0f, 7.0f, 0.0f});
  pParent->SetPosition(pParent->GetPosition(), true);
  ExpectMatrix(pChildTransform->GetMatrix(), {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 8, 0}, kTrigTolerance);

  // Flags 1: only the node's translation.
  pParent->SetAccumulationFlags(1);
  ExpectMatrix(pChildTransform->GetMatrix(), {1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 7, 0}, kTrigTolerance);

  // Flags 3 (no scale): a scaled node hands on unit axes.
  pHand->SetRotate({0.0f, 0.0f, 0.0f});
  pHand->SetScale({3.0f, 3.0f, 3.0f});
  pParent->SetAccumulationFlags(3);
  ExpectMatrix(pChildTransform->GetMatrix(), {1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 7, 0}, 1e-6f);

  EXPECT_EQ(ZYM_OK, pParent->RemoveChild(pChild));
  EXPECT_EQ(0u, static_cast<XInteriorNode*>(pHandNode)->GetChildren().GetCount());
}

TEST_F(GraphBasedInstanceTest, SetMatrixLeavesTheVectorsBehind) {
  XNullInstance* p = Create("Anchor", 3);
  XNullInstance* pChild = Create("Pivot", 3);
  p->SetPosition({1.0f, 2.0f, 3.0f}, false);
  XMatrix43 m = XMatrix43::Identity;
  m.m41 = 10.0f;
  p->AppendChild(pChild, nullptr);
  EXPECT_EQ(ZYM_OK, p->SetMatrix(m));
  XTransform* pTransform = TransformOf(p);
  EXPECT_EQ(10.0f, pTransform->GetMatrix().m41);
  EXPECT_FALSE(pTransform->IsChanged());
  // The child takes the matrix as it stands in the transform.
  EXPECT_EQ(10.0f, TransformOf(pChild)->GetMatrix().m41);
  // The old position is applied again even without force.
  EXPECT_EQ(ZYM_OK, p->SetPosition({1.0f, 2.0f, 3.0f}, false));
  EXPECT_EQ(1.0f, pTransform->GetMatrix().m41);
  EXPECT_EQ(1.0f, TransformOf(pChild)->GetMatrix().m41);
}

TEST_F(GraphBasedInstanceTest, HidingInASortedSceneUsesTheInvisibleBin) {
  XNullInstance* a = Create("Anchor", 3);
  XNullInstance* b = Create("Pivot", 3);
  XInteriorNode* pNode = SceneNode(3);
  EXPECT_TRUE(a->GetVisibility());
  EXPECT_EQ(ZYM_OK, a->SetVisibility(false));
  XBinSelector* pSelector = a->GetInvisibleSelector();
  ASSERT_NE(nullptr, pSelector);
  EXPECT_EQ(140, pSelector->GetOpaqueBin());
  EXPECT_EQ(140, pSelector->GetTransparentBin());
  EXPECT_EQ((std::vector<XNode*>{b->GetRoot(), pSelector}), ChildrenOf(pNode));
  EXPECT_EQ(std::vector<XNode*>{a->GetRoot()}, ChildrenOf(pSelector));
  // A hidden instance is not found for a scene move.
  EXPECT_EQ(ZYM_E_FAIL, a->SetSceneIndex(4));
  EXPECT_EQ(3, a->GetSceneIndex());
  EXPECT_EQ(ZYM_OK, a->SetVisibility(true));
  EXPECT_EQ((std::vector<XNode*>{b->GetRoot(), a->GetRoot()}), ChildrenOf(pNode));
  EXPECT_TRUE(ChildrenOf(pSelector).empty());
}

TEST_F(GraphBasedInstanceTest, HidingInAnUnsortedSceneSetsTheSkipBit) {
  m_pManager->EnableSceneSorting(4, false);
  XNullInstance* a = Create("Anchor", 4);
  XNullInstance* b = Create("Pivot", 4);
  EXPECT_EQ(ZYM_OK, a->SetVisibility(false));
  EXPECT_EQ(kContainerFlag_Inactive, a->GetRoot()->GetContainerFlags() & kContainerFlag_Inactive);
  EXPECT_EQ((std::vector<XNode*>{a->GetRoot(), b->GetRoot()}), ChildrenOf(SceneNode(4)));
  EXPECT_EQ(ZYM_OK, a->SetVisibility(true));
  EXPECT_EQ(0, a->GetRoot()->GetContainerFlags() & kContainerFlag_Inactive);
}

TEST_F(GraphBasedInstanceTest, InstancesMoveBetweenScenesAndWithinTheirScene) {
  XNullInstance* a = Create("Anchor", 3);
  XNullInstance* b = Create("Pivot", 3);
  XNullInstance* c = Create("Pivot", 5);
  EXPECT_EQ(ZYM_OK, a->SetSceneIndex(5));
  EXPECT_EQ(5, a->GetSceneIndex());
  EXPECT_EQ(std::vector<XNode*>{b->GetRoot()}, ChildrenOf(SceneNode(3)));
  EXPECT_EQ((std::vector<XNode*>{c->GetRoot(), a->GetRoot()}), ChildrenOf(SceneNode(5)));
  a->SetSceneOrder(0);
  EXPECT_EQ((std::vector<XNode*>{a->GetRoot(), c->GetRoot()}), ChildrenOf(SceneNode(5)));
  a->SetSceneOrder(0);
  EXPECT_EQ((std::vector<XNode*>{a->GetRoot(), c->GetRoot()}), ChildrenOf(SceneNode(5)));
  EXPECT_DEATH(a->SetSceneOrder(2), "");
}

TEST_F(GraphBasedInstanceTest, FindNodeAndCameraSearchTheSubtree) {
  XNullInstance* p = Create("Anchor", 3);
  AddNamedNode(p, "Hand");
  ZymPtr<XSceneCamera> pCamera(ZymCreate<XSceneCamera>());
  pCamera->SetName("Eye");
  p->GetRoot()->GetChildren().Append(pCamera.Get());
  XNode* pHand = p->FindNode("Hand");
  ASSERT_NE(nullptr, pHand);
  EXPECT_EQ("Hand", std::string(pHand->GetName().c_str()));
  EXPECT_EQ(nullptr, p->FindNode("Foot"));
  EXPECT_EQ(pCamera.Get(), p->FindCamera("Eye"));
  EXPECT_EQ(nullptr, p->FindCamera("Ear"));
  EXPECT_DEATH(p->FindCamera("Hand"), "");
}

TEST_F(GraphBasedInstanceTest, LastReleaseTakesTheSubtreeOutAndFreesTheInstance) {
  XNullInstance* a = Create("Anchor", 3);
  XNullInstance* b = Create("Pivot", 3);
  XNullInstance* pChild = Create("Pivot", 3);
  a->AppendChild(pChild, nullptr);
  a->SetPosition({1.0f, 1.0f, 1.0f}, false);
  b->SetVisibility(false);
  uint16_t index = a->GetInstanceIndex();
  unsigned short free = m_pManager->GetFreeInstances(kResourceDescriptorType_Null);
  m_held.clear();
  EXPECT_TRUE(ChildrenOf(SceneNode(3)).empty());
  EXPECT_EQ(free + 3, m_pManager->GetFreeInstances(kResourceDescriptorType_Null));
  EXPECT_FALSE(a->IsUsed());
  EXPECT_EQ(index, a->GetInstanceIndex());
  EXPECT_EQ(nullptr, a->GetRoot());
  EXPECT_EQ(nullptr, pChild->GetParent());
  EXPECT_EQ(0.0f, a->GetPosition().x);
  EXPECT_EQ(1.0f, a->GetScale().x);
}

}  // namespace
