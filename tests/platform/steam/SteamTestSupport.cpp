/*
 * Lets tests drive an in-process hub and look at what came back as plain data. Recorder's
 * listeners pass each callback to Keep, which copies the record to bytes sized by its callback
 * number. Client connects over a local link, and PumpUntil or Pump runs the clients' callbacks so
 * that those listeners get called. RawClient goes below the client layer: it sends its own hello
 * and takes whole messages off its link.
 */
#include "SteamTestSupport.h"

#include <gtest/gtest.h>

#include "TestDataPaths.h"
#include "steam/SteamWireReader.h"

namespace steamtest {

namespace {

// A listener gets only a bare pointer, so the size must come from the callback number. An unlisted
// number gives 0 and an empty record: Ids() still shows it, but All<T>() copies sizeof(T) bytes,
// so a type needs its case here before its records are read.
size_t RecordSize(int id) {
  switch (id) {
    case GameLobbyJoinRequested_t::k_iCallback:
      return sizeof(GameLobbyJoinRequested_t);
    case LobbyInvite_t::k_iCallback:
      return sizeof(LobbyInvite_t);
    case LobbyEnter_t::k_iCallback:
      return sizeof(LobbyEnter_t);
    case LobbyDataUpdate_t::k_iCallback:
      return sizeof(LobbyDataUpdate_t);
    case LobbyChatUpdate_t::k_iCallback:
      return sizeof(LobbyChatUpdate_t);
    case LobbyChatMsg_t::k_iCallback:
      return sizeof(LobbyChatMsg_t);
    case LobbyMatchList_t::k_iCallback:
      return sizeof(LobbyMatchList_t);
    case LobbyCreated_t::k_iCallback:
      return sizeof(LobbyCreated_t);
    case UserStatsReceived_t::k_iCallback:
      return sizeof(UserStatsReceived_t);
    case UserStatsStored_t::k_iCallback:
      return sizeof(UserStatsStored_t);
    case UserAchievementStored_t::k_iCallback:
      return sizeof(UserAchievementStored_t);
    case LeaderboardFindResult_t::k_iCallback:
      return sizeof(LeaderboardFindResult_t);
    case LeaderboardScoresDownloaded_t::k_iCallback:
      return sizeof(LeaderboardScoresDownloaded_t);
    case LeaderboardScoreUploaded_t::k_iCallback:
      return sizeof(LeaderboardScoreUploaded_t);
    case P2PSessionRequest_t::k_iCallback:
      return sizeof(P2PSessionRequest_t);
    default:
      return 0;
  }
}

}  // namespace

void Recorder::Keep(int id, void* pParam, bool viaCallResult) {
  const uint8_t* p = static_cast<const uint8_t*>(pParam);
  const size_t n = RecordSize(id);
  // The copy lets a test examine the record after Run has returned, whatever becomes of pParam.
  m_heard.push_back({id, std::vector<uint8_t>(p, p + n), viaCallResult});
}

HubFixture::HubFixture() {
  store = SteamHubStore::Open(":memory:");
  EXPECT_TRUE(store);
  EXPECT_TRUE(store->LoadDefinitions(ZYM_STEAM_DEFINITIONS_FILE));
  // The header declares the hub after the store it is built on, so the hub is destroyed first.
  hub = std::make_unique<SteamHub>(*store);
}

std::unique_ptr<SteamContext> Client(SteamHub& hub, const char* name) {
  return SteamContext::Connect(std::make_unique<SteamLocalLink>(hub), name, 1000);
}

bool PumpUntil(std::initializer_list<SteamContext*> clients, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    for (SteamContext* c : clients) c->RunCallbacks();
    // Tested before the deadline, so a condition met in the last round still counts as success.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    for (SteamContext* c : clients) c->WaitForMessage(5);
  }
}

void Pump(std::initializer_list<SteamContext*> clients) {
  for (int i = 0; i < 3; ++i)
    for (SteamContext* c : clients) c->RunCallbacks();
}

RawClient::RawClient(SteamHub& hub, const char* name) : m_link(hub) {
  m_link.Send(SteamWireWriter(SteamMsg::kHello).Str(name).Take());
  std::vector<uint8_t> m;
  // The first message is taken off the link whatever it is; m_id stays 0 unless it was a welcome.
  if (m_link.Receive(&m) && !m.empty() && m[0] == SteamMsg::kWelcome) {
    SteamWireReader r(m.data() + 1, m.size() - 1);
    r.U64(&m_id);
  }
}

std::vector<uint8_t> RawClient::Types() {
  std::vector<uint8_t> out;
  for (const std::vector<uint8_t>& m : Messages())
    if (!m.empty()) out.push_back(m[0]);
  return out;
}

std::vector<std::vector<uint8_t>> RawClient::Messages() {
  std::vector<std::vector<uint8_t>> out;
  std::vector<uint8_t> m;
  while (m_link.Receive(&m)) out.push_back(m);
  return out;
}

}  // namespace steamtest
