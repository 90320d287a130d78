// The index arrays and primitive sets: their registration and field lists,
// archive round trips (large index arrays byte for byte), the run-time
// handle that never reaches an archive, the vertex and index ranges that
// lists, strips and fans use, and the references of the multi-index set.
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "GeometryTestSupport.h"
#include "SceneCoreTestSupport.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexSet8.h"
#include "XS/XIndexedLineSet.h"
#include "XS/XIndexedLineStripSet.h"
#include "XS/XIndexedPointSet.h"
#include "XS/XIndexedQuadSet.h"
#include "XS/XIndexedTriangleFanSet.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XIndexedTriangleStripSet.h"
#include "XS/XLineSet.h"
#include "XS/XLineStripSet.h"
#include "XS/XMultiIndexSet.h"
#include "XS/XPS2SkinnedTriSet.h"
#include "XS/XPS2SkinnedTriStripSet.h"
#include "XS/XPointSet.h"
#include "XS/XQuadSet.h"
#include "XS/XTriangleFanSet.h"
#include "XS/XTriangleSet.h"
#include "XS/XTriangleStripSet.h"

using geotest::ClassExpect;

namespace {

using geotest::kArray;
using geotest::kBulkArray;
using geotest::kRef;
using geotest::kTransientValue;
using geotest::kU16;
using geotest::kU32;
using geotest::kU8;
using geotest::kValue;

// Fixture whose tests share one engine start for the whole suite. The objects under test are
// created inside each test, so lengths, counts and handles set in one do not carry over to
// another.
class PrimitiveSetTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { geotest::StartGeometryEngine(); }

  // Sizes the array to the list through Edit, then writes the values in order through the returned
  // pointer. An empty list asks for zero elements, which the mismatch cases rely on.
  static void SetLengths(ZymMF<uint16_t>& lengths, std::initializer_list<uint16_t> values) {
    uint16_t* p = lengths.Edit((uint32_t)values.size());
    for (uint16_t v : values) *p++ = v;
  }
};

