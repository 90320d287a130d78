// Null resources: the descriptor read from a bundle and its scene taken from
// the registered scene names, post-load and take-over, instances placed in
// the descriptor's own or a given scene with the root "Instance-<name>",
// the walk over a descriptor's live instances, the transform handed to the
// caller, and an exhausted pool.
#include <gtest/gtest.h>

#include "GrmTestFixture.h"
#include "XS/XGraphSet.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XNullDescriptor.h"
#include "Xrm/XResourceTable.h"

namespace {

using GrmTest::Logged;

// The pool of three is shared by all tests here and several rely on the number: the walk expects
// indices 2, 1 and 0, the exhaustion test fills exactly three, and the counting test subtracts
// three.
const ZymConfigVar kNullDescriptorSettings[] = {{"GRM.MaxNulls", "3"}, {nullptr, nullptr}};

// String tables naming the scenes, as archive bytes.
std::string SceneTableBytes(const std::vector<const char*>& scenes) {
  ZymPtr<XBundleStringTables> p(ZymCreate<XBundleStringTables>());
  // The order of the scenes matters, because a descriptor refers to its scene by position in this
  // table, not by name.
  XString* pNames = p->GetSceneNames().Edit((uint32_t)scenes.size());
  for (size_t i = 0; i < scenes.size(); ++i) pNames[i] = scenes[i];
  XString* pBundles = p->GetBundleNames().Edit(1);
  pBundles[0] = "bundles:/Anchors.bdl";
  return XrmTest::BundleBytes({{GUID_BundleStringTables, p.Get(), "Strings"}});
}

class NullDescriptorTest : public GrmTest::ManagerFixture {
 protected:
  void SetUp() override {
    GrmTest::ManagerFixture::SetUp();
    m_pManager = MakeInitialised(kNullDescriptorSettings);
    // Position 0 is kSceneWorld, registered below as scene 12, and position 1 is kSceneHud,
    // registered as 20. Both the tables and the registrations are in place before the bundle
    // loads, so that a position can be turned into a scene index.
    std::string tables = SceneTableBytes({"kSceneWorld", "kSceneHud"});
    ASSERT_EQ(ZYM_OK, m_pManager->LoadStringTables("BundleStrings.zym", reinterpret_cast<uint8_t*>(tables.data()),
                                                   (uint32_t)tables.size()));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterScene("kSceneWorld", 12));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterScene("kSceneHud", 20));
    LoadNullBundle(m_pManager, "bundles:/Anchors.bdl", {"Anchor", "Pivot"});
    m_pAnchor = static_cast<XNullDescriptor*>(m_pManager->GetResourceDescriptor("Anchor"));
    ASSERT_NE(nullptr, m_pAnchor);
  }
  void TearDown() override {
    m_held.clear();
    GrmTest::ManagerFixture::TearDown();
  }

  XGraphicalResourceManager* m_pManager = nullptr;
  XNullDescriptor* m_pAnchor = nullptr;
  std::vector<ZymPtr<IXResourceInstance>> m_held;
};

TEST_F(NullDescriptorTest, DescribesItselfAndTakesItsSceneFromTheTables) {
  EXPECT_EQ(kResourceDescriptorType_Null, m_pAnchor->GetType());
  EXPECT_STREQ("Null", m_pAnchor->GetTypeName());
  EXPECT_STREQ("Anchor", m_pAnchor->GetName());
  EXPECT_TRUE(m_pAnchor->IsLoaded());
  // The archive holds no scene: position 0 of the scene names, which the
  // game registered as scene 12.
  EXPECT_EQ(12, m_pAnchor->GetSceneIndex());
  EXPECT_EQ(ZYM_OK, m_pAnchor->PostLoad());

  // A descriptor that was created but never loaded reports scene 0 and fails PostLoad. Initialize
  // then takes over the loaded state and scene 12 from Anchor, and UnLoad clears the loaded state
  // again.
  ZymPtr<XNullDescriptor> pFresh(ZymCreate<XNullDescriptor>());
  pFresh->SetResourceId("Fresh");
  EXPECT_EQ(0, pFresh->GetSceneIndex());
  ZRESULT r = ZYM_OK;
  // The lambda stores the result in r by reference, so one call yields both the logged text and
  // the return code.
  EXPECT_EQ("Failed to load null resource\n", Logged([&] { r = pFresh->PostLoad(); }));
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ(ZYM_OK, pFresh->Initialize(m_pAnchor));
  EXPECT_TRUE(pFresh->IsLoaded());
  EXPECT_EQ(12, pFresh->GetSceneIndex());
  EXPECT_EQ(ZYM_OK, pFresh->UnLoad());
  EXPECT_FALSE(pFresh->IsLoaded());
}

