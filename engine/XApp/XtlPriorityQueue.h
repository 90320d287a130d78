// xtl::priority_queue: a vector kept sorted by T's operator<, the least
// element at the front. An element is inserted after every element equal to
// it (binary search for the upper bound), so equal elements leave in the
// order they arrived. The order of stored elements is fixed when they are
// inserted and never re-evaluated.
//
// Taking the front only moves a start index; the consumed head is dropped
// when it outgrows the live part, so a queue that is drained and refilled
// every frame does not move its elements on every removal.
#pragma once

#include "XApp/XtlVector.h"

namespace xtl {

template <class T>
class priority_queue {
 public:
  typedef const T* const_iterator;

  bool empty() const { return m_nHead == m_Items.size(); }
  uint32_t size() const { return m_Items.size() - m_nHead; }
  // The least element.
  const T& top() const { return m_Items[m_nHead]; }
  const T& front() const { return m_Items[m_nHead]; }
  const_iterator begin() const { return m_Items.begin() + m_nHead; }
  const_iterator end() const { return m_Items.end(); }

  void push(const T& value) {
    // Upper bound: the first element that the new one is less than.
    uint32_t lo = m_nHead;
    uint32_t hi = m_Items.size();
    while (lo < hi) {
      uint32_t mid = lo + (hi - lo) / 2;
      if (value < m_Items[mid]) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    if (m_nHead != 0 && m_nHead >= m_Items.size() - m_nHead) {
      // Drop the consumed head before the array has to grow.
      m_Items.erase(m_Items.begin(), m_Items.begin() + m_nHead);
      lo -= m_nHead;
      m_nHead = 0;
    }
    m_Items.insert(m_Items.begin() + lo, value);
  }

  void pop() {
    ++m_nHead;
    if (m_nHead == m_Items.size()) clear();
  }

  void clear() {
    m_Items.clear();
    m_nHead = 0;
  }

  void swap(priority_queue& o) {
    m_Items.swap(o.m_Items);
    uint32_t h = m_nHead;
    m_nHead = o.m_nHead;
    o.m_nHead = h;
  }

 private:
  vector<T> m_Items;
  uint32_t m_nHead = 0;
};

}  // namespace xtl
