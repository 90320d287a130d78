#include <gtest/gtest.h>

#include "game/visuals/VisualsTestSupport.h"
#include "golf/AIStack.h"

TEST(AIStackTest, ARefusedPushIsRememberedUntilTheStackIsCleared) {
  AIStack stack;
  for (uint32_t i = 0; i < AIStack::kCapacity; ++i) ASSERT_TRUE(stack.push(i, "entry"));
  EXPECT_FALSE(stack.HasOverflowed());
  vistest::Logged([&] { EXPECT_FALSE(stack.push(999, "one too many")); });
  EXPECT_TRUE(stack.HasOverflowed());
  EXPECT_EQ(stack.size(), AIStack::kCapacity);
  EXPECT_EQ(stack.top(), AIStack::kCapacity - 1);
  stack.pop(1);
  EXPECT_TRUE(stack.HasOverflowed());
  stack.clear();
  EXPECT_FALSE(stack.HasOverflowed());
  EXPECT_TRUE(stack.empty());
}

TEST(AIStackTest, SetTakesEveryEntryAndRefusesATopIndexOutsideTheStack) {
  AIStack stack;
  uint32_t entries[AIStack::kCapacity] = {};
  entries[0] = 0x1000;
  entries[1] = 7;
  for (int32_t bad : {-2, (int32_t)AIStack::kCapacity, 1000}) EXPECT_FALSE(stack.Set(entries, bad)) << bad;
  EXPECT_TRUE(stack.empty());
  ASSERT_TRUE(stack.Set(entries, 0));
  EXPECT_EQ(stack.top(), 0x1000u);
  // The entries above the top come along, so that a restored stack writes
  // the same snapshot as the one it was taken from.
  EXPECT_EQ(stack.GetEntries()[1], 7u);
  EXPECT_EQ(stack.GetTopIndex(), 0);
}