// Builds one expected record per class and has CheckRegistration compare it with the live class
// object. A change to the name, GUID, base or own fields of a listed class must be mirrored in
// this table.
TEST_F(PrimitiveSetTest, RegistryMatchesTheClassTable) {
  // The number passed as first follows what the bases declare: 0 for XIndexArray, 1 for the
  // classes derived from it, since it has a single field, then 9 directly under XGeoSet and 10
  // under XIndexedGeoSet.
  auto noFields = [](XContainerClass* c, const char* name, const char* guid, XContainerClass* base, uint32_t first) {
    return ClassExpect{c, name, guid, base, 0, first, {}};
  };
  // Same record as noFields, plus one 16-bit array field per name, kept in the order given;
  // XPS2SkinnedTriStripSet, for instance, lists BoneIndices before StripLength.
  auto lengths = [](XContainerClass* c, const char* name, const char* guid, XContainerClass* base, uint32_t first,
                    std::vector<const char*> fields) {
    ClassExpect e{c, name, guid, base, 0, first, {}};
    for (const char* f : fields) e.m_fields.push_back({f, kU16, kArray});
    return e;
  };
  const ClassExpect classes[] = {
      {&XIndexArray::c_class,
       "XIndexArray",
       "4F350A17-ED9F-4048-A5A2-7D1B9DBC594A",
       &XContainer::c_class,
       0,
       0,
       {{"IndexAPIHandle", kU32, kTransientValue, nullptr, {}, {0}}}},
      {&XIndexSet::c_class,
       "XIndexSet",
       "3980830B-1963-43FA-B753-116C5DA74C16",
       &XIndexArray::c_class,
       0,
       1,
       {{"Index", kU16, kBulkArray}}},
      {&XIndexSet8::c_class,
       "XIndexSet8",
       "2AFBF81A-E13E-4920-8FA6-B813E68835A3",
       &XIndexArray::c_class,
       0,
       1,
       {{"Index", kU8, kBulkArray}}},
      {&XMultiIndexSet::c_class,
       "XMultiIndexSet",
       "5834DADC-96BB-427B-96A4-60B1E8B3F253",
       &XIndexArray::c_class,
       0,
       1,
       {{"PositionIndices", kRef, kValue, "XIndexArray"},
        {"NormalIndices", kRef, kValue, "XIndexArray"},
        {"ColorIndices", kRef, kValue, "XIndexArray"},
        {"TexCoordIndices", kRef, kValue, "XIndexArray"}}},
      noFields(&XPointSet::c_class, "XPointSet", "D1FF9EFB-D05E-4710-B4F1-39AFFD15FC73", &XGeoSet::c_class, 9),
      noFields(&XLineSet::c_class, "XLineSet", "28FE2F58-C1BB-411F-96E4-D3D7BA186FC5", &XGeoSet::c_class, 9),
      noFields(&XTriangleSet::c_class, "XTriangleSet", "E56F2656-B077-43E6-AB05-EA9FE008A0C0", &XGeoSet::c_class, 9),
      noFields(&XQuadSet::c_class, "XQuadSet", "A775C61B-1556-4A21-9438-F4C0FA234A99", &XGeoSet::c_class, 9),
      lengths(&XLineStripSet::c_class, "XLineStripSet", "84D636BA-7F2C-4D6A-96E0-CE32AB3EC8E6", &XGeoSet::c_class, 9,
              {"StripLength"}),
      lengths(&XTriangleStripSet::c_class, "XTriangleStripSet", "D4F0041D-DF34-41C3-A7CD-11638993247B",
              &XGeoSet::c_class, 9, {"StripLength"}),
      lengths(&XTriangleFanSet::c_class, "XTriangleFanSet", "F2407411-DF9B-4CA1-B135-F0687DA85E81", &XGeoSet::c_class,
              9, {"FanLength"}),
      lengths(&XPS2SkinnedTriSet::c_class, "XPS2SkinnedTriSet", "95A04FB1-70A6-490D-85AF-AA27423CD3D6",
              &XGeoSet::c_class, 9, {"BoneIndices"}),
      lengths(&XPS2SkinnedTriStripSet::c_class, "XPS2SkinnedTriStripSet", "A6A362C1-8683-45BD-AF76-1C73501F6CE5",
              &XGeoSet::c_class, 9, {"BoneIndices", "StripLength"}),
      noFields(&XIndexedPointSet::c_class, "XIndexedPointSet", "1B25041E-C557-42B7-A4CA-5FC07DD35DDC",
               &XIndexedGeoSet::c_class, 10),
      noFields(&XIndexedLineSet::c_class, "XIndexedLineSet", "9CAEDA2D-4FC6-4102-917B-977A8AD8EBC2",
               &XIndexedGeoSet::c_class, 10),
      noFields(&XIndexedTriangleSet::c_class, "XIndexedTriangleSet", "99504FA1-C2D2-4E88-972C-38194B782488",
               &XIndexedGeoSet::c_class, 10),
      noFields(&XIndexedQuadSet::c_class, "XIndexedQuadSet", "3C4A9FAF-2AF3-487C-AC37-38436180A595",
               &XIndexedGeoSet::c_class, 10),
      lengths(&XIndexedLineStripSet::c_class, "XIndexedLineStripSet", "F0EE677B-511C-4502-83EC-813BBD139CEC",
              &XIndexedGeoSet::c_class, 10, {"StripLength"}),
      lengths(&XIndexedTriangleStripSet::c_class, "XIndexedTriangleStripSet", "F9EA3152-F471-4189-9AA5-3E374C0355CD",
              &XIndexedGeoSet::c_class, 10, {"StripLength"}),
      lengths(&XIndexedTriangleFanSet::c_class, "XIndexedTriangleFanSet", "D7697586-71C9-4A44-9167-166631AC7B92",
              &XIndexedGeoSet::c_class, 10, {"FanLength"}),
  };
  for (const ClassExpect& c : classes) geotest::CheckRegistration(c);
}

