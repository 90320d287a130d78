#include "steam/hub/SteamHub.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "steam/SteamId.h"
#include "steam/SteamMessages.h"
#include "steam/SteamTypes.h"
#include "steam/SteamWireReader.h"
#include "steam/SteamWireWriter.h"
#include "steam/hub/SteamHubPeer.h"
#include "steam/hub/SteamHubStore.h"

namespace {

// A user name: printable ASCII without spaces at either end.
bool ValidUserName(const std::string& s) {
  if (s.empty() || s.size() > SteamLimits::kMaxName || s.front() == ' ' || s.back() == ' ') return false;
  for (char c : s)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// The number a lobby data value starts with ("3 Pro" is 3); 0 without
// digits. Clamped to the 32-bit range.
int64_t LeadingNumber(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min<int64_t>(v * 10 + (s[i] - '0'), 1ll << 32);
  v = negative ? -v : v;
  return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
}

bool Compare(int64_t a, int64_t b, int32_t cmp) {
  switch (cmp) {
    case k_ELobbyComparisonEqualToOrLessThan:
      return a <= b;
    case k_ELobbyComparisonLessThan:
      return a < b;
    case k_ELobbyComparisonEqual:
      return a == b;
    case k_ELobbyComparisonGreaterThan:
      return a > b;
    case k_ELobbyComparisonEqualToOrGreaterThan:
      return a >= b;
    case k_ELobbyComparisonNotEqual:
      return a != b;
    default:
      return false;
  }
}

size_t DataSize(const std::map<std::string, std::string>& data) {
  size_t n = 0;
  for (const auto& [k, v] : data) n += k.size() + v.size();
  return n;
}

std::pair<uint64_t, uint64_t> Pair(uint64_t a, uint64_t b) {
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// Rows of one leaderboard download at most.
constexpr int32_t kMaxRows = 5000;

}  // namespace

SteamHub::SteamHub(SteamHubStore& store) : m_store(store) {
  for (const auto& [account, name] : m_store.Users()) {
    const uint64_t id = SteamId::User(account);
    m_users[name] = {id, name, 0};
    m_userNames[id] = name;
  }
}

SteamHub::~SteamHub() = default;

int64_t SteamHub::NowSeconds() { return (int64_t)std::time(nullptr); }

uint32_t SteamHub::GetServerTime() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return (uint32_t)(NowSeconds() + m_clockOffset);
}

void SteamHub::SetServerTime(uint32_t seconds) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_clockOffset = (int64_t)seconds - NowSeconds();
  const std::vector<uint8_t> m = SteamWireWriter(SteamMsg::kClock).U32(seconds).Take();
  for (const auto& [conn, c] : m_conns)
    if (c.user) SendConn(conn, m);
}

void SteamHub::AllowClientClock(bool allow) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bClientClock = allow;
}

void SteamHub::AllowLockstep(bool allow) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bLockstep = allow;
}

uint32_t SteamHub::GetDroppedCount() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_dropped;
}

uint32_t SteamHub::Connect(SteamHubPeer* pPeer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const uint32_t conn = ++m_nextConn;
  m_conns[conn] = {pPeer, 0};
  return conn;
}

void SteamHub::Disconnect(uint32_t conn) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Gone(conn, k_EChatMemberStateChangeDisconnected);
}

bool SteamHub::IsSignedIn(uint32_t conn) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_conns.find(conn);
  return it != m_conns.end() && it->second.user != 0;
}

void SteamHub::Receive(uint32_t conn, const uint8_t* pData, size_t size) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_conns.find(conn);
  if (it == m_conns.end()) return;
  if (size > SteamLimits::kMaxMessage) return Drop(conn, "message over the size cap");
  SteamWireReader r(pData, size);
  uint8_t type = 0;
  if (!r.U8(&type)) return Drop(conn, "empty message");
  if (!Handle(conn, it->second, r, type)) {
    char why[64];
    std::snprintf(why, sizeof why, "malformed message of type %u", type);
    Drop(conn, why);
  }
}

void SteamHub::Drop(uint32_t conn, const char* pWhy) {
  auto it = m_conns.find(conn);
  if (it == m_conns.end()) return;
  ++m_dropped;
  const uint64_t user = it->second.user;
  std::fprintf(stderr, "steamhub: dropping connection %u (%s): %s\n", conn,
               user ? m_userNames[user].c_str() : "not signed in", pWhy);
  it->second.pPeer->Drop();
  Gone(conn, k_EChatMemberStateChangeDisconnected);
}

