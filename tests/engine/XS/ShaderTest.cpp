// The shader classes and the texture-stage classes: their registration and
// field lists as the live class registry reports them, the stage defaults,
// ReplaceAttributes, archive round trips of whole shader graphs, texture
// stages written by older class versions, and the references that
// destruction releases.
#include <gtest/gtest.h>

#include "SceneClassTestSupport.h"
#include "SceneCoreTestSupport.h"
#include "XCtr/XContainerFields.h"
#include "XCtr/XSFDescriptor.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XDepthTest.h"
#include "XS/XMultiShader.h"
#include "XS/XMultiTexShader.h"
#include "XS/XMultiTextureStage.h"
#include "XS/XSUnit.h"
#include "XS/XShader.h"
#include "XS/XSimpleShader.h"
#include "XS/XTextureMatrix.h"
#include "XS/XTextureStage.h"

// The version-one test below writes an object of this class to a binary archive, then renames its
// TYPE record to XTextureStage, so that the current class has to read bytes laid out by this one.
// The field list further down is therefore what counts here; the accessors exist because the field
// macros name them.
ZYM_DECLARE_CLASS(TestTextureStageV1);

// XTextureStage as version 1 wrote it: with FourCC, MaxMipMapLevel and
// Matrix, without TextureGen.
class TestTextureStageV1 : public XContainer {
  ZYM_CONTAINER(TestTextureStageV1);

 public:
  // A default argument is evaluated at each call, so the id is read from c_class when an object is
  // made and not when the program loads. The class must have been initialised by then, which
  // SetUpTestSuite sees to.
  explicit TestTextureStageV1(uint32_t id = c_class.GetId()) : XContainer(id) {}
  uint32_t GetApiHandle() const { return m_nApiHandle; }
  void SetApiHandle(uint32_t v) { m_nApiHandle = v; }
  float GetMaxAnisotropy() const { return m_fMaxAnisotropy; }
  void SetMaxAnisotropy(float v) { m_fMaxAnisotropy = v; }
  uint32_t GetFourCC() const { return m_nFourCC; }
  void SetFourCC(uint32_t v) { m_nFourCC = v; }
  bool GetEnable() const { return m_bEnable; }
  void SetEnable(bool v) { m_bEnable = v; }
  uint8_t GetTexCoordIndex() const { return m_nTexCoordIndex; }
  void SetTexCoordIndex(uint8_t v) { m_nTexCoordIndex = v; }
  uint8_t GetMaxMipMapLevel() const { return m_nMaxMipMapLevel; }
  void SetMaxMipMapLevel(uint8_t v) { m_nMaxMipMapLevel = v; }
  AddressMode GetAddressModeS() const { return m_eS; }
  void SetAddressModeS(AddressMode v) { m_eS = v; }
  AddressMode GetAddressModeT() const { return m_eT; }
  void SetAddressModeT(AddressMode v) { m_eT = v; }
  FilterMode GetMagFilter() const { return m_eMag; }
  void SetMagFilter(FilterMode v) { m_eMag = v; }
  FilterMode GetMinFilter() const { return m_eMin; }
  void SetMinFilter(FilterMode v) { m_eMin = v; }
  FilterMode GetMipFilter() const { return m_eMip; }
  void SetMipFilter(FilterMode v) { m_eMip = v; }
  const XMatrix4& GetMatrix() const { return m_Matrix; }
  void SetMatrix(const XMatrix4& v) { m_Matrix = v; }

  // The initial values equal the defaults stated in the field list below, and the two must be kept
  // in step. Matrix is the one member whose field entry states no default.
  uint32_t m_nApiHandle = 0;
  float m_fMaxAnisotropy = 1.0f;
  uint32_t m_nFourCC = 0;
  bool m_bEnable = false;
  uint8_t m_nTexCoordIndex = 0;
  uint8_t m_nMaxMipMapLevel = 0;
  AddressMode m_eS = kAddressModeRepeat;
  AddressMode m_eT = kAddressModeRepeat;
  FilterMode m_eMag = kFilterModeLinear;
  FilterMode m_eMin = kFilterModeLinear;
  FilterMode m_eMip = kFilterModeNone;
  XMatrix4 m_Matrix = XMatrix4::Identity;
};

