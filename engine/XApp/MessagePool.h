// MessagePool: the ring buffer from which every engine message is taken.
// Messages are never freed one by one; a message stays valid until the pool
// wraps over it. The task tree sets a fence once per update, and the pool may
// wrap at most once between two fences, so one frame's messages must fit.
#pragma once

#include <new>
#include <utility>

#include "XBase/ZymBase.h"

class MessagePool {
 public:
  // The pool most recently constructed (the task manager's).
  static MessagePool* c_pInstance;

  MessagePool();
  ~MessagePool();
  MessagePool(const MessagePool&) = delete;
  MessagePool& operator=(const MessagePool&) = delete;

  // Allocates the buffer; write position 0, fence at the end.
  void Initialize(uint32_t size);
  // A block of n bytes: a u32 holding the block's size (n rounded up to 4,
  // plus the 4-byte header) followed by the returned bytes.
  void* Alloc(uint32_t n);
  // Marks the current write position as the start of a frame.
  void SetFence() { m_uFence = m_uWritePos; }
  // Frees the buffer.
  void Cleanup();

  // Builds a message of type T in the pool. Blocks are 4-byte aligned; a
  // type that needs more (the message's virtual table pointer) is placed at
  // the next suitable address inside a block made larger for it.
  template <class T, class... Args>
  T* New(Args&&... args) {
    static_assert(alignof(T) <= 8, "messages are at most 8-byte aligned");
    constexpr uint32_t kExtra = alignof(T) > 4 ? (uint32_t)alignof(T) - 4 : 0;
    uintptr_t p = reinterpret_cast<uintptr_t>(Alloc((uint32_t)sizeof(T) + kExtra));
    p = (p + alignof(T) - 1) & ~(uintptr_t)(alignof(T) - 1);
    return new (reinterpret_cast<void*>(p)) T(std::forward<Args>(args)...);
  }

  const uint8_t* GetBuffer() const { return m_pBuffer; }
  uint32_t GetWritePosition() const { return m_uWritePos; }
  uint32_t GetSize() const { return m_uSize; }
  uint32_t GetFence() const { return m_uFence; }

 private:
  uint8_t* m_pBuffer = nullptr;
  uint32_t m_uWritePos = 0;
  uint32_t m_uSize = 0;
  uint32_t m_uFence = 0;
};
