// The scene-graph core classes through the binary and the XML archive:
// every class with every field away from its default comes back equal,
// with shared objects still shared; an XShape written at an older class
// version loads with the newer fields at their defaults; what is never
// archived (scene-function pointers, the changed bit) is not.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SceneCoreTestSupport.h"
#include "XCtr/XContainerFields.h"
#include "XS/XBinModifier.h"
#include "XS/XBinSelector.h"
#include "XS/XBone.h"
#include "XS/XChildSelector.h"
#include "XS/XContainerSelector.h"
#include "XS/XDetailSwitch.h"
#include "XS/XJointTransform.h"
#include "XS/XPivotTransform.h"
#include "XS/XPlatformSelector.h"
#include "XS/XQuatTransform.h"
#include "XS/XSUnit.h"
#include "XS/XSceneFunc.h"
#include "XS/XSkeleton.h"
#include "XS/XSkin.h"
#include "XS/XSkinShape.h"
#include "XS/XSwitch.h"
#include "XS/XTraversalMask.h"
#include "XS/XViewPlaneAlignTransform.h"

ZYM_DECLARE_CLASS(TestShapeV1);
ZYM_DECLARE_CLASS(TestShapeV2);

// XShape as version 1 wrote it: Flags, Shader, Geometry after the node's
// fields.
class TestShapeV1 : public XNode {
  ZYM_CONTAINER(TestShapeV1);

 public:
  explicit TestShapeV1(uint32_t id = c_class.GetId()) : XNode(id) {}
  // The two object pointers are plain members that hold references, so they are given back here;
  // either may still be null.
  ~TestShapeV1() override {
    if (m_pShader) m_pShader->Release();
    if (m_pGeometry) m_pGeometry->Release();
  }
  uint32_t GetFlags() const { return m_nFlags; }
  void SetFlags(uint32_t v) { m_nFlags = v; }
  XContainer* GetShader() const { return m_pShader; }
  // ZymSet replaces the held pointer, and the destructor releases whatever is held last. Assigning
  // the member directly would upset that balance.
  void SetShader(XContainer* p) { ZymSet(m_pShader, p); }
  XGeometry* GetGeometry() const { return m_pGeometry; }
  void SetGeometry(XGeometry* p) { ZymSet(m_pGeometry, p); }

  // The field tables below name these members directly, next to their getters and setters.
  uint32_t m_nFlags = 0;
  XContainer* m_pShader = nullptr;
  XGeometry* m_pGeometry = nullptr;
};

// ... and as version 2 wrote it, with SortKey.
class TestShapeV2 : public TestShapeV1 {
  // The C++ derivation only saves repeating the members, accessors and destructor. For the
  // registry the base is XNode, and the table below lists the inherited three fields again as the
  // class's own.
  ZYM_CONTAINER(TestShapeV2);

 public:
  explicit TestShapeV2(uint32_t id = c_class.GetId()) : TestShapeV1(id) {}
  uint32_t GetSortKey() const { return m_nSortKey; }
  void SetSortKey(uint32_t v) { m_nSortKey = v; }

  uint32_t m_nSortKey = 0;
};

namespace {
// Names the class that the Geometry reference may hold, for both old layouts.
const XFieldSubType l_ShapeV1Geometry = {"XGeometry", 0, nullptr};
}  // namespace

// The 1 is the class version that ends up in the type record. It stays there when a test patches
// the GUID and name to those of XShape, which is how the reader comes to see an XShape of version
// 1. The GUID here must differ from XShape's so that both classes can be registered together.
ZYM_DEFINE_CONTAINER(TestShapeV1, XNode, XS, 1, 0x6A0B1C57, 0x3D2E, 0x4F81, 0x9A6B, 0x2C4D5E6F7081);
// The order of the entries is the layout of the written record, so it must follow the old one:
// Flags, Shader, Geometry.
ZYM_CONTAINER_FIELDS(TestShapeV1, ZYM_FIELD(Flags, m_nFlags, XSFUint32Descriptor, 0x08, nullptr, GetFlags, SetFlags, 0),
                     ZYM_FIELD(Shader, m_pShader, XSFCtrDescriptor, 0x08, nullptr, GetShader, SetShader,
                               &g_SubType_XShader),
                     ZYM_FIELD(Geometry, m_pGeometry, XSFCtrDescriptor, 0x08, nullptr, GetGeometry, SetGeometry,
                               &l_ShapeV1Geometry));
