#include "XBase/XSmallBlockPool.h"

#include <new>

#include "XBase/ZymMemory.h"

XSmallBlockPool::~XSmallBlockPool() {
  for (FreeBlocks& free : m_free) zyMemFree(free.m_ppItems);
  while (m_pChunks) {
    Chunk* pNext = m_pChunks->m_pNext;
    zyMemFree(m_pChunks);
    m_pChunks = pNext;
  }
}

void* XSmallBlockPool::Alloc(size_t size) {
  if (size > kLargestBlock) return zyMemAlloc(size, nullptr);
  uint32_t sizeClass = SizeClass(size);
  FreeBlocks& free = m_free[sizeClass];
  if (free.m_nCount != 0) {
    void* p = free.m_ppItems[--free.m_nCount];
    // Requests of one class tend to come in runs: the block the next one
    // takes is fetched now.
    if (free.m_nCount != 0) __builtin_prefetch(free.m_ppItems[free.m_nCount - 1], 1);
    return p;
  }
  if (free.m_pOverflow) return TakeOverflow(sizeClass);
  return Carve(sizeClass);
}

void XSmallBlockPool::Free(void* p, size_t size) {
  if (!p) return;
  if (size > kLargestBlock) {
    zyMemFree(p);
    return;
  }
  FreeBlocks& free = m_free[SizeClass(size)];
  if (free.m_nCount != free.m_nCapacity) {
    free.m_ppItems[free.m_nCount++] = p;
    return;
  }
  FreeOverflow(free, p);
}

void XSmallBlockPool::FreeOverflow(FreeBlocks& free, void* p) {
  uint32_t capacity = free.m_nCapacity ? free.m_nCapacity * 2 : 256;
  void** ppItems = static_cast<void**>(zyMemRealloc(free.m_ppItems, sizeof(void*) * capacity, nullptr));
  if (ppItems) {
    free.m_ppItems = ppItems;
    free.m_nCapacity = capacity;
    free.m_ppItems[free.m_nCount++] = p;
    return;
  }
  // No memory for a larger array: the block keeps the link itself.
  *static_cast<void**>(p) = free.m_pOverflow;
  free.m_pOverflow = p;
}

void* XSmallBlockPool::TakeOverflow(uint32_t sizeClass) {
  FreeBlocks& free = m_free[sizeClass];
  void* p = free.m_pOverflow;
  free.m_pOverflow = *static_cast<void**>(p);
  return p;
}

void* XSmallBlockPool::Carve(uint32_t sizeClass) {
  size_t bytes = (size_t)(sizeClass + 1) * kGranule;
  if ((size_t)(m_pCarveEnd - m_pCarve) < bytes) {
    char* pMemory = static_cast<char*>(zyMemAlloc(kChunkSize, nullptr));
    if (!pMemory) return nullptr;
    Chunk* pChunk = reinterpret_cast<Chunk*>(pMemory);
    pChunk->m_pNext = m_pChunks;
    m_pChunks = pChunk;
    ++m_nChunks;
    // The link takes the first granule; the blocks keep the alignment of
    // the allocator's blocks.
    m_pCarve = pMemory + kGranule;
    m_pCarveEnd = pMemory + kChunkSize;
  }
  void* p = m_pCarve;
  m_pCarve += bytes;
  return p;
}

XSmallBlockPool& XSmallBlockPool::Engine() {
  alignas(XSmallBlockPool) static unsigned char s_storage[sizeof(XSmallBlockPool)];
  static XSmallBlockPool* s_pPool = ::new (s_storage) XSmallBlockPool();
  return *s_pPool;
}
