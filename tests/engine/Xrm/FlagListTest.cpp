// The growable flag list: a random run of appends, sets, searches, sizing
// and copies checked step by step against a std::vector<bool> model, the
// hints after each kind of operation, and the edges of the searches.
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "Xrm/FlagList.h"

namespace {

// The model's answers.
bool ModelFirst(const std::vector<bool>& m, bool value, uint32_t& index) {
  for (uint32_t i = 0; i < m.size(); ++i)
    if (m[i] == value) {
      index = i;
      return true;
    }
  index = FlagList::kNone;
  return false;
}

bool ModelNext(const std::vector<bool>& m, bool value, uint32_t& index) {
  if (index >= m.size()) return false;
  for (uint32_t i = index + 1; i < m.size(); ++i)
    if (m[i] == value) {
      index = i;
      return true;
    }
  index = FlagList::kNone;
  return false;
}

void ExpectSame(const FlagList& list, const std::vector<bool>& model, int step) {
  ASSERT_EQ(model.size(), list.GetNumFlags()) << "step " << step;
  for (uint32_t i = 0; i < model.size(); ++i) ASSERT_EQ(model[i], list.GetFlag(i)) << "step " << step << " flag " << i;
  // The hints never lie: nothing of their kind below them.
  for (uint32_t i = 0; i < model.size() && i < list.GetFirstSetHint(); ++i) ASSERT_FALSE(model[i]) << step;
  for (uint32_t i = 0; i < model.size() && i < list.GetFirstClearHint(); ++i) ASSERT_TRUE(model[i]) << step;
}

TEST(FlagList, RandomOperationsMatchAVectorOfBool) {
  for (uint32_t seed : {1u, 2u, 77u, 12345u}) {
    std::mt19937 rng(seed);
    FlagList list;
    std::vector<bool> model;
    std::vector<std::pair<FlagList, std::vector<bool>>> copies;
    for (int step = 0; step < 4000; ++step) {
      uint32_t op = rng() % 100;
      if (op < 30 || model.empty()) {
        bool v = (rng() & 1) != 0;
        ASSERT_EQ((uint32_t)model.size(), list.AddFlag(v));
        model.push_back(v);
      } else if (op < 55) {
        uint32_t i = rng() % (uint32_t)model.size();
        bool v = (rng() & 1) != 0;
        list.SetFlag(i, v);
        model[i] = v;
      } else if (op < 75) {
        bool v = (rng() & 1) != 0;
        uint32_t got = 12345, want = 0;
        bool bGot = list.FindFirstFlag(v, got);
        bool bWant = ModelFirst(model, v, want);
        ASSERT_EQ(bWant, bGot) << step;
        ASSERT_EQ(want, got) << step;
      } else if (op < 90) {
        bool v = (rng() & 1) != 0;
        uint32_t start = rng() % ((uint32_t)model.size() + 40);
        if (rng() % 10 == 0) start = FlagList::kNone;
        uint32_t got = start, want = start;
        ASSERT_EQ(ModelNext(model, v, want), list.FindNextFlag(v, got)) << step << " from " << start;
        ASSERT_EQ(want, got) << step << " from " << start;
      } else if (op < 93) {
        // Sizing: every flag takes the value.
        uint32_t n = rng() % 200;
        bool v = (rng() & 1) != 0;
        list.SetNumFlags(n, v);
        model.assign(n, v);
        if (n == 0) {
          EXPECT_EQ(0u, list.GetNumWords());
          EXPECT_EQ(0u, list.GetFirstSetHint());
          EXPECT_EQ(0u, list.GetFirstClearHint());
        } else {
          EXPECT_EQ((n - 1) / 32 + 1, list.GetNumWords());
        }
      } else if (op < 97) {
        copies.emplace_back(list, model);
      } else if (!copies.empty()) {
        // A copy kept from earlier is independent of what happened since.
        auto& [copy, copyModel] = copies[rng() % copies.size()];
        ExpectSame(copy, copyModel, step);
        list = copy;
        model = copyModel;
      }
      ExpectSame(list, model, step);
    }
  }
}

TEST(FlagList, HintsFollowAppendsSetsAndSearches) {
  FlagList list;
  EXPECT_EQ(0u, list.GetNumFlags());
  EXPECT_EQ(0u, list.GetFirstSetHint());
  EXPECT_EQ(0u, list.GetFirstClearHint());
  // An empty list answers false without touching the index.
  uint32_t index = 42;
  EXPECT_FALSE(list.FindFirstFlag(true, index));
  EXPECT_FALSE(list.FindFirstFlag(false, index));
  EXPECT_EQ(42u, index);
  EXPECT_FALSE(list.FindNextFlag(true, index));
  EXPECT_EQ(42u, index);

  // Slot use as the bitmap descriptor makes it: all taken, one freed, the
  // lowest free one found through the hint.
  for (uint32_t i = 0; i < 70; ++i) EXPECT_EQ(i, list.AddFlag(true));
  EXPECT_EQ(3u, list.GetNumWords());
  EXPECT_FALSE(list.FindFirstFlag(false, index));
  EXPECT_EQ(FlagList::kNone, index);
  EXPECT_EQ(FlagList::kNone, list.GetFirstClearHint());
  list.SetFlag(40, false);
  EXPECT_EQ(40u, list.GetFirstClearHint());
  list.SetFlag(65, false);
  EXPECT_EQ(40u, list.GetFirstClearHint());
  ASSERT_TRUE(list.FindFirstFlag(false, index));
  EXPECT_EQ(40u, index);
  list.SetFlag(40, true);
  // The stale hint moves on to the next clear flag, in the third word.
  ASSERT_TRUE(list.FindFirstFlag(false, index));
  EXPECT_EQ(65u, index);
  EXPECT_EQ(65u, list.GetFirstClearHint());
  // Appending a clear flag past a hint that found nothing makes it the hint.
  list.SetFlag(65, true);
  EXPECT_FALSE(list.FindFirstFlag(false, index));
  EXPECT_EQ(70u, list.AddFlag(false));
  EXPECT_EQ(70u, list.GetFirstClearHint());
  ASSERT_TRUE(list.FindFirstFlag(false, index));
  EXPECT_EQ(70u, index);

  // Bits past the count never answer, even when the word holds them.
  FlagList ones;
  ones.SetNumFlags(33, true);
  EXPECT_EQ(33u, ones.GetFirstClearHint());
  index = 0;
  EXPECT_FALSE(ones.FindFirstFlag(false, index));
  EXPECT_EQ(FlagList::kNone, index);
  index = 31;
  ASSERT_TRUE(ones.FindNextFlag(true, index));
  EXPECT_EQ(32u, index);
  EXPECT_FALSE(ones.FindNextFlag(true, index));
  EXPECT_EQ(FlagList::kNone, index);
  EXPECT_EQ(33u, ones.AddFlag(false));
  EXPECT_FALSE(ones.GetFlag(33));
  ASSERT_TRUE(ones.FindFirstFlag(false, index));
  EXPECT_EQ(33u, index);
}

TEST(FlagListDeathTest, IndicesPastTheCountStop) {
  FlagList list;
  list.AddFlag(true);
  EXPECT_DEATH(list.SetFlag(1, true), "");
  EXPECT_DEATH(list.GetFlag(32), "");
}

}  // namespace