// Its record holds the version 1 fields, then SortKey: the layout of
// version 2 once the fields of both classes are read as one class's.
ZYM_DEFINE_CONTAINER(TestShapeV2, XNode, XS, 2, 0x7B1C2D68, 0x4E3F, 0x4092, 0xAB7C, 0x3D5E6F708192);
// SortKey has to stay last, since version 2 put it after the version 1 fields.
ZYM_CONTAINER_FIELDS(TestShapeV2, ZYM_FIELD(Flags, m_nFlags, XSFUint32Descriptor, 0x08, nullptr, GetFlags, SetFlags, 0),
                     ZYM_FIELD(Shader, m_pShader, XSFCtrDescriptor, 0x08, nullptr, GetShader, SetShader,
                               &g_SubType_XShader),
                     ZYM_FIELD(Geometry, m_pGeometry, XSFCtrDescriptor, 0x08, nullptr, GetGeometry, SetGeometry,
                               &l_ShapeV1Geometry),
                     ZYM_FIELD(SortKey, m_nSortKey, XSFUint32Descriptor, 0x08, nullptr, GetSortKey, SetSortKey, 0));

namespace {

using namespace sgcore;

// ---- Every field away from its default

void FillNode(XNode* p, const char* pName) {
  // None of these may equal the value a new node starts with, or SamplesSetEveryField fails for
  // every class filled through this function.
  p->SetBounds({1.5f, -2.0f, 3.25f, 4.0f});
  p->SetBoundMode(kUpdateModeStatic);
  p->SetName(pName);
  // The persistent flag bits, and the changed bit, which archives drop.
  p->SetContainerFlags(kContainerFlag_Persistent | kContainerFlag_Changed);
}

void FillInterior(XInteriorNode* p, const char* pName) {
  FillNode(p, pName);
  ZymPtr<XNode> a(ZymCreate<XNode>());
  a->SetName("child-a");
  // A child of a derived class with a field of its own set, so the reader has to restore more than
  // the XNode part of a child.
  ZymPtr<XShape> b(ZymCreate<XShape>());
  b->SetName("child-b");
  b->SetSortKey(12);
  p->GetChildren().Append(a);
  p->GetChildren().Append(b);
  // The same child twice: it must stay one object.
  p->GetChildren().Append(a);
}

// Fills the matrix as 12 floats in a row, starting at m11. A base of -3.5 runs from -3.5 to -0.75;
// quarter steps are exact in binary, so a round trip through text can compare equal. The first
// element is the base itself, which ReadTransformRebuildsItsMatrix relies on.
XMatrix43 SomeMatrix43(float base) {
  XMatrix43 m;
  float* f = &m.m11;
  for (int i = 0; i < 12; ++i) f[i] = base + 0.25f * (float)i;
  return m;
}

// The same for 16 floats, stepping down by an eighth: a base of 1 runs from 1 to -0.875. Different
// bases give different matrices, so mixed-up array elements show.
XMatrix4 SomeMatrix4(float base) {
  XMatrix4 m;
  float* f = &m.m11;
  for (int i = 0; i < 16; ++i) f[i] = base - 0.125f * (float)i;
  return m;
}

void FillMatrix(XMatrix* p) {
  p->SetMatrix(SomeMatrix43(-3.5f));
  // Bits 0, 3 and 31, so both ends of the 32-bit value are exercised.
  p->SetFlags(0x80000009u);
}

void FillTransform(XTransform* p) {
  // The matrix set here does not follow from the translation, rotation and scale below. Nothing
  // updates the transform before it is written, so the archive has to carry the matrix and its
  // sources independently.
  FillMatrix(p);
  p->SetTranslate({10.5f, -20.25f, 0.125f});
  p->SetRotate({0.5f, -1.25f, 3.0f});
  p->SetScale({2.0f, 0.5f, -1.0f});
  p->SetRotateOrder(kRotateOrderYXZ);
}

void FillGroup(XGroup* p, const char* pName) {
  FillInterior(p, pName);
  ZymPtr<XTransform> core(ZymCreate<XTransform>());
  FillTransform(core);
  // The local pointer gives up its reference on return, and from then on the group keeps the core
  // alive.
  p->SetCore(core);
}

void FillShape(XShape* p, const char* pName) {
  FillNode(p, pName);
  p->SetFlags(0x6u | 0x100u);
  ZymPtr<XGeometry> geometry(ZymCreate<XGeometry>());
  // A box the XML archive's float text holds exactly.
  geometry->SetBoundBox({-1.0f, -2.0f, -3.0f, 4.0f, 5.0f, 6.0f});
  p->SetGeometry(geometry);
  // CurrentShapeRecordsCarryVersionThree expects this sort key and the two parameter chunks
  // appended below, so change them together.
  p->SetSortKey(0xDEADBEEFu);
  ZymPtr<XParameterChunk> c1(ZymCreate<XParameterChunk>());
  ZymPtr<XParameterChunk> c2(ZymCreate<XParameterChunk>());
  p->GetParameters().Append(c1);
  p->GetParameters().Append(c2);
}

void FillSkeleton(XSkeleton* p) {
  FillNode(p, "skeleton");
  // The arrays get different lengths where the format allows it: two joints, one pose matrix and
  // three transforms. A reader that confused two of these arrays would then give a wrong count as
  // well as wrong values.
  XMatrix4* j = p->GetJointTransforms().Edit(2);
  j[0] = SomeMatrix4(1.0f);
  j[1] = SomeMatrix4(2.0f);
  uint8_t* parents = p->GetParentTransforms().Edit(2);
  parents[0] = 255;
  parents[1] = 0;
  XString* names = p->GetJointNames().Edit(2);
  names[0] = "hip";
  names[1] = "knee";
  *p->GetPoseMatrices().Edit(1) = SomeMatrix4(-4.0f);
  XMatrix4* t = p->GetTransforms().Edit(3);
  t[0] = SomeMatrix4(5.0f);
  t[1] = SomeMatrix4(6.0f);
  t[2] = SomeMatrix4(7.0f);
}

void FillBone(XBone* p, const char* pName) {
  // Bones are interior nodes, so they bring along the named children and the repeated child of
  // FillInterior.
  FillInterior(p, pName);
  p->SetPoseMatrix(SomeMatrix4(0.5f));
  p->SetTransform(SomeMatrix4(-0.5f));
  p->SetAffine(true);
}

// Holds a recipe, not an object. The container is made only when a test calls m_make, by which
// time the fixture has started the engine, and each test gets a new one that no earlier test has
// touched.
struct Sample {
  const char* m_pClass;
  std::function<ZymPtr<XContainer>()> m_make;
};

template <class T, class Fill>
Sample Make(const char* pName, Fill fill) {
  // The fill function is captured by value because the sample list outlives the call that built
  // it.
  return {pName, [fill]() {
            ZymPtr<T> p(ZymCreate<T>());
            fill(p.Get());
            // The returned pointer takes its own reference before p drops the one it holds.
            return ZymPtr<XContainer>(p.Get());
          }};
}

const std::vector<Sample>& Samples() {
  // Built once, on first use. A class added here needs its exact registered name and a function
  // that changes each of its fields, inherited ones included; SamplesSetEveryField checks both.
  static const std::vector<Sample> samples = {
      Make<XNode>("XNode", [](XNode* p) { FillNode(p, "node"); }),
      Make<XInteriorNode>("XInteriorNode", [](XInteriorNode* p) { FillInterior(p, "interior"); }),
      Make<XGroup>("XGroup", [](XGroup* p) { FillGroup(p, "group"); }),
      Make<XCore>("XCore", [](XCore* p) { p->SetContainerFlags(0x05); }),
      Make<XShape>("XShape", [](XShape* p) { FillShape(p, "shape"); }),
      Make<XParameterChunk>("XParameterChunk", [](XParameterChunk* p) { p->SetContainerFlags(0x08); }),
      Make<XSceneFunc>("XSceneFunc", [](XSceneFunc* p) { p->SetFlags(0x12345678u); }),
      Make<XMatrix>("XMatrix", [](XMatrix* p) { FillMatrix(p); }),
      Make<XTransform>("XTransform", [](XTransform* p) { FillTransform(p); }),
      Make<XPivotTransform>("XPivotTransform",
                            [](XPivotTransform* p) {
                              // The base class's fields are filled first, then the class's own
                              // two, so the sample covers the whole inherited list.
                              FillTransform(p);
                              p->SetRotatePivot({1.0f, 2.0f, 3.0f});
                              p->SetScalePivot({-4.0f, -5.0f, -6.5f});
                            }),
      Make<XJointTransform>("XJointTransform",
                            [](XJointTransform* p) {
                              FillTransform(p);
                              p->SetRotateAxis({0.25f, 0.5f, 0.75f});
                              p->SetJointOrientation({-0.25f, -0.5f, -0.75f});
                            }),
      Make<XViewPlaneAlignTransform>("XViewPlaneAlignTransform", [](XViewPlaneAlignTransform* p) { FillTransform(p); }),
      Make<XQuatTransform>("XQuatTransform",
                           [](XQuatTransform* p) {
                             FillMatrix(p);
                             p->SetQuat({0.5f, -0.5f, 0.25f, 0.75f});
                           }),
      Make<XSwitch>("XSwitch", [](XSwitch* p) { p->SetChildMask(0x8000000100000003ull); }),
      Make<XChildSelector>("XChildSelector", [](XChildSelector* p) { p->SetSelectedChild(5); }),
      Make<XDetail>("XDetail",
                    [](XDetail* p) {
                      p->SetDetail(2.5f);
                      p->SetDetailMode(kDetailModeStatic);
                    }),
      Make<XDetailSwitch>("XDetailSwitch",
                          [](XDetailSwitch* p) {
                            // The detail fields come from the base class and have to be set again
                            // here, as no fill function covers them.
                            p->SetDetail(1.0f);
                            p->SetDetailMode(kDetailModeStatic);
                            p->SetCenter({0.5f, 1.5f, -2.5f});
                            float* r = p->GetRange().Edit(3);
                            r[0] = 10.0f, r[1] = 20.0f, r[2] = 35.5f;
                          }),
      Make<XTraversalMask>("XTraversalMask", [](XTraversalMask* p) { p->SetMask(0x80000001u); }),
      Make<XBinSelector>("XBinSelector",
                         [](XBinSelector* p) {
                           FillGroup(p, "bins");
                           p->SetOpaqueBin(7);
                           p->SetTransparentBin(200);
                         }),
      Make<XBinModifier>("XBinModifier",
                         [](XBinModifier* p) {
                           FillGroup(p, "offsets");
                           p->SetOpaqueModifier(-3);
                           p->SetTransparentModifier(4);
                         }),
      Make<XPlatformSelector>("XPlatformSelector",
                              [](XPlatformSelector* p) {
                                FillInterior(p, "platform");
                                p->SetPlatform(kPlatformAll);
                              }),
      Make<XContainerSelector>("XContainerSelector",
                               [](XContainerSelector* p) {
                                 p->SetCurrentChoice(1);
                                 // Two choices of different classes, a node and a core, since the
                                 // array is not limited to one of them.
                                 ZymPtr<XNode> node(ZymCreate<XNode>());
                                 ZymPtr<XChildSelector> core(ZymCreate<XChildSelector>());
                                 core->SetSelectedChild(1);
                                 p->GetChoices().Append(node);
                                 p->GetChoices().Append(core);
                               }),
      Make<XSkin>("XSkin",
                  [](XSkin* p) {
                    FillInterior(p, "skin");
                    ZymPtr<XSkeleton> skeleton(ZymCreate<XSkeleton>());
                    FillSkeleton(skeleton);
                    p->SetSkeleton(skeleton);
                  }),
      Make<XBone>("XBone", [](XBone* p) { FillBone(p, "bone"); }),
      Make<XSkinShape>("XSkinShape",
                       [](XSkinShape* p) {
                         FillShape(p, "skinned");
                         // These bones hang below no node, so the palette is their only way into
                         // the archive. The case where they are also part of the graph is tested
                         // in BonePaletteStaysSharedWithTheGraph.
                         ZymPtr<XBone> a(ZymCreate<XBone>());
                         ZymPtr<XBone> b(ZymCreate<XBone>());
                         FillBone(a, "bone-a");
                         FillBone(b, "bone-b");
                         p->GetBones().Append(a);
                         p->GetBones().Append(b);
                       }),
      Make<XSkeleton>("XSkeleton", [](XSkeleton* p) { FillSkeleton(p); }),
  };
  return samples;
}

// The fields that a sample leaves at their defaults: the shader (no shader
// class is built into this program) and the scene function's pointer,
// which archives do not keep.
bool MayStayDefault(const XFieldDescriptor* d) {
  // Goes by the field name alone, whatever class it belongs to. A new field called Shader or
  // Function in another class would be excused as well.
  return std::strcmp(d->GetName(), "Shader") == 0 || std::strcmp(d->GetName(), "Function") == 0;
}

class SceneCoreArchive : public testing::Test {
 protected:
  // The test framework calls this once, before the first test of the suite. The two old-layout
  // classes are handed over at the start so that they can be created and written like the engine's
  // own.
  static void SetUpTestSuite() { StartEngine({&TestShapeV1::c_class, &TestShapeV2::c_class}); }
};

// Every sample differs from a new object in each of its fields, and in its
// persistent flags unless it has no fields at all.
TEST_F(SceneCoreArchive, SamplesSetEveryField) {
  // This test gives the round trips below their meaning: a field left at its default would compare
  // equal after reading even if the archive had dropped it.
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.m_pClass);
    ZymPtr<XContainer> p = s.m_make();
    ASSERT_STREQ(p->GetClass()->GetName(), s.m_pClass);
    ZymPtr<XContainer> fresh(
        static_cast<XContainer*>(static_cast<IXSerializable*>(p->GetContainerClass()->_CreateInstance())));
    XContainerClass* pClass = p->GetContainerClass();
    for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i) {
      const XFieldDescriptor* d = pClass->GetEnumField(i);
      if (MayStayDefault(d)) continue;
      // Compare returns 0 for values that differ, so 0 is the wanted result here.
      EXPECT_EQ(d->Compare(p, fresh), 0) << d->GetName();
    }
  }
}