// The 1 before the GUID is the class version, which ends up in the TYPE record and which the
// version-one test asserts. The class has a GUID of its own so that it can be registered beside
// XTextureStage in one process and so that PatchTypeRecord can find its record.
ZYM_DEFINE_CONTAINER(TestTextureStageV1, XContainer, XS, 1, 0x5C0E7A11, 0x2B3D, 0x4E5F, 0x8A9B, 0x0C1D2E3F4A5B);
// Order and types must equal the first twelve fields of XTextureStage, as listed in the registry
// test below, because the patched record is read by that class. FourCC, MaxMipMapLevel and Matrix
// have the flags 0x08 here and 0x28 there: this class writes them, and the current one has to step
// over them. ApiHandle is transient in both, so its value takes no part in the exchange.
ZYM_CONTAINER_FIELDS(TestTextureStageV1,
                     ZYM_FIELD(ApiHandle, m_nApiHandle, XSFUint32Descriptor, 0x0C, nullptr, GetApiHandle, SetApiHandle,
                               0),
                     ZYM_FIELD(MaxAnisotropy, m_fMaxAnisotropy, XSFFloat32Descriptor, 0x08, nullptr, GetMaxAnisotropy,
                               SetMaxAnisotropy, 1.0f),
                     ZYM_FIELD(FourCC, m_nFourCC, XSFUint32Descriptor, 0x08, nullptr, GetFourCC, SetFourCC, 0),
                     ZYM_FIELD(Enable, m_bEnable, XSFBoolDescriptor, 0x08, nullptr, GetEnable, SetEnable, false),
                     ZYM_FIELD(TexCoordIndex, m_nTexCoordIndex, XSFUint8Descriptor, 0x08, nullptr, GetTexCoordIndex,
                               SetTexCoordIndex, 0),
                     ZYM_FIELD(MaxMipMapLevel, m_nMaxMipMapLevel, XSFUint8Descriptor, 0x08, nullptr, GetMaxMipMapLevel,
                               SetMaxMipMapLevel, 0),
                     ZYM_FIELD(AddressModeS, m_eS, XSFEnumDescriptor, 0x08, nullptr, GetAddressModeS, SetAddressModeS,
                               kAddressModeRepeat, &g_SubType_AddressMode),
                     ZYM_FIELD(AddressModeT, m_eT, XSFEnumDescriptor, 0x08, nullptr, GetAddressModeT, SetAddressModeT,
                               kAddressModeRepeat, &g_SubType_AddressMode),
                     ZYM_FIELD(MagFilter, m_eMag, XSFEnumDescriptor, 0x08, nullptr, GetMagFilter, SetMagFilter,
                               kFilterModeLinear, &g_SubType_FilterMode),
                     ZYM_FIELD(MinFilter, m_eMin, XSFEnumDescriptor, 0x08, nullptr, GetMinFilter, SetMinFilter,
                               kFilterModeLinear, &g_SubType_FilterMode),
                     ZYM_FIELD(MipFilter, m_eMip, XSFEnumDescriptor, 0x08, nullptr, GetMipFilter, SetMipFilter,
                               kFilterModeNone, &g_SubType_FilterMode),
                     ZYM_FIELD(Matrix, m_Matrix, XSFMatrix4fDescriptor, 0x08, nullptr, GetMatrix, SetMatrix));

namespace {

using namespace sgtest;
using K = FieldKind;

// The position of a name is the value of its enumerator: kAddressModeRepeat stands at 1 and
// kAddressModeBorder at 4, as the stage test checks. Inserting a name in the middle would shift
// the values behind it.
const std::vector<const char*> kAddressNames = {"kAddressModeInvalid", "kAddressModeRepeat", "kAddressModeMirror",
                                                "kAddressModeClamp", "kAddressModeBorder"};
// kFilterMode_Count belongs to the registered names too, so this list has five entries although
// the last one, value 4, is a count and not a filter.
const std::vector<const char*> kFilterNames = {"kFilterModeNone", "kFilterModeNearest", "kFilterModeLinear",
                                               "kFilterModeAnisotropic", "kFilterMode_Count"};

std::vector<ClassEntry> ShaderClasses() {
  // A row lists just the fields that its own class adds. The number right before the list matches
  // the count of inherited fields: 0 for the classes directly below XContainer, 2 for those below
  // XShader, whose two fields are Flags and Name. A field added to XShader would thus change the
  // rows of the three classes derived from it as well.
  return {
      {&XShader::c_class,
       "XShader",
       "58A4C3A0-8C4D-4E94-AE28-975CC0D246E0",
       "XContainer",
       0,
       0,
       {{"Flags", K::kUint32, {0}}, {"Name", K::kString, {}}}},
      {&XSimpleShader::c_class,
       "XSimpleShader",
       "21BE2651-4990-41C0-A528-E1562E8F1FD0",
       "XShader",
       0,
       2,
       {{"TextureStages", K::kReferenceArray, {}, {"XTextureStage"}},
        {"Attributes", K::kReferenceArray, {}, {"XAttribute"}}}},
      {&XMultiShader::c_class,
       "XMultiShader",
       "29081EF5-4287-43BA-8F57-8756FC2CF6F4",
       "XShader",
       0,
       2,
       {{"Shaders", K::kReferenceArray, {}, {"XSimpleShader"}}}},
      {&XMultiTexShader::c_class,
       "XMultiTexShader",
       "2ACCB1D3-7864-4B28-84F8-458F441BE900",
       "XShader",
       0,
       2,
       {{"Attributes", K::kReferenceArray, {}, {"XAttribute"}},
        {"Layer1", K::kReference, {}, {"XTextureStage"}},
        {"Layer2", K::kReference, {}, {"XTextureStage"}}}},
      {&XMultiTextureStage::c_class,
       "XMultiTextureStage",
       "E98B5BF7-1A83-4081-B0F8-F3373D27A1BD",
       "XContainer",
       0,
       0,
       {{"TextureStages", K::kReferenceArray, {}, {"XTextureStage"}}}},
  };
}

// Guards each test against leaked references: SetUp notes how many objects of the watched classes
// are alive, and TearDown expects the same numbers. Because gtest calls TearDown after the test
// body has returned, the ZymPtr locals of the body have released their objects by then, and an
// object still counted is held by a reference that nobody dropped.
class Shaders : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Runs once, ahead of the first test of the suite. XTextureGen, XAttribute, XAlphaTest and the
    // version-one stage are initialised as well, although their live counts are not watched, since
    // tests create them or classes derived from them.
    StartEngine({&XShader::c_class, &XSimpleShader::c_class, &XMultiShader::c_class, &XMultiTexShader::c_class,
                 &XTextureStage::c_class, &XMultiTextureStage::c_class, &XTextureGen::c_class, &XTextureMatrix::c_class,
                 &XAttribute::c_class, &XAlphaTest::c_class, &XBlendModeGL::c_class, &XDepthTest::c_class,
                 &TestTextureStageV1::c_class});
  }
  void SetUp() override {
    // The counts are a baseline and are not expected to be zero, so objects that something else in
    // the program keeps alive do not make a test fail.
    for (XContainerClass* c : Watched()) m_live.push_back(c->GetLiveCount());
  }
  // Nothing a test made outlives it.
  void TearDown() override {
    // The counts are paired by position, which works because SetUp walked the same list from
    // Watched() in the same order.
    std::vector<XContainerClass*> watched = Watched();
    for (size_t i = 0; i < watched.size(); ++i)
      EXPECT_EQ(m_live[i], watched[i]->GetLiveCount()) << watched[i]->GetName();
  }
  static std::vector<XContainerClass*> Watched() {
    // A class used by a new test is checked for leftovers only once it is listed here.
    return {&XShader::c_class,         &XSimpleShader::c_class, &XMultiShader::c_class,
            &XMultiTexShader::c_class, &XTextureStage::c_class, &XMultiTextureStage::c_class,
            &XTextureMatrix::c_class,  &XBlendModeGL::c_class,  &XDepthTest::c_class};
  }
  // One count for each entry of Watched(). gtest builds a new fixture object for each test, so the
  // vector is empty when SetUp appends to it.
  std::vector<uint16_t> m_live;
};

