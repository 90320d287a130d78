// Mesh resources: the descriptor's archive form (what Write writes Read
// reads back, writing leaves the live descriptor whole, references of the
// wrong class and cut archives fail), loading through a bundle, instances
// sharing or copying the model, and the node transforms of a skinned model
// against the product of the matrices on the node's path.
#include <cstring>
#include <gtest/gtest.h>

#include "GrmTestFixture.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/ZymLoadObject.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XFieldDescriptor.h"
#include "XS/XChildSelector.h"
#include "XS/XGraphSet.h"
#include "XS/XMatrix.h"
#include "XS/XSkinShape.h"
#include "XS/XTransform.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XSAnimUnit.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XMeshDescriptor.h"

// Stands in for a descriptor whose archive has references of the wrong
// class where the flags and the root belong.
ZYM_DECLARE_CLASS(WrongMeshWriter);
// Write has to put out the same fields in the same order as a mesh descriptor's archive, because
// ReferencesOfTheWrongClassFailToRead changes nothing but the class GUID before XMeshDescriptor's
// reader is run over the bytes.
class WrongMeshWriter : public XBaseResourceDescriptor {
  ZYM_CLASS(WrongMeshWriter);

 public:
  // Both references are typed as IXSerializable so that an object of the wrong class can be put in
  // either place. They are raw pointers that own nothing, so the test must keep the objects alive
  // until the archive is made.
  IXSerializable* m_pAnimInfo = nullptr;
  IXSerializable* m_pRoot = nullptr;
  // -1 and 0 are read back without error, -2 is refused.
  int32_t m_nCallback = -1;
  // The base class writes its own fields first, and the order of the calls below is the archive's
  // layout. The graph set is written as null, so the root and the flags can only come from the two
  // references at the end.
  ZRESULT Write(IXObjectOutputStream* pStream) override {
    XBaseResourceDescriptor::Write(pStream);
    pStream->WriteObject(nullptr, "GraphSet");
    // The casts pick the overload and with it the width written; a plain 0 would go out as an int
    // and shift everything after it.
    pStream->Write((uint16_t)0, "Flags", false);
    pStream->Write((uint8_t)0, "SceneIndex", false);
    pStream->Write(m_nCallback, "InitCallbackNameIndex", false);
    pStream->WriteObject(m_pAnimInfo, "AnimInfo");
    return pStream->WriteObject(m_pRoot, "GraphRootNode");
  }
};
// The test looks for this class's GUID in the archive as CLSID_WrongMeshWriter, so it has to
// differ from that of the mesh descriptor that replaces it.
ZYM_DEFINE_CLASS(WrongMeshWriter, XBaseResourceDescriptor, Xrm, kCategory_Object, 0x6A0C2F11, 0x3B7D, 0x4C52, 0x9E14,
                 0x5D2B8F0A7C33);
ZYM_INTERFACE_MAP(WrongMeshWriter, ZYM_INTERFACE(IXBaseResourceDescriptor), ZYM_INTERFACE(IXSerializable));

namespace {

using GrmTest::Logged;

// The pool test depends on the 3: it expects the indices 2, 1, 0 and the number in the log
// message. The pair of nulls ends the list.
const ZymConfigVar kMeshDescriptorSettings[] = {{"GRM.MaxMeshes", "3"}, {nullptr, nullptr}};

// Takes the elements row by row. The first three rows are the images of the axes and the fourth is
// the translation, which fits points written as row vectors.
XMatrix43 Matrix(float a11, float a12, float a13, float a21, float a22, float a23, float a31, float a32, float a33,
                 float a41, float a42, float a43) {
  XMatrix43 m;
  m.m11 = a11, m.m12 = a12, m.m13 = a13;
  m.m21 = a21, m.m22 = a22, m.m23 = a23;
  m.m31 = a31, m.m32 = a32, m.m33 = a33;
  m.m41 = a41, m.m42 = a42, m.m43 = a43;
  return m;
}

// A group with a matrix core.
ZymPtr<XGroup> Joint(const char* pName, const XMatrix43& m) {
  // The local pointer to the core ends with this function, so the matrix lives on through the
  // group that was given it.
  ZymPtr<XGroup> p(ZymCreate<XGroup>());
  p->SetName(XString(pName));
  ZymPtr<XMatrix> pCore(ZymCreate<XMatrix>());
  pCore->SetMatrix(m);
  p->SetCore(pCore.Get());
  return p;
}

// The joint matrices of the skinned test model (points are row vectors:
// a child's world matrix is its own matrix times its parent's).
// Hips: scale 2 and move (1, 0, 0).
const XMatrix43 kHips = Matrix(2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 0, 0);
// Spine: quarter turn about z (x -> y, y -> -x) and move (0, 3, 0).
const XMatrix43 kSpine = Matrix(0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 3, 0);
// Hand: move (0.5, 0, -1).
const XMatrix43 kHand = Matrix(1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5f, 0, -1);

// Hips > Spine > Hand, with a skinned shape under the hand.
ZymPtr<XNode> SkinnedModel() {
  // Each group has one child, which is why tests can walk down with GetChildren()[0]. The pointer
  // returned takes its own reference before pHips lets go, and the rest of the tree hangs from the
  // hips.
  ZymPtr<XGroup> pHips = Joint("Hips", kHips);
  ZymPtr<XGroup> pSpine = Joint("Spine", kSpine);
  ZymPtr<XGroup> pHand = Joint("Hand", kHand);
  ZymPtr<XSkinShape> pSkin(ZymCreate<XSkinShape>());
  pSkin->SetName(XString("Body"));
  pHand->GetChildren().Append(pSkin.Get());
  pSpine->GetChildren().Append(pHand.Get());
  pHips->GetChildren().Append(pSpine.Get());
  return ZymPtr<XNode>(pHips.Get());
}

// Makes a descriptor whose root is found through the set's GUID_GeometryGraph item. It is not
// loaded yet: a test either calls Load itself or sends it through LoadMesh. The check is an EXPECT
// because googletest's ASSERT macros need a function returning void.
ZymPtr<XMeshDescriptor> MeshDescriptor(const char* pName, XNode* pRoot) {
  ZymPtr<XMeshDescriptor> p(ZymCreate<XMeshDescriptor>());
  p->SetResourceId(pName);
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  pSet->AddItem(GUID_GeometryGraph, pRoot, XString("Geometry"));
  EXPECT_EQ(ZYM_OK, p->SetGraphSet(pSet.Get()));
  return p;
}

// Reads one object from archive bytes and returns the loader's result. What the reader prints is
// captured and dropped, and since googletest allows one capture of stdout at a time, this must not
// be called while another is running.
ZRESULT ReadBack(const std::string& bytes, ZymPtr<IXSerializable>& out) {
  // The loader takes a pointer to writable bytes, so it is given a copy and the caller's archive
  // stays as it was for the next read.
  std::string copy = bytes;
  testing::internal::CaptureStdout();
  ZRESULT r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(copy.data()), (uint32_t)copy.size(), &out);
  testing::internal::GetCapturedStdout();
  return r;
}