TEST_F(SceneCoreArchive, EveryClassRoundTripsThroughTheBinaryArchive) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.m_pClass);
    ZymPtr<XContainer> p = s.m_make();
    std::string bytes = WriteBinary(p);
    // Starts as a failure, so a reader that never stores a result cannot pass for one that
    // succeeded.
    ZRESULT r = ZYM_E_FAIL;
    ZymPtr<XContainer> read = ReadBinary(bytes, &r);
    ASSERT_EQ(r, ZYM_OK);
    ASSERT_NE(read.Get(), nullptr);
    std::string where;
    EXPECT_TRUE(SameGraph(p, read, &where)) << where;
    // A read object is new: its changed bit is set whatever was written.
    EXPECT_TRUE(IsChanged(read));
    // The class version of the type record.
    EXPECT_EQ(TypeRecordVersion(bytes, *p->GetClass()->GetGuid()), p->GetClass()->GetInfoData()->m_nVersion);
  }
}

TEST_F(SceneCoreArchive, EveryClassRoundTripsThroughTheXmlArchive) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.m_pClass);
    ZymPtr<XContainer> p = s.m_make();
    ZRESULT w = ZYM_E_FAIL;
    std::string text = WriteXml(p, &w);
    ASSERT_EQ(w, ZYM_OK);
    ZRESULT r = ZYM_E_FAIL;
    ZymPtr<XContainer> read = ReadXml(text, &r);
    ASSERT_EQ(r, ZYM_OK) << text;
    ASSERT_NE(read.Get(), nullptr);
    // The sample's mask, 0x8000000100000003, cannot survive, so comparing the graphs would fail.
    // This branch checks the loss itself and skips that comparison.
    if (p->GetClass() == &XSwitch::c_class) {
      // The XML archive has no form for 64-bit values: the switch's child
      // mask is left out and reads back as its default.
      EXPECT_EQ(text.find("ChildMask"), std::string::npos) << text;
      EXPECT_EQ(static_cast<XSwitch*>(read.Get())->GetChildMask(), 0u);
      continue;
    }
    std::string where;
    EXPECT_TRUE(SameGraph(p, read, &where)) << where << "\n" << text;
  }
}

