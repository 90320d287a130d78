// beatprobe: a lobby member that only beats, for the tests of a networked
// match's waits. It signs in to the hub, steps in lockstep with the hub's
// other stepping clients (a hub started with --lockstep; with another hub
// it steps on the wall clock, 16 ms a step, for runs by hand), joins the
// first lobby it finds, accepts its members' peer sessions and announces
// itself connected on the lobby chat as a game does; from then on it sends
// nothing but progress beats, never its team, until the lobby's owner
// leaves or its step limit has passed.
//
//   beatprobe --hub HOST:PORT --user NAME --pattern rising|wild|flood
//             --state STATE [--steps LIMIT]
//
// Its beats are the game's (the hello "FPZS", the match state STATE, the
// checks judged, 0, and a step count, little-endian), by the pattern, a
// step standing for 16 ms:
//   rising  a beat every 62 steps (about a second), its count the steps
//           run, as an honest game's is
//   wild    a beat every 62 steps whose count is huge, "negative", zero,
//           jumps ahead or goes back, in turn
//   flood   32 beats a step (about 2,000 a second), the count one more
//           each beat
// It prints what it does, and at its end either "the owner left while it
// was beating: N beats, the last K steps before" (exit 0) or why it
// stopped (exit 1): its step limit (60,000 steps unless given) or a lost
// hub.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "steam/SteamApi.h"
#include "steam/SteamCallback.h"
#include "steam/SteamCallbackRecords.h"
#include "steam/SteamContext.h"

namespace {

int g_lostSeverity = -1;

void OnWarning(int severity, const char* pText) {
  std::printf("warning %d: %s", severity, pText);
  std::fflush(stdout);
  if (severity >= 2) g_lostSeverity = severity;
}

enum class Pattern { kRising, kWild, kFlood };

// A second of steps on the lockstep clock.
constexpr uint32_t kStepsASecond = 62;
// Steps between two lobby searches while none is found.
constexpr uint32_t kSearchEvery = 30;
constexpr uint32_t kFloodPerStep = 32;
constexpr uint32_t kBeatSize = 13;

class Member {
 public:
  Member(Pattern pattern, uint8_t state)
      : m_pattern(pattern),
        m_state(state),
        m_list(this, &Member::OnList),
        m_enter(this, &Member::OnEnter),
        m_request(this, &Member::OnRequest) {}

  // One step's work; false once the member is done (m_result set).
  bool Step(uint32_t step) {
    ISteamMatchmaking* pMatch = SteamMatchmaking();
    if (m_lobby == 0) {
      if (m_bJoining || step % kSearchEvery != 1) return true;
      pMatch->RequestLobbyList();
      return true;
    }
    DrainPackets();
    const uint64_t self = SteamUser()->GetSteamID();
    if (!m_bAnnounced) {
      // Connected once the session with the owner is up, as the game's
      // connection check announces it.
      P2PSessionState_t state{};
      const uint64_t owner = pMatch->GetLobbyOwner(m_lobby);
      if (owner == self || !SteamNetworking()->GetP2PSessionState(owner, &state) || !state.m_bConnectionActive)
        return true;
      char line[40];
      std::snprintf(line, sizeof line, "A:C:%" PRIx64, self);
      pMatch->SendLobbyChatMsg(m_lobby, line, (int)std::strlen(line) + 1);
      m_bAnnounced = true;
      m_owner = owner;
      Say("announced itself connected; beating");
      return true;
    }
    // The owner has left: the lobby is this member's alone, or another's.
    if (pMatch->GetNumLobbyMembers(m_lobby) < 2 || pMatch->GetLobbyOwner(m_lobby) != m_owner) {
      std::printf("the owner left while it was beating: %u beats, the last %u steps before\n", m_beats,
                  step - m_lastBeatStep);
      return Done(0);
    }
    Beat(step);
    return true;
  }

  int Result() const { return m_result; }
  bool Done(int result) {
    m_result = result;
    return false;
  }

 private:
  void Say(const char* pText) {
    std::printf("%s\n", pText);
    std::fflush(stdout);
  }

  void OnList(LobbyMatchList_t* p) {
    if (m_lobby != 0 || m_bJoining || p->m_nLobbiesMatching == 0) return;
    const uint64_t lobby = SteamMatchmaking()->GetLobbyByIndex(0);
    if (lobby == 0) return;
    m_bJoining = true;
    SteamMatchmaking()->JoinLobby(lobby);
  }
  void OnEnter(LobbyEnter_t* p) {
    m_bJoining = false;
    if (p->m_EChatRoomEnterResponse != k_EChatRoomEnterResponseSuccess) return;
    m_lobby = p->m_ulSteamIDLobby;
    std::printf("in lobby %" PRIx64 "\n", m_lobby);
    std::fflush(stdout);
  }
  // The members' sessions are accepted, as the game accepts them.
  void OnRequest(P2PSessionRequest_t* p) {
    if (m_lobby == 0) return;
    ISteamMatchmaking* pMatch = SteamMatchmaking();
    for (int i = 0; i < pMatch->GetNumLobbyMembers(m_lobby); ++i)
      if (pMatch->GetLobbyMemberByIndex(m_lobby, i) == p->m_steamIDRemote)
        SteamNetworking()->AcceptP2PSessionWithUser(p->m_steamIDRemote);
  }

