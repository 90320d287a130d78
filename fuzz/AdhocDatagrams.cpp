// Datagrams of the ad-hoc transport from the network: the input's first
// byte picks this machine's part (hosting or joining, searching for games
// or advertising one), the rest is a run of steps, each a step byte and its
// operands: a received datagram (16-bit length and bytes), a clock step
// with one frame of the transport, a message this machine sends, a read of
// the delivered messages, a kick, the close of the game or the stop of the
// advertisement. After every step the membership, the game table and the
// streams must be consistent, and every datagram this machine sends must be
// well formed; at the end every module stops and nothing may be left
// allocated.
//
// With the environment variable ZYM_ADHOC_DATAGRAMS_SEEDS set to a folder,
// the program writes its seed inputs there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/ZymClock.h"
#include "net/confab.h"
#include "net/despatch.h"
#include "net/hMessage.h"
#include "net/hString.h"
#include "net/mailer.h"
#include "net/prober.h"
#include "net/socket.h"
#include "net/tSetup.h"

namespace AdhocDatagramsFuzz {

namespace {

constexpr uint64_t kLocalNonce = 0x0102030405060708ull;
constexpr uint64_t kHostNonce = 0x1112131415161718ull;
constexpr uint64_t kPeerId = 0x2122232425262728ull;

enum eStep : uint8_t {
  kStep_Datagram = 0,
  kStep_Clock = 1,
  kStep_Send = 2,
  kStep_Recv = 3,
  kStep_Kick = 4,
  kStep_Play = 5,
  kStep_StopAdvert = 6,
  kStep_Last = kStep_StopAdvert,
};

uint32_t g_now = 0;

uint32_t FuzzClock() { return g_now; }

// The socket: datagrams of the input in, this machine's datagrams checked
// and dropped.
class Port : public net::socket::tTestPort {
 public:
  void Send(const void* pData, uint32_t size) override {
    const uint8_t* p = static_cast<const uint8_t*>(pData);
    if (size < 12 || size > 1440) std::abort();
    if (uint32_t(p[0] | (p[1] << 8)) != size) std::abort();
    if (p[2] != 0 && p[2] != 1 && p[2] != 3) std::abort();
  }
  uint32_t Recv(void* pBuffer, uint32_t capacity) override {
    if (m_inbound.empty()) return 0;
    std::vector<uint8_t> d = std::move(m_inbound.front());
    m_inbound.pop_front();
    const uint32_t n = d.size() < capacity ? uint32_t(d.size()) : capacity;
    if (n) std::memcpy(pBuffer, d.data(), n);
    // An empty datagram would read as "nothing waiting".
    return n;
  }
  uint64_t GetNonce() override { return kLocalNonce; }

