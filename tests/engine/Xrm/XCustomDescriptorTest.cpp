// Custom resources: the descriptor's archive form (and archives cut short),
// loading from a bundle with the callbacks and custom data resolved through
// the bundle string tables, the init callback building the graph, instances
// showing it shared or as private copies, the instance callback deciding
// the creation status, graph replacement, the pool, and unloading.
#include <cstring>
#include <gtest/gtest.h>

#include "GrmTestFixture.h"
#include "XBase/ZymLoadObject.h"
#include "XS/XGeoSet.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XCustomDescriptor.h"
#include "Xrm/XResourceTable.h"

namespace {

using GrmTest::Logged;

// Limits the pool to four custom instances, shared by all descriptors. The largest tests create
// exactly four, so a test needing a fifth has to raise this number; the pool test also expects it
// in the log text.
const ZymConfigVar kCustomDescriptorSettings[] = {{"GRM.MaxCustom", "4"}, {nullptr, nullptr}};

// Describes a descriptor as a bundle stores it, with positions in the string tables instead of
// pointers or scene numbers. For init, inst and data, -1 means none and 0 is the first table
// entry.
struct DescriptorEntry {
  const char* pName;
  uint16_t flags;
  uint8_t scenePosition;
  int32_t init, inst, data;
};

// Every descriptor gets section 3, which is why the transform test reads slot 3 of the section
// instance counts.
ZymPtr<XCustomDescriptor> MakeDescriptor(const DescriptorEntry& s) {
  ZymPtr<XCustomDescriptor> p(ZymCreate<XCustomDescriptor>());
  p->SetResourceId(s.pName);
  p->SetSectionId(3);
  p->SetFlags(s.flags);
  // This is a position in the scene list, not a scene number. Loading maps it: position 1 is
  // kSceneFx, registered as 20.
  p->SetStoredSceneIndex(s.scenePosition);
  p->SetInitCallbackIndex(s.init);
  p->SetInitInstCallbackIndex(s.inst);
  p->SetCustomDataIndex(s.data);
  return p;
}

// What the callbacks saw, and what the instance callback answers.
struct CallbackLog {
  std::vector<std::string> descriptors;
  // Raw pointers kept for comparison alone. They hold no reference, so recording an instance does
  // not stop it from going back to the pool.
  std::vector<XCustomInstance*> instances;
  // Becomes the result of CreateInstance, so a test can make the creation fail from inside the
  // callback.
  int instanceAnswer = 0;
  // Created by the first BuildGraph call and used by every later one until g_log is reset. This
  // reference keeps the shader alive independently of the graphs.
  ZymPtr<XShader> pSharedShader;
};
// The callbacks are plain function pointers without a user argument, so what they record has to
// live in a global. The fixture resets it before and after each test.
CallbackLog g_log;

// Builds a group holding one shape with a shader and a geometry, and hands
// it to the descriptor.
int BuildGraph(XCustomDescriptor* pDescriptor) {
  g_log.descriptors.push_back(pDescriptor->GetName());
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  pGroup->SetName(XString("graph"));
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  if (!g_log.pSharedShader) g_log.pSharedShader = ZymCreate<XSimpleShader>();
  pShape->SetShader(g_log.pSharedShader.Get());
  ZymPtr<XGeoSet> pGeometry(ZymCreate<XGeoSet>());
  pShape->SetGeometry(pGeometry.Get());
  pGroup->GetChildren().Append(pShape.Get());
  // pGroup is local and drops its reference on return, so the graph survives through the reference
  // the descriptor takes here. UnloadingReleasesTheGraph checks that UnLoad gives that reference
  // back.
  pDescriptor->SetCustomGraph(pGroup.Get());
  return 7;  // ignored by the descriptor
}

int TuneInstance(XCustomInstance* pInstance) {
  g_log.instances.push_back(pInstance);
  return g_log.instanceAnswer;
}

// The order of the strings is what the descriptor entries refer to: init 0 is BuildWater, inst 1
// is TuneWater, data 0 is "42" and data 1 is "lava". Reordering a list changes the meaning of
// every entry in this file.
std::string TableBytes() {
  ZymPtr<XBundleStringTables> p(ZymCreate<XBundleStringTables>());
  XString* pScenes = p->GetSceneNames().Edit(2);
  pScenes[0] = "kSceneWorld";
  pScenes[1] = "kSceneFx";
  XString* pCallbacks = p->GetCallbackFunctions().Edit(2);
  pCallbacks[0] = "BuildWater";
  pCallbacks[1] = "TuneWater";
  XString* pData = p->GetCustomData().Edit(2);
  pData[0] = "42";
  pData[1] = "lava";
  XString* pBundles = p->GetBundleNames().Edit(1);
  pBundles[0] = "bundles:/Custom.bdl";
  return XrmTest::BundleBytes({{GUID_BundleStringTables, p.Get(), "Strings"}});
}

TEST(XCustomDescriptorArchive, FieldsRoundTripAndCutArchivesFail) {
  const _GUID& id = CLSID_XCustomDescriptor;
  const uint8_t tail[8] = {0x86, 0x77, 0xE5, 0x30, 0x55, 0xDB, 0xE1, 0xD9};
  EXPECT_EQ(0x754BA91Eu, id.Data1);
  EXPECT_EQ(0xA04B, id.Data2);
  EXPECT_EQ(0x4AE7, id.Data3);
  EXPECT_EQ(0, std::memcmp(tail, id.Data4, 8));
  // The values are chosen to expose a wrong field width or sign. The flags use the top and the
  // bottom bit of 16, -1 has to stay negative, and 70000 does not fit into 16 bits, where it would
  // come back as 4464.
  ZymPtr<XCustomDescriptor> p = MakeDescriptor({"Water", 0x8001, 9, 4, -1, 70000});
  EXPECT_EQ(kResourceDescriptorType_Custom, p->GetType());
  EXPECT_STREQ("Custom", p->GetTypeName());
  std::string bytes = XrmTest::Archive(p.Get());
  ZymPtr<IXSerializable> pRoot;
  testing::internal::CaptureStdout();
  ZRESULT r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size(), &pRoot);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(ZYM_OK, r);
  ASSERT_EQ(&XCustomDescriptor::c_class, static_cast<XCustomDescriptor*>(pRoot.Get())->GetClass());
  XCustomDescriptor* pRead = static_cast<XCustomDescriptor*>(pRoot.Get());
  EXPECT_STREQ("Water", pRead->GetName());
  EXPECT_EQ(3, pRead->GetSectionID());
  EXPECT_EQ(0x8001, pRead->GetFlags());
  // Still the stored 9, because nothing has been loaded through the string tables. Likewise the
  // init callback below stays null although its index is 4: reading an archive resolves nothing.
  EXPECT_EQ(9, pRead->GetSceneIndex());
  EXPECT_EQ(4, pRead->GetInitCallbackIndex());
  EXPECT_EQ(-1, pRead->GetInitInstCallbackIndex());
  EXPECT_EQ(70000, pRead->GetCustomDataIndex());
  EXPECT_FALSE(pRead->IsLoaded());
  EXPECT_EQ(nullptr, pRead->GetCustomGraph());
  EXPECT_EQ(nullptr, pRead->GetInitCallback());

