// The sprite sets, particle set, screen text and point-sprite set: their
// registration and field lists against the class table, round trips of
// filled objects through both archives (transient fields come back at
// their defaults), the length rules of the parallel arrays that the
// drawing relies on, the multi-page set's gradient and its version-1
// records, and the screen text's Print and Clear.
#include <gtest/gtest.h>
#include <string>

#include "GeometryTestSupport.h"
#include "SceneCoreTestSupport.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XContainerFields.h"
#include "XMath/MathTypes.h"
#include "XS/XBillboardSpriteSet.h"
#include "XS/XDepthSpriteSet.h"
#include "XS/XMultiPageSpriteSet.h"
#include "XS/XParticleSet.h"
#include "XS/XPlaneAlignedSpriteSet.h"
#include "XS/XPointSpriteSet.h"
#include "XS/XSUnit.h"
#include "XS/XScreenText.h"
#include "XS/XSpriteSet.h"

// A multi-page sprite set as version 1 of the class wrote it: the arrays
// and RenderHints, no gradient fields.
ZYM_DECLARE_CLASS(TestMultiPageSpriteSetV1);

// Derives from XGeometry, as XMultiPageSpriteSet does, so that the inherited fields come first in
// both and a record written by this class lines up when the current class reads it.
class TestMultiPageSpriteSetV1 : public XGeometry {
  ZYM_CONTAINER(TestMultiPageSpriteSetV1);

 public:
  explicit TestMultiPageSpriteSetV1(uint32_t id = c_class.GetId()) : XGeometry(id) {}
  uint8_t GetRenderHints() const { return m_nRenderHints; }
  void SetRenderHints(uint8_t v) { m_nRenderHints = v; }

  // The arrays are public and have no accessors: ZYM_ARRAY_FIELD takes the member itself, and the
  // test fills them directly through Edit.
  ZymMF<uint16_t> m_FrameNumber;
  ZymMF<XCoord3f> m_Position;
  ZymMF<float> m_Rotation;
  ZymMF<XVector2f> m_Size;
  ZymMF<XColor4ub> m_Color;
  ZymMF<uint8_t> m_Enable;
  uint8_t m_nRenderHints = 0;
};

// The 1 is the class version that the TYPE record carries. PatchTypeRecord swaps the GUID and the
// name but leaves the version byte, so the archive ends up as a version-one record of
// XMultiPageSpriteSet.
ZYM_DEFINE_CONTAINER(TestMultiPageSpriteSetV1, XGeometry, XS, 1, 0x5C1E2A3B, 0x4D5F, 0x4A61, 0x8B72, 0x9C0D1E2F3A4B);
// Order and element types must equal the first seven own fields of XMultiPageSpriteSet in the
// table below. FrameNumber is 16 bits wide, unlike the 8-bit one of XSpriteSet, and RenderHints
// has the flags 0x08, so its value is written.
ZYM_CONTAINER_FIELDS(TestMultiPageSpriteSetV1,
                     ZYM_ARRAY_FIELD(FrameNumber, m_FrameNumber, XMFUint16Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Position, m_Position, XMFCoord3fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Rotation, m_Rotation, XMFFloat32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Size, m_Size, XMFVector2fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Color, m_Color, XMFColor4ubDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Enable, m_Enable, XMFUint8Descriptor, 0x09, nullptr),
                     ZYM_FIELD(RenderHints, m_nRenderHints, XSFUint8Descriptor, 0x08, nullptr, GetRenderHints,
                               SetRenderHints, 0));

using geotest::ClassExpect;
using geotest::FieldExpect;

namespace {

using geotest::kArray;
using geotest::kEnum;
using geotest::kF32;
using geotest::kRef;
using geotest::kTransientValue;
using geotest::kU16;
using geotest::kU32;
using geotest::kU8;
using geotest::kValue;

class SpriteSetTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The geometry support brings the engine up first. StartEngine starts the units just when they
    // are not running, so the second call has the task of initialising the sprite classes, which
    // must be done before a test creates one.
    geotest::StartGeometryEngine();
    sgcore::StartEngine({&XImage::c_class, &XSpriteSet::c_class, &XBillboardSpriteSet::c_class,
                         &XPlaneAlignedSpriteSet::c_class, &XMultiPageSpriteSet::c_class, &XDepthSpriteSet::c_class,
                         &XParticleSet::c_class, &XScreenText::c_class, &XPointSpriteSet::c_class,
                         &TestMultiPageSpriteSetV1::c_class});
  }
};