// A skinned model: the skin shape's palette refers to the bones that hang
// below the skin, and reading keeps them the same objects.
TEST_F(SceneCoreArchive, BonePaletteStaysSharedWithTheGraph) {
  // The graph is root, skin, joint, bone1, bone2, each below the one before, with the skin shape
  // as second child of the root. Each bone is therefore reached twice: through its parent's
  // children and through the palette.
  ZymPtr<XGroup> root(ZymCreate<XGroup>());
  ZymPtr<XSkin> skin(ZymCreate<XSkin>());
  ZymPtr<XSkeleton> skeleton(ZymCreate<XSkeleton>());
  FillSkeleton(skeleton);
  skin->SetSkeleton(skeleton);
  ZymPtr<XGroup> joint(ZymCreate<XGroup>());
  ZymPtr<XJointTransform> jointCore(ZymCreate<XJointTransform>());
  jointCore->SetRotate({0.25f, 0.0f, 0.0f});
  joint->SetCore(jointCore);
  ZymPtr<XBone> bone1(ZymCreate<XBone>());
  ZymPtr<XBone> bone2(ZymCreate<XBone>());
  bone1->SetPoseMatrix(SomeMatrix4(3.0f));
  joint->GetChildren().Append(bone1);
  bone1->GetChildren().Append(bone2);
  skin->GetChildren().Append(joint);
  ZymPtr<XSkinShape> shape(ZymCreate<XSkinShape>());
  shape->GetBones().Append(bone1);
  shape->GetBones().Append(bone2);
  root->GetChildren().Append(skin);
  root->GetChildren().Append(shape);

  for (bool bXml : {false, true}) {
    SCOPED_TRACE(bXml ? "xml" : "binary");
    ZRESULT r = ZYM_E_FAIL;
    ZymPtr<XContainer> read = bXml ? ReadXml(WriteXml(root), &r) : ReadBinary(WriteBinary(root), &r);
    ASSERT_EQ(r, ZYM_OK);
    std::string where;
    ASSERT_TRUE(SameGraph(root, read, &where)) << where;
    // The casts and indexes follow the order in which the graph was built above: child 0 of the
    // root is the skin, child 1 the shape, and the joint is the first child of the skin.
    XGroup* pRoot = static_cast<XGroup*>(read.Get());
    XSkin* pSkin = static_cast<XSkin*>(pRoot->GetChildren()[0]);
    XSkinShape* pShape = static_cast<XSkinShape*>(pRoot->GetChildren()[1]);
    XGroup* pJoint = static_cast<XGroup*>(pSkin->GetChildren()[0]);
    XBone* pBone1 = static_cast<XBone*>(pJoint->GetChildren()[0]);
    // Compares addresses, not contents: two equal copies of a bone would fail here. The second
    // palette entry must be the child of the first.
    EXPECT_EQ(pShape->GetBones()[0], pBone1);
    EXPECT_EQ(pShape->GetBones()[1], pBone1->GetChildren()[0]);
    EXPECT_EQ(pSkin->GetSkeleton()->GetClass(), &XSkeleton::c_class);
  }
}