TEST_F(PrimitiveSetTest, EveryIndexArrayAndPrimitiveSetRoundTripsThroughBothArchives) {
  uint32_t seed = 100;
  for (XContainerClass* pClass : geotest::AllClasses()) {
    // Walking the class list and filtering by base means that a newly listed index array or
    // primitive set is covered without touching this test.
    if (!pClass->IsA(&XIndexArray::c_class) && !pClass->IsA(&XGeoSet::c_class)) continue;
    SCOPED_TRACE(pClass->GetName());
    ZymPtr<XContainer> set(ZymFromPrimaryInterface<XContainer>(pClass->_CreateInstance()));
    // The seed moves on with each class, so no two classes are filled from the same seed.
    geotest::FillFields(set, seed++, 23);
    geotest::RoundTripBinary(set);
    geotest::RoundTripXml(set);
  }
}

TEST_F(PrimitiveSetTest, LargeIndexArraysComeBackByteForByte) {
  // The count is above 65535, so a 16-bit element count could not hold it, and it is odd, so the
  // data of either element width does not end on a four-byte boundary: 100003 and 200006 bytes
  // both leave a remainder.
  const uint32_t n = 100003;
  for (XContainerClass* pClass : {&XIndexSet::c_class, &XIndexSet8::c_class, &XTriangleStripSet::c_class}) {
    SCOPED_TRACE(pClass->GetName());
    ZymPtr<XContainer> set(ZymFromPrimaryInterface<XContainer>(pClass->_CreateInstance()));
    geotest::FillFields(set, 9, n);
    // The strip set keeps its 16-bit lengths in an ordinary array field, while both index sets use
    // a bulk array called Index, so the two kinds of array storage are both exercised.
    const char* pField = pClass == &XTriangleStripSet::c_class ? "StripLength" : "Index";
    const std::string bytes = geotest::ArrayBytes(set, pField);
    // The byte count must be a whole number of elements, such as 200006 = 2 * 100003 for 16-bit
    // values. Zero would also pass this check, hence the separate test for emptiness.
    ASSERT_EQ(bytes.size() % n, 0u);
    ASSERT_FALSE(bytes.empty());
    for (ZymPtr<XContainer> read : {geotest::RoundTripBinary(set), geotest::RoundTripXml(set)}) {
      ASSERT_TRUE(read);
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing both arrays, each at least
      // 100003 bytes long.
      EXPECT_TRUE(geotest::ArrayBytes(read, pField) == bytes);
    }
  }
}

TEST_F(PrimitiveSetTest, TheIndexBufferHandleNeverReachesAnArchive) {
  ZymPtr<XIndexSet> set(ZymCreate<XIndexSet>());
  EXPECT_EQ(set->GetIndexAPIHandle(), 0u);
  // The setter returns the object itself, which is what lets calls be chained. The value must be
  // nonzero, or the later checks for 0 after reading could not tell a dropped handle from a stored
  // one.
  EXPECT_EQ(set->SetIndexAPIHandle(0x5EAF00D), set.Get());
  // Edit(3) gives the array three elements and only the last is written. Finding it again after
  // reading shows that ordinary data survives while the handle does not.
  set->GetIndex().Edit(3)[2] = 0xBEEF;
  for (const std::string& archive : {sgcore::WriteBinary(set), sgcore::WriteXml(set)}) {
    // One loop serves both formats: an archive whose first character is '<' goes to the XML
    // reader, the other to the binary reader.
    ZymPtr<XContainer> read = archive[0] == '<' ? sgcore::ReadXml(archive) : sgcore::ReadBinary(archive);
    ASSERT_TRUE(read);
    XIndexSet* p = static_cast<XIndexSet*>(read.Get());
    EXPECT_EQ(p->GetIndexAPIHandle(), 0u);
    ASSERT_EQ(p->GetIndex().GetCount(), 3u);
    EXPECT_EQ(p->GetIndex()[2], 0xBEEF);
  }
  const std::string binary = sgcore::WriteBinary(set);
  const uint32_t handle = 0x5EAF00D;
  // A reader that ignored a stored handle would also give 0 above, so the raw archive is searched
  // for the handle's four bytes in the host's byte order.
  EXPECT_EQ(binary.find(std::string(reinterpret_cast<const char*>(&handle), 4)), std::string::npos);
}