TEST_F(Shaders, RegistryReportsEachClassAsDeclared) {
  for (const ClassEntry& entry : ShaderClasses()) CheckClassEntry(entry);
}

// The stage's field list holds a transient field and three obsolete ones,
// which the shared table check does not cover: checked here one by one.
TEST_F(Shaders, TextureStageRegistryListsItsThirteenFields) {
  XContainerClass* c = &XTextureStage::c_class;
  EXPECT_STREQ("XTextureStage", c->GetName());
  EXPECT_EQ(GuidBytesFromText("73798F07-9792-4DDE-AD87-76D1AEA37684"), GuidBytes(*c->GetGuid()));
  EXPECT_STREQ("XContainer", c->GetBase()->GetName());
  EXPECT_EQ(2u, c->GetVersion());
  EXPECT_EQ(&g_XSUnit, c->GetInfoData()->m_pUnit);
  // The total is 13 and field 0 is ApiHandle, so XContainer puts no fields ahead and the id of a
  // field equals its position. These are assertions that stop the test, because the loop below
  // indexes thirteen rows.
  ASSERT_EQ(13u, c->GetEnumFieldCount());
  ASSERT_EQ(13u, c->GetFieldCount());
  // The loop reads m_default for the enum rows alone, since the default belongs to the typed
  // descriptor and needs a cast. The defaults of MaxAnisotropy, Enable and TexCoordIndex are
  // checked by index after the loop.
  struct Row {
    const char* m_pName;
    TypeInfo* m_pType;
    uint32_t m_nFlags;
    const char* m_pAttribute;  // "Schema" or "Obsolete" with FromVersion 2
    double m_default;          // scalars only
  };
  // The rows with 0x28 are exactly the ones marked Obsolete, so 0x20 is the bit that sets them
  // apart from a plain 0x08. The extra 0x04 in 0x0C appears on ApiHandle alone, the transient
  // field.
  const Row rows[] = {
      {"ApiHandle", &XBase::Uint32TypeInfo::c_class, 0x0C, nullptr, 0},
      {"MaxAnisotropy", &XBase::Float32TypeInfo::c_class, 0x08, nullptr, 1.0},
      {"FourCC", &XBase::Uint32TypeInfo::c_class, 0x28, "Obsolete", 0},
      {"Enable", &XBase::BooleanTypeInfo::c_class, 0x08, nullptr, 0},
      {"TexCoordIndex", &XBase::Uint8TypeInfo::c_class, 0x08, nullptr, 0},
      {"MaxMipMapLevel", &XBase::Uint8TypeInfo::c_class, 0x28, "Obsolete", 0},
      {"AddressModeS", &XBase::EnumTypeInfo::c_class, 0x08, nullptr, 1},
      {"AddressModeT", &XBase::EnumTypeInfo::c_class, 0x08, nullptr, 1},
      {"MagFilter", &XBase::EnumTypeInfo::c_class, 0x08, nullptr, 2},
      {"MinFilter", &XBase::EnumTypeInfo::c_class, 0x08, nullptr, 2},
      {"MipFilter", &XBase::EnumTypeInfo::c_class, 0x08, nullptr, 0},
      {"Matrix", &XMath::XMatrix4fTypeInfo::c_class, 0x28, "Obsolete", 0},
      {"TextureGen", &XCtr::ContainerTypeInfo::c_class, 0x08, "Schema", 0},
  };
  for (uint32_t i = 0; i < 13; ++i) {
    SCOPED_TRACE(rows[i].m_pName);
    const XFieldDescriptor* d = c->GetEnumField(i);
    ASSERT_NE(nullptr, d);
    EXPECT_STREQ(rows[i].m_pName, d->GetName());
    EXPECT_EQ(i, d->GetId());
    EXPECT_EQ(rows[i].m_pType, d->GetType());
    EXPECT_EQ(rows[i].m_nFlags, d->GetFlags());
    if (rows[i].m_pAttribute) {
      // On an Obsolete field FromVersion is the version from which records no longer hold it; on a
      // Schema field it is the version from which they do. A version-one record therefore has
      // FourCC, MaxMipMapLevel and Matrix but no TextureGen. The argument is held as text, hence
      // the string comparison.
      const XBase::AttributeSpec* a = d->FindAttribute(rows[i].m_pAttribute);
      ASSERT_NE(nullptr, a);
      ASSERT_NE(nullptr, a->GetArgument("FromVersion"));
      EXPECT_STREQ("2", a->GetArgument("FromVersion")->m_pValue);
    } else {
      EXPECT_EQ(nullptr, d->GetAttributes());
    }
    if (d->GetType() == &XBase::EnumTypeInfo::c_class) {
      // The enum rows are 6 to 10: AddressModeS and AddressModeT at 6 and 7, then the three
      // filters from 8 on, so i < 8 picks the right list.
      const std::vector<const char*>& names = i < 8 ? kAddressNames : kFilterNames;
      const char* const* p = d->GetEnumNames();
      ASSERT_NE(nullptr, p);
      size_t n = 0;
      // The descriptor's name array ends with a null pointer. The assertion inside the loop stops
      // a longer array before names is read past its end, and the size comparison after the loop
      // catches a shorter one.
      for (; p[n]; ++n) {
        ASSERT_LT(n, names.size());
        EXPECT_STREQ(names[n], p[n]);
      }
      EXPECT_EQ(names.size(), n);
      // The cast holds because the type was tested just above. Small integers convert to double
      // exactly, so plain equality is enough.
      EXPECT_EQ(rows[i].m_default, (double)static_cast<const XSFEnumDescriptor*>(d)->GetDefault());
    }
  }
  // Index 12 is TextureGen; the next three lines use 1 for MaxAnisotropy, 3 for Enable and 4 for
  // TexCoordIndex. They must follow any change in the order of the rows.
  EXPECT_STREQ("XTextureGen", c->GetEnumField(12)->GetSubType()->m_pName);
  EXPECT_EQ(1.0f, static_cast<const XSFFloat32Descriptor*>(c->GetEnumField(1))->GetDefault());
  EXPECT_FALSE(static_cast<const XSFBoolDescriptor*>(c->GetEnumField(3))->GetDefault());
  EXPECT_EQ(0, static_cast<const XSFUint8Descriptor*>(c->GetEnumField(4))->GetDefault());
}