// ---- Class versions

TEST_F(SceneCoreArchive, ShapeOfVersionOneKeepsSortKeyAndParametersAtTheirDefaults) {
  ZymPtr<TestShapeV1> old(ZymCreate<TestShapeV1>());
  old->SetName("old shape");
  old->SetFlags(0x4);
  ZymPtr<XGeometry> geometry(ZymCreate<XGeometry>());
  old->SetGeometry(geometry);
  std::string bytes = WriteBinary(old);
  // Only the type record is changed; the field data stays as TestShapeV1 wrote it. The reader
  // looks up XShape but finds version 1, so it must stop after Geometry instead of taking the
  // following bytes for SortKey.
  ASSERT_TRUE(PatchTypeRecord(bytes, CLSID_TestShapeV1, CLSID_XShape, "XShape"));
  ASSERT_EQ(TypeRecordVersion(bytes, CLSID_XShape), 1);

  ZRESULT r = ZYM_E_FAIL;
  ZymPtr<XContainer> read = ReadBinary(bytes, &r);
  ASSERT_EQ(r, ZYM_OK);
  ASSERT_EQ(read->GetClass(), &XShape::c_class);
  XShape* pShape = static_cast<XShape*>(read.Get());
  EXPECT_STREQ(pShape->GetName().c_str(), "old shape");
  EXPECT_EQ(pShape->GetFlags(), 0x4u);
  ASSERT_NE(pShape->GetGeometry(), nullptr);
  EXPECT_EQ(pShape->GetGeometry()->GetClass(), &XGeometry::c_class);
  // Null because the old shape was written without a shader, not because the version lacks the
  // field.
  EXPECT_EQ(pShape->GetShader(), nullptr);
  EXPECT_EQ(pShape->GetSortKey(), 0u);
  EXPECT_EQ(pShape->GetParameters().GetCount(), 0u);
}