// The sprite-set arrays and transient words shared by XSpriteSet's table.
std::vector<FieldExpect> SpriteSetFields() {
  // These ten entries follow the two fields inherited from XGeometry, which gives the 12 used for
  // the classes below XSpriteSet. Adding an entry means raising that number in their rows. The
  // last braces of a transient row hold the expected default.
  return {{"FrameNumber", kU8, kArray},
          {"Position", &XMath::XCoord3fTypeInfo::c_class, kArray},
          {"Rotation", kF32, kArray},
          {"Size", &XMath::XVector2fTypeInfo::c_class, kArray},
          {"Color", &XMath::XColor4ubTypeInfo::c_class, kArray},
          {"Enable", kU8, kArray},
          {"CurrentVBStride", kU32, kTransientValue, nullptr, {}, {0}},
          {"IndexAPIHandle", kU32, kTransientValue, nullptr, {}, {0}},
          {"CurrentMaxSpriteCount", kU32, kTransientValue, nullptr, {}, {0}},
          {"RenderHints", kU8, kTransientValue, nullptr, {}, {0}}};
}

// A finite bound box, which the XML archive's six digits carry exactly
// (the empty box's extremes do not survive "%g").
const XBoundBox kSomeBox = {-1.5f, -2.0f, -3.0f, 4.0f, 5.0f, 6.5f};

TEST_F(SpriteSetTest, RegistryMatchesTheClassTable) {
  // The number before each field list is the count of inherited fields: 2 below XGeometry, 12 = 2
  // + 10 below XSpriteSet and 9 below XGeoSet. The lists name a class's own fields, so the one of
  // XBillboardSpriteSet is empty: it adds nothing to its base.
  const ClassExpect classes[] = {
      {&XSpriteSet::c_class, "XSpriteSet", "40EC7673-FB47-4B31-A3FC-F96EC0C4BBBA", &XGeometry::c_class, 0, 2,
       SpriteSetFields()},
      {&XBillboardSpriteSet::c_class,
       "XBillboardSpriteSet",
       "4985D553-9683-4548-AAC6-A3C71E896C68",
       &XSpriteSet::c_class,
       0,
       12,
       {}},
      {&XPlaneAlignedSpriteSet::c_class,
       "XPlaneAlignedSpriteSet",
       "FB56F686-ACF9-436F-936C-D11B3A4CAEA1",
       &XSpriteSet::c_class,
       0,
       12,
       {{"PlaneXAxis", &XMath::XVector3fTypeInfo::c_class, kTransientValue, nullptr, {}, {0, 0, 0}},
        {"PlaneYAxis", &XMath::XVector3fTypeInfo::c_class, kTransientValue, nullptr, {}, {0, 0, 0}}}},
      {&XDepthSpriteSet::c_class,
       "XDepthSpriteSet",
       "47C81F60-A115-446C-8973-13F1746DB8F3",
       &XGeometry::c_class,
       0,
       2,
       {{"FrameNumber", kU8, kArray},
        {"DepthImage", kRef, kValue, "XImage"},
        {"Position", &XMath::XCoord3fTypeInfo::c_class, kArray},
        {"Rotation", kF32, kArray},
        {"Size", &XMath::XVector3fTypeInfo::c_class, kArray},
        {"Color", &XMath::XColor4ubTypeInfo::c_class, kArray},
        {"Enable", kU8, kArray},
        {"CurrentVBStride", kU32, kTransientValue, nullptr, {}, {0}},
        {"IndexAPIHandle", kU32, kTransientValue, nullptr, {}, {0}},
        {"CurrentMaxSpriteCount", kU32, kTransientValue, nullptr, {}, {0}},
        {"RenderHints", kU8, kTransientValue, nullptr, {}, {0}}}},
      {&XParticleSet::c_class,
       "XParticleSet",
       "E5BFAFCC-D9F2-4DFD-9507-A68A34C25482",
       &XGeometry::c_class,
       0,
       2,
       {{"PositionSize", &XMath::XCoord4fTypeInfo::c_class, kArray},
        {"Alpha", kF32, kArray},
        {"Color", &XMath::XColor4fTypeInfo::c_class, kArray},
        {"Frame", kF32, kArray},
        {"Rotation", kF32, kArray}}},
      {&XScreenText::c_class,
       "XScreenText",
       "E6FDA4DD-AB56-4539-9528-900F611FCBC5",
       &XGeometry::c_class,
       0,
       2,
       {{"Font", kRef, kValue, "XTexFont"},
        {"Text", &XBase::StringTypeInfo::c_class, kArray},
        {"Color", &XMath::XColor4fTypeInfo::c_class, kArray},
        {"FontSize", kU16, kArray},
        {"Position", &XMath::XCoord2fTypeInfo::c_class, kArray}}},
      {&XPointSpriteSet::c_class,
       "XPointSpriteSet",
       "F063E16B-22D4-4CD6-B962-42F5FE68E70E",
       &XGeoSet::c_class,
       0,
       9,
       {{"PointSizeArray", kF32, kArray}}},
  };
  for (const ClassExpect& c : classes) geotest::CheckRegistration(c);
}

