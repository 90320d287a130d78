#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define SGTEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SGTEST_SANITIZED 1
#endif
#endif

namespace {

std::atomic<bool> l_bCounting{false};
std::atomic<uint64_t> l_nAllocations{0};
// Only the thread that started counting is counted: the OpenGL driver's
// and the sound library's threads allocate on their own schedule. The TLS
// model keeps the flag's address free of allocation itself.
__attribute__((tls_model("initial-exec"))) thread_local bool t_bCountedThread = false;

inline void Count() {
  if (t_bCountedThread && l_bCounting.load(std::memory_order_relaxed))
    l_nAllocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

#if defined(SGTEST_SANITIZED)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*pMallocHook)(const volatile void*, size_t),
                                                         void (*pFreeHook)(const volatile void*));

namespace {

void OnMalloc(const volatile void*, size_t) { Count(); }
void OnFree(const volatile void*) {}

bool InstallHooks() {
  static const bool s_bInstalled = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
  return s_bInstalled;
}

}  // namespace

#else

// The C library's own entry points, which the replacements forward to.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pBlock, size_t size);

extern "C" void* malloc(size_t size) noexcept {
  Count();
  return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept {
  Count();
  return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pBlock, size_t size) noexcept {
  Count();
  return __libc_realloc(pBlock, size);
}

namespace {

bool InstallHooks() { return true; }

}  // namespace

#endif

namespace sgtest {

AllocationCounter::AllocationCounter() { InstallHooks(); }

AllocationCounter::~AllocationCounter() { Stop(); }

void AllocationCounter::Start() {
  l_nAllocations.store(0);
  t_bCountedThread = true;
  l_bCounting.store(true);
}

void AllocationCounter::Stop() {
  if (!l_bCounting.load()) return;
  l_bCounting.store(false);
  t_bCountedThread = false;
  m_nCount = l_nAllocations.load();
}

bool AllocationCountingAvailable() { return InstallHooks(); }

}  // namespace sgtest