  // A fresh descriptor has no indices.
  ZymPtr<XCustomDescriptor> pFresh(ZymCreate<XCustomDescriptor>());
  // The default has to be -1. A default of 0 would silently select the first callback or the first
  // custom data entry.
  EXPECT_EQ(-1, pFresh->GetInitCallbackIndex());
  EXPECT_EQ(-1, pFresh->GetInitInstCallbackIndex());
  EXPECT_EQ(-1, pFresh->GetCustomDataIndex());

  // Tries every odd length short of the full archive. Each cut has to give a failing result and a
  // null pointer, so that a caller never receives a half-read descriptor.
  for (size_t cut = 1; cut < bytes.size(); cut += 2) {
    std::string part = bytes.substr(0, cut);
    ZymPtr<IXSerializable> pPart;
    testing::internal::CaptureStdout();
    r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(part.data()), (uint32_t)part.size(), &pPart);
    testing::internal::GetCapturedStdout();
    EXPECT_LT(r, 0) << cut;
    EXPECT_EQ(nullptr, pPart.Get()) << cut;
  }
}

// Sets up a manager with string tables, two scenes and both callbacks registered, ready for
// bundles of custom descriptors. Instances made through Create are held by the fixture until
// TearDown or until the test drops them.
class CustomDescriptorTest : public GrmTest::ManagerFixture {
 protected:
  void SetUp() override {
    GrmTest::ManagerFixture::SetUp();
    m_nCustomDescriptors = XCustomDescriptor::c_class.GetLiveCount();
    g_log = CallbackLog();
    m_pManager = MakeInitialised(kCustomDescriptorSettings);
    // The tables have to come first: scenes and callbacks are registered by name, and a
    // registration fails while there is no table to look the name up in.
    std::string tables = TableBytes();
    ASSERT_EQ(ZYM_OK, m_pManager->LoadStringTables("BundleStrings.zym", reinterpret_cast<uint8_t*>(tables.data()),
                                                   (uint32_t)tables.size()));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterScene("kSceneWorld", 12));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterScene("kSceneFx", 20));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterCustomInitCallback("BuildWater", &BuildGraph));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterCustomInitInstanceCallback("TuneWater", &TuneInstance));
  }
  void TearDown() override {
    // Instances are released before the base fixture tears down. The live count is read last of
    // all, so a descriptor that something still references by then shows up as a failure.
    m_held.clear();
    GrmTest::ManagerFixture::TearDown();
    g_log = CallbackLog();
    EXPECT_EQ(m_nCustomDescriptors, XCustomDescriptor::c_class.GetLiveCount());
  }
  // Archives the entries and loads the bytes, always under the same bundle name. The descriptors
  // built here are released on return; the manager keeps the ones it read, which is why tests
  // fetch them again by name.
  ZRESULT LoadBundle(const std::vector<DescriptorEntry>& entries, std::string* pLog = nullptr) {
    std::vector<XrmTest::Item> items;
    std::vector<ZymPtr<XCustomDescriptor>> descriptors;
    for (const DescriptorEntry& s : entries) {
      descriptors.push_back(MakeDescriptor(s));
      items.push_back({GUID_GraphicalResource, descriptors.back().Get(), s.pName});
    }
    std::string bytes = XrmTest::BundleBytes(items);
    ZRESULT r = ZYM_E_FAIL;
    std::string log = Logged([&] {
      r = m_pManager->LoadBundle("bundles:/Custom.bdl", reinterpret_cast<uint8_t*>(bytes.data()),
                                 (uint32_t)bytes.size());
    });
    if (pLog) *pLog = log;
    return r;
  }
  void LoadStandard() {
    // Water takes scene position 1, both callbacks and data "42". Lava sets flag bit 0 for private
    // copies, takes scene position 0 and data "lava", and has no instance callback. Plain has
    // neither callbacks nor data, so it gets no graph.
    ASSERT_EQ(ZYM_OK, LoadBundle({{"Water", 0, 1, 0, 1, 0}, {"Lava", 1, 0, 0, -1, 1}, {"Plain", 0, 0, -1, -1, -1}}));
    m_pWater = Descriptor("Water");
    m_pLava = Descriptor("Lava");
    m_pPlain = Descriptor("Plain");
  }
  // A missing name is reported without ending the test, and null is returned. The pointer carries
  // no reference and belongs to the loaded bundle.
  XCustomDescriptor* Descriptor(const char* pName) {
    IXBaseResourceDescriptor* p = m_pManager->GetResourceDescriptor(pName);
    EXPECT_NE(nullptr, p) << pName;
    if (p) {
      EXPECT_EQ(kResourceDescriptorType_Custom, p->GetType());
    }
    return static_cast<XCustomDescriptor*>(p);
  }
  // Scene 255 leaves the choice to the descriptor; another number overrides it, as the call with 5
  // shows. The instance is kept in m_held, and the returned raw pointer stays valid when that
  // vector grows, since the object itself does not move.
  XCustomInstance* Create(const char* pName, uint8_t scene = 255) {
    m_held.emplace_back();
    EXPECT_EQ(ZYM_OK, m_pManager->CreateInstance(pName, m_held.back(), scene, false));
    return static_cast<XCustomInstance*>(m_held.back().Get());
  }

  XGraphicalResourceManager* m_pManager = nullptr;
  XCustomDescriptor* m_pWater = nullptr;
  XCustomDescriptor* m_pLava = nullptr;
  XCustomDescriptor* m_pPlain = nullptr;
  // Holds the reference that keeps each created instance out of the pool. Clearing the vector or
  // popping an element gives instances back.
  std::vector<ZymPtr<IXResourceInstance>> m_held;
  uint16_t m_nCustomDescriptors = 0;
};

