// Arrays of counted container references: the growth schedule, resizing,
// erasing and copying.
#include <gtest/gtest.h>
#include <vector>

#include "XCtr/ZymCtrArray.h"
#include "XCtrTestSupport.h"

using namespace ctrtest;

namespace {

// SetUpTestSuite runs once, before the first test of the suite, so the engine is up before a test
// calls ZymCreate.
class ZymCtrArrayTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartEngine(); }

  // A null element reads as -1. The tests number their leaves from 0 up, so -1 cannot be mistaken
  // for a stored value.
  static std::vector<int32_t> Values(ZymCtrArray<TestLeaf>& a) {
    std::vector<int32_t> v;
    for (uint32_t i = 0; i < a.GetSize(); ++i) v.push_back(a.GetAt(i) ? a.GetAt(i)->m_nValue : -1);
    return v;
  }
};

// A push that finds the array full takes the next multiple of the growth step above the old size,
// then doubles the step. The fifth push finds step 8 and gets capacity 8; the ninth finds step 16
// and gets 16. Five reallocations take the step from 4 to 128.
TEST_F(ZymCtrArrayTest, PushBackGrowsByADoublingStep) {
  ZymCtrArray<TestLeaf> a;
  EXPECT_EQ(a.GetSize(), 0u);
  EXPECT_EQ(a.GetCapacity(), 0u);
  EXPECT_EQ(a.GetGrowthStep(), 4u);
  ZymPtr<TestLeaf> leaf(ZymCreate<TestLeaf>());
  // Capacities after each push: reallocation at sizes 1, 5, 9, 17, 33.
  std::vector<uint32_t> capacities;
  for (int i = 0; i < 33; ++i) {
    a.push_back(leaf);
    capacities.push_back(a.GetCapacity());
  }
  EXPECT_EQ(capacities[0], 4u);
  EXPECT_EQ(capacities[3], 4u);
  EXPECT_EQ(capacities[4], 8u);
  EXPECT_EQ(capacities[8], 16u);
  EXPECT_EQ(capacities[16], 32u);
  EXPECT_EQ(capacities[32], 64u);
  EXPECT_EQ(a.GetGrowthStep(), 128u);
  EXPECT_EQ(a.GetSize(), 33u);
  // One reference belongs to the local pointer and 33 to the array, since the same leaf fills
  // every slot.
  EXPECT_EQ(leaf->GetRefCount(), 34);
  a.ReleaseData();
  EXPECT_EQ(leaf->GetRefCount(), 1);
  EXPECT_EQ(a.GetCapacity(), 0u);
  EXPECT_EQ(a.GetGrowthStep(), 4u);
}

TEST_F(ZymCtrArrayTest, GrowMakesRoomAboveTheRequestedCount) {
  ZymCtrArrayBase a;
  a.Grow(0);
  EXPECT_EQ(a.GetCapacity(), 0u);
  a.Grow(1);
  EXPECT_EQ(a.GetCapacity(), 4u);
  EXPECT_EQ(a.GetGrowthStep(), 8u);
  // Growing to exactly the capacity does nothing.
  a.Grow(4);
  EXPECT_EQ(a.GetCapacity(), 4u);
  EXPECT_EQ(a.GetGrowthStep(), 8u);
  // Grow to 8 with step 8: the multiple above 8.
  a.Grow(8);
  EXPECT_EQ(a.GetCapacity(), 16u);
  EXPECT_EQ(a.GetSize(), 0u);
}

TEST_F(ZymCtrArrayTest, SetSizeReleasesDroppedElementsAndGrowsWithNulls) {
  ZymCtrArray<TestLeaf> a;
  ZymPtr<TestLeaf> leaves[3] = {ZymCreate<TestLeaf>(), ZymCreate<TestLeaf>(), ZymCreate<TestLeaf>()};
  for (int i = 0; i < 3; ++i) {
    leaves[i]->m_nValue = i;
    a.push_back(leaves[i]);
  }
  EXPECT_EQ(a.SetSize(1), 1);
  EXPECT_EQ(leaves[1]->GetRefCount(), 1);
  EXPECT_EQ(leaves[2]->GetRefCount(), 1);
  // The capacity is still 4 here, so the dropped slots come back into use and must read as null,
  // not as the old leaves.
  EXPECT_EQ(a.SetSize(3), 3);
  EXPECT_EQ(Values(a), (std::vector<int32_t>{0, -1, -1}));
  // Beyond the capacity: exactly the asked number of elements.
  a.SetSize(7);
  EXPECT_EQ(a.GetCapacity(), 7u);
  // The move to the new storage leaves the count as it was: one local reference, one in the array.
  EXPECT_EQ(leaves[0]->GetRefCount(), 2);
  EXPECT_DEATH(a.SetSize(-1), "");
  EXPECT_DEATH(a.SetSize(0x10000), "");
}

TEST_F(ZymCtrArrayTest, EraseKeepsTheOrderAndLeavesTheLastSlotsNull) {
  ZymCtrArray<TestLeaf> a;
  ZymPtr<TestLeaf> leaves[3] = {ZymCreate<TestLeaf>(), ZymCreate<TestLeaf>(), ZymCreate<TestLeaf>()};
  for (int i = 0; i < 3; ++i) {
    leaves[i]->m_nValue = i;
    a.push_back(leaves[i]);
  }
  a.Erase(a.begin() + 1, a.begin() + 2);
  EXPECT_EQ(Values(a), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(leaves[1]->GetRefCount(), 1);
  EXPECT_EQ(leaves[2]->GetRefCount(), 2);
  // Slot 2 is past the size of 2 but within the capacity of 4. It must be null, or leaf 2 would be
  // held twice after moving down to slot 1.
  EXPECT_EQ(a[2].Get(), nullptr);
  a.Erase(a.begin(), a.begin());
  EXPECT_EQ(a.GetSize(), 2u);
}

TEST_F(ZymCtrArrayTest, CopiesHoldTheirOwnReferences) {
  ZymPtr<TestLeaf> leaf(ZymCreate<TestLeaf>());
  ZymCtrArray<TestLeaf> a;
  a.push_back(leaf);
  a.push_back(leaf);
  {
    ZymCtrArray<TestLeaf> b(a);
    EXPECT_EQ(b.GetSize(), 2u);
    EXPECT_EQ(leaf->GetRefCount(), 5);
    ZymCtrArray<TestLeaf> c;
    c.push_back(ZymPtr<TestLeaf>(ZymCreate<TestLeaf>()));
    // Assignment replaces the leaf c already held. The shared leaf then counts 1 local + 2 in each
    // of three arrays = 7.
    c = b;
    EXPECT_EQ(c.GetAt(1), leaf.Get());
    EXPECT_EQ(leaf->GetRefCount(), 7);
  }
  EXPECT_EQ(leaf->GetRefCount(), 3);
}

}  // namespace