TEST_F(Shaders, NewTextureStageHoldsTheDocumentedState) {
  ZymPtr<XTextureStage> stage = Create<XTextureStage>();
  EXPECT_EQ(kAddressModeRepeat, stage->GetAddressModeS());
  EXPECT_EQ(kAddressModeRepeat, stage->GetAddressModeT());
  EXPECT_EQ(kFilterModeLinear, stage->GetMagFilter());
  EXPECT_EQ(kFilterModeLinear, stage->GetMinFilter());
  EXPECT_EQ(kFilterModeNone, stage->GetMipFilter());
  EXPECT_EQ(1.0f, stage->GetMaxAnisotropy());
  EXPECT_EQ(0, stage->GetTexCoordIndex());
  EXPECT_FALSE(stage->GetEnable());
  EXPECT_EQ(0u, stage->GetApiHandle());
  EXPECT_EQ(nullptr, stage->GetTextureGen());
  // A stage counts as changed from its creation on, before any setter has run.
  EXPECT_TRUE(IsChanged(stage));
  // The values archives hold.
  EXPECT_EQ(3u, kAddressModeClamp);
  EXPECT_EQ(4u, kAddressModeBorder);
  EXPECT_EQ(3u, kFilterModeAnisotropic);
  EXPECT_EQ(4u, kFilterMode_Count);
}

// ---- ReplaceAttributes

