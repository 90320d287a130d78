// Free lists of small blocks for engine objects and string buffers, which
// loading and unloading make and drop by the ten thousand: blocks come in
// size classes of 16 bytes up to 256 bytes, carved from 64 KiB chunks of the
// engine allocator, and a freed block goes back to its class, from which
// the next request of that class takes it in a few instructions. Each class
// keeps its free blocks in an array of addresses rather than linked through
// the blocks, so that handing one out never waits for a block that has left
// the cache. Larger requests go to the engine allocator itself. Blocks are
// 16-byte aligned. Like the rest of the engine, a pool is used from the game
// thread only.
#pragma once

#include "XBase/ZymBase.h"

class XSmallBlockPool {
 public:
  static constexpr uint32_t kGranule = 16;
  static constexpr uint32_t kLargestBlock = 256;
  static constexpr uint32_t kClassCount = kLargestBlock / kGranule;
  static constexpr uint32_t kChunkSize = 0x10000;

  XSmallBlockPool() = default;
  // Frees every chunk and array: every block of the pool goes with them.
  ~XSmallBlockPool();
  XSmallBlockPool(const XSmallBlockPool&) = delete;
  XSmallBlockPool& operator=(const XSmallBlockPool&) = delete;

  // A block of at least size bytes (a zero size counts as one); null when
  // memory runs out.
  void* Alloc(size_t size);
  // Gives back a block of this pool with the size it was asked for; null
  // does nothing.
  void Free(void* p, size_t size);

  uint32_t GetChunkCount() const { return m_nChunks; }

  // The engine's pool, for the objects and the strings. It is never
  // destroyed, so that objects that outlive every static can still go.
  static XSmallBlockPool& Engine();

 private:
  // The free blocks of one class: an array of their addresses, and blocks
  // linked through themselves when the array could not grow.
  struct FreeBlocks {
    void** m_ppItems = nullptr;
    uint32_t m_nCount = 0;
    uint32_t m_nCapacity = 0;
    void* m_pOverflow = nullptr;
  };
  // The first granule of each chunk links it to the next.
  struct Chunk {
    Chunk* m_pNext;
  };

  static uint32_t SizeClass(size_t size) { return size == 0 ? 0 : (uint32_t)((size - 1) / kGranule); }
  // Carves a block of the class from the newest chunk, starting a new
  // chunk when the rest is too small (that rest is not used).
  void* Carve(uint32_t sizeClass);
  // A free block of the class when the array is empty.
  void* TakeOverflow(uint32_t sizeClass);
  // Files a block when the array is full: grows it, or links the block.
  void FreeOverflow(FreeBlocks& free, void* p);

  FreeBlocks m_free[kClassCount];
  char* m_pCarve = nullptr;
  char* m_pCarveEnd = nullptr;
  Chunk* m_pChunks = nullptr;
  uint32_t m_nChunks = 0;
};
