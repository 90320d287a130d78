// CallbackQueue: the fixed ring of callbacks waiting to run, owned by the
// front-end manager. Waiting counts as a reference, so a window may drop or
// replace its callback while the callback waits. One slot always stays free:
// a ring of n slots holds at most n - 1 waiting callbacks, and a callback
// pushed onto a full ring is refused (and logged) so that none waiting is
// lost.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/FrontEndCallback.h"

class CallbackQueue {
 public:
  explicit CallbackQueue(uint32_t capacity);
  ~CallbackQueue();
  CallbackQueue(const CallbackQueue&) = delete;
  CallbackQueue& operator=(const CallbackQueue&) = delete;

  bool IsEmpty() const { return m_uRead == m_uWrite; }
  // Appends the callback behind those waiting; false (with a log line) when
  // the ring is full or the callback null.
  bool PushBack(const ZymPtr<FrontEndCallback>& pCallback);
  // The oldest waiting callback, taken out of the ring; null when none
  // waits.
  ZymPtr<FrontEndCallback> PopFront();
  // Releases every waiting callback unrun; both positions return to 0.
  void Clear();

  uint32_t GetCapacity() const { return m_uCapacity; }
  uint32_t GetCount() const;

 private:
  uint32_t Next(uint32_t position) const { return position + 1 == m_uCapacity ? 0 : position + 1; }

  std::unique_ptr<ZymPtr<FrontEndCallback>[]> m_pSlots;
  uint32_t m_uCapacity;
  uint32_t m_uRead = 0;
  uint32_t m_uWrite = 0;
};