void SteamHub::Gone(uint32_t conn, uint32_t how) {
  auto it = m_conns.find(conn);
  if (it == m_conns.end()) return;
  const uint64_t user = it->second.user;
  m_conns.erase(it);
  if (!user) return;
  --m_online;
  std::vector<uint64_t> lobbies;
  for (const auto& [id, lobby] : m_lobbies)
    if (std::find(lobby.members.begin(), lobby.members.end(), user) != lobby.members.end()) lobbies.push_back(id);
  for (uint64_t id : lobbies) LeaveLobby(user, id, how);
  CloseSessions(user);
  if (User* u = FindUser(user)) {
    u->conn = 0;
    BroadcastFriend(*u);
  }
  // The others step on once their lobbies have heard of the loss: the
  // release follows the member's leave on every connection.
  StopStepping(user);
}

SteamHub::User* SteamHub::FindUser(uint64_t id) {
  auto it = m_userNames.find(id);
  if (it == m_userNames.end()) return nullptr;
  auto u = m_users.find(it->second);
  return u == m_users.end() ? nullptr : &u->second;
}

void SteamHub::SendConn(uint32_t conn, const std::vector<uint8_t>& message) {
  auto it = m_conns.find(conn);
  if (it != m_conns.end()) it->second.pPeer->Deliver(message.data(), message.size());
}

void SteamHub::SendTo(uint64_t user, std::vector<uint8_t>&& message) {
  User* u = FindUser(user);
  if (u && u->conn) SendConn(u->conn, message);
}

bool SteamHub::IsFriend(uint64_t a, uint64_t b) {
  if (a == b) return false;
  std::vector<uint32_t> listed;
  if (!m_store.ListedFriends(SteamId::Account(a), &listed)) return true;
  return std::find(listed.begin(), listed.end(), SteamId::Account(b)) != listed.end();
}

uint64_t SteamHub::LobbyOf(uint64_t user) {
  for (const auto& [id, lobby] : m_lobbies)
    if (std::find(lobby.members.begin(), lobby.members.end(), user) != lobby.members.end()) return id;
  return 0;
}

void SteamHub::SendFriend(uint64_t to, const User& u) {
  SendTo(to, SteamWireWriter(SteamMsg::kFriend)
                 .U64(u.id)
                 .Str(u.name)
                 .I32(u.conn ? k_EPersonaStateOnline : k_EPersonaStateOffline)
                 .U64(u.conn ? LobbyOf(u.id) : 0)
                 .Take());
}

void SteamHub::BroadcastFriend(const User& u) {
  for (const auto& [conn, c] : m_conns)
    if (c.user && IsFriend(c.user, u.id)) SendFriend(c.user, u);
}

std::vector<uint8_t> SteamHub::LobbyMessage(uint64_t id, const Lobby& lobby) {
  SteamWireWriter w(SteamMsg::kLobby);
  w.U64(id).I32(lobby.type).I32(lobby.limit).U64(lobby.owner).U32((uint32_t)lobby.members.size());
  for (uint64_t m : lobby.members) w.U64(m);
  w.U32((uint32_t)lobby.data.size());
  for (const auto& [k, v] : lobby.data) w.Str(k).Str(v);
  return w.Take();
}

void SteamHub::SendLobbyToMembers(uint64_t id, const Lobby& lobby) {
  const std::vector<uint8_t> m = LobbyMessage(id, lobby);
  for (uint64_t member : lobby.members) SendTo(member, std::vector<uint8_t>(m));
}

void SteamHub::LeaveLobby(uint64_t user, uint64_t id, uint32_t how) {
  auto it = m_lobbies.find(id);
  if (it == m_lobbies.end()) return;
  Lobby& lobby = it->second;
  auto m = std::find(lobby.members.begin(), lobby.members.end(), user);
  if (m == lobby.members.end()) return;
  lobby.members.erase(m);
  if (lobby.members.empty()) {
    m_lobbies.erase(it);
  } else {
    // Ownership passes to the member present longest.
    if (lobby.owner == user) lobby.owner = lobby.members.front();
    SendLobbyToMembers(id, lobby);
    const std::vector<uint8_t> update =
        SteamWireWriter(SteamMsg::kChatUpdate).U64(id).U64(user).U64(user).U32(how).Take();
    for (uint64_t member : lobby.members) SendTo(member, std::vector<uint8_t>(update));
  }
  if (User* u = FindUser(user)) BroadcastFriend(*u);
}

bool SteamHub::SessionActive(uint64_t a, uint64_t b) { return m_sessions.count(Pair(a, b)) != 0; }

void SteamHub::Activate(uint64_t a, uint64_t b) {
  if (!m_sessions.insert(Pair(a, b)).second) return;
  SendTo(a, SteamWireWriter(SteamMsg::kSessionState).U64(b).U8(1).Take());
  SendTo(b, SteamWireWriter(SteamMsg::kSessionState).U64(a).U8(1).Take());
  // Packets that waited for the session go out in the order they came.
  for (auto [to, from] : {std::make_pair(a, b), std::make_pair(b, a)}) {
    auto r = m_pending.find(to);
    if (r == m_pending.end()) continue;
    auto s = r->second.find(from);
    if (s == r->second.end()) continue;
    for (Pending& p : s->second) {
      m_pendingBytes[to] -= p.bytes.size();
      SendTo(to,
             SteamWireWriter(SteamMsg::kPacket).U64(from).I32(p.channel).Bytes(p.bytes.data(), p.bytes.size()).Take());
    }
    r->second.erase(s);
  }
}

