// Sprite-set resources: the descriptor's archive form (and archives cut
// short), loading from a bundle, take-over with the depth, blending and
// repeat flags applied to the shared shader, instances with one sprite set
// each of the resource's kind and a private font, sprite counts and the
// array edits, the pool and release.
#include <cstring>
#include <gtest/gtest.h>

#include "GrmTestFixture.h"
#include "XBase/ZymLoadObject.h"
#include "XS/XBillboardSpriteSet.h"
#include "XS/XBlendModeGL.h"
#include "XS/XDepthTest.h"
#include "XS/XPlaneAlignedSpriteSet.h"
#include "XS/XTextureMap.h"
#include "XS/XZBufferWriteEnable.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XResourceTable.h"
#include "Xrm/XSpriteSetDescriptor.h"

namespace {

using GrmTest::Logged;

// Limits the pool to three instances, which the first fixture test uses up with two Arrows and one
// Sparks. Changing the number means changing that test and the log text it expects.
const ZymConfigVar kSpriteSetDescriptorSettings[] = {{"GRM.MaxSpriteSets", "3"}, {nullptr, nullptr}};

// A group holding one shape: a two-frame font with one texture stage and a
// sprite set of the given kind.
ZymPtr<XGroup> SpriteGroup(XSpriteSet* pGeometry) {
  // The font serves as the shape's shader and carries the frame table: one coordinate and one size
  // per frame. Frame 1 starts at x = 0.5 and both frames are 0.5 wide and 1 high, so they lie side
  // by side across the texture.
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  XCoord2f* pCoords = pFont->GetCharCoords().Edit(2);
  XVector2f* pSizes = pFont->GetCharSizes().Edit(2);
  pCoords[0] = {0.0f, 0.0f};
  pCoords[1] = {0.5f, 0.0f};
  pSizes[0] = pSizes[1] = {0.5f, 1.0f};
  ZymPtr<XTextureMap> pStage(ZymCreate<XTextureMap>());
  // Clamp is set on purpose as the opposite of what the repeat flag does, so the take-over test
  // can see the modes change to repeat.
  pStage->SetAddressModeS(kAddressModeClamp);
  pStage->SetAddressModeT(kAddressModeClamp);
  pFont->GetTextureStages().Append(pStage.Get());
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  pShape->SetShader(pFont.Get());
  pShape->SetGeometry(pGeometry);
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  // The group holds the shape, and through it the font and the geometry, so the local pointers may
  // go when the function returns.
  pGroup->GetChildren().Append(pShape.Get());
  return pGroup;
}

// Builds a descriptor as it would be before take-over: the flags are stored but not yet applied to
// the shader. The geometry is shared with the caller, while group, shape and font are new on each
// call.
ZymPtr<XSpriteSetDescriptor> MakeDescriptor(const char* pName, XSpriteSet* pGeometry, uint16_t flags) {
  ZymPtr<XSpriteSetDescriptor> p(ZymCreate<XSpriteSetDescriptor>());
  p->SetResourceId(pName);
  p->SetSectionId(4);
  // This is a position in the scene names of the bundle string tables, not a scene number. In
  // SpriteSetTest position 1 is kSceneHud, registered as 20, so the loaded descriptor answers 20.
  p->SetStoredSceneIndex(1);
  p->SetFlags(flags);
  // Two frames across and one up, 32 by 64 each, two frames in all. These agree with the two
  // entries in the font's frame table.
  p->SetFrameGrid(2, 1, 32, 64, 2);
  ZymPtr<XGroup> pGroup = SpriteGroup(pGeometry);
  p->SetGroup(pGroup.Get());
  // The shape must be the group's own child and not a copy; the archive test checks that both
  // still name one object after reading.
  p->SetShape(static_cast<XShape*>(pGroup->GetChildren()[0]));
  return p;
}

// The shader of the descriptor's one shape, before any take-over.
XSimpleShader* Shader(XSpriteSetDescriptor* p) {
  // Goes through the group and not through GetShape, so it also works when the shape pointer is
  // unset. The casts are unchecked: the group needs a first child that is a shape with a simple
  // shader.
  return static_cast<XSimpleShader*>(static_cast<XShape*>(p->GetGroup()->GetChildren()[0])->GetShader());
}

// Writes a descriptor, reads it back and compares field by field, then feeds in archives cut
// short. The flags value 0x0113 has to come back bit for bit, since reading applies none of it.
TEST(XSpriteSetDescriptorArchive, FieldsRoundTripAndCutArchivesFail) {
  const _GUID& id = CLSID_XSpriteSetDescriptor;
  const uint8_t tail[8] = {0xAB, 0x26, 0xD2, 0x53, 0xD6, 0x70, 0x7B, 0xCC};
  EXPECT_EQ(0x28257394u, id.Data1);
  EXPECT_EQ(0xF08F, id.Data2);
  EXPECT_EQ(0x43AA, id.Data3);
  EXPECT_EQ(0, std::memcmp(tail, id.Data4, 8));

  ZymPtr<XPlaneAlignedSpriteSet> pGeometry(ZymCreate<XPlaneAlignedSpriteSet>());
  ZymPtr<XSpriteSetDescriptor> p = MakeDescriptor("Arrows", pGeometry.Get(), 0x0113);
  EXPECT_EQ(kResourceDescriptorType_SpriteSet, p->GetType());
  EXPECT_STREQ("SpriteSet", p->GetTypeName());
  std::string bytes = XrmTest::Archive(p.Get());
  ZymPtr<IXSerializable> pRoot;
  testing::internal::CaptureStdout();
  ZRESULT r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size(), &pRoot);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(ZYM_OK, r);
  // The cast on the next line is unchecked, so the class has to be established first, and with
  // ASSERT, as going on with another class would be undefined.
  ASSERT_EQ(&XSpriteSetDescriptor::c_class, pRoot->GetClass());
  XSpriteSetDescriptor* pRead = static_cast<XSpriteSetDescriptor*>(pRoot.Get());
  EXPECT_STREQ("Arrows", pRead->GetName());
  EXPECT_EQ(4, pRead->GetSectionID());
  EXPECT_EQ(1, pRead->GetSceneIndex());
  EXPECT_EQ(0x0113, pRead->GetFlags());
  EXPECT_EQ(2, pRead->GetFramesAcross());
  EXPECT_EQ(1, pRead->GetFramesUp());
  EXPECT_EQ(32, pRead->GetFrameWidth());
  EXPECT_EQ(64, pRead->GetFrameHeight());
  EXPECT_EQ(2, pRead->GetNumFrames());
  // Reading an archive fills the fields but does not count as loading; Initialize is what marks a
  // descriptor as loaded.
  EXPECT_FALSE(pRead->IsLoaded());
  ASSERT_NE(nullptr, pRead->GetGroup());
  ASSERT_EQ(1u, pRead->GetGroup()->GetChildren().GetCount());
  // The shape is the group's child, one object in the archive.
  EXPECT_EQ(pRead->GetGroup()->GetChildren()[0], pRead->GetShape());
  EXPECT_EQ(&XPlaneAlignedSpriteSet::c_class, pRead->GetShape()->GetGeometry()->GetClass());

