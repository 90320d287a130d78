// Bitmap resources: the descriptor's archive form (and archives cut short
// or holding the wrong shader), loading from a bundle, the per-scene slots
// with their group, transform, shape and sprite set, one sprite per
// instance with reuse of freed sprites, the sprite edits of the instance
// setters and the reduction of a matrix to a sprite, take-over of a
// previous descriptor, image replacement, unloading and the pool.
#include <bit>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>

#include "GrmTestFixture.h"
#include "XBase/ZymLoadObject.h"
#include "XS/XBillboardSpriteSet.h"
#include "XS/XBlendModeGL.h"
#include "XS/XDepthTest.h"
#include "XS/XPlaneAlignedSpriteSet.h"
#include "XS/XResourceManager.h"
#include "XS/XZBufferWriteEnable.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XResourceTable.h"

namespace {

using GrmTest::Logged;

const ZymConfigVar kBitmapDescriptorSettings[] = {{"GRM.MaxBitmaps", "4"}, {nullptr, nullptr}};

// A texture font over a 4 x 2 grid of frames with one OpenGL texture map
// (holding the image when one is given).
ZymPtr<XTexFont> SheetFont(XImage* pImage = nullptr) {
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  XCoord2f* pCoords = pFont->GetCharCoords().Edit(8);
  XVector2f* pSizes = pFont->GetCharSizes().Edit(8);
  for (int i = 0; i < 8; ++i) {
    pCoords[i] = {(float)(i % 4) * 0.25f, (float)(i / 4) * 0.5f};
    pSizes[i] = {0.25f, 0.5f};
  }
  ZymPtr<XOglTextureMap> pStage(ZymCreate<XOglTextureMap>());
  pStage->SetApiHandle(7);
  if (pImage) pStage->SetTexture(pImage);
  pFont->GetTextureStages().Append(pStage.Get());
  return pFont;
}

ZymPtr<XBitmapDescriptor> MakeDescriptor(const char* pName, uint16_t flags, uint8_t scenePosition = 1) {
  ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
  p->SetResourceId(pName);
  p->SetSectionId(4);
  p->SetStoredSceneIndex(scenePosition);
  p->SetFlags(flags);
  p->SetImageSize(64, 32);
  p->SetFrameGrid(4, 2, 16, 16, 8);
  p->SetSpriteShader(SheetFont().Get());
  return p;
}

ZRESULT LoadBytes(const std::string& bytes, ZymPtr<IXSerializable>& out) {
  testing::internal::CaptureStdout();
  ZRESULT r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())),
                                      (uint32_t)bytes.size(), &out);
  testing::internal::GetCapturedStdout();
  return r;
}

XSpriteSet* SetOf(XShape* pShape) { return static_cast<XSpriteSet*>(pShape->GetGeometry()); }

bool Hidden(XContainer* p) { return (p->GetContainerFlags() & kContainerFlag_Inactive) != 0; }

// A matrix from its rows: x axis, y axis, z axis, translation.
XMatrix43 Rows(XVector3 x, XVector3 y, XVector3 z, XVector3 t) {
  XMatrix43 m = XMatrix43::Identity;
  m.m11 = x.x, m.m12 = x.y, m.m13 = x.z;
  m.m21 = y.x, m.m22 = y.y, m.m23 = y.z;
  m.m31 = z.x, m.m32 = z.y, m.m33 = z.z;
  m.m41 = t.x, m.m42 = t.y, m.m43 = t.z;
  return m;
}

TEST(XBitmapDescriptorArchive, FieldsRoundTripAndBadArchivesFail) {
  const _GUID& id = CLSID_XBitmapDescriptor;
  const uint8_t tail[8] = {0xA9, 0xDB, 0x7C, 0x90, 0x91, 0x24, 0x5C, 0xB3};
  EXPECT_EQ(0x87CF794Fu, id.Data1);
  EXPECT_EQ(0xA2AA, id.Data2);
  EXPECT_EQ(0x4C44, id.Data3);
  EXPECT_EQ(0, std::memcmp(tail, id.Data4, 8));

  ZymPtr<XBitmapDescriptor> p = MakeDescriptor("Icons", 0x8C17, 3);
  EXPECT_EQ(kResourceDescriptorType_Bitmap, p->GetType());
  EXPECT_STREQ("Bitmap", p->GetTypeName());
  p->SetImageSize(128, 48);
  p->SetFrameGrid(8, 3, 16, 16, 20);
  std::string bytes = XrmTest::Archive(p.Get());
  ZymPtr<IXSerializable> pRoot;
  ASSERT_EQ(ZYM_OK, LoadBytes(bytes, pRoot));
  ASSERT_EQ(&XBitmapDescriptor::c_class, pRoot->GetClass());
  XBitmapDescriptor* pRead = static_cast<XBitmapDescriptor*>(pRoot.Get());
  EXPECT_STREQ("Icons", pRead->GetName());
  EXPECT_EQ(4, pRead->GetSectionID());
  EXPECT_EQ(3, pRead->GetSceneIndex());
  EXPECT_EQ(0x8C17, pRead->GetFlags());
  EXPECT_EQ(128, pRead->GetImageWidth());
  EXPECT_EQ(48, pRead->GetImageHeight());
  EXPECT_EQ(8, pRead->GetFramesAcross());
  EXPECT_EQ(3, pRead->GetFramesUp());
  EXPECT_EQ(16, pRead->GetFrameWidth());
  EXPECT_EQ(16, pRead->GetFrameHeight());
  EXPECT_EQ(20, pRead->GetNumFrames());
  EXPECT_FALSE(pRead->IsLoaded());
  EXPECT_EQ(0u, pRead->GetNumSceneSlots());
  ASSERT_NE(nullptr, pRead->GetSpriteShader());
  ASSERT_EQ(8u, pRead->GetSpriteShader()->GetCharCoords().GetCount());
  EXPECT_EQ(0.75f, pRead->GetSpriteShader()->GetCharCoords()[7].x);
  EXPECT_EQ(0.5f, pRead->GetSpriteShader()->GetCharCoords()[7].y);

  for (size_t cut = 1; cut < bytes.size(); cut += 3) {
    ZymPtr<IXSerializable> pPart;
    EXPECT_LT(LoadBytes(bytes.substr(0, cut), pPart), 0) << cut;
    EXPECT_EQ(nullptr, pPart.Get()) << cut;
  }

  // The shader must be a texture font: a plain shader or none is refused.
  p->SetSpriteShader(nullptr);
  ZymPtr<IXSerializable> pNone;
  EXPECT_LT(LoadBytes(XrmTest::Archive(p.Get()), pNone), 0);
  EXPECT_EQ(nullptr, pNone.Get());
}

