#include "steam/SteamContext.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>

#include "steam/SteamAvatar.h"
#include "steam/SteamCallbackBase.h"
#include "steam/SteamCallbackRecords.h"
#include "steam/SteamId.h"
#include "steam/SteamMessages.h"
#include "steam/SteamWireReader.h"
#include "steam/SteamWireWriter.h"

namespace {

SteamContext* g_pCurrent = nullptr;
std::set<SteamContext*> g_live;

uint64_t NowMs() {
  return (uint64_t)std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Messages applied in one pump at most, so that a hub that keeps sending
// cannot hold the game's thread.
constexpr uint32_t kMaxMessagesPerPump = 65536;
// The longest sleep of a stepping client waiting for its go between two
// looks at the connection.
constexpr uint32_t kStepWaitMs = 100;

}  // namespace

SteamContext::SteamContext(std::unique_ptr<SteamLink> link) : m_pLink(std::move(link)) { g_live.insert(this); }

SteamContext::~SteamContext() {
  m_pLink->Close();
  g_live.erase(this);
  if (g_pCurrent == this) g_pCurrent = nullptr;
}

SteamContext* SteamContext::Current() { return g_pCurrent; }

void SteamContext::MakeCurrent(SteamContext* pContext) { g_pCurrent = pContext; }

void SteamContext::ForEach(const std::function<void(SteamContext*)>& f) {
  const std::set<SteamContext*> live = g_live;
  for (SteamContext* p : live) f(p);
}

std::unique_ptr<SteamContext> SteamContext::Connect(std::unique_ptr<SteamLink> link, const char* pName,
                                                    uint32_t timeoutMs) {
  if (!link || !pName || !*pName || std::strlen(pName) > SteamLimits::kMaxName) return nullptr;
  std::unique_ptr<SteamContext> p(new SteamContext(std::move(link)));
  if (!p->Send(SteamWireWriter(SteamMsg::kHello).Str(pName).Take())) return nullptr;
  const uint64_t deadline = NowMs() + timeoutMs;
  for (;;) {
    std::vector<uint8_t> message;
    if (p->m_pLink->Receive(&message)) {
      SteamWireReader r(message.data(), message.size());
      uint8_t type = 0;
      r.U8(&type);
      if (type == SteamMsg::kWelcome && r.U64(&p->m_self) && r.U32(&p->m_serverTime) &&
          r.Str(&p->m_name, SteamLimits::kMaxName) && r.Done() && SteamId::IsUser(p->m_self)) {
        p->m_serverTimeAtMs = NowMs();
        return p;
      }
      std::string why;
      if (type == SteamMsg::kRefused) r.Str(&why, 1024);
      std::fprintf(stderr, "steam: the hub refused user \"%s\": %s\n", pName, why.empty() ? "bad answer" : why.c_str());
      return nullptr;
    }
    const uint64_t now = NowMs();
    if (!p->m_pLink->IsOpen() || now >= deadline) break;
    p->m_pLink->WaitForMessage((uint32_t)std::min<uint64_t>(deadline - now, 1000));
  }
  std::fprintf(stderr, "steam: no answer from the hub for user \"%s\"\n", pName);
  return nullptr;
}

bool SteamContext::Send(std::vector<uint8_t>&& message) {
  if (m_bLost) return false;
  return m_pLink->Send(std::move(message));
}

void SteamContext::LoseHub(const char* pWhy) {
  if (m_bLost) return;
  m_bLost = true;
  m_pLink->Close();
  char text[256];
  std::snprintf(text, sizeof text, "Lost the connection to the Steam hub (%s)\n", pWhy);
  std::fprintf(stderr, "steam: %s", text);
  if (m_pWarningHook) m_pWarningHook(2, text);
}

// ---- Callbacks ------------------------------------------------------------

void SteamContext::TakeOver(SteamContext& lost) {
  for (const Listener& l : lost.m_listeners)
    if (l.call == 0) m_listeners.push_back(l);
  lost.m_listeners.clear();
  if (!m_pWarningHook) m_pWarningHook = lost.m_pWarningHook;
}

void SteamContext::RegisterCallback(CCallbackBase* pCallback, int iCallback) {
  if (!pCallback) return;
  pCallback->m_iCallback = iCallback;
  m_listeners.push_back({pCallback, iCallback, 0});
}

void SteamContext::UnregisterCallback(CCallbackBase* pCallback) {
  std::erase_if(m_listeners, [&](const Listener& l) { return l.pCallback == pCallback && l.call == 0; });
}

void SteamContext::RegisterCallResult(CCallbackBase* pCallback, SteamAPICall_t hCall) {
  if (!pCallback || hCall == k_uAPICallInvalid) return;
  m_listeners.push_back({pCallback, pCallback->m_iCallback, hCall});
}

void SteamContext::UnregisterCallResult(CCallbackBase* pCallback, SteamAPICall_t hCall) {
  std::erase_if(m_listeners, [&](const Listener& l) { return l.pCallback == pCallback && l.call == hCall; });
}

void SteamContext::Deliver(int id, void* pRecord, SteamAPICall_t call, bool ioFailure) {
  // Listeners may register and unregister others while they run: each is
  // looked up again before it is called.
  const std::vector<Listener> snapshot = m_listeners;
  for (const Listener& l : snapshot) {
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [&](const Listener& x) {
      return x.pCallback == l.pCallback && x.id == l.id && x.call == l.call;
    });
    if (it == m_listeners.end()) continue;
    if (l.call != 0) {
      if (l.call != call) continue;
      m_listeners.erase(it);
      l.pCallback->Run(pRecord, ioFailure, call);
    } else if (l.id == id) {
      l.pCallback->Run(pRecord);
    }
  }
}

void SteamContext::RunCallbacks() {
  if (m_bInCallbacks || m_bLost) return;
  m_bInCallbacks = true;
  std::vector<uint8_t> message;
  // A stepping client that may run its next step takes nothing more: what
  // follows its last go belongs to steps it has not reached.
  for (uint32_t n = 0;
       n < kMaxMessagesPerPump && !m_bLost && !(IsStepping() && MayStep()) && m_pLink->Receive(&message); ++n) {
    if (!Apply(message)) {
      std::fprintf(stderr, "steam: malformed message (type %u, %zu bytes) from the hub\n",
                   message.empty() ? 0u : message[0], message.size());
      LoseHub("malformed message");
    }
  }
  if (!m_bLost && !m_pLink->IsOpen()) LoseHub("connection closed");
  m_bInCallbacks = false;
}

