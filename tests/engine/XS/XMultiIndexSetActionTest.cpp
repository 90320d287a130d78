// Multi-index set conversion: duplicate and unused vertex values collapse,
// each vertex set gets its own index list (8-bit up to 255 values), the
// savings are counted and reported, and sets that do not qualify are left
// alone. A randomised check compares the result with an independent count
// of the distinct values in use.
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "SceneClassTestSupport.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexSet8.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XIndexedTriangleStripSet.h"
#include "XS/XMultiIndexSet.h"
#include "XS/XMultiIndexSetAction.h"
#include "XS/XNormal3fSet.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XWeightSet.h"
#include "engine/XBase/LogTestSupport.h"

using namespace sgtest;

namespace {

// Gives each test its own action. The savings counters are static members of the class, however,
// so a new action does not by itself isolate them.
ZymPtr<XMultiIndexSetAction> NewMultiIndexAction() {
  return ZymPtr<XMultiIndexSetAction>(
      ZymFromPrimaryInterface<XMultiIndexSetAction>(XMultiIndexSetAction::c_class._CreateInstance()));
}

// Sizes the field to the vector and overwrites every element, which is why the old contents can be
// discarded. An empty vector leaves an empty field, and the loop does not run.
template <class T>
void Fill(ZymMF<T>& field, const std::vector<T>& values) {
  T* p = field.Edit((uint32_t)values.size(), kZymEditMF_Discard);
  for (size_t i = 0; i < values.size(); ++i) p[i] = values[i];
}

// Returns a copy, so the result stays usable after the field is edited or shrunk.
template <class T>
std::vector<T> Values(const ZymMF<T>& field) {
  return std::vector<T>(field.GetData(), field.GetData() + field.GetCount());
}

ZymPtr<XIndexSet> Indices16(const std::vector<uint16_t>& indices) {
  ZymPtr<XIndexSet> set = Create<XIndexSet>();
  Fill(set->GetIndex(), indices);
  return set;
}

// The indices of a list of either width.
std::vector<uint32_t> IndexList(XIndexArray* pList) {
  // A null list and a list of any other class both come back empty, so a wrong type shows up as a
  // failed comparison with the expected indices rather than as a bad cast. Both widths are widened
  // to 32 bits so that one expected vector serves either.
  std::vector<uint32_t> out;
  if (!pList) return out;
  // Compares class descriptors for identity, so the cast is reached just for this exact class.
  if (pList->GetClass() == &XIndexSet8::c_class) {
    for (uint8_t i : Values(static_cast<XIndexSet8*>(pList)->GetIndex())) out.push_back(i);
  } else if (pList->GetClass() == &XIndexSet::c_class) {
    for (uint16_t i : Values(static_cast<XIndexSet*>(pList)->GetIndex())) out.push_back(i);
  }
  return out;
}

std::vector<XCoord3f> Coords(std::initializer_list<std::array<float, 3>> list) {
  std::vector<XCoord3f> out;
  for (const auto& v : list) out.push_back(XCoord3f{v[0], v[1], v[2]});
  return out;
}

// Compares bytes, which is stricter than float equality: 0.0 and -0.0 differ here, while two NaNs
// with the same bits match.
bool SameBits(const XCoord3f& a, const XCoord3f& b) { return std::memcmp(&a, &b, sizeof(XCoord3f)) == 0; }

class MultiIndexSetTest : public testing::Test {
 protected:
  // Runs once for the suite and names just the action's class; the geometry classes are made
  // directly in the tests.
  static void SetUpTestSuite() { StartEngine({&XMultiIndexSetAction::c_class}); }
};

TEST_F(MultiIndexSetTest, DuplicatePositionsCollapseOntoTheirFirstOccurrence) {
  const XCoord3f A = {1, 2, 3}, B = {4, 5, 6}, C = {7, 8, 9};
  ZymPtr<XCoord3fSet> coords = Create<XCoord3fSet>();
  // A is stored twice, so old positions 0 and 1 must both map to new position 0, while B moves
  // from 2 to 1 and C from 3 to 2.
  Fill(coords->GetCoord(), {A, A, B, C});
  ZymPtr<XIndexedTriangleSet> set = Create<XIndexedTriangleSet>();
  set->SetCoordSet(coords);
  // The old order reads C, B, A, A, which becomes 2, 1, 0, 0 after the collapse. Starting from the
  // last value also shows that the survivors keep their stored order and are not sorted by the
  // order of the indices.
  set->SetIndexSet(Indices16({3, 2, 1, 0}));

  ZymPtr<XMultiIndexSetAction> a = NewMultiIndexAction();
  // The total is static and carries over from earlier tests in the same process, so it is checked
  // as a difference from this starting point.
  uint32_t totalBefore = XMultiIndexSetAction::s_TotalMemorySaved;
  // Has to exist before Apply, since the messages are printed during the conversion.
  StdoutCapture output;
  EXPECT_EQ(0, a->Apply(set));
  std::string log = output.Take();

  std::vector<XCoord3f> values = Values(coords->GetCoord());
  // Fatal, because the next lines read three elements.
  ASSERT_EQ(3u, values.size());
  EXPECT_TRUE(SameBits(A, values[0]));
  EXPECT_TRUE(SameBits(B, values[1]));
  EXPECT_TRUE(SameBits(C, values[2]));
  ASSERT_NE(nullptr, set->GetIndexSet());
  // The plain index set has been replaced on the geometry by a multi-index set. The class is
  // checked before the cast below relies on it.
  ASSERT_EQ(&XMultiIndexSet::c_class, set->GetIndexSet()->GetClass());
  XMultiIndexSet* pMulti = static_cast<XMultiIndexSet*>(set->GetIndexSet());
  ASSERT_NE(nullptr, pMulti->GetPositionIndices());
  EXPECT_EQ(&XIndexSet8::c_class, pMulti->GetPositionIndices()->GetClass());
  EXPECT_EQ((std::vector<uint32_t>{2, 1, 0, 0}), IndexList(pMulti->GetPositionIndices()));
  // Vertex sets that the geometry lacks get no list at all, rather than an empty one.
  EXPECT_EQ(nullptr, pMulti->GetNormalIndices());
  EXPECT_EQ(nullptr, pMulti->GetColorIndices());
  EXPECT_EQ(nullptr, pMulti->GetTexCoordIndices());
  // One value of 12 bytes and one byte per index.
  EXPECT_EQ(16u, XMultiIndexSetAction::s_MemorySaved);
  // The total grows by exactly what this run saved: 12 bytes for the dropped position plus 4 for
  // the narrowed indices.
  EXPECT_EQ(totalBefore + 16, XMultiIndexSetAction::s_TotalMemorySaved);
  EXPECT_NE(std::string::npos, log.find("Using 8-bit Index List")) << log;
  EXPECT_NE(std::string::npos, log.find("Saved 16 bytes converting to MISets")) << log;
  EXPECT_NE(std::string::npos, log.find("Total Saved " + std::to_string(totalBefore + 16) + " bytes")) << log;
  // The action forgets the set once it is done.
  EXPECT_EQ(nullptr, a->GetGeoSet());
  EXPECT_EQ(nullptr, a->GetMultiIndexSet());
}

TEST_F(MultiIndexSetTest, EveryVertexSetGetsItsOwnList) {
  ZymPtr<XCoord3fSet> coords = Create<XCoord3fSet>();
  Fill(coords->GetCoord(), Coords({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
  ZymPtr<XNormal3fSet> normals = Create<XNormal3fSet>();
  // All four normals are equal, so one survives and every index into them becomes 0.
  Fill(normals->GetNormal(), Coords({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}));
  ZymPtr<XColor4ubSet> colors = Create<XColor4ubSet>();
  // The first and third colours match, but the fourth differs from them in alpha alone, 254
  // against 255, and must stay separate. Old positions 0, 1, 2, 3 therefore map to 0, 1, 0, 2.
  Fill(colors->GetColor(),
       {XColor4ub{255, 0, 0, 255}, XColor4ub{0, 255, 0, 255}, XColor4ub{255, 0, 0, 255}, XColor4ub{255, 0, 0, 254}});
  ZymPtr<XTexCoord2fSet> uvs = Create<XTexCoord2fSet>();
  // The second and fourth coordinates match, so old positions 0, 1, 2, 3 map to 0, 1, 2, 1.
  Fill(uvs->GetTexCoord(), {XCoord2f{0, 0}, XCoord2f{1, 0}, XCoord2f{0, 1}, XCoord2f{1, 0}});
  ZymPtr<XIndexedTriangleStripSet> set = Create<XIndexedTriangleStripSet>();
  set->SetCoordSet(coords);
  set->SetNormalSet(normals);
  set->SetColorSet(colors);
  set->SetTexCoordSet(uvs);
  // Every vertex set starts from this one list. Afterwards each has a list of the same length,
  // with the indices remapped for its own values.
  set->SetIndexSet(Indices16({0, 1, 2, 3, 2, 1}));

  ZymPtr<XMultiIndexSetAction> a = NewMultiIndexAction();
  // Keeps the action's messages out of the test output; the text is not examined here.
  StdoutCapture quiet;
  EXPECT_EQ(0, a->Apply(set));

  ASSERT_EQ(&XMultiIndexSet::c_class, set->GetIndexSet()->GetClass());
  XMultiIndexSet* pMulti = static_cast<XMultiIndexSet*>(set->GetIndexSet());
  // The positions are all distinct and in use, so their list equals the old one. The colour list
  // shows the remapping: 0, 1, 2, 3, 2, 1 becomes 0, 1, 0, 2, 0, 1.
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 2, 1}), IndexList(pMulti->GetPositionIndices()));
  EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 0, 0}), IndexList(pMulti->GetNormalIndices()));
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 0, 2, 0, 1}), IndexList(pMulti->GetColorIndices()));
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 1, 2, 1}), IndexList(pMulti->GetTexCoordIndices()));
  // The vertex sets themselves are compacted in place, so a set shared with other geometry would
  // change for that geometry too.
  EXPECT_EQ(4u, coords->GetCoord().GetCount());
  EXPECT_EQ(1u, normals->GetNormal().GetCount());
  EXPECT_EQ(3u, colors->GetColor().GetCount());
  EXPECT_EQ(3u, uvs->GetTexCoord().GetCount());
  // Four 8-bit lists of six indices; three normals, one colour and one
  // texture coordinate fewer.
  EXPECT_EQ(4u * 6 + 3 * 12 + 4 + 8, XMultiIndexSetAction::s_MemorySaved);
}

