#include "XBase/ZymMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

void* zyMemAllocSmall(size_t size) { return l_enginePool.m_pool.Alloc(size); }
void zyMemFreeSmall(void* pBlock, size_t size) { l_enginePool.m_pool.Free(pBlock, size); }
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