  // What the members send is read and thrown away.
  void DrainPackets() {
    uint32_t size = 0;
    static uint8_t s_buffer[16384];
    while (SteamNetworking()->IsP2PPacketAvailable(&size, 0)) {
      uint64_t from = 0;
      uint32_t got = 0;
      if (!SteamNetworking()->ReadP2PPacket(s_buffer, sizeof s_buffer, &got, &from, 0)) break;
    }
  }

  void Send(uint32_t step, uint32_t steps) {
    uint8_t beat[kBeatSize] = {'F', 'P', 'Z', 'S', m_state};
    for (int k = 0; k < 4; ++k) beat[9 + k] = (uint8_t)(steps >> (8 * k));
    SteamNetworking()->SendP2PPacket(m_owner, beat, sizeof beat, k_EP2PSendReliableWithBuffering, 0);
    ++m_beats;
    m_lastBeatStep = step;
    if (m_beats % 500 == 1) {
      std::printf("beats %u at step %u, count %u\n", m_beats, step, steps);
      std::fflush(stdout);
    }
  }

  void Beat(uint32_t step) {
    switch (m_pattern) {
      case Pattern::kRising:
        if (step % kStepsASecond == 0) Send(step, step);
        return;
      case Pattern::kWild: {
        if (step % kStepsASecond != 0) return;
        const uint32_t second = step / kStepsASecond;
        static const uint32_t kWild[] = {0xFFFFFFF0u, 0x80000000u, 0u, 5000000u, 7u};
        Send(step, kWild[second % 5] + (second % 5 == 2 ? 0u : second));
        return;
      }
      case Pattern::kFlood:
        for (uint32_t k = 0; k < kFloodPerStep; ++k) Send(step, ++m_floodCount);
        return;
    }
  }

  Pattern m_pattern;
  uint8_t m_state;
  uint64_t m_lobby = 0;
  uint64_t m_owner = 0;
  bool m_bJoining = false;
  bool m_bAnnounced = false;
  uint32_t m_beats = 0;
  uint32_t m_lastBeatStep = 0;
  uint32_t m_floodCount = 0;
  int m_result = 1;
  CCallback<Member, LobbyMatchList_t> m_list;
  CCallback<Member, LobbyEnter_t> m_enter;
  CCallback<Member, P2PSessionRequest_t> m_request;
};

int Usage() {
  std::fprintf(stderr,
               "usage: beatprobe --hub HOST:PORT --user NAME --pattern rising|wild|flood --state STATE "
               "[--steps LIMIT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* pHub = nullptr;
  const char* pUser = nullptr;
  const char* pPattern = nullptr;
  long state = -1;
  unsigned long limit = 60000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--hub") == 0)
      pHub = argv[i + 1];
    else if (std::strcmp(argv[i], "--user") == 0)
      pUser = argv[i + 1];
    else if (std::strcmp(argv[i], "--pattern") == 0)
      pPattern = argv[i + 1];
    else if (std::strcmp(argv[i], "--state") == 0)
      state = std::strtol(argv[i + 1], nullptr, 10);
    else if (std::strcmp(argv[i], "--steps") == 0)
      limit = std::strtoul(argv[i + 1], nullptr, 10);
    else
      return Usage();
  }
  if (argc % 2 != 1 || !pHub || !pUser || !pPattern || state < 0 || state > 255 || limit == 0) return Usage();
  Pattern pattern;
  if (std::strcmp(pPattern, "rising") == 0)
    pattern = Pattern::kRising;
  else if (std::strcmp(pPattern, "wild") == 0)
    pattern = Pattern::kWild;
  else if (std::strcmp(pPattern, "flood") == 0)
    pattern = Pattern::kFlood;
  else
    return Usage();
  setenv("ZYM_STEAM_HUB", pHub, 1);
  setenv("ZYM_STEAM_USER", pUser, 1);
  if (!SteamAPI_Init()) return 1;
  SteamClient()->SetWarningMessageHook(&OnWarning);
  int rc = 1;
  {
    Member member(pattern, (uint8_t)state);
    SteamAPI_StartStepping(1);
    {
      uint32_t step = 0;
      bool bFree = false;
      for (;;) {
        SteamAPI_WaitForStep();
        if (g_lostSeverity >= 0) {
          std::printf("the hub was lost at step %u\n", step);
          break;
        }
        // A hub that steps no one: a step every 16 ms of the wall clock.
        if (!SteamContext::Current()->IsStepping()) {
          if (!bFree) std::printf("the hub steps no one: a step every 16 ms\n");
          bFree = true;
          std::this_thread::sleep_for(std::chrono::milliseconds(16));
          SteamAPI_RunCallbacks();
        }
        const bool bGoOn = member.Step(++step);
        SteamAPI_StepDone();
        if (!bGoOn) {
          rc = member.Result();
          break;
        }
        if (step >= limit) {
          std::printf("stopped after its step limit, %u steps\n", step);
          break;
        }
      }
      SteamAPI_StopStepping();
    }
  }
  std::fflush(stdout);
  SteamAPI_Shutdown();
  return rc;
}
