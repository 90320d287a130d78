// A found match and a welcome as the game search results take them from a
// publisher and a session member: the input's first byte picks the sender
// (the session's host, another member or a stranger); then come the match's
// host name (up to a NUL, at most 255 bytes), its completion, used and open
// slot counts, play mode and clan mode (32-bit each), and the rest is a
// message as it came off the wire, type byte first. Whatever the input: the
// row's texts are the name and the exact completion and occupancy, a join
// mode is one the match machine knows, and a welcome lets the player in
// only when it is a welcome, from the host, for this player.
//
// With the environment variable ZYM_FOUND_MATCHES_SEEDS set to a folder,
// the program writes its seeds there and exits: matches whose message is a
// welcome written by the session messages' writer (for this player, for
// another player, and from a stranger) and one with a lobby's ready
// request instead.
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "match/WiFiData.h"
#include "match/WiFiGameMachine.h"
#include "net/SessionMessages.h"
#include "net/hDataDesc.h"
#include "net/hMatch.h"
#include "net/hMessage.h"
#include "net/hString.h"
#include "net/tDebug.h"
#include "net/tMatch.h"
#include "net/tMessageInfra.h"
#include "net/tSetup.h"
#include "online/WiFiFindGamesScreen.h"

namespace FoundMatchesFuzz {

namespace {

constexpr uint64_t kOwn = 0x1111000000000001ull;
constexpr uint64_t kHost = 0x2222000000000002ull;
constexpr uint64_t kMember = 0x3333000000000003ull;
constexpr uint64_t kStranger = 0x9999000000000009ull;
constexpr size_t kMaxName = 255;

void* Alloc(size_t size) { return std::malloc(size ? size : 1); }
void* Realloc(void* p, size_t size) { return std::realloc(p, size); }
void Free(void* p) { std::free(p); }
void* AlignedAlloc(size_t size, size_t) { return std::malloc(size ? size : 1); }
void* AlignedRealloc(void*, size_t, size_t) { return nullptr; }

int32_t Read32(const uint8_t* pData, size_t size, size_t* pAt) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i, ++*pAt)
    if (*pAt < size) value |= uint32_t(pData[*pAt]) << (8 * i);
  return int32_t(value);
}

// An input: the sender's byte, the match as its host published it, then
// the message.
std::string Seed(uint8_t sender, const char* pHost, const int32_t (&fields)[5], const net::hMessage& message) {
  std::string b(1, char(sender));
  b += pHost;
  b += '\0';
  for (int32_t field : fields)
    for (int i = 0; i < 4; ++i) b += char(uint32_t(field) >> (8 * i));
  return b + Fuzz::MessageBytes(message);
}

Fuzz::SeedList MakeSeeds() {
  namespace sm = SessionMessages;
  // Completion, used and open slots, play mode, clan mode.
  const int32_t ranked[5] = {75, 2, 2, 1, 0};
  const int32_t clans[5] = {100, 3, 1, 2, 1};
  const net::hMessage welcome = sm::Write(WiFiFindGamesScreen::kMsg_Welcome, sm::IdOnly{kOwn});
  Fuzz::SeedList seeds;
  seeds.push_back({"welcome.bin", Seed(0, "Host", ranked, welcome)});
  seeds.push_back({"welcome-other.bin",
                   Seed(0, "Other host", clans, sm::Write(WiFiFindGamesScreen::kMsg_Welcome, sm::IdOnly{kMember}))});
  seeds.push_back({"welcome-stranger.bin", Seed(2, "Host", ranked, welcome)});
  sm::Ready ready;
  ready.m_id = kOwn;
  ready.m_bHasToken = true;
  ready.m_token = 7;
  seeds.push_back({"ready.bin", Seed(1, "Host", clans, sm::Write(sm::kType_ReadyAsk, ready))});
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  // The net layer's allocator first: the seeds' messages need it.
  net::tSetup& setup = net::tSetup::Get();
  setup.SetAlloc(&Alloc);
  setup.SetRealloc(&Realloc);
  setup.SetFree(&Free);
  setup.SetAlignedAlloc(&AlignedAlloc);
  setup.SetAlignedRealloc(&AlignedRealloc);
  setup.SetAlignedFree(&Free);
  net::tDebug::SetGlobalLevel(-1);
  Fuzz::StartGameUnitsOnce("ZYM_FOUND_MATCHES_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 16384) return 0;
  const uint64_t senders[4] = {kHost, kMember, kStranger, kOwn};
  const uint64_t sender = senders[pData[0] & 3];
  const bool bCheckHost = (pData[0] & 4) == 0;
  size_t at = 1;
  const void* pEnd = std::memchr(pData + at, 0, size - at);
  size_t nameLength = pEnd ? size_t(static_cast<const uint8_t*>(pEnd) - (pData + at)) : size - at;
  const std::string name(reinterpret_cast<const char*>(pData + at), nameLength < kMaxName ? nameLength : kMaxName);
  at += nameLength + (pEnd ? 1 : 0);
  const int32_t completion = Read32(pData, size, &at);
  const int32_t used = Read32(pData, size, &at);
  const int32_t open = Read32(pData, size, &at);
  const int32_t playMode = Read32(pData, size, &at);
  const int32_t clanMode = Read32(pData, size, &at);

  // The match as its publisher left it.
  const net::hDataDesc desc = WiFiData::GetHostDataDesc();
  net::hMatch match(net::tMatch::Create(desc.Get()));
  if (!match.IsValid()) return 0;
  net::hString host;
  host.Init(name.c_str());
  match.GetDataPage().SetString("aHostName", host);
  match.GetDataPage().SetSint32("aHostComp", completion);
  match.Get()->SetUsedPubSlots(used);
  match.Get()->SetOpenPubSlots(open);
  XString shown;
  XString columns[3];
  WiFiFindGamesScreen::DescribeMatch(match, "", &shown, columns);
  const std::string expectedName = host.GetText() ? host.GetText() : "";
  if (expectedName != shown.c_str() || expectedName != columns[0].c_str()) std::abort();
  char text[64];
  std::snprintf(text, sizeof(text), "%d%%", int(completion));
  if (std::string(text) != columns[1].c_str()) std::abort();
  const int64_t usedSlots = match.GetUsedSlots();
  std::snprintf(text, sizeof(text), "%" PRId64 "/%" PRId64, usedSlots, usedSlots + int64_t(match.GetOpenSlots()));
  if (std::string(text) != columns[2].c_str()) std::abort();

  uint32_t mode = 99;
  const bool bReset = WiFiFindGamesScreen::JoinMode(playMode, clanMode, &mode);
  if (bReset && mode > WiFiGame::kMode_IntraClan) std::abort();
  if (!bReset && (playMode == 0 || (clanMode >= 0 && clanMode <= 2))) std::abort();

  if (at >= size) return 0;
  net::tMessageInfra* pMessage = net::tMessageInfra::CreateFromBytes(pData + at, uint32_t(size - at));
  if (!pMessage) return 0;
  pMessage->SetSender(sender);
  net::hMessage message(pMessage);
  const uint8_t type = message.GetType();
  const bool bIn = WiFiFindGamesScreen::IsOwnWelcome(message, kOwn, kHost, bCheckHost);
  Fuzz::CountTaken(bIn);
  if (bIn && (type != WiFiFindGamesScreen::kMsg_Welcome || (bCheckHost && sender != kHost))) std::abort();
  return 0;
}

}  // namespace FoundMatchesFuzz

ZYM_FUZZ_TARGET(FoundMatches, FoundMatchesFuzz::TestOneInput, FoundMatchesFuzz::Initialize);
