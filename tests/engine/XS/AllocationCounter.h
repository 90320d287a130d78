// Counts heap allocations made by the thread that calls Start, between Start
// and Stop: every malloc, calloc and realloc, which covers the engine
// allocator and operator new alike. Plain builds replace the C library's
// entry points with counting ones that forward to the library; sanitizer
// builds use the sanitizer's allocation hooks instead.
#pragma once

#include <cstdint>

namespace sgtest {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Counting runs between these (nesting is not supported).
  void Start();
  void Stop();
  uint64_t GetCount() const { return m_nCount; }

 private:
  uint64_t m_nCount = 0;
};

// Whether this build can count allocations at all.
bool AllocationCountingAvailable();

}  // namespace sgtest