TEST_F(Shaders, ReplaceAttributesKeepsOneAttributeOfAKind) {
  ZymPtr<XSimpleShader> shader = Create<XSimpleShader>();
  ZymPtr<XAlphaTest> first = Create<XAlphaTest>();
  ZymPtr<XAlphaTest> second = Create<XAlphaTest>();
  // The result is the number of attributes replaced. Here the shader holds none, so the attribute
  // is appended and the result is 0.
  EXPECT_EQ(0, shader->ReplaceAttributes(first));
  ASSERT_EQ(1u, shader->GetAttributes().GetCount());
  // One reference belongs to the local pointer and one to the shader's array.
  EXPECT_EQ(2u, first->GetRefCount());
  EXPECT_EQ(1, shader->ReplaceAttributes(second));
  ASSERT_EQ(1u, shader->GetAttributes().GetCount());
  EXPECT_EQ(second.Get(), shader->GetAttributes()[0]);
  // The replaced attribute lost the shader's reference.
  EXPECT_EQ(1u, first->GetRefCount());
  EXPECT_EQ(2u, second->GetRefCount());
  // Replacing an attribute by itself keeps it alive.
  EXPECT_EQ(1, shader->ReplaceAttributes(second));
  // The count stays at two, because the reference the array gains and the one it gives up cancel
  // out.
  EXPECT_EQ(2u, second->GetRefCount());
}

TEST_F(Shaders, ReplaceAttributesKeepsTheOrderOfTheOthers) {
  ZymPtr<XSimpleShader> shader = Create<XSimpleShader>();
  ZymPtr<XDepthTest> depth = Create<XDepthTest>();
  ZymPtr<XBlendModeGL> blend = Create<XBlendModeGL>();
  ZymPtr<XAlphaTest> alpha = Create<XAlphaTest>();
  EXPECT_EQ(0, shader->ReplaceAttributes(depth));
  EXPECT_EQ(0, shader->ReplaceAttributes(blend));
  EXPECT_EQ(0, shader->ReplaceAttributes(alpha));
  ZymPtr<XBlendModeGL> newBlend = Create<XBlendModeGL>();
  // The new blend mode takes slot 1, where the old one stood. Removing the old one and appending
  // the new one would give depth, alpha, newBlend and fail the checks below.
  EXPECT_EQ(1, shader->ReplaceAttributes(newBlend));
  ASSERT_EQ(3u, shader->GetAttributes().GetCount());
  EXPECT_EQ(depth.Get(), shader->GetAttributes()[0]);
  EXPECT_EQ(newBlend.Get(), shader->GetAttributes()[1]);
  EXPECT_EQ(alpha.Get(), shader->GetAttributes()[2]);
}

// An attribute replaces one of its class or of a derived class, never one of
// a base class.
TEST_F(Shaders, ReplaceAttributesMatchesDerivedClassesOnly) {
  ZymPtr<XSimpleShader> shader = Create<XSimpleShader>();
  ZymPtr<XAttribute> plain = Create<XAttribute>();
  ZymPtr<XAlphaTest> alpha = Create<XAlphaTest>();
  EXPECT_EQ(0, shader->ReplaceAttributes(plain));
  // The plain attribute in slot 0 is no XAlphaTest, so it does not match. The alpha test is
  // appended and the result is 0, which leaves two entries.
  EXPECT_EQ(0, shader->ReplaceAttributes(alpha));
  ASSERT_EQ(2u, shader->GetAttributes().GetCount());
  // A plain attribute is a base of every kind: it takes the first slot.
  ZymPtr<XAttribute> plain2 = Create<XAttribute>();
  // Both slots match a plain attribute, yet the result is 1 and the alpha test keeps slot 1: the
  // first match is replaced and the rest are left alone.
  EXPECT_EQ(1, shader->ReplaceAttributes(plain2));
  EXPECT_EQ(plain2.Get(), shader->GetAttributes()[0]);
  EXPECT_EQ(alpha.Get(), shader->GetAttributes()[1]);
  // With only the alpha test left, a plain attribute replaces it.
  shader->GetAttributes().Remove(0, 1);
  ZymPtr<XAttribute> plain3 = Create<XAttribute>();
  EXPECT_EQ(1, shader->ReplaceAttributes(plain3));
  ASSERT_EQ(1u, shader->GetAttributes().GetCount());
  EXPECT_EQ(plain3.Get(), shader->GetAttributes()[0]);
}

TEST_F(Shaders, ReplaceAttributesCountsAsAnArrayEdit) {
  ZymPtr<XSimpleShader> shader = Create<XSimpleShader>();
  ZymPtr<XDepthTest> depth = Create<XDepthTest>();
  shader->ReplaceAttributes(depth);
  // Read between the two calls, so that the append made by the first call is not counted and just
  // the replacement is measured. The check asks for a different value and not for a larger one, as
  // a 16-bit counter can wrap.
  uint16_t before = shader->GetAttributes().GetArray()->GetEditCounter();
  ZymPtr<XDepthTest> depth2 = Create<XDepthTest>();
  shader->ReplaceAttributes(depth2);
  EXPECT_NE(before, shader->GetAttributes().GetArray()->GetEditCounter());
}