// The multi-page set's registration, its gradient fields versioned: their
// attributes are checked here, the rest as for the other classes.
TEST_F(SpriteSetTest, MultiPageRegistryMatchesTheClassTable) {
  const ClassExpect expect = {&XMultiPageSpriteSet::c_class,
                              "XMultiPageSpriteSet",
                              "F345786F-5CF1-43AB-AB41-0E40776D0897",
                              &XGeometry::c_class,
                              2,
                              2,
                              {{"FrameNumber", kU16, kArray},
                               {"Position", &XMath::XCoord3fTypeInfo::c_class, kArray},
                               {"Rotation", kF32, kArray},
                               {"Size", &XMath::XVector2fTypeInfo::c_class, kArray},
                               {"Color", &XMath::XColor4ubTypeInfo::c_class, kArray},
                               {"Enable", kU8, kArray},
                               {"RenderHints", kU8, kValue, nullptr, {}, {0}},
                               {"GradientSettings",
                                kEnum,
                                kValue,
                                "GradientFlags",
                                {"kGradientNone", "kGradientTop", "kGradientBottom", "kGradientBoth"},
                                {0}},
                               // Four zero bytes read as one float component.
                               {"TopColor", &XMath::XColor4ubTypeInfo::c_class, kValue, nullptr, {}, {0}},
                               {"BottomColor", &XMath::XColor4ubTypeInfo::c_class, kValue, nullptr, {}, {0}},
                               {"FirstGradientCharacter", kU32, kValue, nullptr, {}, {0}}}};
  XContainerClass* c = &XMultiPageSpriteSet::c_class;
  // Two inherited fields and the eleven listed above. The test stops when the count is off,
  // because the loop reads fields 2 to 12.
  ASSERT_EQ(c->GetEnumFieldCount(), 13u);
  EXPECT_EQ(c->GetVersion(), 2u);
  EXPECT_EQ(*c->GetGuid(), sgcore::GuidFromText(expect.m_pGuid));
  EXPECT_EQ(c->GetBase(), static_cast<ZymClass*>(&XGeometry::c_class));
  for (uint32_t i = 0; i < expect.m_fields.size(); ++i) {
    const FieldExpect& f = expect.m_fields[i];
    // The table starts with the class's own fields, so entry i is registry field 2 + i.
    const XFieldDescriptor* d = c->GetEnumField(2 + i);
    SCOPED_TRACE(f.m_pName);
    EXPECT_STREQ(d->GetName(), f.m_pName);
    EXPECT_EQ(d->GetType(), f.m_pType);
    EXPECT_EQ(d->GetFlags(), f.m_nFlags);
    const XBase::AttributeSpec* pAttributes = d->GetAttributes();
    // Entries 0 to 6, from FrameNumber to RenderHints, exist since version 1 and carry no
    // attribute. Entries 7 to 10 are the gradient fields.
    if (i < 7) {
      EXPECT_EQ(pAttributes, nullptr);
      continue;
    }
    ASSERT_NE(pAttributes, nullptr);
    EXPECT_STREQ(pAttributes[0].m_pName, "Schema");
    ASSERT_NE(pAttributes[0].m_pArguments, nullptr);
    EXPECT_STREQ(pAttributes[0].m_pArguments[0].m_pName, "FromVersion");
    EXPECT_STREQ(pAttributes[0].m_pArguments[0].m_pValue, "2");
    // The attribute list ends with an entry whose name is null, so this also says that Schema is
    // the one attribute of the field.
    EXPECT_EQ(pAttributes[1].m_pName, nullptr);
  }
  ZymPtr<XMultiPageSpriteSet> fresh(ZymCreate<XMultiPageSpriteSet>());
  EXPECT_EQ(fresh->GetGradientSettings(), kGradientNone);
  // Index 9 is GradientSettings, 2 + 7, and index 12 is FirstGradientCharacter, 2 + 10. The
  // descriptor's default is checked beside the value in a new object, since the two are stated in
  // different places and have to agree.
  EXPECT_EQ(static_cast<const XSFEnumDescriptor*>(c->GetEnumField(9))->GetDefault(), 0u);
  EXPECT_EQ(static_cast<const XSFUint32Descriptor*>(c->GetEnumField(12))->GetDefault(), 0u);
  EXPECT_EQ(fresh->GetFirstGradientCharacter(), 0u);
  EXPECT_EQ(fresh->GetRenderHints(), 0);
}

