// Small blocks for engine objects and string buffers, which loading and
// unloading make and drop by the ten thousand: blocks come in size classes
// of 16 bytes up to 256 bytes, each class in 64 KiB chunks of its own whose
// free blocks are marked in a bitmap at the start of the chunk. A request
// takes the lowest free block of its class's current chunk, so blocks made
// one after the other after a mass release lie one after the other in
// memory, in the order they were made: reading a loaded graph in creation
// order then walks memory forwards instead of jumping through the blocks
// in the order the last graph released them. A freed block is found again
// from its address (chunks are aligned to their size). Larger requests go
// to the engine allocator itself. Blocks are 16-byte aligned. Like the rest
// of the engine, a pool is used from the game thread only.
#pragma once

#include "XBase/ZymBase.h"

class XSmallBlockPool {
 public:
  static constexpr uint32_t kGranule = 16;
  static constexpr uint32_t kLargestBlock = 256;
  static constexpr uint32_t kClassCount = kLargestBlock / kGranule;
  static constexpr uint32_t kChunkSize = 0x10000;
  // Chunks taken from the engine allocator at a time.
  static constexpr uint32_t kChunksPerGroup = 16;

  constexpr XSmallBlockPool() = default;
  // Frees every chunk: every block of the pool goes with them.
  ~XSmallBlockPool();
  XSmallBlockPool(const XSmallBlockPool&) = delete;
  XSmallBlockPool& operator=(const XSmallBlockPool&) = delete;

  // A block of at least size bytes (a zero size counts as one); null when
  // memory runs out.
  void* Alloc(size_t size) {
    if (size - 1 >= kLargestBlock) return AllocOther(size);
    Chunk* pChunk = m_pCurrent[(size - 1) / kGranule];
    if (pChunk) {
      uint64_t bits = pChunk->m_free[pChunk->m_nHint];
      if (bits != 0) {
        // The lowest free block of the word the hint names.
        pChunk->m_free[pChunk->m_nHint] = bits & (bits - 1);
        --pChunk->m_nFree;
        uint32_t index = pChunk->m_nHint * 64 + (uint32_t)__builtin_ctzll(bits);
        return reinterpret_cast<char*>(pChunk) + kHeaderSize + (size_t)index * pChunk->m_nBlockSize;
      }
    }
    return AllocSlow((uint32_t)((size - 1) / kGranule));
  }
  // Gives back a block of this pool with the size it was asked for; null
  // does nothing. A block that is not one of this size's blocks in use (a
  // size other than the one it was made with, an address inside a block or
  // a block already free) is refused with a log line and left alone: marking
  // it free would hand out memory something else holds.
  void Free(void* p, size_t size) {
    if (size - 1 >= kLargestBlock || !p) return FreeOther(p, size);
    Chunk* pChunk = reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t)(kChunkSize - 1));
    // The block's number: its offset over the block size, by a multiply
    // that is exact for every offset inside a chunk.
    uint32_t offset = (uint32_t)(static_cast<char*>(p) - reinterpret_cast<char*>(pChunk)) - kHeaderSize;
    uint32_t index = (uint32_t)(((uint64_t)offset * pChunk->m_nReciprocal) >> 32);
    uint32_t word = index / 64;
    if (pChunk->m_nTag != kChunkTag || pChunk->m_nSizeClass != (size - 1) / kGranule ||
        offset > kChunkSize - kHeaderSize - pChunk->m_nBlockSize || index * pChunk->m_nBlockSize != offset ||
        (pChunk->m_free[word] >> (index % 64) & 1) != 0)
      return RefuseFree(p, size);
    pChunk->m_free[word] |= (uint64_t)1 << (index % 64);
    if (word < pChunk->m_nHint) pChunk->m_nHint = word;
    // A chunk that was full has room again: it waits in its class's list.
    if (pChunk->m_nFree++ == 0 && pChunk != m_pCurrent[pChunk->m_nSizeClass]) ListPartial(pChunk);
  }

  uint32_t GetChunkCount() const { return m_nChunks; }
  // Blocks given back that were refused (see Free).
  uint32_t GetRefusedCount() const { return m_nRefused; }
  // Blocks of a class's size in one chunk.
  static uint32_t BlocksPerChunk(uint32_t blockSize) { return (kChunkSize - kHeaderSize) / blockSize; }

 private:
  static constexpr uint32_t kBitmapWords = (kChunkSize / kGranule + 63) / 64;
  static constexpr uint32_t kChunkTag = 0x5A534250;

  // The start of every chunk: its class, its free blocks (bit set: free;
  // no bit beyond the last block is ever set) and its links.
  struct Chunk {
    // Next chunk of the class with free blocks that is not the current one.
    Chunk* m_pNextPartial;
    // Next chunk of the pool, and for the first chunk of a group the
    // allocator's block the group lies in (else null).
    Chunk* m_pNextChunk;
    void* m_pGroup;
    uint32_t m_nBlockSize;
    uint32_t m_nReciprocal;
    uint32_t m_nSizeClass;
    uint32_t m_nFree;
    // No word below this one has a free block.
    uint32_t m_nHint;
    // kChunkTag: what a block given back is checked to lie in.
    uint32_t m_nTag;
    uint64_t m_free[kBitmapWords];
  };
  // Blocks start after the header, 16-byte aligned.
  static constexpr uint32_t kHeaderSize = (uint32_t)((sizeof(Chunk) + kGranule - 1) / kGranule * kGranule);

  void* AllocSlow(uint32_t sizeClass);
  void* AllocOther(size_t size);
  void FreeOther(void* p, size_t size);
  // Logs a block given back that is not this size's block in use.
  void RefuseFree(void* p, size_t size);
  void ListPartial(Chunk* pChunk);
  // A chunk for the class with every block free, or null when memory runs
  // out.
  Chunk* NewChunk(uint32_t sizeClass);

  // The chunk each class takes blocks from, and the other chunks of the
  // class that have free blocks.
  Chunk* m_pCurrent[kClassCount] = {};
  Chunk* m_pPartial[kClassCount] = {};
  // Chunks of the newest group not handed out yet.
  char* m_pGroupNext = nullptr;
  char* m_pGroupEnd = nullptr;
  Chunk* m_pChunks = nullptr;
  uint32_t m_nChunks = 0;
  uint32_t m_nRefused = 0;
};