// Lists use PrimitiveCount, 2 * or 3 * PrimitiveCount consecutive vertices
// (indices) from the first, counted without overflow.
TEST_F(PrimitiveSetTest, ListsUseOneTwoOrThreeElementsPerPrimitive) {
  // The largest count is the overflow case: 3 * 4294967295 = 12884901885 needs more than 32 bits,
  // so a product formed in 32 bits would come back too small.
  const uint32_t counts[] = {0, 1, 2, 1000, std::numeric_limits<uint32_t>::max()};
  for (uint32_t p : counts) {
    SCOPED_TRACE(p);
    ZymPtr<XPointSet> points(ZymCreate<XPointSet>());
    ZymPtr<XLineSet> lines(ZymCreate<XLineSet>());
    ZymPtr<XTriangleSet> triangles(ZymCreate<XTriangleSet>());
    ZymPtr<XIndexedPointSet> ipoints(ZymCreate<XIndexedPointSet>());
    ZymPtr<XIndexedLineSet> ilines(ZymCreate<XIndexedLineSet>());
    ZymPtr<XIndexedTriangleSet> itriangles(ZymCreate<XIndexedTriangleSet>());
    // The explicit XGeoSet* list turns six different smart pointer types into one base pointer
    // type, so a single loop can set the count and check that the setter returns its object.
    for (XGeoSet* g : std::initializer_list<XGeoSet*>{points, lines, triangles, ipoints, ilines, itriangles})
      EXPECT_EQ(g->SetPrimitiveCount(p), g);
    EXPECT_EQ(points->GetVertexCount(), (uint64_t)p);
    // The cast comes before the multiplication so that the expected value is itself computed in 64
    // bits.
    EXPECT_EQ(lines->GetVertexCount(), 2 * (uint64_t)p);
    EXPECT_EQ(triangles->GetVertexCount(), 3 * (uint64_t)p);
    EXPECT_EQ(ipoints->GetIndexCount(), (uint64_t)p);
    EXPECT_EQ(ilines->GetIndexCount(), 2 * (uint64_t)p);
    EXPECT_EQ(itriangles->GetIndexCount(), 3 * (uint64_t)p);
  }
}