TEST(XBitmapDescriptorArchive, AShaderOtherThanATextureFontIsRefused) {
  // The same archive with the font's class GUID changed to a plain simple
  // shader's: the fields that follow still read, the class does not pass.
  ZymPtr<XBitmapDescriptor> p = MakeDescriptor("Icons", 0);
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  p->SetSpriteShader(pFont.Get());
  std::string bytes = XrmTest::Archive(p.Get());
  const _GUID& font = CLSID_XTexFont;
  const _GUID& simple = CLSID_XSimpleShader;
  std::string from(reinterpret_cast<const char*>(&font), sizeof(_GUID));
  std::string to(reinterpret_cast<const char*>(&simple), sizeof(_GUID));
  size_t at = bytes.find(from);
  ASSERT_NE(std::string::npos, at);
  bytes.replace(at, from.size(), to);
  ZymPtr<IXSerializable> pRoot;
  EXPECT_LT(LoadBytes(bytes, pRoot), 0);
  EXPECT_EQ(nullptr, pRoot.Get());
}

class BitmapTest : public GrmTest::ManagerFixture {
 protected:
  void SetUp() override {
    GrmTest::ManagerFixture::SetUp();
    m_nDescriptors = XBitmapDescriptor::c_class.GetLiveCount();
    m_pManager = MakeInitialised(kBitmapDescriptorSettings);
    ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
    XString* pScenes = pTables->GetSceneNames().Edit(2);
    pScenes[0] = "kSceneWorld";
    pScenes[1] = "kSceneHud";
    XString* pBundles = pTables->GetBundleNames().Edit(1);
    pBundles[0] = "bundles:/Bitmaps.bdl";
    std::string tables = XrmTest::BundleBytes({{GUID_BundleStringTables, pTables.Get(), "Strings"}});
    ASSERT_EQ(ZYM_OK, m_pManager->LoadStringTables("BundleStrings.zym", reinterpret_cast<uint8_t*>(tables.data()),
                                                   (uint32_t)tables.size()));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterScene("kSceneWorld", 12));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterScene("kSceneHud", 20));

    ZymPtr<XBitmapDescriptor> a = MakeDescriptor("Icons", 0);
    ZymPtr<XBitmapDescriptor> b = MakeDescriptor("Board", XBitmapDescriptor::kFlag_Billboard);
    ZymPtr<XBitmapDescriptor> c = MakeDescriptor("Plane", XBitmapDescriptor::kFlag_PlaneAligned, 0);
    std::string bytes = XrmTest::BundleBytes({{GUID_GraphicalResource, a.Get(), "Icons"},
                                              {GUID_GraphicalResource, b.Get(), "Board"},
                                              {GUID_GraphicalResource, c.Get(), "Plane"}});
    ZRESULT r = ZYM_E_FAIL;
    Logged([&] {
      r = m_pManager->LoadBundle("bundles:/Bitmaps.bdl", reinterpret_cast<uint8_t*>(bytes.data()),
                                 (uint32_t)bytes.size());
    });
    ASSERT_EQ(ZYM_OK, r);
    m_pIcons = static_cast<XBitmapDescriptor*>(m_pManager->GetResourceDescriptor("Icons"));
    ASSERT_NE(nullptr, m_pIcons);
  }
  void TearDown() override {
    m_held.clear();
    GrmTest::ManagerFixture::TearDown();
    EXPECT_EQ(m_nDescriptors, XBitmapDescriptor::c_class.GetLiveCount());
  }
  XBitmapInstance* Create(const char* pName, uint8_t scene = 255) {
    m_held.emplace_back();
    EXPECT_EQ(ZYM_OK, m_pManager->CreateInstance(pName, m_held.back(), scene, false));
    return static_cast<XBitmapInstance*>(m_held.back().Get());
  }
  XSpriteSet* IconSet(uint8_t scene = 20) { return SetOf(m_pIcons->GetShape(scene)); }

  XGraphicalResourceManager* m_pManager = nullptr;
  XBitmapDescriptor* m_pIcons = nullptr;
  std::vector<ZymPtr<IXResourceInstance>> m_held;
  uint16_t m_nDescriptors = 0;
};

