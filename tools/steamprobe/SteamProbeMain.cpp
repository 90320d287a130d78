// steamprobe: a scripted client of the Steam hub, for tests and by hand.
//
//   steamprobe --hub HOST:PORT --user NAME COMMAND...
//
// Commands run in order:
//   time                      prints the hub's clock
//   set-clock SECONDS         asks the hub to set its clock
//   exchange PEER COUNT       sends COUNT packets of 1 to 8192 bytes to the
//                             user PEER while taking COUNT from it, checking
//                             each arrives whole and in order; prints
//                             "exchanged COUNT"
//   join-request PEER LOBBY   has the hub deliver an overlay join request
//                             (333) for LOBBY (hexadecimal) to PEER
//   expect-join-request       waits for a join request and prints it
//   wait-lost                 waits for the warning that the hub was lost;
//                             prints "lost SEVERITY"
// The packets' sizes and bytes follow from the sender's name and the
// packet's number, so the receiver knows what to expect. Exits 0 when every
// command succeeded, 1 otherwise.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "steam/SteamApi.h"
#include "steam/SteamCallback.h"
#include "steam/SteamCallbackRecords.h"
#include "steam/SteamContext.h"

namespace {

int g_lostSeverity = -1;

// The longest wait for the hub or the peer: far longer than a busy machine
// takes, so that only one that never comes fails.
constexpr int kWaitSeconds = 600;
// The longest sleep between two looks at a wait's condition: a message
// from the hub ends the sleep at once.
constexpr uint32_t kLookMs = 100;

void OnWarning(int severity, const char* pText) {
  std::printf("warning %d: %s", severity, pText);
  std::fflush(stdout);
  if (severity >= 2) g_lostSeverity = severity;
}

uint64_t Hash(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (char c : s) h = (h ^ (uint8_t)c) * 1099511628211ull;
  return h;
}

// The packet number i of the sender: 1 to 8192 bytes.
std::vector<uint8_t> Packet(uint64_t seed, uint32_t i) {
  uint64_t x = seed ^ (0x9E3779B97F4A7C15ull * (i + 1));
  auto next = [&] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  std::vector<uint8_t> p(1 + next() % 8192);
  for (uint8_t& b : p) b = (uint8_t)next();
  // The number leads, so a packet out of order shows at once.
  for (size_t k = 0; k < 4 && k < p.size(); ++k) p[k] = (uint8_t)(i >> (8 * k));
  return p;
}

class Probe {
 public:
  Probe() : m_request(this, &Probe::OnSession), m_join(this, &Probe::OnJoin) {}
  void OnSession(P2PSessionRequest_t* p) {
    if (p->m_steamIDRemote == m_peer) SteamNetworking()->AcceptP2PSessionWithUser(p->m_steamIDRemote);
  }
  void OnJoin(GameLobbyJoinRequested_t* p) {
    std::printf("join-request lobby %" PRIx64 " friend %" PRIx64 "\n", p->m_steamIDLobby, p->m_steamIDFriend);
    std::fflush(stdout);
    m_bJoin = true;
  }
  uint64_t m_peer = 0;
  bool m_bJoin = false;

 private:
  CCallback<Probe, P2PSessionRequest_t> m_request;
  CCallback<Probe, GameLobbyJoinRequested_t> m_join;
};

// Pumps until done or the deadline (seconds).
template <class F>
bool PumpUntil(F done, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    SteamAPI_RunCallbacks();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    SteamContext::Current()->WaitForMessage(kLookMs);
  }
}

uint64_t FindUser(const char* pName) {
  uint64_t id = 0;
  PumpUntil(
      [&] {
        ISteamFriends* f = SteamFriends();
        for (int i = 0; i < f->GetFriendCount(k_EFriendFlagImmediate); ++i) {
          const uint64_t u = f->GetFriendByIndex(i, k_EFriendFlagImmediate);
          if (std::strcmp(f->GetFriendPersonaName(u), pName) == 0 && f->GetFriendPersonaState(u)) id = u;
        }
        return id != 0;
      },
      kWaitSeconds);
  if (!id) std::fprintf(stderr, "steamprobe: no user %s online\n", pName);
  return id;
}

