// The hub that stands in for Steam's servers: users kept by name with valid
// individual ids, lobbies (type, member limit, owner, members in join order,
// owner-written data, chat), the peer-to-peer relay with sessions, friends
// and the games they play, the server clock, statistics, achievements and
// leaderboards, and, on a hub started for tests, lockstep: the clients
// that ask for it run their logic steps together (each reports every step
// it ran, and the hub lets every stepping client run its next one once all
// have reported; a member that leaves or whose connection goes is taken out
// and the others let on, after its lobbies have heard of it; a round in
// which every stepping client says it is idle, waiting for another to act,
// is held until one of them is busy again). Transports hand it whole messages of their connections
// and take its messages through SteamHubPeer; every entry point may be called from any thread (one lock).
//
// Everything a client sends is checked: the sender of every message is the
// user of the connection it came on, a second connection for a signed-in
// name is refused, writes by non-owners and joins past the limit are
// refused, sizes are capped, and a malformed message drops its connection.
// A peer-to-peer session opens only on an accept of a request: a user's
// accept of a user that has sent it nothing opens nothing (it only lets that
// user's later packets through without a request).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class SteamHubPeer;
class SteamHubStore;
class SteamWireReader;

class SteamHub {
 public:
  // Users, friendships, statistics, achievements and leaderboards live in
  // the store (which outlives the hub).
  explicit SteamHub(SteamHubStore& store);
  ~SteamHub();
  SteamHub(const SteamHub&) = delete;
  SteamHub& operator=(const SteamHub&) = delete;

  // A new connection; its id names it in the calls below.
  uint32_t Connect(SteamHubPeer* pPeer);
  // One message of the connection.
  void Receive(uint32_t conn, const uint8_t* pData, size_t size);
  // The connection went (the transport noticed).
  void Disconnect(uint32_t conn);
  // Whether the connection has signed in (said Hello and was welcomed).
  bool IsSignedIn(uint32_t conn);

  // Users signed in at once at most: a Hello past them is refused.
  static constexpr size_t kMaxOnline = 64;

  // The hub's clock in seconds since 1970; SetServerTime moves it and tells
  // every client.
  uint32_t GetServerTime();
  void SetServerTime(uint32_t seconds);
  // Whether clients may set the clock (a hub started for tests).
  void AllowClientClock(bool allow);
  // Whether clients may step in lockstep (a hub started for tests); the
  // step messages are refused otherwise.
  void AllowLockstep(bool allow);
  // Number of connections dropped for malformed or refused messages.
  uint32_t GetDroppedCount();

 private:
  struct Conn {
    SteamHubPeer* pPeer;
    uint64_t user = 0;  // 0 until signed in
  };
  struct User {
    uint64_t id;
    std::string name;
    uint32_t conn = 0;  // 0 while offline
  };
  struct Lobby {
    int32_t type;
    int32_t limit;
    uint64_t owner;
    std::vector<uint64_t> members;  // in join order
    std::map<std::string, std::string> data;
    uint32_t nextChat = 0;
  };
  // A client stepping in lockstep: its window, the steps it has reported
  // since its join, how many of them the hub has not let past yet, and
  // whether it is idle.
  struct Stepper {
    uint32_t window = 1;
    uint32_t reported = 0;
    uint32_t ahead = 0;
    bool idle = false;
  };
  struct Pending {
    int32_t channel;
    std::vector<uint8_t> bytes;
  };

  bool Handle(uint32_t conn, Conn& c, SteamWireReader& r, uint8_t type);
  bool HandleHello(uint32_t conn, Conn& c, SteamWireReader& r);
  bool HandleLobbyList(uint64_t user, SteamWireReader& r);
  bool HandleStats(uint64_t user, uint8_t type, SteamWireReader& r);
  bool HandlePacket(uint64_t from, SteamWireReader& r);
  bool HandleStep(uint64_t user, uint8_t type, SteamWireReader& r);
  void StopStepping(uint64_t user);
  void ReleaseSteps();
  bool IsFriend(uint64_t a, uint64_t b);
  void CloseSessions(uint64_t user);
  void Drop(uint32_t conn, const char* pWhy);
  void Gone(uint32_t conn, uint32_t how);
  void SendTo(uint64_t user, std::vector<uint8_t>&& message);
  void SendConn(uint32_t conn, const std::vector<uint8_t>& message);
  std::vector<uint8_t> LobbyMessage(uint64_t id, const Lobby& lobby);
  void SendLobbyToMembers(uint64_t id, const Lobby& lobby);
  void LeaveLobby(uint64_t user, uint64_t lobby, uint32_t how);
  void SendFriend(uint64_t to, const User& u);
  void BroadcastFriend(const User& u);
  uint64_t LobbyOf(uint64_t user);
  User* FindUser(uint64_t id);
  bool SessionActive(uint64_t a, uint64_t b);
  void Activate(uint64_t a, uint64_t b);
  int64_t NowSeconds();

  std::mutex m_mutex;
  SteamHubStore& m_store;
  uint32_t m_nextConn = 0;
  uint32_t m_nextLobby = 0;
  uint32_t m_dropped = 0;
  uint32_t m_online = 0;
  bool m_bClientClock = false;
  bool m_bLockstep = false;
  int64_t m_clockOffset = 0;
  std::map<uint32_t, Conn> m_conns;
  std::map<std::string, User> m_users;  // by name
  std::map<uint64_t, std::string> m_userNames;
  std::map<uint64_t, Lobby> m_lobbies;
  std::set<std::pair<uint64_t, uint64_t>> m_sessions;  // (lower id, higher id)
  // Packets waiting for their receiver to accept the sender: by receiver,
  // then sender.
  std::map<uint64_t, std::map<uint64_t, std::deque<Pending>>> m_pending;
  std::map<uint64_t, uint64_t> m_pendingBytes;
  // (from, to): from has sent to to, so to's packets to from need no accept.
  std::set<std::pair<uint64_t, uint64_t>> m_opened;
  std::map<uint64_t, Stepper> m_steppers;  // by user
};