// A clone shares the attribute array: replacing in the clone leaves the
// original's array as it was.
TEST_F(Shaders, ReplaceAttributesOnASharedArrayLeavesTheOtherOwnerAlone) {
  ZymPtr<XSimpleShader> shader = Create<XSimpleShader>();
  ZymPtr<XDepthTest> depth = Create<XDepthTest>();
  shader->ReplaceAttributes(depth);
  ZymPtr<XContainer> clone0(shader->CreateClone());
  // This is a typed view of the same object. The reference is held by clone0, which must stay
  // alive as long as the view is used.
  XSimpleShader* clone = static_cast<XSimpleShader*>(clone0.Get());
  ZymPtr<XDepthTest> depth2 = Create<XDepthTest>();
  // The result 1 shows that the clone already listed the depth test it got from the shader. An
  // edit made straight in the shared storage would put depth2 into the shader as well.
  EXPECT_EQ(1, clone->ReplaceAttributes(depth2));
  EXPECT_EQ(depth.Get(), shader->GetAttributes()[0]);
  EXPECT_EQ(depth2.Get(), clone->GetAttributes()[0]);
}

// ---- Archives

TEST_F(Shaders, ShaderGraphsRoundTripThroughBothArchiveKinds) {
  // The lambda captures the seed by reference, so each filled object gets the next number: 3 for
  // the shared stage, 4 for the texture matrix, 5 and 6 for the two attributes, 7 for the first
  // shader, and so on up to 12 for the root. With a seed of its own for each object, two stages
  // swapped by the reader can show up in the comparison.
  uint32_t seed = 3;
  auto stage = [&]() {
    ZymPtr<XTextureStage> s = Create<XTextureStage>();
    SetNonDefaultValues(s, seed++);
    return s;
  };
  ZymPtr<XTextureStage> shared = stage();
  ZymPtr<XTextureMatrix> gen = Create<XTextureMatrix>();
  SetNonDefaultValues(gen, seed++);
  // The stage is used in slot 0 of simple, as Layer1 of multiTex and in slot 1 of stages, so the
  // texture matrix is reached from all three roots written below.
  shared->SetTextureGen(gen);
  ZymPtr<XDepthTest> depth = Create<XDepthTest>();
  SetNonDefaultValues(depth, seed++);
  ZymPtr<XBlendModeGL> blend = Create<XBlendModeGL>();
  SetNonDefaultValues(blend, seed++);

  ZymPtr<XSimpleShader> simple = Create<XSimpleShader>();
  SetNonDefaultValues(simple, seed++);
  simple->GetTextureStages().Append(shared);
  simple->GetTextureStages().Append(stage());
  simple->ReplaceAttributes(depth);
  simple->ReplaceAttributes(blend);
  ZymPtr<XMultiTexShader> multiTex = Create<XMultiTexShader>();
  SetNonDefaultValues(multiTex, seed++);
  multiTex->GetAttributes().Append(blend);
  multiTex->SetLayer1(shared);
  multiTex->SetLayer2(stage());
  ZymPtr<XMultiTextureStage> stages = Create<XMultiTextureStage>();
  stages->GetTextureStages().Append(stage());
  stages->GetTextureStages().Append(shared);
  ZymPtr<XMultiShader> root = Create<XMultiShader>();
  SetNonDefaultValues(root, seed++);
  root->GetShaders().Append(simple);
  // This shader stays as it was created, with no stages and no attributes, so that the archive
  // also holds empty reference arrays.
  ZymPtr<XSimpleShader> simple2 = Create<XSimpleShader>();
  root->GetShaders().Append(simple2);

  // The list type is spelled out because the three smart pointers have different types. Each
  // converts to XContainer*, whereas a bare braced list would not let the compiler deduce one
  // type.
  for (XContainer* pRoot : std::initializer_list<XContainer*>{root, multiTex, stages}) {
    SCOPED_TRACE(pRoot->GetClass()->GetName());
    for (bool bXml : {false, true}) {
      SCOPED_TRACE(bXml ? "XML" : "binary");
      // Starts as a failure, so a read that did not report any status would fail the check.
      ZRESULT status = ZYM_E_FAIL;
      ZymPtr<XContainer> read = bXml ? ReadXml(WriteXml(pRoot), &status) : ReadBinary(WriteBinary(pRoot), &status);
      EXPECT_GE(status, 0);
      ASSERT_NE(nullptr, read.Get());
      std::string where;
      EXPECT_TRUE(sgcore::SameGraph(pRoot, read, &where)) << where;
    }
  }
  // Every value of the shader and the stages reached the typed getters.
  ZymPtr<XContainer> read = ReadBinary(WriteBinary(root));
  ASSERT_NE(nullptr, read.Get());
  XMultiShader* pRoot = static_cast<XMultiShader*>(read.Get());
  ASSERT_EQ(2u, pRoot->GetShaders().GetCount());
  // SameGraph goes through the field descriptors. From here on the same data is read through the
  // getters, after the count has been asserted so that slot 0 exists.
  XSimpleShader* pSimple = pRoot->GetShaders()[0];
  EXPECT_STREQ(simple->GetName().c_str(), pSimple->GetName().c_str());
  EXPECT_EQ(simple->GetFlags(), pSimple->GetFlags());
  XTextureStage* pStage = pSimple->GetTextureStages()[0];
  EXPECT_EQ(shared->GetMaxAnisotropy(), pStage->GetMaxAnisotropy());
  EXPECT_EQ(shared->GetTexCoordIndex(), pStage->GetTexCoordIndex());
  EXPECT_EQ(shared->GetMipFilter(), pStage->GetMipFilter());
  EXPECT_EQ(shared->GetEnable(), pStage->GetEnable());
  ASSERT_NE(nullptr, pStage->GetTextureGen());
  // The field is declared for XTextureGen, but the object comes back as the derived class that was
  // stored.
  EXPECT_EQ(&XTextureMatrix::c_class, pStage->GetTextureGen()->GetClass());
}

