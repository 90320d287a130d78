// The geometry base classes: their registration and field lists, the
// transparency class, the bound box and its mode, the renderer words that
// never reach an archive, the counted references of a geo-set, the
// interleaved geo-set, and whole geometries through both archives.
#include <cfloat>
#include <gtest/gtest.h>
#include <string>

#include "GeometryTestSupport.h"
#include "SceneCoreTestSupport.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XMath/MathTypes.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexedTriangleStripSet.h"
#include "XS/XInterleavedGeoSet.h"
#include "XS/XMultiTexCoordSet.h"
#include "XS/XNormal3fSet.h"
#include "XS/XPaletteWeightSet.h"
#include "XS/XShape.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTriangleSet.h"

using geotest::ClassExpect;

namespace {

using geotest::kArray;
using geotest::kEnum;
using geotest::kRef;
using geotest::kU32;
using geotest::kU8;
using geotest::kValue;

// Start-up runs once for the suite, so the registered classes and their live counters are shared
// by its tests. That is why the tests that check for released objects take a counter's value first
// and compare with it, and do not expect zero.
class GeometryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { geotest::StartGeometryEngine(); }
};

// In a row, the two numbers after the base class are the version and the index of the first own
// field. The index must equal the base's whole field count: XGeometry adds 2 fields at 0, XGeoSet
// adds 7 from 2, and so the two classes derived from XGeoSet start at 2 + 7 = 9. A field added to
// a base shifts the index of the rows below it.
TEST_F(GeometryTest, RegistryMatchesTheClassTable) {
  // Written as a double and cast to float in CheckRegistration, where it rounds to FLT_MAX. The
  // box default puts the minimum at +FLT_MAX and the maximum at -FLT_MAX, which is how an empty
  // box is told from a real one.
  const double kMax = 3.4028235e38;
  const ClassExpect classes[] = {
      {&XGeometry::c_class,
       "XGeometry",
       "5B23F9B9-EF3F-4DE0-B7A9-87367921A69D",
       &XContainer::c_class,
       0,
       0,
       {{"BoundBox", &XMath::XBoundBoxTypeInfo::c_class, kValue, nullptr, {}, {kMax, kMax, kMax, -kMax, -kMax, -kMax}},
        {"BoundMode",
         kEnum,
         kValue,
         "UpdateMode",
         {"kUpdateModeStatic", "kUpdateModeDynamic", "kUpdateModeIgnore"},
         {1}}}},
      {&XGeoSet::c_class,
       "XGeoSet",
       "F1337197-F57E-4ACB-9770-63794A52DEAE",
       &XGeometry::c_class,
       0,
       2,
       {{"Flags", kU32, kValue, nullptr, {}, {0}},
        {"PrimitiveCount", kU32, kValue, nullptr, {}, {0}},
        {"CoordSet", kRef, kValue, "XCoordSet"},
        {"NormalSet", kRef, kValue, "XNormalSet"},
        {"ColorSet", kRef, kValue, "XColorSet"},
        {"TexCoordSet", kRef, kValue, "XTexCoordSet"},
        {"WeightSet", kRef, kValue, "XWeightSet"}}},
      {&XIndexedGeoSet::c_class,
       "XIndexedGeoSet",
       "7DD1BB1B-5A50-4266-BFD6-9C66CB7EEA47",
       &XGeoSet::c_class,
       0,
       9,
       {{"IndexSet", kRef, kValue, "XIndexArray"}}},
      {&XInterleavedGeoSet::c_class,
       "XInterleavedGeoSet",
       "FDD2CCB5-81ED-46CB-A189-D97B46176C49",
       &XGeoSet::c_class,
       0,
       9,
       {{"CoordFormat",
         kEnum,
         kValue,
         "CoordFormatEnum",
         {"kCoordInvalid", "kCoord3f", "kCoord3s", "kCoord3s_4fScale", "kCoord3s_1uScale"},
         {0}},
        {"NormalFormat",
         kEnum,
         kValue,
         "NormalFormatEnum",
         {"kNormalInvalid", "kNormal3f", "kNormal3s", "kNormal3s_1uScale", "kNormal3b", "kNormal4f", "kNormal4b"},
         {0}},
        {"ColorFormat",
         kEnum,
         kValue,
         "ColorFormatEnum",
         {"kColorInvalid", "kColor4ub", "kColor4f", "kColor4444", "kConstColor"},
         {0}},
        {"TexCoordFormat",
         kEnum,
         kValue,
         "TexCoordFormatEnum",
         {"kTexCoordInvalid", "kTexCoordMulti", "kTexCoord2f", "kTexCoord3f", "kTexCoord2s", "kTexCoord4s",
          "kTexCoord2b"},
         {0}},
        {"WeightFormat", kEnum, kValue, "WeightFormatEnum", {"kWeightInvalid", "kWeight", "kPaletteWeight"}, {0}},
        {"Type",
         kEnum,
         kValue,
         "InterleavedGeomEnum",
         {"kIntGeoType_Normal", "kIntGeoType_Stripped", "kIntGeoType_Rectangles"},
         {0}},
        {"NumVertices", kU32, kValue, nullptr, {}, {0}},
        {"VertexData", kU8, kArray},
        {"InternalVertexFormat", kU32, kValue, nullptr, {}, {0}},
        {"CoordScale", &XMath::XCoord4fTypeInfo::c_class, kValue, nullptr, {}, {0, 0, 0, 0}},
        {"Stride", kU8, kValue, nullptr, {}, {0}},
        {"TexCoordOffset", kU8, kValue, nullptr, {}, {0}},
        {"ColorOffset", kU8, kValue, nullptr, {}, {0}},
        {"NormalOffset", kU8, kValue, nullptr, {}, {0}},
        {"CoordOffset", kU8, kValue, nullptr, {}, {0}}}},
  };
  // A failed ASSERT in CheckRegistration returns from that helper only, so the remaining classes
  // are still checked.
  for (const ClassExpect& c : classes) geotest::CheckRegistration(c);
}

