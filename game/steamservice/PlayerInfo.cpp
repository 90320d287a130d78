#include "steamservice/PlayerInfo.h"

bool PlayerInfo::PushPacket(const uint8_t* pData, uint32_t size) {
  if (m_queue.size() >= kMaxQueuedPackets || size > kMaxQueuedBytes - m_queuedBytes) return false;
  m_queue.emplace_back(pData, pData + size);
  m_queuedBytes += size;
  return true;
}

void PlayerInfo::PopPacket() {
  if (m_queue.empty()) return;
  m_queuedBytes -= (uint32_t)m_queue.front().size();
  m_queue.pop_front();
}
