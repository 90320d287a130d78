/*
 * Builds one hub, client and service inside the process and keeps them for the whole run, so
 * inputs share the same objects. Start has to come before the other functions that touch the
 * client or the service, since these use the pointers unchecked. Reset puts the shared records
 * back to one known lobby, Sender turns an input's byte into an id that may or may not have a
 * record there, and CheckRecords aborts if the records broke their rules.
 */
#include "FuzzSteamService.h"

#include <cstdlib>
#include <memory>

#include "steam/SteamContext.h"
#include "steam/SteamId.h"
#include "steam/hub/SteamHub.h"
#include "steam/hub/SteamHubStore.h"
#include "steam/hub/SteamLocalLink.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"

namespace FuzzSteam {

namespace {

// Declared in the order they depend on each other: statics go in reverse order, so the service and
// client are gone before the hub, and the hub before its store.
std::unique_ptr<SteamHubStore> l_pStore;
std::unique_ptr<SteamHub> l_pHub;
std::unique_ptr<SteamContext> l_pClient;
std::unique_ptr<NetSteam> l_pService;

const uint64_t kStarter = SteamId::User(900001);
const uint64_t kMember = SteamId::User(900002);
const uint64_t kStranger = SteamId::User(900003);

}  // namespace

void Start() {
  if (l_pService) return;
  l_pStore = SteamHubStore::Open(":memory:");
  if (!l_pStore) std::abort();
  l_pHub = std::make_unique<SteamHub>(*l_pStore);
  l_pClient = SteamContext::Connect(std::make_unique<SteamLocalLink>(*l_pHub), "fuzzer", 1000);
  if (!l_pClient) std::abort();
  SteamContext::MakeCurrent(l_pClient.get());
  g_bSteamEnabled = true;
  l_pService = std::make_unique<NetSteam>();
}

NetSteam& Service() { return *l_pService; }

void Reset() {
  g_bSteamEnabled = true;
  // What the hub answered the last input (the members' statistics asked
  // for at a start) is taken, so that nothing piles up between inputs.
  l_pClient->RunCallbacks();
  NetSteamImpl& s = *l_pService->GetImpl();
  s.RemoveAllPlayers();
  s.m_chat.clear();
  // The stranger gets no record, so Sender can still give an id the service has no player for.
  for (uint64_t id : {l_pClient->GetSteamID(), kStarter, kMember}) s.AddPlayer(id);
  s.m_starterId = kStarter;
  s.m_state = NetSteam::kState_InLobby;
  s.m_bEntered = true;
  s.m_bKicked = false;
  // No lobby at the hub: lines the service answers with go nowhere.
  s.m_lobby = 0;
  for (uint8_t& m : s.m_mute) m = 1;
}

uint64_t Sender(uint8_t pick) {
  switch (pick % 4) {
    case 0:
      return l_pClient->GetSteamID();
    case 1:
      return kStarter;
    case 2:
      return kMember;
    default:
      return kStranger;
  }
}

void CheckRecords() {
  const NetSteamImpl& s = *l_pService->GetImpl();
  // Comparing neighbours with a strict less-than catches doubled ids as well as wrong order; an
  // empty or single-record list passes.
  for (size_t i = 1; i < s.m_players.size(); ++i)
    if (!(s.m_players[i - 1]->GetId() < s.m_players[i]->GetId())) std::abort();
  for (const auto& p : s.m_players) {
    if (p->GetPot() < 0) std::abort();
    if (p->GetQueuedPackets() > PlayerInfo::kMaxQueuedPackets) std::abort();
    if (p->GetQueuedBytes() > PlayerInfo::kMaxQueuedBytes) std::abort();
  }
  if (l_pService->GetPot() < 0) std::abort();
}

std::vector<char> Exact(const uint8_t* pData, size_t size) { return std::vector<char>(pData, pData + size); }

}  // namespace FuzzSteam