TEST_F(GeometryTest, ANewGeometryIsDynamicWithTheEmptyBoxAndOpaque) {
  ZymPtr<XGeometry> g(ZymCreate<XGeometry>());
  EXPECT_EQ(g->GetBoundMode(), kUpdateModeDynamic);
  EXPECT_EQ(g->GetBoundBox().min_x, FLT_MAX);
  EXPECT_EQ(g->GetBoundBox().min_z, FLT_MAX);
  EXPECT_EQ(g->GetBoundBox().max_y, -FLT_MAX);
  EXPECT_EQ(g->GetTransparencyMode(), kTransparencyModeOpaque);
  for (uint32_t i = 0; i < XGeometry::kRendererDataWords; ++i) EXPECT_EQ(g->GetRendererData(i), 0u);
  // Plain geometry stays opaque whatever it holds.
  geotest::FillFields(g, 4, 0);
  // FillFields has by now overwritten the box and moved BoundMode from its default 1 to (1 + 1 + 4
  // % 2) % 3 = 2. The count of 0 has no effect, since the fields of XGeometry are not arrays.
  EXPECT_EQ(g->GetTransparencyMode(), kTransparencyModeOpaque);
  const XBoundBox box = {-1, -2, -3, 4, 5, 6};
  // The setters hand back the object itself, so the end of the chain must be the same pointer it
  // began with.
  EXPECT_EQ(g->SetBoundBox(box)->SetBoundMode(kUpdateModeStatic), g.Get());
  EXPECT_EQ(g->GetBoundBox().max_z, 6.0f);
  EXPECT_EQ(g->GetBoundMode(), kUpdateModeStatic);
}

