// The vertex-data sets: their registration and field lists, archive round
// trips (large element arrays byte for byte), the run-time array that never
// reaches an archive, the fixed-point and scaled short coordinates, and the
// layer references of the multi-texture-coordinate set.
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "GeometryTestSupport.h"
#include "SceneCoreTestSupport.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XMath/MathTypes.h"
#include "XMath/XBoundBox.h"
#include "XS/XColor4444Set.h"
#include "XS/XColor4fSet.h"
#include "XS/XColor4ubSet.h"
#include "XS/XConstColorSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XCoord3psSet.h"
#include "XS/XCoord3sSet_1uScale.h"
#include "XS/XCoord3sSet_4fScale.h"
#include "XS/XCoord4fSet.h"
#include "XS/XCoord4psSet.h"
#include "XS/XMultiTexCoordSet.h"
#include "XS/XNgcSkinCoordSet.h"
#include "XS/XNormal3bSet.h"
#include "XS/XNormal3fSet.h"
#include "XS/XNormal3sSet_1uScale.h"
#include "XS/XNormal4bSet.h"
#include "XS/XNormal4fSet.h"
#include "XS/XPaletteWeightSet.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTexCoord2sSet.h"
#include "XS/XTexCoord3fSet.h"
#include "XS/XTexCoord4sSet.h"

using geotest::ClassExpect;
using geotest::FieldExpect;

