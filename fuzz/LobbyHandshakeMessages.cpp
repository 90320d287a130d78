// The session lobbies' hand-shake messages as they come from a peer: the
// input's first byte picks the lobby (open, player match, ranked), the
// sender (this machine, the session's host, another member or a stranger)
// and whether this machine hosts; the rest is the message as it came off
// the wire, type byte first. The table holds three players. Whatever the
// message: the table keeps its players, every field stays in its range, a
// message not sent by the host never moves the token, the alliances, the
// team sizes or a slot to accepted, and a member's reports change only its
// own slot. A value taken must be one an honest player sends (stated here
// from the message catalogue, so that a range check dropped from the lobby
// or its readers traps): a completion rate of at most 100, a rating of 1 to
// 1,000,000 in the all-gamers match and 0 in the others, a team of 1 to 4
// creatures, and a reserved word only in the player-match lobby.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "match/LobbyHandshake.h"
#include "match/WiFiGameMachine.h"
#include "net/hMessage.h"
#include "net/tDebug.h"
#include "net/tMessageInfra.h"
#include "net/tSetup.h"
#include "online/api/INetwork.h"

namespace LobbyHandshakeMessagesFuzz {

namespace {

constexpr uint64_t kLocal = 0x1111000000000001ull;
constexpr uint64_t kHost = 0x2222000000000002ull;
constexpr uint64_t kMember = 0x3333000000000003ull;
constexpr uint64_t kStranger = 0x9999000000000009ull;

void* Alloc(size_t size) { return std::malloc(size ? size : 1); }
void* Realloc(void* p, size_t size) { return std::realloc(p, size); }
void Free(void* p) { std::free(p); }
void* AlignedAlloc(size_t size, size_t) { return std::malloc(size ? size : 1); }
void* AlignedRealloc(void*, size_t, size_t) { return nullptr; }

void FillTable(LobbyHandshake& lobby, bool bHost) {
  const uint64_t ids[3] = {kLocal, kHost, kMember};
  for (uint32_t i = 0; i < 3; ++i) {
    LobbySlot& slot = lobby.m_player_array[i];
    slot.m_id = ids[i];
    slot.m_alliance = i;
    slot.m_teamSize = 4;
    slot.m_ready = i == 2 ? LobbySlot::kReady_Asked : LobbySlot::kReady_No;
  }
  lobby.m_player_count = 3;
  lobby.m_local_pid = kLocal;
  lobby.m_token = bHost ? 4 : 3;
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartGameUnitsOnce();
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
  const uint64_t senders[4] = {kLocal, kHost, kMember, kStranger};
  const uint64_t sender = senders[pData[0] & 3];
  const bool bHost = (pData[0] & 4) != 0;
  const LobbyHandshake::eColumn columns[3] = {LobbyHandshake::kColumn_Open, LobbyHandshake::kColumn_Player,
                                              LobbyHandshake::kColumn_Ranked};
  const LobbyHandshake::eColumn column = columns[((pData[0] >> 3) & 3) % 3];
  // The session's host is this machine when it hosts.
  const uint64_t host = bHost ? kLocal : kHost;
  const bool bFromHost = sender == host;
  LobbyHandshake lobby(column);
  FillTable(lobby, bHost);
  const LobbyHandshake before = lobby;

  net::tMessageInfra* pMessage = net::tMessageInfra::CreateFromBytes(pData + 1, (uint32_t)(size - 1));
  if (!pMessage) return 0;
  pMessage->SetSender(sender);
  net::hMessage message(pMessage);
  const uint8_t type = message.GetType();
  bool bTaken = false;
  if (type >= 129 && type <= 134)
    bTaken = lobby.TakeReadyMessage(message, bHost, host);
  else if (type >= 158 && type <= 162)
    bTaken = lobby.TakeTeamMessage(message, bHost, host);
  // Taken: the table changed (a request the host answers changes nothing).
  Fuzz::CountTaken(bTaken || (bHost && type == 129));

  if (lobby.m_player_count != 3) std::abort();
  const bool bRated = g_Network->IsMatchActive() && WiFiGame::GetMode() == WiFiGame::kMode_AllGamers;
  if ((!bFromHost || bHost) && lobby.m_token != before.m_token) std::abort();
  for (uint32_t i = 0; i < LobbyHandshake::kSlots; ++i) {
    const LobbySlot& slot = lobby.m_player_array[i];
    const LobbySlot& old = before.m_player_array[i];
    if (slot.m_id != old.m_id) std::abort();
    if (slot.m_ready > LobbySlot::kReady_Accepted || slot.m_alliance > 3 || slot.m_teamSize > 4) std::abort();
    if (slot.m_affiliation != 1 && slot.m_affiliation != 2) std::abort();
    if (!bFromHost) {
      if (slot.m_alliance != old.m_alliance || slot.m_teamSize != old.m_teamSize) std::abort();
      if (slot.m_ready == LobbySlot::kReady_Accepted && old.m_ready != LobbySlot::kReady_Accepted) std::abort();
    }
    if (slot.m_completion != old.m_completion && slot.m_completion > 100) std::abort();
    if (slot.m_rating != old.m_rating && (bRated ? slot.m_rating < 1 || slot.m_rating > 1000000 : slot.m_rating != 0))
      std::abort();
    if (slot.m_teamSize != old.m_teamSize && slot.m_teamSize < 1) std::abort();
    if (slot.m_reserved != old.m_reserved && column != LobbyHandshake::kColumn_Player) std::abort();
    // Reports about a slot come only from its own player.
    if (slot.m_id != sender && (slot.m_affiliation != old.m_affiliation || slot.m_completion != old.m_completion ||
                                slot.m_rating != old.m_rating || slot.m_reserved != old.m_reserved))
      std::abort();
  }
  return 0;
}

}  // namespace LobbyHandshakeMessagesFuzz

ZYM_FUZZ_TARGET(LobbyHandshakeMessages, LobbyHandshakeMessagesFuzz::TestOneInput,
                LobbyHandshakeMessagesFuzz::Initialize);