// Every class with every plain field filled comes back the same through
// both archives; transient fields come back at their defaults.
TEST_F(SpriteSetTest, FilledSetsRoundTripAndTransientFieldsStayBehind) {
  // The transient names are the ones to check and need not be complete: XBillboardSpriteSet
  // inherits four transient fields and names two of them here.
  struct Case {
    XContainerClass* m_pClass;
    std::vector<const char*> m_transient;
  };
  const Case cases[] = {
      {&XSpriteSet::c_class, {"CurrentVBStride", "IndexAPIHandle", "CurrentMaxSpriteCount", "RenderHints"}},
      {&XBillboardSpriteSet::c_class, {"CurrentVBStride", "RenderHints"}},
      {&XPlaneAlignedSpriteSet::c_class, {"PlaneXAxis", "PlaneYAxis", "IndexAPIHandle"}},
      {&XDepthSpriteSet::c_class, {"CurrentVBStride", "IndexAPIHandle", "CurrentMaxSpriteCount", "RenderHints"}},
      {&XParticleSet::c_class, {}},
      {&XPointSpriteSet::c_class, {}},
  };
  uint32_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pClass->GetName());
    // _CreateInstance hands out the primary interface, which has to be converted to the XContainer
    // pointer before the fields can be reached by name.
    ZymPtr<XContainer> object(ZymFromPrimaryInterface<XContainer>(c.m_pClass->_CreateInstance()));
    geotest::FillFields(object, seed++, 3);
    // Checked before writing: if a transient field still had its default here, finding the default
    // again after reading would prove nothing.
    for (const char* pName : c.m_transient) EXPECT_FALSE(geotest::HasDefault(object, pName)) << pName;
    for (bool bXml : {false, true}) {
      ZymPtr<XContainer> read = bXml ? geotest::RoundTripXml(object) : geotest::RoundTripBinary(object);
      ASSERT_TRUE(read);
      for (const char* pName : {"Position", "Color"}) {
        // Leaves the loop over the two names and no more; the transient check that follows still
        // runs for this class.
        if (c.m_pClass == &XPointSpriteSet::c_class) break;
        // The particle set has no field named Position, its positions being part of PositionSize.
        // The first letter tells the two names apart, so Color is still compared.
        if (c.m_pClass == &XParticleSet::c_class && pName[0] == 'P') continue;
        EXPECT_EQ(geotest::ArrayBytes(read, pName), geotest::ArrayBytes(object, pName)) << pName;
      }
      for (const char* pName : c.m_transient) EXPECT_TRUE(geotest::HasDefault(read, pName)) << pName;
    }
  }
}