TEST_F(Shaders, ApiHandleNeverReachesAnArchive) {
  ZymPtr<XTextureStage> stage = Create<XTextureStage>();
  // None of the four bytes is zero, which the search below needs: it takes a C string and would
  // stop at a null byte. The value is looked for as 78 56 34 12, the little-endian order.
  stage->SetApiHandle(0x12345678);
  // Differs from the default 1.0, so reading back 4.0 shows that the archive did carry the stage
  // and that the handle of 0 does not come from a stage left empty.
  stage->SetMaxAnisotropy(4.0f);
  for (bool bXml : {false, true}) {
    std::string archive = bXml ? WriteXml(stage) : WriteBinary(stage);
    if (bXml) {
      EXPECT_EQ(std::string::npos, archive.find("ApiHandle"));
      // FourCC is an obsolete field of the current class, so its name must not be written either.
      EXPECT_EQ(std::string::npos, archive.find("FourCC"));
    } else {
      EXPECT_EQ(std::string::npos, archive.find("\x78\x56\x34\x12"));
    }
    ZymPtr<XContainer> read = bXml ? ReadXml(archive) : ReadBinary(archive);
    ASSERT_NE(nullptr, read.Get());
    EXPECT_EQ(0u, static_cast<XTextureStage*>(read.Get())->GetApiHandle());
    EXPECT_EQ(4.0f, static_cast<XTextureStage*>(read.Get())->GetMaxAnisotropy());
  }
}

TEST_F(Shaders, StageOfVersionOneDropsItsObsoleteFieldsAndHasNoGenerator) {
  ZymPtr<TestTextureStageV1> old(ZymCreate<TestTextureStageV1>());
  // The values set on the surviving fields all differ from the defaults of a new XTextureStage: 8
  // against 1, clamp against repeat, nearest against linear. A field that the reader skipped would
  // therefore not pass by chance.
  old->SetMaxAnisotropy(8.0f);
  old->SetFourCC(0x31545844);
  old->SetEnable(true);
  old->SetTexCoordIndex(3);
  old->SetMaxMipMapLevel(7);
  old->SetAddressModeS(kAddressModeClamp);
  old->SetAddressModeT(kAddressModeMirror);
  old->SetMagFilter(kFilterModeNearest);
  old->SetMinFilter(kFilterModeAnisotropic);
  old->SetMipFilter(kFilterModeLinear);
  XMatrix4 m = XMatrix4::Identity;
  m.m41 = 5.0f;
  old->SetMatrix(m);
  std::string bytes = WriteBinary(old);
  const _GUID stageGuid = *XTextureStage::c_class.GetGuid();
  // Version 1 is what the class writes; version 0 is made by patching. Both lie below the
  // FromVersion 2 of the fields, so the same result is expected from both.
  for (int version : {1, 0}) {
    SCOPED_TRACE(version);
    // Each pass patches a fresh copy, as PatchTypeRecord changes the archive in place and would
    // not find the old GUID a second time.
    std::string patched = bytes;
    ASSERT_TRUE(sgcore::PatchTypeRecord(patched, CLSID_TestTextureStageV1, stageGuid, "XTextureStage"));
    if (version == 0) {
      // The version byte of the TYPE record.
      size_t at = patched.find(GuidBytes(stageGuid));
      ASSERT_NE(std::string::npos, at);
      // The version byte lies 12 bytes ahead of the GUID in the record. The search uses the GUID
      // of XTextureStage, so it has to come after PatchTypeRecord, and the assertion that follows
      // confirms that the right byte was hit.
      patched[at - 12] = 0;
    }
    ASSERT_EQ(version, sgcore::TypeRecordVersion(patched, stageGuid));
    ZRESULT status = ZYM_E_FAIL;
    ZymPtr<XContainer> read = ReadBinary(patched, &status);
    ASSERT_EQ(ZYM_OK, status);
    // The record now names XTextureStage, so the reader must build that class; the cast below
    // depends on it.
    ASSERT_EQ(&XTextureStage::c_class, read->GetClass());
    XTextureStage* p = static_cast<XTextureStage*>(read.Get());
    // The fields after each dropped one still line up.
    EXPECT_EQ(8.0f, p->GetMaxAnisotropy());
    // Enable lies right behind the dropped FourCC, and AddressModeS right behind the dropped
    // MaxMipMapLevel. If the four bytes of FourCC were not consumed, Enable would be taken from
    // them and the fields after it would shift as well.
    EXPECT_TRUE(p->GetEnable());
    EXPECT_EQ(3, p->GetTexCoordIndex());
    EXPECT_EQ(kAddressModeClamp, p->GetAddressModeS());
    EXPECT_EQ(kAddressModeMirror, p->GetAddressModeT());
    EXPECT_EQ(kFilterModeNearest, p->GetMagFilter());
    EXPECT_EQ(kFilterModeAnisotropic, p->GetMinFilter());
    EXPECT_EQ(kFilterModeLinear, p->GetMipFilter());
    // The old record ends with Matrix. The reader must not look for a reference behind it, and the
    // member keeps the null of a new stage.
    EXPECT_EQ(nullptr, p->GetTextureGen());
  }
}