namespace {

using geotest::kArray;
using geotest::kBulkArray;
using geotest::kF32;
using geotest::kRef;
using geotest::kTransientArray;
using geotest::kU16;
using geotest::kU8;
using geotest::kValue;

// Fixture shared by the tests below. It holds no per-test state: each test creates its own sets
// and lets ZymPtr release them, so the tests depend on the engine being up but not on one another.
class VertexSetTest : public testing::Test {
 protected:
  // googletest calls this once before the first test of the suite, not before each test, so the
  // engine start is shared and has to happen here before a class object is used.
  static void SetUpTestSuite() { geotest::StartGeometryEngine(); }
};

// Compares each set class with a hand-written row: name, identifier, base class and the fields
// with their types and kinds. A row lists just the fields its own class adds. XCoord3psSet, for
// example, names Origin and Scale, while Coord stands in the row of its base XCoord3sSet. The last
// braces of a value field hold its default, such as 1, 1, 1, 1 for the colour of XConstColorSet.
// Adding, renaming or retyping a field means changing the row with it.
TEST_F(VertexSetTest, RegistryMatchesTheClassTable) {
  const ClassExpect classes[] = {
      {&XVertexDataSet::c_class,
       "XVertexDataSet",
       "C5E4D088-A8CA-4A64-A6ED-A17534CB4271",
       &XContainer::c_class,
       0,
       0,
       {}},
      {&XCoordSet::c_class, "XCoordSet", "3F6F9329-3368-46C9-8C1F-5D7068E5B6FB", &XVertexDataSet::c_class, 0, 0, {}},
      {&XNormalSet::c_class, "XNormalSet", "B388D1D9-5A78-451C-88D2-012ABCBC06F4", &XVertexDataSet::c_class, 0, 0, {}},
      {&XColorSet::c_class, "XColorSet", "7245A8DC-FC83-4375-BC62-5D6A2E48B277", &XVertexDataSet::c_class, 0, 0, {}},
      {&XTexCoordSet::c_class,
       "XTexCoordSet",
       "1918AFD0-3D89-4FC8-AE3F-D129A8F7F7D0",
       &XVertexDataSet::c_class,
       0,
       0,
       {}},
      {&XCoord3fSet::c_class,
       "XCoord3fSet",
       "896D8D3E-E9DE-42B1-ACD0-33B0249B2838",
       &XCoordSet::c_class,
       0,
       0,
       {{"Coord", &XMath::XCoord3fTypeInfo::c_class, kBulkArray}}},
      {&XCoord3sSet::c_class,
       "XCoord3sSet",
       "FA0A3268-9312-4824-B0F9-91C5201BEA73",
       &XCoordSet::c_class,
       0,
       0,
       {{"Coord", &XMath::XCoord3sTypeInfo::c_class, kBulkArray}}},
      {&XCoord3psSet::c_class,
       "XCoord3psSet",
       "AA403EC1-F3A6-4A4E-AD32-E8600EC7AF5D",
       &XCoord3sSet::c_class,
       0,
       1,
       {{"Origin", &XMath::XVector3fTypeInfo::c_class, kValue, nullptr, {}, {0, 0, 0}},
        {"Scale", &XMath::XVector3fTypeInfo::c_class, kValue, nullptr, {}, {0, 0, 0}}}},
      {&XCoord3sSet_4fScale::c_class,
       "XCoord3sSet_4fScale",
       "6CA85B5A-23E2-40F1-B000-BF667408DF49",
       &XCoord3sSet::c_class,
       0,
       1,
       {{"Scale", &XMath::XCoord4fTypeInfo::c_class, kValue, nullptr, {}, {0, 0, 0, 0}}}},
      {&XCoord3sSet_1uScale::c_class,
       "XCoord3sSet_1uScale",
       "C327099F-7DE0-462A-8F17-9D9D64DF976A",
       &XCoord3sSet::c_class,
       0,
       1,
       {{"FractionalBits", kU8, kValue, nullptr, {}, {0}}}},
      {&XCoord4fSet::c_class,
       "XCoord4fSet",
       "4F48566F-2A7D-4F04-B189-4853F42E2CC3",
       &XCoordSet::c_class,
       0,
       0,
       {{"Coord", &XMath::XCoord4fTypeInfo::c_class, kBulkArray},
        {"Skinned", &XMath::XCoord4fTypeInfo::c_class, kTransientArray}}},
      {&XCoord4sSet::c_class,
       "XCoord4sSet",
       "239614D3-B6C3-4265-BA18-D72D684D7859",
       &XCoordSet::c_class,
       0,
       0,
       {{"Coord", &XMath::XCoord4sTypeInfo::c_class, kBulkArray}}},
      {&XCoord4psSet::c_class,
       "XCoord4psSet",
       "8BAF0309-5B3E-42A2-9B4E-955E9FBB5619",
       &XCoord4sSet::c_class,
       0,
       1,
       {{"Origin", &XMath::XCoord4fTypeInfo::c_class, kValue, nullptr, {}, {0, 0, 0, 0}},
        {"Scale", &XMath::XVector4fTypeInfo::c_class, kValue, nullptr, {}, {0, 0, 0, 0}}}},
      {&XNgcSkinCoordSet::c_class,
       "XNgcSkinCoordSet",
       "F0983CF9-8559-4579-8AEB-ABA3065E9FA6",
       &XCoordSet::c_class,
       0,
       0,
       {{"Coord", kF32, kBulkArray}}},
      {&XNormal3fSet::c_class,
       "XNormal3fSet",
       "5A319FAB-2807-42CF-B8F5-E45CFD49DFE1",
       &XNormalSet::c_class,
       0,
       0,
       {{"Normal", &XMath::XNormal3fTypeInfo::c_class, kBulkArray}}},
      {&XNormal3sSet::c_class,
       "XNormal3sSet",
       "EC8CEC6B-C37D-4B5E-A2C1-AB789FDF998D",
       &XNormalSet::c_class,
       0,
       0,
       {{"Normal", &XMath::XNormal3sTypeInfo::c_class, kBulkArray}}},
      {&XNormal3sSet_1uScale::c_class,
       "XNormal3sSet_1uScale",
       "E647218D-A085-4818-A920-98CBE16F26E2",
       &XNormal3sSet::c_class,
       0,
       1,
       {{"FractionalBits", kU8, kValue, nullptr, {}, {0}}}},
      {&XNormal3bSet::c_class,
       "XNormal3bSet",
       "2FD59F6D-C8BD-42BE-9BE3-B67FB1D53210",
       &XNormalSet::c_class,
       0,
       0,
       {{"Normal", &XMath::XNormal3bTypeInfo::c_class, kBulkArray}}},
      {&XNormal4fSet::c_class,
       "XNormal4fSet",
       "4D28C3EE-60A8-4761-9B0E-D1C9C6451224",
       &XNormalSet::c_class,
       0,
       0,
       {{"Normal", &XMath::XNormal4fTypeInfo::c_class, kBulkArray}}},
      {&XNormal4bSet::c_class,
       "XNormal4bSet",
       "7F368278-BF3C-4819-AD69-DB1BC3F65A7D",
       &XNormalSet::c_class,
       0,
       0,
       {{"Normal", &XMath::XNormal4bTypeInfo::c_class, kBulkArray}}},
      {&XColor4fSet::c_class,
       "XColor4fSet",
       "76FE9FF8-21EB-4EF6-97AF-8321148906A9",
       &XColorSet::c_class,
       0,
       0,
       {{"Color", &XMath::XColor4fTypeInfo::c_class, kBulkArray}}},
      {&XColor4ubSet::c_class,
       "XColor4ubSet",
       "1E96CAA0-6108-4256-9425-BB3D0075970B",
       &XColorSet::c_class,
       0,
       0,
       {{"Color", &XMath::XColor4ubTypeInfo::c_class, kBulkArray}}},
      {&XColor4444Set::c_class,
       "XColor4444Set",
       "CC1DD5A5-2B77-44AC-8839-E5A638D373E1",
       &XColorSet::c_class,
       0,
       0,
       {{"Color", &XMath::XColor4444TypeInfo::c_class, kBulkArray}}},
      {&XConstColorSet::c_class,
       "XConstColorSet",
       "BD86901B-845C-41BD-8FAF-0F352AE66A3C",
       &XColorSet::c_class,
       0,
       0,
       {{"Color", &XMath::XColor4fTypeInfo::c_class, kValue, nullptr, {}, {1, 1, 1, 1}}}},
      {&XTexCoord2fSet::c_class,
       "XTexCoord2fSet",
       "00F8A32F-30D6-4C86-B065-D3C986CF4CF0",
       &XTexCoordSet::c_class,
       0,
       0,
       {{"TexCoord", &XMath::XCoord2fTypeInfo::c_class, kBulkArray}}},
      {&XTexCoord3fSet::c_class,
       "XTexCoord3fSet",
       "E9672490-9F02-4AD9-983B-E3EE700CD7B0",
       &XTexCoordSet::c_class,
       0,
       0,
       {{"TexCoord", &XMath::XCoord3fTypeInfo::c_class, kBulkArray}}},
      {&XTexCoord2sSet::c_class,
       "XTexCoord2sSet",
       "ADAC2024-9D14-4C46-B4E8-93E0B4A15229",
       &XTexCoordSet::c_class,
       0,
       0,
       {{"TexCoord", &XMath::XCoord2sTypeInfo::c_class, kBulkArray}}},
      {&XTexCoord4sSet::c_class,
       "XTexCoord4sSet",
       "29A5FE20-0354-4C13-B490-3F6C072A9CAD",
       &XTexCoordSet::c_class,
       0,
       0,
       {{"TexCoord", &XMath::XCoord4sTypeInfo::c_class, kBulkArray}}},
      {&XMultiTexCoordSet::c_class,
       "XMultiTexCoordSet",
       "98B18C27-E7B9-42B0-B681-25C6E0A704AC",
       &XTexCoordSet::c_class,
       0,
       0,
       {{"TexCoordSets", kRef, kArray, "XTexCoordSet"}}},
      {&XWeightSet::c_class,
       "XWeightSet",
       "BE31B087-5E35-4657-A955-06A97C7E6E96",
       &XVertexDataSet::c_class,
       0,
       0,
       {{"WeightCount", kU16, kValue, nullptr, {}, {0}}, {"Weight", kF32, kArray}}},
      {&XPaletteWeightSet::c_class,
       "XPaletteWeightSet",
       "90034327-AFD5-43C2-AC26-D99120CF03CC",
       &XWeightSet::c_class,
       0,
       2,
       {{"Indices", kU8, kBulkArray}}},
  };
  // The rows are independent of each other, so a mismatch in one does not keep the others from
  // being checked.
  for (const ClassExpect& c : classes) geotest::CheckRegistration(c);
}

// Every set, filled with other values than its defaults, comes back the same
// from both archives.
TEST_F(VertexSetTest, EverySetRoundTripsThroughBothArchives) {
  // The seed moves on with each class, so the sets are not all filled from the same one.
  uint32_t seed = 1;
  // The classes come from the registry rather than from a list here, so a new set class derived
  // from XVertexDataSet is covered as soon as it is registered. An intermediate base such as
  // XCoordSet passes the filter as well.
  for (XContainerClass* pClass : geotest::AllClasses()) {
    if (!pClass->IsA(&XVertexDataSet::c_class)) continue;
    // The checks inside the helpers do not know which class is being tested; the trace adds its
    // name to their failure messages.
    SCOPED_TRACE(pClass->GetName());
    // _CreateInstance returns the primary interface, which has to be converted to an XContainer
    // before it can be held. The ZymPtr then releases the set at the end of each pass.
    ZymPtr<XContainer> set(ZymFromPrimaryInterface<XContainer>(pClass->_CreateInstance()));
    geotest::FillFields(set, seed++, 37);
    geotest::RoundTripBinary(set);
    geotest::RoundTripXml(set);
  }
}

// Takes classes from each family of sets through both archives with 70001 elements, past the 65535
// that 16 bits can count, and compares the raw bytes of the array instead of single values.
TEST_F(VertexSetTest, LargeElementArraysComeBackByteForByte) {
  // More elements than a 16-bit count holds; float values the XML
  // archive's six significant digits carry exactly, shorts and bytes of
  // every bit pattern.
  const uint32_t n = 70001;
  for (XContainerClass* pClass :
       {&XCoord3fSet::c_class, &XCoord3sSet::c_class, &XNormal3bSet::c_class, &XColor4ubSet::c_class,
        &XColor4444Set::c_class, &XTexCoord2fSet::c_class, &XPaletteWeightSet::c_class}) {
    // Names the class in the failure messages of this pass, since the same checks run for each
    // entry of the list.
    SCOPED_TRACE(pClass->GetName());
    ZymPtr<XContainer> set(ZymFromPrimaryInterface<XContainer>(pClass->_CreateInstance()));
    // The count is also passed as the seed, so the contents are the same on each run.
    geotest::FillFields(set, n, n);
    // Picks the bulk field by class family. XPaletteWeightSet is matched by identity because it
    // belongs to none of the families tested after it. Everything left over falls through to
    // "TexCoord", so a class of another family added to the list needs its own branch here.
    const char* pField = pClass == &XPaletteWeightSet::c_class ? "Indices"
                         : pClass->IsA(&XCoordSet::c_class)    ? "Coord"
                         : pClass->IsA(&XNormalSet::c_class)   ? "Normal"
                         : pClass->IsA(&XColorSet::c_class)    ? "Color"
                                                               : "TexCoord";
    const std::string bytes = geotest::ArrayBytes(set, pField);
    // Without this check a missing array would go unnoticed: zero bytes are a multiple of n, and
    // two empty strings compare equal.
    ASSERT_FALSE(bytes.empty());
    // A whole number of bytes per element shows that the count was not cut short. Held in 16 bits,
    // 70001 would become 4465, and 4465 elements of 12 bytes make 53580 bytes, which is no
    // multiple of 70001.
    ASSERT_EQ(bytes.size() % n, 0u);
    // Both round trips run before the first pass of the loop, and both results stay alive until it
    // ends.
    for (ZymPtr<XContainer> read : {geotest::RoundTripBinary(set), geotest::RoundTripXml(set)}) {
      ASSERT_TRUE(read);
      // Compared inside EXPECT_TRUE so that a mismatch reports a plain failure instead of printing
      // both byte strings, which run to hundreds of kilobytes.
      EXPECT_TRUE(geotest::ArrayBytes(read, pField) == bytes);
    }
  }
}

// The bulk arrays keep the second memory pool's tag through edits and
// reads, the other arrays the ordinary one.
TEST_F(VertexSetTest, BulkArraysStayInTheSecondPool) {
  // Coord and Skinned have the same element type but are registered as a bulk and a transient
  // array, so a difference in memory kind must come from the field and not from the element type.
  ZymPtr<XCoord4fSet> set(ZymCreate<XCoord4fSet>());
  // Edit gives both arrays elements before their memory kind is asked for.
  set->GetCoord().Edit(5);
  set->GetSkinned().Edit(5);
  EXPECT_EQ(set->GetCoord().GetArray()->GetMemoryKind(), kZymMem_Mem2);
  EXPECT_EQ(set->GetSkinned().GetArray()->GetMemoryKind(), kZymMem_Default);
  ZymPtr<XPaletteWeightSet> weights(ZymCreate<XPaletteWeightSet>());
  geotest::FillFields(weights, 3, 9);
  // The set that was read has arrays of its own, allocated while reading, so this covers the
  // reader's allocation as well as the one made by Edit.
  ZymPtr<XContainer> read = geotest::RoundTripBinary(weights);
  ASSERT_TRUE(read);
  // The cast is unchecked and relies on the round trip returning an object of the class that was
  // written.
  XPaletteWeightSet* p = static_cast<XPaletteWeightSet*>(read.Get());
  EXPECT_EQ(p->GetIndices().GetArray()->GetMemoryKind(), kZymMem_Mem2);
  EXPECT_EQ(p->GetWeight().GetArray()->GetMemoryKind(), kZymMem_Default);
}

// Fills the registered Coord array and the transient Skinned array with values that do not
// overlap, then checks that just the first comes back, and that the second leaves no trace in the
// binary form.
TEST_F(VertexSetTest, SkinnedPositionsNeverReachAnArchive) {
  ZymPtr<XCoord4fSet> set(ZymCreate<XCoord4fSet>());
  XCoord4f* pCoord = set->GetCoord().Edit(2);
  pCoord[0] = {1, 2, 3, 1};
  pCoord[1] = {4, 5, 6, 1};
  XCoord4f* pSkinned = set->GetSkinned().Edit(2);
  pSkinned[0] = {7, 8, 9, 1};
  pSkinned[1] = {10, 11, 12, 1};
  for (const std::string& archive : {sgcore::WriteBinary(set), sgcore::WriteXml(set)}) {
    // The reader is chosen by the first character: XML text starts with '<', and anything else is
    // taken as binary.
    ZymPtr<XContainer> read = archive[0] == '<' ? sgcore::ReadXml(archive) : sgcore::ReadBinary(archive);
    ASSERT_TRUE(read);
    XCoord4fSet* p = static_cast<XCoord4fSet*>(read.Get());
    // The field comes back empty rather than with two zeroed elements, so code that uses skinned
    // positions has to fill them again after loading.
    EXPECT_EQ(p->GetSkinned().GetCount(), 0u);
    ASSERT_EQ(p->GetCoord().GetCount(), 2u);
    EXPECT_EQ(p->GetCoord()[1].y, 5.0f);
  }
  // The skinned floats are not in the binary archive at all.
  const std::string binary = sgcore::WriteBinary(set);
  // 7 occurs in Skinned and not in Coord, so finding its bytes would mean that the skinned array
  // was written. The length 4 must be given because 7.0f is 0x40E00000: it contains zero bytes, at
  // which a string built from the pointer alone could end.
  const float seven = 7.0f;
  EXPECT_EQ(binary.find(std::string(reinterpret_cast<const char*>(&seven), 4)), std::string::npos);
}

// Fixed-point shorts: integer / 2^FractionalBits. The expected box comes
// from the engine's bound-box helper, which the bound action uses.
TEST_F(VertexSetTest, FixedPointElementsDivideByTwoToTheFractionalBits) {
  // Each value is the element divided by 2^bits: with 8 bits, -128 / 256 = -0.5 and 1 / 256 =
  // 0.00390625. The rows include both ends of the short range and 31 bits, where 2^31 no longer
  // fits a signed 32-bit integer.
  struct Case {
    uint8_t bits;
    XVector3s element;
    XVector3 value;
  } cases[] = {
      {8, {256, 256, 256}, {1.0f, 1.0f, 1.0f}},
      {0, {256, -3, 32767}, {256.0f, -3.0f, 32767.0f}},
      {8, {-128, 64, 1}, {-0.5f, 0.25f, 0.00390625f}},
      {15, {-32768, 16384, 32767}, {-1.0f, 0.5f, 32767.0f / 32768.0f}},
      {31, {1, 0, -1}, {std::ldexp(1.0f, -31), 0.0f, -std::ldexp(1.0f, -31)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bits " << (int)c.bits);
    ZymPtr<XCoord3sSet_1uScale> coords(ZymCreate<XCoord3sSet_1uScale>());
    ZymPtr<XNormal3sSet_1uScale> normals(ZymCreate<XNormal3sSet_1uScale>());
    // The setter returns the object it was called on, so calls can be chained.
    EXPECT_EQ(coords->SetFractionalBits(c.bits), coords.Get());
    normals->SetFractionalBits(c.bits);
    // Positions and normals must decode by the same rule. Exact comparison is right here: a 16-bit
    // integer fits a float's 24-bit significand, and dividing by a power of two changes just the
    // exponent.
    for (const XVector3& v : {coords->Decode(c.element), normals->Decode(c.element)}) {
      EXPECT_EQ(v.x, c.value.x);
      EXPECT_EQ(v.y, c.value.y);
      EXPECT_EQ(v.z, c.value.z);
    }
    XBoundBox box;
    // A box around one point has equal minimum and maximum, so either corner can be compared with
    // the decoded position.
    box.MakeFrom(&c.element, 1, c.bits);
    XVector3 v = coords->Decode(c.element);
    EXPECT_EQ(box.min_x, v.x);
    EXPECT_EQ(box.max_y, v.y);
    EXPECT_EQ(box.min_z, v.z);
  }
  // The bits survive an archive.
  ZymPtr<XCoord3sSet_1uScale> coords(ZymCreate<XCoord3sSet_1uScale>());
  // With 12 bits the divisor is 4096, so 4096, -8192 and 2048 decode to 1, -2 and 0.5. Had the
  // archive lost the field, its default of 0 bits would give 4096 for x.
  coords->SetFractionalBits(12);
  coords->GetCoord().Edit(1)[0] = {4096, -8192, 2048};
  ZymPtr<XContainer> read = geotest::RoundTripBinary(coords);
  ASSERT_TRUE(read);
  XCoord3sSet_1uScale* p = static_cast<XCoord3sSet_1uScale*>(read.Get());
  XVector3 v = p->Decode(p->GetCoord()[0]);
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_EQ(v.y, -2.0f);
  EXPECT_EQ(v.z, 0.5f);
}

// Scaled shorts: integer * Scale component / 32768 per axis, w unused.
TEST_F(VertexSetTest, ScaledElementsUseTheXYZScaleOver32768) {
  // The same three results are expected for each w, even a huge one: 16384 / 32768 is one half, so
  // the scales 2, 4 and 8 give 1, 2 and 4.
  for (float w : {0.0f, 1.0f, -7.5f, 1e30f}) {
    ZymPtr<XCoord3sSet_4fScale> set(ZymCreate<XCoord3sSet_4fScale>());
    const XCoord4f scale = {2.0f, 4.0f, 8.0f, w};
    EXPECT_EQ(set->SetScale(&scale), set.Get());
    XVector3 v = set->Decode({16384, 16384, 16384});
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 4.0f);
  }
  // A negative scale decodes element by element.
  ZymPtr<XCoord3sSet_4fScale> set(ZymCreate<XCoord3sSet_4fScale>());
  const XCoord4f flip = {-0.5f, 1.0f, 1.0f, 0.0f};
  set->SetScale(&flip);
  // -32768 has no positive counterpart in 16 bits, so the sign has to change in floating point:
  // -32768 * -0.5 / 32768 = 0.5.
  EXPECT_EQ(set->Decode({-32768, 0, 0}).x, 0.5f);
  EXPECT_EQ(set->Decode({12345, 0, 0}).x, -12345.0f / 65536.0f);
  // Over a set of points, the engine's bound-box helper (which multiplies
  // the integer extremes, so it needs a positive scale) finds the extremes
  // of the decoded positions.
  const XCoord4f scale = {3.0f, 0.5f, 100.0f, 0.0f};
  set->SetScale(&scale);
  // No single point holds all the minima or all the maxima: the smallest x is in the first point,
  // the smallest y and z in the second. The box therefore has to be gathered axis by axis.
  const XVector3s points[] = {{-32768, 32767, 1}, {12345, -2, -32768}, {0, 0, 0}};
  XBoundBox box;
  box.MakeFrom(points, 3, scale);
  // The start values lie far outside the decoded range, whose largest magnitude is 100, so the
  // first point replaces them all.
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (const XVector3s& p : points) {
    XVector3 v = set->Decode(p);
    const float c[3] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::fmin(lo[k], c[k]);
      hi[k] = std::fmax(hi[k], c[k]);
    }
  }
  // Pins one decoded value to a number worked out by hand, -32768 * 3 / 32768, so that the
  // comparisons below do not rest on Decode and the helper merely agreeing with each other.
  EXPECT_EQ(set->Decode(points[0]).x, -3.0f);
  // Exact equality can be asked for because these scales have few significant bits: their products
  // with 16-bit integers fit a float without rounding, and dividing by 32768 is exact too.
  EXPECT_EQ(box.min_x, lo[0]);
  EXPECT_EQ(box.max_x, hi[0]);
  EXPECT_EQ(box.min_y, lo[1]);
  EXPECT_EQ(box.max_y, hi[1]);
  EXPECT_EQ(box.min_z, lo[2]);
  EXPECT_EQ(box.max_z, hi[2]);
}

// Checks for the plain value fields that the default is in place, that a setter stores what its
// pointer refers to, and that it returns the object.
TEST_F(VertexSetTest, ValueSettersStoreAndReturnTheObject) {
  ZymPtr<XConstColorSet> color(ZymCreate<XConstColorSet>());
  EXPECT_EQ(color->GetColor().r, 1.0f);
  EXPECT_EQ(color->GetColor().a, 1.0f);
  // Cleared beforehand, so that a changed bit seen after SetColor can only have been raised by it.
  sgcore::ClearChanged(color);
  const XColor4f red = {1.0f, 0.0f, 0.0f, 0.5f};
  EXPECT_EQ(color->SetColor(&red), color.Get());
  // Green and alpha are read because they differ from the default of 1; red is 1 before and after
  // and would show nothing.
  EXPECT_EQ(color->GetColor().g, 0.0f);
  EXPECT_EQ(color->GetColor().a, 0.5f);
  EXPECT_FALSE(sgcore::IsChanged(color)) << "setters of these classes have no other effect";

  ZymPtr<XWeightSet> weights(ZymCreate<XWeightSet>());
  EXPECT_EQ(weights->GetWeightCount(), 0u);
  EXPECT_EQ(weights->SetWeightCount(4), weights.Get());
  EXPECT_EQ(weights->GetWeightCount(), 4u);

  ZymPtr<XCoord3psSet> ps3(ZymCreate<XCoord3psSet>());
  const XVector3 origin = {1, 2, 3}, scale = {4, 5, 6};
  // Chaining works because SetOrigin returns the set under a type that still offers SetScale.
  EXPECT_EQ(ps3->SetOrigin(&origin)->SetScale(&scale), ps3.Get());
  EXPECT_EQ(ps3->GetOrigin().z, 3.0f);
  EXPECT_EQ(ps3->GetScale().x, 4.0f);
  ZymPtr<XCoord4psSet> ps4(ZymCreate<XCoord4psSet>());
  const XCoord4f origin4 = {1, 2, 3, 4};
  const XVector4f scale4 = {5, 6, 7, 8};
  ps4->SetOrigin(&origin4)->SetScale(&scale4);
  // The four-component set stores w of both values, so w is the component checked here.
  EXPECT_EQ(ps4->GetOrigin().w, 4.0f);
  EXPECT_EQ(ps4->GetScale().w, 8.0f);
}

// Follows reference counts and the count of live objects to show that the multi set shares its
// layers instead of copying them, that both archives rebuild this sharing, and that nothing is
// left over once the sets are gone.
TEST_F(VertexSetTest, TheMultiTexCoordSetHoldsItsLayersAndKeepsTheirSharing) {
  // Taken as a baseline, so the checks do not depend on how many such sets are already alive.
  const uint16_t liveLayers = XTexCoord2fSet::c_class.GetLiveCount();
  {
    ZymPtr<XMultiTexCoordSet> multi(ZymCreate<XMultiTexCoordSet>());
    ZymPtr<XTexCoord2fSet> first(ZymCreate<XTexCoord2fSet>());
    ZymPtr<XTexCoord3fSet> second(ZymCreate<XTexCoord3fSet>());
    geotest::FillFields(first, 5, 4);
    geotest::FillFields(second, 6, 4);
    multi->GetTexCoordSets().Append(first);
    multi->GetTexCoordSets().Append(second);
    // The first layer is appended again on purpose: a repeated entry is what makes lost sharing
    // visible after a round trip.
    multi->GetTexCoordSets().Append(first);
    // One reference from the local pointer and one from each of the two array entries.
    EXPECT_EQ(first->GetRefCount(), 3u);
    ZymPtr<XContainer> binary = geotest::RoundTripBinary(multi);
    ZymPtr<XContainer> xml = geotest::RoundTripXml(multi);
    ASSERT_TRUE(binary && xml);
    XMultiTexCoordSet* p = static_cast<XMultiTexCoordSet*>(binary.Get());
    ASSERT_EQ(p->GetTexCoordSets().GetCount(), 3u);
    // The same object has to stand in both places; two equal copies would fail.
    EXPECT_EQ(p->GetTexCoordSets()[0], p->GetTexCoordSets()[2]);
    // Just the two array entries hold the layer, so the reader has given up any reference it held
    // while loading.
    EXPECT_EQ(p->GetTexCoordSets()[0]->GetRefCount(), 2u);
    // One original, one in the set read from binary and one in the set read from XML. The second
    // layer is of another class and is not counted. If both archives wrote the repeated layer
    // twice, there would be five, so this also covers the sharing in the XML copy, which is not
    // looked at directly.
    EXPECT_EQ(XTexCoord2fSet::c_class.GetLiveCount(), liveLayers + 3);
  }
  // The last references went with the sets that held them.
  EXPECT_EQ(XTexCoord2fSet::c_class.GetLiveCount(), liveLayers);
}

}  // namespace