TEST_F(SpriteSetTest, MultiPageGradientFieldsRoundTripAndSetTheChangedByte) {
  ZymPtr<XMultiPageSpriteSet> set(ZymCreate<XMultiPageSpriteSet>());
  set->SetBoundBox(kSomeBox);
  // Edit(3) sets the array's length to three and returns its storage for writing. Position gets
  // the same length below, as GetCharacterCount needs the two to agree.
  uint16_t* pFrames = set->GetFrameNumber().Edit(3);
  pFrames[0] = 0x0001;
  pFrames[1] = 0x0102;
  pFrames[2] = 0x0203;
  XCoord3f* pPositions = set->GetPosition().Edit(3);
  pPositions[2] = {7.5f, 8.25f, -9.0f};
  // A single colour for three characters is an accepted length; the character count read back
  // below is still 3.
  set->GetColor().Edit(1)[0] = {11, 22, 33, 44};
  set->GetEnable().Edit(3)[1] = 1;
  // No gradient setter has been called so far, so a new set already asks for its gradient to be
  // taken up.
  EXPECT_EQ(set->GetGradientChanged(), 1);
  // Cleared so that the 1 read next can come from the setter alone. The loop below clears it again
  // before each of its setters for the same reason.
  set->SetGradientChanged(0);
  set->SetGradientSettings(kGradientBoth);
  EXPECT_EQ(set->GetGradientChanged(), 1);
  const XColor4ub top = {10, 20, 30, 40};
  const XColor4ub bottom = {200, 150, 100, 50};
  // The setters take different argument types, so each is wrapped in a lambda of one common
  // signature. A plain function pointer accepts just lambdas without captures, which is why both
  // colours are passed in and the unused ones are left unnamed.
  struct Setter {
    const char* m_pName;
    void (*m_fn)(XMultiPageSpriteSet*, const XColor4ub&, const XColor4ub&);
  };
  const Setter setters[] = {
      {"TopColor", [](XMultiPageSpriteSet* p, const XColor4ub& t, const XColor4ub&) { p->SetTopColor(t); }},
      {"BottomColor", [](XMultiPageSpriteSet* p, const XColor4ub&, const XColor4ub& b) { p->SetBottomColor(b); }},
      {"FirstGradientCharacter",
       [](XMultiPageSpriteSet* p, const XColor4ub&, const XColor4ub&) { p->SetFirstGradientCharacter(7); }},
  };
  for (const Setter& s : setters) {
    set->SetGradientChanged(0);
    s.m_fn(set, top, bottom);
    EXPECT_EQ(set->GetGradientChanged(), 1) << s.m_pName;
  }
  // RenderHints is archived in this class, unlike a sprite set's.
  set->SetRenderHints(0x5A);
  for (bool bXml : {false, true}) {
    ZymPtr<XContainer> read = bXml ? geotest::RoundTripXml(set) : geotest::RoundTripBinary(set);
    ASSERT_TRUE(read);
    XMultiPageSpriteSet* p = static_cast<XMultiPageSpriteSet*>(read.Get());
    EXPECT_EQ(p->GetGradientSettings(), kGradientBoth);
    // The two colours have no component in common, so a mix-up would show: the green of the top is
    // 20 against 150 at the bottom, and the red of the bottom is 200 against 10 at the top.
    EXPECT_EQ(p->GetTopColor().g, 20);
    EXPECT_EQ(p->GetBottomColor().r, 200);
    EXPECT_EQ(p->GetFirstGradientCharacter(), 7u);
    EXPECT_EQ(p->GetRenderHints(), 0x5A);
    ASSERT_EQ(p->GetCharacterCount(), 3u);
    // The last elements are compared as well as the first ones, so an array cut short in the
    // archive would be noticed.
    EXPECT_EQ(p->GetFrameNumber()[2], 0x0203);
    EXPECT_EQ(p->GetPosition()[2].y, 8.25f);
    EXPECT_EQ(p->GetColor()[0].a, 44);
    EXPECT_EQ(p->GetEnable()[1], 1);
  }
  // The 2 is what makes a reader expect the four gradient fields, which came with that version.
  EXPECT_EQ(sgcore::TypeRecordVersion(sgcore::WriteBinary(set), *XMultiPageSpriteSet::c_class.GetGuid()), 2);
}