TEST_F(BitmapTest, TheFirstInstanceInASceneBuildsItsSlotAndTheLastReleaseHidesIt) {
  EXPECT_TRUE(m_pIcons->IsLoaded());
  EXPECT_EQ(20, m_pIcons->GetSceneIndex());
  EXPECT_EQ(ZYM_OK, m_pIcons->PostLoad());
  EXPECT_EQ(0u, m_pIcons->GetNumSceneSlots());
  XInteriorNode* pHud = m_pManager->GetSceneNode(20);
  ASSERT_EQ(0u, pHud->GetChildren().GetCount());

  // Scene 255 is the descriptor's own.
  XBitmapInstance* a = Create("Icons");
  EXPECT_EQ(kResourceDescriptorType_Bitmap, a->GetResourceType());
  EXPECT_STREQ("XBitmapInstance", a->GetResourceTypeName());
  EXPECT_EQ(ZYM_OK, a->Update(0.5f));
  EXPECT_EQ(4, a->GetSectionID());
  EXPECT_EQ(20, a->GetSceneIndex());
  EXPECT_EQ(1, m_pIcons->GetInstanceCount());
  EXPECT_EQ(1u, XResourceTable::c_uSectionInstanceCount[4]);
  ASSERT_EQ(1u, m_pIcons->GetNumSceneSlots());
  EXPECT_EQ(20, m_pIcons->GetSlotScene(0));

  // One group under the scene's node, with a transform at the origin and
  // a shape drawing a plain sprite set with the sprite shader.
  ASSERT_EQ(1u, pHud->GetChildren().GetCount());
  XGroup* pGroup = m_pIcons->GetSlotGroup(0);
  EXPECT_EQ(pGroup, pHud->GetChildren()[0]);
  EXPECT_FALSE(Hidden(pGroup));
  ASSERT_NE(nullptr, pGroup->GetCore());
  ASSERT_EQ(&XTransform::c_class, pGroup->GetCore()->GetClass());
  XTransform* pTransform = static_cast<XTransform*>(pGroup->GetCore());
  EXPECT_TRUE(pTransform->IsChanged());
  EXPECT_EQ(0.0f, pTransform->GetTranslate().x);
  EXPECT_EQ(0.0f, pTransform->GetRotate().z);
  ASSERT_EQ(1u, pGroup->GetChildren().GetCount());
  XShape* pShape = a->GetShape();
  EXPECT_EQ(pShape, pGroup->GetChildren()[0]);
  EXPECT_EQ(pShape, m_pIcons->GetShape(20));
  EXPECT_STREQ("Icons", pShape->GetName().c_str());
  EXPECT_EQ(&XSpriteSet::c_class, pShape->GetGeometry()->GetClass());
  // The bounds are fixed and huge: radius 5.0e10.
  EXPECT_EQ(0x513A43B7u, std::bit_cast<uint32_t>(pGroup->GetBounds().Radius));
  EXPECT_EQ(kUpdateModeStatic, pGroup->GetBoundMode());
  EXPECT_EQ(0x513A43B7u, std::bit_cast<uint32_t>(pShape->GetBounds().Radius));
  EXPECT_EQ(kUpdateModeStatic, pShape->GetBoundMode());
  XSpriteSet* pSet = SetOf(pShape);
  EXPECT_EQ(-5.0e10f, pSet->GetBoundBox().min_x);
  EXPECT_EQ(5.0e10f, pSet->GetBoundBox().max_z);
  EXPECT_EQ(kUpdateModeStatic, pSet->GetBoundMode());

  // One sprite: frame 0 at the origin, enabled, the frame's half size.
  EXPECT_EQ(0u, a->GetSpriteIndex());
  ASSERT_EQ(1u, pSet->GetFrameNumber().GetCount());
  ASSERT_EQ(1u, pSet->GetSize().GetCount());
  EXPECT_EQ(0, pSet->GetFrameNumber()[0]);
  EXPECT_EQ(1, pSet->GetEnable()[0]);
  EXPECT_EQ(8.0f, pSet->GetSize()[0].x);
  EXPECT_EQ(8.0f, pSet->GetSize()[0].y);
  EXPECT_EQ(0u, pSet->GetColor().GetCount());
  EXPECT_EQ(0u, pSet->GetRotation().GetCount());
  EXPECT_EQ(8.0f, a->GetScale().x);
  EXPECT_EQ(0.0f, a->GetScale().z);
  EXPECT_TRUE(a->GetVisibility());
  EXPECT_FALSE(Hidden(pSet));
  EXPECT_TRUE(m_pIcons->GetFlagList(20).GetFlag(0));

  // Another scene gets a slot of its own; the other kinds of sprite set
  // follow the flags.
  XBitmapInstance* b = Create("Icons", 12);
  ASSERT_EQ(2u, m_pIcons->GetNumSceneSlots());
  EXPECT_EQ(12, m_pIcons->GetSlotScene(1));
  EXPECT_EQ(0u, b->GetSpriteIndex());
  EXPECT_EQ(m_pIcons->GetSlotGroup(1), m_pManager->GetSceneNode(12)->GetChildren()[0]);
  XBitmapInstance* c = Create("Board");
  XBitmapInstance* d = Create("Plane");
  EXPECT_EQ(&XBillboardSpriteSet::c_class, c->GetShape()->GetGeometry()->GetClass());
  EXPECT_EQ(&XPlaneAlignedSpriteSet::c_class, d->GetShape()->GetGeometry()->GetClass());
  EXPECT_EQ(12, d->GetSceneIndex());
  EXPECT_EQ(2u, pHud->GetChildren().GetCount());
  EXPECT_EQ(2u, m_pManager->GetSceneNode(12)->GetChildren().GetCount());

  // The pool is used up.
  ZymPtr<IXResourceInstance> pExtra;
  ZRESULT r = ZYM_OK;
  std::string log = Logged([&] { r = m_pManager->CreateInstance("Icons", pExtra, 255, false); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ(nullptr, pExtra.Get());
  EXPECT_NE(std::string::npos, log.find("Out of bitmap instances - all 4 instances have been used!\r\n")) << log;
  EXPECT_EQ(ZYM_E_FAIL, XBitmapDescriptor::SetMaxInstances(8));
  EXPECT_EQ(4, XBitmapDescriptor::GetMaxInstances());

  // Walking the descriptor's instances in pool order.
  int index = m_pIcons->GetFirstInstance();
  std::vector<IXResourceInstance*> walked;
  while (IXResourceInstance* p = m_pIcons->GetNextInstance(index)) walked.push_back(p);
  ASSERT_EQ(2u, walked.size());
  EXPECT_EQ(-1, index);
  EXPECT_NE(walked[0], walked[1]);
  EXPECT_TRUE(walked[0] == a || walked[0] == b);
  EXPECT_TRUE(walked[1] == a || walked[1] == b);
  EXPECT_EQ(nullptr, m_pIcons->GetNextInstance(index));
  uint32_t counters[2] = {};
  EXPECT_EQ(4, XBitmapDescriptor::UpdateUsageArray(counters, 2));

  // The last release hides group and set but leaves them in the scene.
  m_held.clear();
  EXPECT_EQ(0, m_pIcons->GetInstanceCount());
  EXPECT_EQ(0, XBitmapDescriptor::GetNumAllocatedInstances());
  EXPECT_EQ(0u, XResourceTable::c_uSectionInstanceCount[4]);
  EXPECT_EQ(-1, m_pIcons->GetFirstInstance());
  EXPECT_TRUE(Hidden(pGroup));
  EXPECT_TRUE(Hidden(pSet));
  EXPECT_EQ(0, pSet->GetEnable()[0]);
  EXPECT_EQ(1u, pSet->GetFrameNumber().GetCount());
  EXPECT_TRUE(Hidden(m_pIcons->GetSlotGroup(1)));
  EXPECT_EQ(2u, pHud->GetChildren().GetCount());
  EXPECT_EQ(nullptr, a->GetShape());
  EXPECT_EQ(nullptr, a->GetTexture());
}

TEST_F(BitmapTest, FreedSpritesAreReusedLowestFirstWithoutGrowingTheArrays) {
  XBitmapInstance* p[3];
  for (int i = 0; i < 3; ++i) p[i] = Create("Icons");
  XSpriteSet* pSet = IconSet();
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(i, p[i]->GetSpriteIndex());
  ASSERT_EQ(3u, pSet->GetPosition().GetCount());

  // The first colour creates white entries for every sprite.
  EXPECT_EQ(ZYM_OK, p[2]->SetColor({10, 20, 30, 40}));
  ASSERT_EQ(3u, pSet->GetColor().GetCount());
  EXPECT_EQ(255, pSet->GetColor()[0].r);
  EXPECT_EQ(255, pSet->GetColor()[1].a);
  EXPECT_EQ(30, pSet->GetColor()[2].b);
  EXPECT_EQ(40, p[2]->GetColor().a);
  EXPECT_EQ(ZYM_OK, p[0]->SetPosition({1.0f, 2.0f, 3.0f}, false));
  EXPECT_EQ(ZYM_OK, p[0]->SetColor({1, 2, 3, 4}));
  EXPECT_EQ(ZYM_OK, p[1]->SetFrame(5));

  // Sprites 0 and 1 given back; the next two instances take 0 and then 1,
  // reset to the start state, and the arrays keep their length.
  m_held[0] = nullptr;
  m_held[1] = nullptr;
  EXPECT_EQ(0, pSet->GetEnable()[0]);
  EXPECT_EQ(0, pSet->GetEnable()[1]);
  EXPECT_FALSE(Hidden(pSet));
  XBitmapInstance* q = Create("Icons");
  EXPECT_EQ(0u, q->GetSpriteIndex());
  XBitmapInstance* r = Create("Icons");
  EXPECT_EQ(1u, r->GetSpriteIndex());
  EXPECT_EQ(3u, pSet->GetPosition().GetCount());
  EXPECT_EQ(3u, pSet->GetColor().GetCount());
  EXPECT_EQ(3u, pSet->GetSize().GetCount());
  EXPECT_EQ(0.0f, pSet->GetPosition()[0].x);
  EXPECT_EQ(255, pSet->GetColor()[0].r);
  EXPECT_EQ(1, pSet->GetEnable()[0]);
  EXPECT_EQ(0, pSet->GetFrameNumber()[1]);
  EXPECT_EQ(30, pSet->GetColor()[2].b);
  // A fourth sprite grows every array that has entries.
  XBitmapInstance* s = Create("Icons");
  EXPECT_EQ(3u, s->GetSpriteIndex());
  EXPECT_EQ(4u, pSet->GetColor().GetCount());
  EXPECT_EQ(4u, pSet->GetEnable().GetCount());
  EXPECT_EQ(255, pSet->GetColor()[3].g);
  EXPECT_EQ(0u, pSet->GetRotation().GetCount());
}

TEST_F(BitmapTest, SettersWriteTheirSpritesEntries) {
  XBitmapInstance* a = Create("Icons");
  XBitmapInstance* b = Create("Icons");
  XSpriteSet* pSet = IconSet();
  EXPECT_EQ(ZYM_OK, b->SetPosition({4.0f, 5.0f, 6.0f}, false));
  EXPECT_EQ(5.0f, pSet->GetPosition()[1].y);
  EXPECT_EQ(0.0f, pSet->GetPosition()[0].y);
  EXPECT_EQ(ZYM_OK, b->SetScale({30.0f, 20.0f, 9.0f}, false));
  EXPECT_EQ(30.0f, pSet->GetSize()[1].x);
  EXPECT_EQ(20.0f, pSet->GetSize()[1].y);
  EXPECT_EQ(8.0f, pSet->GetSize()[0].x);
  // The first rotation makes the array with zeros for every sprite.
  EXPECT_EQ(ZYM_OK, b->SetOrientation({1.0f, 2.0f, 0.5f}, false));
  ASSERT_EQ(2u, pSet->GetRotation().GetCount());
  EXPECT_EQ(0.5f, pSet->GetRotation()[1]);
  EXPECT_EQ(0.0f, pSet->GetRotation()[0]);
  EXPECT_EQ(ZYM_OK, b->SetVisibility(false));
  EXPECT_EQ(0, pSet->GetEnable()[1]);
  EXPECT_EQ(1, pSet->GetEnable()[0]);
  EXPECT_EQ(ZYM_OK, b->SetVisibility(true));
  EXPECT_EQ(1, pSet->GetEnable()[1]);
  EXPECT_EQ(ZYM_OK, a->SetFrame(7));
  EXPECT_EQ(7, pSet->GetFrameNumber()[0]);
  EXPECT_EQ(7, a->GetFrame());

  // The current frame or colour again changes nothing: no array edit, and
  // a set without colours stays without them.
  pSet->SetSpritesChanged(0);
  EXPECT_EQ(ZYM_OK, a->SetFrame(7));
  EXPECT_EQ(ZYM_OK, a->SetColor({255, 255, 255, 255}));
  EXPECT_EQ(0, pSet->GetSpritesChanged());
  EXPECT_EQ(0u, pSet->GetColor().GetCount());
  EXPECT_EQ(ZYM_OK, a->SetFrame(0));
  EXPECT_EQ(1, pSet->GetSpritesChanged());
}

TEST_F(BitmapTest, AMatrixIsReducedToPositionRotationAndSize) {
  XBitmapInstance* p = Create("Icons");
  XBitmapInstance* pParent = Create("Icons");
  XSpriteSet* pSet = IconSet();
  const float pi = std::numbers::pi_v<float>;
  struct Case {
    const char* what;
    XMatrix43 m;
    float rotation, x, y;
    XVector3 position;
  };
  const Case cases[] = {
      // A quarter turn scaled by 2: the x axis points up.
      {"quarter turn", Rows({0, 2, 0}, {-2, 0, 0}, {0, 0, 1}, {5, 6, 7}), -pi / 2, 2.0f, 2.0f, {5, 6, 7}},
      // A mirror in y: negative determinant, negative y size.
      {"mirror", Rows({3, 0, 0}, {0, -4, 0}, {0, 0, 1}, {-1, 0, 2}), 0.0f, 3.0f, -4.0f, {-1, 0, 2}},
      // A half turn: the x axis points left.
      {"half turn", Rows({-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, 0}), -pi, 1.0f, 1.0f, {0, 0, 0}},
      // 3-4-5 axes: a turn of atan(4 / 3) and lengths 5 and 10.
      {"3-4-5", Rows({3, 4, 0}, {-8, 6, 0}, {0, 0, 1}, {1, 1, 1}), -std::atan(4.0f / 3.0f), 5.0f, 10.0f, {1, 1, 1}},
  };
  // The matrix arrives as the handed-down matrix of a parent; the
  // instance's own vectors are neutral.
  EXPECT_EQ(ZYM_OK, p->SetScale({1.0f, 1.0f, 1.0f}, false));
  p->SetParent(pParent);
  for (const Case& c : cases) {
    p->SetCumulativeMatrix(c.m);
    EXPECT_EQ(ZYM_OK, p->SetPosition({0.0f, 0.0f, 0.0f}, true)) << c.what;
    ASSERT_EQ(2u, pSet->GetRotation().GetCount()) << c.what;
    EXPECT_FLOAT_EQ(c.rotation, pSet->GetRotation()[0]) << c.what;
    EXPECT_FLOAT_EQ(c.x, pSet->GetSize()[0].x) << c.what;
    EXPECT_FLOAT_EQ(c.y, pSet->GetSize()[0].y) << c.what;
    EXPECT_EQ(c.position.x, pSet->GetPosition()[0].x) << c.what;
    EXPECT_EQ(c.position.y, pSet->GetPosition()[0].y) << c.what;
    EXPECT_EQ(c.position.z, pSet->GetPosition()[0].z) << c.what;
  }
  // Zero x and y axes: size 0, rotation and position left as they were.
  p->SetCumulativeMatrix(Rows({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {9, 9, 9}));
  EXPECT_EQ(ZYM_OK, p->SetPosition({0.0f, 0.0f, 0.0f}, true));
  EXPECT_EQ(0.0f, pSet->GetSize()[0].x);
  EXPECT_EQ(0.0f, pSet->GetSize()[0].y);
  EXPECT_FLOAT_EQ(-std::atan(4.0f / 3.0f), pSet->GetRotation()[0]);
  EXPECT_EQ(1.0f, pSet->GetPosition()[0].x);
  // The parent's own sprite was never touched.
  EXPECT_EQ(8.0f, pSet->GetSize()[1].x);
  EXPECT_EQ(0.0f, pSet->GetRotation()[1]);
  p->SetParent(nullptr);
}

TEST_F(BitmapTest, UnloadTakesEverySlotOutOfItsScene) {
  Create("Icons");
  Create("Icons", 12);
  m_held.clear();
  XInteriorNode* pHud = m_pManager->GetSceneNode(20);
  XInteriorNode* pWorld = m_pManager->GetSceneNode(12);
  ASSERT_EQ(1u, pHud->GetChildren().GetCount());
  ASSERT_EQ(1u, pWorld->GetChildren().GetCount());
  // Another node in the scene stays.
  ZymPtr<XGroup> pOther(ZymCreate<XGroup>());
  pHud->GetChildren().Append(pOther.Get());
  EXPECT_EQ(ZYM_OK, m_pIcons->UnLoad());
  EXPECT_FALSE(m_pIcons->IsLoaded());
  ASSERT_EQ(1u, pHud->GetChildren().GetCount());
  EXPECT_EQ(pOther.Get(), pHud->GetChildren()[0]);
  EXPECT_EQ(0u, pWorld->GetChildren().GetCount());
  EXPECT_EQ(0u, m_pIcons->GetNumSceneSlots());
  EXPECT_EQ(nullptr, m_pIcons->GetSpriteShader());
  EXPECT_DEATH(m_pIcons->UnLoad(), "");

  // An image cannot be put into an unloaded resource.
  ZRESULT r = ZYM_OK;
  EXPECT_EQ("A resource must already be loaded BEFORE a different image can be placed in it.",
            Logged([&] { r = m_pIcons->LoadImage("other.tga"); }));
  EXPECT_EQ(ZYM_E_FAIL, r);
  // Load maps the stored scene position again (20 is no position: 0).
  EXPECT_EQ(ZYM_OK, m_pIcons->Load());
  EXPECT_EQ(ZYM_E_FAIL, m_pIcons->Load());
}

TEST_F(BitmapTest, TakeOverCopiesTheGridAndAppliesTheFlags) {
  ZymPtr<XBitmapDescriptor> pOld = MakeDescriptor("Sheet", 0x0413, 12);
  pOld->SetImageName("sheet.tga");
  pOld->SetFrameGrid(8, 4, 16, 8, 30);
  struct Case {
    uint16_t flags;
    uint16_t oldAcross, oldUp, oldWidth, oldHeight;
    uint16_t across, up, width, height;
  };
  const Case cases[] = {
      // Counts from the size: 64 / 16, 32 / 8.
      {0x0413, 8, 4, 16, 8, 4, 4, 16, 8},
      // Size from the counts: 64 / 8, 32 / 4.
      {0x0433, 8, 4, 16, 8, 8, 4, 8, 8},
      // Truncating division: 64 / 5, 32 / 3.
      {0x0020, 5, 3, 1, 1, 5, 3, 12, 10},
      // Zero divisors leave the derived values as they came.
      {0x0020, 0, 4, 16, 8, 0, 4, 16, 8},
      {0x0000, 8, 4, 0, 0, 8, 4, 0, 0},
  };
  for (const Case& c : cases) {
    pOld->SetFlags(c.flags);
    pOld->SetFrameGrid(c.oldAcross, c.oldUp, c.oldWidth, c.oldHeight, 30);
    ZymPtr<XBitmapDescriptor> p = MakeDescriptor("Sheet", 0);
    p->SetFrameGrid(1, 1, 1, 1, 1);
    ASSERT_EQ(ZYM_OK, p->Initialize(pOld.Get())) << c.flags;
    EXPECT_TRUE(p->IsLoaded());
    EXPECT_EQ(12, p->GetSceneIndex());
    EXPECT_STREQ("sheet.tga", p->GetImageName());
    EXPECT_EQ(c.flags, p->GetFlags());
    EXPECT_EQ(30, p->GetNumFrames());
    EXPECT_EQ(c.across, p->GetFramesAcross()) << c.flags;
    EXPECT_EQ(c.up, p->GetFramesUp()) << c.flags;
    EXPECT_EQ(c.width, p->GetFrameWidth()) << c.flags;
    EXPECT_EQ(c.height, p->GetFrameHeight()) << c.flags;
    EXPECT_EQ(ZYM_OK, p->UnLoad());
  }

  // The slot of the scene is ready, hidden, with an empty set, and the
  // shader has the flags' attributes.
  pOld->SetFlags(0x0413);
  ZymPtr<XBitmapDescriptor> p = MakeDescriptor("Sheet", 0);
  ASSERT_EQ(ZYM_OK, p->Initialize(pOld.Get()));
  ASSERT_EQ(1u, p->GetNumSceneSlots());
  EXPECT_EQ(12, p->GetSlotScene(0));
  EXPECT_TRUE(Hidden(p->GetSlotGroup(0)));
  EXPECT_EQ(0u, p->GetFlagList(12).GetNumFlags());
  XShape* pShape = p->GetShape(12);
  EXPECT_EQ(p->GetSlotGroup(0)->GetChildren()[0], pShape);
  EXPECT_EQ(p->GetSpriteShader(), pShape->GetShader());
  EXPECT_EQ(0u, SetOf(pShape)->GetPosition().GetCount());
  EXPECT_EQ(1, SetOf(pShape)->GetRenderHints());
  const ZymMF<XAttribute*>& attributes = p->GetSpriteShader()->GetAttributes();
  auto has = [&](XAttribute* a) {
    for (uint32_t i = 0; i < attributes.GetCount(); ++i)
      if (attributes[i] == a) return true;
    return false;
  };
  EXPECT_TRUE(has(XBitmapDescriptor::c_pZWriteEnable.Get()));
  EXPECT_TRUE(has(XBitmapDescriptor::c_pDepthTestLess.Get()));
  EXPECT_TRUE(has(XBitmapDescriptor::c_pBlendModeAdd.Get()));
  auto* pLess = static_cast<XDepthTest*>(XBitmapDescriptor::c_pDepthTestLess.Get());
  auto* pAll = static_cast<XDepthTest*>(XBitmapDescriptor::c_pDepthTestAll.Get());
  auto* pAdd = static_cast<XBlendModeGL*>(XBitmapDescriptor::c_pBlendModeAdd.Get());
  auto* pAA = static_cast<XBlendModeGL*>(XBitmapDescriptor::c_pBlendModeAA.Get());
  EXPECT_EQ(kCompareFunctionLessEqual, pLess->GetCompareFunction());
  EXPECT_EQ(kCompareFunctionAlways, pAll->GetCompareFunction());
  EXPECT_EQ(kBlendFactorSrcAlpha, pAdd->GetSourceFactor());
  EXPECT_EQ(kBlendFactorOne, pAdd->GetDestFactor());
  EXPECT_EQ(kBlendFactorOneMinusSrcAlpha, pAA->GetDestFactor());
  EXPECT_FALSE(static_cast<XZBufferWriteEnable*>(XBitmapDescriptor::c_pZWriteDisable.Get())->GetEnable());
  // Switching back replaces each by its counterpart and clears the bits.
  EXPECT_EQ(ZYM_OK, p->SetAdditive(false));
  EXPECT_EQ(ZYM_OK, p->SetDepthCheck(false));
  EXPECT_EQ(ZYM_OK, p->SetDepthWrite(false));
  EXPECT_EQ(0x0400, p->GetFlags());
  EXPECT_TRUE(has(XBitmapDescriptor::c_pBlendModeAA.Get()));
  EXPECT_TRUE(has(XBitmapDescriptor::c_pDepthTestAll.Get()));
  EXPECT_TRUE(has(XBitmapDescriptor::c_pZWriteDisable.Get()));
  EXPECT_FALSE(has(XBitmapDescriptor::c_pBlendModeAdd.Get()));
  EXPECT_EQ(ZYM_OK, p->UnLoad());

  // Without a sprite shader nothing is taken over; post-load then names
  // the resource.
  ZymPtr<XBitmapDescriptor> pBare = MakeDescriptor("Bare", 0);
  pBare->SetSpriteShader(nullptr);
  EXPECT_EQ(ZYM_E_FAIL, pBare->Initialize(pOld.Get()));
  EXPECT_FALSE(pBare->IsLoaded());
  EXPECT_EQ(0u, pBare->GetNumSceneSlots());
  ZRESULT r = ZYM_OK;
  EXPECT_EQ("Failed to load image 'Bare'\n", Logged([&] { r = pBare->PostLoad(); }));
  EXPECT_EQ(ZYM_E_FAIL, r);
}

TEST_F(BitmapTest, LoadImagePutsANewTextureMapIntoTheSharedShader) {
  XResourceManager* pCache = ZymGetSingleton<XResourceManager>();
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth(8);
  pImage->SetHeight(8);
  ASSERT_EQ(ZYM_OK, pImage->Initialize());
  ASSERT_EQ(ZYM_OK, pCache->AddImage("bitmaptest/new.tga", pImage.Get()));

  XBitmapInstance* a = Create("Icons");
  XBitmapInstance* b = Create("Icons");
  XOglTextureMap* pOldMap = a->GetTexture();
  ASSERT_NE(nullptr, pOldMap);
  EXPECT_EQ(nullptr, a->GetImage());
  EXPECT_EQ(nullptr, m_pIcons->GetImage());
  EXPECT_EQ(ZYM_OK, m_pIcons->LoadImage("bitmaptest/new.tga"));
  EXPECT_STREQ("bitmaptest/new.tga", m_pIcons->GetSpriteShader()->GetName().c_str());
  XOglTextureMap* pMap = a->GetTexture();
  ASSERT_NE(nullptr, pMap);
  EXPECT_NE(pOldMap, pMap);
  EXPECT_EQ(1u, m_pIcons->GetSpriteShader()->GetTextureStages().GetCount());
  EXPECT_EQ(0u, pMap->GetApiHandle());
  EXPECT_EQ(pImage.Get(), pMap->GetTexture());
  EXPECT_EQ(pImage.Get(), a->GetImage());
  EXPECT_EQ(pImage.Get(), b->GetImage());
  EXPECT_EQ(pImage.Get(), m_pIcons->GetImage());

  // An image that cannot be had: the message, and only the name changed.
  ZRESULT r = ZYM_OK;
  std::string log = Logged([&] { r = m_pIcons->LoadImage("bitmaptest/missing.tga"); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_NE(std::string::npos, log.find("Failed to load image : bitmaptest/missing.tga(RES=Icons\n")) << log;
  EXPECT_EQ(pImage.Get(), a->GetImage());
  EXPECT_STREQ("bitmaptest/missing.tga", m_pIcons->GetSpriteShader()->GetName().c_str());
  m_held.clear();
  pImage = nullptr;
  pCache->ForcedFlush();
}

TEST_F(BitmapTest, RequestsOutOfRangeAndShadersWithoutAMapAreRefused) {
  // A scene beyond the scenes, and a section beyond the sections (both
  // values a bundle file can carry), get no instance.
  ZymPtr<IXResourceInstance> p;
  ZRESULT r = ZYM_OK;
  EXPECT_EQ("Cannot create Icons in scene 70\n", Logged([&] { r = m_pIcons->CreateInstance(p, 70, false); }));
  EXPECT_EQ(ZYM_E_FAIL, r);
  ZymPtr<XBitmapDescriptor> pOld = MakeDescriptor("Wild", 0, 12);
  ZymPtr<XBitmapDescriptor> pWild = MakeDescriptor("Wild", 0);
  pWild->SetSectionId(200);
  // A font without texture stages.
  pWild->SetSpriteShader(ZymCreate<XTexFont>());
  ASSERT_EQ(ZYM_OK, pWild->Initialize(pOld.Get()));
  EXPECT_EQ("Cannot create Wild of section 200\n", Logged([&] { r = pWild->CreateInstance(p, 255, false); }));
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ(nullptr, p.Get());
  EXPECT_EQ(4, m_pManager->GetFreeInstances(kResourceDescriptorType_Bitmap));
  EXPECT_EQ(nullptr, pWild->GetImage());

  // An image cannot go into a shader without a texture map to take after.
  XResourceManager* pCache = ZymGetSingleton<XResourceManager>();
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth(4);
  pImage->SetHeight(4);
  ASSERT_EQ(ZYM_OK, pImage->Initialize());
  ASSERT_EQ(ZYM_OK, pCache->AddImage("bitmaptest/wild.tga", pImage.Get()));
  std::string log = Logged([&] { r = pWild->LoadImage("bitmaptest/wild.tga"); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_NE(std::string::npos, log.find("Failed to load image : bitmaptest/wild.tga(RES=Wild\n")) << log;
  EXPECT_EQ(0u, pWild->GetSpriteShader()->GetTextureStages().GetCount());
  EXPECT_EQ(ZYM_OK, pWild->UnLoad());
  pImage = nullptr;
  pCache->ForcedFlush();
}

}  // namespace