// Walks the twelve floats from m11 on, so it relies on the elements lying next to each other in
// row order. Element 9 in a failure message is m41, the translation's x. Near 30 a float's step is
// about 2e-6, so the tolerance allows a few steps of rounding.
void ExpectMatrixNear(const XMatrix43& expected, const XMatrix43& actual) {
  const float* e = &expected.m11;
  const float* a = &actual.m11;
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(e[i], a[i], 1e-5f) << "element " << i;
}

TEST(XMeshDescriptorArchiveTest, WhatWriteWritesReadReadsBack) {
  ZymPtr<XNode> pModel = SkinnedModel();
  ZymPtr<XMeshDescriptor> p = MeshDescriptor("Ogre", pModel.Get());
  p->SetSectionId(5);
  // The two bytes differ and neither is zero, so a lost or swapped byte would show. The section,
  // scene and callback numbers also differ from each other, so two fields read in the wrong order
  // would be noticed.
  p->SetFlags(0x0102);
  p->SetStoredSceneIndex(3);
  p->SetInitCallbackNameIndex(7);
  ZymPtr<XAnimInfo> pInfo(ZymCreate<XAnimInfo>());
  pInfo->SetHasAnimatedAlpha(true);
  // The set is taken out, extended and handed back through SetGraphSet before the descriptor is
  // asked about the new item. The local pointer keeps the set alive while the descriptor is given
  // the same one again.
  ZymPtr<XGraphSet> pSet(static_cast<XGraphSet*>(p->GetGraphSet()));
  pSet->AddItem(GUID_AnimInfo, pInfo.Get(), XString("Info"));
  ASSERT_EQ(ZYM_OK, p->SetGraphSet(pSet.Get()));
  // Makes sure the flag is on before writing, so that a false after reading points to the archive.
  ASSERT_TRUE(p->GetHasAnimatedAlpha());

  std::string bytes = XrmTest::Archive(p);
  ZymPtr<IXSerializable> pRoot;
  ASSERT_EQ(ZYM_OK, ReadBack(bytes, pRoot));
  // This check has to come before the static_cast, which does not test the class itself.
  ASSERT_EQ(&XMeshDescriptor::c_class, pRoot->GetClass());
  XMeshDescriptor* pRead = static_cast<XMeshDescriptor*>(pRoot.Get());
  EXPECT_STREQ("Ogre", pRead->GetResourceID());
  EXPECT_EQ(5, pRead->GetSectionID());
  EXPECT_EQ(0x0102, pRead->GetFlags());
  // No Load has run on the object read back, so this is still the stored index. A mesh loaded
  // through the fixture's bundle reports the registered scene instead.
  EXPECT_EQ(3, pRead->GetSceneIndex());
  EXPECT_EQ(7, pRead->GetInitCallbackNameIndex());
  EXPECT_TRUE(pRead->GetHasAnimatedAlpha());
  EXPECT_FALSE(pRead->GetHasAnimatedColor());
  ASSERT_NE(nullptr, pRead->GetRootNode());
  EXPECT_STREQ("Hips", pRead->GetRootNode()->GetName().c_str());
  ASSERT_NE(nullptr, pRead->GetGraphSet());
  // The geometry graph and the animation flags.
  EXPECT_EQ(2u, pRead->GetGraphSet()->GetItemCount());

  // Every cut of the archive fails to read.
  for (size_t n = 0; n < bytes.size(); ++n) {
    ZymPtr<IXSerializable> pCut;
    // A result below zero is a failure. The lengths run from 0 to one byte short of the whole, and
    // EXPECT lets the loop go on so that each bad cut is reported.
    EXPECT_LT(ReadBack(bytes.substr(0, n), pCut), 0) << "cut at " << n;
  }
}

TEST(XMeshDescriptorArchiveTest, ExpandedFlagsTravelInTheGraphSet) {
  ZymPtr<XNode> pModel = SkinnedModel();
  ZymPtr<XMeshDescriptor> p = MeshDescriptor("Flag", pModel.Get());
  ZymPtr<XExpandedAnimInfo> pExpanded(ZymCreate<XExpandedAnimInfo>());
  // The value 5 sets two bits. After reading, placement and colour are on and alpha is off.
  pExpanded->SetFlags(4 | 1);
  ZymPtr<XGraphSet> pSet(static_cast<XGraphSet*>(p->GetGraphSet()));
  pSet->AddItem(GUID_ExpandedAnimInfo, pExpanded.Get(), XString("Expanded"));
  ASSERT_EQ(ZYM_OK, p->SetGraphSet(pSet.Get()));
  ZymPtr<IXSerializable> pRoot;
  ASSERT_EQ(ZYM_OK, ReadBack(XrmTest::Archive(p), pRoot));
  XMeshDescriptor* pRead = static_cast<XMeshDescriptor*>(pRoot.Get());
  EXPECT_TRUE(pRead->GetHasAnimatedPlacement());
  EXPECT_TRUE(pRead->GetHasAnimatedColor());
  EXPECT_FALSE(pRead->GetHasAnimatedAlpha());
  // The set holds no plain XAnimInfo, so the flags above can only have come from the expanded
  // item.
  EXPECT_EQ(nullptr, pRead->GetAnimInfo());
}