bool SteamContext::StartStepping(uint32_t window) {
  if (m_bLost || m_stepState != kStep_Off || window == 0 || window > SteamLimits::kMaxStepWindow) return false;
  if (!Send(SteamWireWriter(SteamMsg::kStepJoin).U64(m_self).U32(window).Take())) return false;
  m_stepState = kStep_Joining;
  m_stepWindow = window;
  m_stepsDone = 0;
  m_stepsLet = 0;
  m_bStepIdle = false;
  return true;
}

void SteamContext::StopStepping() {
  if (m_stepState != kStep_Joining && m_stepState != kStep_On) return;
  Send(SteamWireWriter(SteamMsg::kStepLeave).U64(m_self).Take());
  m_stepState = kStep_Leaving;
}

void SteamContext::SetStepIdle(bool idle) {
  if (!IsStepping() || idle == m_bStepIdle) return;
  if (Send(SteamWireWriter(SteamMsg::kStepIdle).U64(m_self).U8(idle ? 1 : 0).Take())) m_bStepIdle = idle;
}

void SteamContext::WaitForStep() {
  while (!WaitForStep(kStepWaitMs)) {
  }
}

bool SteamContext::WaitForStep(uint32_t timeoutMs) {
  // A wait from inside a callback could not take the messages it waits for.
  if (m_bInCallbacks) return true;
  const uint64_t deadline = NowMs() + timeoutMs;
  for (;;) {
    RunCallbacks();
    if (MayStep()) return true;
    const uint64_t now = NowMs();
    if (now >= deadline) return false;
    m_pLink->WaitForMessage((uint32_t)std::min<uint64_t>(deadline - now, kStepWaitMs));
  }
}

void SteamContext::StepDone() {
  if (!IsStepping()) return;
  ++m_stepsDone;
  Send(SteamWireWriter(SteamMsg::kStepDone).U64(m_self).U32(m_stepsDone).Take());
}

bool SteamContext::ApplyStep(uint8_t type, SteamWireReader& r) {
  if (type == SteamMsg::kStepping) {
    uint8_t on = 0;
    uint32_t window = 0;
    if (!r.U8(&on) || !r.U32(&window) || !r.Done() || on > 1) return false;
    // Only a join is answered with stepping, and in the window it asked;
    // the answer to a join left before it came is passed over.
    if (on) {
      if (m_stepState == kStep_Leaving) return true;
      if (m_stepState != kStep_Joining || window != m_stepWindow) return false;
      m_stepState = kStep_On;
      return true;
    }
    if (m_stepState == kStep_Joining || m_stepState == kStep_On)
      std::fprintf(stderr, "steam: the hub does not step this client: it runs free\n");
    if (m_stepState != kStep_Off) m_stepState = kStep_Ended;
    return true;
  }
  uint32_t step = 0;
  if (!r.U32(&step) || !r.Done()) return false;
  // Gos sent before the hub took a leave are still on their way.
  if (m_stepState == kStep_Leaving || m_stepState == kStep_Ended) return true;
  // The hub lets steps past one at a time, never one not reported.
  if (m_stepState != kStep_On || step != m_stepsLet + 1 || step > m_stepsDone) return false;
  m_stepsLet = step;
  return true;
}

bool SteamContext::ApplyLobby(SteamWireReader& r) {
  uint64_t id = 0, owner = 0;
  int32_t type = 0, limit = 0;
  uint32_t n = 0;
  if (!r.U64(&id) || !r.I32(&type) || !r.I32(&limit) || !r.U64(&owner)) return false;
  if (!r.Count(&n, SteamLimits::kMaxLobbyMembers, 8)) return false;
  std::vector<uint64_t> members(n);
  for (uint64_t& m : members) r.U64(&m);
  std::map<std::string, std::string> data;
  if (!r.Count(&n, SteamLimits::kMaxLobbyData, 8)) return false;
  for (uint32_t i = 0; i < n; ++i) {
    std::string k, v;
    if (!r.Str(&k, SteamLimits::kMaxKey) || !r.Str(&v, SteamLimits::kMaxLobbyData)) return false;
    data[k] = v;
  }
  if (!r.Done() || !SteamId::IsLobby(id)) return false;
  Lobby& lobby = m_lobbies[id];
  lobby.type = type;
  lobby.limit = limit;
  lobby.owner = owner;
  lobby.members = std::move(members);
  lobby.data = std::move(data);
  return true;
}

