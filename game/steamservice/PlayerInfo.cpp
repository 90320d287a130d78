/*
 * Keeps a member's packet queue within its packet and byte bounds, and limits how often dropped
 * beats are reported.
 */
#include "steamservice/PlayerInfo.h"

bool PlayerInfo::PushPacket(const uint8_t* pData, uint32_t size) {
  // Subtracting cannot wrap, since m_queuedBytes never passes kMaxQueuedBytes; adding size to it
  // could.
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

uint32_t PlayerInfo::NoteDroppedBeat(uint32_t now, uint32_t every) {
  ++m_droppedBeats;
  // The unsigned difference stays right when the clock wraps past zero.
  if (m_bDropTold && now - m_droppedTold < every) return 0;
  m_bDropTold = true;
  m_droppedTold = now;
  const uint32_t dropped = m_droppedBeats;
  m_droppedBeats = 0;
  return dropped;
}
