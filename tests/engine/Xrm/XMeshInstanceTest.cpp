// Mesh instances: paper-clip models played through the paper-clip player
// (clip queries, playing, posing by hand, the figure's nodes and shader),
// the colour override's colour set in every geo-set of the instance's own
// copy, the clip operations by name in scheduler mode, and the traps of
// callers' errors.
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

#include "GrmTestFixture.h"
#include "XS/XColor4ubSet.h"
#include "XS/XGraphSet.h"
#include "XS/XInterleavedGeoSet.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XTransform.h"
#include "XS/XTriangleSet.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XPaperClipInstance.h"
#include "XSAnim/XSAnimUnit.h"
#include "Xrm/XMeshDescriptor.h"

namespace {

using GrmTest::Logged;

const ZymConfigVar kMeshInstanceSettings[] = {{"GRM.MaxMeshes", "4"}, {nullptr, nullptr}};

// A figure of two nodes and two clips, in the XY plane:
//   node 0 "head": (1,2,3) (4,5,6) (7,8,9); node 1 "tail": (-1,0,0)
//   (0,-1,0) (0,0,-1). One atlas frame covering the whole texture.
//   Clip 0 "wag", 5 frames drawing tail then head: the base pose leaves both
//   nodes in place except the tail, moved by (2,0,0); frame f moves the head
//   by (f, -f/2, 0).
//   Clip 1 "nod", 3 frames of the base pose, drawing head then tail.
ZymPtr<XPaperClipLibrary> Figure(PaperClipLibraryStatus status, float frameLength = 0.1f) {
  ZymPtr<XPaperClipLibrary> p(ZymCreate<XPaperClipLibrary>());
  p->SetName("figure");
  p->SetAxis(kPaperAxis_Z);
  p->SetStatus(status);
  p->SetFrameTimeLength(frameLength);
  *p->GetFrameUVs().Edit(1) = {0.0f, 0.0f, 1.0f, 1.0f};
  const char* names[] = {"head", "tail"};
  const XCoord3f positions[2][3] = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
  for (int n = 0; n < 2; ++n) {
    ZymPtr<XPaperNode> pNode(ZymCreate<XPaperNode>());
    pNode->SetName(names[n]);
    XCoord3f* pPositions = pNode->GetPositions().Edit(3);
    XCoord2f* pUVs = pNode->GetUVs().Edit(3);
    for (int i = 0; i < 3; ++i) {
      pPositions[i] = positions[n][i];
      pUVs[i] = {0.0f, 0.0f};
    }
    p->GetPaperNodes().Append(pNode.Get());
  }
  const int16_t base[16] = {128, 0, 0, 128, 0, 0, 0, 0, 128, 0, 0, 128, 256, 0, 0, 0};

  ZymPtr<XPaperClip> pWag(ZymCreate<XPaperClip>());
  pWag->SetName("wag");
  pWag->SetNumFrames(5);
  uint32_t* pActive = pWag->GetActiveNodeElements().Edit(2);
  pActive[0] = kPaperElement_Offset;
  pActive[1] = 0;
  uint32_t* pOffsets = pWag->GetNodeOffsets().Edit(2);
  pOffsets[0] = pOffsets[1] = 0;
  pWag->SetFrameNodeSize(3);
  uint8_t* pOrder = pWag->GetNodeOrder().Edit(2);
  pOrder[0] = 1;
  pOrder[1] = 0;
  int16_t* pData = pWag->GetFrameData().Edit(16 + 4 * 3);
  std::memcpy(pData, base, sizeof(base));
  for (int f = 1; f < 5; ++f) {
    int16_t* pFrame = pData + 16 + (f - 1) * 3;
    pFrame[0] = (int16_t)(f * 128);
    pFrame[1] = (int16_t)(-f * 64);
    pFrame[2] = 0;
  }
  p->GetPaperClips().Append(pWag.Get());

  ZymPtr<XPaperClip> pNod(ZymCreate<XPaperClip>());
  pNod->SetName("nod");
  pNod->SetNumFrames(3);
  pActive = pNod->GetActiveNodeElements().Edit(2);
  pActive[0] = pActive[1] = 0;
  pOffsets = pNod->GetNodeOffsets().Edit(2);
  pOffsets[0] = pOffsets[1] = 0;
  pOrder = pNod->GetNodeOrder().Edit(2);
  pOrder[0] = 0;
  pOrder[1] = 1;
  std::memcpy(pNod->GetFrameData().Edit(16), base, sizeof(base));
  p->GetPaperClips().Append(pNod.Get());
  return p;
}

// A clip library of "Idle" (2 s) and "Reach" (1 s), where Reach moves the x
// of the hand's transform from 0.5 to 2.5.
ZymPtr<XAnimClipLibrary> ReachClips(XTransform* pHand) {
  ZymPtr<XAnimClipLibrary> pClips(ZymCreate<XAnimClipLibrary>());
  pClips->SetAttributeCount(1);
  AttributeMapEntry& entry = pClips->GetAttributeMapEntry(0);
  entry.m_nodePath = "Hand";
  XContainerClass* pClass = pHand->GetContainerClass();
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i)
    if (std::strcmp(pClass->GetEnumField(i)->GetName(), "Translate") == 0) entry.m_nField = (uint8_t)i;
  entry.m_nSubEntry = 0;
  entry.m_nFlags = 0x01;  // the node's core
  AnimClipInfo idle{XString("Idle"), 2.0f};
  pClips->AddClip(&idle, nullptr, 0);
  AnimChannel channel;
  channel.m_bContributes = 1;
  channel.m_ePreInfinity = kInfinityConstant;
  channel.m_ePostInfinity = kInfinityConstant;
  channel.m_nAttributeIndex = 0;
  for (int k = 0; k < 2; ++k) {
    // Both tangents have the line's slope: the segment is the line.
    AnimKey key;
    key.m_time = float16::FromFloat(k ? 1.0f : 0.0f);
    key.m_value = float16::FromFloat(k ? 2.5f : 0.5f);
    key.m_inTangentX = key.m_outTangentX = float16::FromFloat(1.0f);
    key.m_inTangentY = key.m_outTangentY = float16::FromFloat(2.0f);
    channel.m_keys.push_back(key);
  }
  AnimClipInfo reach{XString("Reach"), 1.0f};
  std::vector<AnimChannel>* pChannels = nullptr;
  pClips->AddClip(&reach, &pChannels, 0);
  pChannels->push_back(channel);
  return pClips;
}

