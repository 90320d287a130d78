// xtl::vector: the engine's growable array {begin, end, capacity end} over the
// engine allocator. Growing by n elements takes the capacity to the larger of
// capacity + n and capacity + capacity / 2; elements are moved by byte copy,
// so only plain data types are stored.
#pragma once

#include <cstring>
#include <new>
#include <type_traits>

#include "XBase/ZymMemory.h"

namespace xtl {

// Indexing, front, back and pop_back check nothing, so the caller must keep to existing elements.
// An operation that grows the array moves it, which makes earlier iterators and references
// invalid.
template <class T>
class vector {
  // A trivially copyable type also has a trivial destructor, so elements can be dropped by moving
  // the end pointer alone.
  static_assert(std::is_trivially_copyable<T>::value, "xtl::vector moves its elements by byte copy");

 public:
  typedef T value_type;
  typedef T* iterator;
  typedef const T* const_iterator;

  vector() = default;
  vector(const vector& o) { assign(o.begin(), o.end()); }
  vector& operator=(const vector& o) {
    if (this != &o) {
      // Emptying first makes size() 0, so assign grows by the full count and copies no old
      // elements over.
      clear();
      assign(o.begin(), o.end());
    }
    return *this;
  }
  ~vector() { zyMemFree(m_pBegin); }

  iterator begin() { return m_pBegin; }
  iterator end() { return m_pEnd; }
  const_iterator begin() const { return m_pBegin; }
  const_iterator end() const { return m_pEnd; }
  uint32_t size() const { return (uint32_t)(m_pEnd - m_pBegin); }
  uint32_t capacity() const { return (uint32_t)(m_pCapEnd - m_pBegin); }
  bool empty() const { return m_pEnd == m_pBegin; }
  T* data() { return m_pBegin; }
  const T* data() const { return m_pBegin; }
  T& operator[](uint32_t i) { return m_pBegin[i]; }
  const T& operator[](uint32_t i) const { return m_pBegin[i]; }
  T& front() { return *m_pBegin; }
  T& back() { return m_pEnd[-1]; }
  const T& front() const { return *m_pBegin; }
  const T& back() const { return m_pEnd[-1]; }

  // Takes exactly n, without the extra half that Grow may add, and never shrinks the array.
  void reserve(uint32_t n) {
    if (n > capacity()) Reallocate(n);
  }
  // Keeps the storage, so refilling up to the old capacity allocates nothing.
  void clear() { m_pEnd = m_pBegin; }

  void push_back(const T& value) {
    if (m_pEnd == m_pCapEnd) {
      // The value may live inside this vector.
      T copy = value;
      Grow(1);
      *m_pEnd++ = copy;
      return;
    }
    *m_pEnd++ = value;
  }
  void pop_back() { --m_pEnd; }

  iterator insert(iterator pos, const T& value) {
    // The position is kept as an index because growing would leave pos pointing into freed
    // storage. The value is copied for the same reason, and because the shift could overwrite it
    // if it lies in this vector.
    uint32_t index = (uint32_t)(pos - m_pBegin);
    T copy = value;
    if (m_pEnd == m_pCapEnd) Grow(1);
    T* p = m_pBegin + index;
    // Source and destination overlap by all but one element, which memmove allows and memcpy does
    // not.
    std::memmove(static_cast<void*>(p + 1), static_cast<const void*>(p), (size_t)(m_pEnd - p) * sizeof(T));
    *p = copy;
    ++m_pEnd;
    return p;
  }

  iterator erase(iterator pos) { return erase(pos, pos + 1); }
  // Closes the gap by moving the tail down, and returns the place where the first element after
  // the gap now stands. The capacity stays the same.
  iterator erase(iterator first, iterator last) {
    std::memmove(static_cast<void*>(first), static_cast<const void*>(last), (size_t)(m_pEnd - last) * sizeof(T));
    m_pEnd -= (last - first);
    return first;
  }

  void swap(vector& o) {
    T* b = m_pBegin;
    T* e = m_pEnd;
    T* c = m_pCapEnd;
    m_pBegin = o.m_pBegin;
    m_pEnd = o.m_pEnd;
    m_pCapEnd = o.m_pCapEnd;
    o.m_pBegin = b;
    o.m_pEnd = e;
    o.m_pCapEnd = c;
  }

 private:
  // Overwrites from the start, whatever was there. The source must not lie in this vector, since
  // growing frees the old array before the copy.
  void assign(const T* first, const T* last) {
    uint32_t n = (uint32_t)(last - first);
    if (n > capacity()) Grow(n - size());
    if (n) std::memcpy(static_cast<void*>(m_pBegin), static_cast<const void*>(first), n * sizeof(T));
    m_pEnd = m_pBegin + n;
  }
  // At capacity 4, growing by 1 compares 5 with 6 and takes 6. At capacity 1 it compares 2 with 1
  // and takes 2, so small arrays still grow.
  void Grow(uint32_t n) {
    uint32_t cap = capacity();
    uint32_t a = cap + n;
    uint32_t b = cap + cap / 2;
    Reallocate(a > b ? a : b);
  }
  // The capacity must be at least the current size, as all elements are copied over. The old array
  // is freed only after that copy.
  void Reallocate(uint32_t cap) {
    uint32_t n = size();
    T* p = static_cast<T*>(zyMemAlloc((size_t)cap * sizeof(T), nullptr));
    if (!p) {
      zyMemOutOfResource(kOutOfMemory);
      ZYM_ASSERT(p != nullptr);
    }
    if (n) std::memcpy(static_cast<void*>(p), static_cast<const void*>(m_pBegin), n * sizeof(T));
    zyMemFree(m_pBegin);
    m_pBegin = p;
    m_pEnd = p + n;
    m_pCapEnd = p + cap;
  }

  T* m_pBegin = nullptr;
  T* m_pEnd = nullptr;
  T* m_pCapEnd = nullptr;
};

}  // namespace xtl
