#include "XBase/ZymMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>
#endif

#include "XBase/XSmallBlockGuard.h"
#include "XBase/XSmallBlockPool.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZYM_SMALL_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYM_SMALL_BLOCKS_FROM_HEAP 1
#endif
#endif

#if defined(__GLIBC__)
namespace {
// The C library keeps freed small blocks on last-in-first-out lists without
// merging them. Loading and unloading object graphs frees and makes tens of
// thousands of small blocks (the arrays the objects hold): from those lists
// a new graph's blocks come scattered over the memory the last graph
// happened to free in its order, and each one handed out is a cache miss on
// the way down the list. Without them, freed blocks merge with their free
// neighbours, and a new graph's blocks are cut one after the other.
[[maybe_unused]] const int l_nHeapPolicy = mallopt(M_MXFAST, 0);
}  // namespace
#endif

int32_t giNonFatalMemAlloc = 0;
// Reasons 0, 1 and 4 are passed on to the debug printer.
uint32_t guDumpMemoryErrorMask = 0x13;

void* zyMemAlloc(size_t size, int*) { return std::malloc(size); }

void* zyMemNewAlloc(size_t size, int*) { return std::malloc(size); }

// The C library's alignment is all that is given.
void* zyMemAllocAlign(size_t size, size_t, int*) { return std::malloc(size); }

void* zyMemRealloc(void* pBlock, size_t size, int*) { return std::realloc(pBlock, size); }

void zyMemFree(void* pBlock) {
  if (pBlock) std::free(pBlock);
}

// High blocks come from the ordinary heap, so zyMemFree releases them like
// any other block; no separate bank, header words or bank statistics exist.
// Running out is reported as an exhausted high bank is: reason 0 and null.
void* zyMemAllocHigh(size_t size, int*) {
  void* p = std::malloc(size);
  if (!p) zyMemOutOfResource(kOutOfMemory);
  return p;
}

#ifdef ZYM_SMALL_BLOCKS_FROM_HEAP
namespace {
// Under the address sanitizer the small blocks come from the heap, so that
// it sees each one. The pool finds a block's run by the size it is given
// back with; a block given back with another size than it was made with
// goes unnoticed by the heap, yet in the pool it marks a run the block does
// not belong to. Each block therefore carries the size it was made with in
// front of it (16 bytes, keeping the heap's alignment), and one given back
// with another size stops the program with both sizes.
constexpr size_t kMadeSizeBytes = 16;
}  // namespace

void* zyMemAllocSmall(size_t size) {
  char* p = static_cast<char*>(std::malloc(kMadeSizeBytes + (size ? size : 1)));
  if (!p) return nullptr;
  std::memcpy(p, &size, sizeof size);
  return p + kMadeSizeBytes;
}

void zyMemFreeSmall(void* pBlock, size_t size) {
  if (!pBlock) return;
  char* p = static_cast<char*>(pBlock) - kMadeSizeBytes;
  size_t made = 0;
  std::memcpy(&made, p, sizeof made);
  if (made != size) {
    std::fprintf(stderr, "zyMemFreeSmall: a block made with %zu bytes was given back with %zu\n", made, size);
    std::abort();
  }
  std::free(p);
}
#else
namespace {
// The engine's pool, for the objects and the strings: constant-initialised,
// so that objects made during static construction find it, and never
// destroyed, so that objects that outlive every static can still go.
union EnginePool {
  constexpr EnginePool() : m_pool() {}
  ~EnginePool() {}
  XSmallBlockPool m_pool;
};
constinit EnginePool l_enginePool;
}  // namespace