// A body group holding a hand group whose core is a transform at
// x = 0.5.
ZymPtr<XGroup> Body() {
  ZymPtr<XGroup> pBody(ZymCreate<XGroup>());
  pBody->SetName(XString("Body"));
  ZymPtr<XGroup> pHand(ZymCreate<XGroup>());
  pHand->SetName(XString("Hand"));
  ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
  pTransform->SetTranslate({0.5f, 0.0f, -1.0f});
  pHand->SetCore(pTransform.Get());
  pBody->GetChildren().Append(pHand.Get());
  return pBody;
}

XTransform* HandOf(XGroup* pBody) {
  return static_cast<XTransform*>(static_cast<XGroup*>(pBody->GetChildren()[0])->GetCore());
}

struct GraphItem {
  const _GUID& type;
  IXSerializable* pItem;
};

ZymPtr<XMeshDescriptor> Mesh(const char* pName, XNode* pRoot, std::initializer_list<GraphItem> items = {},
                             uint16_t flags = 0) {
  ZymPtr<XMeshDescriptor> p(ZymCreate<XMeshDescriptor>());
  p->SetResourceId(pName);
  p->SetFlags(flags);
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  pSet->AddItem(GUID_GeometryGraph, pRoot, XString("Geometry"));
  for (const GraphItem& item : items) pSet->AddItem(item.type, item.pItem, XString("Item"));
  EXPECT_EQ(ZYM_OK, p->SetGraphSet(pSet.Get()));
  p->SetStoredSceneIndex(0);
  return p;
}

void ExpectNear(const XCoord3f& v, float x, float y, float z) {
  EXPECT_NEAR(x, v.x, 1e-5f);
  EXPECT_NEAR(y, v.y, 1e-5f);
  EXPECT_NEAR(z, v.z, 1e-5f);
}

class MeshPlayTest : public GrmTest::ManagerFixture {
 protected:
  void SetUp() override {
    GrmTest::ManagerFixture::SetUp();
    m_pManager = MakeInitialised(kMeshInstanceSettings);
  }
  void TearDown() override {
    m_held.clear();
    m_meshes.clear();
    GrmTest::ManagerFixture::TearDown();
  }
  // Loads the descriptor and creates an instance of it, held by the
  // fixture.
  XMeshInstance* Instance(ZymPtr<XMeshDescriptor> pMesh) {
    if (!pMesh->IsLoaded()) Load(pMesh.Get());
    m_meshes.push_back(pMesh);
    ZymPtr<IXResourceInstance> pOut;
    EXPECT_EQ(ZYM_OK, pMesh->CreateInstance(pOut, 255, false));
    m_held.push_back(pOut);
    return static_cast<XMeshInstance*>(pOut.Get());
  }
  // Loads outside a bundle (the manager notes that it has no string
  // tables).
  static void Load(XMeshDescriptor* pMesh) {
    ZRESULT r = ZYM_E_FAIL;
    Logged([&] { r = pMesh->Load(); });
    EXPECT_EQ(ZYM_OK, r);
  }
  static XPaperClipInstance* Player(XMeshInstance* p) {
    return static_cast<XPaperClipInstance*>(p->GetPaperClipInstance());
  }
  // Head vertex i (the wag clip draws the tail's three vertices first).
  static const XCoord3f& WagHead(XMeshInstance* p, uint32_t i) {
    return Player(p)->GetCoordSet()->GetCoord().GetData()[3 + i];
  }

  XGraphicalResourceManager* m_pManager = nullptr;
  std::vector<ZymPtr<XMeshDescriptor>> m_meshes;
  std::vector<ZymPtr<IXResourceInstance>> m_held;
};