  // Tries the lengths 1, 4, 7 and so on below the full size. Each must give a negative result and
  // leave the output pointer null, so a caller is not handed a half-read object.
  for (size_t cut = 1; cut < bytes.size(); cut += 3) {
    std::string part = bytes.substr(0, cut);
    ZymPtr<IXSerializable> pPart;
    testing::internal::CaptureStdout();
    r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(part.data()), (uint32_t)part.size(), &pPart);
    testing::internal::GetCapturedStdout();
    EXPECT_LT(r, 0) << cut;
    EXPECT_EQ(nullptr, pPart.Get()) << cut;
  }
}

// Takes a descriptor over from an older one of the same name, looks at what the flags did to the
// shader, switches three of them back, and then runs through groups that must be refused.
TEST(XSpriteSetDescriptorTakeOver, AppliesFlagsToTheSharedShaderAndRefusesBadGroups) {
  ZymPtr<XSpriteSet> pGeometry(ZymCreate<XSpriteSet>());
  ZymPtr<XSpriteSetDescriptor> pOld = MakeDescriptor("Icons", pGeometry.Get(), 0);
  pOld->SetDebugName("icons.tga");
  // 0x0093 is 0x0080, the repeat flag, plus 0x0013, the three bits for depth write, depth check
  // and additive blending.
  ZymPtr<XSpriteSetDescriptor> p = MakeDescriptor("Icons", pGeometry.Get(), 0x0093);
  // With no shape set, Initialize has to find it as the one child of the group.
  p->SetShape(nullptr);
  ASSERT_EQ(ZYM_OK, p->Initialize(pOld.Get()));
  EXPECT_TRUE(p->IsLoaded());
  // The name was set on the old descriptor alone, so it must have been carried over by Initialize.
  EXPECT_STREQ("icons.tga", p->GetDebugName());
  ASSERT_NE(nullptr, p->GetShape());
  EXPECT_EQ(p->GetGroup()->GetChildren()[0], p->GetShape());
  EXPECT_TRUE(p->GetDepthWrite());
  EXPECT_TRUE(p->GetDepthCheck());
  EXPECT_TRUE(p->GetAdditive());
  XSimpleShader* pShader = static_cast<XSimpleShader*>(p->GetShape()->GetShader());
  // A reference into the shader, not a copy: the checks after the setters below see the changed
  // list through it.
  const ZymMF<XAttribute*>& attributes = pShader->GetAttributes();
  // Compares addresses, because the shader must hold the shared static attribute objects
  // themselves and not equal ones of its own.
  auto has = [&](XAttribute* a) {
    for (uint32_t i = 0; i < attributes.GetCount(); ++i)
      if (attributes[i] == a) return true;
    return false;
  };
  // One attribute each for depth write, depth test and blending. The count is checked again after
  // the switches, so a setter that appended instead of replacing would show up as a fourth.
  EXPECT_EQ(3u, attributes.GetCount());
  EXPECT_TRUE(has(XSpriteSetDescriptor::c_pZWriteEnable.Get()));
  EXPECT_TRUE(has(XSpriteSetDescriptor::c_pDepthTestLess.Get()));
  EXPECT_TRUE(has(XSpriteSetDescriptor::c_pBlendModeAdd.Get()));
  XTextureStage* pStage = pShader->GetTextureStages()[0];
  EXPECT_EQ(kAddressModeRepeat, pStage->GetAddressModeS());
  EXPECT_EQ(kAddressModeRepeat, pStage->GetAddressModeT());
  // The shared attributes hold what they stand for.
  auto* pLess = static_cast<XDepthTest*>(XSpriteSetDescriptor::c_pDepthTestLess.Get());
  auto* pAll = static_cast<XDepthTest*>(XSpriteSetDescriptor::c_pDepthTestAll.Get());
  auto* pAdd = static_cast<XBlendModeGL*>(XSpriteSetDescriptor::c_pBlendModeAdd.Get());
  auto* pAA = static_cast<XBlendModeGL*>(XSpriteSetDescriptor::c_pBlendModeAA.Get());
  EXPECT_EQ(kCompareFunctionLessEqual, pLess->GetCompareFunction());
  EXPECT_EQ(kCompareFunctionAlways, pAll->GetCompareFunction());
  EXPECT_EQ(kBlendFactorOne, pAdd->GetDestFactor());
  EXPECT_EQ(kBlendFactorOneMinusSrcAlpha, pAA->GetDestFactor());

  // Switching back replaces each attribute by its counterpart.
  EXPECT_EQ(ZYM_OK, p->SetAdditive(false));
  EXPECT_EQ(ZYM_OK, p->SetDepthCheck(false));
  EXPECT_EQ(ZYM_OK, p->SetDepthWrite(false));
  // Clearing the three bits takes 0x0013 from 0x0093. The repeat flag stays, as none of the
  // setters touches it.
  EXPECT_EQ(0x0080, p->GetFlags());
  EXPECT_EQ(3u, attributes.GetCount());
  EXPECT_TRUE(has(XSpriteSetDescriptor::c_pBlendModeAA.Get()));
  EXPECT_TRUE(has(XSpriteSetDescriptor::c_pDepthTestAll.Get()));
  EXPECT_TRUE(has(XSpriteSetDescriptor::c_pZWriteDisable.Get()));

  // Groups the take-over cannot use are refused, and the descriptor stays
  // unloaded; the repeat flag needs a first texture stage to apply to.
  const struct {
    // Each row starts from a sound descriptor with the given flags and lets m_Break damage one
    // thing. m_pLogged is the complete log expected, not a part of it.
    const char* m_pWhat;
    uint16_t m_Flags;
    void (*m_Break)(XSpriteSetDescriptor*);
    const char* m_pLogged;
  } refused[] = {
      {"a group of two children", 0,
       [](XSpriteSetDescriptor* d) { d->GetGroup()->GetChildren().Append(ZymCreate<XGroup>()); }, ""},
      {"no group", 0, [](XSpriteSetDescriptor* d) { d->SetGroup(nullptr); }, ""},
      {"repeat without texture stages", 0x0080,
       [](XSpriteSetDescriptor* d) { Shader(d)->GetTextureStages().Remove(0, 1); },
       "Sprite set 'Icons' repeats its texture but has no texture stage\n"},
      {"repeat with a null first stage", 0x0080,
       [](XSpriteSetDescriptor* d) { Shader(d)->GetTextureStages().Set(0, nullptr); },
       "Sprite set 'Icons' repeats its texture but has no texture stage\n"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.m_pWhat);
    // A new descriptor for each row, so the damage done by one does not carry over to the next.
    // Only the geometry is shared, and no row changes it.
    ZymPtr<XSpriteSetDescriptor> pBad = MakeDescriptor("Icons", pGeometry.Get(), c.m_Flags);
    c.m_Break(pBad.Get());
    // Logged returns the text, so the result has to come out through this variable. It starts as
    // ZYM_OK so that a call that did not run would fail the check below.
    ZRESULT refusal = ZYM_OK;
    EXPECT_EQ(c.m_pLogged, Logged([&] { refusal = pBad->Initialize(pOld.Get()); }));
    EXPECT_EQ(ZYM_E_FAIL, refusal);
    EXPECT_FALSE(pBad->IsLoaded());
  }
  // Without the repeat flag a null stage is not looked at.
  ZymPtr<XSpriteSetDescriptor> pPlain = MakeDescriptor("Icons", pGeometry.Get(), 0);
  Shader(pPlain.Get())->GetTextureStages().Set(0, nullptr);
  EXPECT_EQ(ZYM_OK, pPlain->Initialize(pOld.Get()));
  ZymPtr<XSpriteSetDescriptor> pNone(ZymCreate<XSpriteSetDescriptor>());
  // And post-load of one that never loaded names it.
  ZRESULT r = ZYM_OK;
  // The name is set directly because Initialize, which would carry it over, is not run on this
  // descriptor.
  pNone->SetDebugName("lost.tga");
  EXPECT_EQ("Failed to load sprite set 'lost.tga'\n", Logged([&] { r = pNone->PostLoad(); }));
  EXPECT_EQ(ZYM_E_FAIL, r);
}