#ifndef ZYM_SMALL_BLOCK_CHECKS
void* zyMemAllocSmall(size_t size) { return l_enginePool.m_pool.Alloc(size); }
void zyMemFreeSmall(void* pBlock, size_t size) { l_enginePool.m_pool.Free(pBlock, size); }
#else
namespace {
// A build for hunting a writer that damages memory: every small block is
// guarded (XSmallBlockGuard), the pool is watched for other threads, and
// damage stops the program where it is found, with the block's bytes and
// the calls that led there.
constinit XSmallBlockGuard l_guard;
std::atomic<uint32_t> l_threadChanges{0};
// Thread changes reported with their calls; later ones are counted only.
constexpr uint32_t kReportedThreadChanges = 16;

void PrintCalls() {
#if defined(__GLIBC__)
  void* calls[48];
  const int n = backtrace(calls, 48);
  backtrace_symbols_fd(calls, n, 2);
#endif
}

long SystemThread() {
#if defined(__GLIBC__)
  return (long)gettid();
#else
  return 0;
#endif
}

void PrintBytes(const char* pWhat, const void* p, size_t count) {
  std::fprintf(stderr, "  %s:", pWhat);
  for (size_t i = 0; i < count; ++i) std::fprintf(stderr, " %02x", static_cast<const uint8_t*>(p)[i]);
  std::fprintf(stderr, "\n");
}

[[noreturn]] void StopOnDamage(const char* pWhere, void* pBlock, size_t size, size_t capacity,
                               XSmallBlockGuard::eDamage damage) {
  std::fprintf(stderr, "XSmallBlockGuard: %s: block %p of %zu bytes (thread %u, system thread %ld): %s\n", pWhere,
               pBlock, size, XSmallBlockGuard::ThreadNumber(), SystemThread(), XSmallBlockGuard::DamageText(damage));
  char* pRaw = static_cast<char*>(XSmallBlockGuard::Raw(pBlock));
  PrintBytes("front", pRaw, XSmallBlockGuard::kFront);
  PrintBytes("block", pBlock, capacity - XSmallBlockGuard::kFront);
  PrintCalls();
  std::fflush(stderr);
  std::abort();
}

void EnterPool() {
  const uint32_t last = l_guard.GetLastThread();
  switch (l_guard.Enter()) {
    case XSmallBlockGuard::kEntry_Same:
      return;
    case XSmallBlockGuard::kEntry_NewThread:
      if (++l_threadChanges > kReportedThreadChanges) return;
      std::fprintf(stderr,
                   "XSmallBlockGuard: the small block pool is used from thread %u (system thread %ld), "
                   "last from thread %u\n",
                   XSmallBlockGuard::ThreadNumber(), SystemThread(), last);
      PrintCalls();
      return;
    case XSmallBlockGuard::kEntry_Concurrent:
      std::fprintf(stderr,
                   "XSmallBlockGuard: thread %u (system thread %ld) entered the small block pool while "
                   "another thread was inside it\n",
                   XSmallBlockGuard::ThreadNumber(), SystemThread());
      PrintCalls();
      std::fflush(stderr);
      std::abort();
  }
}
}  // namespace

void* zyMemAllocSmall(size_t size) {
  EnterPool();
  const size_t raw = XSmallBlockGuard::RawSize(size);
  void* pRaw = l_enginePool.m_pool.Alloc(raw);
  void* pBlock = nullptr;
  if (pRaw) {
    // A block of the pool's own (not one it takes from the heap) is the
    // whole of its size class.
    if (raw <= XSmallBlockPool::kLargestBlock) {
      const size_t capacity =
          (raw + XSmallBlockPool::kGranule - 1) / XSmallBlockPool::kGranule * XSmallBlockPool::kGranule;
      const XSmallBlockGuard::eDamage damage = XSmallBlockGuard::CheckFree(pRaw, capacity);
      if (damage != XSmallBlockGuard::kDamage_None)
        StopOnDamage("zyMemAllocSmall", static_cast<char*>(pRaw) + XSmallBlockGuard::kFront, size, capacity, damage);
    }
    pBlock = XSmallBlockGuard::Mark(pRaw, size);
  }
  l_guard.Leave();
  return pBlock;
}

void zyMemFreeSmall(void* pBlock, size_t size) {
  if (!pBlock) return;
  EnterPool();
  const XSmallBlockGuard::eDamage damage = XSmallBlockGuard::Check(pBlock, size);
  if (damage != XSmallBlockGuard::kDamage_None)
    StopOnDamage("zyMemFreeSmall", pBlock, size, XSmallBlockGuard::RawSize(size), damage);
  XSmallBlockGuard::Fill(pBlock, size);
  l_enginePool.m_pool.Free(XSmallBlockGuard::Raw(pBlock), XSmallBlockGuard::RawSize(size));
  l_guard.Leave();
}
#endif
#endif

const char* zyMemOutOfResourceText(int32_t reason) {
  switch (reason) {
    case kOutOfMemory:
      return "Out of memory";
    case kMemoryCollision:
      return "Memory collision";
    case kInvalidPointer:
      return "Invalid pointer";
    case kInvalidPoolPointer:
      return "Invalid pool pointer";
    case kUsedHighFreeBlock:
      return "Out of memory: Used high free block";
    case kOutOfSoundResource:
      return "Out of some Sound Resource: Couldn't play requested sound";
    case kInvalidStringData:
      return "Using an invalid string data";
    case kOutOfSpuRam:
      return "Out of SPU ram: Couldn't upload sound";
    default:
      return "No reason";
  }
}

void zyMemOutOfResource(int32_t reason) {
  if (giNonFatalMemAlloc > 0) return;
  const char* pText = zyMemOutOfResourceText(reason);
  std::printf("Out OF MEM due to %s\n", pText);
  // The reasons selected by guDumpMemoryErrorMask go to the debug printer,
  // which prints nothing on this platform; the free-space diagnostics belong
  // to the bank allocator, which this heap-based allocator does not have.
  std::fflush(stdout);
  std::abort();
}