TEST_F(MeshPlayTest, CompletePaperClipLibraryPlaysThroughThePlayer) {
  ZymPtr<XPaperClipLibrary> pFigure = Figure(kPaperLib_Complete);
  ZymPtr<XGroup> pBody = Body();
  XMeshInstance* p = Instance(Mesh("Paper", pBody.Get(), {{GUID_PaperClipLibrary, pFigure.Get()}}));
  ASSERT_TRUE(p->IsPaperMode());
  ASSERT_NE(nullptr, Player(p));
  // Nothing changes the model per instance: it is shared, and the figure's
  // shape hangs beside it under the instance's root.
  EXPECT_FALSE(p->HasOwnCopy());
  ASSERT_EQ(2u, p->GetRoot()->GetChildren().GetCount());
  EXPECT_EQ(Player(p)->GetShape(), p->GetRoot()->GetChildren()[0]);
  EXPECT_EQ(pBody.Get(), p->GetRoot()->GetChildren()[1]);

  // Clip queries read the paper clips.
  EXPECT_EQ(2u, p->GetNumAnims());
  EXPECT_STREQ("nod", p->GetAnimName(1));
  unsigned int index = 9;
  EXPECT_EQ(ZYM_OK, p->GetAnimIndex("nod", index));
  EXPECT_EQ(1u, index);
  EXPECT_EQ(ZYM_E_FAIL, p->GetAnimIndex("Nod", index));
  EXPECT_EQ(0u, index);
  // Lengths: frames times the frame length.
  EXPECT_FLOAT_EQ(5 * 0.1f, p->QueryAnimLength(0u));
  EXPECT_FLOAT_EQ(3 * 0.1f, p->QueryAnimLength("nod"));
  float length = -1.0f;
  // On the message stream (marked "+").
  EXPECT_EQ("+ QueryAnimLength: Invalid clip index\r\n", Logged([&] { length = p->QueryAnimLength(2u); }));
  EXPECT_EQ(0.0f, length);

  // Playing poses the figure at once (frame 0) and leaves the id alone.
  unsigned int id = 1234;
  EXPECT_FALSE(p->IsRegistered());
  ASSERT_EQ(ZYM_OK, p->PlayAnim("wag", id, 1.0f, 5.0f, 5.0f, false, false));
  EXPECT_EQ(1234u, id);
  EXPECT_TRUE(p->IsRegistered());
  EXPECT_FALSE(p->QueryAnimComplete(id));
  ExpectNear(WagHead(p, 0), 1, 2, 3);

  // The frame shown lags the clock by one update: after 0.25 s frame 0 is
  // still shown, the next update shows frame 2 (0.25 / 0.1).
  ASSERT_EQ(ZYM_OK, p->Update(0.25f));
  EXPECT_EQ(0u, Player(p)->GetCurrentFrame());
  ASSERT_EQ(ZYM_OK, p->Update(0.1f));
  EXPECT_EQ(2u, Player(p)->GetCurrentFrame());
  // Head moved by (2, -1, 0).
  ExpectNear(WagHead(p, 0), 3, 1, 3);
  ExpectNear(WagHead(p, 2), 9, 7, 9);

  // The node's transform: identity plane part, translation (2, -1, 0).
  EXPECT_EQ(0, p->GetPaperNodeID("head"));
  EXPECT_EQ(1, p->GetPaperNodeID("tail"));
  EXPECT_EQ(-1, p->GetPaperNodeID("arm"));
  EXPECT_EQ(-1, p->GetPaperNodeID(nullptr));
  XMatrix43 m = XMatrix43::Identity;
  ASSERT_EQ(ZYM_OK, p->GetPaperNodeMatrix(0, m));
  const float expected[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 2, -1, 0};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(expected[i], (&m.m11)[i], 1e-6f) << "element " << i;
  // A failed lookup's -1 and indices past the figure name no node.
  EXPECT_EQ(ZYM_E_FAIL, p->GetPaperNodeMatrix((unsigned int)p->GetPaperNodeID("arm"), m));
  EXPECT_EQ(ZYM_E_FAIL, p->GetPaperNodeMatrix(2, m));

  // Through the manager's frames the clip runs to its end and stops on its
  // last frame; the instance stays registered.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(ZYM_OK, m_pManager->Update(0.1f));
  EXPECT_EQ(4u, Player(p)->GetCurrentFrame());
  EXPECT_TRUE(p->QueryAnimComplete(id));
  ExpectNear(WagHead(p, 0), 5, 0, 3);
  EXPECT_TRUE(p->IsRegistered());
  EXPECT_NEAR(0.75f, p->GetAnimClock(), 1e-5f);

  // Playing again while registered does not pose at once.
  ASSERT_EQ(ZYM_OK, p->PlayAnim(0u, id, 1.0f, 0.0f, 0.0f, false, false));
  EXPECT_EQ(4u, Player(p)->GetCurrentFrame());
  ExpectNear(WagHead(p, 0), 5, 0, 3);
}