TEST(XMeshDescriptorArchiveTest, PlacementFlagKeepsWhatThePlainFlagsSaid) {
  ZymPtr<XNode> pModel = SkinnedModel();
  ZymPtr<XMeshDescriptor> p = MeshDescriptor("Flag", pModel.Get());
  ZymPtr<XAnimInfo> pInfo(ZymCreate<XAnimInfo>());
  pInfo->SetHasAnimatedAlpha(true);
  ZymPtr<XGraphSet> pSet(static_cast<XGraphSet*>(p->GetGraphSet()));
  pSet->AddItem(GUID_AnimInfo, pInfo.Get(), XString("Info"));
  ASSERT_EQ(ZYM_OK, p->SetGraphSet(pSet.Get()));
  // Switching off comes first, while only the plain flags exist, and must not disturb the alpha
  // flag. Switching on afterwards must add placement, keep alpha on and leave colour off.
  p->SetHasAnimatedPlacement(false);
  EXPECT_TRUE(p->GetHasAnimatedAlpha());
  EXPECT_FALSE(p->GetHasAnimatedPlacement());
  p->SetHasAnimatedPlacement(true);
  EXPECT_TRUE(p->GetHasAnimatedPlacement());
  EXPECT_TRUE(p->GetHasAnimatedAlpha());
  EXPECT_FALSE(p->GetHasAnimatedColor());
}

TEST(XMeshDescriptorArchiveTest, WritingAPaperClipModelLeavesTheDescriptorWhole) {
  ZymPtr<XNode> pModel = SkinnedModel();
  ZymPtr<XMeshDescriptor> p = MeshDescriptor("Paper", pModel.Get());
  ZymPtr<XGraphSet> pSet(static_cast<XGraphSet*>(p->GetGraphSet()));
  // The library has no clips; the test only asks whether it is present.
  ZymPtr<XAnimClipLibrary> pClips(ZymCreate<XAnimClipLibrary>());
  ZymPtr<XPaperClipLibrary> pPaper(ZymCreate<XPaperClipLibrary>());
  pPaper->SetStatus(kPaperLib_Complete);
  pSet->AddItem(GUID_AnimClipLibrary, pClips.Get(), XString("Clips"));
  pSet->AddItem(GUID_PaperClipLibrary, pPaper.Get(), XString("Paper"));
  ASSERT_EQ(ZYM_OK, p->SetGraphSet(pSet.Get()));
  // Without this the later check that the library is gone from the archive would prove nothing.
  ASSERT_NE(nullptr, p->GetClipLibrary());

  std::string bytes = XrmTest::Archive(p);
  // The live descriptor keeps its clip library and root.
  EXPECT_EQ(3u, pSet->GetItemCount());
  // These checks look at the same live objects after writing. The archive lacks the clip library,
  // so they would catch a writer that took it out of the set and did not put it back.
  EXPECT_NE(nullptr, p->GetClipLibrary());
  EXPECT_EQ(pModel.Get(), p->GetRootNode());

  // The archive holds the model without the clip library; the root comes
  // back from the set's geometry graph.
  ZymPtr<IXSerializable> pRoot;
  ASSERT_EQ(ZYM_OK, ReadBack(bytes, pRoot));
  XMeshDescriptor* pRead = static_cast<XMeshDescriptor*>(pRoot.Get());
  EXPECT_EQ(nullptr, pRead->GetClipLibrary());
  ASSERT_NE(nullptr, pRead->GetPaperClipLibrary());
  EXPECT_EQ(kPaperLib_Complete, pRead->GetPaperClipLibrary()->GetStatus());
  ASSERT_NE(nullptr, pRead->GetRootNode());
  EXPECT_STREQ("Hips", pRead->GetRootNode()->GetName().c_str());
}

TEST(XMeshDescriptorArchiveTest, ReferencesOfTheWrongClassFailToRead) {
  ZymPtr<XNode> pModel = SkinnedModel();
  ZymPtr<XAnimInfo> pInfo(ZymCreate<XAnimInfo>());
  // The pointers are borrowed from pModel and pInfo, which outlive the loop.
  struct Case {
    IXSerializable* pAnimInfo;
    IXSerializable* pRoot;
    int32_t callback;
    bool bGood;
  };
  // The good rows show that an archive with a swapped GUID can be read at all, so a failure in the
  // other rows comes from the reference or the index and not from the swap.
  const Case cases[] = {
      {pInfo.Get(), pModel.Get(), -1, true},    // the right classes
      {nullptr, nullptr, 0, true},              // both absent
      {pModel.Get(), pModel.Get(), -1, false},  // a node as animation flags
      {pInfo.Get(), pInfo.Get(), -1, false},    // flags as the root node
      {nullptr, nullptr, -2, false},            // callback index below -1
  };
  for (const Case& c : cases) {
    ZymPtr<WrongMeshWriter> pWriter(ZymCreate<WrongMeshWriter>());
    pWriter->SetResourceId("Bad");
    pWriter->m_pAnimInfo = c.pAnimInfo;
    pWriter->m_pRoot = c.pRoot;
    pWriter->m_nCallback = c.callback;
    std::string bytes = XrmTest::Archive(pWriter);
    // The class GUID of the writer is swapped for the mesh descriptor's.
    const _GUID& from = CLSID_WrongMeshWriter;
    const _GUID& to = CLSID_XMeshDescriptor;
    std::string fromBytes(reinterpret_cast<const char*>(&from), sizeof(_GUID));
    std::string toBytes(reinterpret_cast<const char*>(&to), sizeof(_GUID));
    // The GUID is searched for as it lies in memory, and the assertion stops the test if the
    // archive holds it in another form. Both GUIDs have the same size, so the replacement moves no
    // other byte and lengths or offsets in the archive stay valid.
    size_t at = bytes.find(fromBytes);
    ASSERT_NE(std::string::npos, at);
    bytes.replace(at, fromBytes.size(), toBytes);
    ZymPtr<IXSerializable> pRoot;
    ZRESULT r = ReadBack(bytes, pRoot);
    if (c.bGood) {
      EXPECT_EQ(ZYM_OK, r);
      // Stops before the pointer is used if the read reported success but gave no object.
      ASSERT_TRUE(pRoot);
      EXPECT_EQ(&XMeshDescriptor::c_class, pRoot->GetClass());
    } else {
      EXPECT_LT(r, 0);
    }
  }
}