TEST_F(CustomDescriptorTest, LoadingResolvesCallbacksDataAndSceneAndRunsTheInitCallback) {
  LoadStandard();
  ASSERT_NE(nullptr, m_pWater);
  EXPECT_TRUE(m_pWater->IsLoaded());
  EXPECT_EQ(20, m_pWater->GetSceneIndex());
  EXPECT_EQ(&BuildGraph, m_pWater->GetInitCallback());
  EXPECT_EQ(&TuneInstance, m_pWater->GetInitInstanceCallback());
  // A number in the custom data is the value itself, a text its characters.
  EXPECT_EQ(42, (int)reinterpret_cast<intptr_t>(m_pWater->GetCustomData()));
  ASSERT_NE(nullptr, m_pLava->GetCustomData());
  EXPECT_STREQ("lava", static_cast<const char*>(m_pLava->GetCustomData()));
  EXPECT_EQ(nullptr, m_pLava->GetInitInstanceCallback());
  // Without indices nothing is looked up and no graph is built.
  EXPECT_TRUE(m_pPlain->IsLoaded());
  EXPECT_EQ(12, m_pPlain->GetSceneIndex());
  EXPECT_EQ(nullptr, m_pPlain->GetInitCallback());
  EXPECT_EQ(nullptr, m_pPlain->GetCustomData());
  EXPECT_EQ(nullptr, m_pPlain->GetCustomGraph());
  // The init callback ran once per descriptor that names it, in file order, during the load and
  // not when an instance is created.
  EXPECT_EQ((std::vector<std::string>{"Water", "Lava"}), g_log.descriptors);
  ASSERT_NE(nullptr, m_pWater->GetCustomGraph());
  EXPECT_STREQ("graph", m_pWater->GetCustomGraph()->GetName().c_str());

  // Post-load of a descriptor that never loaded.
  ZymPtr<XCustomDescriptor> pFresh(ZymCreate<XCustomDescriptor>());
  ZRESULT r = ZYM_OK;
  EXPECT_EQ("Failed to load custom resource of type 'Custom'\n", Logged([&] { r = pFresh->PostLoad(); }));
  EXPECT_EQ(ZYM_E_FAIL, r);
  // Taking over from the registered descriptor copies what it resolved.
  pFresh->SetResourceId("Water");
  // Copies the resolved pointers and the loaded state, so no Load is needed. The scene must not be
  // mapped a second time: 20 would be taken as a position in a list of two names.
  EXPECT_EQ(ZYM_OK, pFresh->Initialize(m_pWater));
  EXPECT_TRUE(pFresh->IsLoaded());
  EXPECT_EQ(&TuneInstance, pFresh->GetInitInstanceCallback());
  EXPECT_EQ(m_pWater->GetCustomData(), pFresh->GetCustomData());
  // The registered scene is kept, not mapped through the scene names again.
  EXPECT_EQ(20, pFresh->GetSceneIndex());
  EXPECT_EQ(ZYM_OK, pFresh->UnLoad());
  // UnLoad requires a loaded descriptor and aborts otherwise. The death test runs the call in a
  // child process, so this one carries on.
  EXPECT_DEATH(pFresh->UnLoad(), "");
}