bool SteamContext::Apply(const std::vector<uint8_t>& message) {
  SteamWireReader r(message.data(), message.size());
  uint8_t type = 0;
  if (!r.U8(&type)) return false;
  switch (type) {
    case SteamMsg::kFriend: {
      Friend f{};
      if (!r.U64(&f.id) || !r.Str(&f.name, SteamLimits::kMaxName) || !r.I32(&f.state) || !r.U64(&f.lobby) ||
          !r.Done() || !SteamId::IsUser(f.id))
        return false;
      if (f.id == m_self) return true;
      if (Friend* p = FindFriend(f.id))
        *p = f;
      else
        m_friends.push_back(f);
      return true;
    }
    case SteamMsg::kLobby:
      return ApplyLobby(r);
    case SteamMsg::kLobbyCreated: {
      uint64_t call = 0, lobby = 0;
      int32_t result = 0;
      if (!r.U64(&call) || !r.I32(&result) || !r.U64(&lobby) || !r.Done()) return false;
      LobbyCreated_t rec{(EResult)result, lobby};
      Deliver(LobbyCreated_t::k_iCallback, &rec, call, false);
      return true;
    }
    case SteamMsg::kLobbyEnter: {
      uint64_t call = 0, lobby = 0;
      uint32_t response = 0;
      if (!r.U64(&call) || !r.U64(&lobby) || !r.U32(&response) || !r.Done()) return false;
      LobbyEnter_t rec{lobby, 0, false, response};
      Deliver(LobbyEnter_t::k_iCallback, &rec, call, false);
      return true;
    }
    case SteamMsg::kChatUpdate: {
      LobbyChatUpdate_t rec{};
      if (!r.U64(&rec.m_ulSteamIDLobby) || !r.U64(&rec.m_ulSteamIDUserChanged) ||
          !r.U64(&rec.m_ulSteamIDMakingChange) || !r.U32(&rec.m_rgfChatMemberStateChange) || !r.Done())
        return false;
      Deliver(LobbyChatUpdate_t::k_iCallback, &rec, 0, false);
      return true;
    }
    case SteamMsg::kDataUpdate: {
      LobbyDataUpdate_t rec{};
      if (!r.U64(&rec.m_ulSteamIDLobby) || !r.U64(&rec.m_ulSteamIDMember) || !r.U8(&rec.m_bSuccess) || !r.Done())
        return false;
      Deliver(LobbyDataUpdate_t::k_iCallback, &rec, 0, false);
      return true;
    }
    case SteamMsg::kChatMsg: {
      uint64_t lobby = 0, sender = 0;
      uint32_t chatId = 0;
      std::vector<uint8_t> bytes;
      if (!r.U64(&lobby) || !r.U64(&sender) || !r.U32(&chatId) || !r.Bytes(&bytes, SteamLimits::kMaxChat) || !r.Done())
        return false;
      auto it = m_lobbies.find(lobby);
      if (it == m_lobbies.end()) return true;  // left meanwhile
      auto& chat = it->second.chat;
      chat.push_back({chatId, {sender, std::move(bytes)}});
      if (chat.size() > SteamLimits::kChatKept) chat.pop_front();
      LobbyChatMsg_t rec{lobby, sender, (uint8_t)k_EChatEntryTypeChatMsg, chatId};
      Deliver(LobbyChatMsg_t::k_iCallback, &rec, 0, false);
      return true;
    }
    case SteamMsg::kLobbyList: {
      uint64_t call = 0;
      uint32_t n = 0;
      if (!r.U64(&call) || !r.Count(&n, SteamLimits::kMaxLobbyResults, 8)) return false;
      std::vector<uint64_t> ids(n);
      for (uint64_t& id : ids) r.U64(&id);
      if (!r.Done()) return false;
      m_lobbyResults = std::move(ids);
      LobbyMatchList_t rec{n};
      Deliver(LobbyMatchList_t::k_iCallback, &rec, call, false);
      return true;
    }
    case SteamMsg::kLobbyInvite: {
      LobbyInvite_t rec{};
      if (!r.U64(&rec.m_ulSteamIDUser) || !r.U64(&rec.m_ulSteamIDLobby) || !r.U64(&rec.m_ulGameID) || !r.Done())
        return false;
      Deliver(LobbyInvite_t::k_iCallback, &rec, 0, false);
      return true;
    }
    case SteamMsg::kPacket: {
      Packet p;
      int32_t channel = 0;
      if (!r.U64(&p.from) || !r.I32(&channel) || !r.Bytes(&p.bytes, SteamLimits::kMaxPacket) || !r.Done()) return false;
      m_packets[channel].push_back(std::move(p));
      return true;
    }
    case SteamMsg::kSessionRequest: {
      P2PSessionRequest_t rec{};
      if (!r.U64(&rec.m_steamIDRemote) || !r.Done()) return false;
      Deliver(P2PSessionRequest_t::k_iCallback, &rec, 0, false);
      return true;
    }
    case SteamMsg::kSessionState: {
      uint64_t user = 0;
      uint8_t active = 0;
      if (!r.U64(&user) || !r.U8(&active) || !r.Done()) return false;
      m_sessions[user] = active != 0;
      return true;
    }
    case SteamMsg::kJoinRequested: {
      GameLobbyJoinRequested_t rec{};
      if (!r.U64(&rec.m_steamIDLobby) || !r.U64(&rec.m_steamIDFriend) || !r.Done()) return false;
      Deliver(GameLobbyJoinRequested_t::k_iCallback, &rec, 0, false);
      return true;
    }
    case SteamMsg::kStepping:
    case SteamMsg::kStepGo:
      return ApplyStep(type, r);
    case SteamMsg::kClock: {
      uint32_t seconds = 0;
      if (!r.U32(&seconds) || !r.Done()) return false;
      m_serverTime = seconds;
      m_serverTimeAtMs = NowMs();
      return true;
    }
    case SteamMsg::kStats: {
      uint64_t call = 0;
      int32_t result = 0;
      uint32_t n = 0;
      std::map<std::string, int32_t> stats;
      if (!r.U64(&call) || !r.I32(&result) || !r.Stats(&stats, SteamLimits::kMaxStats, SteamLimits::kMaxKey))
        return false;
      if (!r.Count(&n, SteamLimits::kMaxStats, 13)) return false;
      std::map<std::string, bool> achievements;
      std::map<std::string, std::pair<std::string, std::string>> texts;
      for (uint32_t i = 0; i < n; ++i) {
        std::string name, display, desc;
        uint8_t v = 0;
        if (!r.Str(&name, SteamLimits::kMaxKey) || !r.U8(&v) || !r.Str(&display, 1024) || !r.Str(&desc, 1024))
          return false;
        achievements[name] = v != 0;
        texts[name] = {display, desc};
      }
      if (!r.Done()) return false;
      if (result == k_EResultOK) {
        m_stats = std::move(stats);
        m_achievements = achievements;
        m_achievementsStored = std::move(achievements);
        m_achievementTexts = std::move(texts);
        m_bStatsReceived = true;
      }
      UserStatsReceived_t rec{kSteamAppId, (EResult)result, m_self};
      Deliver(UserStatsReceived_t::k_iCallback, &rec, call, false);
      return true;
    }
    case SteamMsg::kUserStats: {
      uint64_t call = 0, user = 0;
      int32_t result = 0;
      std::map<std::string, int32_t> stats;
      if (!r.U64(&call) || !r.U64(&user) || !r.I32(&result) ||
          !r.Stats(&stats, SteamLimits::kMaxStats, SteamLimits::kMaxKey))
        return false;
      if (!r.Done()) return false;
      if (result == k_EResultOK) {
        if (m_userStats.find(user) == m_userStats.end()) {
          m_userStatsOrder.push_back(user);
          if (m_userStatsOrder.size() > SteamLimits::kMaxStatsUsers) {
            m_userStats.erase(m_userStatsOrder.front());
            m_userStatsOrder.pop_front();
          }
        }
        m_userStats[user] = std::move(stats);
      }
      UserStatsReceived_t rec{kSteamAppId, (EResult)result, user};
      Deliver(UserStatsReceived_t::k_iCallback, &rec, call, false);
      return true;
    }
    case SteamMsg::kStatsStored: {
      uint64_t call = 0;
      int32_t result = 0;
      if (!r.U64(&call) || !r.I32(&result) || !r.Done()) return false;
      UserStatsStored_t rec{kSteamAppId, (EResult)result};
      Deliver(UserStatsStored_t::k_iCallback, &rec, call, false);
      std::vector<UserAchievementStored_t> stored;
      stored.swap(m_pendingAchievements);
      if (result == k_EResultOK)
        for (UserAchievementStored_t& a : stored) Deliver(UserAchievementStored_t::k_iCallback, &a, 0, false);
      return true;
    }
    case SteamMsg::kLeaderboardFound: {
      uint64_t call = 0, board = 0;
      std::string name;
      int32_t count = 0;
      if (!r.U64(&call) || !r.U64(&board) || !r.Str(&name, SteamLimits::kMaxLeaderboardName) || !r.I32(&count) ||
          !r.Done())
        return false;
      if (board != 0) m_boards[board] = {name, count};
      LeaderboardFindResult_t rec{board, (uint8_t)(board != 0)};
      Deliver(LeaderboardFindResult_t::k_iCallback, &rec, call, false);
      return true;
    }
    case SteamMsg::kScoreUploaded: {
      uint64_t call = 0;
      LeaderboardScoreUploaded_t rec{};
      int32_t count = 0;
      if (!r.U64(&call) || !r.U8(&rec.m_bSuccess) || !r.U64(&rec.m_hSteamLeaderboard) || !r.I32(&rec.m_nScore) ||
          !r.U8(&rec.m_bScoreChanged) || !r.I32(&rec.m_nGlobalRankNew) || !r.I32(&rec.m_nGlobalRankPrevious) ||
          !r.I32(&count) || !r.Done())
        return false;
      auto it = m_boards.find(rec.m_hSteamLeaderboard);
      if (it != m_boards.end()) it->second.count = count;
      Deliver(LeaderboardScoreUploaded_t::k_iCallback, &rec, call, false);
      return true;
    }
    case SteamMsg::kIcon: {
      std::string name;
      uint8_t known = 0;
      if (!r.Str(&name, SteamLimits::kMaxKey) || !r.U8(&known) || !r.Done()) return false;
      // Only an icon this client asked for, once, and that the hub knows.
      if (!known || !m_iconsRequested.count(name)) return true;
      if (std::find(m_iconNames.begin(), m_iconNames.end(), name) == m_iconNames.end()) m_iconNames.push_back(name);
      return true;
    }
    case SteamMsg::kEntries: {
      uint64_t call = 0, board = 0;
      int32_t count = 0;
      uint32_t n = 0;
      if (!r.U64(&call) || !r.U64(&board) || !r.I32(&count) || !r.Count(&n, 100000, 16)) return false;
      std::vector<LeaderboardEntry_t> rows(n);
      for (LeaderboardEntry_t& e : rows) {
        e = {};
        r.U64(&e.m_steamIDUser);
        r.I32(&e.m_nGlobalRank);
        r.I32(&e.m_nScore);
      }
      if (!r.Done()) return false;
      auto it = m_boards.find(board);
      if (it != m_boards.end()) it->second.count = count;
      const SteamLeaderboardEntries_t handle = ++m_lastDownload;
      m_downloads[handle] = std::move(rows);
      // Only the last few downloads stay readable.
      while (m_downloads.size() > 8) m_downloads.erase(m_downloads.begin());
      LeaderboardScoresDownloaded_t rec{board, handle, (int32_t)n};
      Deliver(LeaderboardScoresDownloaded_t::k_iCallback, &rec, call, false);
      return true;
    }
    default:
      return false;
  }
}