// Runs each test against an initialised manager that knows one scene. Tests put their instances in
// m_held, which is emptied before the manager's fixture is taken down.
class MeshInstanceTest : public GrmTest::ManagerFixture {
 protected:
  void SetUp() override {
    GrmTest::ManagerFixture::SetUp();
    // MakeInitialised belongs to the base fixture, so the base SetUp has to run first.
    m_pManager = MakeInitialised(kMeshDescriptorSettings);
    ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
    // Edit(1) gives room for one name, so index 0 is the only valid one.
    XString* pNames = pTables->GetSceneNames().Edit(1);
    pNames[0] = "kSceneWorld";
    std::string tables = XrmTest::BundleBytes({{GUID_BundleStringTables, pTables.Get(), "Strings"}});
    ASSERT_EQ(ZYM_OK, m_pManager->LoadStringTables("BundleStrings.zym", reinterpret_cast<uint8_t*>(tables.data()),
                                                   (uint32_t)tables.size()));
    // Ties the name in the string table to scene 4, the index that a mesh loaded through the
    // bundle is expected to report.
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterScene("kSceneWorld", 4));
  }
  void TearDown() override {
    // A member would otherwise live until the fixture's destructor, which googletest runs after
    // TearDown.
    m_held.clear();
    GrmTest::ManagerFixture::TearDown();
  }
  // Writes the descriptor into a bundle, loads that and returns the manager's descriptor of that
  // name, which is an object read from the bytes and not p. The lookup uses pName, so p should
  // carry the same resource id. The result is not owned and may be null, so callers check it.
  XMeshDescriptor* LoadMesh(const char* pName, ZymPtr<XMeshDescriptor> p) {
    std::string bytes = XrmTest::BundleBytes({{GUID_GraphicalResource, p.Get(), pName}});
    // Starts as a failure, so the check below passes only if LoadBundle ran and succeeded.
    ZRESULT r = ZYM_E_FAIL;
    Logged([&] {
      r = m_pManager->LoadBundle("bundles:/Meshes.bdl", reinterpret_cast<uint8_t*>(bytes.data()),
                                 (uint32_t)bytes.size());
    });
    EXPECT_EQ(ZYM_OK, r);
    return static_cast<XMeshDescriptor*>(m_pManager->GetResourceDescriptor(pName));
  }

  XGraphicalResourceManager* m_pManager = nullptr;
  // An instance keeps its place in the pool while it is held here.
  std::vector<ZymPtr<IXResourceInstance>> m_held;
};

TEST_F(MeshInstanceTest, SkinnedNodeTransformsAreTheProductOfTheirPath) {
  ZymPtr<XNode> pModel = SkinnedModel();
  XMeshDescriptor* pMesh = LoadMesh("Ogre", MeshDescriptor("Ogre", pModel.Get()));
  ASSERT_NE(nullptr, pMesh);
  EXPECT_STREQ("Mesh", pMesh->GetTypeName());
  EXPECT_EQ(kResourceDescriptorType_Mesh, pMesh->GetType());
  EXPECT_TRUE(pMesh->IsLoaded());
  EXPECT_EQ(4, pMesh->GetSceneIndex());
  EXPECT_EQ(ZYM_OK, pMesh->PostLoad());

  ZymPtr<IXResourceInstance> pOut;
  ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance("Ogre", pOut, 255, false));
  m_held.push_back(pOut);
  XMeshInstance* pInstance = static_cast<XMeshInstance*>(pOut.Get());
  EXPECT_STREQ("XMeshInstance", pInstance->GetResourceTypeName());
  // No animation, colour or shaders of its own: the model is shared.
  EXPECT_FALSE(pInstance->HasOwnCopy());
  ASSERT_EQ(ZYM_OK, pInstance->SetPosition({10.0f, 20.0f, 30.0f}, true));

  // Worked by hand, p' = p * Hand * Spine * Hips * Instance:
  // Hand * Spine: rows (0,1,0), (-1,0,0), (0,0,1), translation
  //   (0.5,0,-1) * Spine + (0,3,0) = (0,0.5,-1) + (0,3,0) = (0,3.5,-1).
  // ... * Hips: rotation rows doubled: (0,2,0), (-2,0,0), (0,0,2);
  //   translation (0,3.5,-1) * 2 + (1,0,0) = (1,7,-2).
  // ... * Instance (move (10,20,30)): translation (11,27,28).
  const XMatrix43 kHandWorld = Matrix(0, 2, 0, -2, 0, 0, 0, 0, 2, 11, 27, 28);
  // Spine * Hips: rows (0,2,0), (-2,0,0), (0,0,2), (0,3,0)*2+(1,0,0).
  const XMatrix43 kSpineWorld = Matrix(0, 2, 0, -2, 0, 0, 0, 0, 2, 11, 26, 30);
  // The hips' own move (1,0,0) plus the instance's (10,20,30). The instance's move is applied
  // last, so the hips' scale does not double it.
  const XMatrix43 kHipsWorld = Matrix(2, 0, 0, 0, 2, 0, 0, 0, 2, 11, 20, 30);
  struct Case {
    const char* pName;
    const XMatrix43* pExpected;
  };
  const Case cases[] = {{"Hand", &kHandWorld}, {"Spine", &kSpineWorld}, {"Hips", &kHipsWorld}};
  // The instance shares the model, so this is the descriptor's own hand node, and a query that
  // left something attached to it would change the model for other instances too.
  XGroup* pHand = static_cast<XGroup*>(pInstance->FindNode("Hand"));
  ASSERT_NE(nullptr, pHand);
  for (const Case& c : cases) {
    // Reset for each query, so that a result left from the node before cannot pass.
    XMatrix43 m = XMatrix43::Identity;
    ASSERT_EQ(ZYM_OK, pInstance->QueryNodeTransform(c.pName, m)) << c.pName;
    ExpectMatrixNear(*c.pExpected, m);
  }
  // The node's children are as they were, on success and on failure.
  EXPECT_EQ(1u, pHand->GetChildren().GetCount());
  XMatrix43 m;
  // An unknown name and a null name are both answered with a failure.
  EXPECT_EQ(ZYM_E_FAIL, pInstance->QueryNodeTransform("Tail", m));
  EXPECT_EQ(ZYM_E_FAIL, pInstance->QueryNodeTransform(nullptr, m));
  EXPECT_EQ(1u, pHand->GetChildren().GetCount());
}