// Sets up a manager with scene names, two registered scenes and a bundle of two sprite-set
// resources. Tests create instances through Create and reach the Arrows descriptor through
// m_pArrows.
class SpriteSetTest : public GrmTest::ManagerFixture {
 protected:
  void SetUp() override {
    GrmTest::ManagerFixture::SetUp();
    // Counted before the manager loads anything and compared after the base class has taken the
    // manager down, so a descriptor kept alive by a stray reference fails the test.
    m_nDescriptors = XSpriteSetDescriptor::c_class.GetLiveCount();
    m_pManager = MakeInitialised(kSpriteSetDescriptorSettings);
    ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
    // Position in this list is what a descriptor stores: 0 is kSceneWorld, 1 is kSceneHud. Both
    // descriptors store 1 and so end up in scene 20. Tables and scenes are in place before the
    // bundle is loaded, so the name can be resolved.
    XString* pScenes = pTables->GetSceneNames().Edit(2);
    pScenes[0] = "kSceneWorld";
    pScenes[1] = "kSceneHud";
    XString* pBundles = pTables->GetBundleNames().Edit(1);
    pBundles[0] = "bundles:/Sprites.bdl";
    std::string tables = XrmTest::BundleBytes({{GUID_BundleStringTables, pTables.Get(), "Strings"}});
    ASSERT_EQ(ZYM_OK, m_pManager->LoadStringTables("BundleStrings.zym", reinterpret_cast<uint8_t*>(tables.data()),
                                                   (uint32_t)tables.size()));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterScene("kSceneWorld", 12));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterScene("kSceneHud", 20));

    ZymPtr<XPlaneAlignedSpriteSet> pPlane(ZymCreate<XPlaneAlignedSpriteSet>());
    ZymPtr<XBillboardSpriteSet> pBoard(ZymCreate<XBillboardSpriteSet>());
    ZymPtr<XSpriteSetDescriptor> a = MakeDescriptor("Arrows", pPlane.Get(), 0);
    ZymPtr<XSpriteSetDescriptor> b = MakeDescriptor("Sparks", pBoard.Get(), 0);
    // The descriptors are written out and the manager reads its own copies. The local ones end
    // with SetUp, which is why m_pArrows is fetched from the manager by name and not taken from a.
    std::string bytes = XrmTest::BundleBytes(
        {{GUID_GraphicalResource, a.Get(), "Arrows"}, {GUID_GraphicalResource, b.Get(), "Sparks"}});
    ZRESULT r = ZYM_E_FAIL;
    Logged([&] {
      r = m_pManager->LoadBundle("bundles:/Sprites.bdl", reinterpret_cast<uint8_t*>(bytes.data()),
                                 (uint32_t)bytes.size());
    });
    ASSERT_EQ(ZYM_OK, r);
    m_pArrows = static_cast<XSpriteSetDescriptor*>(m_pManager->GetResourceDescriptor("Arrows"));
    ASSERT_NE(nullptr, m_pArrows);
  }
  void TearDown() override {
    // Instances go first, while the manager and their descriptors still exist.
    m_held.clear();
    GrmTest::ManagerFixture::TearDown();
    EXPECT_EQ(m_nDescriptors, XSpriteSetDescriptor::c_class.GetLiveCount());
  }
  // The raw pointer returned borrows the reference in m_held and is good until that is cleared.
  // Growth of the vector moves the smart pointers, not the instances, so earlier results stay
  // valid.
  XSpriteSetInstance* Create(const char* pName) {
    m_held.emplace_back();
    EXPECT_EQ(ZYM_OK, m_pManager->CreateInstance(pName, m_held.back(), 255, false));
    return static_cast<XSpriteSetInstance*>(m_held.back().Get());
  }

  XGraphicalResourceManager* m_pManager = nullptr;
  XSpriteSetDescriptor* m_pArrows = nullptr;
  std::vector<ZymPtr<IXResourceInstance>> m_held;
  uint16_t m_nDescriptors = 0;
};

