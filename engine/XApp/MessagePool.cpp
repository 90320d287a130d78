#include "XApp/MessagePool.h"

#include "XBase/ZymMemory.h"

MessagePool* MessagePool::c_pInstance = nullptr;

MessagePool::MessagePool() { c_pInstance = this; }

MessagePool::~MessagePool() {
  Cleanup();
  if (c_pInstance == this) c_pInstance = nullptr;
}

void MessagePool::Initialize(uint32_t size) {
  ZYM_ASSERT(m_pBuffer == nullptr);
  m_pBuffer = static_cast<uint8_t*>(zyMemAlloc(size, nullptr));
  if (!m_pBuffer) {
    zyMemOutOfResource(kOutOfMemory);
    ZYM_ASSERT(m_pBuffer != nullptr);
  }
  m_uWritePos = 0;
  m_uSize = size;
  m_uFence = size;
}

void* MessagePool::Alloc(uint32_t n) {
  ZYM_ASSERT(m_pBuffer != nullptr);
  // Sizes near the 32-bit limit are larger than any pool.
  ZYM_ASSERT(n <= 0xFFFFFFF0u);
  uint32_t block = ((n + 3) & ~3u) + 4;
  if ((uint64_t)m_uWritePos + block > m_uSize) {
    // A write position below the fence means the pool already wrapped
    // since the last fence: a second wrap would overwrite this frame's
    // messages.
    ZYM_ASSERT(m_uWritePos >= m_uFence);
    m_uWritePos = 0;
  }
  ZYM_ASSERT(block < m_uSize);
  uint8_t* p = m_pBuffer + m_uWritePos;
  *reinterpret_cast<uint32_t*>(p) = block;
  m_uWritePos += block;
  return p + 4;
}

void MessagePool::Cleanup() {
  zyMemFree(m_pBuffer);
  m_pBuffer = nullptr;
  m_uWritePos = 0;
  m_uSize = 0;
  m_uFence = 0;
}