TEST_F(MeshInstanceTest, PoolHandsOutFromTheTopAndWalksTheDescriptorsInstances) {
  ZymPtr<XNode> pModel = SkinnedModel();
  XMeshDescriptor* pMesh = LoadMesh("Ogre", MeshDescriptor("Ogre", pModel.Get()));
  ASSERT_NE(nullptr, pMesh);
  ASSERT_EQ(3, XMeshDescriptor::GetMaxInstances());
  std::vector<uint16_t> indices;
  for (int i = 0; i < 3; ++i) {
    ZymPtr<IXResourceInstance> pOut;
    ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance("Ogre", pOut, 255, false));
    indices.push_back(pOut->GetInstanceIndex());
    // Holding the instance keeps its index taken; if it were dropped here, the next creation could
    // get the same index again.
    m_held.push_back(pOut);
  }
  EXPECT_EQ((std::vector<uint16_t>{2, 1, 0}), indices);
  // The count belongs to the whole pool and is asked of the class, not of one descriptor.
  EXPECT_EQ(3, XMeshDescriptor::GetNumAllocatedInstances());
  ZymPtr<IXResourceInstance> pNone;
  ZRESULT r = ZYM_OK;
  EXPECT_EQ("Out of mesh instances - all 3 instances have been used!\r\n",
            Logged([&] { r = m_pManager->CreateInstance("Ogre", pNone, 255, false); }));
  EXPECT_EQ(ZYM_E_FAIL, r);

  int visited = 0;
  // GetNextInstance moves index on through its reference and sets it to -1 after the last
  // instance, so the loop header has no step of its own.
  for (int index = pMesh->GetFirstInstance(); index != -1;) {
    ASSERT_NE(nullptr, pMesh->GetNextInstance(index));
    ++visited;
  }
  EXPECT_EQ(3, visited);

  // The second instance held has index 1, and m_held has the last reference to it. Erasing it
  // frees the only place in the pool, so the next creation must get index 1.
  m_held.erase(m_held.begin() + 1);
  ZymPtr<IXResourceInstance> pAgain;
  ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance("Ogre", pAgain, 255, false));
  EXPECT_EQ(1, pAgain->GetInstanceIndex());
  m_held.push_back(pAgain);
}

TEST_F(MeshInstanceTest, ColourOverrideCopiesShapesAndUpdateAdvancesTheClock) {
  ZymPtr<XNode> pModel = SkinnedModel();
  ZymPtr<XMeshDescriptor> p = MeshDescriptor("Tinted", pModel.Get());
  // The flag is set before loading and has to survive the bundle, since the instance is made from
  // the descriptor read back.
  p->SetFlags(kMeshFlag_ColorOverride);
  XMeshDescriptor* pMesh = LoadMesh("Tinted", p);
  ASSERT_NE(nullptr, pMesh);
  ZymPtr<IXResourceInstance> pOut;
  ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance("Tinted", pOut, 255, false));
  m_held.push_back(pOut);
  XMeshInstance* pInstance = static_cast<XMeshInstance*>(pOut.Get());
  EXPECT_TRUE(pInstance->HasOwnCopy());
  XNode* pCopyRoot = pInstance->FindNode("Hips");
  XNode* pCopySkin = pInstance->FindNode("Body");
  ASSERT_NE(nullptr, pCopyRoot);
  ASSERT_NE(nullptr, pCopySkin);
  // FindNode searches the instance's tree, so a different address for the same name shows that the
  // node was copied.
  EXPECT_NE(pMesh->GetRootNode(), pCopyRoot);
  // The skinned shape is the instance's own.
  XNode* pSourceSkin =
      static_cast<XGroup*>(
          static_cast<XGroup*>(static_cast<XGroup*>(pMesh->GetRootNode())->GetChildren()[0])->GetChildren()[0])
          ->GetChildren()[0];
  // The source shape is reached through the first child three times: Hips, Spine, Hand, Body.
  EXPECT_NE(pSourceSkin, pCopySkin);

  EXPECT_EQ(ZYM_OK, pInstance->Update(0.25f));
  EXPECT_EQ(ZYM_OK, pInstance->Update(0.5f));
  // The clock is the sum of the steps, 0.25 + 0.5, both exact in binary.
  EXPECT_FLOAT_EQ(0.75f, pInstance->GetAnimClock());
  // Bit 0x20 of the root holds the clock.
  pInstance->GetRoot()->SetContainerFlags((uint8_t)(pInstance->GetRoot()->GetContainerFlags() | 0x20));
  // The held clock is not an error: Update still succeeds and the 1.0 is not added.
  EXPECT_EQ(ZYM_OK, pInstance->Update(1.0f));
  EXPECT_FLOAT_EQ(0.75f, pInstance->GetAnimClock());
}

