// The render attribute classes: their registration and field lists as the
// live class registry reports them, their enumerations, archive round trips,
// the changed bit that every setter sets, and attribute equality.
#include <gtest/gtest.h>

#include "SceneClassTestSupport.h"
#include "XCtr/XSFDescriptor.h"
#include "XS/XAlphaTest.h"
#include "XS/XAttribute.h"
#include "XS/XBlendModeGL.h"
#include "XS/XCullFace.h"
#include "XS/XDepthTest.h"
#include "XS/XDrawMask.h"
#include "XS/XFillMode.h"
#include "XS/XIgnoreVertexAlpha.h"
#include "XS/XLightingEnable.h"
#include "XS/XLineStipple.h"
#include "XS/XLineWidth.h"
#include "XS/XMaterial.h"
#include "XS/XPerPixelAlphaBlend.h"
#include "XS/XPointSize.h"
#include "XS/XPolygonOffset.h"
#include "XS/XShadeMode.h"
#include "XS/XStencilTest.h"
#include "XS/XZBufferWriteEnable.h"

using namespace sgtest;

namespace {

using K = FieldKind;

// The position of a name is the number the field tables use as a default: {7} for XAlphaTest and
// XStencilTest is kCompareFunctionAlways, {3} for XDepthTest is kCompareFunctionLessEqual. Insert
// or reorder names only together with the enumeration.
const std::vector<const char*> kCompareNames = {
    "kCompareFunctionNever",   "kCompareFunctionLess",     "kCompareFunctionEqual",        "kCompareFunctionLessEqual",
    "kCompareFunctionGreater", "kCompareFunctionNotEqual", "kCompareFunctionGreaterEqual", "kCompareFunctionAlways"};
// Twelve names for values 0 to 11. The XBlendModeGL defaults {1} and {0} therefore read as
// kBlendFactorOne for the source and kBlendFactorZero for the destination.
const std::vector<const char*> kBlendNames = {"kBlendFactorZero",
                                              "kBlendFactorOne",
                                              "kBlendFactorDestColor",
                                              "kBlendFactorOneMinusDestColor",
                                              "kBlendFactorSrcColor",
                                              "kBlendFactorOneMinusSrcColor",
                                              "kBlendFactorSrcAlpha",
                                              "kBlendFactorOneMinusSrcAlpha",
                                              "kBlendFactorDestAlpha",
                                              "kBlendFactorOneMinusDestAlpha",
                                              "kBlendFactorSrcAlphaSaturate",
                                              "kBlendFactorMinusOne"};
// The default {2} of XCullFace picks kCullModeBack from this list.
const std::vector<const char*> kCullNames = {"kCullModeOff", "kCullModeFront", "kCullModeBack", "kCullModeForceFront",
                                             "kCullModeForceBack"};
// Shared by the three operation fields of XStencilTest, whose default {0} is kStencilOpKeep.
const std::vector<const char*> kStencilNames = {"kStencilOpKeep",      "kStencilOpZero",      "kStencilOpReplace",
                                                "kStencilOpIncrClamp", "kStencilOpDecrClamp", "kStencilOpInvert",
                                                "kStencilOpIncrWrap",  "kStencilOpDecrWrap"};
const std::vector<const char*> kNormalizeNames = {"kNormalizeNever", "kNormalizeAlways", "kNormalizeIfRequired"};
// Shared by the four source fields of XMaterial; their default {0} is
// kMaterialColorSourceMaterial.
const std::vector<const char*> kSourceNames = {"kMaterialColorSourceMaterial", "kMaterialColorSourceColor1",
                                               "kMaterialColorSourceColor2"};
// The invalid entry takes position 0, so the default {2} of XShadeMode is kShadeModeSmooth, the
// third name.
const std::vector<const char*> kShadeNames = {"kShadeModeInvalid", "kShadeModeFlat", "kShadeModeSmooth",
                                              "kShadeModePhong"};
// Here too position 0 is the invalid entry, which makes the default {3} of XFillMode the last
// name, kFillModeSolid.
const std::vector<const char*> kFillNames = {"kFillModeInvalid", "kFillModePoint", "kFillModeWireFrame",
                                             "kFillModeSolid"};

// The classes as the class table and the field tables give them.
std::vector<ClassEntry> AttributeClasses() {
  // Base class name of all entries below except XAttribute itself, which derives from XContainer.
  const char* A = "XAttribute";
  // The order of the fields in an entry matters. The tests use a position in this list directly as
  // the index for GetEnumField and ChangeField, which works because neither XContainer nor
  // XAttribute puts fields in front: the number before each list is 0. An enumeration field also
  // carries its list of value names after the default.
  return {
      {&XAttribute::c_class, "XAttribute", "8CB8D55A-66B7-4FC6-8635-E74C3CEC029B", "XContainer", 0, 0, {}},
      {&XAlphaTest::c_class,
       "XAlphaTest",
       "75287369-18AD-4F7B-A462-578E6409DCDD",
       A,
       0,
       0,
       {{"Enable", K::kBool, {0}}, {"CompareFunction", K::kEnum, {7}, kCompareNames}, {"RefValue", K::kFloat, {0}}}},
      {&XBlendModeGL::c_class,
       "XBlendModeGL",
       "EF995274-86AA-4002-975C-DE2B248ABFE7",
       A,
       0,
       0,
       {{"SourceFactor", K::kEnum, {1}, kBlendNames}, {"DestFactor", K::kEnum, {0}, kBlendNames}}},
      {&XCullFace::c_class,
       "XCullFace",
       "37466FD7-03E7-45DD-A426-5741C759724A",
       A,
       0,
       0,
       {{"CullMode", K::kEnum, {2}, kCullNames}}},
      {&XDepthTest::c_class,
       "XDepthTest",
       "60FE094A-07FC-4715-9A3C-3C625A2BBB3A",
       A,
       0,
       0,
       {{"CompareFunction", K::kEnum, {3}, kCompareNames},
        {"Enable", K::kBool, {1}},
        {"NearZ", K::kFloat, {0}},
        {"FarZ", K::kFloat, {1}}}},
      {&XStencilTest::c_class,
       "XStencilTest",
       "C2C235D9-D561-4FA9-9C7E-096F56EA46F6",
       A,
       0,
       0,
       {{"Enable", K::kBool, {0}},
        {"CompareFunction", K::kEnum, {7}, kCompareNames},
        {"FailOp", K::kEnum, {0}, kStencilNames},
        {"DepthPassOp", K::kEnum, {0}, kStencilNames},
        {"DepthFailOp", K::kEnum, {0}, kStencilNames},
        {"RefValue", K::kUint8, {0}},
        {"TestMask", K::kUint8, {255}}}},
      {&XLightingEnable::c_class,
       "XLightingEnable",
       "82FBBB09-FE60-4810-BA94-5B5DDAC5D958",
       A,
       0,
       0,
       {{"Enable", K::kBool, {0}},
        {"TwoSided", K::kBool, {0}},
        {"LocalViewer", K::kBool, {0}},
        {"Normalize", K::kEnum, {0}, kNormalizeNames},
        {"AmbientColor", K::kColor4f, {0, 0, 0, 1}}}},
      {&XMaterial::c_class,
       "XMaterial",
       "38CC48EC-6CAF-41FD-B74E-ED5C9E610BAE",
       A,
       0,
       0,
       {{"Diffuse", K::kColor4f, {0.2, 0.2, 0.2, 1}},
        {"Ambient", K::kColor4f, {0.8, 0.8, 0.8, 1}},
        {"Specular", K::kColor4f, {0, 0, 0, 0}},
        {"Emissive", K::kColor4f, {0, 0, 0, 0}},
        {"DiffuseSource", K::kEnum, {0}, kSourceNames},
        {"AmbientSource", K::kEnum, {0}, kSourceNames},
        {"SpecularSource", K::kEnum, {0}, kSourceNames},
        {"EmissiveSource", K::kEnum, {0}, kSourceNames},
        {"Power", K::kFloat, {0}}}},
      {&XPolygonOffset::c_class,
       "XPolygonOffset",
       "1A3DF60C-E9C2-440F-97AD-D735C06ADAE8",
       A,
       0,
       0,
       {{"ZOffset", K::kFloat, {0}}, {"ZSlopeScale", K::kFloat, {0}}}},
      {&XLineStipple::c_class,
       "XLineStipple",
       "66284828-7ABD-4628-968A-2AF9FB521532",
       A,
       0,
       0,
       {{"RepeatFactor", K::kUint16, {1}}, {"Pattern", K::kUint16, {0xFFFF}}}},
      {&XLineWidth::c_class,
       "XLineWidth",
       "C0EEACB9-6D3A-40C4-8969-7714203C2FF8",
       A,
       0,
       0,
       {{"LineWidth", K::kFloat, {1}}}},
      {&XPointSize::c_class,
       "XPointSize",
       "83A13BCA-544B-485F-B603-413EDAA67F84",
       A,
       0,
       0,
       {{"PointSize", K::kFloat, {1}}}},
      {&XShadeMode::c_class,
       "XShadeMode",
       "1A23E6FF-8022-4660-9403-667A8C1CA368",
       A,
       0,
       0,
       {{"ShadeMode", K::kEnum, {2}, kShadeNames}}},
      {&XFillMode::c_class,
       "XFillMode",
       "8534B6B6-BF3C-4302-AEB3-8D7A49F0A0C6",
       A,
       0,
       0,
       {{"FillMode", K::kEnum, {3}, kFillNames}}},
      {&XDrawMask::c_class, "XDrawMask", "CACB6632-BBE6-480D-B329-DFAE521D0A57", A, 0, 0, {{"Mask", K::kUint32, {0}}}},
      {&XZBufferWriteEnable::c_class,
       "XZBufferWriteEnable",
       "B27CAC2C-EAFF-405A-9F27-C2B7527DE113",
       A,
       0,
       0,
       {{"Enable", K::kBool, {1}}}},
      {&XIgnoreVertexAlpha::c_class,
       "XIgnoreVertexAlpha",
       "F4340E48-56AC-43A3-A82B-64E3FAD9FEC7",
       A,
       0,
       0,
       {{"Enable", K::kBool, {0}}}},
      {&XPerPixelAlphaBlend::c_class,
       "XPerPixelAlphaBlend",
       "DDB62A70-A40E-4B31-BF35-A1F993C0CD64",
       A,
       0,
       0,
       {{"Enable", K::kBool, {0}}}},
  };
}

// Shared fixture that turns every test into a leak check as well: SetUp notes how many objects of
// each class are alive, TearDown compares. Tests hold their objects in local ZymPtr variables, so
// these have gone out of scope before TearDown counts.
class RenderAttributes : public testing::Test {
 protected:
  // GoogleTest runs this once, before the first test of the suite, so the classes are in place
  // before SetUp asks for live counts.
  static void SetUpTestSuite() {
    // Names the same eighteen classes as AttributeClasses. A class added to that table has to be
    // added here as well, since the tests create objects of whatever the table lists.
    StartEngine({&XAttribute::c_class, &XAlphaTest::c_class, &XBlendModeGL::c_class, &XCullFace::c_class,
                 &XDepthTest::c_class, &XStencilTest::c_class, &XLightingEnable::c_class, &XMaterial::c_class,
                 &XPolygonOffset::c_class, &XLineStipple::c_class, &XLineWidth::c_class, &XPointSize::c_class,
                 &XShadeMode::c_class, &XFillMode::c_class, &XDrawMask::c_class, &XZBufferWriteEnable::c_class,
                 &XIgnoreVertexAlpha::c_class, &XPerPixelAlphaBlend::c_class});
  }
  // GoogleTest builds a new fixture object for each test, so m_live starts empty and the counts
  // line up with the table from index 0.
  void SetUp() override {
    for (const ClassEntry& s : AttributeClasses()) m_live.push_back(s.m_pClass->GetLiveCount());
  }
  // Nothing a test made outlives it.
  void TearDown() override {
    // The table is built anew, but always in the same order, so index i means the same class here
    // as it did in SetUp.
    std::vector<ClassEntry> entries = AttributeClasses();
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run names all the
    // classes whose count is off.
    for (size_t i = 0; i < entries.size(); ++i)
      EXPECT_EQ(m_live[i], entries[i].m_pClass->GetLiveCount()) << entries[i].m_pName;
  }
  // Live object counts taken before the test body, one per entry of AttributeClasses and in its
  // order.
  std::vector<uint16_t> m_live;
};

// Compares the live registry with the table above, row by row. The other tests lean on the same
// rows for field order and defaults, so a mismatch found here can explain failures further down.
TEST_F(RenderAttributes, RegistryReportsEachClassAsDeclared) {
  for (const ClassEntry& entry : AttributeClasses()) CheckClassEntry(entry);
}

// NearZ and FarZ are looked up by name, so this test does not depend on their position in the
// field list.
TEST_F(RenderAttributes, DepthRangeFieldsDeclareTheirDomain) {
  for (const char* pName : {"NearZ", "FarZ"}) {
    // Stays null when no field has the name; the assertion after the loop then stops the test
    // before d is dereferenced.
    const XFieldDescriptor* d = nullptr;
    // Names are compared as std::string, by content; comparing the two char pointers would only
    // tell whether they share an address.
    for (uint32_t i = 0; i < XDepthTest::c_class.GetEnumFieldCount(); ++i)
      if (std::string(XDepthTest::c_class.GetEnumField(i)->GetName()) == pName) d = XDepthTest::c_class.GetEnumField(i);
    ASSERT_NE(nullptr, d) << pName;
    const XBase::AttributeSpec* pDomain = d->FindAttribute("Domain");
    ASSERT_NE(nullptr, pDomain) << pName;
    // Both arguments must exist before the comparisons below read their m_pValue, hence ASSERT and
    // not EXPECT.
    ASSERT_NE(nullptr, pDomain->GetArgument("min"));
    ASSERT_NE(nullptr, pDomain->GetArgument("max"));
    // Argument values are text, and the match is literal: a declaration spelled "0.0" would fail
    // although it means the same number.
    EXPECT_STREQ("0", pDomain->GetArgument("min")->m_pValue);
    EXPECT_STREQ("1", pDomain->GetArgument("max")->m_pValue);
    // The domain is no version condition: the field is always read.
    EXPECT_EQ(nullptr, d->FindAttribute("Schema"));
  }
}

// Pins the numbers themselves. An enumerator inserted in the middle would shift the later ones and
// change what an already written archive means; the first, last and some inner values checked here
// would show it.
TEST_F(RenderAttributes, EnumerationValuesFollowTheirDeclarationOrder) {
  // The values archives hold; the names are checked with the field lists.
  EXPECT_EQ(0u, kCompareFunctionNever);
  EXPECT_EQ(3u, kCompareFunctionLessEqual);
  EXPECT_EQ(7u, kCompareFunctionAlways);
  EXPECT_EQ(1u, kBlendFactorOne);
  // The last two of the twelve blend factors, at 10 and 11, so an insertion anywhere before them
  // is noticed.
  EXPECT_EQ(10u, kBlendFactorSrcAlphaSaturate);
  EXPECT_EQ(11u, kBlendFactorMinusOne);
  EXPECT_EQ(2u, kCullModeBack);
  EXPECT_EQ(4u, kCullModeForceBack);
  EXPECT_EQ(7u, kStencilOpDecrWrap);
  EXPECT_EQ(2u, kNormalizeIfRequired);
  EXPECT_EQ(2u, kMaterialColorSourceColor2);
  EXPECT_EQ(3u, kShadeModePhong);
  EXPECT_EQ(3u, kFillModeSolid);
  // Parsing a value name through the field gives its value.
  ZymPtr<XCullFace> cull = Create<XCullFace>();
  // CullMode is the only field of XCullFace, hence index 0. GetEnumField gives the general
  // descriptor type, and the downcast reaches the Parse call used next.
  const XSFDescriptor* d = static_cast<const XSFDescriptor*>(XCullFace::c_class.GetEnumField(0));
  // A new XCullFace holds kCullModeBack, so parsing a different name shows that the value was
  // really stored and not just left at its default.
  EXPECT_EQ(ZYM_OK, d->Parse("kCullModeForceFront", cull));
  EXPECT_EQ(kCullModeForceFront, cull->GetCullMode());
}

// Reads the defaults through the typed getters, whereas the registry test goes by the table.
// Together they tie each getter tried here to the field it should return.
TEST_F(RenderAttributes, NewAttributesHoldTheDocumentedState) {
  ZymPtr<XDepthTest> depth = Create<XDepthTest>();
  EXPECT_EQ(kCompareFunctionLessEqual, depth->GetCompareFunction());
  EXPECT_TRUE(depth->GetEnable());
  // Plain equality is enough for 0 and 1, which a float holds exactly; 0.2 and 0.8 further down
  // are not exact and need EXPECT_FLOAT_EQ.
  EXPECT_EQ(0.0f, depth->GetNearZ());
  EXPECT_EQ(1.0f, depth->GetFarZ());

  ZymPtr<XStencilTest> stencil = Create<XStencilTest>();
  EXPECT_FALSE(stencil->GetEnable());
  EXPECT_EQ(kCompareFunctionAlways, stencil->GetCompareFunction());
  EXPECT_EQ(kStencilOpKeep, stencil->GetFailOp());
  EXPECT_EQ(kStencilOpKeep, stencil->GetDepthPassOp());
  EXPECT_EQ(kStencilOpKeep, stencil->GetDepthFailOp());
  EXPECT_EQ(0, stencil->GetRefValue());
  // 255 sets all eight bits of the mask, so by default no bit of the value is masked out.
  EXPECT_EQ(255, stencil->GetTestMask());

  ZymPtr<XLineStipple> stipple = Create<XLineStipple>();
  // Sixteen one bits make a pattern without gaps, and a repeat factor of 1 does not stretch it:
  // the default stipple is a solid line.
  EXPECT_EQ(0xFFFF, stipple->GetPattern());
  EXPECT_EQ(1, stipple->GetRepeatFactor());

  // Diffuse 0.2 and ambient 0.8, not the other way round.
  ZymPtr<XMaterial> material = Create<XMaterial>();
  EXPECT_FLOAT_EQ(0.2f, material->GetDiffuse().r);
  EXPECT_FLOAT_EQ(0.8f, material->GetAmbient().g);

  // New containers start changed.
  EXPECT_TRUE(IsChanged(depth));
}

// Runs over the whole table and gives each field two checks, one storing the value it already has
// and one storing a new value. A setter that returned early on an equal value would fail the
// first.
TEST_F(RenderAttributes, EverySetterSetsTheChangedBitEvenForTheSameValue) {
  for (const ClassEntry& entry : AttributeClasses()) {
    for (uint32_t i = 0; i < entry.m_fields.size(); ++i) {
      // Adds a label such as "XMaterial.Power" to a failure message, without which a failure in
      // this double loop could not be placed.
      SCOPED_TRACE(std::string(entry.m_pName) + "." + entry.m_fields[i].m_pName);
      // Both objects are made anew for each field, so a change made for field i cannot influence
      // the result for field i + 1.
      ZymPtr<XContainer> a = Create(entry.m_pClass);
      ZymPtr<XContainer> b = Create(entry.m_pClass);
      ClearChanged(b);
      // Copying a field calls its setter; both hold the default.
      const XFieldDescriptor* d = entry.m_pClass->GetEnumField(i);
      // The destination comes first: b, whose bit was just cleared, is the object expected to be
      // marked. a keeps its initial changed bit, which is why only b is looked at.
      ASSERT_EQ(ZYM_OK, d->CopyField(b, a, d));
      EXPECT_TRUE(IsChanged(b));
      EXPECT_TRUE(FieldsEqual(a, b));
      // And with a new value.
      ClearChanged(b);
      // The list position serves as the field index because attributes inherit no fields.
      // Afterwards b must differ from the untouched a, which shows that the value was stored and
      // not only the bit set.
      ChangeField(b, i);
      EXPECT_TRUE(IsChanged(b));
      EXPECT_FALSE(FieldsEqual(a, b));
    }
  }
}

// Calls setters directly instead of going through field descriptors, and reads the values back
// with the matching getters.
TEST_F(RenderAttributes, TypedSettersStoreAndMarkChanged) {
  ZymPtr<XBlendModeGL> blend = Create<XBlendModeGL>();
  ClearChanged(blend);
  blend->SetSourceFactor(kBlendFactorSrcAlpha);
  EXPECT_TRUE(IsChanged(blend));
  // Cleared again between the two setters; otherwise the bit left by SetSourceFactor would make
  // the check of SetDestFactor pass by itself.
  ClearChanged(blend);
  blend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
  EXPECT_TRUE(IsChanged(blend));
  // Read after both setters have run, so a destination setter that wrote over the source factor
  // would be caught.
  EXPECT_EQ(kBlendFactorSrcAlpha, blend->GetSourceFactor());
  EXPECT_EQ(kBlendFactorOneMinusSrcAlpha, blend->GetDestFactor());

  ZymPtr<XLightingEnable> lighting = Create<XLightingEnable>();
  ClearChanged(lighting);
  // Four different components, so a swapped channel shows: b must come back as 0.3, not as 0.1,
  // 0.2 or 0.4.
  lighting->SetAmbientColor(XColor4f{0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_TRUE(IsChanged(lighting));
  EXPECT_FLOAT_EQ(0.3f, lighting->GetAmbientColor().b);
}

// Writes and reads an object of each class with non-default values. The values must differ from
// the defaults, because a reader that skipped a field would otherwise leave the right value there
// by accident.
TEST_F(RenderAttributes, EveryClassRoundTripsThroughBothArchiveKinds) {
  uint32_t seed = 1;
  for (const ClassEntry& entry : AttributeClasses()) {
    SCOPED_TRACE(entry.m_pName);
    ZymPtr<XContainer> original = Create(entry.m_pClass);
    // The seed grows by one with each class, from 1 for XAttribute to 18 for XPerPixelAlphaBlend,
    // so the run is repeatable while the classes do not share a seed.
    SetNonDefaultValues(original, seed++);
    ZymPtr<XContainer> fresh = Create(entry.m_pClass);
    // Collects the names of the fields that differ. The result of the comparison itself is ignored
    // below, since only the names are needed.
    std::string changed;
    // Every field of the class holds a value other than its default.
    FieldsEqual(original, fresh, &changed);
    // The space after the name keeps a longer name from standing in for a shorter one: "Diffuse "
    // is not found in "DiffuseSource ". For XAttribute, which has no fields, the loop does
    // nothing.
    for (const FieldEntry& f : entry.m_fields)
      EXPECT_NE(std::string::npos, changed.find(std::string(f.m_pName) + " ")) << f.m_pName;

    for (bool bXml : {false, true}) {
      SCOPED_TRACE(bXml ? "XML" : "binary");
      std::string archive = bXml ? WriteXml(original) : WriteBinary(original);
      // Starts as a failure, so the check for a value of 0 or more passes only if the reader has
      // reported success itself.
      ZRESULT status = ZYM_E_FAIL;
      ZymPtr<XContainer> read = bXml ? ReadXml(archive, &status) : ReadBinary(archive, &status);
      EXPECT_GE(status, 0);
      // Must stop the test on null, because read is dereferenced on the next line.
      ASSERT_NE(nullptr, read.Get());
      // The archive alone decides which class is created. The cast only brings both pointers to
      // the common type ZymClass* for the comparison.
      EXPECT_EQ(static_cast<ZymClass*>(entry.m_pClass), read->GetClass());
      std::string differing;
      EXPECT_TRUE(FieldsEqual(original, read, &differing)) << differing;
    }
  }
}

// The round trip above compares through field descriptors; here the values go in by typed setters
// and come out by typed getters, so a descriptor bound to the wrong member cannot hide.
TEST_F(RenderAttributes, ReadValuesReachTheTypedGetters) {
  ZymPtr<XMaterial> material = Create<XMaterial>();
  material->SetDiffuse(XColor4f{0.5f, 0.25f, 0.125f, 1.0f});
  material->SetEmissiveSource(kMaterialColorSourceColor2);
  material->SetPower(12.5f);
  ZymPtr<XStencilTest> stencil = Create<XStencilTest>();
  stencil->SetDepthFailOp(kStencilOpDecrWrap);
  // 0x5A has both set and cleared bits, unlike the default 255, so a mask left at its default or
  // forced to all ones is noticed.
  stencil->SetTestMask(0x5A);
  for (bool bXml : {false, true}) {
    ZymPtr<XContainer> m = bXml ? ReadXml(WriteXml(material)) : ReadBinary(WriteBinary(material));
    ASSERT_NE(nullptr, m.Get());
    XMaterial* pMaterial = static_cast<XMaterial*>(m.Get());
    EXPECT_FLOAT_EQ(0.25f, pMaterial->GetDiffuse().g);
    // Ambient was never set, so it must return with its default 0.8 and not with anything from
    // Diffuse, its neighbour in the field list.
    EXPECT_FLOAT_EQ(0.8f, pMaterial->GetAmbient().r);
    EXPECT_EQ(kMaterialColorSourceColor2, pMaterial->GetEmissiveSource());
    EXPECT_FLOAT_EQ(12.5f, pMaterial->GetPower());
    ZymPtr<XContainer> s = bXml ? ReadXml(WriteXml(stencil)) : ReadBinary(WriteBinary(stencil));
    ASSERT_NE(nullptr, s.Get());
    XStencilTest* pStencil = static_cast<XStencilTest*>(s.Get());
    EXPECT_EQ(kStencilOpDecrWrap, pStencil->GetDepthFailOp());
    // DepthPassOp stands directly before DepthFailOp in the field list. If it still reads
    // kStencilOpKeep, the value written for DepthFailOp did not land one field too early.
    EXPECT_EQ(kStencilOpKeep, pStencil->GetDepthPassOp());
    EXPECT_EQ(0x5A, pStencil->GetTestMask());
  }
}

// Starts from two equal objects, then compares a with a third object that differs in a single
// field, for one field after the other.
TEST_F(RenderAttributes, AttributesOfOneClassAreEqualExactlyWhenEveryFieldIs) {
  for (const ClassEntry& entry : AttributeClasses()) {
    ZymPtr<XContainer> a0 = Create(entry.m_pClass);
    ZymPtr<XContainer> b0 = Create(entry.m_pClass);
    // IsEqualTo is called through XAttribute, hence the casts. a0 and b0 own the objects and have
    // to outlive the raw pointers a and b.
    XAttribute* a = static_cast<XAttribute*>(a0.Get());
    XAttribute* b = static_cast<XAttribute*>(b0.Get());
    SCOPED_TRACE(entry.m_pName);
    // Run-time flag bits do not take part.
    ClearChanged(b);
    EXPECT_TRUE(a->IsEqualTo(b));
    EXPECT_TRUE(b->IsEqualTo(a));
    EXPECT_TRUE(a->IsEqualTo(a));
    // Null is a permitted argument and compares as unequal.
    EXPECT_FALSE(a->IsEqualTo(nullptr));
    for (uint32_t i = 0; i < entry.m_fields.size(); ++i) {
      SCOPED_TRACE(entry.m_fields[i].m_pName);
      ZymPtr<XContainer> c0 = Create(entry.m_pClass);
      XAttribute* c = static_cast<XAttribute*>(c0.Get());
      // c is new in each pass, so field i is the only one changed; an IsEqualTo that forgot this
      // field would report equality.
      ChangeField(c, i);
      EXPECT_FALSE(a->IsEqualTo(c));
      EXPECT_FALSE(c->IsEqualTo(a));
    }
  }
}

TEST_F(RenderAttributes, AttributesOfDifferentClassesAreNeverEqual) {
  // Same layout and the same values, different classes.
  ZymPtr<XIgnoreVertexAlpha> ignore = Create<XIgnoreVertexAlpha>();
  // Both classes have a single bool, Enable, with default 0. Only the class tells the two objects
  // apart, so a comparison of bare field values would call them equal.
  ZymPtr<XPerPixelAlphaBlend> perPixel = Create<XPerPixelAlphaBlend>();
  EXPECT_FALSE(ignore->IsEqualTo(perPixel));
  EXPECT_FALSE(perPixel->IsEqualTo(ignore));
  // The same case with a float: LineWidth and PointSize are the only fields of their classes, and
  // both default to 1.
  ZymPtr<XLineWidth> width = Create<XLineWidth>();
  ZymPtr<XPointSize> size = Create<XPointSize>();
  EXPECT_FALSE(width->IsEqualTo(size));
  // The overriding classes too, in both directions.
  ZymPtr<XAlphaTest> alpha = Create<XAlphaTest>();
  ZymPtr<XStencilTest> stencil = Create<XStencilTest>();
  for (XAttribute* p : {static_cast<XAttribute*>(alpha), static_cast<XAttribute*>(stencil)})
    p->SetContainerFlags(p->GetContainerFlags() | kContainerFlag_Constant);
  // Both are now constant and, by their defaults, disabled, the very state in which objects of one
  // class count as equal. The class must still be compared, or the shortcut would join different
  // tests.
  EXPECT_FALSE(alpha->IsEqualTo(stencil));
  EXPECT_FALSE(stencil->IsEqualTo(alpha));
  EXPECT_FALSE(alpha->IsEqualTo(ignore));
}

// The four tests whose disabled, constant instances stand for one state.
TEST_F(RenderAttributes, DisabledConstantTestsAreEqualWhateverTheirOtherFields) {
  // One class with the shortcut, and where to find its Enable field.
  struct Case {
    XContainerClass* m_pClass;
    // Position of Enable in the field list of the class; the name is checked before the index is
    // used.
    uint32_t m_nEnableField;
  };
  // XDepthTest has index 1 because CompareFunction comes first in its list; the other three start
  // with Enable.
  const Case cases[] = {{&XAlphaTest::c_class, 0},
                        {&XDepthTest::c_class, 1},
                        {&XStencilTest::c_class, 0},
                        {&XLightingEnable::c_class, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pClass->GetName());
    ZymPtr<XContainer> a0 = Create(c.m_pClass);
    ZymPtr<XContainer> b0 = Create(c.m_pClass);
    XAttribute* a = static_cast<XAttribute*>(a0.Get());
    XAttribute* b = static_cast<XAttribute*>(b0.Get());
    // Both disabled, every other field of b different.
    SetNonDefaultValues(b, 7);
    const XFieldDescriptor* pEnable = c.m_pClass->GetEnumField(c.m_nEnableField);
    ASSERT_STREQ("Enable", pEnable->GetName());
    // SetFieldComponents takes its values as floats whatever the field type, so 0 and 1 stand for
    // false and true.
    float off = 0.0f;
    pEnable->SetFieldComponents(a, 1, &off);
    // Both objects need this step: a new XDepthTest is enabled by default, and b has just been
    // filled with other values.
    pEnable->SetFieldComponents(b, 1, &off);
    // Reads the stored bool directly through the address the descriptor gives, which confirms that
    // the float 0 arrived as false.
    EXPECT_FALSE(*static_cast<const bool*>(static_cast<const XSFDescriptor*>(pEnable)->ReadField(b)));

    // Without the constant mark on both, the fields decide.
    EXPECT_FALSE(a->IsEqualTo(b));
    // The bit is added to the present flags; assigning the constant alone would drop other flags
    // already set. With just a marked, the fields still decide, in both directions.
    a->SetContainerFlags(a->GetContainerFlags() | kContainerFlag_Constant);
    EXPECT_FALSE(a->IsEqualTo(b));
    EXPECT_FALSE(b->IsEqualTo(a));
    b->SetContainerFlags(b->GetContainerFlags() | kContainerFlag_Constant);
    // Now both are disabled and constant, so they are equal although their other fields still
    // differ. Nothing but the mark on b has changed since the last comparison.
    EXPECT_TRUE(a->IsEqualTo(b));
    EXPECT_TRUE(b->IsEqualTo(a));

    // Enabled on one side: compared field by field again.
    float on = 1.0f;
    // Both marks stay in place; enabling b alone is enough to switch the shortcut off.
    pEnable->SetFieldComponents(b, 1, &on);
    EXPECT_FALSE(a->IsEqualTo(b));
    // Both enabled with equal fields are equal; a differing field is not.
    ZymPtr<XContainer> c1 = Create(c.m_pClass);
    // c1 and c2 hold defaults apart from Enable, so they start with equal fields.
    ZymPtr<XContainer> c2 = Create(c.m_pClass);
    pEnable->SetFieldComponents(c1, 1, &on);
    pEnable->SetFieldComponents(c2, 1, &on);
    for (XContainer* p : {c1.Get(), c2.Get()}) p->SetContainerFlags(p->GetContainerFlags() | kContainerFlag_Constant);
    EXPECT_TRUE(static_cast<XAttribute*>(c1.Get())->IsEqualTo(static_cast<XAttribute*>(c2.Get())));
    // Picks a field other than Enable: index 1 (such as CompareFunction of XAlphaTest) when Enable
    // is at 0, and index 0 (CompareFunction of XDepthTest) when Enable is at 1.
    ChangeField(c2, c.m_nEnableField == 0 ? 1 : 0);
    EXPECT_FALSE(static_cast<XAttribute*>(c1.Get())->IsEqualTo(static_cast<XAttribute*>(c2.Get())));
  }
}

// A new XAlphaTest is disabled, so the shortcut applies here without touching Enable: 0.25 and
// 0.75 differ until both objects are marked constant.
TEST_F(RenderAttributes, AlphaTestsWithDifferentReferenceValues) {
  ZymPtr<XAlphaTest> a = Create<XAlphaTest>();
  ZymPtr<XAlphaTest> b = Create<XAlphaTest>();
  a->SetRefValue(0.25f);
  b->SetRefValue(0.75f);
  EXPECT_FALSE(a->IsEqualTo(b));
  for (XAlphaTest* p : {a.Get(), b.Get()}) p->SetContainerFlags(p->GetContainerFlags() | kContainerFlag_Constant);
  EXPECT_TRUE(a->IsEqualTo(b));
  // The shortcut belongs to the four tests only: other classes compare
  // their fields whatever their marks.
  ZymPtr<XLineWidth> w1 = Create<XLineWidth>();
  ZymPtr<XLineWidth> w2 = Create<XLineWidth>();
  // w1 keeps the default 1, so the widths are 1 and 2 and must stay unequal even with both marks
  // set.
  w2->SetLineWidth(2.0f);
  for (XLineWidth* p : {w1.Get(), w2.Get()}) p->SetContainerFlags(p->GetContainerFlags() | kContainerFlag_Constant);
  EXPECT_FALSE(w1->IsEqualTo(w2));
}

}  // namespace
