/*
 * Fills zero-padded text fields of a datagram and hands finished datagrams to the socket.
 */
#include "net/tDatagram.h"

#include <cstring>

#include "net/socket.h"

namespace net {

void tDatagram::PutName(uint8_t* pData, uint32_t offset, uint32_t size, const char* pText) {
  std::memset(pData + offset, 0, size);
  if (!pText || size == 0) return;
  // An 8-byte field takes at most 7 characters; the memset above already supplied the terminating
  // zero.
  const size_t n = strnlen(pText, size - 1);
  std::memcpy(pData + offset, pText, n);
}

void tDatagram::Send(const uint8_t* pData, uint32_t length) { socket::Send(pData, length); }

}  // namespace net