bool SteamContext::SendJoinRequest(uint64_t user, uint64_t lobby) {
  return Send(SteamWireWriter(SteamMsg::kJoinRequest).U64(user).U64(lobby).Take());
}

bool SteamContext::SendSetClock(uint32_t seconds) {
  return Send(SteamWireWriter(SteamMsg::kSetClock).U32(seconds).Take());
}

// ---- Matchmaking ----------------------------------------------------------

void SteamContext::AddRequestLobbyListStringFilter(const char* pchKey, const char* pchValue,
                                                   ELobbyComparison eComparison) {
  if (!pchKey || !pchValue || m_filters.size() >= SteamLimits::kMaxFilters) return;
  m_filters.push_back({SteamMsg::kFilterString, pchKey, pchValue, 0, eComparison});
}

void SteamContext::AddRequestLobbyListNumericalFilter(const char* pchKey, int nValue, ELobbyComparison eComparison) {
  if (!pchKey || m_filters.size() >= SteamLimits::kMaxFilters) return;
  m_filters.push_back({SteamMsg::kFilterNumber, pchKey, "", nValue, eComparison});
}

void SteamContext::AddRequestLobbyListNearValueFilter(const char* pchKey, int nValue) {
  if (!pchKey || m_filters.size() >= SteamLimits::kMaxFilters) return;
  m_filters.push_back({SteamMsg::kFilterNear, pchKey, "", nValue, 0});
}

void SteamContext::AddRequestLobbyListFilterSlotsAvailable(int nSlots) {
  if (m_filters.size() >= SteamLimits::kMaxFilters) return;
  m_filters.push_back({SteamMsg::kFilterSlots, "", "", nSlots, 0});
}

void SteamContext::AddRequestLobbyListDistanceFilter(ELobbyDistanceFilter eFilter) {
  if (m_filters.size() >= SteamLimits::kMaxFilters) return;
  m_filters.push_back({SteamMsg::kFilterDistance, "", "", eFilter, 0});
}

