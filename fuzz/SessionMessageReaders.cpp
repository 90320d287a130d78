// The session messages of a networked match and its lobbies, as a peer
// sends them: every reader of the message catalogue reads the same received
// bytes (as an infrastructure and as an ad-hoc message) from a chosen
// sender. A message a reader accepts must write back to exactly the bytes
// received (every length was checked, nothing was skipped); a refused one
// leaves the reader's record as a new one.
//
// An input is a sender byte (0 the host and starter, 1 the lead or source,
// 2 a stranger, 3 nobody) followed by the message's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "net/SessionMessages.h"
#include "net/tDebug.h"
#include "net/tMessageAdhoc.h"
#include "net/tMessageInfra.h"
#include "net/tSetup.h"

namespace SessionMessageReadersFuzz {

namespace {

namespace sm = SessionMessages;

constexpr uint64_t kHost = 0x0110000100000001ull;
constexpr uint64_t kPip = 0x0110000100000002ull;
constexpr uint64_t kStranger = 0x0110000100000003ull;

void* Alloc(size_t size) { return std::malloc(size ? size : 1); }
void* Realloc(void* p, size_t size) { return std::realloc(p, size); }
void Free(void* p) { std::free(p); }
void* AlignedAlloc(size_t size, size_t) { return std::malloc(size ? size : 1); }
void* AlignedRealloc(void*, size_t, size_t) { return nullptr; }

std::vector<uint8_t> WireBytes(const net::hMessage& m) {
  if (auto* p = dynamic_cast<net::tMessageInfra*>(m.Get())) return {p->GetData(), p->GetData() + p->GetSize()};
  if (auto* p = dynamic_cast<net::tMessageAdhoc*>(m.Get())) return {p->GetData(), p->GetData() + p->GetSize()};
  return {};
}

template <typename T>
bool Check(const uint8_t* pWire, uint32_t size, uint64_t sender, const sm::Rights& rights) {
  bool bTaken = false;
  for (bool bAdhoc : {false, true}) {
    net::tMessage* p = bAdhoc ? (net::tMessage*)net::tMessageAdhoc::CreateFromBytes(pWire, size)
                              : (net::tMessage*)net::tMessageInfra::CreateFromBytes(pWire, size);
    if (!p) std::abort();
    net::hMessage message(p);
    p->SetSender(sender);
    static T s_out;
    s_out = T();
    const sm::eStatus status = sm::Read(message, rights, &s_out);
    if (status != sm::kStatus_Ok) {
      if (!(s_out == T())) std::abort();
      continue;
    }
    if (message.GetUnread() != 0) std::abort();
    const std::vector<uint8_t> again = WireBytes(sm::Write(pWire[0], s_out));
    if (again.size() != size || std::memcmp(again.data(), pWire, size) != 0) std::abort();
    bTaken = true;
  }
  return bTaken;
}

}  // namespace

int Initialize(int*, char***) {
  net::tSetup& setup = net::tSetup::Get();
  setup.SetAlloc(&Alloc);
  setup.SetRealloc(&Realloc);
  setup.SetFree(&Free);
  setup.SetAlignedAlloc(&AlignedAlloc);
  setup.SetAlignedRealloc(&AlignedRealloc);
  setup.SetAlignedFree(&Free);
  net::tDebug::SetGlobalLevel(-1);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 2 || size > 16384) return 0;
  static const uint64_t kSenders[] = {kHost, kPip, kStranger, 0};
  const uint64_t sender = kSenders[pData[0] % 4];
  sm::Rights rights;
  rights.m_starter = kHost;
  rights.m_host = kHost;
  rights.m_pip = kPip;
  const uint8_t* pWire = pData + 1;
  const uint32_t wireSize = (uint32_t)(size - 1);
  bool bTaken = false;
  bTaken = Check<sm::IdOnly>(pWire, wireSize, sender, rights) || bTaken;
  bTaken = Check<sm::NoFields>(pWire, wireSize, sender, rights) || bTaken;
  bTaken = Check<sm::Ready>(pWire, wireSize, sender, rights) || bTaken;
  bTaken = Check<sm::Chunk>(pWire, wireSize, sender, rights) || bTaken;
  bTaken = Check<sm::DataSize>(pWire, wireSize, sender, rights) || bTaken;
  bTaken = Check<sm::LandSeed>(pWire, wireSize, sender, rights) || bTaken;
  bTaken = Check<sm::RopeRace>(pWire, wireSize, sender, rights) || bTaken;
  bTaken = Check<sm::Summary>(pWire, wireSize, sender, rights) || bTaken;
  bTaken = Check<sm::CrcTable>(pWire, wireSize, sender, rights) || bTaken;
  bTaken = Check<sm::Word>(pWire, wireSize, sender, rights) || bTaken;
  bTaken = Check<sm::Roster>(pWire, wireSize, sender, rights) || bTaken;
  bTaken = Check<sm::Affiliations>(pWire, wireSize, sender, rights) || bTaken;
  bTaken = Check<sm::Rating>(pWire, wireSize, sender, rights) || bTaken;
  bTaken = Check<sm::Wagers>(pWire, wireSize, sender, rights) || bTaken;
  bTaken = Check<sm::GameSetup>(pWire, wireSize, sender, rights) || bTaken;
  Fuzz::CountTaken(bTaken);
  return 0;
}

}  // namespace SessionMessageReadersFuzz

ZYM_FUZZ_TARGET(SessionMessageReaders, SessionMessageReadersFuzz::TestOneInput, SessionMessageReadersFuzz::Initialize);