// Bits 1 and 2 of Flags are the class; no other bit changes it.
TEST_F(GeometryTest, AGeoSetReportsBitsOneAndTwoOfItsFlags) {
  // The mode depends on flags & 6. 0x7 gives 6, both bits, which is the invalid class; 0xFFFFFFF9
  // gives 0, opaque although every other bit is set; 0x80000003 gives 2, transparent.
  struct Case {
    uint32_t flags;
    TransparencyModeEnum mode;
  } cases[] = {
      {0x0, kTransparencyModeOpaque},        {0x2, kTransparencyModeTransparent},
      {0x4, kTransparencyModeCutOut},        {0x6, kTransparencyModeInvalid},
      {0x7, kTransparencyModeInvalid},       {0x1, kTransparencyModeOpaque},
      {0xFFFFFFF9, kTransparencyModeOpaque}, {0x80000003, kTransparencyModeTransparent},
  };
  ZymPtr<XGeoSet> set(ZymCreate<XGeoSet>());
  EXPECT_EQ(set->GetTransparencyMode(), kTransparencyModeOpaque);
  // One geo-set takes the cases in turn, so a mode left over from the case before would show, as
  // when 0x7 (invalid) is followed by 0x1 (opaque).
  for (const Case& c : cases) {
    EXPECT_EQ(set->SetFlags(c.flags), set.Get());
    EXPECT_EQ(set->GetFlags(), c.flags);
    EXPECT_EQ(set->GetTransparencyMode(), c.mode) << std::hex << c.flags;
    // Through the base class's operation, as the actions call it.
    EXPECT_EQ(static_cast<XGeometry*>(set.Get())->GetTransparencyMode(), c.mode);
  }
  // A geo-set read from an archive answers the class it was stored with.
  set->SetFlags(0x4);
  // The mode is not among the registered fields of XGeoSet; Flags is. The answer after reading
  // therefore has to be worked out from the restored flags.
  ZymPtr<XContainer> read = geotest::RoundTripBinary(set);
  ASSERT_TRUE(read);
  EXPECT_EQ(static_cast<XGeometry*>(read.Get())->GetTransparencyMode(), kTransparencyModeCutOut);
}

TEST_F(GeometryTest, RendererWordsStartAtZeroAndNeverReachAnArchive) {
  ZymPtr<XTriangleSet> set(ZymCreate<XTriangleSet>());
  set->SetPrimitiveCount(1);
  // A different value in each word lets a mixed-up index show: word 3 must hold 0xC0DE0003. It
  // also proves that the words were not zero when the archives were written.
  for (uint32_t i = 0; i < XGeometry::kRendererDataWords; ++i) set->SetRendererData(i, 0xC0DE0000u + i);
  EXPECT_EQ(set->GetRendererData(3), 0xC0DE0003u);
  for (const std::string& archive : {sgcore::WriteBinary(set), sgcore::WriteXml(set)}) {
    // The first character tells the two archives apart, as XML text opens with '<'. ReadXml and
    // ReadBinary are called directly here because the default box does not come back from XML bit
    // for bit.
    ZymPtr<XContainer> read = archive[0] == '<' ? sgcore::ReadXml(archive) : sgcore::ReadBinary(archive);
    ASSERT_TRUE(read);
    XGeometry* g = static_cast<XGeometry*>(read.Get());
    for (uint32_t i = 0; i < XGeometry::kRendererDataWords; ++i) EXPECT_EQ(g->GetRendererData(i), 0u);
    // The empty box stays empty (the XML archive's six digits round the
    // largest float down, but the minimum stays above the maximum).
    EXPECT_GT(g->GetBoundBox().min_x, g->GetBoundBox().max_x);
    // Six digits turn FLT_MAX into 3.40282e+38, slightly less than the original, so a test for
    // equality could not serve both archives. The loose bound holds for either.
    EXPECT_GT(g->GetBoundBox().min_y, 1e38f);
  }
  // Cloning copies the fields only.
  ZymPtr<XContainer> clone(set->CreateClone());
  EXPECT_EQ(static_cast<XGeometry*>(clone.Get())->GetRendererData(0), 0u);
}