void SteamContext::AddRequestLobbyListResultCountFilter(int cMaxResults) {
  if (m_filters.size() >= SteamLimits::kMaxFilters) return;
  m_filters.push_back({SteamMsg::kFilterCount, "", "", cMaxResults, 0});
}

SteamAPICall_t SteamContext::RequestLobbyList() {
  const SteamAPICall_t call = NewCall();
  SteamWireWriter w(SteamMsg::kRequestLobbyList);
  w.U64(call).U32((uint32_t)m_filters.size());
  for (const Filter& f : m_filters) w.U8(f.kind).Str(f.key).Str(f.text).I32(f.value).I32(f.cmp);
  m_filters.clear();
  return Send(w.Take()) ? call : k_uAPICallInvalid;
}

uint64_t SteamContext::GetLobbyByIndex(int iLobby) {
  if (iLobby < 0 || (size_t)iLobby >= m_lobbyResults.size()) return 0;
  return m_lobbyResults[iLobby];
}

SteamAPICall_t SteamContext::CreateLobby(ELobbyType eType, int cMaxMembers) {
  const SteamAPICall_t call = NewCall();
  return Send(SteamWireWriter(SteamMsg::kCreateLobby).U64(call).I32(eType).I32(cMaxMembers).Take()) ? call
                                                                                                    : k_uAPICallInvalid;
}

SteamAPICall_t SteamContext::JoinLobby(uint64_t steamIDLobby) {
  const SteamAPICall_t call = NewCall();
  return Send(SteamWireWriter(SteamMsg::kJoinLobby).U64(call).U64(steamIDLobby).Take()) ? call : k_uAPICallInvalid;
}

void SteamContext::LeaveLobby(uint64_t steamIDLobby) {
  auto it = m_lobbies.find(steamIDLobby);
  if (it == m_lobbies.end()) return;
  m_lobbies.erase(it);
  Send(SteamWireWriter(SteamMsg::kLeaveLobby).U64(steamIDLobby).Take());
}

bool SteamContext::InviteUserToLobby(uint64_t steamIDLobby, uint64_t steamIDInvitee) {
  if (!SteamId::IsLobby(steamIDLobby) || !SteamId::IsUser(steamIDInvitee)) return false;
  return Send(SteamWireWriter(SteamMsg::kInvite).U64(steamIDLobby).U64(steamIDInvitee).Take());
}

const SteamContext::Lobby* SteamContext::FindLobby(uint64_t id) const {
  auto it = m_lobbies.find(id);
  return it == m_lobbies.end() ? nullptr : &it->second;
}

int SteamContext::GetNumLobbyMembers(uint64_t steamIDLobby) {
  const Lobby* p = FindLobby(steamIDLobby);
  return p ? (int)p->members.size() : 0;
}

uint64_t SteamContext::GetLobbyMemberByIndex(uint64_t steamIDLobby, int iMember) {
  const Lobby* p = FindLobby(steamIDLobby);
  if (!p || iMember < 0 || (size_t)iMember >= p->members.size()) return 0;
  return p->members[iMember];
}

const char* SteamContext::GetLobbyData(uint64_t steamIDLobby, const char* pchKey) {
  const Lobby* p = FindLobby(steamIDLobby);
  if (!p || !pchKey) return "";
  auto it = p->data.find(pchKey);
  return it == p->data.end() ? "" : it->second.c_str();
}

namespace {

size_t DataSize(const std::map<std::string, std::string>& data) {
  size_t n = 0;
  for (const auto& [k, v] : data) n += k.size() + v.size();
  return n;
}

}  // namespace

bool SteamContext::SetLobbyData(uint64_t steamIDLobby, const char* pchKey, const char* pchValue) {
  auto it = m_lobbies.find(steamIDLobby);
  if (it == m_lobbies.end() || it->second.owner != m_self || !pchKey || !pchValue) return false;
  const size_t keyLen = std::strlen(pchKey);
  if (keyLen == 0 || keyLen > SteamLimits::kMaxKey) return false;
  std::map<std::string, std::string> data = it->second.data;
  data[pchKey] = pchValue;
  if (DataSize(data) > SteamLimits::kMaxLobbyData) return false;
  if (!Send(SteamWireWriter(SteamMsg::kSetLobbyData).U64(steamIDLobby).Str(pchKey).Str(pchValue).Take())) return false;
  it->second.data = std::move(data);
  return true;
}

bool SteamContext::DeleteLobbyData(uint64_t steamIDLobby, const char* pchKey) {
  auto it = m_lobbies.find(steamIDLobby);
  if (it == m_lobbies.end() || it->second.owner != m_self || !pchKey) return false;
  const size_t keyLen = std::strlen(pchKey);
  if (keyLen == 0 || keyLen > SteamLimits::kMaxKey) return false;
  if (!Send(SteamWireWriter(SteamMsg::kDeleteLobbyData).U64(steamIDLobby).Str(pchKey).Take())) return false;
  it->second.data.erase(pchKey);
  return true;
}

bool SteamContext::SendLobbyChatMsg(uint64_t steamIDLobby, const void* pvMsgBody, int cubMsgBody) {
  const Lobby* p = FindLobby(steamIDLobby);
  if (!p || !pvMsgBody || cubMsgBody <= 0 || (uint32_t)cubMsgBody > SteamLimits::kMaxChat) return false;
  if (std::find(p->members.begin(), p->members.end(), m_self) == p->members.end()) return false;
  return Send(SteamWireWriter(SteamMsg::kSendChat).U64(steamIDLobby).Bytes(pvMsgBody, (size_t)cubMsgBody).Take());
}

int SteamContext::GetLobbyChatEntry(uint64_t steamIDLobby, int iChatID, uint64_t* pSteamIDUser, void* pvData,
                                    int cubData, EChatEntryType* peChatEntryType) {
  const Lobby* p = FindLobby(steamIDLobby);
  if (!p) return 0;
  for (const auto& [id, entry] : p->chat) {
    if (id != (uint32_t)iChatID) continue;
    if (pSteamIDUser) *pSteamIDUser = entry.first;
    if (peChatEntryType) *peChatEntryType = k_EChatEntryTypeChatMsg;
    const size_t n = pvData && cubData > 0 ? std::min(entry.second.size(), (size_t)cubData) : 0;
    if (n) std::memcpy(pvData, entry.second.data(), n);
    return (int)n;
  }
  return 0;
}