TEST_F(MeshInstanceTest, ClipQueriesReadTheModelsClipLibrary) {
  // Without a clip library: no clips, the index is left alone.
  ZymPtr<XNode> pStill = SkinnedModel();
  ASSERT_NE(nullptr, LoadMesh("Still", MeshDescriptor("Still", pStill.Get())));
  ZymPtr<IXResourceInstance> pOut;
  ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance("Still", pOut, 255, false));
  m_held.push_back(pOut);
  XMeshInstance* pStillInstance = static_cast<XMeshInstance*>(pOut.Get());
  EXPECT_EQ(0u, pStillInstance->GetNumAnims());
  // An arbitrary starting value that shows whether the call wrote to the index.
  unsigned int index = 9;
  EXPECT_EQ(ZYM_E_FAIL, pStillInstance->GetAnimIndex("Swing", index));
  EXPECT_EQ(9u, index);

  ZymPtr<XNode> pModel = SkinnedModel();
  ZymPtr<XMeshDescriptor> p = MeshDescriptor("Golfer", pModel.Get());
  ZymPtr<XAnimClipLibrary> pClips(ZymCreate<XAnimClipLibrary>());
  // Two clips share the name "Swing" but differ in length, so the test can tell which one a lookup
  // by name finds: the first, index 1 with 1.25 s.
  const AnimClipInfo clips[] = {{XString("Idle"), 2.0f}, {XString("Swing"), 1.25f}, {XString("Swing"), 4.0f}};
  // The clips get a name and a length but no channels, which is enough for queries and for running
  // out.
  for (const AnimClipInfo& clip : clips) pClips->AddClip(&clip, nullptr, 0);
  ZymPtr<XGraphSet> pSet(static_cast<XGraphSet*>(p->GetGraphSet()));
  pSet->AddItem(GUID_AnimClipLibrary, pClips.Get(), XString("Clips"));
  ASSERT_EQ(ZYM_OK, p->SetGraphSet(pSet.Get()));
  // The instance is built in memory here: the clip library's archive form
  // is its own unit's concern.
  ZymPtr<IXResourceInstance> pGolfer;
  p->SetStoredSceneIndex(0);
  ASSERT_EQ(ZYM_OK, p->Load());
  ASSERT_EQ(ZYM_OK, p->CreateInstance(pGolfer, 255, false));
  XMeshInstance* pInstance = static_cast<XMeshInstance*>(pGolfer.Get());
  // A model with clips is copied per instance.
  EXPECT_TRUE(pInstance->HasOwnCopy());
  EXPECT_EQ(3u, pInstance->GetNumAnims());
  EXPECT_EQ(ZYM_OK, pInstance->GetAnimIndex("Swing", index));
  EXPECT_EQ(1u, index);
  EXPECT_FLOAT_EQ(1.25f, pInstance->QueryAnimLength(index));
  EXPECT_STREQ("Idle", pInstance->GetAnimName(0));
  // Names are compared with regard to case. With a clip library present a failed lookup sets the
  // index to 0, unlike the model without one above, where the 9 stayed.
  EXPECT_EQ(ZYM_E_FAIL, pInstance->GetAnimIndex("swing", index));
  EXPECT_EQ(0u, index);

  // Playing a clip puts the instance on the update list until the clip
  // has run out (1.25 s at duration scale 1, 2.5 s at scale 2).
  unsigned int id = 0xFFFFFFFFu;
  EXPECT_FALSE(pInstance->IsRegistered());
  // Clip 1 lasts 1.25 s and the duration scale is 2, so it ends at 2.5 s. The updates below bring
  // the clock to 2.0, still playing, and then to 3.0, finished and off the update list.
  ASSERT_EQ(ZYM_OK, pInstance->PlayAnim(1, id, 2.0f, 0.0f, 0.0f, false, false));
  EXPECT_NE(0xFFFFFFFFu, id);
  EXPECT_TRUE(pInstance->IsRegistered());
  EXPECT_FALSE(pInstance->QueryAnimComplete(id));
  EXPECT_EQ(ZYM_OK, pInstance->Update(2.0f));
  EXPECT_TRUE(pInstance->IsRegistered());
  EXPECT_FALSE(pInstance->QueryAnimComplete(id));
  EXPECT_EQ(ZYM_OK, pInstance->Update(1.0f));
  EXPECT_TRUE(pInstance->QueryAnimComplete(id));
  EXPECT_FALSE(pInstance->IsRegistered());

  // A looping clip stays until stopped.
  ASSERT_EQ(ZYM_OK, pInstance->PlayAnim(0u, id, 1.0f, 0.0f, 0.0f, true, false));
  // Ten seconds is five times the length of "Idle", so without looping the clip would have ended.
  EXPECT_EQ(ZYM_OK, pInstance->Update(10.0f));
  EXPECT_FALSE(pInstance->QueryAnimComplete(id));
  EXPECT_EQ(ZYM_OK, pInstance->StopAnim(id));
  EXPECT_TRUE(pInstance->QueryAnimComplete(id));
  // This instance is not in m_held, so the test lets go of it itself while its descriptor is still
  // alive.
  pGolfer = nullptr;
}

// The number of the container's field of that name.
uint8_t FieldId(XContainer* pContainer, const char* pName) {
  // Searches the class's fields by name and returns the position, which is the number the
  // attribute map stores. A missing name is recorded as a test failure and gives 0xFF, since
  // ASSERT cannot be used in a function that returns a value.
  XContainerClass* pClass = pContainer->GetContainerClass();
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i)
    if (std::strcmp(pClass->GetEnumField(i)->GetName(), pName) == 0) return (uint8_t)i;
  ADD_FAILURE() << "no field " << pName;
  return 0xFF;
}