TEST_F(CustomDescriptorTest, IndicesTheTablesDoNotHoldFailTheLoad) {
  // The tables hold two callbacks and two data entries, so init 2 is the first index past the end
  // and data 5 lies well beyond it. For -2 the point is that -1 alone means "none"; other negative
  // values are looked up and refused.
  const struct {
    const char* what;
    DescriptorEntry entry;
  } cases[] = {
      {"init callback past the table", {"BadInit", 0, 0, 2, -1, -1}},
      {"negative instance callback", {"BadInst", 0, 0, -1, -2, -1}},
      {"custom data past the table", {"BadData", 0, 0, -1, -1, 5}},
  };
  for (const auto& c : cases) {
    std::string log;
    // One bad index fails the whole bundle, and the log has to say why.
    EXPECT_LT(LoadBundle({c.entry}, &log), 0) << c.what;
    EXPECT_NE(std::string::npos, log.find("Invalid")) << c.what << ": " << log;
    // The failed bundle leaves no descriptor behind.
    IXBaseResourceDescriptor* p = nullptr;
    Logged([&] { p = m_pManager->GetResourceDescriptor(c.entry.pName); });
    EXPECT_EQ(nullptr, p) << c.what;
  }
}

TEST_F(CustomDescriptorTest, SharedGraphOrPrivateCopiesWithSharedShaders) {
  LoadStandard();
  XCustomInstance* a = Create("Water");
  XCustomInstance* b = Create("Water", 5);
  XCustomInstance* c = Create("Lava");
  XCustomInstance* d = Create("Lava");

  // Without flag bit 0 both show the descriptor's graph.
  EXPECT_FALSE(a->IsOwnCopy());
  EXPECT_EQ(m_pWater->GetCustomGraph(), a->GetGraph());
  EXPECT_EQ(a->GetGraph(), b->GetGraph());
  EXPECT_EQ(20, a->GetSceneIndex());
  EXPECT_EQ(5, b->GetSceneIndex());
  EXPECT_STREQ("Instance-Water", a->GetRoot()->GetName().c_str());
  XInteriorNode* pScene20 = m_pManager->GetSceneNode(20);
  // Scene 20 holds a alone. Instance b was created with scene 5 and must not also appear under the
  // descriptor's own scene.
  ASSERT_EQ(1u, pScene20->GetChildren().GetCount());
  EXPECT_EQ(a->GetRoot(), pScene20->GetChildren()[0]);

  // With it each has its own nodes and geometry, but the shader is shared.
  EXPECT_TRUE(c->IsOwnCopy());
  // The nodes are compared at three levels, group, shape and geometry, against the original and
  // between the two copies. A copy that stopped at the group would still share its shape with the
  // descriptor.
  XGroup* pOriginal = static_cast<XGroup*>(m_pLava->GetCustomGraph());
  XGroup* pC = static_cast<XGroup*>(c->GetGraph());
  XGroup* pD = static_cast<XGroup*>(d->GetGraph());
  ASSERT_NE(nullptr, pC);
  ASSERT_NE(nullptr, pD);
  EXPECT_NE(pOriginal, pC);
  EXPECT_NE(pC, pD);
  EXPECT_STREQ("graph", pC->GetName().c_str());
  ASSERT_EQ(1u, pC->GetChildren().GetCount());
  ASSERT_EQ(1u, pD->GetChildren().GetCount());
  XShape* pShapeC = static_cast<XShape*>(pC->GetChildren()[0]);
  XShape* pShapeD = static_cast<XShape*>(pD->GetChildren()[0]);
  XShape* pShapeO = static_cast<XShape*>(pOriginal->GetChildren()[0]);
  EXPECT_NE(pShapeO, pShapeC);
  EXPECT_NE(pShapeC, pShapeD);
  EXPECT_NE(pShapeO->GetGeometry(), pShapeC->GetGeometry());
  EXPECT_NE(pShapeC->GetGeometry(), pShapeD->GetGeometry());
  // Copying stops at the shader: both copies point to the very one the original uses, so a change
  // to it shows in all of them.
  EXPECT_EQ(pShapeO->GetShader(), pShapeC->GetShader());
  EXPECT_EQ(pShapeO->GetShader(), pShapeD->GetShader());

  // The instance callback saw the two Water instances only.
  EXPECT_EQ((std::vector<XCustomInstance*>{a, b}), g_log.instances);
  EXPECT_EQ(2, m_pWater->GetInstanceCount());
  EXPECT_EQ(4u, XCustomInstance::g_uActiveInstanceCount);
}