void SteamHub::CloseSessions(uint64_t user) {
  for (auto it = m_sessions.begin(); it != m_sessions.end();) {
    if (it->first == user || it->second == user) {
      const uint64_t other = it->first == user ? it->second : it->first;
      SendTo(other, SteamWireWriter(SteamMsg::kSessionState).U64(user).U8(0).Take());
      it = m_sessions.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(m_opened, [&](const auto& p) { return p.first == user || p.second == user; });
  m_pending.erase(user);
  m_pendingBytes.erase(user);
  for (auto& [to, senders] : m_pending) {
    auto s = senders.find(user);
    if (s == senders.end()) continue;
    for (const Pending& p : s->second) m_pendingBytes[to] -= p.bytes.size();
    senders.erase(s);
  }
}

bool SteamHub::HandlePacket(uint64_t from, SteamWireReader& r) {
  uint64_t to = 0;
  int32_t channel = 0;
  std::vector<uint8_t> bytes;
  if (!r.U64(&to) || !r.I32(&channel) || !r.Bytes(&bytes, SteamLimits::kMaxPacket) || !r.Done() || channel < 0)
    return false;
  User* target = FindUser(to);
  if (!target || !target->conn) return true;  // nobody to deliver to
  m_opened.insert({from, to});
  if (!SessionActive(from, to) && m_opened.count({to, from})) Activate(from, to);
  if (SessionActive(from, to) || from == to) {
    SendTo(to, SteamWireWriter(SteamMsg::kPacket).U64(from).I32(channel).Bytes(bytes.data(), bytes.size()).Take());
    return true;
  }
  uint64_t& waiting = m_pendingBytes[to];
  if (waiting + bytes.size() > SteamLimits::kMaxUndelivered) {
    std::fprintf(stderr, "steamhub: packet from %s to %s dropped: %llu bytes already wait for the receiver\n",
                 m_userNames[from].c_str(), target->name.c_str(), (unsigned long long)waiting);
    return true;
  }
  std::deque<Pending>& queue = m_pending[to][from];
  const bool first = queue.empty();
  waiting += bytes.size();
  queue.push_back({channel, std::move(bytes)});
  if (first) SendTo(to, SteamWireWriter(SteamMsg::kSessionRequest).U64(from).Take());
  return true;
}

void SteamHub::StopStepping(uint64_t user) {
  if (m_steppers.erase(user) == 0) return;
  SendTo(user, SteamWireWriter(SteamMsg::kStepping).U8(0).U32(0).Take());
  ReleaseSteps();
}

void SteamHub::ReleaseSteps() {
  if (m_steppers.empty()) return;
  // A round is released once every stepping member has a step not yet let
  // past and one of them is busy; a window over one may release several
  // rounds at once. Idle members alone wait: their steps would only run
  // their clocks on while they wait for another member to act.
  for (;;) {
    bool busy = false;
    for (const auto& [user, s] : m_steppers) {
      if (s.ahead == 0) return;
      busy = busy || !s.idle;
    }
    if (!busy) return;
    for (auto& [user, s] : m_steppers) {
      --s.ahead;
      SendTo(user, SteamWireWriter(SteamMsg::kStepGo).U32(s.reported - s.ahead).Take());
    }
  }
}

bool SteamHub::HandleStep(uint64_t user, uint8_t type, SteamWireReader& r) {
  uint64_t who = 0;
  uint32_t value = 0;
  uint8_t idle = 0;
  if (!r.U64(&who)) return false;
  if (type == SteamMsg::kStepIdle) {
    if (!r.U8(&idle) || idle > 1) return false;
  } else if (type != SteamMsg::kStepLeave && !r.U32(&value)) {
    return false;
  }
  if (!r.Done()) return false;
  if (type == SteamMsg::kStepJoin && (value == 0 || value > SteamLimits::kMaxStepWindow)) return false;
  const char* pRefusal = !m_bLockstep ? "lockstep is off" : who != user ? "it names another user" : nullptr;
  if (pRefusal) {
    std::fprintf(stderr, "steamhub: %s may not step (message %u): %s\n", m_userNames[user].c_str(), type, pRefusal);
    if (type == SteamMsg::kStepJoin) SendTo(user, SteamWireWriter(SteamMsg::kStepping).U8(0).U32(0).Take());
    return true;
  }
  auto it = m_steppers.find(user);
  switch (type) {
    case SteamMsg::kStepJoin:
      // A second join breaks the count of steps both sides keep.
      if (it != m_steppers.end()) return false;
      m_steppers[user] = Stepper{value, 0, 0};
      // Members already waiting for a go now wait for its first step too.
      SendTo(user, SteamWireWriter(SteamMsg::kStepping).U8(1).U32(value).Take());
      return true;
    case SteamMsg::kStepDone:
      if (it == m_steppers.end()) {
        std::fprintf(stderr, "steamhub: %s reports a step but does not step\n", m_userNames[user].c_str());
        return true;
      }
      // Steps come one after another, within the window.
      if (value != it->second.reported + 1 || it->second.ahead >= it->second.window) return false;
      ++it->second.reported;
      ++it->second.ahead;
      ReleaseSteps();
      return true;
    case SteamMsg::kStepIdle:
      if (it == m_steppers.end()) {
        std::fprintf(stderr, "steamhub: %s says it is idle but does not step\n", m_userNames[user].c_str());
        return true;
      }
      it->second.idle = idle != 0;
      ReleaseSteps();
      return true;
    default:
      StopStepping(user);
      return true;
  }
}

bool SteamHub::HandleHello(uint32_t conn, Conn& c, SteamWireReader& r) {
  std::string name;
  if (!r.Str(&name, SteamLimits::kMaxName) || !r.Done()) return false;
  if (!ValidUserName(name)) return false;
  auto it = m_users.find(name);
  if (it != m_users.end() && it->second.conn) {
    SendConn(conn, SteamWireWriter(SteamMsg::kRefused).Str("user already connected").Take());
    Drop(conn, "second connection for a signed-in user");
    return true;
  }
  if (m_online >= kMaxOnline) {
    SendConn(conn, SteamWireWriter(SteamMsg::kRefused).Str("the hub is full").Take());
    Drop(conn, "every place for a signed-in user is taken");
    return true;
  }
  if (it == m_users.end()) {
    const uint32_t account = m_store.UserAccount(name);
    if (!account) {
      SendConn(conn, SteamWireWriter(SteamMsg::kRefused).Str("no account").Take());
      Drop(conn, "the database gave no account");
      return true;
    }
    const uint64_t id = SteamId::User(account);
    it = m_users.emplace(name, User{id, name, 0}).first;
    m_userNames[id] = name;
  }
  User& u = it->second;
  u.conn = conn;
  c.user = u.id;
  ++m_online;
  SendConn(
      conn,
      SteamWireWriter(SteamMsg::kWelcome).U64(u.id).U32((uint32_t)(NowSeconds() + m_clockOffset)).Str(name).Take());
  for (const auto& [otherName, other] : m_users)
    if (IsFriend(u.id, other.id)) SendFriend(u.id, other);
  BroadcastFriend(u);
  return true;
}

bool SteamHub::HandleLobbyList(uint64_t user, SteamWireReader& r) {
  uint64_t call = 0;
  uint32_t n = 0;
  if (!r.U64(&call) || !r.Count(&n, SteamLimits::kMaxFilters, 17)) return false;
  struct F {
    uint8_t kind;
    std::string key, text;
    int32_t value, cmp;
  };
  std::vector<F> filters(n);
  for (F& f : filters) {
    if (!r.U8(&f.kind) || !r.Str(&f.key, SteamLimits::kMaxKey) || !r.Str(&f.text, SteamLimits::kMaxLobbyData) ||
        !r.I32(&f.value) || !r.I32(&f.cmp))
      return false;
    if (f.kind < SteamMsg::kFilterString || f.kind > SteamMsg::kFilterCount) return false;
  }
  if (!r.Done()) return false;
  uint32_t maxResults = SteamLimits::kMaxLobbyResults;
  std::vector<uint64_t> found;
  for (const auto& [id, lobby] : m_lobbies) {
    if (lobby.type != k_ELobbyTypePublic) continue;
    bool ok = true;
    for (const F& f : filters) {
      auto v = lobby.data.find(f.key);
      switch (f.kind) {
        case SteamMsg::kFilterString:
          if (f.cmp == k_ELobbyComparisonEqual)
            ok = v != lobby.data.end() && v->second == f.text;
          else if (f.cmp == k_ELobbyComparisonNotEqual)
            ok = v == lobby.data.end() || v->second != f.text;
          else
            ok = v != lobby.data.end() && Compare(v->second.compare(f.text), 0, f.cmp);
          break;
        case SteamMsg::kFilterNumber:
          ok = v != lobby.data.end() && Compare(LeadingNumber(v->second), f.value, f.cmp);
          break;
        case SteamMsg::kFilterSlots:
          ok = (int64_t)lobby.limit - (int64_t)lobby.members.size() >= f.value;
          break;
        case SteamMsg::kFilterCount:
          if (f.value > 0) maxResults = std::min<uint32_t>(maxResults, (uint32_t)f.value);
          break;
        default:  // near values sort, distance is all one place here
          break;
      }
      if (!ok) break;
    }
    if (ok) found.push_back(id);
  }
  // Near-value filters order the result, the first one most; then the
  // older lobby first.
  auto distance = [&](uint64_t id, const F& f) {
    const Lobby& lobby = m_lobbies[id];
    auto v = lobby.data.find(f.key);
    return v == lobby.data.end() ? INT64_MAX : std::llabs(LeadingNumber(v->second) - (int64_t)f.value);
  };
  std::stable_sort(found.begin(), found.end(), [&](uint64_t a, uint64_t b) {
    for (const F& f : filters) {
      if (f.kind != SteamMsg::kFilterNear) continue;
      const int64_t da = distance(a, f), db = distance(b, f);
      if (da != db) return da < db;
    }
    return false;
  });
  if (found.size() > maxResults) found.resize(maxResults);
  for (uint64_t id : found) SendTo(user, LobbyMessage(id, m_lobbies[id]));
  SteamWireWriter w(SteamMsg::kLobbyList);
  w.U64(call).U32((uint32_t)found.size());
  for (uint64_t id : found) w.U64(id);
  SendTo(user, w.Take());
  return true;
}

bool SteamHub::HandleStats(uint64_t user, uint8_t type, SteamWireReader& r) {
  const uint32_t account = SteamId::Account(user);
  switch (type) {
    case SteamMsg::kRequestStats: {
      uint64_t call = 0;
      if (!r.U64(&call) || !r.Done()) return false;
      const auto stats = m_store.Stats(account);
      const auto achieved = m_store.Achieved(account);
      SteamWireWriter w(SteamMsg::kStats);
      w.U64(call).I32(k_EResultOK).U32((uint32_t)stats.size());
      for (const auto& [name, v] : stats) w.Str(name).I32(v);
      w.U32((uint32_t)m_store.Achievements().size());
      for (const SteamHubStore::Achievement& a : m_store.Achievements())
        w.Str(a.name).U8(achieved.at(a.name) ? 1 : 0).Str(a.display).Str(a.desc);
      SendTo(user, w.Take());
      return true;
    }
    case SteamMsg::kRequestUserStats: {
      // Another user's statistics, as Steam lets any user read them.
      uint64_t call = 0, other = 0;
      if (!r.U64(&call) || !r.U64(&other) || !r.Done()) return false;
      const bool known = SteamId::IsUser(other) && m_userNames.count(other) != 0;
      SteamWireWriter w(SteamMsg::kUserStats);
      w.U64(call).U64(other).I32(known ? k_EResultOK : k_EResultFail);
      if (known) {
        const auto stats = m_store.Stats(SteamId::Account(other));
        w.U32((uint32_t)stats.size());
        for (const auto& [name, v] : stats) w.Str(name).I32(v);
      } else {
        w.U32(0);
      }
      SendTo(user, w.Take());
      return true;
    }
    case SteamMsg::kStoreStats: {
      uint64_t call = 0;
      uint32_t n = 0;
      std::map<std::string, int32_t> stats;
      if (!r.U64(&call) || !r.Stats(&stats, SteamLimits::kMaxStats, SteamLimits::kMaxKey)) return false;
      if (!r.Count(&n, SteamLimits::kMaxStats, 5)) return false;
      std::map<std::string, bool> achieved;
      for (uint32_t i = 0; i < n; ++i) {
        std::string name;
        uint8_t v = 0;
        if (!r.Str(&name, SteamLimits::kMaxKey) || !r.U8(&v)) return false;
        achieved[name] = v != 0;
      }
      if (!r.Done()) return false;
      const bool ok = m_store.StoreStats(account, stats, achieved);
      SendTo(user, SteamWireWriter(SteamMsg::kStatsStored).U64(call).I32(ok ? k_EResultOK : k_EResultFail).Take());
      return true;
    }
    case SteamMsg::kResetStats: {
      uint8_t all = 0;
      if (!r.U8(&all) || !r.Done()) return false;
      m_store.ResetStats(account, all != 0);
      return true;
    }
    case SteamMsg::kRequestIcon: {
      // The icon of an achievement the hub defines is ready at once; the
      // client makes its pixels from the name.
      std::string name;
      if (!r.Str(&name, SteamLimits::kMaxKey) || !r.Done()) return false;
      bool known = false;
      for (const SteamHubStore::Achievement& a : m_store.Achievements()) known = known || a.name == name;
      SendTo(user, SteamWireWriter(SteamMsg::kIcon).Str(name).U8(known ? 1 : 0).Take());
      return true;
    }
    case SteamMsg::kFindLeaderboard: {
      uint64_t call = 0;
      std::string name;
      int32_t sort = 0, display = 0;
      uint8_t create = 0;
      if (!r.U64(&call) || !r.Str(&name, SteamLimits::kMaxLeaderboardName) || !r.I32(&sort) || !r.I32(&display) ||
          !r.U8(&create) || !r.Done() || name.empty())
        return false;
      const SteamHubStore::Board b = m_store.FindBoard(name, create != 0, sort);
      SendTo(user, SteamWireWriter(SteamMsg::kLeaderboardFound)
                       .U64(call)
                       .U64(b.id)
                       .Str(b.name)
                       .I32(b.id ? m_store.BoardCount(b.id) : 0)
                       .Take());
      return true;
    }
    case SteamMsg::kUploadScore: {
      uint64_t call = 0, board = 0;
      int32_t method = 0, score = 0;
      if (!r.U64(&call) || !r.U64(&board) || !r.I32(&method) || !r.I32(&score) || !r.Done()) return false;
      bool changed = false;
      int32_t oldRank = 0, newRank = 0;
      const bool ok = m_store.Upload(board, account, score, method == k_ELeaderboardUploadScoreMethodForceUpdate,
                                     &changed, &oldRank, &newRank);
      SendTo(user, SteamWireWriter(SteamMsg::kScoreUploaded)
                       .U64(call)
                       .U8(ok ? 1 : 0)
                       .U64(board)
                       .I32(score)
                       .U8(changed ? 1 : 0)
                       .I32(newRank)
                       .I32(oldRank)
                       .I32(ok ? m_store.BoardCount(board) : 0)
                       .Take());
      return true;
    }
    case SteamMsg::kDownloadEntries: {
      uint64_t call = 0, board = 0;
      int32_t request = 0, start = 0, end = 0;
      if (!r.U64(&call) || !r.U64(&board) || !r.I32(&request) || !r.I32(&start) || !r.I32(&end) || !r.Done())
        return false;
      std::vector<SteamHubStore::Score> rows;
      if (request == k_ELeaderboardDataRequestGlobal) {
        const int64_t first = std::max<int64_t>(1, start);
        const int64_t last = std::min<int64_t>(end, first + kMaxRows - 1);
        if (first <= last) rows = m_store.Range(board, (int32_t)first, (int32_t)last);
      } else if (request == k_ELeaderboardDataRequestGlobalAroundUser) {
        const int64_t rank = m_store.RankOf(board, account);
        const int64_t first = std::max<int64_t>(1, rank + start);
        const int64_t last = std::min<int64_t>(rank + end, first + kMaxRows - 1);
        if (rank > 0 && first <= last) rows = m_store.Range(board, (int32_t)first, (int32_t)last);
      } else if (request == k_ELeaderboardDataRequestFriends) {
        std::vector<uint32_t> accounts{account};
        for (const auto& [name, u] : m_users)
          if (IsFriend(user, u.id)) accounts.push_back(SteamId::Account(u.id));
        rows = m_store.OfAccounts(board, accounts);
        if (rows.size() > (size_t)kMaxRows) rows.resize(kMaxRows);
      } else {
        return false;
      }
      SteamWireWriter w(SteamMsg::kEntries);
      w.U64(call).U64(board).I32(m_store.BoardCount(board)).U32((uint32_t)rows.size());
      for (const SteamHubStore::Score& s : rows) w.U64(SteamId::User(s.account)).I32(s.rank).I32(s.score);
      SendTo(user, w.Take());
      return true;
    }
    default:
      return false;
  }
}

bool SteamHub::Handle(uint32_t conn, Conn& c, SteamWireReader& r, uint8_t type) {
  if (type == SteamMsg::kHello) return c.user == 0 && HandleHello(conn, c, r);
  if (c.user == 0) return false;  // nothing before signing in
  const uint64_t user = c.user;
  switch (type) {
    case SteamMsg::kCreateLobby: {
      uint64_t call = 0;
      int32_t lobbyType = 0, max = 0;
      if (!r.U64(&call) || !r.I32(&lobbyType) || !r.I32(&max) || !r.Done()) return false;
      if (lobbyType < k_ELobbyTypePrivate || lobbyType > k_ELobbyTypeInvisible || max < 1 ||
          (uint32_t)max > SteamLimits::kMaxLobbyMembers) {
        SendTo(user, SteamWireWriter(SteamMsg::kLobbyCreated).U64(call).I32(k_EResultInvalidParam).U64(0).Take());
        return true;
      }
      const uint64_t id = SteamId::Lobby(++m_nextLobby);
      Lobby& lobby = m_lobbies[id];
      lobby = {lobbyType, max, user, {user}, {}, 0};
      SendTo(user, LobbyMessage(id, lobby));
      SendTo(user, SteamWireWriter(SteamMsg::kLobbyCreated).U64(call).I32(k_EResultOK).U64(id).Take());
      SendTo(user, SteamWireWriter(SteamMsg::kLobbyEnter).U64(0).U64(id).U32(k_EChatRoomEnterResponseSuccess).Take());
      if (User* u = FindUser(user)) BroadcastFriend(*u);
      return true;
    }
    case SteamMsg::kJoinLobby: {
      uint64_t call = 0, id = 0;
      if (!r.U64(&call) || !r.U64(&id) || !r.Done()) return false;
      auto answer = [&](uint32_t response) {
        SendTo(user, SteamWireWriter(SteamMsg::kLobbyEnter).U64(call).U64(id).U32(response).Take());
      };
      auto it = m_lobbies.find(id);
      if (it == m_lobbies.end()) {
        answer(k_EChatRoomEnterResponseDoesntExist);
        return true;
      }
      Lobby& lobby = it->second;
      if (std::find(lobby.members.begin(), lobby.members.end(), user) != lobby.members.end()) {
        SendTo(user, LobbyMessage(id, lobby));
        answer(k_EChatRoomEnterResponseSuccess);
        return true;
      }
      if (lobby.members.size() >= (size_t)lobby.limit) {
        answer(k_EChatRoomEnterResponseFull);
        return true;
      }
      if (lobby.type == k_ELobbyTypeFriendsOnly && !IsFriend(lobby.owner, user)) {
        answer(k_EChatRoomEnterResponseNotAllowed);
        return true;
      }
      lobby.members.push_back(user);
      // The joiner hears of its entry before any member hears of it, so its
      // entry precedes every packet a member sends it in reply.
      SendTo(user, LobbyMessage(id, lobby));
      answer(k_EChatRoomEnterResponseSuccess);
      const std::vector<uint8_t> snapshot = LobbyMessage(id, lobby);
      const std::vector<uint8_t> update = SteamWireWriter(SteamMsg::kChatUpdate)
                                              .U64(id)
                                              .U64(user)
                                              .U64(user)
                                              .U32(k_EChatMemberStateChangeEntered)
                                              .Take();
      for (uint64_t member : lobby.members) {
        if (member == user) continue;
        SendTo(member, std::vector<uint8_t>(snapshot));
        SendTo(member, std::vector<uint8_t>(update));
      }
      if (User* u = FindUser(user)) BroadcastFriend(*u);
      return true;
    }
    case SteamMsg::kLeaveLobby: {
      uint64_t id = 0;
      if (!r.U64(&id) || !r.Done()) return false;
      LeaveLobby(user, id, k_EChatMemberStateChangeLeft);
      return true;
    }
    case SteamMsg::kSetLobbyData:
    case SteamMsg::kDeleteLobbyData:
    case SteamMsg::kSetMemberLimit: {
      uint64_t id = 0;
      std::string key, value;
      int32_t limit = 0;
      if (!r.U64(&id)) return false;
      if (type == SteamMsg::kSetMemberLimit) {
        if (!r.I32(&limit)) return false;
      } else if (!r.Str(&key, SteamLimits::kMaxKey) ||
                 (type == SteamMsg::kSetLobbyData && !r.Str(&value, SteamLimits::kMaxLobbyData))) {
        return false;
      }
      if (!r.Done()) return false;
      auto it = m_lobbies.find(id);
      if (it == m_lobbies.end() || it->second.owner != user) {
        std::fprintf(stderr, "steamhub: %s may not change lobby %llx\n", m_userNames[user].c_str(),
                     (unsigned long long)id);
        return true;
      }
      Lobby& lobby = it->second;
      bool changed = false;
      if (type == SteamMsg::kSetMemberLimit) {
        if (limit < 1 || (uint32_t)limit > SteamLimits::kMaxLobbyMembers) return true;
        changed = lobby.limit != limit;
        lobby.limit = limit;
      } else if (type == SteamMsg::kDeleteLobbyData) {
        changed = lobby.data.erase(key) != 0;
      } else {
        if (key.empty()) return true;
        auto v = lobby.data.find(key);
        if (v != lobby.data.end() && v->second == value) return true;
        const size_t size = DataSize(lobby.data) - (v == lobby.data.end() ? 0 : key.size() + v->second.size()) +
                            key.size() + value.size();
        if (size > SteamLimits::kMaxLobbyData) {
          std::fprintf(stderr, "steamhub: lobby %llx data would exceed %u bytes\n", (unsigned long long)id,
                       SteamLimits::kMaxLobbyData);
          return true;
        }
        lobby.data[key] = value;
        changed = true;
      }
      if (!changed) return true;
      SendLobbyToMembers(id, lobby);
      const std::vector<uint8_t> update = SteamWireWriter(SteamMsg::kDataUpdate).U64(id).U64(id).U8(1).Take();
      for (uint64_t member : lobby.members) SendTo(member, std::vector<uint8_t>(update));
      return true;
    }
    case SteamMsg::kSendChat: {
      uint64_t id = 0;
      std::vector<uint8_t> bytes;
      if (!r.U64(&id) || !r.Bytes(&bytes, SteamLimits::kMaxChat) || !r.Done() || bytes.empty()) return false;
      auto it = m_lobbies.find(id);
      if (it == m_lobbies.end()) return true;
      Lobby& lobby = it->second;
      if (std::find(lobby.members.begin(), lobby.members.end(), user) == lobby.members.end()) return true;
      const std::vector<uint8_t> m = SteamWireWriter(SteamMsg::kChatMsg)
                                         .U64(id)
                                         .U64(user)
                                         .U32(lobby.nextChat++)
                                         .Bytes(bytes.data(), bytes.size())
                                         .Take();
      for (uint64_t member : lobby.members) SendTo(member, std::vector<uint8_t>(m));
      return true;
    }
    case SteamMsg::kRequestLobbyList:
      return HandleLobbyList(user, r);
    case SteamMsg::kRequestLobbyData: {
      uint64_t id = 0;
      if (!r.U64(&id) || !r.Done()) return false;
      auto it = m_lobbies.find(id);
      if (it != m_lobbies.end()) SendTo(user, LobbyMessage(id, it->second));
      SendTo(user, SteamWireWriter(SteamMsg::kDataUpdate).U64(id).U64(id).U8(it != m_lobbies.end()).Take());
      return true;
    }
    case SteamMsg::kInvite: {
      uint64_t id = 0, invitee = 0;
      if (!r.U64(&id) || !r.U64(&invitee) || !r.Done()) return false;
      auto it = m_lobbies.find(id);
      if (it == m_lobbies.end()) return true;
      const auto& members = it->second.members;
      if (std::find(members.begin(), members.end(), user) == members.end()) return true;
      SendTo(invitee, SteamWireWriter(SteamMsg::kLobbyInvite).U64(user).U64(id).U64(kSteamAppId).Take());
      return true;
    }
    case SteamMsg::kSendPacket:
      return HandlePacket(user, r);
    case SteamMsg::kAcceptSession: {
      uint64_t other = 0;
      if (!r.U64(&other) || !r.Done()) return false;
      User* u = FindUser(other);
      if (!u || !u->conn || other == user) return true;
      // Only a request opens a session: the other has sent this user a
      // packet (it waits here, or went through on an earlier session).
      if (m_opened.count({other, user})) {
        Activate(user, other);
        return true;
      }
      // Accepted ahead of any request: nothing opens, but the other's
      // packets will need no accept, as if this user had sent it one.
      std::fprintf(stderr, "steamhub: %s accepts a session %s never asked for: none is opened\n",
                   m_userNames[user].c_str(), u->name.c_str());
      m_opened.insert({user, other});
      return true;
    }
    case SteamMsg::kCloseSession: {
      uint64_t other = 0;
      if (!r.U64(&other) || !r.Done()) return false;
      if (m_sessions.erase(Pair(user, other))) {
        SendTo(user, SteamWireWriter(SteamMsg::kSessionState).U64(other).U8(0).Take());
        SendTo(other, SteamWireWriter(SteamMsg::kSessionState).U64(user).U8(0).Take());
      }
      m_opened.erase({user, other});
      m_opened.erase({other, user});
      auto p = m_pending.find(user);
      if (p != m_pending.end()) {
        auto s = p->second.find(other);
        if (s != p->second.end()) {
          for (const Pending& x : s->second) m_pendingBytes[user] -= x.bytes.size();
          p->second.erase(s);
        }
      }
      return true;
    }
    case SteamMsg::kJoinRequest: {
      uint64_t target = 0, id = 0;
      if (!r.U64(&target) || !r.U64(&id) || !r.Done()) return false;
      SendTo(target, SteamWireWriter(SteamMsg::kJoinRequested).U64(id).U64(user).Take());
      return true;
    }
    case SteamMsg::kSetClock: {
      uint32_t seconds = 0;
      if (!r.U32(&seconds) || !r.Done()) return false;
      if (!m_bClientClock) {
        std::fprintf(stderr, "steamhub: %s may not set the clock\n", m_userNames[user].c_str());
        return true;
      }
      m_clockOffset = (int64_t)seconds - NowSeconds();
      const std::vector<uint8_t> m = SteamWireWriter(SteamMsg::kClock).U32(seconds).Take();
      for (const auto& [other, oc] : m_conns)
        if (oc.user) SendConn(other, m);
      return true;
    }
    case SteamMsg::kStepJoin:
    case SteamMsg::kStepDone:
    case SteamMsg::kStepLeave:
    case SteamMsg::kStepIdle:
      return HandleStep(user, type, r);
    default:
      return HandleStats(user, type, r);
  }
}