TEST_F(SceneCoreArchive, ShapeOfVersionTwoReadsSortKeyOnly) {
  ZymPtr<TestShapeV2> old(ZymCreate<TestShapeV2>());
  old->SetName("v2");
  old->SetFlags(0x2);
  // Not the default 0, so the check below proves that the key was read from the record. A reader
  // that treated version 2 like version 1 would leave it at 0.
  old->SetSortKey(4321);
  std::string bytes = WriteBinary(old);
  ASSERT_TRUE(PatchTypeRecord(bytes, CLSID_TestShapeV2, CLSID_XShape, "XShape"));
  ASSERT_EQ(TypeRecordVersion(bytes, CLSID_XShape), 2);

  ZRESULT r = ZYM_E_FAIL;
  ZymPtr<XContainer> read = ReadBinary(bytes, &r);
  ASSERT_EQ(r, ZYM_OK);
  ASSERT_EQ(read->GetClass(), &XShape::c_class);
  XShape* pShape = static_cast<XShape*>(read.Get());
  EXPECT_STREQ(pShape->GetName().c_str(), "v2");
  EXPECT_EQ(pShape->GetFlags(), 0x2u);
  EXPECT_EQ(pShape->GetSortKey(), 4321u);
  EXPECT_EQ(pShape->GetParameters().GetCount(), 0u);
  // Written as a null reference. It lies before SortKey in the record, so a correct key also shows
  // that the empty references were read at their right length.
  EXPECT_EQ(pShape->GetGeometry(), nullptr);
}