TEST_F(CustomDescriptorTest, TransformStartsFromStoredVectorsAndReleaseEmptiesTheScene) {
  LoadStandard();
  // The counter is static and shared by all custom descriptors, so the test works with the
  // difference and does not assume that it starts at zero.
  unsigned before = XCustomInstance::g_uActiveInstanceCount;
  XCustomInstance* p = Create("Plain");
  XTransform* pTransform = static_cast<XTransform*>(p->GetRoot()->GetCore());
  ASSERT_NE(nullptr, pTransform);
  EXPECT_TRUE(pTransform->IsChanged());
  EXPECT_EQ(1.0f, pTransform->GetScale().x);
  EXPECT_EQ(0.0f, pTransform->GetTranslate().y);
  EXPECT_EQ(ZYM_OK, p->Update(0.5f));
  EXPECT_TRUE(p->GetVisibility());
  // The descriptor built no graph: the group is empty.
  EXPECT_EQ(nullptr, p->GetGraph());
  EXPECT_EQ(0u, p->GetRoot()->GetChildren().GetCount());
  EXPECT_EQ(ZYM_OK, p->SetPosition({1.0f, 2.0f, 3.0f}, false));
  EXPECT_EQ(2.0f, pTransform->GetTranslate().y);
  EXPECT_EQ(before + 1, XCustomInstance::g_uActiveInstanceCount);
  EXPECT_EQ(1u, XResourceTable::c_uSectionInstanceCount[3]);

  // Drops the last reference to the instance. From here on p is used just to compare addresses and
  // must not be followed until the pool has handed the instance out again.
  m_held.clear();
  EXPECT_EQ(before, XCustomInstance::g_uActiveInstanceCount);
  EXPECT_EQ(0, m_pPlain->GetInstanceCount());
  EXPECT_EQ(0u, XResourceTable::c_uSectionInstanceCount[3]);
  EXPECT_EQ(0u, m_pManager->GetSceneNode(12)->GetChildren().GetCount());
  // The pool instance comes back with its vectors reset.
  XCustomInstance* q = Create("Plain");
  EXPECT_EQ(p, q);
  // SetPosition had left 2 in this field. An instance taken from the pool again must not carry
  // over the position of its previous user.
  EXPECT_EQ(0.0f, static_cast<XTransform*>(q->GetRoot()->GetCore())->GetTranslate().y);
}