TEST_F(SpriteSetTest, MultiPageSetOfVersionOneHasNoGradient) {
  ZymPtr<TestMultiPageSpriteSetV1> old(ZymCreate<TestMultiPageSpriteSetV1>());
  // Both arrays get two elements, the equal length that the set requires. The value is wider than
  // 8 bits, so it would not survive if the frame numbers were read as bytes.
  old->m_FrameNumber.Edit(2)[1] = 0x0203;
  old->m_Position.Edit(2);
  old->SetRenderHints(9);
  std::string bytes = sgcore::WriteBinary(old);
  // The record is patched in the binary archive because that is the form PatchTypeRecord works on.
  // The version must still be 1 afterwards, or the reader would look for gradient fields that were
  // not written.
  ASSERT_TRUE(sgcore::PatchTypeRecord(bytes, *TestMultiPageSpriteSetV1::c_class.GetGuid(),
                                      *XMultiPageSpriteSet::c_class.GetGuid(), "XMultiPageSpriteSet"));
  ASSERT_EQ(sgcore::TypeRecordVersion(bytes, *XMultiPageSpriteSet::c_class.GetGuid()), 1);
  ZRESULT r = ZYM_E_FAIL;
  ZymPtr<XContainer> read = sgcore::ReadBinary(bytes, &r);
  ASSERT_EQ(r, ZYM_OK);
  ASSERT_EQ(read->GetClass(), &XMultiPageSpriteSet::c_class);
  XMultiPageSpriteSet* p = static_cast<XMultiPageSpriteSet*>(read.Get());
  ASSERT_EQ(p->GetFrameNumber().GetCount(), 2u);
  EXPECT_EQ(p->GetFrameNumber()[1], 0x0203);
  // RenderHints is the last field that version 1 wrote. Finding the 9 here shows that the arrays
  // ahead of it were all read with the right sizes.
  EXPECT_EQ(p->GetRenderHints(), 9);
  EXPECT_EQ(p->GetGradientSettings(), kGradientNone);
  const XColor4ub& top = p->GetTopColor();
  const XColor4ub& bottom = p->GetBottomColor();
  // An OR over the eight components is 0 only when each of them is 0, so one comparison covers
  // both colours.
  EXPECT_EQ(top.r | top.g | top.b | top.a | bottom.r | bottom.g | bottom.b | bottom.a, 0);
  EXPECT_EQ(p->GetFirstGradientCharacter(), 0u);
}

TEST_F(SpriteSetTest, MultiPageCharactersFromTheFirstGradientCharacterGetTheGradient) {
  ZymPtr<XMultiPageSpriteSet> set(ZymCreate<XMultiPageSpriteSet>());
  set->GetFrameNumber().Edit(8);
  set->GetPosition().Edit(8);
  EXPECT_EQ(set->GetCharacterCount(), 8u);
  // With no gradient chosen, the first gradient character, still 0, has no effect.
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(set->GetCharacterGradient(i), kGradientNone);
  set->SetGradientSettings(kGradientTop);
  set->SetFirstGradientCharacter(5);
  // With 5 as the first gradient character, 0 to 4 stay without a gradient and 5 to 7 get the top
  // one: the bound itself belongs to the gradient part.
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(set->GetCharacterGradient(i), i < 5 ? kGradientNone : kGradientTop) << i;
  // The high byte is the page and the low byte the frame, so 0x0203 is frame 3 on page 2.
  EXPECT_EQ(XMultiPageSpriteSet::PageOf(0x0203), 2u);
  EXPECT_EQ(XMultiPageSpriteSet::FrameOf(0x0203), 3u);
}