TEST_F(GeometryTest, AGeoSetHoldsOneReferenceToEachSet) {
  // Baselines for the checks at the end: whatever is already alive does not matter, only the
  // difference.
  const uint16_t liveCoords = XCoord3fSet::c_class.GetLiveCount();
  const uint16_t liveIndices = XIndexSet::c_class.GetLiveCount();
  {
    // The inner scope ends the life of the geo-sets before the last two checks, which is what
    // makes those checks meaningful.
    ZymPtr<XIndexedTriangleStripSet> set(ZymCreate<XIndexedTriangleStripSet>());
    ZymPtr<XCoord3fSet> coords(ZymCreate<XCoord3fSet>());
    ZymPtr<XIndexSet> indices(ZymCreate<XIndexSet>());
    EXPECT_EQ(set->SetCoordSet(coords), set.Get());
    EXPECT_EQ(set->SetIndexSet(indices), set.Get());
    // One reference belongs to the local pointer and one to the geo-set.
    EXPECT_EQ(coords->GetRefCount(), 2u);
    // The set it already holds: the count stays.
    set->SetCoordSet(coords);
    EXPECT_EQ(coords->GetRefCount(), 2u);
    // Shared by a second geo-set.
    ZymPtr<XTriangleSet> other(ZymCreate<XTriangleSet>());
    other->SetCoordSet(coords);
    EXPECT_EQ(coords->GetRefCount(), 3u);
    // Setting null gives the reference back and empties the field, taking the count from 3 to 2.
    other->SetCoordSet(nullptr);
    EXPECT_EQ(coords->GetRefCount(), 2u);
    EXPECT_EQ(other->GetCoordSet(), nullptr);
    // Replacing releases the old set.
    ZymPtr<XCoord3fSet> replacement(ZymCreate<XCoord3fSet>());
    // The geo-set must drop its reference to the old set as it takes the new one. That leaves
    // coords with the local pointer's reference alone, so clearing the pointer below destroys it.
    set->SetCoordSet(replacement);
    EXPECT_EQ(coords->GetRefCount(), 1u);
    EXPECT_EQ(set->GetCoordSet(), replacement.Get());
    coords = nullptr;
    replacement = nullptr;
    indices = nullptr;
    // Only the geo-set keeps them now.
    EXPECT_EQ(XCoord3fSet::c_class.GetLiveCount(), liveCoords + 1);
    // One coordinate set is left, the replacement, and one index set. Each has lost its local
    // pointer and lives on through the geo-set's reference.
    EXPECT_EQ(XIndexSet::c_class.GetLiveCount(), liveIndices + 1);
  }
  // Destroying the geo-set must release what it held; a forgotten release would leave the counters
  // one too high.
  EXPECT_EQ(XCoord3fSet::c_class.GetLiveCount(), liveCoords);
  EXPECT_EQ(XIndexSet::c_class.GetLiveCount(), liveIndices);
}