TEST_F(MultiIndexSetTest, ListsWidenAbove255Values) {
  // The two counts sit on either side of the limit: 255 values still get an 8-bit list, and 256
  // need the 16-bit one.
  for (uint32_t count : {255u, 256u}) {
    std::vector<XCoord3f> values;
    std::vector<uint16_t> indices;
    for (uint32_t i = 0; i < count; ++i) {
      // Each x is different, so nothing can merge and the width of the list is the one thing that
      // varies between the rounds.
      values.push_back(XCoord3f{(float)i, 0, 0});
      indices.push_back((uint16_t)(count - 1 - i));
    }
    ZymPtr<XCoord3fSet> coords = Create<XCoord3fSet>();
    Fill(coords->GetCoord(), values);
    ZymPtr<XIndexedTriangleSet> set = Create<XIndexedTriangleSet>();
    set->SetCoordSet(coords);
    set->SetIndexSet(Indices16(indices));
    ZymPtr<XMultiIndexSetAction> a = NewMultiIndexAction();
    StdoutCapture quiet;
    a->Apply(set);
    XIndexArray* pList = static_cast<XMultiIndexSet*>(set->GetIndexSet())->GetPositionIndices();
    EXPECT_EQ(count == 255 ? &XIndexSet8::c_class : &XIndexSet::c_class, pList->GetClass()) << count;
    // Values are numbered by first use through the old order: the reversed
    // list keeps its values and renumbers nothing.
    EXPECT_EQ(count, coords->GetCoord().GetCount());
    // Widens the 16-bit indices to the element type that IndexList returns, so the two vectors can
    // be compared.
    std::vector<uint32_t> expected(indices.begin(), indices.end());
    EXPECT_EQ(expected, IndexList(pList));
    // No value is dropped, so the saving comes from the indices alone: 255 of them shrink by one
    // byte each, while the 16-bit list saves nothing.
    EXPECT_EQ(count == 255 ? 255u : 0u, XMultiIndexSetAction::s_MemorySaved);
  }
}