// Strip i starts right after strip i - 1: lengths (4, 3) use vertices 0-3
// and 4-6; indexed lengths (5, 4) use indices 0-4 and 5-8.
TEST_F(PrimitiveSetTest, StripsAndFansTakeConsecutiveRuns) {
  // The start is 64 bits wide because it is the sum of all earlier lengths, while the count of a
  // single run comes from one 16-bit length.
  struct Range {
    uint64_t first;
    uint32_t count;
  };
  // Collects runs from index 0 until the getter returns false. The getter is passed as a member
  // pointer because strips and fans name it differently. The loop has no other limit, so a getter
  // that never refused an index would hang the test.
  auto ranges = [](auto* set, auto getRange) {
    std::vector<Range> out;
    Range r = {};
    for (uint32_t i = 0; (set->*getRange)(i, &r.first, &r.count); ++i) out.push_back(r);
    return out;
  };
  // Sizes are compared first, which catches a missing or extra run and keeps the index valid for
  // both vectors in the loop below.
  auto same = [](const std::vector<Range>& a, std::vector<Range> b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].first != b[i].first || a[i].count != b[i].count) return false;
    return true;
  };

  ZymPtr<XTriangleStripSet> strips(ZymCreate<XTriangleStripSet>());
  SetLengths(strips->GetStripLength(), {4, 3});
  // PrimitiveCount is set separately from the lengths; the set does not derive one from the other,
  // and IsStripCountValid checks that they agree.
  strips->SetPrimitiveCount(2);
  EXPECT_TRUE(strips->IsStripCountValid());
  EXPECT_EQ(strips->GetVertexCount(), 7u);
  // The first strip starts at 0 and the second at 0 + 4 = 4, and the two lengths add up to the
  // vertex count of 7.
  EXPECT_TRUE(same(ranges(strips.Get(), &XTriangleStripSet::GetStripRange), {{0, 4}, {4, 3}}));

  ZymPtr<XIndexedTriangleStripSet> istrips(ZymCreate<XIndexedTriangleStripSet>());
  SetLengths(istrips->GetStripLength(), {5, 4});
  istrips->SetPrimitiveCount(2);
  EXPECT_TRUE(istrips->IsStripCountValid());
  EXPECT_EQ(istrips->GetIndexCount(), 9u);
  EXPECT_TRUE(same(ranges(istrips.Get(), &XIndexedTriangleStripSet::GetStripRange), {{0, 5}, {5, 4}}));

  ZymPtr<XLineStripSet> lineStrips(ZymCreate<XLineStripSet>());
  // Covers the largest 16-bit length and an empty strip. The total is 2 + 65535 + 0 + 7 = 65544,
  // more than 16 bits can hold. The empty strip still takes an index of its own, and since it uses
  // no vertices, the strip after it starts at the same vertex, 65537.
  SetLengths(lineStrips->GetStripLength(), {2, 65535, 0, 7});
  lineStrips->SetPrimitiveCount(4);
  EXPECT_EQ(lineStrips->GetVertexCount(), 65544u);
  EXPECT_TRUE(
      same(ranges(lineStrips.Get(), &XLineStripSet::GetStripRange), {{0, 2}, {2, 65535}, {65537, 0}, {65537, 7}}));

  ZymPtr<XIndexedLineStripSet> ilineStrips(ZymCreate<XIndexedLineStripSet>());
  SetLengths(ilineStrips->GetStripLength(), {3});
  ilineStrips->SetPrimitiveCount(1);
  EXPECT_EQ(ilineStrips->GetIndexCount(), 3u);
  EXPECT_TRUE(same(ranges(ilineStrips.Get(), &XIndexedLineStripSet::GetStripRange), {{0, 3}}));

  ZymPtr<XTriangleFanSet> fans(ZymCreate<XTriangleFanSet>());
  // Fans follow the same rule as strips: the starts are 0, 6 and 6 + 3 = 9, and the total is 14.
  SetLengths(fans->GetFanLength(), {6, 3, 5});
  fans->SetPrimitiveCount(3);
  EXPECT_TRUE(fans->IsFanCountValid());
  EXPECT_EQ(fans->GetVertexCount(), 14u);
  EXPECT_TRUE(same(ranges(fans.Get(), &XTriangleFanSet::GetFanRange), {{0, 6}, {6, 3}, {9, 5}}));

  ZymPtr<XIndexedTriangleFanSet> ifans(ZymCreate<XIndexedTriangleFanSet>());
  SetLengths(ifans->GetFanLength(), {4, 4});
  ifans->SetPrimitiveCount(2);
  EXPECT_EQ(ifans->GetIndexCount(), 8u);
  EXPECT_TRUE(same(ranges(ifans.Get(), &XIndexedTriangleFanSet::GetFanRange), {{0, 4}, {4, 4}}));

  // No lengths: no runs, nothing used.
  ZymPtr<XTriangleStripSet> empty(ZymCreate<XTriangleStripSet>());
  // A new set counts as valid because it has zero lengths and its PrimitiveCount starts at zero as
  // well.
  EXPECT_TRUE(empty->IsStripCountValid());
  EXPECT_EQ(empty->GetVertexCount(), 0u);
  EXPECT_TRUE(ranges(empty.Get(), &XTriangleStripSet::GetStripRange).empty());
}