TEST_F(Shaders, CurrentStageRecordsCarryVersionTwoAndTheirGenerator) {
  ZymPtr<XTextureStage> stage = Create<XTextureStage>();
  ZymPtr<XTextureMatrix> gen = Create<XTextureMatrix>();
  stage->SetTextureGen(gen);
  stage->SetMinFilter(kFilterModeNearest);
  std::string bytes = WriteBinary(stage);
  // The 2 comes from the class version and is what tells a reader that TextureGen is in the record
  // and that the obsolete fields are not.
  EXPECT_EQ(2, sgcore::TypeRecordVersion(bytes, *XTextureStage::c_class.GetGuid()));
  ZymPtr<XContainer> read = ReadBinary(bytes);
  ASSERT_NE(nullptr, read.Get());
  XTextureStage* p = static_cast<XTextureStage*>(read.Get());
  ASSERT_NE(nullptr, p->GetTextureGen());
  EXPECT_EQ(kFilterModeNearest, p->GetMinFilter());
}

// ---- Lifetime

TEST_F(Shaders, DestructionReleasesEveryReferenceHeld) {
  // The baselines are taken before kept is created, which is why the stage count ends one above
  // its baseline while the other two return to theirs.
  const uint16_t stages = XTextureStage::c_class.GetLiveCount();
  const uint16_t gens = XTextureMatrix::c_class.GetLiveCount();
  const uint16_t blends = XBlendModeGL::c_class.GetLiveCount();
  ZymPtr<XTextureStage> kept = Create<XTextureStage>();
  {
    // The scope ends the life of all holders at once, with locals destroyed in reverse order: list
    // goes first and root last. Stage and blend each have two holders besides their local pointer,
    // so a single missed release would keep them alive.
    ZymPtr<XMultiShader> root = Create<XMultiShader>();
    ZymPtr<XSimpleShader> simple = Create<XSimpleShader>();
    root->GetShaders().Append(simple);
    ZymPtr<XTextureStage> stage = Create<XTextureStage>();
    ZymPtr<XTextureMatrix> gen = Create<XTextureMatrix>();
    stage->SetTextureGen(gen);
    simple->GetTextureStages().Append(stage);
    ZymPtr<XBlendModeGL> blend = Create<XBlendModeGL>();
    simple->ReplaceAttributes(blend);
    ZymPtr<XMultiTexShader> multiTex = Create<XMultiTexShader>();
    multiTex->SetLayer1(kept);
    multiTex->SetLayer2(stage);
    multiTex->GetAttributes().Append(blend);
    ZymPtr<XMultiTextureStage> list = Create<XMultiTextureStage>();
    list->GetTextureStages().Append(kept);
    // Three references: the local pointer, Layer1 of multiTex and the entry in list. The check
    // after the scope expects the last two to be gone.
    EXPECT_EQ(3u, kept->GetRefCount());
  }
  EXPECT_EQ(1u, kept->GetRefCount());
  EXPECT_EQ(stages + 1, XTextureStage::c_class.GetLiveCount());
  EXPECT_EQ(gens, XTextureMatrix::c_class.GetLiveCount());
  EXPECT_EQ(blends, XBlendModeGL::c_class.GetLiveCount());
}

TEST_F(Shaders, InvalidateRenderDataLeavesTheShaderAsItWas) {
  for (XContainerClass* c : {&XShader::c_class, &XSimpleShader::c_class, &XMultiTexShader::c_class}) {
    ZymPtr<XContainer> a = Create(c);
    SetNonDefaultValues(a, 9);
    // The clone is taken before the call and serves as the record of the earlier state, against
    // which the shader is compared afterwards.
    ZymPtr<XContainer> b(a->CreateClone());
    static_cast<XShader*>(a.Get())->InvalidateRenderData();
    EXPECT_TRUE(FieldsEqual(a, b)) << c->GetName();
  }
}

}  // namespace