// A version 3 record read as version 2 would take the parameter count for
// the next field: the current layout needs the current version.
TEST_F(SceneCoreArchive, CurrentShapeRecordsCarryVersionThree) {
  ZymPtr<XShape> shape(ZymCreate<XShape>());
  FillShape(shape, "current");
  std::string bytes = WriteBinary(shape);
  // Pins the number that the two tests above depend on. Another field at the end of XShape needs a
  // higher version, and this expectation has to move with it.
  EXPECT_EQ(TypeRecordVersion(bytes, CLSID_XShape), 3);
  EXPECT_EQ(TypeRecordVersion(bytes, CLSID_XNode), 0);
  ZRESULT r = ZYM_E_FAIL;
  ZymPtr<XContainer> read = ReadBinary(bytes, &r);
  ASSERT_EQ(r, ZYM_OK);
  EXPECT_EQ(static_cast<XShape*>(read.Get())->GetParameters().GetCount(), 2u);
  EXPECT_EQ(static_cast<XShape*>(read.Get())->GetSortKey(), 0xDEADBEEFu);
}

// ---- What archives do not keep

int32_t SomeSceneFunction(XActionBase*, XSceneFunc*) { return 0; }

TEST_F(SceneCoreArchive, SceneFunctionPointerIsWrittenAsZero) {
  ZymPtr<XSceneFunc> f(ZymCreate<XSceneFunc>());
  f->SetFunction(&SomeSceneFunction);
  // The flags must come back as 3, which shows that the rest of the record is still read properly
  // around the dropped pointer.
  f->SetFlags(3);
  for (bool bXml : {false, true}) {
    ZRESULT r = ZYM_E_FAIL;
    ZymPtr<XContainer> read = bXml ? ReadXml(WriteXml(f), &r) : ReadBinary(WriteBinary(f), &r);
    ASSERT_EQ(r, ZYM_OK);
    XSceneFunc* pRead = static_cast<XSceneFunc*>(read.Get());
    EXPECT_EQ(pRead->GetFunction(), nullptr);
    EXPECT_EQ(pRead->GetFlags(), 3u);
  }
  // The writer leaves the object's own pointer alone.
  EXPECT_EQ(f->GetFunction(), &SomeSceneFunction);
}

