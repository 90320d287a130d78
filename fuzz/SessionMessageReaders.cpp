// The session messages of a networked match and its lobbies, as a peer
// sends them: every reader of the message catalogue reads the same received
// bytes (as an infrastructure and as an ad-hoc message) from a chosen
// sender. A message a reader accepts must write back to exactly the bytes
// received (every length was checked, nothing was skipped), must come from
// a sender with the right to send it, and must hold only values an honest
// sender sends (stated here from the message catalogue, apart from the
// readers' own limits, so that a range check dropped from a reader traps);
// a refused one leaves the reader's record as a new one.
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

// What an honest peer sends, as the message catalogue and its Parts give it:
// - a wager is a tenth of the sender's points, 1 to 1,000,000;
// - a rating is the same stake or 0, a completion rate a percentage;
// - alliances run 0 to 3, a team holds at most 4 creatures, a side is 1 or
//   2, and a member reports one to four rows;
// - a landscape is at most 512,000 bytes, a chunk or hunk at most 1024, the
//   game set-up at most 6144, a table of hunk CRC-32s at most 8192 bytes,
//   and a snapshot part no larger than such a table can cover;
// - a ready request carries at most one word per table slot (four).
constexpr uint64_t kMostWager = 1000000;
constexpr uint64_t kMostRating = 1000000;
constexpr uint32_t kMostCompletion = 100;
constexpr uint32_t kMostAlliance = 3;
constexpr uint32_t kMostCreatures = 4;
constexpr uint32_t kMostLand = 512000;
constexpr uint32_t kMostChunk = 1024;
constexpr uint32_t kMostSetup = 6144;
constexpr uint32_t kMostCrcs = 8192 / 4;
constexpr uint32_t kMostPart = kMostCrcs * 1024;

// Traps unless the sender may send a message of the type (the id field, if
// the layout has one, is id).
void CheckRight(uint8_t type, uint64_t sender, uint64_t id, const sm::Rights& r) {
  switch (type) {
    case sm::kType_StartPlay:
      if (sender != r.m_starter || id != sender) std::abort();
      return;
    case sm::kType_GameDataChunk:
    case sm::kType_GameDataEnd:
    case sm::kType_LandSize:
    case sm::kType_LandChunk:
    case sm::kType_LandEnd:
    case sm::kType_LandSeed:
    case sm::kType_RopeRace:
    case sm::kType_RoundStart:
    case sm::kType_CustomLandSize:
    case sm::kType_CustomLandChunk:
    case sm::kType_CustomLandEnd:
    case sm::kType_CustomLandStart:
      if (sender != r.m_host) std::abort();
      return;
    case sm::kType_TeamChunk:
    case sm::kType_TeamEnd:
    case sm::kType_Summary:
    case sm::kType_LandCrcs:
    case sm::kType_TaskCrcs:
    case sm::kType_Wagers:
      if (sender == 0 || id != sender) std::abort();
      return;
    case sm::kType_LandHunk:
    case sm::kType_LandHunkEnd:
    case sm::kType_TaskHunk:
    case sm::kType_TaskHunkEnd:
      if (sender != r.m_pip || id != sender) std::abort();
      return;
    case sm::kType_TurnStart:
    case sm::kType_TurnStep:
    case sm::kType_TurnPad:
    case sm::kType_TurnOver:
      if (sender != r.m_pip) std::abort();
      return;
    default:
      return;  // the lobby hand-shake's rows are judged by the lobby
  }
}

// Traps on an accepted record with a value no honest sender sends.
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::IdOnly& v) {
  CheckRight(type, sender, v.m_id, r);
}
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::NoFields&) {
  CheckRight(type, sender, 0, r);
}
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::Ready& v) {
  CheckRight(type, sender, v.m_id, r);
  if (v.m_slotCount > 4) std::abort();
  if (type != sm::kType_ReadyWithdraw && !v.m_bHasToken) std::abort();
  if (type != sm::kType_ReadyAsk && v.m_slotCount != 0) std::abort();
}
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::Chunk& v) {
  const bool bId = type == sm::kType_TeamChunk || type == sm::kType_LandHunk || type == sm::kType_TaskHunk;
  CheckRight(type, sender, bId ? v.m_id : 0, r);
  if (v.m_length > kMostChunk) std::abort();
}
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::DataSize& v) {
  CheckRight(type, sender, 0, r);
  if (v.m_size > kMostLand) std::abort();
}
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::LandSeed&) {
  CheckRight(type, sender, 0, r);
}
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::RopeRace&) {
  CheckRight(type, sender, 0, r);
}
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::Summary& v) {
  CheckRight(type, sender, v.m_id, r);
  if (v.m_landSize > kMostPart || v.m_taskSize > kMostPart) std::abort();
}
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::CrcTable& v) {
  CheckRight(type, sender, v.m_id, r);
  if (v.m_count > kMostCrcs) std::abort();
}
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::Word&) {
  CheckRight(type, sender, 0, r);
}
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::Roster& v) {
  CheckRight(type, sender, 0, r);
  for (const sm::Roster::Row& row : v.m_rows)
    if (row.m_alliance > kMostAlliance || row.m_creatures > kMostCreatures) std::abort();
}
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::Affiliations& v) {
  CheckRight(type, sender, 0, r);
  if (v.m_count < 1 || v.m_count > 4) std::abort();
  for (uint32_t i = 0; i < v.m_count; ++i)
    if (v.m_rows[i].m_affiliation != 1 && v.m_rows[i].m_affiliation != 2) std::abort();
}
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::Rating& v) {
  CheckRight(type, sender, v.m_id, r);
  if (v.m_completion > kMostCompletion || v.m_rating > kMostRating) std::abort();
}
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::Wagers& v) {
  CheckRight(type, sender, v.m_id, r);
  for (uint64_t wager : v.m_wagers)
    if (wager < 1 || wager > kMostWager) std::abort();
}
void CheckHonest(uint8_t type, uint64_t sender, const sm::Rights& r, const sm::GameSetup& v) {
  CheckRight(type, sender, 0, r);
  if (v.m_length > kMostSetup) std::abort();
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
    CheckHonest(pWire[0], sender, rights, s_out);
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