  std::deque<std::vector<uint8_t>> m_inbound;
};

Port g_port;

void* Alloc(size_t size) { return std::malloc(size); }
void* Realloc(void* pBlock, size_t size) { return std::realloc(pBlock, size); }
void Free(void* pBlock) { std::free(pBlock); }
void* AlignedAlloc(size_t size, size_t) { return std::malloc(size); }
void* AlignedRealloc(void*, size_t, size_t) { return nullptr; }

net::hString Text(const char* pText) {
  net::hString s;
  s.Init(pText);
  return s;
}

void Frame() {
  net::socket::Pump();
  net::prober::Pump();
  net::confab::Pump();
  net::mailer::Pump();
  net::despatch::Pump();
}

void Check() {
  const int games = net::prober::GetGameCount();
  if (games < 0 || games > net::prober::kGame_Limit) std::abort();
  for (int i = 0; i < games; ++i)
    if (net::prober::GetGameName(i).GetSize() >= net::prober::kNameSize_Limit) std::abort();
  // The host gives out the channels: never 0, never two alike.
  if (!net::confab::IsDead() && net::confab::IsLocal()) {
    for (int i = 0; i < net::confab::kConnect_Limit; ++i) {
      if (!net::confab::GetConnectionId(i)) continue;
      if (net::confab::GetChannel(i) == 0) std::abort();
      for (int j = i + 1; j < net::confab::kConnect_Limit; ++j)
        if (net::confab::GetConnectionId(j) && net::confab::GetChannel(j) == net::confab::GetChannel(i)) std::abort();
    }
  }
  for (int i = 0; i < net::mailer::kStream_Limit; ++i) {
    const unsigned long long id = net::mailer::GetStreamId(i);
    if (id != 0 && id != net::confab::GetConnectionId(i)) std::abort();
  }
}

// --- Seeds ---------------------------------------------------------------

struct Writer {
  std::string m_bytes;
  Writer& U8(uint8_t v) {
    m_bytes += char(v);
    return *this;
  }
  Writer& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
  Writer& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
  Writer& U64(uint64_t v) { return U32(uint32_t(v)).U32(uint32_t(v >> 32)); }
  Writer& Text(const char* pText, uint32_t field) {
    const size_t n = std::strlen(pText);
    for (uint32_t i = 0; i < field; ++i) U8(i < n ? uint8_t(pText[i]) : 0);
    return *this;
  }
  Writer& Datagram(const Writer& d) {
    U8(kStep_Datagram).U16(uint16_t(d.m_bytes.size()));
    m_bytes += d.m_bytes;
    return *this;
  }
  Writer& Clock(uint16_t ms) { return U8(kStep_Clock).U16(ms); }
};

Writer Header(uint16_t length, uint8_t module, uint8_t kind) { return Writer().U16(length).U8(module).U8(kind); }

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  // Hosting: a joiner asks, beats, sends two packets out of order and a
  // sync; this machine sends a message and reads.
  Writer host;
  host.U8(0x0C);  // hosting, limit 4, searching for games
  host.Datagram(Header(84, 1, 1).U64(kLocalNonce).U64(kPeerId).Text("peer", 64));
  host.Clock(300);
  host.Datagram(Header(48, 1, 0).U64(kLocalNonce).U32(1).U64(kPeerId).U64(~kLocalNonce).U64(0).U64(0));
  host.Datagram(Header(16, 3, 2).U64(kLocalNonce).U8(2).U8(1).U16(1));
  host.Datagram(Header(32, 3, 0)
                    .U64(kLocalNonce)
                    .U8(2)
                    .U8(0)
                    .U16(2)
                    .U8(1)
                    .U8(0)
                    .U8(0)
                    .U8(0)
                    .U16(2)
                    .U16(0)
                    .U16(0)
                    .U16(0)
                    .U16(2)
                    .U8(200)
                    .U8(2));
  host.Datagram(Header(32, 3, 0)
                    .U64(kLocalNonce)
                    .U8(2)
                    .U8(0)
                    .U16(1)
                    .U8(1)
                    .U8(0)
                    .U8(0)
                    .U8(0)
                    .U16(2)
                    .U16(0)
                    .U16(0)
                    .U16(0)
                    .U16(2)
                    .U8(200)
                    .U8(1));
  host.U8(kStep_Send).U16(3).U8(150).U8(1).U8(2);
  host.Clock(300);
  host.U8(kStep_Recv).U8(0).U8(255);
  host.Datagram(Header(20, 1, 3).U64(kLocalNonce).U64(kPeerId));
  host.Clock(1000);
  seeds.push_back({"host.bin", host.m_bytes});
  // Joining: the host's roster admits this machine; a heartbeat, a game
  // advertised and withdrawn.
  Writer join;
  join.U8(0x01);
  join.Clock(100);
  Writer ack = Header(308, 1, 2).U64(kHostNonce).U32(2).U64(~kHostNonce).U64(~kLocalNonce).U64(0).U64(0);
  ack.Text("host", 64).Text("me", 64).Text("", 64).Text("", 64).U8(1).U8(2).U8(0).U8(0);
  join.Datagram(ack);
  join.Datagram(Header(48, 1, 0).U64(kHostNonce).U32(2).U64(~kHostNonce).U64(~kLocalNonce).U64(0).U64(0));
  join.Clock(300);
  join.Datagram(Header(76, 0, 1).U64(0x31).Text("a game", 64));
  join.Datagram(Header(12, 0, 2).U64(0x31));
  join.Clock(21000);
  seeds.push_back({"join.bin", join.m_bytes});
  // Advertising while hosting: probes answered, then stopped.
  Writer advert;
  advert.U8(0x0A);
  advert.Datagram(Header(12, 0, 0).U64(0));
  advert.Clock(600);
  advert.U8(kStep_StopAdvert);
  advert.Datagram(Header(12, 0, 0).U64(0));
  advert.U8(kStep_Play);
  advert.Clock(600);
  seeds.push_back({"advert.bin", advert.m_bytes});
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartGameUnitsOnce("ZYM_ADHOC_DATAGRAMS_SEEDS", &MakeSeeds);
  net::tSetup& setup = net::tSetup::Get();
  setup.SetAlloc(&Alloc);
  setup.SetRealloc(&Realloc);
  setup.SetFree(&Free);
  setup.SetAlignedAlloc(&AlignedAlloc);
  setup.SetAlignedRealloc(&AlignedRealloc);
  setup.SetAlignedFree(&Free);
  ZymSetClockSource(&FuzzClock);
  net::socket::SetTestPort(&g_port);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1) return 0;
  // The clock keeps running from input to input, as it does in a game.
  g_now += 100000;
  g_port.m_inbound.clear();
  net::despatch::Init();
  // Bits 0-1: 0 or 2 hosting, 1 or 3 joining; bits 2-3: the host's
  // connection limit less one; bit 1: advertising (hosting) rather than
  // searching.
  const uint8_t part = pData[0];
  const bool hosting = (part & 1) == 0;
  if (hosting)
    net::confab::InitH(Text("fuzz host"), ((part >> 2) & 3) + 1);
  else
    net::confab::InitJ(Text("fuzz joiner"), kHostNonce);
  if (part & 2)
    net::prober::Init(Text("fuzz game"));
  else
    net::prober::Init();
  bool mailing = false;
  std::vector<net::hMessage> held;
  // Taken: a datagram made another machine a member or listed a game.
  bool bTaken = false;
  size_t at = 1;
  while (at < size) {
    const uint8_t step = pData[at++];
    if (!mailing && net::confab::GetChannel(0) != 0) {
      net::mailer::Init();
      mailing = true;
    }
    switch (step <= kStep_Last ? step : uint8_t(kStep_Clock)) {
      case kStep_Datagram:
      case kStep_Send: {
        if (at + 2 > size) {
          at = size;
          break;
        }
        size_t n = pData[at] | (pData[at + 1] << 8);
        at += 2;
        if (n > size - at) n = size - at;
        if (step == kStep_Datagram) {
          if (n) g_port.m_inbound.emplace_back(pData + at, pData + at + n);
        } else if (n) {
          net::hMessage m;
          m.Init(pData[at]);
          for (size_t i = 1; i < n; ++i) m.Set8(pData[at + i]);
          net::mailer::Send(m);
          if (held.size() < 8) held.push_back(m);
        }
        at += n;
        break;
      }
      case kStep_Clock: {
        uint32_t ms = 16;
        if (step == kStep_Clock && at + 2 <= size) {
          ms = pData[at] | (pData[at + 1] << 8);
          at += 2;
        }
        g_now += ms;
        break;
      }
      case kStep_Recv: {
        const uint8_t lo = at < size ? pData[at] : 0;
        const uint8_t hi = at + 1 < size ? pData[at + 1] : 255;
        at += 2;
        net::hMessage m = net::mailer::Recv(lo, hi);
        if (m.IsValid() && (m.GetType() < lo || m.GetType() > hi)) std::abort();
        break;
      }
      case kStep_Kick: {
        uint64_t id = 0;
        for (int i = 0; i < 8 && at < size; ++i) id |= uint64_t(pData[at++]) << (8 * i);
        net::confab::Kick(id == 0 ? kPeerId : id);
        break;
      }
      case kStep_Play:
        net::confab::Play();
        break;
      case kStep_StopAdvert:
        net::prober::Stop();
        break;
    }
    Frame();
    Check();
    for (int i = 1; i < net::confab::kConnect_Limit && !net::confab::IsDead(); ++i)
      bTaken = bTaken || net::confab::GetConnectionId(i) != 0;
    bTaken = bTaken || net::prober::GetGameCount() > 0;
  }
  Fuzz::CountTaken(bTaken);
  net::mailer::Done();
  net::confab::Done();
  net::prober::Done();
  net::despatch::Done();
  return 0;
}

}  // namespace AdhocDatagramsFuzz

ZYM_FUZZ_TARGET(AdhocDatagrams, AdhocDatagramsFuzz::TestOneInput, AdhocDatagramsFuzz::Initialize);