TEST_F(NullDescriptorTest, InstancesGoToTheDescriptorsSceneOrTheGivenOne) {
  ZymPtr<IXResourceInstance> pOwn, pGiven;
  // The counter is static, so the test compares against its starting value instead of assuming
  // zero.
  unsigned before = XNullInstance::g_uActiveInstanceCount;
  // Passing 255 selects the descriptor's own scene, here 12; the 5 in the next call overrides it.
  ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance("Anchor", pOwn, 255, false));
  ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance("Anchor", pGiven, 5, false));
  EXPECT_EQ(before + 2, XNullInstance::g_uActiveInstanceCount);
  EXPECT_EQ(12, pOwn->GetSceneIndex());
  EXPECT_EQ(5, pGiven->GetSceneIndex());
  EXPECT_EQ(2, m_pAnchor->GetInstanceCount());
  EXPECT_EQ(2u, XResourceTable::c_uSectionInstanceCount[m_pAnchor->GetSectionID()]);

  XNullInstance* p = static_cast<XNullInstance*>(pOwn.Get());
  EXPECT_EQ(kResourceDescriptorType_Null, p->GetResourceType());
  EXPECT_STREQ("XNullInstance", p->GetResourceTypeName());
  EXPECT_EQ(m_pAnchor, p->GetDescriptor());
  EXPECT_TRUE(p->GetVisibility());
  EXPECT_EQ(ZYM_E_NOTIMPL, p->Update(0.1f));
  XGroup* pRoot = p->GetRoot();
  ASSERT_NE(nullptr, pRoot);
  EXPECT_STREQ("Instance-Anchor", pRoot->GetName().c_str());
  XInteriorNode* pScene12 = m_pManager->GetSceneNode(12);
  ASSERT_EQ(1u, pScene12->GetChildren().GetCount());
  EXPECT_EQ(pRoot, pScene12->GetChildren()[0]);
  EXPECT_EQ(1u, m_pManager->GetSceneNode(5)->GetChildren().GetCount());
  ASSERT_NE(nullptr, pRoot->GetCore());
  EXPECT_TRUE(pRoot->GetCore()->GetClass() == XTransform_GetRegistrationClass());

  // Dropping the only references gives the instances back: the counts fall to their earlier values
  // and the root leaves scene 12. The raw pointers p and pRoot must not be used from here on.
  pOwn = nullptr;
  pGiven = nullptr;
  EXPECT_EQ(0, m_pAnchor->GetInstanceCount());
  EXPECT_EQ(0u, XResourceTable::c_uSectionInstanceCount[m_pAnchor->GetSectionID()]);
  EXPECT_EQ(before, XNullInstance::g_uActiveInstanceCount);
  EXPECT_EQ(0u, pScene12->GetChildren().GetCount());
}