bool SteamContext::RequestLobbyData(uint64_t steamIDLobby) {
  if (!SteamId::IsLobby(steamIDLobby)) return false;
  return Send(SteamWireWriter(SteamMsg::kRequestLobbyData).U64(steamIDLobby).Take());
}

bool SteamContext::SetLobbyMemberLimit(uint64_t steamIDLobby, int cMaxMembers) {
  auto it = m_lobbies.find(steamIDLobby);
  if (it == m_lobbies.end() || it->second.owner != m_self) return false;
  if (cMaxMembers < 1 || (uint32_t)cMaxMembers > SteamLimits::kMaxLobbyMembers) return false;
  if (!Send(SteamWireWriter(SteamMsg::kSetMemberLimit).U64(steamIDLobby).I32(cMaxMembers).Take())) return false;
  it->second.limit = cMaxMembers;
  return true;
}

int SteamContext::GetLobbyMemberLimit(uint64_t steamIDLobby) {
  const Lobby* p = FindLobby(steamIDLobby);
  return p ? p->limit : 0;
}

uint64_t SteamContext::GetLobbyOwner(uint64_t steamIDLobby) {
  const Lobby* p = FindLobby(steamIDLobby);
  return p ? p->owner : 0;
}

// ---- Networking -----------------------------------------------------------

bool SteamContext::SendP2PPacket(uint64_t steamIDRemote, const void* pubData, uint32_t cubData, EP2PSend,
                                 int nChannel) {
  if (!SteamId::IsUser(steamIDRemote) || (!pubData && cubData) || cubData > SteamLimits::kMaxPacket || nChannel < 0)
    return false;
  return Send(SteamWireWriter(SteamMsg::kSendPacket).U64(steamIDRemote).I32(nChannel).Bytes(pubData, cubData).Take());
}

bool SteamContext::IsP2PPacketAvailable(uint32_t* pcubMsgSize, int nChannel) {
  auto it = m_packets.find(nChannel);
  if (it == m_packets.end() || it->second.empty()) return false;
  if (pcubMsgSize) *pcubMsgSize = (uint32_t)it->second.front().bytes.size();
  return true;
}

bool SteamContext::ReadP2PPacket(void* pubDest, uint32_t cubDest, uint32_t* pcubMsgSize, uint64_t* psteamIDRemote,
                                 int nChannel) {
  auto it = m_packets.find(nChannel);
  if (it == m_packets.end() || it->second.empty()) return false;
  Packet& p = it->second.front();
  const uint32_t n = pubDest ? std::min(cubDest, (uint32_t)p.bytes.size()) : 0;
  if (n) std::memcpy(pubDest, p.bytes.data(), n);
  if (pcubMsgSize) *pcubMsgSize = n;
  if (psteamIDRemote) *psteamIDRemote = p.from;
  it->second.pop_front();
  return true;
}

bool SteamContext::AcceptP2PSessionWithUser(uint64_t steamIDRemote) {
  if (!SteamId::IsUser(steamIDRemote)) return false;
  return Send(SteamWireWriter(SteamMsg::kAcceptSession).U64(steamIDRemote).Take());
}

bool SteamContext::CloseP2PSessionWithUser(uint64_t steamIDRemote) {
  if (!SteamId::IsUser(steamIDRemote)) return false;
  m_sessions.erase(steamIDRemote);
  for (auto& [channel, queue] : m_packets)
    std::erase_if(queue, [&](const Packet& p) { return p.from == steamIDRemote; });
  return Send(SteamWireWriter(SteamMsg::kCloseSession).U64(steamIDRemote).Take());
}

bool SteamContext::GetP2PSessionState(uint64_t steamIDRemote, P2PSessionState_t* pConnectionState) {
  if (pConnectionState) std::memset(pConnectionState, 0, sizeof *pConnectionState);
  auto it = m_sessions.find(steamIDRemote);
  if (it == m_sessions.end()) return false;
  if (pConnectionState) pConnectionState->m_bConnectionActive = it->second ? 1 : 0;
  return true;
}

// ---- Friends --------------------------------------------------------------

SteamContext::Friend* SteamContext::FindFriend(uint64_t id) {
  for (Friend& f : m_friends)
    if (f.id == id) return &f;
  return nullptr;
}

int SteamContext::GetFriendCount(int iFriendFlags) {
  return (iFriendFlags & k_EFriendFlagImmediate) ? (int)m_friends.size() : 0;
}

uint64_t SteamContext::GetFriendByIndex(int iFriend, int iFriendFlags) {
  if (!(iFriendFlags & k_EFriendFlagImmediate) || iFriend < 0 || (size_t)iFriend >= m_friends.size()) return 0;
  return m_friends[iFriend].id;
}

bool SteamContext::HasFriend(uint64_t steamIDFriend, int iFriendFlags) {
  return (iFriendFlags & k_EFriendFlagImmediate) && FindFriend(steamIDFriend) != nullptr;
}

const char* SteamContext::GetFriendPersonaName(uint64_t steamIDFriend) {
  if (steamIDFriend == m_self) return m_name.c_str();
  const Friend* f = FindFriend(steamIDFriend);
  return f ? f->name.c_str() : "";
}

EPersonaState SteamContext::GetFriendPersonaState(uint64_t steamIDFriend) {
  if (steamIDFriend == m_self) return k_EPersonaStateOnline;
  const Friend* f = FindFriend(steamIDFriend);
  return f && f->state ? k_EPersonaStateOnline : k_EPersonaStateOffline;
}

bool SteamContext::GetFriendGamePlayed(uint64_t steamIDFriend, FriendGameInfo_t* pFriendGameInfo) {
  const Friend* f = FindFriend(steamIDFriend);
  if (!f || !f->state) return false;
  if (pFriendGameInfo) {
    std::memset(pFriendGameInfo, 0, sizeof *pFriendGameInfo);
    pFriendGameInfo->m_gameID = kSteamAppId;
    pFriendGameInfo->m_steamIDLobby = f->lobby;
  }
  return true;
}