// A transform read from an archive rebuilds its matrix at the first
// update, whatever matrix the archive held.
TEST_F(SceneCoreArchive, ReadTransformRebuildsItsMatrix) {
  ZymPtr<XTransform> t(ZymCreate<XTransform>());
  t->SetTranslate({4.0f, 5.0f, 6.0f});
  // The update builds the matrix and clears the changed bit. SetMatrix then puts in a matrix that
  // does not match the translation, without setting the bit again, so the object is written as
  // unchanged with a stale matrix.
  ZymUpdateTransform(t);
  t->SetMatrix(SomeMatrix43(100.0f));
  ASSERT_FALSE(IsChanged(t));
  ZRESULT r = ZYM_E_FAIL;
  ZymPtr<XContainer> read = ReadBinary(WriteBinary(t), &r);
  ASSERT_EQ(r, ZYM_OK);
  XTransform* pRead = static_cast<XTransform*>(read.Get());
  // First the stale matrix arrives as written, with 100 as its first element. The changed bit can
  // only come from the reading, since the original did not have it.
  EXPECT_EQ(pRead->GetMatrix().m11, 100.0f);
  EXPECT_TRUE(IsChanged(pRead));
  ZymUpdateTransform(pRead);
  // With no rotation and no scaling set, the rebuilt matrix has 1 at m11, and the translation (4,
  // 5, 6) stands in the fourth row.
  EXPECT_EQ(pRead->GetMatrix().m11, 1.0f);
  EXPECT_EQ(pRead->GetMatrix().m41, 4.0f);
  EXPECT_EQ(pRead->GetMatrix().m43, 6.0f);
}

// A reference field accepts only its class (or a class derived from it).
TEST_F(SceneCoreArchive, ReferencesOfAnotherClassDoNotLoad) {
  ZymPtr<XGroup> group(ZymCreate<XGroup>());
  ZymPtr<XTransform> core(ZymCreate<XTransform>());
  group->SetCore(core);
  std::string bytes = WriteBinary(group);
  // The group's reference to its core now leads to a record that claims to be an XNode, while the
  // bytes behind it are still those of a transform.
  ASSERT_TRUE(PatchTypeRecord(bytes, CLSID_XTransform, CLSID_XNode, "XNode"));
  // Starts as success, the reverse of the other tests, because a failure is expected here and must
  // come from the reader.
  ZRESULT r = ZYM_OK;
  // An XNode record where a core belongs: the reader gives up (the XNode
  // reads its own fields from the transform's bytes, or the reference check
  // refuses it); in no case is a node taken for a core.
  ZymPtr<XContainer> read = ReadBinary(bytes, &r);
  // Failure codes are negative. The whole read fails, so not even the group is returned with an
  // empty core.
  EXPECT_LT(r, 0);
  EXPECT_EQ(read.Get(), nullptr);
}

}  // namespace
