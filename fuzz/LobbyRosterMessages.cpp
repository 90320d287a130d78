// The game lobby's roster and ready messages as they come from a peer: the
// input's first byte picks the sender (this machine, the lobby's starter,
// another member or a stranger) and whether this machine hosts; the rest is
// the message as it came off the wire, type byte first. The table holds
// three players. Whatever the message: the table keeps its players, every
// field stays in its range, a message not sent by the host never moves the
// token, the alliances, the creature counts or a row to ready, a member's
// reports change only its own row, and a set-up blob never exceeds its
// buffer. A value taken must be one an honest member sends (stated here from
// the message catalogue, so that a range check dropped from the roster or
// its readers traps): a completion rate of at most 100, a rating of 1 to
// 1,000,000 in the all-gamers match and 0 in the others, a team of 1 to 4
// creatures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "data/TeamData.h"
#include "net/hMessage.h"
#include "net/tDebug.h"
#include "net/tMessageInfra.h"
#include "net/tSetup.h"
#include "online/NetworkedMatchService.h"
#include "online/SteamLobbyScreen.h"

namespace LobbyRosterMessagesFuzz {

namespace {

constexpr uint64_t kLocal = 0x1111000000000001ull;
constexpr uint64_t kStarter = 0x2222000000000002ull;
constexpr uint64_t kMember = 0x3333000000000003ull;
constexpr uint64_t kStranger = 0x9999000000000009ull;

void* Alloc(size_t size) { return std::malloc(size ? size : 1); }
void* Realloc(void* p, size_t size) { return std::realloc(p, size); }
void Free(void* p) { std::free(p); }
void* AlignedAlloc(size_t size, size_t) { return std::malloc(size ? size : 1); }
void* AlignedRealloc(void*, size_t, size_t) { return nullptr; }

// The profile's team an acceptance hands over (so that acceptances act).
ZymPtr<TeamData> l_pTeam;

void ResetTable(bool bHost) {
  SteamLobbyScreen::Module& m = SteamLobbyScreen::State();
  m = SteamLobbyScreen::Module();
  m.m_Teams.push_back(l_pTeam);
  const uint64_t ids[3] = {kLocal, kStarter, kMember};
  for (uint32_t i = 0; i < 3; ++i) {
    SteamLobbyScreen::Row& row = m.m_Rows[i];
    row.m_uId = ids[i];
    row.m_uAlliance = i;
    row.m_uCount = 4;
    row.m_uReady = i == 2 ? SteamLobbyScreen::kReady_Asked : SteamLobbyScreen::kReady_No;
  }
  m.m_uPlayerCount = 3;
  m.m_uLocalPid = kLocal;
  m.m_uToken = bHost ? 4 : 3;
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartGameUnitsOnce();
  l_pTeam = ZymCreate<TeamData>();
  if (!l_pTeam) std::abort();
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
  const uint64_t senders[4] = {kLocal, kStarter, kMember, kStranger};
  const uint64_t sender = senders[pData[0] & 3];
  const bool bHost = (pData[0] & 4) != 0;
  // The host is this machine when it hosts, else the lobby's starter.
  const bool bFromHost = sender == (bHost ? kLocal : kStarter);
  ResetTable(bHost);
  const SteamLobbyScreen::Module before = SteamLobbyScreen::State();

  net::tMessageInfra* pMessage = net::tMessageInfra::CreateFromBytes(pData + 1, (uint32_t)(size - 1));
  if (!pMessage) return 0;
  pMessage->SetSender(sender);
  net::hMessage message(pMessage);
  const uint8_t type = message.GetType();
  std::vector<uint8_t> blob;
  // Taken: the table changed, or a scheme blob is to be applied.
  bool bTaken = false;
  if (type >= SteamLobbyScreen::kMsg_ReadyRequest && type <= SteamLobbyScreen::kMsg_ReadyReset)
    bTaken = SteamLobbyScreen::TakeReadyMessage(message, bFromHost, bHost);
  else if (type >= SteamLobbyScreen::kMsg_Alliances && type <= SteamLobbyScreen::kMsg_Status)
    bTaken = SteamLobbyScreen::TakeTeamMessage(message, bFromHost);
  else if (type == SteamLobbyScreen::kMsg_Scheme)
    bTaken = SteamLobbyScreen::TakeSchemeMessage(message, bFromHost, bHost, blob);
  Fuzz::CountTaken(bTaken);

  const SteamLobbyScreen::Module& m = SteamLobbyScreen::State();
  if (blob.size() > SteamLobbyScreen::kSchemeBlobSize) std::abort();
  if (m.m_uPlayerCount != 3) std::abort();
  const bool bRated = NetworkedMatchService::Instance().GetMatchMode() == 1;
  if (!bFromHost && m.m_uToken != before.m_uToken) std::abort();
  for (uint32_t i = 0; i < SteamLobbyScreen::kNumRows; ++i) {
    const SteamLobbyScreen::Row& row = m.m_Rows[i];
    const SteamLobbyScreen::Row& old = before.m_Rows[i];
    if (row.m_uId != old.m_uId) std::abort();
    if (row.m_uReady > SteamLobbyScreen::kReady_Yes || row.m_uAlliance > 3 || row.m_uCount > 4) std::abort();
    if (row.m_uAffiliation != 1 && row.m_uAffiliation != 2) std::abort();
    if (!bFromHost) {
      if (row.m_uAlliance != old.m_uAlliance || row.m_uCount != old.m_uCount) std::abort();
      if (row.m_uReady == SteamLobbyScreen::kReady_Yes && old.m_uReady != SteamLobbyScreen::kReady_Yes) std::abort();
    }
    if (row.m_uCompletion != old.m_uCompletion && row.m_uCompletion > 100) std::abort();
    if (row.m_uRating != old.m_uRating && (bRated ? row.m_uRating < 1 || row.m_uRating > 1000000 : row.m_uRating != 0))
      std::abort();
    if (row.m_uCount != old.m_uCount && row.m_uCount < 1) std::abort();
    // Reports about a row come only from its own player.
    if (row.m_uId != sender && (row.m_uAffiliation != old.m_uAffiliation || row.m_uCompletion != old.m_uCompletion ||
                                row.m_uRating != old.m_uRating))
      std::abort();
  }
  return 0;
}

}  // namespace LobbyRosterMessagesFuzz

ZYM_FUZZ_TARGET(LobbyRosterMessages, LobbyRosterMessagesFuzz::TestOneInput, LobbyRosterMessagesFuzz::Initialize);
