/*
 * Cuts a block of data into timed chunks on the sending side and joins chunks into a buffer on the
 * receiving side.
 */
#include <algorithm>
#include <cstring>

#include "match/WiFiGame.h"
#include "net/tRealm.h"
#include "net/tScope.h"

namespace WiFiGame {

namespace {

net::tRealm l_transferRealm("WiFiGame");

}  // namespace

void ChunkSender::Start(const uint8_t* pData, uint32_t size) {
  // Only the pointer is kept, so the caller's data must stay in place until the last chunk has
  // been used.
  m_pData = pData;
  m_tail = 0;
  m_head = pData ? size : 0;
  m_time = 0;
}

// False means that it is too early for a chunk. Once everything is sent, the result is still true
// at each interval, with a null chunk and length 0.
bool ChunkSender::Next(uint32_t now, const uint8_t** ppChunk, uint32_t* pLength) {
  if (now < m_time) return false;
  m_time = now + kChunkInterval;
  const uint32_t length = std::min(kHunk, m_head - std::min(m_tail, m_head));
  *ppChunk = length ? m_pData + m_tail : nullptr;
  *pLength = length;
  m_tail += length;
  return true;
}

void ChunkReceiver::Start(uint8_t* pBuffer, uint32_t capacity) {
  m_pBuffer = pBuffer;
  m_capacity = pBuffer ? capacity : 0;
  m_size = 0;
}

uint32_t ChunkReceiver::Append(const uint8_t* pChunk, uint32_t length) {
  // m_size never passes m_capacity, so the subtraction cannot wrap. A null buffer has capacity 0
  // and keeps nothing.
  const uint32_t n = std::min(length, m_capacity - m_size);
  if (n < length) {
    net::tScope scope(nullptr, l_transferRealm, "Append");
    scope.Warn("chunk of %u bytes passes the end of the %u-byte buffer: %u bytes kept\n", length, m_capacity, n);
  }
  if (n != 0 && pChunk) std::memcpy(m_pBuffer + m_size, pChunk, n);
  m_size += n;
  return n;
}

}  // namespace WiFiGame
