#include <gtest/gtest.h>

#include "ai/AIStack.h"

TEST(AIStackTest, PushPopTopAndDepthFromTheTop) {
  AIStack stack;
  EXPECT_TRUE(stack.empty());
  EXPECT_EQ(stack.top(), 0xFFFFFFFFu);
  ASSERT_TRUE(stack.push(7, "node"));
  ASSERT_TRUE(stack.push(0x3000, "walk"));
  EXPECT_EQ(stack.size(), 2u);
  EXPECT_EQ(stack.top(), 0x3000u);
  EXPECT_EQ(stack.top(-1), 7u);
  EXPECT_EQ(stack.top(-2), 0xFFFFFFFFu);
  stack.pop(5);
  EXPECT_TRUE(stack.empty());
  EXPECT_EQ(stack.GetTopIndex(), -1);
}

TEST(AIStackTest, APushBeyondTheBoundIsRefusedAndRemembered) {
  AIStack stack;
  for (uint32_t i = 0; i < AIStack::kMaxEntries; ++i) ASSERT_TRUE(stack.push(i, "entry"));
  EXPECT_FALSE(stack.HasOverflowed());
  EXPECT_FALSE(stack.push(999, "one too many"));
  EXPECT_TRUE(stack.HasOverflowed());
  EXPECT_EQ(stack.size(), AIStack::kMaxEntries);
  EXPECT_EQ(stack.top(), AIStack::kMaxEntries - 1);
  stack.clear();
  EXPECT_FALSE(stack.HasOverflowed());
  EXPECT_TRUE(stack.empty());
}

TEST(AIStackTest, SetRefusesATopIndexOutsideTheStack) {
  AIStack stack;
  uint32_t entries[AIStack::kMaxEntries] = {};
  entries[0] = 0x1000;
  for (int32_t bad : {-2, (int32_t)AIStack::kMaxEntries, 1000}) EXPECT_FALSE(stack.Set(entries, bad)) << bad;
  EXPECT_TRUE(stack.empty());
  ASSERT_TRUE(stack.Set(entries, 0));
  EXPECT_EQ(stack.top(), 0x1000u);
}