void SteamContext::ActivateGameOverlayToWebPage(const char* pchURL) {
  // Kept only while the list is short, so a caller in a loop cannot grow it
  // without bound.
  if (!pchURL || m_overlayPages.size() >= 64) return;
  m_overlayPages.emplace_back(pchURL);
}

void SteamContext::ActivateGameOverlayToUser(const char* pchDialog, uint64_t steamID) {
  if (!pchDialog || m_overlayUsers.size() >= 64) return;
  m_overlayUsers.emplace_back(pchDialog, steamID);
}

int SteamContext::GetMediumFriendAvatar(uint64_t steamIDFriend) {
  if (!SteamId::IsUser(steamIDFriend)) return 0;
  bool known = steamIDFriend == m_self || FindFriend(steamIDFriend) != nullptr;
  for (const auto& [id, lobby] : m_lobbies)
    known = known || std::find(lobby.members.begin(), lobby.members.end(), steamIDFriend) != lobby.members.end();
  if (!known) return 0;
  auto it = std::find(m_avatarUsers.begin(), m_avatarUsers.end(), steamIDFriend);
  if (it != m_avatarUsers.end()) return (int)(it - m_avatarUsers.begin()) + 1;
  m_avatarUsers.push_back(steamIDFriend);
  return (int)m_avatarUsers.size();
}

const std::string* SteamContext::IconName(int iImage) const {
  if (iImage <= kIconHandleBase || (size_t)(iImage - kIconHandleBase) > m_iconNames.size()) return nullptr;
  return &m_iconNames[(size_t)(iImage - kIconHandleBase - 1)];
}

bool SteamContext::GetImageSize(int iImage, uint32_t* pnWidth, uint32_t* pnHeight) {
  if (IconName(iImage)) {
    if (pnWidth) *pnWidth = SteamAvatar::kSide;
    if (pnHeight) *pnHeight = SteamAvatar::kSide;
    return true;
  }
  if (iImage <= 0 || (size_t)iImage > m_avatarUsers.size()) return false;
  if (pnWidth) *pnWidth = SteamAvatar::kSide;
  if (pnHeight) *pnHeight = SteamAvatar::kSide;
  return true;
}

bool SteamContext::GetImageRGBA(int iImage, uint8_t* pubDest, int nDestBufferSize) {
  if (const std::string* pName = IconName(iImage)) {
    if (!pubDest || nDestBufferSize != (int)SteamAvatar::kBytes) return false;
    // The icon's pattern comes from its name (FNV-1a).
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : *pName) h = (h ^ c) * 0x100000001B3ull;
    SteamAvatar::Make(h, pubDest);
    return true;
  }
  if (iImage <= 0 || (size_t)iImage > m_avatarUsers.size() || !pubDest) return false;
  if (nDestBufferSize != (int)SteamAvatar::kBytes) return false;
  SteamAvatar::Make(m_avatarUsers[iImage - 1], pubDest);
  return true;
}

uint32_t SteamContext::GetServerRealTime() { return m_serverTime + (uint32_t)((NowMs() - m_serverTimeAtMs) / 1000); }

// ---- Voice ----------------------------------------------------------------

void SteamContext::StartVoiceRecording() { m_voice.Start(); }

void SteamContext::StopVoiceRecording() { m_voice.Stop(); }

EVoiceResult SteamContext::GetVoice(bool bWantCompressed, void* pDestBuffer, uint32_t cbDestBufferSize,
                                    uint32_t* nBytesWritten, bool, void*, uint32_t, uint32_t* nUncompressBytesWritten) {
  // Only compressed voice is handed out.
  if (nUncompressBytesWritten) *nUncompressBytesWritten = 0;
  if (!bWantCompressed) {
    if (nBytesWritten) *nBytesWritten = 0;
    return m_voice.IsRecording() ? k_EVoiceResultNoData : k_EVoiceResultNotRecording;
  }
  return m_voice.Get(pDestBuffer, cbDestBufferSize, nBytesWritten);
}

EVoiceResult SteamContext::DecompressVoice(const void* pCompressed, uint32_t cbCompressed, void* pDestBuffer,
                                           uint32_t cbDestBufferSize, uint32_t* nBytesWritten) {
  return SteamVoice::Decompress(pCompressed, cbCompressed, pDestBuffer, cbDestBufferSize, nBytesWritten);
}

// ---- Statistics -----------------------------------------------------------

bool SteamContext::RequestCurrentStats() {
  return Send(SteamWireWriter(SteamMsg::kRequestStats).U64(NewCall()).Take());
}

bool SteamContext::GetStat(const char* pchName, int32_t* pData) {
  if (!m_bStatsReceived || !pchName) return false;
  auto it = m_stats.find(pchName);
  if (it == m_stats.end()) return false;
  if (pData) *pData = it->second;
  return true;
}

bool SteamContext::SetStat(const char* pchName, int32_t nData) {
  if (!m_bStatsReceived || !pchName) return false;
  auto it = m_stats.find(pchName);
  if (it == m_stats.end()) return false;
  it->second = nData;
  return true;
}

bool SteamContext::GetAchievement(const char* pchName, bool* pbAchieved) {
  if (!m_bStatsReceived || !pchName) return false;
  auto it = m_achievements.find(pchName);
  if (it == m_achievements.end()) return false;
  if (pbAchieved) *pbAchieved = it->second;
  return true;
}

bool SteamContext::SetAchievement(const char* pchName) {
  if (!m_bStatsReceived || !pchName) return false;
  auto it = m_achievements.find(pchName);
  if (it == m_achievements.end()) return false;
  it->second = true;
  return true;
}

bool SteamContext::ClearAchievement(const char* pchName) {
  if (!m_bStatsReceived || !pchName) return false;
  auto it = m_achievements.find(pchName);
  if (it == m_achievements.end()) return false;
  it->second = false;
  return true;
}

