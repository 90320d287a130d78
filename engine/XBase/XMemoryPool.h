// Bump allocator over a chain of blocks for short-lived records: each
// request takes the next bytes of a block, nothing is freed one by one, and
// Reset makes every block empty again for the next frame.
#pragma once

#include "XBase/ZymBase.h"

class XMemoryPool {
 public:
  // Size of the blocks a new pool uses, in bytes.
  static uint32_t c_nDefaultSize;

  // Allocates the first block of the default size.
  XMemoryPool();
  ~XMemoryPool();
  XMemoryPool(const XMemoryPool&) = delete;
  XMemoryPool& operator=(const XMemoryPool&) = delete;

  // The next size bytes, with no alignment; null only when memory runs out.
  void* Malloc(size_t size);
  // Empties every block; the blocks are kept.
  void Reset();
  // Frees every block; the pool then has none.
  void FreeBlocks();

  uint32_t GetBlockCount() const;

 private:
  struct Block {
    Block* m_pNext;
    char* m_pStart;
    char* m_pEnd;
    char* m_pPosition;
  };
  // A new block of size bytes at the head of the list, or null.
  Block* AddBlock(size_t size);

  size_t m_nDefaultSize;
  Block* m_pFirstBlock;
};
