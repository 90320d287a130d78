/*
 * Serves requests by moving a position pointer forward inside blocks on a linked list, newest
 * block first. Malloc walks the list and adds a block when none has room. Memory handed out must
 * not be used after Reset, which lets it be given out again, or after FreeBlocks.
 */
#include "XBase/XMemoryPool.h"

#include "XBase/ZymMemory.h"

uint32_t XMemoryPool::c_nDefaultSize = 8192;

// If this allocation fails, the list stays empty and Malloc tries again.
XMemoryPool::XMemoryPool() : m_nDefaultSize(c_nDefaultSize), m_pFirstBlock(nullptr) { AddBlock(m_nDefaultSize); }

XMemoryPool::~XMemoryPool() { FreeBlocks(); }

XMemoryPool::Block* XMemoryPool::AddBlock(size_t size) {
  // Keeps the sum of record and storage from wrapping to a small allocation.
  if (size > SIZE_MAX - sizeof(Block)) return nullptr;
  // The record and its storage are one allocation, the storage right after
  // the record.
  char* pMemory = static_cast<char*>(zyMemAlloc(sizeof(Block) + size, nullptr));
  if (!pMemory) return nullptr;
  Block* pBlock = reinterpret_cast<Block*>(pMemory);
  pBlock->m_pStart = pMemory + sizeof(Block);
  pBlock->m_pEnd = pBlock->m_pStart + size;
  pBlock->m_pPosition = pBlock->m_pStart;
  pBlock->m_pNext = m_pFirstBlock;
  m_pFirstBlock = pBlock;
  return pBlock;
}

void* XMemoryPool::Malloc(size_t size) {
  for (Block* pBlock = m_pFirstBlock; pBlock; pBlock = pBlock->m_pNext) {
    // The comparison is strict: a block with 100 bytes left serves 99 but not 100.
    if ((size_t)(pBlock->m_pEnd - pBlock->m_pPosition) > size) {
      void* p = pBlock->m_pPosition;
      pBlock->m_pPosition += size;
      return p;
    }
  }
  // A fresh block always takes the request that caused it.
  Block* pBlock = AddBlock(size > m_nDefaultSize ? size : m_nDefaultSize);
  // With a default of 8192, a request for 10000 bytes gets a block of 10000 and fills it.
  if (!pBlock) return nullptr;
  void* p = pBlock->m_pPosition;
  pBlock->m_pPosition += size;
  return p;
}

void XMemoryPool::Reset() {
  for (Block* pBlock = m_pFirstBlock; pBlock; pBlock = pBlock->m_pNext) pBlock->m_pPosition = pBlock->m_pStart;
}

void XMemoryPool::FreeBlocks() {
  while (m_pFirstBlock) {
    // The link lies inside the allocation being freed, so it is read first.
    Block* pNext = m_pFirstBlock->m_pNext;
    zyMemFree(m_pFirstBlock);
    m_pFirstBlock = pNext;
  }
}

uint32_t XMemoryPool::GetBlockCount() const {
  uint32_t count = 0;
  for (Block* pBlock = m_pFirstBlock; pBlock; pBlock = pBlock->m_pNext) ++count;
  return count;
}
