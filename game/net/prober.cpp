/*
 * Finds and announces games with one send timer and one table. A run either hosts or searches, and
 * whether g_host holds a handle decides which: a searcher's timer comes round each second, a
 * host's is set only by a probe it hears. Incoming packets reach OnDespatch, whose handlers set
 * the timer or change the table; sending is left to Pump, which also removes expired games. The
 * table is three parallel arrays, keyed by nonce, whose first g_count entries are in use.
 */
#include "net/prober.h"

#include <cstring>

#include "net/clock.h"
#include "net/despatch.h"
#include "net/socket.h"
#include "net/tDatagram.h"
#include "net/tDebug.h"
#include "net/tRealm.h"
#include "net/tScope.h"

namespace net {
namespace prober {

namespace {

enum eKind : uint8_t { kKind_Probe = 0, kKind_Advert = 1, kKind_Stop = 2 };
enum { kProbe_Size = 12, kAdvert_Size = 76, kStop_Size = 12, kOffset_Nonce = 4, kOffset_Name = 12 };
// A searcher probes once a second; a host answers half a second after a
// probe; a game not heard for three seconds is forgotten.
constexpr uint32_t kProbe_Period = 1000;
constexpr uint32_t kAnswer_Delay = 500;
constexpr uint32_t kGame_Lifetime = 3000;
// No clock value can be greater than this, so the send test in Pump never passes while the timer
// holds it.
constexpr uint32_t kNever = 0xFFFFFFFFu;

bool g_init = false;
hString g_host;
uint32_t g_send = kNever;
bool g_stop = false;
hString g_names[kGame_Limit];
uint64_t g_nonces[kGame_Limit];
uint32_t g_timers[kGame_Limit];
int g_count = 0;
uint32_t g_revision = 0;

tRealm& Realm() {
  static tRealm s_realm("net::prober");
  return s_realm;
}

void Drop(const char* pWhy, const tPacket* pPacket) {
  tScope scope(nullptr, Realm(), "OnDespatch");
  scope.Spew("%s (kind %u, %u bytes) dropped\n", pWhy, pPacket->GetKind(), pPacket->GetSize());
}

int Find(uint64_t nonce) {
  for (int i = 0; i < g_count; ++i)
    if (g_nonces[i] == nonce) return i;
  return -1;
}

void SendProbe() {
  uint8_t data[kProbe_Size] = {};
  tDatagram::PutHeader(data, kProbe_Size, tDatagram::kModule_Prober, kKind_Probe);
  tDatagram::Send(data, kProbe_Size);
}

void SendAdvert() {
  uint8_t data[kAdvert_Size] = {};
  tDatagram::PutHeader(data, kAdvert_Size, tDatagram::kModule_Prober, kKind_Advert);
  tDatagram::Put64(data, kOffset_Nonce, socket::GetNonce());
  tDatagram::PutName(data, kOffset_Name, kNameSize_Limit, g_host.GetText());
  tDatagram::Send(data, kAdvert_Size);
}

void SendStop() {
  uint8_t data[kStop_Size] = {};
  tDatagram::PutHeader(data, kStop_Size, tDatagram::kModule_Prober, kKind_Stop);
  tDatagram::Put64(data, kOffset_Nonce, socket::GetNonce());
  tDatagram::Send(data, kStop_Size);
}

void OnProbe(const tPacket* pPacket) {
  if (pPacket->GetSize() != kProbe_Size) return Drop("probe of the wrong size", pPacket);
  // Only a timer at rest is set: probes at 1000 and 1300 share the one answer due after 1500, and
  // a stream of probes cannot keep pushing it back.
  if (g_host.IsValid() && g_send == kNever) g_send = clock::Get() + kAnswer_Delay;
}

void OnAdvert(const tPacket* pPacket) {
  if (pPacket->GetSize() != kAdvert_Size) return Drop("advertisement of the wrong size", pPacket);
  // The name field runs from byte 12 to byte 75, the last of the packet; a zero there keeps the
  // string read below inside the packet.
  if (pPacket->Get8(kAdvert_Size - 1) != 0) return Drop("advertisement with an unterminated name", pPacket);
  const uint32_t now = clock::Get();
  const uint64_t nonce = pPacket->Get64(kOffset_Nonce);
  const int i = Find(nonce);
  if (i >= 0) {
    // A known game only has its lifetime renewed; a changed name is not taken over and the
    // revision stays.
    g_timers[i] = now + kGame_Lifetime;
    return;
  }
  if (g_count >= kGame_Limit) return;
  g_names[g_count].Init(reinterpret_cast<const char*>(pPacket->GetData() + kOffset_Name));
  g_nonces[g_count] = nonce;
  g_timers[g_count] = now + kGame_Lifetime;
  ++g_count;
  ++g_revision;
}

void OnStop(const tPacket* pPacket) {
  if (pPacket->GetSize() != kStop_Size) return Drop("stop announcement of the wrong size", pPacket);
  const int i = Find(pPacket->Get64(kOffset_Nonce));
  if (i < 0) return;
  // The last entry fills the gap: with three games, removing index 0 moves entry 2 there and
  // leaves a count of 2, so the order changes.
  const int last = g_count - 1;
  if (i != last) {
    g_names[i] = g_names[last];
    g_nonces[i] = g_nonces[last];
    g_timers[i] = g_timers[last];
  }
  g_names[last].Done();
  g_count = last;
  ++g_revision;
}

void OnDespatch(const tPacket* pPacket) {
  if (!g_init) return;
  switch (pPacket->GetKind()) {
    case kKind_Probe:
      return OnProbe(pPacket);
    case kKind_Advert:
      return OnAdvert(pPacket);
    case kKind_Stop:
      return OnStop(pPacket);
    default:
      return Drop("unknown kind", pPacket);
  }
}

void Start() {
  g_init = true;
  g_stop = false;
  for (int i = 0; i < kGame_Limit; ++i) g_names[i].Done();
  g_count = 0;
  g_revision = 0;
  despatch::Insert(tDatagram::kModule_Prober, &OnDespatch);
}

}  // namespace

void Init(hString name) {
  NET_ASSERT(!g_init);
  NET_ASSERT(strlen(name.GetText()) < kNameSize_Limit - 1);
  g_send = kNever;
  g_host = name;
  // An empty handle still hosts, under the empty name.
  if (!g_host.IsValid()) g_host.Init("");
  Start();
}

void Init() {
  NET_ASSERT(!g_init);
  g_send = clock::Get();
  g_host.Done();
  Start();
}

// Sends nothing itself, so Pump has to keep running between Stop and Done for a probe to be
// answered with the stop.
void Stop() { g_stop = true; }

void Done() {
  for (int i = 0; i < kGame_Limit; ++i) g_names[i].Done();
  despatch::Remove(tDatagram::kModule_Prober, &OnDespatch);
  g_init = false;
}

void Pump() {
  const uint32_t now = clock::Get();
  if (g_init && now > g_send) {
    if (g_host.IsValid()) {
      if (g_stop)
        SendStop();
      else
        SendAdvert();
      g_send = kNever;
    } else {
      SendProbe();
      // Counted from now, not from the time that was due, so a late pump sends one probe and no
      // burst.
      g_send = now + kProbe_Period;
    }
  }
  int kept = 0;
  for (int i = 0; i < g_count; ++i) {
    if (g_timers[i] < now) {
      g_names[i].Done();
      ++g_revision;
      continue;
    }
    // Survivors close up in their old order. An entry already in place is skipped, since the Done
    // below would empty it.
    if (kept != i) {
      g_names[kept] = g_names[i];
      g_nonces[kept] = g_nonces[i];
      g_timers[kept] = g_timers[i];
      g_names[i].Done();
    }
    ++kept;
  }
  g_count = kept;
}

uint32_t GetRevision() { return g_revision; }

int GetGameCount() { return g_count; }

// An index is good only until the revision changes, because removals move entries.
uint64_t GetGameNonce(int index) {
  NET_ASSERT((index >= 0) && (index < g_count));
  return g_nonces[index];
}

hString GetGameName(int index) {
  NET_ASSERT((index >= 0) && (index < g_count));
  return g_names[index];
}

}  // namespace prober
}  // namespace net