bool SteamContext::StoreStats() {
  if (!m_bStatsReceived) return false;
  SteamWireWriter w(SteamMsg::kStoreStats);
  w.U64(NewCall()).U32((uint32_t)m_stats.size());
  for (const auto& [name, v] : m_stats) w.Str(name).I32(v);
  w.U32((uint32_t)m_achievements.size());
  for (const auto& [name, v] : m_achievements) w.Str(name).U8(v ? 1 : 0);
  if (!Send(w.Take())) return false;
  // Achievements newly unlocked since the last store are reported once.
  for (auto& [name, v] : m_achievements) {
    bool& stored = m_achievementsStored[name];
    if (v && !stored) {
      UserAchievementStored_t rec{};
      rec.m_nGameID = kSteamAppId;
      std::snprintf(rec.m_rgchAchievementName, sizeof rec.m_rgchAchievementName, "%s", name.c_str());
      m_pendingAchievements.push_back(rec);
    }
    stored = v;
  }
  return true;
}

bool SteamContext::ResetAllStats(bool bAchievementsToo) {
  if (!m_bStatsReceived) return false;
  for (auto& [name, v] : m_stats) v = 0;
  if (bAchievementsToo)
    for (auto& [name, v] : m_achievements) v = false;
  return Send(SteamWireWriter(SteamMsg::kResetStats).U8(bAchievementsToo ? 1 : 0).Take());
}

SteamAPICall_t SteamContext::RequestUserStats(uint64_t steamIDUser) {
  const SteamAPICall_t call = NewCall();
  return Send(SteamWireWriter(SteamMsg::kRequestUserStats).U64(call).U64(steamIDUser).Take()) ? call : 0;
}

bool SteamContext::GetUserStat(uint64_t steamIDUser, const char* pchName, int32_t* pData) {
  if (!pchName) return false;
  auto user = m_userStats.find(steamIDUser);
  if (user == m_userStats.end()) return false;
  auto it = user->second.find(pchName);
  if (it == user->second.end()) return false;
  if (pData) *pData = it->second;
  return true;
}

int SteamContext::GetAchievementIcon(const char* pchName) {
  // As with Steam, the icon is fetched on first demand: 0 until the hub has
  // answered, then its image handle.
  if (!pchName || !*pchName || std::strlen(pchName) > SteamLimits::kMaxKey) return 0;
  for (size_t i = 0; i < m_iconNames.size(); ++i)
    if (m_iconNames[i] == pchName) return kIconHandleBase + (int)i + 1;
  if (m_iconsRequested.insert(pchName).second) Send(SteamWireWriter(SteamMsg::kRequestIcon).Str(pchName).Take());
  return 0;
}

const char* SteamContext::GetAchievementDisplayAttribute(const char* pchName, const char* pchKey) {
  if (!pchName || !pchKey) return "";
  auto it = m_achievementTexts.find(pchName);
  if (it == m_achievementTexts.end()) return "";
  if (std::strcmp(pchKey, "name") == 0) return it->second.first.c_str();
  if (std::strcmp(pchKey, "desc") == 0) return it->second.second.c_str();
  if (std::strcmp(pchKey, "hidden") == 0) return "0";
  return "";
}

SteamAPICall_t SteamContext::FindOrCreateLeaderboard(const char* pchLeaderboardName, ELeaderboardSortMethod eSort,
                                                     ELeaderboardDisplayType eDisplay) {
  if (!pchLeaderboardName || !*pchLeaderboardName || std::strlen(pchLeaderboardName) > SteamLimits::kMaxLeaderboardName)
    return k_uAPICallInvalid;
  const SteamAPICall_t call = NewCall();
  return Send(SteamWireWriter(SteamMsg::kFindLeaderboard)
                  .U64(call)
                  .Str(pchLeaderboardName)
                  .I32(eSort)
                  .I32(eDisplay)
                  .U8(1)
                  .Take())
             ? call
             : k_uAPICallInvalid;
}

SteamAPICall_t SteamContext::FindLeaderboard(const char* pchLeaderboardName) {
  if (!pchLeaderboardName || !*pchLeaderboardName || std::strlen(pchLeaderboardName) > SteamLimits::kMaxLeaderboardName)
    return k_uAPICallInvalid;
  const SteamAPICall_t call = NewCall();
  return Send(SteamWireWriter(SteamMsg::kFindLeaderboard).U64(call).Str(pchLeaderboardName).I32(0).I32(0).U8(0).Take())
             ? call
             : k_uAPICallInvalid;
}

const char* SteamContext::GetLeaderboardName(SteamLeaderboard_t hSteamLeaderboard) {
  auto it = m_boards.find(hSteamLeaderboard);
  return it == m_boards.end() ? "" : it->second.name.c_str();
}

int SteamContext::GetLeaderboardEntryCount(SteamLeaderboard_t hSteamLeaderboard) {
  auto it = m_boards.find(hSteamLeaderboard);
  return it == m_boards.end() ? 0 : it->second.count;
}

SteamAPICall_t SteamContext::UploadLeaderboardScore(SteamLeaderboard_t hSteamLeaderboard,
                                                    ELeaderboardUploadScoreMethod eMethod, int32_t nScore,
                                                    const int32_t*, int) {
  const SteamAPICall_t call = NewCall();
  return Send(SteamWireWriter(SteamMsg::kUploadScore).U64(call).U64(hSteamLeaderboard).I32(eMethod).I32(nScore).Take())
             ? call
             : k_uAPICallInvalid;
}

SteamAPICall_t SteamContext::DownloadLeaderboardEntries(SteamLeaderboard_t hSteamLeaderboard,
                                                        ELeaderboardDataRequest eRequest, int nRangeStart,
                                                        int nRangeEnd) {
  const SteamAPICall_t call = NewCall();
  return Send(SteamWireWriter(SteamMsg::kDownloadEntries)
                  .U64(call)
                  .U64(hSteamLeaderboard)
                  .I32(eRequest)
                  .I32(nRangeStart)
                  .I32(nRangeEnd)
                  .Take())
             ? call
             : k_uAPICallInvalid;
}

bool SteamContext::GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t hEntries, int index,
                                                 LeaderboardEntry_t* pEntry, int32_t*, int) {
  auto it = m_downloads.find(hEntries);
  if (it == m_downloads.end() || index < 0 || (size_t)index >= it->second.size()) return false;
  if (pEntry) *pEntry = it->second[index];
  return true;
}