// Creates two instances of one resource and one of another, shows that nothing editable is shared
// between them, then exhausts the pool and gives all of it back.
TEST_F(SpriteSetTest, EachInstanceDrawsItsOwnSetOfTheResourcesKind) {
  EXPECT_TRUE(m_pArrows->IsLoaded());
  EXPECT_EQ(20, m_pArrows->GetSceneIndex());
  EXPECT_EQ(ZYM_OK, m_pArrows->PostLoad());
  XSpriteSetInstance* a = Create("Arrows");
  XSpriteSetInstance* b = Create("Arrows");
  XSpriteSetInstance* c = Create("Sparks");
  EXPECT_EQ(kResourceDescriptorType_SpriteSet, a->GetResourceType());
  EXPECT_STREQ("XSpriteSetInstance", a->GetResourceTypeName());
  EXPECT_EQ(ZYM_OK, a->Update(1.0f));
  EXPECT_EQ(4, a->GetSectionID());
  // The count is kept per descriptor: the instance of Sparks is not in it.
  EXPECT_EQ(2, m_pArrows->GetInstanceCount());

  // One shape under each root, clones of the resource's shape with sets of
  // their own, of the resource's kind.
  ASSERT_EQ(1u, a->GetRoot()->GetChildren().GetCount());
  EXPECT_EQ(a->GetShape(), a->GetRoot()->GetChildren()[0]);
  EXPECT_NE(m_pArrows->GetShape(), a->GetShape());
  EXPECT_NE(a->GetSpriteSet(), b->GetSpriteSet());
  EXPECT_NE(m_pArrows->GetShape()->GetGeometry(), a->GetSpriteSet());
  EXPECT_EQ(&XPlaneAlignedSpriteSet::c_class, a->GetSpriteSet()->GetClass());
  EXPECT_EQ(&XBillboardSpriteSet::c_class, c->GetSpriteSet()->GetClass());
  XInteriorNode* pScene = m_pManager->GetSceneNode(20);
  // The three roots hang under scene 20 together, since Sparks stores the same scene position as
  // Arrows.
  EXPECT_EQ(3u, pScene->GetChildren().GetCount());
  XTransform* pTransform = static_cast<XTransform*>(a->GetRoot()->GetCore());
  EXPECT_EQ(1.0f, pTransform->GetScale().z);
  EXPECT_TRUE(pTransform->IsChanged());

  // A fresh instance has no sprites and is not hidden.
  EXPECT_EQ(0u, a->GetNumSprites());
  EXPECT_EQ(0, a->GetSpriteSet()->GetContainerFlags() & kContainerFlag_Inactive);
  // With no sprites there is no array to edit, so these calls return null; callers must set a
  // sprite count first or check the result.
  EXPECT_EQ(nullptr, a->EditSpriteColors());
  EXPECT_EQ(nullptr, a->EditSpriteSizes());
  EXPECT_EQ(nullptr, a->EditSpriteOrientations());

  // Private fonts with the resource's frame table.
  XTexFont* pFontA = a->GetFont();
  XTexFont* pFontB = b->GetFont();
  XTexFont* pShared = static_cast<XTexFont*>(m_pArrows->GetShape()->GetShader());
  EXPECT_NE(pShared, pFontA);
  ASSERT_EQ(2u, pFontA->GetCharCoords().GetCount());
  EXPECT_EQ(0.5f, pFontA->GetCharCoords()[1].x);
  // Compares the addresses of the arrays, as equal contents would not reveal sharing. If the clone
  // used the resource's array, editing one instance's frames would change the other instances too.
  EXPECT_NE(pFontA->GetCharCoords().GetArray(), pShared->GetCharCoords().GetArray());
  // Both frame tables grow from two to three entries, so index 2 may be written through pointers
  // fetched after this call. The old entries are kept, and the checks below show that the other
  // instance and the resource still have two.
  a->SetNumFrames(3);
  XCoord2f* pCoords = a->EditFramePositions();
  pCoords[1].x = 0.25f;
  pCoords[2] = {0.75f, 0.0f};
  a->EditFrameSizes()[2] = {0.25f, 1.0f};
  EXPECT_EQ(3u, pFontA->GetCharSizes().GetCount());
  EXPECT_EQ(2u, pFontB->GetCharCoords().GetCount());
  EXPECT_EQ(0.5f, pFontB->GetCharCoords()[1].x);
  EXPECT_EQ(0.5f, pShared->GetCharCoords()[1].x);
  EXPECT_EQ(2u, pShared->GetCharSizes().GetCount());

  // The pool is used up.
  ZymPtr<IXResourceInstance> pExtra;
  ZRESULT r = ZYM_OK;
  std::string log = Logged([&] { r = m_pManager->CreateInstance("Sparks", pExtra, 255, false); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_NE(std::string::npos, log.find("Out of sprite set instances - all 3 instances have been used!\r\n")) << log;

  // A static counter, so the test compares the difference of three and not an absolute value.
  unsigned active = XSpriteSetInstance::g_uActiveInstanceCount;
  m_held.clear();
  EXPECT_EQ(active - 3, XSpriteSetInstance::g_uActiveInstanceCount);
  EXPECT_EQ(0, m_pArrows->GetInstanceCount());
  EXPECT_EQ(0, XSpriteSetDescriptor::GetNumAllocatedInstances());
  EXPECT_EQ(0u, pScene->GetChildren().GetCount());
  // The pointer is still good to read because it names a slot of the pool, which stays after the
  // final release. Release has to drop the shape, or the next user of the slot would find the old
  // graph.
  EXPECT_EQ(nullptr, a->GetShape());
}

// Follows one instance through a change of count from 0 to 3, the same count again, 2, 0 and 1,
// since what happens to the arrays depends on the count before.
TEST_F(SpriteSetTest, SpriteCountsAndArrayEdits) {
  XSpriteSetInstance* p = Create("Arrows");
  XSpriteSet* pSet = p->GetSpriteSet();
  // Cleared by hand, so the 1 seen after SetNumSprites must come from that call.
  pSet->SetSpritesChanged(0);
  p->SetNumSprites(3);
  EXPECT_EQ(1, pSet->GetSpritesChanged());
  EXPECT_EQ(3u, p->GetNumSprites());
  ASSERT_EQ(3u, pSet->GetPosition().GetCount());
  ASSERT_EQ(3u, pSet->GetEnable().GetCount());
  for (uint32_t i = 0; i < 3; ++i) {
    // New sprites start on frame 0, at the origin and enabled, so they need no further set-up
    // before drawing.
    EXPECT_EQ(0, pSet->GetFrameNumber()[i]);
    EXPECT_EQ(0.0f, pSet->GetPosition()[i].x);
    EXPECT_EQ(0.0f, pSet->GetPosition()[i].z);
    EXPECT_EQ(1, pSet->GetEnable()[i]);
  }
  // Colours are left out until EditSpriteColors asks for them; positions, frames and enable flags
  // exist as soon as the count is set.
  EXPECT_EQ(0u, pSet->GetColor().GetCount());

  // Sizes, colours and rotations are made as long as the sprite count.
  XColor4ub* pColors = p->EditSpriteColors();
  ASSERT_NE(nullptr, pColors);
  EXPECT_EQ(3u, pSet->GetColor().GetCount());
  for (int i = 0; i < 3; ++i) pColors[i] = {255, 0, 0, 128};
  XVector2f* pSizes = p->EditSpriteSizes();
  ASSERT_NE(nullptr, pSizes);
  for (int i = 0; i < 3; ++i) pSizes[i] = {4.0f, 2.0f};
  // These arrays already have three entries, so the returned pointers may be indexed from 0 to 2.
  p->EditSpriteFrames()[2] = 1;
  p->EditSpritePositions()[1] = {1.0f, 2.0f, 3.0f};
  p->EditSpriteVisibilities()[0] = 0;
  p->EditSpriteOrientations()[0] = 0.5f;
  EXPECT_EQ(3u, pSet->GetRotation().GetCount());
  EXPECT_EQ(1, pSet->GetFrameNumber()[2]);
  EXPECT_EQ(2.0f, pSet->GetPosition()[1].y);
  EXPECT_EQ(0, pSet->GetEnable()[0]);
  EXPECT_EQ(128, pSet->GetColor()[2].a);

  // The same count changes nothing.
  p->SetNumSprites(3);
  EXPECT_EQ(3u, pSet->GetColor().GetCount());
  EXPECT_EQ(4.0f, pSet->GetSize()[1].x);
  EXPECT_EQ(1, pSet->GetFrameNumber()[2]);

  // Another count starts the sprites over.
  p->SetNumSprites(2);
  EXPECT_EQ(0u, pSet->GetColor().GetCount());
  EXPECT_EQ(0u, pSet->GetSize().GetCount());
  EXPECT_EQ(0u, pSet->GetRotation().GetCount());
  // Sprite 0 was switched off and sprite 1 moved to y = 2 above; both are back at their defaults.
  // A caller that changes the count has to fill all the arrays again.
  EXPECT_EQ(1, pSet->GetEnable()[0]);
  EXPECT_EQ(0.0f, pSet->GetPosition()[1].y);

  // No sprites hide the set, and sprites show it again.
  p->SetNumSprites(0);
  EXPECT_EQ(0u, p->GetNumSprites());
  EXPECT_EQ(0u, pSet->GetPosition().GetCount());
  EXPECT_NE(0, pSet->GetContainerFlags() & kContainerFlag_Inactive);
  EXPECT_EQ(nullptr, p->EditSpriteColors());
  // Leaving zero also clears the inactive flag, so callers need not show the set themselves.
  p->SetNumSprites(1);
  EXPECT_EQ(0, pSet->GetContainerFlags() & kContainerFlag_Inactive);
}

TEST_F(SpriteSetTest, UnloadDropsTheGraph) {
  EXPECT_EQ(ZYM_OK, m_pArrows->UnLoad());
  EXPECT_FALSE(m_pArrows->IsLoaded());
  EXPECT_EQ(nullptr, m_pArrows->GetShape());
  EXPECT_EQ(nullptr, m_pArrows->GetGroup());
  // Unloading twice is a caller error and aborts. The death check runs in a child process, so the
  // descriptor here is still just unloaded and can go on to the Load below.
  EXPECT_DEATH(m_pArrows->UnLoad(), "");
  EXPECT_EQ(ZYM_OK, m_pArrows->Load());
  // A second Load in a row returns a failure instead of aborting, unlike a second UnLoad.
  EXPECT_EQ(ZYM_E_FAIL, m_pArrows->Load());
}

}  // namespace