TEST_F(MeshPlayTest, PaperClipRateLoopingAndStopping) {
  ZymPtr<XPaperClipLibrary> pFigure = Figure(kPaperLib_Complete);
  ZymPtr<XGroup> pBody = Body();
  XMeshInstance* p = Instance(Mesh("Paper", pBody.Get(), {{GUID_PaperClipLibrary, pFigure.Get()}}));
  ASSERT_TRUE(p->IsPaperMode());
  const XCoord3f* pVertices = Player(p)->GetCoordSet()->GetCoord().GetData();
  // The figure shows the first clip's base pose, tail first; playing the
  // second clip poses it at once, head first.
  ExpectNear(pVertices[0], 1, 0, 0);
  unsigned int id = 0;
  ASSERT_EQ(ZYM_OK, p->PlayAnim(1u, id, 1.0f, 0.0f, 0.0f, false, false));
  ExpectNear(pVertices[0], 1, 2, 3);
  // Duration scale 0.5: the clip runs at twice the clock's rate.
  ASSERT_EQ(ZYM_OK, p->PlayAnim(0u, id, 0.5f, 0.0f, 0.0f, true, false));
  ASSERT_EQ(ZYM_OK, p->Update(0.125f));
  ASSERT_EQ(ZYM_OK, p->Update(0.01f));
  EXPECT_EQ(2u, Player(p)->GetCurrentFrame());
  ExpectNear(WagHead(p, 0), 3, 1, 3);
  // Looping: the end wraps round to the base pose instead of stopping.
  ASSERT_EQ(ZYM_OK, p->Update(0.125f));
  ASSERT_EQ(ZYM_OK, p->Update(0.01f));
  EXPECT_EQ(0u, Player(p)->GetCurrentFrame());
  EXPECT_FALSE(p->QueryAnimComplete(id));
  ExpectNear(WagHead(p, 0), 1, 2, 3);

  // Looping switched off: the next end stops the clip on its last frame.
  ASSERT_EQ(ZYM_OK, p->SetAnimLooping(id, false));
  ASSERT_EQ(ZYM_OK, p->Update(0.5f));
  ASSERT_EQ(ZYM_OK, p->Update(0.01f));
  EXPECT_TRUE(p->QueryAnimComplete(id));
  EXPECT_EQ(4u, Player(p)->GetCurrentFrame());

  ASSERT_EQ(ZYM_OK, p->PlayAnim(1u, id, 1.0f, 0.0f, 0.0f, true, false));
  EXPECT_FALSE(p->QueryAnimComplete(id));
  ASSERT_EQ(ZYM_OK, p->StopAnim(id));
  EXPECT_TRUE(p->QueryAnimComplete(id));
}

TEST_F(MeshPlayTest, PaperClipPosedByHandHoldsItsFrame) {
  ZymPtr<XPaperClipLibrary> pFigure = Figure(kPaperLib_Complete);
  ZymPtr<XGroup> pBody = Body();
  XMeshInstance* p = Instance(Mesh("Paper", pBody.Get(), {{GUID_PaperClipLibrary, pFigure.Get()}}));
  // The weight is not used; the instance registers without posing.
  ASSERT_EQ(ZYM_OK, p->SetAnimTimeWeight("wag", 0.35f, 0.0f));
  EXPECT_TRUE(p->IsRegistered());
  EXPECT_EQ(0u, Player(p)->GetCurrentFrame());
  ExpectNear(WagHead(p, 0), 1, 2, 3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(ZYM_OK, m_pManager->Update(1.0f));
    EXPECT_EQ(3u, Player(p)->GetCurrentFrame());
    EXPECT_FLOAT_EQ(0.35f, Player(p)->GetCurrentTime());
  }
  ExpectNear(WagHead(p, 0), 4, 0.5f, 3);
  EXPECT_EQ(ZYM_E_FAIL, p->SetAnimTimeWeight("none", 0.1f, 1.0f));
  // The weight alone means nothing to paper clips.
  EXPECT_EQ(ZYM_OK, p->SetAnimWeight(0, 0.5f));
  EXPECT_EQ(3u, Player(p)->GetCurrentFrame());

  unsigned int id = 77;
  EXPECT_EQ(ZYM_E_FAIL, p->PlayAnim("none", id, 1.0f, 0.0f, 0.0f, false, false));
  EXPECT_EQ(0xFFFFFFFFu, id);
}

TEST_F(MeshPlayTest, PaperShaderIsTheFiguresShapeShader) {
  ZymPtr<XPaperClipLibrary> pFigure = Figure(kPaperLib_Complete);
  ZymPtr<XSimpleShader> pShader(ZymCreate<XSimpleShader>());
  pFigure->SetShader(pShader.Get());
  ZymPtr<XGroup> pBody = Body();
  XMeshInstance* p = Instance(Mesh("Paper", pBody.Get(), {{GUID_PaperClipLibrary, pFigure.Get()}}));
  EXPECT_EQ(pShader.Get(), p->GetPaperAnimShader());
  ZymPtr<XSimpleShader> pOther(ZymCreate<XSimpleShader>());
  EXPECT_EQ(ZYM_OK, p->SetPaperAnimShader(pOther.Get()));
  EXPECT_EQ(pOther.Get(), p->GetPaperAnimShader());
  EXPECT_EQ(pOther.Get(), Player(p)->GetShape()->GetShader());
  // The library keeps its own.
  EXPECT_EQ(pShader.Get(), pFigure->GetShader());
}