// A library whose clip "Reach" moves the hand transform's x from 0.5 to
// 2.5 over one second, in straight lines.
ZymPtr<XAnimClipLibrary> HandReachClips(XTransform* pHandTransform) {
  // The clip finds its target by node name and field number. The transform passed in is used only
  // to look up that number, so the same library drives whichever copy of the hand an instance has.
  ZymPtr<XAnimClipLibrary> pClips(ZymCreate<XAnimClipLibrary>());
  pClips->SetAttributeCount(1);
  // The count has to be set before entry 0 can be asked for. The entry is a reference, so the
  // lines below fill the library's own map.
  AttributeMapEntry& entry = pClips->GetAttributeMapEntry(0);
  entry.m_nodePath = "Hand";
  entry.m_nField = FieldId(pHandTransform, "Translate");
  entry.m_nSubEntry = 0;
  entry.m_nFlags = 0x01;  // the node's core
  AnimChannel channel;
  channel.m_bContributes = 1;
  channel.m_ePreInfinity = kInfinityConstant;
  channel.m_ePostInfinity = kInfinityConstant;
  // Points at attribute map entry 0, the hand's translation filled in above.
  channel.m_nAttributeIndex = 0;
  for (int k = 0; k < 2; ++k) {
    // Both tangents have the line's slope: the segment is the line.
    AnimKey key;
    // The keys are (0 s, 0.5) and (1 s, 2.5).
    key.m_time = float16::FromFloat(k ? 1.0f : 0.0f);
    key.m_value = float16::FromFloat(k ? 2.5f : 0.5f);
    // The tangent (1, 2) has slope 2, the same as (2.5 - 0.5) / 1 s. The curve is therefore x =
    // 0.5 + 2t, which gives 1.0 at 0.25 s and 1.5 at 0.5 s.
    key.m_inTangentX = key.m_outTangentX = float16::FromFloat(1.0f);
    key.m_inTangentY = key.m_outTangentY = float16::FromFloat(2.0f);
    channel.m_keys.push_back(key);
  }
  AnimClipInfo info{XString("Reach"), 1.0f};
  std::vector<AnimChannel>* pChannels = nullptr;
  // AddClip points pChannels at the new clip's channel list. The channel is appended through it at
  // once and the pointer is not kept.
  pClips->AddClip(&info, &pChannels, 0);
  pChannels->push_back(channel);
  return pClips;
}

TEST_F(MeshInstanceTest, AnimatedHandFollowsTheClipThroughItsPath) {
  // The skinned model with the hand on a transform whose x a clip moves
  // from 0.5 to 2.5 over one second.
  ZymPtr<XNode> pModel = SkinnedModel();
  // The first child of the hips is the spine, and the spine's first child is the hand.
  XGroup* pHand = static_cast<XGroup*>(
      static_cast<XGroup*>(static_cast<XGroup*>(pModel.Get())->GetChildren()[0])->GetChildren()[0]);
  ZymPtr<XTransform> pHandTransform(ZymCreate<XTransform>());
  pHandTransform->SetTranslate({0.5f, 0.0f, -1.0f});
  // Replaces the matrix core with a transform of the same translation, so the rest pose is
  // unchanged but there is now a field to animate. It must be in place before the instance is
  // created, because the instance copies the model.
  pHand->SetCore(pHandTransform.Get());

  ZymPtr<XAnimClipLibrary> pClips = HandReachClips(pHandTransform.Get());

  ZymPtr<XMeshDescriptor> p = MeshDescriptor("Reacher", pModel.Get());
  ZymPtr<XGraphSet> pSet(static_cast<XGraphSet*>(p->GetGraphSet()));
  pSet->AddItem(GUID_AnimClipLibrary, pClips.Get(), XString("Clips"));
  ASSERT_EQ(ZYM_OK, p->SetGraphSet(pSet.Get()));
  ASSERT_EQ(ZYM_OK, p->Load());
  ZymPtr<IXResourceInstance> pOut;
  ASSERT_EQ(ZYM_OK, p->CreateInstance(pOut, 255, false));
  XMeshInstance* pInstance = static_cast<XMeshInstance*>(pOut.Get());
  unsigned int id = 0;
  ASSERT_EQ(ZYM_OK, pInstance->PlayAnim(0u, id, 1.0f, 0.0f, 0.0f, false, false));
  ASSERT_EQ(ZYM_OK, pInstance->Update(0.5f));

  // Half way the hand is at x = 1.5. By hand, p' = p * Hand * Spine * Hips:
  // translation (1.5,0,-1) * Spine + (0,3,0) = (0,4.5,-1);
  // * Hips: (0,9,-2) + (1,0,0) = (1,9,-2); rotation as before.
  XMatrix43 m;
  ASSERT_EQ(ZYM_OK, pInstance->QueryNodeTransform("Hand", m));
  // The instance was not moved, so unlike in the skinned transform test there is no (10,20,30) to
  // add.
  ExpectMatrixNear(Matrix(0, 2, 0, -2, 0, 0, 0, 0, 2, 1, 9, -2), m);
  // The model in the descriptor does not move.
  EXPECT_FLOAT_EQ(0.5f, pHandTransform->GetTranslate().x);
  pOut = nullptr;
}

