/*
 * Passes callbacks from producer to consumer in arrival order through a ring, where the write
 * position marks the next free slot and the read position the oldest entry; equal positions mean
 * empty.
 */
#include "frontend/CallbackQueue.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"

CallbackQueue::CallbackQueue(uint32_t capacity)
    : m_pSlots(new ZymPtr<FrontEndCallback>[capacity]), m_uCapacity(capacity) {}

CallbackQueue::~CallbackQueue() {
  for (uint32_t slot = m_uCapacity; slot > 0; --slot) m_pSlots[slot - 1] = nullptr;
}

bool CallbackQueue::PushBack(const ZymPtr<FrontEndCallback>& pCallback) {
  if (!pCallback) return false;
  // With capacity 4, read 0 and write 3, the next write position is 0, so three waiting callbacks
  // fill the ring. Zero capacity has no slot to write.
  if (m_uCapacity == 0 || Next(m_uWrite) == m_uRead) {
    g_Global_LogContext.Error().PrintF("The callback queue is full: the callback of %s is refused\n",
                                       pCallback->GetIdentifier().c_str());
    return false;
  }
  m_pSlots[m_uWrite] = pCallback;
  m_uWrite = Next(m_uWrite);
  return true;
}

ZymPtr<FrontEndCallback> CallbackQueue::PopFront() {
  if (IsEmpty()) return {};
  ZymPtr<FrontEndCallback> pCallback(std::move(m_pSlots[m_uRead]));
  m_uRead = Next(m_uRead);
  return pCallback;
}

void CallbackQueue::Clear() {
  for (uint32_t slot = m_uRead; slot != m_uWrite; slot = Next(slot)) m_pSlots[slot] = nullptr;
  m_uRead = 0;
  m_uWrite = 0;
}

uint32_t CallbackQueue::GetCount() const {
  // Once wrapped, capacity 8, read 6 and write 2 give 8 - 6 + 2 = 4.
  return m_uWrite >= m_uRead ? m_uWrite - m_uRead : m_uCapacity - m_uRead + m_uWrite;
}