TEST_F(NullDescriptorTest, LiveInstancesAreWalkedInPoolOrder) {
  EXPECT_EQ(-1, m_pAnchor->GetFirstInstance());
  int index = -1;
  // An index of -1 marks the end of a walk, so asking for the next instance yields null.
  EXPECT_EQ(nullptr, m_pAnchor->GetNextInstance(index));
  ZymPtr<IXResourceInstance> a, pivot, b;
  m_pManager->CreateInstance("Anchor", a, 1, false);     // index 2
  m_pManager->CreateInstance("Pivot", pivot, 1, false);  // index 1
  m_pManager->CreateInstance("Anchor", b, 1, false);     // index 0
  // The pool hands out its highest index first, yet the walk runs upwards. GetNextInstance returns
  // the instance at index and moves index to the descriptor's next one: from 0 it skips Pivot's
  // slot 1 to reach 2, then becomes -1.
  index = m_pAnchor->GetFirstInstance();
  EXPECT_EQ(0, index);
  EXPECT_EQ(b.Get(), m_pAnchor->GetNextInstance(index));
  EXPECT_EQ(2, index);
  EXPECT_EQ(a.Get(), m_pAnchor->GetNextInstance(index));
  EXPECT_EQ(-1, index);
  index = 1;
  // Slot 1 belongs to Pivot, so walking from it through Anchor must abort. The death test runs the
  // call in a child process, leaving this one intact, and the empty pattern accepts any message.
  EXPECT_DEATH(m_pAnchor->GetNextInstance(index), "");
}

TEST_F(NullDescriptorTest, AnExhaustedPoolRefusesWithAMessage) {
  std::vector<ZymPtr<IXResourceInstance>> made(3);
  for (auto& p : made) ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance("Anchor", p, 1, false));
  ZymPtr<IXResourceInstance> extra;
  ZRESULT r = ZYM_OK;
  // Anchor holds all three slots, yet it is Pivot that gets refused, which shows that the
  // descriptors draw on one common pool.
  std::string log = Logged([&] { r = m_pManager->CreateInstance("Pivot", extra, 1, false); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ(nullptr, extra.Get());
  EXPECT_NE(std::string::npos, log.find("Out of null instances - all ")) << log;
  // Releasing a single instance frees a slot, and the same request now succeeds.
  made.pop_back();
  EXPECT_EQ(ZYM_OK, m_pManager->CreateInstance("Pivot", extra, 1, false));
}

TEST_F(NullDescriptorTest, TheTransformKeepsAMatrixWrittenIntoIt) {
  ZymPtr<IXResourceInstance> p;
  ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance("Anchor", p, 1, false));
  XNullInstance* pNull = static_cast<XNullInstance*>(p.Get());
  XTransform* pTransform = pNull->GetTransform();
  ASSERT_NE(nullptr, pTransform);
  EXPECT_FALSE(pTransform->IsChanged());
  XMatrix43 m = XMatrix43::Identity;
  m.m42 = 9.0f;
  pTransform->SetMatrix(m);
  // Updating before reading checks that the update keeps the written matrix and does not rebuild
  // it from the transform's other values.
  ZymUpdateTransform(pTransform);  // as a traversal would
  EXPECT_EQ(9.0f, pTransform->GetMatrix().m42);
  EXPECT_EQ(ZYM_OK, pNull->SetPosition({0.0f, 1.0f, 0.0f}, false));
  EXPECT_TRUE(pTransform->IsChanged());
  EXPECT_EQ(1.0f, pTransform->GetTranslate().y);
}

TEST_F(NullDescriptorTest, PoolInstancesAreCountedFromSizingOn) {
  // This count already includes the three instances built when the fixture sized the pool. Cleanup
  // destroys them, and sizing to five then gives constructed - 3 + 5, which is constructed + 2.
  unsigned constructed = XNullInstance::g_uInstanceCount;
  EXPECT_EQ(ZYM_OK, m_pManager->Cleanup());
  EXPECT_EQ(constructed - 3, XNullInstance::g_uInstanceCount);
  EXPECT_EQ(ZYM_OK, XNullDescriptor::SetMaxInstances(5));
  EXPECT_EQ(constructed + 2, XNullInstance::g_uInstanceCount);
  EXPECT_EQ(5, XNullDescriptor::GetMaxInstances());
  // Sizing constructs the instances without handing them out, so five exist and none is allocated.
  EXPECT_EQ(0, XNullDescriptor::GetNumAllocatedInstances());
  // The pool size is static and would outlast this test, so it is set back to zero.
  EXPECT_EQ(ZYM_OK, XNullDescriptor::SetMaxInstances(0));
}

}  // namespace