// The number of lengths must equal PrimitiveCount; the sets tell when it
// does not, whichever way it is broken.
TEST_F(PrimitiveSetTest, AStripCountThatDiffersFromThePrimitiveCountIsReported) {
  // One row per way the two numbers can relate: equal, more lengths than primitives, fewer
  // lengths, no lengths with one primitive, and one length with no primitives. Only the number of
  // lengths matters here, not their values.
  struct Case {
    std::initializer_list<uint16_t> lengths;
    uint32_t primitives;
    bool valid;
  } cases[] = {{{4, 3}, 2, true}, {{4, 3}, 1, false}, {{4, 3}, 3, false}, {{}, 1, false}, {{1}, 0, false}};
  for (const Case& c : cases) {
    // All six run-based sets are made anew for each row, so nothing from the previous row can
    // affect the result.
    ZymPtr<XIndexedTriangleStripSet> istrips(ZymCreate<XIndexedTriangleStripSet>());
    ZymPtr<XTriangleStripSet> strips(ZymCreate<XTriangleStripSet>());
    ZymPtr<XLineStripSet> lineStrips(ZymCreate<XLineStripSet>());
    ZymPtr<XIndexedLineStripSet> ilineStrips(ZymCreate<XIndexedLineStripSet>());
    ZymPtr<XTriangleFanSet> fans(ZymCreate<XTriangleFanSet>());
    ZymPtr<XIndexedTriangleFanSet> ifans(ZymCreate<XIndexedTriangleFanSet>());
    SetLengths(istrips->GetStripLength(), c.lengths);
    SetLengths(strips->GetStripLength(), c.lengths);
    SetLengths(lineStrips->GetStripLength(), c.lengths);
    SetLengths(ilineStrips->GetStripLength(), c.lengths);
    SetLengths(fans->GetFanLength(), c.lengths);
    SetLengths(ifans->GetFanLength(), c.lengths);
    // The count is set after the lengths, and a mismatch is accepted here without complaint; it
    // shows only when the validity check is asked.
    for (XGeoSet* g : std::initializer_list<XGeoSet*>{istrips, strips, lineStrips, ilineStrips, fans, ifans})
      g->SetPrimitiveCount(c.primitives);
    EXPECT_EQ(istrips->IsStripCountValid(), c.valid);
    EXPECT_EQ(strips->IsStripCountValid(), c.valid);
    EXPECT_EQ(lineStrips->IsStripCountValid(), c.valid);
    EXPECT_EQ(ilineStrips->IsStripCountValid(), c.valid);
    EXPECT_EQ(fans->IsFanCountValid(), c.valid);
    EXPECT_EQ(ifans->IsFanCountValid(), c.valid);
  }
}

// The sets read from an archive keep their lengths and counts.
TEST_F(PrimitiveSetTest, RunsSurviveAnArchive) {
  ZymPtr<XIndexedTriangleStripSet> set(ZymCreate<XIndexedTriangleStripSet>());
  SetLengths(set->GetStripLength(), {5, 4});
  set->SetPrimitiveCount(2);
  ZymPtr<XIndexSet> indices(ZymCreate<XIndexSet>());
  // Nine indices match the strip lengths, 5 + 4. They run downwards from 8 to 0, so that apart
  // from the middle one no value equals its position, and reading the wrong element shows.
  uint16_t* p = indices->GetIndex().Edit(9);
  for (uint16_t i = 0; i < 9; ++i) p[i] = (uint16_t)(8 - i);
  set->SetIndexSet(indices);
  ZymPtr<XContainer> read = geotest::RoundTripBinary(set);
  ASSERT_TRUE(read);
  XIndexedTriangleStripSet* q = static_cast<XIndexedTriangleStripSet*>(read.Get());
  EXPECT_TRUE(q->IsStripCountValid());
  uint64_t first = 0;
  uint32_t count = 0;
  // Strip 1 is queried because its start depends on the length of strip 0, so both lengths must
  // have survived for the answer to be 5 and 4.
  ASSERT_TRUE(q->GetStripRange(1, &first, &count));
  EXPECT_EQ(first, 5u);
  EXPECT_EQ(count, 4u);
  ASSERT_NE(q->GetIndexSet(), nullptr);
  // The getter returns the base type, so the class is confirmed first; the cast to XIndexSet below
  // is valid only if it holds.
  ASSERT_TRUE(q->GetIndexSet()->GetClass()->IsA(&XIndexSet::c_class));
  // Position 5 was filled with 8 - 5 = 3, so this reaches the first index of the second strip
  // through the range just read.
  EXPECT_EQ(static_cast<XIndexSet*>(q->GetIndexSet())->GetIndex()[first], 3);
}