TEST_F(SpriteSetTest, SpritesWithoutOptionalArraysAreOpaqueWhiteUnitSprites) {
  ZymPtr<XBillboardSpriteSet> set(ZymCreate<XBillboardSpriteSet>());
  EXPECT_EQ(set->GetSpritesChanged(), 1);
  // An empty set is a valid one and gives 0 without an assertion.
  EXPECT_EQ(set->GetSpriteCount(), 0u);
  set->GetFrameNumber().Edit(3);
  // The frame numbers and the positions must have the same length before the count is asked for; a
  // set in between would stop at an assertion.
  set->GetPosition().Edit(3);
  ASSERT_EQ(set->GetSpriteCount(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    const XVector2f size = set->GetSpriteSize(i);
    EXPECT_EQ(size.x, 1.0f);
    EXPECT_EQ(size.y, 1.0f);
    const XColor4ub c = set->GetSpriteColor(i);
    // An AND over the four components is 255 only when each is 255, which makes the colour opaque
    // white.
    EXPECT_EQ(c.r & c.g & c.b & c.a, 255);
    EXPECT_TRUE(set->IsSpriteEnabled(i));
  }
  // One colour and one size are shared by every sprite.
  set->GetColor().Edit(1)[0] = {1, 2, 3, 4};
  set->GetSize().Edit(1)[0] = {0.5f, 2.0f};
  for (uint32_t i = 0; i < 3; ++i) {
    // With an array of one element, sprites 1 and 2 also read element 0.
    EXPECT_EQ(set->GetSpriteColor(i).b, 3);
    EXPECT_EQ(set->GetSpriteSize(i).y, 2.0f);
  }
  // One per sprite, and an enable of 0 hides its sprite.
  XColor4ub* pColors = set->GetColor().Edit(3);
  // Growing the array keeps element 0, which still has the blue 3 in the check below. Element 1 is
  // not written here, so the test does not read its colour.
  pColors[2] = {9, 9, 9, 9};
  uint8_t* pEnable = set->GetEnable().Edit(3);
  pEnable[0] = 1;
  pEnable[1] = 0;
  // Any value other than 0 enables the sprite, so 7 counts as much as 1.
  pEnable[2] = 7;
  EXPECT_EQ(set->GetSpriteColor(0).b, 3);
  EXPECT_EQ(set->GetSpriteColor(2).b, 9);
  EXPECT_TRUE(set->IsSpriteEnabled(0));
  EXPECT_FALSE(set->IsSpriteEnabled(1));
  EXPECT_TRUE(set->IsSpriteEnabled(2));
}

TEST_F(SpriteSetTest, ParticleFramesAreTruncatedAndDefaultToZero) {
  ZymPtr<XParticleSet> set(ZymCreate<XParticleSet>());
  set->GetPositionSize().Edit(3);
  ASSERT_EQ(set->GetParticleCount(), 3u);
  // The Frame array is still empty, so the frame is 0, which is valid even for a single frame.
  EXPECT_EQ(set->GetParticleFrame(2, 1), 0u);
  float* pFrames = set->GetFrame().Edit(3);
  pFrames[0] = 0.0f;
  // Truncation gives 2 where rounding would give 3. The 3.5 below gives 3, the last valid index
  // when there are four frames.
  pFrames[1] = 2.99f;
  pFrames[2] = 3.5f;
  EXPECT_EQ(set->GetParticleFrame(0, 4), 0u);
  EXPECT_EQ(set->GetParticleFrame(1, 4), 2u);
  EXPECT_EQ(set->GetParticleFrame(2, 4), 3u);
  // The same particle still gives frame 3, but with three frames the valid range is 0 to 2. The
  // statement runs in a child process, so the test goes on afterwards, and the empty pattern
  // accepts any message.
  EXPECT_DEATH(set->GetParticleFrame(2, 3), "");
}

// Array lengths outside the drawing's rules are invariant violations.
TEST_F(SpriteSetTest, ArraysOfWrongLengthsStopAtAnAssertion) {
  struct Case {
    const char* m_pWhat;
    void (*m_fn)(XSpriteSet*);
  };
  // Each case spoils one array of a set with three frame numbers. Colours and sizes may be absent
  // or a single shared one, but two fit neither that nor one per sprite. Enable has no shared
  // form, so a single element is refused.
  const Case cases[] = {
      {"two positions", [](XSpriteSet* p) { p->GetPosition().Edit(2); }},
      {"two rotations", [](XSpriteSet* p) { p->GetRotation().Edit(2); }},
      {"one enable", [](XSpriteSet* p) { p->GetEnable().Edit(1); }},
      {"two sizes", [](XSpriteSet* p) { p->GetSize().Edit(2); }},
      {"two colours", [](XSpriteSet* p) { p->GetColor().Edit(2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pWhat);
    ZymPtr<XSpriteSet> set(ZymCreate<XSpriteSet>());
    set->GetFrameNumber().Edit(3);
    set->GetPosition().Edit(3);
    c.m_fn(set);
    // Edit accepts any length. The rules are checked when the count is asked for, so several
    // arrays can be resized one after another before that.
    EXPECT_DEATH(set->GetSpriteCount(), "");
  }
  ZymPtr<XMultiPageSpriteSet> text(ZymCreate<XMultiPageSpriteSet>());
  text->GetFrameNumber().Edit(2);
  text->GetPosition().Edit(2);
  text->GetSize().Edit(1);
  EXPECT_EQ(text->GetCharacterCount(), 2u);
  // Animated text gives every character a rotation; any other count is a
  // broken set.
  text->GetRotation().Edit(2);
  EXPECT_EQ(text->GetCharacterCount(), 2u);
  // One size serves all characters, but one rotation does not: for two characters the accepted
  // counts are none, as in the first check above, or two.
  text->GetRotation().Edit(1);
  EXPECT_DEATH(text->GetCharacterCount(), "");
  ZymPtr<XParticleSet> particles(ZymCreate<XParticleSet>());
  particles->GetPositionSize().Edit(4);
  // Three alphas for four particles fit no particle count.
  particles->GetAlpha().Edit(3);
  EXPECT_DEATH(particles->GetParticleCount(), "");
}

TEST_F(SpriteSetTest, DepthSpriteSetHoldsItsDepthImage) {
  ZymPtr<XDepthSpriteSet> set(ZymCreate<XDepthSpriteSet>());
  set->SetBoundBox(kSomeBox);
  EXPECT_EQ(set->GetSpritesChanged(), 1);
  ZymPtr<XImage> image(ZymCreate<XImage>());
  set->SetDepthImage(image);
  // One reference is held by the local pointer and one by the set.
  EXPECT_EQ(image->GetRefCount(), 2u);
  set->GetSize().Edit(1)[0] = {1.5f, 2.5f, 3.5f};
  for (bool bXml : {false, true}) {
    ZymPtr<XContainer> read = bXml ? geotest::RoundTripXml(set) : geotest::RoundTripBinary(set);
    ASSERT_TRUE(read);
    XDepthSpriteSet* p = static_cast<XDepthSpriteSet*>(read.Get());
    ASSERT_NE(p->GetDepthImage(), nullptr);
    // The image that comes back is a new object owned by the set that was read, so its class is
    // compared and not its address.
    EXPECT_EQ(p->GetDepthImage()->GetClass(), &XImage::c_class);
    EXPECT_EQ(p->GetSize()[0].z, 3.5f);
  }
  // Setting null must drop the set's reference and leave the local pointer as the sole holder.
  set->SetDepthImage(nullptr);
  EXPECT_EQ(image->GetRefCount(), 1u);
}

TEST_F(SpriteSetTest, ScreenTextPrintAppendsParallelItemsAndClearEmptiesThem) {
  ZymPtr<XScreenText> text(ZymCreate<XScreenText>());
  text->SetBoundBox(kSomeBox);
  // Print returns the index of the item it added, 0 for the first and 1 for the second. The index
  // is the same in the text, position, size and colour arrays.
  EXPECT_EQ(text->Print(XString("first"), {10.0f, 20.0f}, 12, {1.0f, 0.5f, 0.25f, 1.0f}), 0u);
  EXPECT_EQ(text->Print(XString("second"), {30.0f, 40.0f}, 16, {0.0f, 1.0f, 0.0f, 0.5f}), 1u);
  ASSERT_EQ(text->GetText().GetCount(), 2u);
  ASSERT_EQ(text->GetPosition().GetCount(), 2u);
  ASSERT_EQ(text->GetFontSize().GetCount(), 2u);
  ASSERT_EQ(text->GetColor().GetCount(), 2u);
  EXPECT_STREQ(text->GetText()[0].c_str(), "first");
  EXPECT_STREQ(text->GetText()[1].c_str(), "second");
  EXPECT_EQ(text->GetPosition()[1].x, 30.0f);
  EXPECT_EQ(text->GetFontSize()[0], 12);
  EXPECT_EQ(text->GetColor()[1].a, 0.5f);

  for (bool bXml : {false, true}) {
    ZymPtr<XContainer> read = bXml ? geotest::RoundTripXml(text) : geotest::RoundTripBinary(text);
    ASSERT_TRUE(read);
    XScreenText* p = static_cast<XScreenText*>(read.Get());
    ASSERT_EQ(p->GetText().GetCount(), 2u);
    EXPECT_STREQ(p->GetText()[1].c_str(), "second");
    // The checks after reading take values from both items across the four arrays, so that an
    // array which lost its order or an element would be noticed.
    EXPECT_EQ(p->GetFontSize()[1], 16);
    EXPECT_EQ(p->GetPosition()[0].y, 20.0f);
    EXPECT_EQ(p->GetColor()[0].b, 0.25f);
  }

  text->Clear();
  for (uint32_t n : {text->GetText().GetCount(), text->GetPosition().GetCount(), text->GetFontSize().GetCount(),
                     text->GetColor().GetCount()})
    EXPECT_EQ(n, 0u);
  // Numbering starts again at 0, which shows that Clear emptied the arrays and did not merely hide
  // their items.
  EXPECT_EQ(text->Print(XString("again"), {0.0f, 0.0f}, 8, {}), 0u);

  // Arrays of unequal lengths are an invariant violation.
  text->GetFontSize().Edit(3);
  // After the last Print each array holds one item, and the font sizes have just been stretched to
  // three. An item added now would get a different index in that array, so Print stops instead.
  EXPECT_DEATH(text->Print(XString("x"), {0.0f, 0.0f}, 8, {}), "");
}

}  // namespace
