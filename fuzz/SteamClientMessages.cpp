// Messages the Steam hub sends a client: the input is a run of messages,
// each a 16-bit little-endian length and its bytes, delivered after a valid
// welcome to a client that steps in lockstep and listens for every
// callback, and which then reads what the messages left behind (lobbies, chat, packets, friends, statistics,
// leaderboard rows, achievement icons). A malformed message must close the connection with a
// warning, never crash.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "steam/SteamCallbackBase.h"
#include "steam/SteamCallbackRecords.h"
#include "steam/SteamContext.h"
#include "steam/SteamId.h"
#include "steam/SteamMessages.h"
#include "steam/SteamWireWriter.h"

namespace SteamClientMessagesFuzz {

namespace {

// A link whose incoming messages are the input.
class InputLink : public SteamLink {
 public:
  bool Send(std::vector<uint8_t>&&) override { return !m_bClosed; }
  bool Receive(std::vector<uint8_t>* message) override {
    if (m_in.empty()) return false;
    *message = std::move(m_in.front());
    m_in.pop_front();
    return true;
  }
  bool WaitForMessage(uint32_t) override { return !m_in.empty(); }
  bool IsOpen() override { return !m_bClosed || !m_in.empty(); }
  void Close() override { m_bClosed = true; }
  std::deque<std::vector<uint8_t>> m_in;
  bool m_bClosed = false;
};

// Reads the first bytes of every record it hears.
class Listener : public CCallbackBase {
 public:
  void Run(void* pParam) override { Touch(pParam); }
  void Run(void* pParam, bool, SteamAPICall_t) override { Touch(pParam); }
  void Touch(void* pParam) {
    const uint8_t* p = static_cast<const uint8_t*>(pParam);
    // Every record is at least 4 bytes long.
    for (size_t i = 0; i < sizeof(LobbyMatchList_t); ++i) m_sum += p[i];
  }
  uint32_t m_sum = 0;
};

const int kIds[] = {333, 503, 504, 505, 506, 507, 510, 513, 1101, 1102, 1103, 1104, 1105, 1106, 1202};

uint32_t g_sink = 0;

}  // namespace

int Initialize(int*, char***) { return 0; }

int TestOneInput(const uint8_t* pData, size_t size) {
  auto link = std::make_unique<InputLink>();
  InputLink* pLink = link.get();
  pLink->m_in.push_back(SteamWireWriter(SteamMsg::kWelcome).U64(SteamId::User(1)).U32(1000).Str("me").Take());
  size_t at = 0;
  while (at + 2 <= size) {
    const size_t n = pData[at] | (pData[at + 1] << 8);
    at += 2;
    if (n > size - at) break;
    pLink->m_in.emplace_back(pData + at, pData + at + n);
    at += n;
  }
  std::unique_ptr<SteamContext> c = SteamContext::Connect(std::move(link), "me", 0);
  if (!c) return 0;
  std::vector<std::unique_ptr<Listener>> listeners;
  for (int id : kIds) {
    listeners.push_back(std::make_unique<Listener>());
    c->RegisterCallback(listeners.back().get(), id);
  }
  // An achievement icon asked for before the messages arrive, so that an
  // icon answer finds its request.
  g_sink += (uint32_t)c->GetAchievementIcon("I");
  // The client steps with a window of one: each pump applies the messages
  // up to the next go (all of them while the hub has not taken the join),
  // and a step is reported after each go.
  c->StartStepping(1);
  c->StepDone();
  const size_t given = pLink->m_in.size();
  const size_t pumps = given + 1;
  for (size_t i = 0; i < pumps && c->IsConnected(); ++i) {
    c->RunCallbacks();
    if (c->IsStepping() && c->MayStep()) c->StepDone();
  }
  // Taken: the input held messages and none of those the client applied
  // was refused (a malformed one loses the hub).
  Fuzz::CountTaken(given > 0 && c->IsConnected());
  // What the messages left behind.
  for (int i = 0; i < 4; ++i) {
    const uint64_t lobby = c->GetLobbyByIndex(i) ? c->GetLobbyByIndex(i) : SteamId::Lobby(i + 1);
    for (int m = 0; m < c->GetNumLobbyMembers(lobby); ++m) g_sink += (uint32_t)c->GetLobbyMemberByIndex(lobby, m);
    g_sink += c->GetLobbyData(lobby, "k")[0];
    char chat[64];
    uint64_t sender;
    EChatEntryType type;
    g_sink += (uint32_t)c->GetLobbyChatEntry(lobby, i, &sender, chat, sizeof chat, &type);
  }
  uint32_t packetSize = 0;
  uint8_t buffer[256];
  while (c->IsP2PPacketAvailable(&packetSize, 0)) {
    uint64_t from;
    c->ReadP2PPacket(buffer, sizeof buffer, &packetSize, &from, 0);
    g_sink += packetSize;
  }
  for (int i = 0; i < c->GetFriendCount(k_EFriendFlagImmediate); ++i)
    g_sink += c->GetFriendPersonaName(c->GetFriendByIndex(i, k_EFriendFlagImmediate))[0];
  int32_t stat = 0;
  g_sink += c->GetStat("WINS", &stat) ? (uint32_t)stat : 0;
  const int icon = c->GetAchievementIcon("I");
  uint32_t width = 0, height = 0;
  if (c->GetImageSize(icon, &width, &height)) {
    std::vector<uint8_t> pixels((size_t)width * height * 4);
    g_sink += c->GetImageRGBA(icon, pixels.data(), (int)pixels.size()) ? pixels[0] : 0;
  }
  LeaderboardEntry_t entry;
  for (int i = 0; c->GetDownloadedLeaderboardEntry(1, i, &entry, nullptr, 0); ++i) g_sink += (uint32_t)entry.m_nScore;
  for (auto& l : listeners) {
    g_sink += l->m_sum;
    c->UnregisterCallback(l.get());
  }
  return 0;
}

}  // namespace SteamClientMessagesFuzz

ZYM_FUZZ_TARGET(SteamClientMessages, SteamClientMessagesFuzz::TestOneInput, SteamClientMessagesFuzz::Initialize);
