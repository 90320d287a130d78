#include "XBase/XSmallBlockPool.h"

#include <cstdio>
#include <cstring>

#include "XBase/ZymMemory.h"

static_assert(XSmallBlockPool::kChunkSize % XSmallBlockPool::kGranule == 0, "chunks hold whole granules");
static_assert((XSmallBlockPool::kChunkSize & (XSmallBlockPool::kChunkSize - 1)) == 0,
              "chunks are found by masking an address");

XSmallBlockPool::~XSmallBlockPool() {
  // Chunks are listed newest first, and a group's first chunk is its
  // oldest: when it comes up, no chunk of its group is left to visit.
  Chunk* pChunk = m_pChunks;
  while (pChunk) {
    Chunk* pNext = pChunk->m_pNextChunk;
    if (pChunk->m_pGroup) zyMemFree(pChunk->m_pGroup);
    pChunk = pNext;
  }
}

void* XSmallBlockPool::AllocOther(size_t size) {
  if (size == 0) return Alloc(1);
  return zyMemAlloc(size, nullptr);
}

void XSmallBlockPool::FreeOther(void* p, size_t size) {
  if (!p) return;
  if (size == 0) return Free(p, 1);
  zyMemFree(p);
}

void XSmallBlockPool::RefuseFree(void* p, size_t size) {
  ++m_nRefused;
  std::fprintf(stderr,
               "XSmallBlockPool: refused to take back %p as a block of %zu bytes: it is not one in use of that "
               "size\n",
               p, size);
}

void* XSmallBlockPool::AllocSlow(uint32_t sizeClass) {
  Chunk* pChunk = m_pCurrent[sizeClass];
  if (!pChunk || pChunk->m_nFree == 0) {
    // The current chunk is full (it joins the list again when a block of
    // it is freed): the next chunk with room, or a new one.
    pChunk = m_pPartial[sizeClass];
    if (pChunk) {
      m_pPartial[sizeClass] = pChunk->m_pNextPartial;
      pChunk->m_pNextPartial = nullptr;
    } else {
      pChunk = NewChunk(sizeClass);
      if (!pChunk) return nullptr;
    }
    m_pCurrent[sizeClass] = pChunk;
  }
  // The chunk has a free block, and none lies below the hint's word.
  uint32_t word = pChunk->m_nHint;
  while (pChunk->m_free[word] == 0) ++word;
  pChunk->m_nHint = word;
  uint64_t bits = pChunk->m_free[word];
  pChunk->m_free[word] = bits & (bits - 1);
  --pChunk->m_nFree;
  uint32_t index = word * 64 + (uint32_t)__builtin_ctzll(bits);
  return reinterpret_cast<char*>(pChunk) + kHeaderSize + (size_t)index * pChunk->m_nBlockSize;
}

void XSmallBlockPool::ListPartial(Chunk* pChunk) {
  pChunk->m_pNextPartial = m_pPartial[pChunk->m_nSizeClass];
  m_pPartial[pChunk->m_nSizeClass] = pChunk;
}

XSmallBlockPool::Chunk* XSmallBlockPool::NewChunk(uint32_t sizeClass) {
  void* pGroup = nullptr;
  if (m_pGroupNext == m_pGroupEnd) {
    // A group of chunks with room to align them to their size.
    size_t bytes = (size_t)(kChunksPerGroup + 1) * kChunkSize;
    char* pRaw = static_cast<char*>(zyMemAlloc(bytes, nullptr));
    if (!pRaw) return nullptr;
    uintptr_t aligned = (reinterpret_cast<uintptr_t>(pRaw) + kChunkSize - 1) & ~(uintptr_t)(kChunkSize - 1);
    m_pGroupNext = pRaw + (aligned - reinterpret_cast<uintptr_t>(pRaw));
    m_pGroupEnd = m_pGroupNext + (size_t)kChunksPerGroup * kChunkSize;
    pGroup = pRaw;
  }
  Chunk* pChunk = reinterpret_cast<Chunk*>(m_pGroupNext);
  m_pGroupNext += kChunkSize;
  pChunk->m_pNextPartial = nullptr;
  pChunk->m_pNextChunk = m_pChunks;
  pChunk->m_pGroup = pGroup;
  m_pChunks = pChunk;
  ++m_nChunks;

  uint32_t blockSize = (sizeClass + 1) * kGranule;
  uint32_t count = BlocksPerChunk(blockSize);
  pChunk->m_nBlockSize = blockSize;
  // The multiplier that turns an offset inside the chunk into its block's
  // number: rounded up, its error stays below one block for any offset
  // below 2^32 / 2^16.
  pChunk->m_nReciprocal = (uint32_t)((((uint64_t)1 << 32) + blockSize - 1) / blockSize);
  pChunk->m_nSizeClass = sizeClass;
  pChunk->m_nFree = count;
  pChunk->m_nHint = 0;
  pChunk->m_nTag = kChunkTag;
  std::memset(pChunk->m_free, 0, sizeof(pChunk->m_free));
  for (uint32_t i = 0; i < count / 64; ++i) pChunk->m_free[i] = ~(uint64_t)0;
  if (count % 64 != 0) pChunk->m_free[count / 64] = ((uint64_t)1 << (count % 64)) - 1;
  return pChunk;
}