TEST_F(MeshPlayTest, OtherModelsPlayThroughTheScheduler) {
  struct Case {
    const char* pWhat;
    PaperClipLibraryStatus status;
    float frameLength;
    bool bLogged;
  };
  const Case cases[] = {
      {"nodes only", kPaperLib_NodesComplete, 0.1f, false},
      {"not built", kPaperLib_Invalid, 0.1f, false},
      // Complete, but with data the player refuses.
      {"no frame length", kPaperLib_Complete, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    ZymPtr<XPaperClipLibrary> pFigure = Figure(c.status, c.frameLength);
    ZymPtr<XGroup> pBody = Body();
    XTransform* pHand = HandOf(pBody.Get());
    ZymPtr<XAnimClipLibrary> pClips = ReachClips(pHand);
    ZymPtr<XMeshDescriptor> pMesh =
        Mesh("Mixed", pBody.Get(), {{GUID_AnimClipLibrary, pClips.Get()}, {GUID_PaperClipLibrary, pFigure.Get()}});
    Load(pMesh.Get());
    XMeshInstance* p = nullptr;
    std::string log = Logged([&] { p = Instance(pMesh); });
    EXPECT_EQ(c.bLogged, log.find("Mesh Mixed cannot play its paper clips") != std::string::npos) << log;
    EXPECT_FALSE(p->IsPaperMode());
    EXPECT_EQ(nullptr, p->GetPaperClipInstance());
    // Only the model hangs under the root.
    EXPECT_EQ(1u, p->GetRoot()->GetChildren().GetCount());
    EXPECT_EQ(2u, p->GetNumAnims());
    EXPECT_STREQ("Reach", p->GetAnimName(1));
    EXPECT_EQ(-1, p->GetPaperNodeID("head"));
    XMatrix43 m;
    EXPECT_EQ(ZYM_E_FAIL, p->GetPaperNodeMatrix(0, m));
    m_held.clear();
  }
}

TEST_F(MeshPlayTest, PooledInstanceLeavesPaperModeWithItsModel) {
  ZymPtr<XPaperClipLibrary> pFigure = Figure(kPaperLib_Complete);
  ZymPtr<XGroup> pBody = Body();
  XMeshInstance* p = Instance(Mesh("Paper", pBody.Get(), {{GUID_PaperClipLibrary, pFigure.Get()}}));
  uint16_t index = p->GetInstanceIndex();
  unsigned int id = 0;
  ASSERT_EQ(ZYM_OK, p->PlayAnim(0u, id, 1.0f, 0.0f, 0.0f, true, false));
  ASSERT_TRUE(p->IsRegistered());
  m_held.clear();
  // Released while registered: it left the update list.
  EXPECT_EQ(ZYM_OK, m_pManager->Update(0.1f));
  EXPECT_FALSE(p->IsPaperMode());

  ZymPtr<XGroup> pStill = Body();
  XMeshInstance* pNext = Instance(Mesh("Still", pStill.Get()));
  ASSERT_EQ(index, pNext->GetInstanceIndex());
  EXPECT_FALSE(pNext->IsPaperMode());
  EXPECT_EQ(0u, pNext->GetNumAnims());
  EXPECT_EQ(-1, pNext->GetPaperNodeID("head"));
}

// A model of two shapes: "Strip" on a triangle set with a colour array and
// its constant flag set, "Packed" on an interleaved geo-set.
struct ColouredModel {
  ZymPtr<XGroup> pRoot;
  ZymPtr<XTriangleSet> pTriangles;
  ZymPtr<XColor4ubSet> pColours;
  ZymPtr<XInterleavedGeoSet> pPacked;

  ColouredModel() {
    pRoot = ZymCreate<XGroup>();
    pRoot->SetName(XString("Model"));
    pTriangles = ZymCreate<XTriangleSet>();
    pColours = ZymCreate<XColor4ubSet>();
    pTriangles->SetColorSet(pColours.Get());
    pTriangles->SetContainerFlags((uint8_t)(pTriangles->GetContainerFlags() | kContainerFlag_Constant));
    pPacked = ZymCreate<XInterleavedGeoSet>();
    pPacked->SetContainerFlags((uint8_t)(pPacked->GetContainerFlags() | kContainerFlag_Constant));
    const char* names[] = {"Strip", "Packed"};
    XGeometry* geometry[] = {pTriangles.Get(), pPacked.Get()};
    for (int i = 0; i < 2; ++i) {
      ZymPtr<XShape> pShape(ZymCreate<XShape>());
      pShape->SetName(XString(names[i]));
      pShape->SetGeometry(geometry[i]);
      pRoot->GetChildren().Append(pShape.Get());
    }
  }
};

XGeoSet* GeoSetOf(XMeshInstance* p, const char* pShape) {
  XNode* pNode = p->FindNode(pShape);
  EXPECT_NE(nullptr, pNode);
  return pNode ? static_cast<XGeoSet*>(static_cast<XShape*>(pNode)->GetGeometry()) : nullptr;
}

TEST_F(MeshPlayTest, ColourOverrideGivesEveryGeoSetTheInstancesColour) {
  ColouredModel model;
  ZymPtr<XMeshDescriptor> pMesh = Mesh("Tinted", model.pRoot.Get(), {}, kMeshFlag_ColorOverride);
  XMeshInstance* pFirst = Instance(pMesh);
  XMeshInstance* pSecond = Instance(pMesh);
  ASSERT_NE(nullptr, pFirst->GetColorSet());
  ASSERT_NE(nullptr, pSecond->GetColorSet());
  EXPECT_NE(pFirst->GetColorSet(), pSecond->GetColorSet());

  for (XMeshInstance* p : {pFirst, pSecond}) {
    for (const char* pShape : {"Strip", "Packed"}) {
      SCOPED_TRACE(pShape);
      XGeoSet* pGeoSet = GeoSetOf(p, pShape);
      ASSERT_NE(nullptr, pGeoSet);
      // The instance's own copy takes the colour set and is no longer
      // constant.
      EXPECT_NE(model.pTriangles.Get(), pGeoSet);
      EXPECT_NE(model.pPacked.Get(), pGeoSet);
      EXPECT_EQ(p->GetColorSet(), pGeoSet->GetColorSet());
      EXPECT_EQ(0, pGeoSet->GetContainerFlags() & kContainerFlag_Constant);
    }
  }
  // The descriptor's model is untouched.
  EXPECT_EQ(model.pColours.Get(), model.pTriangles->GetColorSet());
  EXPECT_EQ(nullptr, model.pPacked->GetColorSet());
  EXPECT_NE(0, model.pTriangles->GetContainerFlags() & kContainerFlag_Constant);
  EXPECT_NE(0, model.pPacked->GetContainerFlags() & kContainerFlag_Constant);

  // Opaque white until set; each instance keeps its own colour.
  const XColor4f* pColour = pFirst->GetColor();
  ASSERT_NE(nullptr, pColour);
  EXPECT_EQ(1.0f, pColour->r);
  EXPECT_EQ(1.0f, pColour->a);
  const XColor4f red = {1.0f, 0.0f, 0.0f, 0.5f};
  EXPECT_EQ(ZYM_OK, pFirst->SetColor(&red));
  EXPECT_EQ(0.0f, pFirst->GetColor()->g);
  EXPECT_EQ(0.5f, pFirst->GetColor()->a);
  EXPECT_EQ(0.5f, pFirst->GetColorSet()->GetColor().a);
  EXPECT_EQ(1.0f, pSecond->GetColor()->g);
}

TEST_F(MeshPlayTest, ModelsWithoutColourOverrideHaveNoColourSet) {
  ColouredModel model;
  XMeshInstance* p = Instance(Mesh("Plain", model.pRoot.Get(), {}, kMeshFlag_InstanceShaders));
  EXPECT_TRUE(p->HasOwnCopy());
  EXPECT_EQ(nullptr, p->GetColorSet());
  XGeoSet* pGeoSet = GeoSetOf(p, "Strip");
  ASSERT_NE(nullptr, pGeoSet);
  EXPECT_EQ(model.pColours.Get(), pGeoSet->GetColorSet());
}

TEST_F(MeshPlayTest, ClipOperationsByNameInSchedulerMode) {
  ZymPtr<XGroup> pBody = Body();
  XTransform* pHand = HandOf(pBody.Get());
  ZymPtr<XAnimClipLibrary> pClips = ReachClips(pHand);
  XMeshInstance* p = Instance(Mesh("Reacher", pBody.Get(), {{GUID_AnimClipLibrary, pClips.Get()}}));
  ASSERT_FALSE(p->IsPaperMode());
  XGroup* pHandGroup = static_cast<XGroup*>(p->FindNode("Hand"));
  ASSERT_NE(nullptr, pHandGroup);
  XTransform* pOwnHand = static_cast<XTransform*>(pHandGroup->GetCore());
  ASSERT_NE(pHand, pOwnHand);

  EXPECT_FLOAT_EQ(1.0f, p->QueryAnimLength("Reach"));
  EXPECT_FLOAT_EQ(2.0f, p->QueryAnimLength("Idle"));

  // An unknown name schedules nothing.
  unsigned int id = 5;
  EXPECT_EQ(ZYM_E_FAIL, p->PlayAnim("Wave", id, 1.0f, 0.0f, 0.0f, false, false));
  EXPECT_EQ(0xFFFFFFFFu, id);
  EXPECT_FALSE(p->IsRegistered());

  // Posed by hand at 0.5 s: x = 0.5 + 2 * 0.5. Registering does not pose;
  // the next frame does, and with nothing scheduled the instance leaves
  // the update list.
  ASSERT_EQ(ZYM_OK, p->SetAnimTimeWeight("Reach", 0.5f, 1.0f));
  EXPECT_TRUE(p->IsRegistered());
  const AnimInstanceClipState& state = p->GetAnimInstance()->GetClipState(1);
  EXPECT_EQ(0.5f, state.m_fOffset);
  EXPECT_EQ(0.0f, state.m_fScale);
  EXPECT_EQ(1.0f, state.m_fWeight);
  EXPECT_FLOAT_EQ(0.5f, pOwnHand->GetTranslate().x);
  ASSERT_EQ(ZYM_OK, m_pManager->Update(0.1f));
  EXPECT_NEAR(1.5f, pOwnHand->GetTranslate().x, 1e-3f);
  EXPECT_FALSE(p->IsRegistered());
  EXPECT_EQ(ZYM_E_FAIL, p->SetAnimTimeWeight("Wave", 0.5f, 1.0f));

  ASSERT_EQ(ZYM_OK, p->SetAnimWeight(0, 0.25f));
  EXPECT_EQ(0.25f, p->GetAnimInstance()->GetClipState(0).m_fWeight);
  EXPECT_TRUE(p->IsRegistered());
  ASSERT_EQ(ZYM_OK, m_pManager->Update(0.1f));
  EXPECT_FALSE(p->IsRegistered());

  // By name, posed at once at the clip's start (x = 0.5), and after
  // 0.25 s at duration scale 1 at x = 1.0.
  ASSERT_EQ(ZYM_OK, p->PlayAnim("Reach", id, 1.0f, 0.0f, 0.0f, false, false));
  EXPECT_NE(0xFFFFFFFFu, id);
  EXPECT_TRUE(p->IsRegistered());
  EXPECT_NEAR(0.5f, pOwnHand->GetTranslate().x, 1e-3f);
  ASSERT_EQ(ZYM_OK, m_pManager->Update(0.25f));
  EXPECT_NEAR(1.0f, pOwnHand->GetTranslate().x, 1e-3f);

  // Looping of a scheduled clip; an id the scheduler does not know fails.
  EXPECT_EQ(ZYM_OK, p->SetAnimLooping(id, true));
  EXPECT_EQ(ZYM_OK, m_pManager->Update(2.0f));
  EXPECT_FALSE(p->QueryAnimComplete(id));
  EXPECT_EQ(ZYM_E_FAIL, p->SetAnimLooping(id + 1000, true));
  EXPECT_EQ(ZYM_OK, p->StopAnim(id));
  EXPECT_TRUE(p->QueryAnimComplete(id));
}

// Callers' errors stop at an assertion.
using MeshPlayDeathTest = MeshPlayTest;

TEST_F(MeshPlayDeathTest, AnimationWithoutItsComponents) {
  ZymPtr<XGroup> pBody = Body();
  XMeshInstance* p = Instance(Mesh("Still", pBody.Get()));
  unsigned int id = 0;
  const char* kMissing = "m_pClipLibrary && m_pAnimInstance && m_pScheduler";
  EXPECT_DEATH(p->PlayAnim(0u, id, 1.0f, 0.0f, 0.0f, false, false), kMissing);
  EXPECT_DEATH(p->PlayAnim("Idle", id, 1.0f, 0.0f, 0.0f, false, false), kMissing);
  EXPECT_DEATH(p->SetAnimTimeWeight(0u, 0.0f, 1.0f), kMissing);
  EXPECT_DEATH(p->SetAnimWeight(0u, 1.0f), kMissing);
  EXPECT_DEATH(p->StopAnim(0u), kMissing);
  EXPECT_DEATH(p->SetAnimLooping(0u, true), kMissing);
  EXPECT_DEATH(p->QueryAnimComplete(0u), kMissing);
  EXPECT_DEATH(p->GetAnimName(0u), "m_pClipLibrary");
  EXPECT_DEATH(p->QueryAnimLength(0u), "m_pClipLibrary");
}

TEST_F(MeshPlayDeathTest, ClipIndicesOutOfRange) {
  ZymPtr<XGroup> pBody = Body();
  XTransform* pHand = HandOf(pBody.Get());
  ZymPtr<XAnimClipLibrary> pClips = ReachClips(pHand);
  XMeshInstance* p = Instance(Mesh("Reacher", pBody.Get(), {{GUID_AnimClipLibrary, pClips.Get()}}));
  unsigned int id = 0;
  EXPECT_DEATH(p->PlayAnim(2u, id, 1.0f, 0.0f, 0.0f, false, false), "clip < GetNumAnims");
  EXPECT_DEATH(p->SetAnimTimeWeight(2u, 0.0f, 1.0f), "clip < GetNumAnims");
  EXPECT_DEATH(p->SetAnimWeight(2u, 1.0f), "clip < GetNumAnims");
  EXPECT_DEATH(p->GetAnimName(2u), "index < GetNumAnims");
  EXPECT_DEATH(p->QueryAnimLength(2u), "index < GetNumAnims");

  ZymPtr<XPaperClipLibrary> pFigure = Figure(kPaperLib_Complete);
  ZymPtr<XGroup> pPaperBody = Body();
  XMeshInstance* pPaper = Instance(Mesh("Paper", pPaperBody.Get(), {{GUID_PaperClipLibrary, pFigure.Get()}}));
  ASSERT_TRUE(pPaper->IsPaperMode());
  EXPECT_DEATH(pPaper->PlayAnim(2u, id, 1.0f, 0.0f, 0.0f, false, false), "clip < GetNumAnims");
  EXPECT_DEATH(pPaper->SetAnimTimeWeight(2u, 0.0f, 1.0f), "clip < GetNumAnims");
  EXPECT_DEATH(pPaper->GetAnimName(2u), "index < GetNumAnims");
}

TEST_F(MeshPlayDeathTest, UnknownNameForTheLength) {
  ZymPtr<XGroup> pBody = Body();
  XTransform* pHand = HandOf(pBody.Get());
  ZymPtr<XAnimClipLibrary> pClips = ReachClips(pHand);
  XMeshInstance* p = Instance(Mesh("Reacher", pBody.Get(), {{GUID_AnimClipLibrary, pClips.Get()}}));
  // The log (standard output) goes to the error output here so that the
  // message can be matched before the trap.
  EXPECT_DEATH(
      {
        dup2(2, 1);
        p->QueryAnimLength("Wave");
      },
      "Anim not found: Wave is not part of mesh Reacher");
  unsigned int index = 0;
  EXPECT_DEATH(p->GetAnimIndex(nullptr, index), "pName != nullptr");
}

TEST_F(MeshPlayDeathTest, ColourAndPaperOperationsOutsideTheirMode) {
  ZymPtr<XGroup> pBody = Body();
  XMeshInstance* p = Instance(Mesh("Still", pBody.Get()));
  const XColor4f red = {1.0f, 0.0f, 0.0f, 1.0f};
  EXPECT_DEATH(p->SetColor(&red), "m_pColorSet");
  EXPECT_DEATH(p->GetColor(), "m_pColorSet");
  EXPECT_DEATH(p->GetPaperAnimShader(), "m_bPaperMode");
  EXPECT_DEATH(p->SetPaperAnimShader(nullptr), "m_bPaperMode");
}

TEST_F(MeshPlayDeathTest, CreationFromABadDescriptor) {
  ZymPtr<XGroup> pBody = Body();
  ZymPtr<XMeshDescriptor> pUnloaded = Mesh("Unloaded", pBody.Get());
  ZymPtr<IXResourceInstance> pOut;
  EXPECT_DEATH(pUnloaded->CreateInstance(pOut, 255, false), "IsLoaded");
  ZymPtr<XNullDescriptor> pNull(ZymCreate<XNullDescriptor>());
  XMeshInstance* pFree = XMeshDescriptor::c_pool.Get(0);
  EXPECT_DEATH(pFree->Create(pNull.Get(), 0, false), "kResourceDescriptorType_Mesh");
  EXPECT_DEATH(pFree->Create(nullptr, 0, false), "pDescriptor != nullptr");
}

TEST_F(MeshPlayDeathTest, DescriptorCallersErrors) {
  ZymPtr<XGroup> pBody = Body();
  ZymPtr<XMeshDescriptor> pMesh = Mesh("Twice", pBody.Get());
  Load(pMesh.Get());
  EXPECT_DEATH(pMesh->Load(), "!IsLoaded");

  // A fresh copy without a geometry graph cannot take over.
  ZymPtr<XMeshDescriptor> pCopy(ZymCreate<XMeshDescriptor>());
  pCopy->SetResourceId("Twice");
  ZymPtr<XGraphSet> pEmpty(ZymCreate<XGraphSet>());
  pCopy->SetGraphSet(pEmpty.Get());
  EXPECT_DEATH(pCopy->Initialize(pMesh.Get()), "m_pRootNode");
  // Nor one whose geometry graph is not a node.
  ZymPtr<XAnimInfo> pNotANode(ZymCreate<XAnimInfo>());
  ZymPtr<XGraphSet> pWrong(ZymCreate<XGraphSet>());
  pWrong->AddItem(GUID_GeometryGraph, pNotANode.Get(), XString("Geometry"));
  pCopy->SetGraphSet(pWrong.Get());
  EXPECT_DEATH(pCopy->Initialize(pMesh.Get()), "m_pRootNode");

  // The pool cannot be resized under its instances, and a walk only
  // visits the descriptor's own instances.
  Instance(pMesh);
  EXPECT_DEATH(XMeshDescriptor::SetMaxInstances(8), "m_nAvailable == m_nSize");
  ZymPtr<XGroup> pOther = Body();
  ZymPtr<XMeshDescriptor> pOtherMesh = Mesh("Other", pOther.Get());
  Load(pOtherMesh.Get());
  int index = pMesh->GetFirstInstance();
  ASSERT_GE(index, 0);
  EXPECT_EQ(-1, pOtherMesh->GetFirstInstance());
  EXPECT_DEATH(pOtherMesh->GetNextInstance(index), "GetDescriptor\\(\\) == pDescriptor");
  index = 4;
  EXPECT_DEATH(pMesh->GetNextInstance(index), "index < \\(int\\)m_nSize");
  index = -1;
  EXPECT_EQ(nullptr, pMesh->GetNextInstance(index));
  EXPECT_EQ(-1, index);
}

}  // namespace