TEST_F(MultiIndexSetTest, SetsThatDoNotQualifyAreLeftAlone) {
  ZymPtr<XCoord3fSet> coords = Create<XCoord3fSet>();
  // The two values are equal on purpose, and all three geometry sets share them: if any one of the
  // sets were converted, the count checked at the end would fall from 2 to 1.
  Fill(coords->GetCoord(), Coords({{0, 0, 0}, {0, 0, 0}}));
  // Weighted.
  ZymPtr<XIndexedTriangleSet> weighted = Create<XIndexedTriangleSet>();
  weighted->SetCoordSet(coords);
  // The presence of a weight set is enough to rule the geometry out; this one is left empty.
  weighted->SetWeightSet(Create<XWeightSet>());
  // Kept in a variable so that the test can later check that the very same object is still
  // attached.
  ZymPtr<XIndexSet> list = Indices16({0, 1});
  weighted->SetIndexSet(list);
  // 8-bit indices already.
  ZymPtr<XIndexedTriangleSet> narrow = Create<XIndexedTriangleSet>();
  narrow->SetCoordSet(coords);
  ZymPtr<XIndexSet8> list8 = Create<XIndexSet8>();
  Fill(list8->GetIndex(), {0, 1});
  narrow->SetIndexSet(list8);
  // No index set.
  ZymPtr<XIndexedTriangleSet> bare = Create<XIndexedTriangleSet>();
  bare->SetCoordSet(coords);

  ZymPtr<XMultiIndexSetAction> a = NewMultiIndexAction();
  StdoutCapture quiet;
  EXPECT_EQ(0, a->Apply(weighted));
  EXPECT_EQ(0, a->Apply(narrow));
  EXPECT_EQ(0, a->Apply(bare));
  // Address comparisons: an equal copy of the list would fail as well. The geometry without an
  // index set must not be given one.
  EXPECT_EQ(list.Get(), weighted->GetIndexSet());
  EXPECT_EQ(list8.Get(), narrow->GetIndexSet());
  EXPECT_EQ(nullptr, bare->GetIndexSet());
  EXPECT_EQ(2u, coords->GetCoord().GetCount());
  // A vertex set reached with no current geometry set is not touched.
  EXPECT_EQ(0, a->Apply(coords));
  // This follows three runs on other geometry with the same action, so it also shows that none of
  // those sets is still remembered as current.
  EXPECT_EQ(2u, coords->GetCoord().GetCount());
}

