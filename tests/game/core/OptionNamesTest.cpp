// The option texts list: owned copies in order and the growth steps of its
// array.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/OptionNames.h"

namespace {

TEST(OptionNamesTest, HoldsOwnedCopiesInOrder) {
  char text[16];
  OptionNames names(100);
  EXPECT_EQ(names.GetCount(), 0u);
  const char* const words[] = {"Off", "Low", "", "Medium", "High"};
  for (const char* w : words) {
    std::strcpy(text, w);
    names.PushBack(text);
    // The caller's buffer changes afterwards; the list keeps its copy.
    std::memset(text, 'x', sizeof(text) - 1);
    text[sizeof(text) - 1] = 0;
  }
  ASSERT_EQ(names.GetCount(), 5u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_STREQ(names[i], words[i]) << i;
  EXPECT_NE(names[0], text);
}

TEST(OptionNamesTest, ArrayGrowsByHalfItsSizeAtLeastOne) {
  OptionNames names;
  EXPECT_EQ(names.GetCapacity(), 0u);
  std::vector<uint32_t> capacities;
  for (int i = 0; i < 14; ++i) {
    uint32_t before = names.GetCapacity();
    names.PushBack(std::to_string(i).c_str());
    if (names.GetCapacity() != before) capacities.push_back(names.GetCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 3, 4, 6, 9, 13, 19}));
  for (uint32_t i = 0; i < 14; ++i) EXPECT_EQ(std::string(names[i]), std::to_string(i));
}

}  // namespace