// A whole indexed geometry with every kind of vertex set, large arrays and
// a layer shared between the texture-coordinate fields, through both
// archives: same classes, values, sharing and bytes.
TEST_F(GeometryTest, AWholeGeometryRoundTripsThroughBothArchives) {
  // More than 65535, so a count cut to 16 bits on the way would come back as 66000 - 65536 = 464
  // and be noticed.
  const uint32_t n = 66000;
  ZymPtr<XIndexedTriangleStripSet> set(ZymCreate<XIndexedTriangleStripSet>());
  geotest::FillFields(set, 1, 0);
  // This and the strip settings below must follow FillFields, which writes arbitrary values into
  // the scalar fields, PrimitiveCount among them, and sets the arrays to a count of 0.
  set->SetBoundMode(kUpdateModeIgnore);
  uint16_t* pLengths = set->GetStripLength().Edit(3);
  // The lengths add up to n: 60000 + 3 + 5997 = 66000. The first one fits an unsigned 16-bit value
  // but not a signed one.
  pLengths[0] = 60000;
  pLengths[1] = 3;
  pLengths[2] = 5997;
  // One primitive per strip, so the count must match the three lengths above for IsStripCountValid
  // to hold.
  set->SetPrimitiveCount(3);
  ZymPtr<XCoord3fSet> coords(ZymCreate<XCoord3fSet>());
  ZymPtr<XNormal3fSet> normals(ZymCreate<XNormal3fSet>());
  ZymPtr<XColor4ubSet> colors(ZymCreate<XColor4ubSet>());
  ZymPtr<XMultiTexCoordSet> layers(ZymCreate<XMultiTexCoordSet>());
  ZymPtr<XTexCoord2fSet> uv(ZymCreate<XTexCoord2fSet>());
  ZymPtr<XPaletteWeightSet> weights(ZymCreate<XPaletteWeightSet>());
  ZymPtr<XIndexSet> indices(ZymCreate<XIndexSet>());
  geotest::FillFields(coords, 2, n);
  geotest::FillFields(normals, 3, n);
  geotest::FillFields(colors, 4, n);
  geotest::FillFields(uv, 5, n);
  geotest::FillFields(weights, 6, 2 * n);
  // The indices are mixed bytes, not chosen to lie below the vertex count. That does for a test
  // that stores and compares them and draws nothing.
  geotest::FillFields(indices, 7, n);
  // The same set goes in twice on purpose: after reading, both entries must again be one object,
  // not two equal copies.
  layers->GetTexCoordSets().Append(uv);
  layers->GetTexCoordSets().Append(uv);
  set->SetCoordSet(coords)->SetNormalSet(normals)->SetColorSet(colors)->SetTexCoordSet(layers)->SetWeightSet(weights);
  set->SetIndexSet(indices);
  EXPECT_TRUE(set->IsStripCountValid());
  EXPECT_EQ(set->GetIndexCount(), n);

  ZymPtr<XShape> shape(ZymCreate<XShape>());
  shape->SetGeometry(set);
  // Both round trips finish before the loop body starts, as the list is built first. The root is a
  // shape, so the geometry itself is loaded through a reference.
  for (ZymPtr<XContainer> read : {geotest::RoundTripBinary(shape), geotest::RoundTripXml(shape)}) {
    ASSERT_TRUE(read);
    XShape* s = static_cast<XShape*>(read.Get());
    ASSERT_NE(s->GetGeometry(), nullptr);
    // The exact class is confirmed before the downcast below relies on it.
    ASSERT_EQ(s->GetGeometry()->GetClass(), static_cast<ZymClass*>(&XIndexedTriangleStripSet::c_class));
    auto* g = static_cast<XIndexedTriangleStripSet*>(s->GetGeometry());
    EXPECT_EQ(g->GetBoundMode(), kUpdateModeIgnore);
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would try to print arrays of
    // 66000 elements.
    EXPECT_TRUE(geotest::ArrayBytes(g->GetCoordSet(), "Coord") == geotest::ArrayBytes(coords, "Coord"));
    EXPECT_TRUE(geotest::ArrayBytes(g->GetIndexSet(), "Index") == geotest::ArrayBytes(indices, "Index"));
    EXPECT_TRUE(geotest::ArrayBytes(g->GetWeightSet(), "Indices") == geotest::ArrayBytes(weights, "Indices"));
    auto* readLayers = static_cast<XMultiTexCoordSet*>(g->GetTexCoordSet());
    ASSERT_EQ(readLayers->GetTexCoordSets().GetCount(), 2u);
    // Compares pointers, not contents, so a layer that was loaded twice fails here.
    EXPECT_EQ(readLayers->GetTexCoordSets()[0], readLayers->GetTexCoordSets()[1]);
  }
}

// A reference to a set of the wrong kind does not load: the CoordSet of
// this archive is renamed to a normal set of the same layout.
TEST_F(GeometryTest, AReferenceToASetOfTheWrongKindDoesNotLoad) {
  ZymPtr<XTriangleSet> set(ZymCreate<XTriangleSet>());
  ZymPtr<XCoord3fSet> coords(ZymCreate<XCoord3fSet>());
  geotest::FillFields(coords, 1, 3);
  set->SetCoordSet(coords);
  std::string archive = sgcore::WriteBinary(set);
  ZRESULT r = ZYM_E_FAIL;
  // The untouched archive has to load first. Otherwise the failure below could have a cause other
  // than the changed type record.
  ASSERT_TRUE(sgcore::ReadBinary(archive, &r));
  ASSERT_TRUE(sgcore::PatchTypeRecord(archive, CLSID_XCoord3fSet, CLSID_XNormal3fSet, "XNormal3fSet"));
  const uint16_t liveNormals = XNormal3fSet::c_class.GetLiveCount();
  EXPECT_FALSE(sgcore::ReadBinary(archive, &r));
  EXPECT_LT(r, 0);
  // Whatever normal set the failed read may have created must have been released again.
  EXPECT_EQ(XNormal3fSet::c_class.GetLiveCount(), liveNormals);
}