TEST_F(CustomDescriptorTest, SetGraphReplacesWhatTheGroupHolds) {
  LoadStandard();
  XCustomInstance* p = Create("Water");
  ZymPtr<XGroup> pOther(ZymCreate<XGroup>());
  // The group has one child before and after, so the new graph takes the place of the old one
  // instead of joining it.
  EXPECT_EQ(ZYM_OK, p->SetGraph(pOther.Get()));
  EXPECT_EQ(pOther.Get(), p->GetGraph());
  EXPECT_EQ(1u, p->GetRoot()->GetChildren().GetCount());
  // The descriptor keeps its own graph.
  EXPECT_NE(pOther.Get(), m_pWater->GetCustomGraph());
  // Null is a valid argument and empties the group, after which GetGraph answers null as it does
  // for a descriptor without a graph.
  EXPECT_EQ(ZYM_OK, p->SetGraph(nullptr));
  EXPECT_EQ(nullptr, p->GetGraph());
  EXPECT_EQ(ZYM_OK, p->SetGraph(pOther.Get()));
  // Two graphs under the group break the instance's shape.
  p->GetRoot()->GetChildren().Append(pOther.Get());
  // GetGraph requires at most one child under the root and aborts on more. Appending the same node
  // a second time is enough, since it counts children and not distinct nodes.
  EXPECT_DEATH(p->GetGraph(), "");
}