TEST_F(MultiIndexSetTest, NotANumberValuesKeepTheirOwnIndices) {
  // NaN compares unequal even to itself, so a search by float equality cannot find such a value
  // again, not even the entry just stored for it.
  const float nan = std::nanf("");
  const XCoord3f A = {1, 1, 1}, N = {nan, 0, 0};
  ZymPtr<XCoord3fSet> coords = Create<XCoord3fSet>();
  // The two N values have identical bits. A bytewise comparison would merge them, so the expected
  // count of three pins down comparison by float value.
  Fill(coords->GetCoord(), {A, N, N});
  ZymPtr<XIndexedTriangleSet> set = Create<XIndexedTriangleSet>();
  set->SetCoordSet(coords);
  set->SetIndexSet(Indices16({2, 1, 0}));
  ZymPtr<XMultiIndexSetAction> a = NewMultiIndexAction();
  StdoutCapture quiet;
  a->Apply(set);
  // Two NaN values never merge, and every index stays within the values.
  EXPECT_EQ(3u, coords->GetCoord().GetCount());
  // Nothing merged, so the old indices come through unchanged.
  EXPECT_EQ((std::vector<uint32_t>{2, 1, 0}),
            IndexList(static_cast<XMultiIndexSet*>(set->GetIndexSet())->GetPositionIndices()));
}