TEST_F(GeometryTest, AnInterleavedGeoSetKeepsItsLayoutAndBytes) {
  ZymPtr<XInterleavedGeoSet> set(ZymCreate<XInterleavedGeoSet>());
  // Position (3 floats) at 0, colour (4 bytes) at 12, uv (2 floats) at 16.
  set->SetCoordFormat(kCoord3f)->SetColorFormat(kColor4ub)->SetTexCoordFormat(kTexCoord2f);
  // The defaults of these fields are 0, so nonzero values make a field that was lost in the
  // archive visible.
  set->SetNormalFormat(kNormal4b)->SetWeightFormat(kPaletteWeight)->SetType(kIntGeoType_Rectangles);
  set->SetStride(24)->SetCoordOffset(0)->SetColorOffset(12)->SetTexCoordOffset(16)->SetNormalOffset(20);
  // The top bit is set, so a reader that takes the number as signed 32-bit cannot pass unnoticed.
  set->SetInternalVertexFormat(0xDEADBEEF);
  // These values print exactly in six digits, unlike the FLT_MAX of the default box, so they
  // survive the XML archive unchanged.
  const XBoundBox box = {-10000, -10000, -10000, 10000, 10000, 10000};
  set->SetBoundBox(box)->SetBoundMode(kUpdateModeStatic);
  const XCoord4f scale = {0.5f, 0.25f, 2.0f, 1.0f};
  set->SetCoordScale(scale);
  const uint32_t vertices = 20000;
  set->SetNumVertices(vertices);
  // 20000 vertices of 24 bytes need 480000 bytes, and the array is still empty.
  EXPECT_FALSE(set->HasCompleteVertexData());
  uint8_t* p = set->GetVertexData().Edit(vertices * 24);
  // i * 131 runs through all 256 byte values before it repeats, and i >> 9 shifts the pattern
  // after every 512 bytes. A block that is lost or out of place therefore differs from its
  // neighbours.
  for (uint32_t i = 0; i < vertices * 24; ++i) p[i] = (uint8_t)(i * 131 + (i >> 9));
  EXPECT_TRUE(set->HasCompleteVertexData());
  ZymPtr<XColor4ubSet> replacement(ZymCreate<XColor4ubSet>());
  // The separate colour set of the base class is stored beside the interleaved data and must come
  // back too.
  set->SetColorSet(replacement);
  const std::string bytes = geotest::ArrayBytes(set, "VertexData");
  for (ZymPtr<XContainer> read : {geotest::RoundTripBinary(set), geotest::RoundTripXml(set)}) {
    ASSERT_TRUE(read);
    auto* q = static_cast<XInterleavedGeoSet*>(read.Get());
    EXPECT_EQ(q->GetInternalVertexFormat(), 0xDEADBEEFu);
    EXPECT_EQ(q->GetCoordFormat(), kCoord3f);
    EXPECT_EQ(q->GetNormalFormat(), kNormal4b);
    EXPECT_EQ(q->GetType(), kIntGeoType_Rectangles);
    EXPECT_EQ(q->GetStride(), 24u);
    EXPECT_EQ(q->GetNormalOffset(), 20u);
    EXPECT_EQ(q->GetCoordScale().z, 2.0f);
    EXPECT_NE(q->GetColorSet(), nullptr);
    EXPECT_TRUE(geotest::ArrayBytes(q, "VertexData") == bytes);
    EXPECT_TRUE(q->HasCompleteVertexData());
  }
  // Records beyond the data, even when the product exceeds 32 bits.
  set->SetNumVertices(vertices + 1);
  // 20001 * 24 = 480024, which is 24 bytes more than the array holds.
  EXPECT_FALSE(set->HasCompleteVertexData());
  set->SetNumVertices(0x80000000u)->SetStride(2);
  // 0x80000000 * 2 is 2 to the power 32. In 32 bits the product would wrap to 0 and seem to fit,
  // so the check needs wider arithmetic.
  EXPECT_FALSE(set->HasCompleteVertexData());
  set->SetNumVertices(0)->SetStride(0);
  // No records need no bytes; the 480000 bytes still in the array are allowed as surplus.
  EXPECT_TRUE(set->HasCompleteVertexData());
}

}  // namespace