TEST_F(CustomDescriptorTest, TheInstanceCallbackDecidesTheStatusAndThePoolRunsOut) {
  LoadStandard();
  g_log.instanceAnswer = ZYM_E_INVALIDARG;
  ZymPtr<IXResourceInstance> pFailed;
  // The callback's answer comes back unchanged as the result of the creation, not turned into a
  // general failure.
  EXPECT_EQ(ZYM_E_INVALIDARG, m_pManager->CreateInstance("Water", pFailed, 255, false));
  g_log.instanceAnswer = 0;
  // Lets go of whatever the failed creation may have handed out. The four creations below need the
  // whole pool, so an instance kept here would make the last of them fail.
  pFailed = nullptr;
  Create("Plain");
  Create("Plain");
  Create("Lava");
  Create("Water");
  ZymPtr<IXResourceInstance> pExtra;
  ZRESULT r = ZYM_OK;
  // Plain, Lava and Water draw from one pool, so the fifth request fails whichever descriptor it
  // names. The out pointer has to stay null.
  std::string log = Logged([&] { r = m_pManager->CreateInstance("Plain", pExtra, 255, false); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ(nullptr, pExtra.Get());
  EXPECT_NE(std::string::npos, log.find("Out of custom instances - all 4 instances have been used!\r\n")) << log;
  EXPECT_EQ(4, XCustomDescriptor::GetNumAllocatedInstances());
  EXPECT_EQ(4, XCustomDescriptor::GetMaxInstances());
  // Returns the Water instance, and the count falls at once from 4 to 3.
  m_held.pop_back();
  EXPECT_EQ(3, XCustomDescriptor::GetNumAllocatedInstances());
}

TEST_F(CustomDescriptorTest, UnloadingReleasesTheGraph) {
  LoadStandard();
  // An extra reference that keeps the graph alive beyond UnLoad, so that its count can still be
  // read. A count of 1 afterwards means that this pointer is the last holder.
  ZymPtr<XNode> pGraph(m_pWater->GetCustomGraph());
  ASSERT_NE(nullptr, pGraph.Get());
  EXPECT_EQ(ZYM_OK, m_pWater->UnLoad());
  EXPECT_FALSE(m_pWater->IsLoaded());
  EXPECT_EQ(nullptr, m_pWater->GetCustomGraph());
  EXPECT_EQ(1u, pGraph->GetRefCount());
  EXPECT_EQ(ZYM_OK, m_pWater->Load());
  // Loading again after UnLoad is allowed, but a second Load without an UnLoad in between aborts.
  // It is the counterpart of the rule that UnLoad needs a loaded descriptor.
  EXPECT_DEATH(m_pWater->Load(), "");
}

}  // namespace