bool Exchange(Probe& probe, const char* pPeer, uint32_t count, const std::string& self) {
  probe.m_peer = FindUser(pPeer);
  if (!probe.m_peer) return false;
  const uint64_t mySeed = Hash(self), peerSeed = Hash(pPeer);
  uint32_t sent = 0, received = 0;
  std::vector<uint8_t> buffer(8192);
  bool ok = true;
  const auto start = std::chrono::steady_clock::now();
  const bool done = PumpUntil(
      [&] {
        // Keep a window of packets in flight rather than queueing all.
        while (sent < count && sent < received + 512) {
          const std::vector<uint8_t> p = Packet(mySeed, sent);
          if (!SteamNetworking()->SendP2PPacket(probe.m_peer, p.data(), (uint32_t)p.size(), k_EP2PSendReliable, 0))
            return true;
          ++sent;
        }
        uint32_t size = 0;
        while (ok && SteamNetworking()->IsP2PPacketAvailable(&size, 0)) {
          uint64_t from = 0;
          uint32_t got = 0;
          SteamNetworking()->ReadP2PPacket(buffer.data(), (uint32_t)buffer.size(), &got, &from, 0);
          if (from != probe.m_peer) continue;
          const std::vector<uint8_t> want = Packet(peerSeed, received);
          if (got != want.size() || std::memcmp(buffer.data(), want.data(), got) != 0) {
            std::fprintf(stderr, "steamprobe: packet %u from %s is not what was sent\n", received, pPeer);
            ok = false;
          }
          ++received;
        }
        return !ok || !SteamUser()->BLoggedOn() || (sent == count && received == count);
      },
      kWaitSeconds);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!done || !ok || received != count || sent != count) {
    std::fprintf(stderr, "steamprobe: exchange stopped: sent %u, received %u of %u\n", sent, received, count);
    return false;
  }
  std::printf("exchanged %u in %.2f s\n", count, seconds);
  std::fflush(stdout);
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: steamprobe --hub HOST:PORT --user NAME COMMAND...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[1], "--hub") != 0 || std::strcmp(argv[3], "--user") != 0) return Usage();
  setenv("ZYM_STEAM_HUB", argv[2], 1);
  setenv("ZYM_STEAM_USER", argv[4], 1);
  if (!SteamAPI_Init()) return 1;
  SteamClient()->SetWarningMessageHook(&OnWarning);
  int rc = 0;
  {
    Probe probe;
    for (int i = 5; i < argc && rc == 0; ++i) {
      const std::string command = argv[i];
      const bool more = i + 1 < argc, two = i + 2 < argc;
      if (command == "time") {
        SteamAPI_RunCallbacks();
        std::printf("time %u\n", SteamUtils()->GetServerRealTime());
      } else if (command == "set-clock" && more) {
        const uint32_t want = (uint32_t)std::strtoul(argv[++i], nullptr, 10);
        SteamContext::Current()->SendSetClock(want);
        if (!PumpUntil([&] { return SteamUtils()->GetServerRealTime() - want < 5; }, kWaitSeconds)) rc = 1;
      } else if (command == "exchange" && two) {
        const char* pPeer = argv[++i];
        const uint32_t count = (uint32_t)std::strtoul(argv[++i], nullptr, 10);
        if (!Exchange(probe, pPeer, count, argv[4])) rc = 1;
      } else if (command == "join-request" && two) {
        const uint64_t peer = FindUser(argv[++i]);
        const uint64_t lobby = std::strtoull(argv[++i], nullptr, 16);
        if (!peer || !SteamContext::Current()->SendJoinRequest(peer, lobby)) rc = 1;
        PumpUntil([] { return false; }, 0);
      } else if (command == "expect-join-request") {
        if (!PumpUntil([&] { return probe.m_bJoin; }, kWaitSeconds)) rc = 1;
      } else if (command == "wait-lost") {
        if (!PumpUntil([] { return g_lostSeverity >= 0; }, kWaitSeconds)) rc = 1;
        std::printf("lost %d\n", g_lostSeverity);
      } else {
        rc = Usage();
      }
      std::fflush(stdout);
    }
  }
  SteamAPI_Shutdown();
  return rc;
}