// The clip curves come through the archive writer and reader with the
// mesh's bundle and play as keyed: posed by hand a quarter of the way the
// hand's x is 1.0, at the end 2.5.
TEST_F(MeshInstanceTest, KeyedClipThroughTheArchivePlaysAsKeyed) {
  ZymPtr<XNode> pModel = SkinnedModel();
  XGroup* pHand = static_cast<XGroup*>(
      static_cast<XGroup*>(static_cast<XGroup*>(pModel.Get())->GetChildren()[0])->GetChildren()[0]);
  ZymPtr<XTransform> pHandTransform(ZymCreate<XTransform>());
  pHandTransform->SetTranslate({0.5f, 0.0f, -1.0f});
  pHand->SetCore(pHandTransform.Get());
  ZymPtr<XAnimClipLibrary> pClips = HandReachClips(pHandTransform.Get());
  // Finished for writing as a library made in memory is.
  pClips->Optimize();
  ZymPtr<XMeshDescriptor> p = MeshDescriptor("Reacher", pModel.Get());
  ZymPtr<XGraphSet> pSet(static_cast<XGraphSet*>(p->GetGraphSet()));
  pSet->AddItem(GUID_AnimClipLibrary, pClips.Get(), XString("Clips"));
  ASSERT_EQ(ZYM_OK, p->SetGraphSet(pSet.Get()));
  XMeshDescriptor* pMesh = LoadMesh("Reacher", p);
  ASSERT_NE(nullptr, pMesh);
  // Confirms that the clips played below belong to the descriptor read from the bundle and not to
  // the one built here.
  ASSERT_NE(p.Get(), pMesh);
  ZymPtr<IXResourceInstance> pOut;
  ASSERT_EQ(ZYM_OK, pMesh->CreateInstance(pOut, 255, false));
  XMeshInstance* pInstance = static_cast<XMeshInstance*>(pOut.Get());
  EXPECT_FLOAT_EQ(1.0f, pInstance->QueryAnimLength("Reach"));
  // The instance's tree comes from the archive, so the casts are checked: a node or core read back
  // as another class gives null and stops the test.
  XGroup* pOwnHand = dynamic_cast<XGroup*>(pInstance->FindNode("Hand"));
  ASSERT_NE(nullptr, pOwnHand);
  XTransform* pOwnMove = dynamic_cast<XTransform*>(pOwnHand->GetCore());
  ASSERT_NE(nullptr, pOwnMove);
  // The last time goes back to the start, which shows that a pose depends only on the time set and
  // not on playing forward.
  for (const auto& [time, x] : {std::pair{0.25f, 1.0f}, std::pair{1.0f, 2.5f}, std::pair{0.0f, 0.5f}}) {
    SCOPED_TRACE(time);
    // The time is set here and the pose is checked after the manager's next frame. That frame's
    // 0.016 s must not be added to the time: at 0.25 s it would give x = 1.032, outside the
    // tolerance.
    ASSERT_EQ(ZYM_OK, pInstance->SetAnimTimeWeight("Reach", time, 1.0f));
    ASSERT_EQ(ZYM_OK, m_pManager->Update(0.016f));
    EXPECT_NEAR(x, pOwnMove->GetTranslate().x, 1e-3f);
    // The clip drives sub-entry 0 alone, so z keeps its value from the model.
    EXPECT_FLOAT_EQ(-1.0f, pOwnMove->GetTranslate().z);
  }
  pOut = nullptr;
}

TEST_F(MeshInstanceTest, NamedChildSelectorsMakeTheInstanceCopyTheModel) {
  struct Case {
    const char* pName;
    bool bCopied;
  };
  // Of these names only the one beginning with "$" leaves the model shared. An empty name does
  // not: it leads to a copy just as "x" does.
  const Case cases[] = {{"$x", false}, {"x", true}, {"", true}};
  for (const Case& c : cases) {
    ZymPtr<XNode> pModel = SkinnedModel();
    ZymPtr<XGroup> pSwitch(ZymCreate<XGroup>());
    pSwitch->SetName(XString(c.pName));
    ZymPtr<XChildSelector> pSelector(ZymCreate<XChildSelector>());
    pSwitch->SetCore(pSelector.Get());
    // The switch becomes the second child of the hips, beside the spine.
    static_cast<XGroup*>(pModel.Get())->GetChildren().Append(pSwitch.Get());
    ZymPtr<XMeshDescriptor> p = MeshDescriptor("Switching", pModel.Get());
    ASSERT_EQ(ZYM_OK, p->Load());
    ZymPtr<IXResourceInstance> pOut;
    ASSERT_EQ(ZYM_OK, p->CreateInstance(pOut, 255, false));
    XMeshInstance* pInstance = static_cast<XMeshInstance*>(pOut.Get());
    EXPECT_EQ(c.bCopied, pInstance->HasOwnCopy()) << "'" << c.pName << "'";
    // An ASSERT, because GetSelector(0) below needs the list to have an entry.
    ASSERT_EQ(c.bCopied ? 1u : 0u, pInstance->GetNumSelectors());
    // The selectors listed are those of the instance's own copy.
    if (c.bCopied) {
      EXPECT_NE(pSwitch.Get(), pInstance->GetSelector(0));
    }
    // Lets go of the instance before its descriptor and model end with this pass of the loop.
    pOut = nullptr;
  }
}

TEST_F(MeshInstanceTest, PostLoadOfAnUnloadedDescriptorFails) {
  ZymPtr<XNode> pModel = SkinnedModel();
  // Load is left out on purpose: PostLoad must report the failure and not succeed on an unloaded
  // mesh.
  ZymPtr<XMeshDescriptor> p = MeshDescriptor("Loose", pModel.Get());
  ZRESULT r = ZYM_OK;
  EXPECT_EQ("Failed to load mesh from stream\n", Logged([&] { r = p->PostLoad(); }));
  EXPECT_EQ(ZYM_E_FAIL, r);
  // With a source name set, the message names the file; without one it can only speak of the
  // stream.
  p->SetSourceName("meshes/loose.zym");
  EXPECT_EQ("Failed to load mesh 'meshes/loose.zym'\n", Logged([&] { r = p->PostLoad(); }));
  EXPECT_EQ(ZYM_E_FAIL, r);
}

}  // namespace
