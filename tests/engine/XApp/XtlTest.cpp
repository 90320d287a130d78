// xtl::vector growth and xtl::priority_queue order.
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "XApp/XtlPriorityQueue.h"
#include "XApp/XtlVector.h"

namespace {

TEST(XtlVector, GrowsByAtLeastHalfItsCapacity) {
  xtl::vector<uint32_t> v;
  std::vector<uint32_t> caps;
  for (uint32_t i = 0; i < 40; ++i) {
    v.push_back(i);
    // A capacity is noted only when it changes, giving one entry for each growth.
    if (caps.empty() || caps.back() != v.capacity()) caps.push_back(v.capacity());
  }
  // max(capacity + 1, capacity + capacity / 2) from 0.
  EXPECT_EQ(caps, std::vector<uint32_t>({1, 2, 3, 4, 6, 9, 13, 19, 28, 42}));
  for (uint32_t i = 0; i < 40; ++i) EXPECT_EQ(v[i], i);
}

TEST(XtlVector, InsertEraseAndCopy) {
  xtl::vector<int> v;
  for (int i = 0; i < 5; ++i) v.push_back(i);
  v.insert(v.begin() + 2, 9);
  v.erase(v.begin());
  // By now 0 1 2 3 4 has become 0 1 9 2 3 4 and then 1 9 2 3 4. The copy must keep that while v
  // goes on to lose 9 and 2.
  xtl::vector<int> copy(v);
  v.erase(v.begin() + 1, v.begin() + 3);
  EXPECT_EQ(std::vector<int>(v.begin(), v.end()), std::vector<int>({1, 3, 4}));
  EXPECT_EQ(std::vector<int>(copy.begin(), copy.end()), std::vector<int>({1, 9, 2, 3, 4}));
  // Pushing an element of the vector itself while it grows.
  xtl::vector<int> w;
  w.push_back(7);
  // w[0] refers to storage that a growing push_back replaces, so the value has to be taken before
  // the old storage goes.
  for (int i = 0; i < 10; ++i) w.push_back(w[0]);
  EXPECT_EQ(std::count(w.begin(), w.end(), 7), 11);
}

// Only m_key is compared; m_order records the arrival, which makes the order of equal keys
// visible.
struct Keyed {
  uint32_t m_key;
  uint32_t m_order;
  bool operator<(const Keyed& o) const { return m_key < o.m_key; }
};

TEST(XtlPriorityQueue, LeastFirstAndEqualElementsInArrivalOrder) {
  // Against a stable sort of everything pushed, with pops interleaved.
  std::mt19937 rng(7);
  xtl::priority_queue<Keyed> q;
  std::vector<Keyed> model;
  uint32_t order = 0;
  for (int round = 0; round < 2000; ++round) {
    // About two rounds in three push, so the queue grows, and twenty possible keys give plenty of
    // ties.
    if (rng() % 3 != 0 || model.empty()) {
      Keyed k{(uint32_t)(rng() % 20), order++};
      q.push(k);
      model.push_back(k);
      std::stable_sort(model.begin(), model.end());
    } else {
      ASSERT_EQ(q.top().m_key, model.front().m_key);
      ASSERT_EQ(q.top().m_order, model.front().m_order);
      q.pop();
      model.erase(model.begin());
    }
    ASSERT_EQ(q.size(), model.size());
  }
  uint32_t i = 0;
  // Iterating over what is left must follow the sorted order too, without popping.
  for (const Keyed& k : q) EXPECT_EQ(k.m_order, model[i++].m_order);
}

}  // namespace