// Random sets over a small alphabet of values: every index still finds its
// value, no value is duplicated or unused, and the count matches an
// independent count of the distinct values in use.
TEST_F(MultiIndexSetTest, RandomSetsKeepEveryVertexAndLoseEveryDuplicate) {
  // A fixed seed repeats the same sequence on every run, so the round number printed with a
  // failure is enough to reproduce it.
  std::mt19937 random(12345);
  for (int round = 0; round < 50; ++round) {
    // At least one value is needed because the indices below are taken modulo this count.
    const uint32_t valueCount = 1 + random() % 40;
    // May be 0. No value is in use then, and the vertex set is expected to end up empty.
    const uint32_t indexCount = random() % 60;
    std::vector<XCoord3f> values;
    // Just x varies, over 0 to 4, so up to 40 values hold at most five distinct ones and
    // duplicates are frequent. It also means that x alone identifies a value.
    for (uint32_t i = 0; i < valueCount; ++i) values.push_back(XCoord3f{(float)(random() % 5), 0.5f, -1.0f});
    std::vector<uint16_t> indices;
    for (uint32_t i = 0; i < indexCount; ++i) indices.push_back((uint16_t)(random() % valueCount));

    std::set<float> used;
    // Collected through the indices and not from the values directly, so a value that no index
    // refers to is left out of the expected count.
    for (uint16_t i : indices) used.insert(values[i].x);

    ZymPtr<XCoord3fSet> coords = Create<XCoord3fSet>();
    Fill(coords->GetCoord(), values);
    ZymPtr<XIndexedTriangleSet> set = Create<XIndexedTriangleSet>();
    set->SetCoordSet(coords);
    set->SetIndexSet(Indices16(indices));
    ZymPtr<XMultiIndexSetAction> a = NewMultiIndexAction();
    StdoutCapture quiet;
    a->Apply(set);

    std::vector<XCoord3f> after = Values(coords->GetCoord());
    std::vector<uint32_t> list = IndexList(static_cast<XMultiIndexSet*>(set->GetIndexSet())->GetPositionIndices());
    // Together with the later check that every value is referenced, an equal count rules out
    // leftover duplicates. The size checks are fatal because the loops below index by these sizes.
    ASSERT_EQ(used.size(), after.size()) << round;
    ASSERT_EQ(indices.size(), list.size()) << round;
    std::vector<bool> referenced(after.size(), false);
    for (size_t t = 0; t < list.size(); ++t) {
      // Must come before the lookup and the write to referenced, which would otherwise run past
      // the end on a bad index.
      ASSERT_LT(list[t], after.size()) << round;
      // Follows corner t through the old index and the new one. Both must reach the same bits,
      // although the index itself may have changed.
      EXPECT_TRUE(SameBits(values[indices[t]], after[list[t]])) << round;
      referenced[list[t]] = true;
    }
    // An entry still false here is a value that was kept although no index uses it.
    for (size_t v = 0; v < after.size(); ++v) EXPECT_TRUE(referenced[v]) << round;
    // With at most five values the list is 8-bit, so each index saves one byte and each dropped
    // value 12. For 40 values reduced to 5 and 59 indices that is 35 * 12 + 59 = 479. The figure
    // covers this round alone, so the static counter must not accumulate between runs as the total
    // does.
    EXPECT_EQ((valueCount - after.size()) * 12 + indexCount, XMultiIndexSetAction::s_MemorySaved) << round;
  }
}

}  // namespace