TEST_F(PrimitiveSetTest, TheMultiIndexSetHoldsOneReferencePerComponent) {
  // Taken before any index set is created, so the check at the end compares against whatever was
  // already alive. The inner block makes every smart pointer release its object before that check.
  const uint16_t live = XIndexSet::c_class.GetLiveCount();
  {
    ZymPtr<XMultiIndexSet> multi(ZymCreate<XMultiIndexSet>());
    ZymPtr<XIndexSet> positions(ZymCreate<XIndexSet>());
    ZymPtr<XIndexSet> shared(ZymCreate<XIndexSet>());
    ZymPtr<XIndexSet8> colors(ZymCreate<XIndexSet8>());
    geotest::FillFields(positions, 1, 6);
    geotest::FillFields(shared, 2, 6);
    geotest::FillFields(colors, 3, 6);
    EXPECT_EQ(multi->SetPositionIndices(positions), multi.Get());
    // Each setter returns the multi-index set, which allows the chain. The same array is
    // deliberately placed in two fields, to test reference counting here and object identity in
    // the archives below.
    multi->SetNormalIndices(shared)->SetTexCoordIndices(shared)->SetColorIndices(colors);
    // Three holders: the local pointer, the normal field and the texture coordinate field.
    EXPECT_EQ(shared->GetRefCount(), 3u);
    // Setting the array a field already holds keeps its count.
    multi->SetNormalIndices(shared);
    EXPECT_EQ(shared->GetRefCount(), 3u);
    for (ZymPtr<XContainer> read : {geotest::RoundTripBinary(multi), geotest::RoundTripXml(multi)}) {
      ASSERT_TRUE(read);
      XMultiIndexSet* p = static_cast<XMultiIndexSet*>(read.Get());
      // An array shared by two fields must come back as one object and not as two equal copies,
      // while the position array must remain a separate object.
      EXPECT_EQ(p->GetNormalIndices(), p->GetTexCoordIndices());
      EXPECT_NE(p->GetNormalIndices(), p->GetPositionIndices());
      // The cast gives both sides the same pointer type for the comparison. The 8-bit class has to
      // survive, although the field is declared with the base type XIndexArray.
      EXPECT_EQ(p->GetColorIndices()->GetClass(), static_cast<ZymClass*>(&XIndexSet8::c_class));
    }
    multi->SetTexCoordIndices(nullptr);
    // Clearing one field gives up just its own reference; the local pointer and the normal field
    // remain.
    EXPECT_EQ(shared->GetRefCount(), 2u);
    EXPECT_EQ(multi->GetTexCoordIndices(), nullptr);
  }
  // This also covers the copies read from both archives: an unreleased reference to any XIndexSet
  // would leave the live count higher than at the start.
  EXPECT_EQ(XIndexSet::c_class.GetLiveCount(), live);
}

// The primitive sets answer the transparency class of their flags.
TEST_F(PrimitiveSetTest, PrimitiveSetsReportTheTransparencyOfTheirFlags) {
  for (XContainerClass* pClass : geotest::AllClasses()) {
    if (!pClass->IsA(&XGeoSet::c_class)) continue;
    SCOPED_TRACE(pClass->GetName());
    ZymPtr<XContainer> set(ZymFromPrimaryInterface<XContainer>(pClass->_CreateInstance()));
    // The filter above admits only classes derived from XGeoSet, which makes the downcasts here
    // and below valid.
    XGeometry* g = static_cast<XGeometry*>(set.Get());
    // A new set, with its flags untouched, reports opaque, so the cut-out result below must come
    // from the flags.
    EXPECT_EQ(g->GetTransparencyMode(), kTransparencyModeOpaque);
    // Sets every bit except the lowest two.
    static_cast<XGeoSet*>(g)->SetFlags(0xFFFFFFFC);
    EXPECT_EQ(g->GetTransparencyMode(), kTransparencyModeCutOut);
  }
}

}  // namespace
