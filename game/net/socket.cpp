/*
 * Passes datagrams to and from a test port when one is set; with none, sends vanish, receives give
 * 0 bytes and the nonce is 0.
 */
#include "net/socket.h"

namespace net {
namespace socket {

namespace {
tTestPort* l_pTestPort = nullptr;
}  // namespace

void Init(bool) {}
void Pump() {}
void Done() {}
bool IsBusy() { return false; }
bool IsDead() { return true; }

uint64_t GetNonce() { return l_pTestPort ? l_pTestPort->GetNonce() : 0; }

void Send(const void* pData, uint32_t size) {
  if (l_pTestPort && pData) l_pTestPort->Send(pData, size);
}

void Recv(void* pBuffer, uint32_t capacity, uint32_t* pReceived) {
  uint32_t received = 0;
  if (l_pTestPort && pBuffer) {
    received = l_pTestPort->Recv(pBuffer, capacity);
    // Cut to capacity, so a caller never gets a length beyond its own buffer.
    if (received > capacity) received = capacity;
  }
  if (pReceived) *pReceived = received;
}

// The port is not owned: take it away before it is destroyed.
void SetTestPort(tTestPort* pPort) { l_pTestPort = pPort; }

}  // namespace socket
}  // namespace net
