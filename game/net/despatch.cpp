/*
 * Keeps a four-entry table of type bytes and handlers and drains the socket through it: each
 * datagram is read into one stack buffer, checked, and passed to its handlers before the next is
 * read. Init clears only the used flags, which is enough because the other functions test a slot's
 * flag before trusting its type or handler.
 */
#include "net/despatch.h"

#include <cstdint>

#include "net/socket.h"
#include "net/tDatagram.h"
#include "net/tDebug.h"
#include "net/tRealm.h"
#include "net/tScope.h"

namespace net {
namespace despatch {

namespace {

constexpr int kSlot_Limit = 4;

bool g_useds[kSlot_Limit];
unsigned char g_despatches[kSlot_Limit];
tCallback g_callbacks[kSlot_Limit];

tRealm& Realm() {
  static tRealm s_realm("net::despatch");
  return s_realm;
}

}  // namespace

bool Init() {
  for (int i = 0; i < kSlot_Limit; ++i) g_useds[i] = false;
  return true;
}

void Done() {
  for (int i = 0; i < kSlot_Limit; ++i) {
    g_useds[i] = false;
    g_despatches[i] = 0;
    g_callbacks[i] = nullptr;
  }
}

void Insert(unsigned char despatch, tCallback callback) {
  int i;
  for (i = 0; i < kSlot_Limit; ++i) NET_ASSERT(!g_useds[i] || (g_despatches[i] != despatch));
  // Ends at -1 when no slot is free, which the assertion below catches. On an empty table the
  // first registration takes slot 3 and the second slot 2.
  for (i = kSlot_Limit - 1; i >= 0; --i)
    if (!g_useds[i]) break;
  NET_ASSERT(i >= 0);
  g_useds[i] = true;
  g_despatches[i] = despatch;
  g_callbacks[i] = callback;
}

void Remove(unsigned char despatch, tCallback callback) {
  for (int i = 0; i < kSlot_Limit; ++i) {
    if (g_useds[i] && g_despatches[i] == despatch && g_callbacks[i] == callback) {
      g_useds[i] = false;
      g_despatches[i] = 0;
      g_callbacks[i] = nullptr;
    }
  }
}

bool Pump() {
  uint8_t buffer[tDatagram::kSize_Limit];
  for (;;) {
    // Reset on each pass, so a receive that writes no size ends the loop instead of reusing the
    // last one.
    uint32_t received = 0;
    socket::Recv(buffer, sizeof(buffer), &received);
    if (received == 0) break;
    const tPacket packet(buffer, received);
    // The length field must equal the received size exactly, so a truncated or padded datagram is
    // dropped; the loop then goes on to the next one.
    if (received < tPacket::kHeader_Size + 8 || packet.Get16(tPacket::kOffset_Length) != received) {
      tScope scope(nullptr, Realm(), "Pump");
      scope.Spew("malformed datagram (%u bytes, length field %u) dropped\n", received,
                 packet.Get16(tPacket::kOffset_Length));
      continue;
    }
    const uint8_t type = packet.GetType();
    // The packet lives only for this pass and its buffer is overwritten by the next receive, so a
    // handler must copy what it wants to keep.
    for (int i = kSlot_Limit - 1; i >= 0; --i)
      if (g_useds[i] && g_despatches[i] == type && g_callbacks[i]) g_callbacks[i](&packet);
  }
  return true;
}

}  // namespace despatch
}  // namespace net
