// Two networked-match machines side by side in one process, each over its
// own port to a small deterministic game, their messages routed between
// them as the session would (each delivered to every member, its sender
// recorded): the data hand-out, rounds and turns with relayed input, the
// turn-end checks in step, and a forced difference in either snapshot part
// found and repaired hunk by hunk from the peer that led the turn.
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../net/NetTestSupport.h"
#include "MatchTestSupport.h"
#include "data/TeamData.h"
#include "game/base/ScopedGameInterface.h"
#include "input/VPadStatus.h"
#include "match/WiFiGameMachine.h"
#include "match/WiFiGamePort.h"
#include "match/WiFiGameSessionPort.h"
#include "net/tMessageAdhoc.h"
#include "online/api/MatchDriverFallback.h"
#include "tasks/DataSnapshot.h"

namespace {

namespace sm = SessionMessages;

constexpr uint64_t kHostId = 0x1100000000000001ull;
constexpr uint64_t kPeerId = 0x1100000000000002ull;

struct Router;

// A small game: a landscape of a few hunks, a random state, a clock and a
// ball; the creature of the playing team holds the last pad forwarded to
// it, and every step moves the ball and the random state by it.
struct ToyGame {
  std::vector<uint8_t> m_land;
  uint8_t m_rand[20] = {};
  uint32_t m_clock = 0;
  uint32_t m_ball[8] = {};
  uint32_t m_pad = 0;
  uint32_t m_turn = 0;

  void Start() {
    m_land.assign(2600, 0);
    for (size_t i = 0; i < m_land.size(); ++i) m_land[i] = (uint8_t)(i * 7);
    for (int i = 0; i < 20; ++i) m_rand[i] = (uint8_t)(i + 1);
    m_clock = 1600;
  }
  void Step() {
    m_clock += 16;
    for (int i = 0; i < 20; ++i) m_rand[i] = (uint8_t)(m_rand[i] * 5 + 1 + (m_pad >> (i % 8)));
    m_ball[m_clock / 16 % 8] += m_pad + m_rand[3];
    // The ball digs into the landscape.
    m_land[(m_ball[0] + m_ball[5]) % m_land.size()] ^= (uint8_t)m_pad;
  }
  // A turn lasts a number of steps decided by the game itself.
  uint32_t TurnLength() const { return 30 + m_rand[7] % 20; }
  std::vector<uint8_t> Task() const {
    std::vector<uint8_t> t(m_rand, m_rand + 20);
    for (int k = 0; k < 4; ++k) t.push_back((uint8_t)(m_clock >> (8 * k)));
    for (uint32_t b : m_ball)
      for (int k = 0; k < 4; ++k) t.push_back((uint8_t)(b >> (8 * k)));
    return t;
  }
  void SetTask(const uint8_t* p, uint32_t size) {
    if (size < 24 + 32) return;
    std::memcpy(m_rand, p, 20);
    m_clock = p[20] | (p[21] << 8) | (p[22] << 16) | ((uint32_t)p[23] << 24);
    for (int b = 0; b < 8; ++b)
      m_ball[b] = p[24 + 4 * b] | (p[25 + 4 * b] << 8) | (p[26 + 4 * b] << 16) | ((uint32_t)p[27 + 4 * b] << 24);
  }
};

class TwinPort : public WiFiGamePort {
 public:
  TwinPort(Router* pRouter, uint64_t id) : m_pRouter(pRouter), m_id(id) {
    m_match.m_book.m_pCompletionCount = &m_completionCount;
    m_match.m_book.m_pCompletionFlags = m_completionFlags;
    m_match.m_book.m_pPoints = m_points;
  }

  bool IsOnline() override { return true; }
  void Send(const net::hMessage& message) override;
  net::hMessage Recv(uint8_t low, uint8_t high) override {
    for (auto it = m_inbox.begin(); it != m_inbox.end(); ++it) {
      const uint8_t type = it->GetType();
      if (type < low || type > high) continue;
      net::hMessage m = *it;
      m_inbox.erase(it);
      ++m_received[type];
      return m;
    }
    return net::hMessage();
  }
  uint32_t GetMembers(uint64_t* pIds, bool* pLocal, uint32_t capacity) override;
  uint64_t GetStarterId() override { return kHostId; }
  bool IsSessionHost() override { return m_id == kHostId; }
  void SetPauseMode(uint32_t mode) override { m_pauseMode = mode; }
  void EnterSessionPlay() override { m_bSessionInPlay = true; }
  bool EndSession(bool) override {
    m_bEnded = true;
    return true;
  }
  void TellBeat(const ILobbyService::Beat& beat) override { m_beat = beat; }
  ILobbyService::Beat GetMemberBeat(uint64_t member) override;
  uint32_t GetSystemTime() override;
  uint32_t GetGameClock() override { return m_game.m_clock; }
  void SetGameClock(uint32_t time) override { m_game.m_clock = time; }
  uint32_t SaveGameData(uint8_t* pBuffer, uint32_t capacity) override {
    if (capacity < m_setup.size()) return 0;
    std::memcpy(pBuffer, m_setup.data(), m_setup.size());
    return (uint32_t)m_setup.size();
  }
  bool LoadGameData(const uint8_t* pBytes, uint32_t size) override {
    m_setup.assign(pBytes, pBytes + size);
    return true;
  }
  uint32_t GetGameSlotCount() override { return 1; }
  TeamData* GetGameSlotTeam(uint32_t) override { return m_pTeam.Get(); }
  void ClearGameTeams() override { m_slots.clear(); }
  bool AppendGameSlot(TeamData* pTeam, uint32_t control, uint64_t) override {
    m_slots.push_back(std::to_string(pTeam->GetIdent()) + (control == 0 ? "L" : "R"));
    return true;
  }
  int32_t GetCurrentPlayerID() override { return (int32_t)(m_game.m_turn % 2); }
  uint32_t GetTotalEnemyStrength(int32_t) override { return 100; }
  void LoadGame() override { m_bLoaded = true; }
  void TakeSnapshot(DataSnapshot& snapshot) override {
    snapshot.Snapshot(DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs, 1);
    std::vector<uint8_t> land = m_game.m_land;
    std::vector<uint8_t> task = m_game.Task();
    // A forced difference in this peer's copy only.
    if (m_flipLandAtCheck == m_checksTaken) land[m_flipLandByte] ^= 0x10;
    if (m_flipTaskAtCheck == m_checksTaken) task[m_flipTaskByte] ^= 0x01;
    ++m_checksTaken;
    ASSERT_TRUE(snapshot.SetLandSize((uint32_t)land.size()));
    ASSERT_TRUE(snapshot.SetLandData(0, (uint32_t)land.size(), land.data()));
    ASSERT_TRUE(snapshot.SetSnapSize((uint32_t)task.size()));
    ASSERT_TRUE(snapshot.SetSnapData(0, (uint32_t)task.size(), task.data()));
    DataSnapshot::Callback(&snapshot, 0);
  }
  void RestoreSnapshot(DataSnapshot& snapshot, uint32_t tag) override {
    snapshot.Restore(DataSnapshot::kFlagKind2, tag);
    m_game.m_land.assign(snapshot.GetLandData(), snapshot.GetLandData() + snapshot.GetLandSize());
    m_game.SetTask(snapshot.GetSnapData(), snapshot.GetSnapSize());
    m_tags.push_back(tag);
    DataSnapshot::Callback(&snapshot, 0);
  }
  void ShowError(const char* pText) override {
    m_error = pText;
    m_errorAt = GetSystemTime();
  }
  void MatchEnded() override { ++m_matchesEnded; }
  void ShowStall(const WiFiGame::Stall& stall, uint32_t now) override {
    if (!m_bStallUp) m_stallShownAt.push_back(now);
    m_bStallUp = true;
    m_stallKey = stall.m_pKey;
    m_stallColour = stall.m_colour;
  }
  void HideStall() override {
    EXPECT_TRUE(m_bStallUp);
    m_bStallUp = false;
  }
  void InitPopUp(const char* pKey, int32_t progress) override {
    EXPECT_FALSE(m_bPopUp);
    m_bPopUp = true;
    m_popUps.push_back(std::string(pKey) + (progress >= 0 ? " " + std::to_string(progress) : ""));
  }
  void DonePopUp() override {
    EXPECT_TRUE(m_bPopUp);
    m_bPopUp = false;
  }
  bool IsInfrastructure() override { return m_bInfra; }
  // Each post keeps the editor busy for one call.
  void PostStats(const WiFiGame::StatsPost& post) override {
    EXPECT_FALSE(m_bEditorOpen);
    m_posts.push_back(post);
    m_bEditorOpen = true;
    m_busy = 1;
  }
  bool HasLocalPlayer() override { return m_bLocalPlayer; }
  bool IsStatsBusy() override { return m_busy && m_busy--; }
  void KillStats() override {
    EXPECT_EQ(0u, m_busy);
    m_bEditorOpen = false;
  }
  WiFiGame::Outcome GetOutcome() override { return m_outcome; }

  Router* m_pRouter;
  uint64_t m_id;
  // The beat this machine told (the other side reads it as the Steam
  // service would bring it, unless the router holds beats back).
  ILobbyService::Beat m_beat;
  // A machine too busy to keep up runs one logic step in this many ticks;
  // a frozen one runs none (its link stays up).
  uint32_t m_slowEvery = 1;
  bool m_bFrozen = false;
  // The hole's introduction: steps the game runs before its first turn
  // (its clock moving), each one in this many ticks (a busy machine
  // loading its hole).
  uint32_t m_introSteps = 0;
  uint32_t m_introSlowEvery = 1;
  WiFiGame::Match m_match;
  ToyGame m_game;
  std::deque<net::hMessage> m_inbox;
  uint32_t m_received[256] = {};
  std::vector<uint8_t> m_setup;
  ZymPtr<TeamData> m_pTeam;
  std::vector<std::string> m_slots;
  std::string m_error;
  uint32_t m_errorAt = 0;
  // Statistics: the session's kind, the values kept between matches, the
  // records posted, the editor, and the game's end as this peer sees it.
  bool m_bInfra = false;
  // The session's player of this machine (its gamer takes the end of
  // game's record); gone once its session has ended.
  bool m_bLocalPlayer = true;
  uint64_t m_completionCount = 0;
  uint64_t m_completionFlags[2] = {};
  int64_t m_points[4] = {};
  std::vector<WiFiGame::StatsPost> m_posts;
  bool m_bEditorOpen = false;
  uint32_t m_busy = 0;
  WiFiGame::Outcome m_outcome;
  // The stall display: up, the times it came up, its last text and colour.
  bool m_bStallUp = false;
  std::vector<uint32_t> m_stallShownAt;
  std::string m_stallKey;
  uint32_t m_stallColour = 0;
  // The wait pop-up: up, and every text it showed.
  bool m_bPopUp = false;
  std::vector<std::string> m_popUps;
  uint32_t m_matchesEnded = 0;
  bool m_bSessionInPlay = false;
  uint32_t m_pauseMode = 9;
  bool m_bEnded = false;
  bool m_bLoaded = false;
  uint32_t m_checksTaken = 0;
  uint32_t m_flipLandAtCheck = ~0u;
  uint32_t m_flipLandByte = 0;
  uint32_t m_flipTaskAtCheck = ~0u;
  uint32_t m_flipTaskByte = 0;
  bool m_bClaimHugeCount = false;
  // A lead whose turn never ends for the others: its turn end is never
  // sent.
  bool m_bNoTurnEnd = false;
  uint32_t m_hugeLand = 0;
  // A peer that first stakes m_forgedWager in every period, under its own
  // name.
  bool m_bForgeWager = false;
  uint64_t m_forgedWager = 0;
  // The game's own turn running here, and its steps.
  bool m_bPlaying = false;
  // The round is over: the game goes on (its end, the scorecard) without
  // input, unless the match halts it.
  bool m_bRoundOver = false;
  uint32_t m_steps = 0;
  uint32_t m_length = 0;
  std::vector<uint32_t> m_tags;
  // Each check's own summary and verdict, in order.
  struct Trace {
    sm::Summary m_own;
    bool m_bInStep;
    int32_t m_source;
  };
  std::vector<Trace> m_trace;
};

struct Router {
  TwinPort* m_ports[2] = {};
  // Members of the session that play no machine here.
  std::vector<uint64_t> m_others;
  uint32_t m_now = 0;
  uint32_t m_sent[256] = {};
  // A member whose messages are lost from now on.
  uint64_t m_muted = 0;
  // No progress beats cross (a peer whose game knows none).
  bool m_bNoBeats = false;
  // The beats the members that play no machine here tell, by the time.
  std::function<ILobbyService::Beat(uint32_t)> m_othersBeat;
  // A member from which a turn step arrives every tick.
  uint64_t m_stepper = 0;

  // Ticks a message takes to arrive (0: at once).
  uint32_t m_latency = 0;
  uint32_t m_tick = 0;
  struct Pending {
    uint32_t m_due;
    uint64_t m_from;
    net::hMessage m_message;
  };
  std::deque<Pending> m_pending;

  void Deliver(uint64_t from, const net::hMessage& message) {
    ++m_sent[message.GetType()];
    if (from == m_muted) return;
    if (m_latency) {
      m_pending.push_back({m_tick + m_latency, from, message});
      return;
    }
    Arrive(from, message);
  }
  // A tick passes: what is due arrives, in the order it was sent.
  void Pass() {
    ++m_tick;
    if (m_stepper) Arrive(m_stepper, sm::Write(sm::kType_TurnStep, sm::NoFields{}));
    while (!m_pending.empty() && m_pending.front().m_due <= m_tick) {
      Arrive(m_pending.front().m_from, m_pending.front().m_message);
      m_pending.pop_front();
    }
  }
  void Arrive(uint64_t from, const net::hMessage& message) {
    auto* pOut = static_cast<net::tMessageAdhoc*>(message.Get());
    for (TwinPort* p : m_ports) {
      if (!p) continue;
      net::tMessageAdhoc* pIn = net::tMessageAdhoc::CreateFromBytes(pOut->GetData(), pOut->GetSize());
      ASSERT_NE(nullptr, pIn);
      pIn->SetSender(from);
      p->m_inbox.push_back(net::hMessage(pIn));
    }
  }
};

void TwinPort::Send(const net::hMessage& message) {
  ASSERT_TRUE(message.IsValid());
  // A peer that lies about its lead-turn count, or a host that announces
  // more landscape than any.
  if (m_bClaimHugeCount && message.GetType() == sm::kType_Summary)
    return m_pRouter->Deliver(m_id, sm::Write(sm::kType_Summary, WiFiGame::Summarise(m_match.m_snap, m_id, ~0u)));
  if (m_hugeLand && message.GetType() == sm::kType_LandSize)
    return m_pRouter->Deliver(m_id, sm::Write(sm::kType_LandSize, sm::DataSize{m_hugeLand}));
  if (m_bNoTurnEnd && message.GetType() == sm::kType_TurnOver) return;
  if (m_bForgeWager && message.GetType() == sm::kType_Wagers) {
    const uint64_t w = m_forgedWager;
    m_pRouter->Deliver(m_id, sm::Write(sm::kType_Wagers, sm::Wagers{m_id, {w, w, w, w}}));
  }
  m_pRouter->Deliver(m_id, message);
}

uint32_t TwinPort::GetMembers(uint64_t* pIds, bool* pLocal, uint32_t capacity) {
  uint32_t n = 0;
  for (TwinPort* p : m_pRouter->m_ports) {
    if (!p || n >= capacity) continue;
    pIds[n] = p->m_id;
    pLocal[n] = p == this;
    ++n;
  }
  for (uint64_t id : m_pRouter->m_others) {
    if (n < capacity) {
      pIds[n] = id;
      pLocal[n] = false;
    }
    ++n;
  }
  return n;
}

ILobbyService::Beat TwinPort::GetMemberBeat(uint64_t member) {
  if (m_pRouter->m_bNoBeats || member == m_pRouter->m_muted) return {};
  for (TwinPort* p : m_pRouter->m_ports)
    if (p && p->m_id == member) return p->m_beat;
  const auto& others = m_pRouter->m_others;
  if (m_pRouter->m_othersBeat && std::find(others.begin(), others.end(), member) != others.end())
    return m_pRouter->m_othersBeat(m_pRouter->m_now);
  return {};
}

uint32_t TwinPort::GetSystemTime() { return m_pRouter->m_now; }

class WiFiGameMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    matchtest::StartEngine();
    nettest::InstallHooks(net::hDebug::kLevel_Warn);
    Fresh();
  }
  void TearDown() override { Finish(); }

  // A new pair of peers; the peer joined first, so the table must sort
  // them.
  void Fresh() {
    m_pRouter = std::make_unique<Router>();
    m_pHost = std::make_unique<TwinPort>(m_pRouter.get(), kHostId);
    m_pPeer = std::make_unique<TwinPort>(m_pRouter.get(), kPeerId);
    m_pRouter->m_ports[0] = m_pPeer.get();
    m_pRouter->m_ports[1] = m_pHost.get();
    for (TwinPort* p : {m_pHost.get(), m_pPeer.get()}) {
      p->m_pTeam = ZymCreate<TeamData>();
      p->m_pTeam->SetIdent(p == m_pHost.get() ? 11 : 22);
      p->m_game.Start();
      Bind(*p);
      WiFiGame::Reset(WiFiGame::kMode_Lobby);
    }
    Host().m_setup.assign(3000, 0);
    for (size_t i = 0; i < Host().m_setup.size(); ++i) Host().m_setup[i] = (uint8_t)(i * 13 + 5);
    std::vector<uint8_t> land(2100);
    for (size_t i = 0; i < land.size(); ++i) land[i] = (uint8_t)(i ^ 0x5A);
    Bind(Host());
    WiFiGame::SetLandData(land.data(), (uint32_t)land.size());
  }
  void Finish() {
    for (TwinPort* p : {m_pHost.get(), m_pPeer.get()}) {
      Bind(*p);
      WiFiGame::Reset(WiFiGame::kMode_Offline);
    }
    WiFiGame::Bind(nullptr);
  }
  TwinPort& Host() { return *m_pHost; }
  TwinPort& Peer() { return *m_pPeer; }
  static void Bind(TwinPort& p) { WiFiGame::Bind(&p.m_match, &p); }

  // One logic step on each peer: the machine's step first, as the task
  // manager calls it at the start of the step, then the game's step.
  void Tick() {
    m_pRouter->m_now += 16;
    m_pRouter->Pass();
    for (TwinPort* p : {m_pHost.get(), m_pPeer.get()}) {
      const bool bIntro = p->m_match.m_bInRound && p->m_game.m_turn == 0 && p->m_introSteps != 0;
      if (p->m_bFrozen || m_pRouter->m_tick % (bIntro ? p->m_introSlowEvery : p->m_slowEvery) != 0) continue;
      Bind(*p);
      const uint32_t checks = p->m_match.m_checks;
      WiFiGame::Update();
      if (p->m_match.m_checks != checks) {
        DataSnapshot& s = p->m_match.m_snap;
        // The summary the check judged is kept for the match driver's trace;
        // in step nothing has touched the snapshot since.
        if (p->m_match.m_lastVerdict.m_bInStep) {
          EXPECT_EQ(WiFiGame::Summarise(s, p->m_id, p->m_match.m_lturn), p->m_match.m_lastOwn);
        }
        p->m_trace.push_back({WiFiGame::Summarise(s, p->m_id, p->m_match.m_lturn), p->m_match.m_lastVerdict.m_bInStep,
                              p->m_match.m_lastVerdict.m_source});
      }
      PlayStep(*p);
      // The graphic update between two logic steps updates the machine
      // once more (frames come as the machine's speed allows).
      if (p == m_pExtraUpdate) WiFiGame::Update();
    }
  }

  static const char* State(TwinPort& p) {
    Bind(p);
    return WiFiGame::GetCurrentStateName();
  }

  // The game's side: loaded, the host starts the round and both the first
  // turn; a turn's steps run with the lead's scripted pads, or with the
  // relayed ones as far as they have come; its last steps are reactions
  // without input, after which the turn is left and, one step later, the
  // next turn's pre-turn halts the game for the check.
  void PlayStep(TwinPort& p) {
    WiFiGame::Match& m = p.m_match;
    if (!p.m_bLoaded || m.m_mode == WiFiGame::kMode_Offline) return;
    if (p.m_bRoundOver) {
      if (!m.m_bHalt) {
        p.m_game.m_pad = 0;
        p.m_game.Step();
      }
      return;
    }
    if (!m.m_bGoRound && !m.m_bInRound && p.m_game.m_turn == 0 && p.m_id == kHostId && !m_bHoldRound)
      WiFiGame::EnterRound();
    if (m.m_bInRound && p.m_game.m_turn == 0 && !m.m_bGoTurn && !p.m_bPlaying && p.m_steps == 0) {
      // The hole's introduction runs first, the same on every peer.
      if (p.m_introSteps) {
        --p.m_introSteps;
        p.m_game.Step();
        return;
      }
      WiFiGame::EnterTurn();
      return;
    }
    if (!p.m_bPlaying && m.m_bInTurn && m.m_bGoTurn && !m.m_bHalt) {
      p.m_bPlaying = true;
      p.m_steps = 0;
      p.m_length = p.m_game.TurnLength();
    }
    if (!p.m_bPlaying) return;
    const uint32_t total = p.m_length + 3;
    if (p.m_steps < total) {
      if (m.m_state == WiFiGame::kState_Exec_Lturn) {
        VPadStatus pad{};
        const uint32_t k = p.m_steps;
        if (k < p.m_length) {
          pad.m_uButtons = (k / 7) % 3 == 1 ? 0x40u + k / 7 + p.m_game.m_turn : 0;
          pad.m_uExtraButtons = k == 5 ? 1 : 0;
        }
        p.m_game.m_pad = pad.m_uButtons;
        p.m_game.Step();
        WiFiGame::SetInput(&pad);
      } else {
        // Only as far as relayed input has come, until the lead's turn is
        // over.
        if (p.m_game.m_clock + 16 > m.m_relay.m_timeGoal && m.m_state != WiFiGame::kState_Wait_Tturn) return;
        p.m_game.m_clock += 16;
        VPadStatus pad{};
        if (WiFiGame::GetInput(&pad)) p.m_game.m_pad = pad.m_uButtons;
        p.m_game.m_clock -= 16;
        p.m_game.Step();
      }
      if (++p.m_steps == total) WiFiGame::LeaveTurn();
      return;
    }
    p.m_bPlaying = false;
    ++p.m_game.m_turn;
    if (p.m_game.m_turn >= m_turns) {
      p.m_bRoundOver = true;
      WiFiGame::LeaveRound();
      WiFiGame::LeavePlay();
      return;
    }
    WiFiGame::EnterTurn();
  }

  void RunToEnd() {
    for (uint32_t i = 0; i < 40000; ++i) {
      Tick();
      if (std::string(State(Host())) == "Wait_Reset" && std::string(State(Peer())) == "Wait_Reset") return;
      if (!Host().m_error.empty() || !Peer().m_error.empty()) return;
    }
  }

  void StartMatch() {
    // The tables fill in the first update.
    Bind(Host());
    WiFiGame::Update();
    Bind(Peer());
    WiFiGame::Update();
    Bind(Host());
    WiFiGame::EnterPlay();
  }

  // A whole match without a forced difference, checked.
  void PlayInStep();

  std::unique_ptr<Router> m_pRouter;
  std::unique_ptr<TwinPort> m_pHost;
  std::unique_ptr<TwinPort> m_pPeer;
  uint32_t m_turns = 6;
  // The host keeps the round from starting (its landscape is still being
  // chosen).
  bool m_bHoldRound = false;
  // The peer whose machine is updated once more between logic steps.
  TwinPort* m_pExtraUpdate = nullptr;
};

TEST_F(WiFiGameMachineTest, TheStateNamesAreTheMachinesOwn) {
  EXPECT_STREQ("Idle", WiFiGame::GetStateName(WiFiGame::kState_Idle));
  EXPECT_STREQ("Init_Pdata_1", WiFiGame::GetStateName(WiFiGame::kState_Init_Pdata_1));
  EXPECT_STREQ("Recv_Sdata", WiFiGame::GetStateName(WiFiGame::kState_Recv_Sdata));
  EXPECT_STREQ("Wait_Reset", WiFiGame::GetStateName(65));
  EXPECT_STREQ("Unknown", WiFiGame::GetStateName(66));
  EXPECT_EQ(66u, (uint32_t)WiFiGame::kState_Count);
}

// The match driver as the machine sees it: counts its turns and the steps
// it is shown.
struct CountingDriver : public MatchDriverFallback {
  void Tick() override { ++m_ticks; }
  void Step(const WiFiGame::Match& match) override {
    ++m_steps;
    m_pStepped = &match;
  }
  uint32_t m_ticks = 0;
  uint32_t m_steps = 0;
  const WiFiGame::Match* m_pStepped = nullptr;
};

TEST_F(WiFiGameMachineTest, OnlyTheGamesOwnMachineGivesTheMatchDriverItsTurnAndSteps) {
  CountingDriver driver;
  ScopedGameInterface<IMatchDriver> scoped(g_MatchDriver, &driver);
  // A test's own machine runs without the driver.
  Bind(Host());
  WiFiGame::Update();
  EXPECT_EQ(driver.m_ticks, 0u);
  EXPECT_EQ(driver.m_steps, 0u);
  // The game's own machine, in a lobby over the host's port: the driver's
  // turn before the step, then the step made.
  WiFiGame::Bind(nullptr, &Host());
  WiFiGame::Reset(WiFiGame::kMode_Lobby);
  WiFiGame::Update();
  EXPECT_EQ(driver.m_ticks, 1u);
  EXPECT_EQ(driver.m_steps, 1u);
  EXPECT_EQ(driver.m_pStepped, &WiFiGame::Current());
  // Offline the driver still takes its turn, but no step is made.
  WiFiGame::Reset(WiFiGame::kMode_Offline);
  WiFiGame::Update();
  EXPECT_EQ(driver.m_ticks, 2u);
  EXPECT_EQ(driver.m_steps, 1u);
  // The game's own machine goes back to the session, as the game binds it.
  WiFiGame::Bind(nullptr, &WiFiGameSessionPort::Instance());
}

TEST_F(WiFiGameMachineTest, TwoPeersHandOutTheDataAndPlayEveryTurnInStep) {
  for (uint32_t latency : {0u, 1u, 7u}) {
    SCOPED_TRACE(latency);
    Finish();
    Fresh();
    m_pRouter->m_latency = latency;
    PlayInStep();
  }
}

void WiFiGameMachineTest::PlayInStep() {
  StartMatch();
  RunToEnd();
  ASSERT_EQ("", Host().m_error);
  ASSERT_EQ("", Peer().m_error);
  EXPECT_STREQ("Wait_Reset", State(Host()));
  EXPECT_STREQ("Wait_Reset", State(Peer()));
  EXPECT_TRUE(Host().m_bEnded && Peer().m_bEnded);
  EXPECT_TRUE(Peer().m_bSessionInPlay);
  // The game played to its end records its result once on every member.
  EXPECT_EQ(1u, Host().m_matchesEnded);
  EXPECT_EQ(1u, Peer().m_matchesEnded);

  // The host's game data and landscape reached the peer whole; the game
  // slots follow ascending identifiers on both.
  EXPECT_EQ(Host().m_setup, Peer().m_setup);
  const std::vector<std::string> hostSlots = {"11L", "22R"}, peerSlots = {"11R", "22L"};
  EXPECT_EQ(hostSlots, Host().m_slots);
  EXPECT_EQ(peerSlots, Peer().m_slots);
  Bind(Peer());
  const uint8_t* pLand = nullptr;
  uint32_t landSize = 0;
  ASSERT_TRUE(WiFiGame::GetLandData(&pLand, &landSize));
  ASSERT_EQ(2100u, landSize);
  EXPECT_EQ(0x5A, pLand[0]);
  EXPECT_EQ((uint8_t)(2099 ^ 0x5A), pLand[2099]);

  // One check per turn start and one at the round's end, equal summaries
  // on both, every one in step, and nothing repaired.
  ASSERT_EQ(m_turns + 1, Host().m_trace.size());
  ASSERT_EQ(Host().m_trace.size(), Peer().m_trace.size());
  for (size_t i = 0; i < Host().m_trace.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Host().m_trace[i].m_bInStep);
    EXPECT_TRUE(Peer().m_trace[i].m_bInStep);
    sm::Summary a = Host().m_trace[i].m_own, b = Peer().m_trace[i].m_own;
    a.m_id = b.m_id = 0;
    a.m_leadTurns = b.m_leadTurns = 0;
    EXPECT_TRUE(a == b);
  }
  // The game moved: the clock of the last check is past the first.
  EXPECT_GT(Host().m_trace.back().m_own.m_clock, Host().m_trace.front().m_own.m_clock + 16 * 30 * m_turns);
  EXPECT_EQ(0u, m_pRouter->m_sent[sm::kType_LandCrcs] + m_pRouter->m_sent[sm::kType_LandHunk]);
  // Each turn sent one step message per step of its lead.
  EXPECT_EQ(m_turns, m_pRouter->m_sent[sm::kType_TurnStart]);
  EXPECT_EQ(m_turns, m_pRouter->m_sent[sm::kType_TurnOver]);
  EXPECT_GT(m_pRouter->m_sent[sm::kType_TurnPad], 0u);

  // The wait pop-up followed the hand-out and is down; no stall lasted
  // long enough to show.
  for (TwinPort* p : {m_pHost.get(), m_pPeer.get()}) {
    EXPECT_FALSE(p->m_bPopUp);
    EXPECT_TRUE(p->m_stallShownAt.empty());
    ASSERT_GE(p->m_popUps.size(), 4u);
    EXPECT_EQ("WiFi.Wait.GameData", p->m_popUps[0]);
    EXPECT_EQ("WiFi.Wait.PlayerData", p->m_popUps[1]);
    EXPECT_EQ("WiFi.Wait.LandscapeData 0", p->m_popUps[2]);
  }
  // The host's landscape goes out in three chunks; then it waits for the
  // others. The peer counts what it has received.
  const std::vector<std::string> hostPopUps = {"WiFi.Wait.GameData",         "WiFi.Wait.PlayerData",
                                               "WiFi.Wait.LandscapeData 0",  "WiFi.Wait.LandscapeData 48",
                                               "WiFi.Wait.LandscapeData 97", "WiFi.Wait.LandscapeData 100",
                                               "WiFi.Wait.OtherPlayers"};
  EXPECT_EQ(hostPopUps, Host().m_popUps);
  EXPECT_EQ("WiFi.Wait.LandscapeData 100", Peer().m_popUps.back());
}

// The host falls silent while the peer waits for its turn to start: the
// timer the turn's check armed (magenta) runs on, so from 3000 ms after it
// was armed the peer shows the stall display, 30000 ms later it gives the
// match up with the network error and the display goes.
// A lock held by the front end keeps it hidden and the match alive.
TEST_F(WiFiGameMachineTest, ASilentLeadStallsTheFollowerAndEndsTheMatch) {
  for (bool bLocked : {false, true}) {
    SCOPED_TRACE(bLocked);
    Finish();
    Fresh();
    StartMatch();
    uint32_t showFrom = 0;
    for (uint32_t i = 0; i < 40000 && showFrom == 0; ++i) {
      Tick();
      // The peer's first turn to follow: the lead's 153 is kept from it.
      if (Peer().m_match.m_state == WiFiGame::kState_Kick_Tturn) {
        m_pRouter->m_muted = kHostId;
        ASSERT_TRUE(Peer().m_match.m_stall.IsArmed());
        showFrom = Peer().m_match.m_stall.m_stalled;
        EXPECT_EQ(WiFiGame::Stall::kMagenta, Peer().m_match.m_stall.m_colour);
      }
    }
    ASSERT_NE(0u, showFrom);
    EXPECT_LT(m_pRouter->m_now, showFrom);
    if (bLocked) {
      Bind(Peer());
      WiFiGame::EnterLock();
    }
    for (uint32_t i = 0; i < 3000 && Peer().m_error.empty(); ++i) Tick();
    if (bLocked) {
      EXPECT_EQ("", Peer().m_error);
      EXPECT_TRUE(Peer().m_stallShownAt.empty());
      EXPECT_STREQ("Kick_Tturn", State(Peer()));
      continue;
    }
    ASSERT_EQ(1u, Peer().m_stallShownAt.size());
    // Shown in the first step at or past the time.
    EXPECT_GE(Peer().m_stallShownAt[0], showFrom);
    EXPECT_LT(Peer().m_stallShownAt[0], showFrom + 16);
    EXPECT_EQ("WiFi.Wait.OtherPlayers", Peer().m_stallKey);
    EXPECT_EQ(WiFiGame::Stall::kMagenta, Peer().m_stallColour);
    EXPECT_EQ("FEText.Lobby.NotAvailable", Peer().m_error);
    EXPECT_GT(Peer().m_errorAt, Peer().m_stallShownAt[0] + 30000 - 16);
    EXPECT_LE(Peer().m_errorAt, Peer().m_stallShownAt[0] + 30000 + 16);
    EXPECT_FALSE(Peer().m_bStallUp);
    EXPECT_FALSE(Peer().m_bPopUp);
  }
}

// A member on a machine too busy to keep up runs a step where the other
// runs fifty: the host's turn-end checks wait for its summary far longer
// than the stall time-out, while its progress shows that it is still
// replaying the turn, so the match is played out in step. One whose
// machine stops (hung, its link still up) makes no progress any more and
// is given up 30 s after the wait's display, as a silent peer is.
TEST_F(WiFiGameMachineTest, ASlowMemberIsWaitedForAndAStoppedOneGivenUp) {
  for (bool bStops : {false, true}) {
    SCOPED_TRACE(bStops ? "the member's machine stops" : "the member's machine is slow");
    Finish();
    Fresh();
    m_turns = 2;
    Peer().m_slowEvery = 50;
    StartMatch();
    uint32_t waitFrom = 0;
    uint32_t longest = 0;
    uint32_t frozeAt = 0;
    for (uint32_t i = 0; i < 400000; ++i) {
      Tick();
      // The member stops while it replays the host's first turn.
      if (bStops && !Peer().m_bFrozen && Peer().m_match.m_state == WiFiGame::kState_Wait_Tturn) {
        Peer().m_bFrozen = true;
        frozeAt = m_pRouter->m_now;
      }
      const bool bWaiting = Host().m_match.m_state == WiFiGame::kState_Wait_Snaps;
      if (bWaiting && !waitFrom) waitFrom = m_pRouter->m_now;
      if (!bWaiting && waitFrom) {
        longest = std::max(longest, m_pRouter->m_now - waitFrom);
        waitFrom = 0;
      }
      if (!Host().m_error.empty() || !Peer().m_error.empty()) break;
      if (std::string(State(Host())) == "Wait_Reset" && std::string(State(Peer())) == "Wait_Reset") break;
    }
    if (bStops) {
      ASSERT_TRUE(Peer().m_bFrozen);
      EXPECT_EQ("FEText.Lobby.NotAvailable", Host().m_error);
      // Given up once both the display and the member's last step lie the
      // time-out back, at the first step after.
      ASSERT_FALSE(Host().m_stallShownAt.empty());
      const uint32_t shown = Host().m_stallShownAt.back();
      EXPECT_GE(Host().m_errorAt, shown + WiFiGame::Stall::kGiveUpAfter);
      // (the member's last step was seen up to two of its slow steps before
      // it stopped)
      EXPECT_GE(Host().m_errorAt, frozeAt + WiFiGame::Stall::kGiveUpAfter - 2 * 50 * 16);
      EXPECT_LE(Host().m_errorAt, std::max(shown, frozeAt) + WiFiGame::Stall::kGiveUpAfter + 32);
      continue;
    }
    EXPECT_EQ("", Host().m_error);
    EXPECT_EQ("", Peer().m_error);
    EXPECT_STREQ("Wait_Reset", State(Host()));
    EXPECT_STREQ("Wait_Reset", State(Peer()));
    EXPECT_GT(longest, WiFiGame::Stall::kShowAfter + WiFiGame::Stall::kGiveUpAfter);
    for (const TwinPort::Trace& t : Host().m_trace) EXPECT_TRUE(t.m_bInStep);
  }
}

// A member that is in the session but never sends its team, while its
// beats go on: whatever the beats say, no peer is held longer than the
// bound. Beats that show its game stepping on its way to sending the team
// hold the wait until kHeldAtMost past the display of its start; beats
// whose count
// stands, is 0, jumps or floods further than a game steps, goes back, or
// whose match is past its team or in no state of a match, hold nothing,
// and the member is given up 30 s after the display as a silent one is.
// Both peers that wait for it give the match up with the same error.
TEST_F(WiFiGameMachineTest, AMemberThatBeatsButNeverSendsItsTeamIsGivenUpWithinTheBound) {
  using WiFiGame::Stall;
  constexpr uint64_t kBeaterId = 0x1100000000000003ull;
  using BeatFn = std::function<ILobbyService::Beat(uint32_t)>;
  auto beats = [](uint32_t state, std::function<uint32_t(uint32_t)> steps) -> BeatFn {
    return [state, steps](uint32_t now) {
      ILobbyService::Beat b;
      b.m_state = (uint8_t)state;
      b.m_steps = steps(now);
      return b;
    };
  };
  auto asAGameSteps = [](uint32_t now) { return 1 + now / 16; };
  struct Case {
    const char* m_pName;
    BeatFn m_beat;
    bool m_bHeld;
  };
  const Case cases[] = {
      {"rising as a game steps, sending its team", beats(WiFiGame::kState_Send_Pdata, asAGameSteps), true},
      {"rising as a game steps, still reading the game data", beats(WiFiGame::kState_Recv_Gdata, asAGameSteps), true},
      {"rising, its team said to be sent", beats(WiFiGame::kState_Recv_Pdata, asAGameSteps), false},
      {"rising, in no state of a match", beats(200, asAGameSteps), false},
      {"a flood's count, 32 steps an update",
       beats(WiFiGame::kState_Send_Pdata, [](uint32_t now) { return 1 + now * 2; }), false},
      {"wild counts", beats(WiFiGame::kState_Send_Pdata, [](uint32_t now) { return (now / 1000 + 1) * 2654435761u; }),
       false},
      {"\"negative\" and huge in turn",
       beats(WiFiGame::kState_Send_Pdata,
             [](uint32_t now) { return (now / 1000) % 2 ? 0x80000000u + now : 0xFFFFFFF0u - now; }),
       false},
      {"going back", beats(WiFiGame::kState_Send_Pdata, [](uint32_t now) { return 100000000u - now / 16; }), false},
      {"zero", beats(WiFiGame::kState_Send_Pdata, [](uint32_t) { return 0u; }), false},
      {"standing", beats(WiFiGame::kState_Send_Pdata, [](uint32_t) { return 5000u; }), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    Finish();
    Fresh();
    nettest::Spooled().clear();
    m_pRouter->m_others.push_back(kBeaterId);
    m_pRouter->m_othersBeat = c.m_beat;
    StartMatch();
    uint32_t waitFrom[2] = {};
    for (uint32_t i = 0; i < 40000 && (Host().m_error.empty() || Peer().m_error.empty()); ++i) {
      Tick();
      for (uint32_t k = 0; k < 2; ++k) {
        const TwinPort& p = k == 0 ? Host() : Peer();
        if (!waitFrom[k] && p.m_match.m_state == WiFiGame::kState_Recv_Pdata) waitFrom[k] = m_pRouter->m_now;
      }
    }
    for (TwinPort* p : {&Host(), &Peer()}) {
      SCOPED_TRACE(p == &Host() ? "host" : "peer");
      const uint32_t from = waitFrom[p == &Host() ? 0 : 1];
      ASSERT_NE(0u, from);
      EXPECT_EQ("FEText.Lobby.NotAvailable", p->m_error);
      ASSERT_EQ(1u, p->m_stallShownAt.size());
      const uint32_t shown = p->m_stallShownAt[0];
      // The display came 3 s after the wait began, or after the others'
      // data came in its first seconds.
      EXPECT_GE(shown, from + Stall::kShowAfter - 64);
      EXPECT_LE(shown, from + Stall::kShowAfter + 2000);
      // Given up 30 s after the display, or the bound after the wait's
      // start, whichever the beats make it.
      const uint32_t end = c.m_bHeld ? from + Stall::kShowAfter + Stall::kHeldAtMost : shown + Stall::kGiveUpAfter;
      EXPECT_GE(p->m_errorAt, end);
      EXPECT_LE(p->m_errorAt, end + 32);
    }
    EXPECT_NE(std::string::npos, nettest::Spooled().find(c.m_bHeld ? "held the wait as long as any may"
                                                                   : "nothing has moved for too long"))
        << nettest::Spooled();
  }
}

// A lead whose turn has ended, but which never sends its turn's end and
// keeps sending steps: the follower replays the steps while the turn runs
// here; once the turn has ended here only the turn's end is awaited, which
// the steps do not bring, and the lead is given up 30 s after the display
// as a silent one is.
TEST_F(WiFiGameMachineTest, ALeadThatStepsOnAfterItsTurnEndedIsGivenUp) {
  Host().m_bNoTurnEnd = true;
  StartMatch();
  uint32_t turnEnded = 0;
  for (uint32_t i = 0; i < 40000 && Peer().m_error.empty(); ++i) {
    Tick();
    // The host leads the first turn: from its start on a step comes every
    // tick, for ever.
    if (Peer().m_match.m_state == WiFiGame::kState_Exec_Tturn) m_pRouter->m_stepper = kHostId;
    if (m_pRouter->m_stepper && !turnEnded && !Peer().m_match.m_bGoTurn) turnEnded = m_pRouter->m_now;
  }
  ASSERT_NE(0u, turnEnded);
  EXPECT_EQ("FEText.Lobby.NotAvailable", Peer().m_error);
  EXPECT_STREQ("Idle", State(Peer()));
  ASSERT_EQ(1u, Peer().m_stallShownAt.size());
  EXPECT_LE(Peer().m_stallShownAt[0], turnEnded + WiFiGame::Stall::kShowAfter + 16);
  EXPECT_GE(Peer().m_errorAt, Peer().m_stallShownAt[0] + WiFiGame::Stall::kGiveUpAfter);
  EXPECT_LE(Peer().m_errorAt, Peer().m_stallShownAt[0] + WiFiGame::Stall::kGiveUpAfter + 16);
}

// Honest slow peers are kept: a member whose busy machine loads its hole
// and plays its introduction for a minute (its game stepping all the
// while) holds the host's first check well past the stall time-out, and
// the match is played out in step; one whose introduction runs on past
// the bound (a game whose clock runs while its match stays where it is)
// is given up at the bound. A member whose machine pauses 4 s in every
// 5.5 s plays the match out in step.
TEST_F(WiFiGameMachineTest, HonestSlowMembersAreKeptAndAStuckOneGivenUpAtTheBound) {
  using WiFiGame::Stall;
  struct Case {
    const char* m_pName;
    uint32_t m_introSteps;
    uint32_t m_introSlowEvery;
    bool m_bPauses;
    bool m_bGivenUp;
  };
  // The introduction runs one step in 20 ticks: 200 steps take 64 s, 600
  // take 192 s.
  const Case cases[] = {
      {"a minute's introduction on a busy machine", 200, 20, false, false},
      {"an introduction that runs past the bound", 600, 20, false, true},
      {"paused 4 s in every 5.5 s", 0, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    Finish();
    Fresh();
    nettest::Spooled().clear();
    m_turns = 3;
    // Both play the same introduction; only the member's machine is slow.
    Host().m_introSteps = Peer().m_introSteps = c.m_introSteps;
    Peer().m_introSlowEvery = c.m_introSlowEvery;
    StartMatch();
    uint32_t waitFrom = 0;
    uint32_t firstWait = 0;
    uint32_t longest = 0;
    for (uint32_t i = 0; i < 100000; ++i) {
      if (c.m_bPauses) Peer().m_bFrozen = m_pRouter->m_now % 5500 < 4000;
      Tick();
      const bool bWaiting = Host().m_match.m_state == WiFiGame::kState_Wait_Snaps;
      if (bWaiting && !waitFrom) waitFrom = m_pRouter->m_now;
      if (bWaiting && !firstWait) firstWait = Host().m_match.m_stall.m_began;
      if (!bWaiting && waitFrom) {
        longest = std::max(longest, m_pRouter->m_now - waitFrom);
        waitFrom = 0;
      }
      if (!Host().m_error.empty()) break;
      if (std::string(State(Host())) == "Wait_Reset" && std::string(State(Peer())) == "Wait_Reset") break;
    }
    if (c.m_bGivenUp) {
      EXPECT_EQ("FEText.Lobby.NotAvailable", Host().m_error);
      ASSERT_FALSE(Host().m_stallShownAt.empty());
      const uint32_t shown = Host().m_stallShownAt.back();
      EXPECT_GE(Host().m_errorAt, shown + Stall::kGiveUpAfter);
      EXPECT_GE(Host().m_errorAt, firstWait + Stall::kShowAfter + Stall::kHeldAtMost);
      EXPECT_LE(Host().m_errorAt, firstWait + Stall::kShowAfter + Stall::kHeldAtMost + 16);
      EXPECT_NE(std::string::npos, nettest::Spooled().find("held the wait as long as any may"));
      continue;
    }
    EXPECT_EQ("", Host().m_error);
    EXPECT_EQ("", Peer().m_error);
    EXPECT_STREQ("Wait_Reset", State(Host()));
    EXPECT_STREQ("Wait_Reset", State(Peer()));
    if (c.m_introSteps) {
      EXPECT_GT(longest, Stall::kShowAfter + Stall::kGiveUpAfter);
    }
    ASSERT_EQ(m_turns + 1, Host().m_trace.size());
    for (const TwinPort::Trace& t : Host().m_trace) EXPECT_TRUE(t.m_bInStep);
  }
}

// A host still setting up the round (its landscape choice holds its own
// wait off) keeps its member waiting well past the stall time-out, without
// the stall display; the round then starts and the match is played out.
TEST_F(WiFiGameMachineTest, AMemberWaitsForTheRoundForAsLongAsItsHostIsInTheMatch) {
  m_bHoldRound = true;
  StartMatch();
  for (uint32_t i = 0; i < 40000 && Peer().m_match.m_state != WiFiGame::kState_Wait_Round; ++i) Tick();
  ASSERT_STREQ("Wait_Round", State(Peer()));
  const uint32_t from = m_pRouter->m_now;
  while (m_pRouter->m_now < from + WiFiGame::Stall::kShowAfter + WiFiGame::Stall::kGiveUpAfter + 5000) Tick();
  EXPECT_STREQ("Wait_Round", State(Peer()));
  EXPECT_STREQ("Init_Round", State(Host()));
  EXPECT_EQ("", Peer().m_error);
  EXPECT_TRUE(Peer().m_stallShownAt.empty());
  m_bHoldRound = false;
  RunToEnd();
  EXPECT_EQ("", Host().m_error);
  EXPECT_EQ("", Peer().m_error);
  EXPECT_STREQ("Wait_Reset", State(Host()));
  EXPECT_STREQ("Wait_Reset", State(Peer()));
}

// The peer that did not lead turn 3 finds a difference in its copy at the
// check that follows: the lead is the source, exactly the differing hunks
// travel, and the next check is in step.
TEST_F(WiFiGameMachineTest, AForcedDifferenceIsRepairedFromTheLead) {
  struct Case {
    const char* m_name;
    bool m_bLand;
    uint32_t m_byte;
    uint8_t m_hunkType;
    uint8_t m_endType;
    bool m_bClaim;
  };
  const Case cases[] = {
      {"landscape, first hunk", true, 5, sm::kType_LandHunk, sm::kType_LandHunkEnd, false},
      {"landscape, last short hunk", true, 2599, sm::kType_LandHunk, sm::kType_LandHunkEnd, false},
      {"task part", false, 40, sm::kType_TaskHunk, sm::kType_TaskHunkEnd, false},
      // The differing peer claims the highest count there is: what counts
      // is the count derived here from the turns it was seen to lead.
      {"landscape, count claimed", true, 1500, sm::kType_LandHunk, sm::kType_LandHunkEnd, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_name);
    Finish();
    Fresh();
    // Turn 3 (index 2) is led by game slot 0, the host: the peer's fourth
    // check (index 3) follows it.
    if (c.m_bLand) {
      Peer().m_flipLandAtCheck = 3;
      Peer().m_flipLandByte = c.m_byte;
    } else {
      Peer().m_flipTaskAtCheck = 3;
      Peer().m_flipTaskByte = c.m_byte;
    }
    Peer().m_bClaimHugeCount = c.m_bClaim;
    StartMatch();
    RunToEnd();
    ASSERT_EQ("", Host().m_error);
    ASSERT_EQ("", Peer().m_error);
    ASSERT_EQ(m_turns + 1, Peer().m_trace.size());
    for (size_t i = 0; i < Peer().m_trace.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(i != 3, Peer().m_trace[i].m_bInStep);
      EXPECT_EQ(i != 3, Host().m_trace[i].m_bInStep);
    }
    // The source is the host's record (index 0), which led the last turn.
    EXPECT_EQ(0, Peer().m_trace[3].m_source);
    EXPECT_EQ(0, Host().m_trace[3].m_source);
    EXPECT_EQ(1u, Peer().m_received[c.m_hunkType]);
    EXPECT_EQ(1u, Peer().m_received[c.m_endType]);
    EXPECT_EQ(1u, m_pRouter->m_sent[c.m_hunkType]);
    EXPECT_EQ(1u, Peer().m_match.m_hunksTaken);
    // A landscape that differed is restored whole.
    ASSERT_EQ(m_turns + 1, Peer().m_tags.size());
    EXPECT_EQ(c.m_bLand ? 0xFFFFFFFFu : 1u, Peer().m_tags[3]);
    EXPECT_EQ(1u, Peer().m_tags[4]);
  }
}

// Messages a peer has no right to send are dropped with a log line and
// the match plays on in step: a pad relayed by the peer that does not lead,
// a landscape size announced by a peer that is not the host.
TEST_F(WiFiGameMachineTest, AForgersMessagesChangeNothingButALogLine) {
  StartMatch();
  Router& r = *m_pRouter;
  r.Deliver(kPeerId, sm::Write(sm::kType_LandSize, sm::DataSize{0xFFFFFFFFu}));
  bool bForged = false;
  for (uint32_t i = 0; i < 40000; ++i) {
    Tick();
    // The first turn is the host's: the peer forges a turn start and a pad.
    if (!bForged && Peer().m_match.m_state == WiFiGame::kState_Exec_Tturn) {
      r.Deliver(kPeerId, sm::Write(sm::kType_TurnStart, sm::Word{1}));
      r.Deliver(kPeerId, sm::Write(sm::kType_TurnPad, sm::Word{0x7F}));
      bForged = true;
    }
    if (std::string(State(Host())) == "Wait_Reset" && std::string(State(Peer())) == "Wait_Reset") break;
  }
  ASSERT_TRUE(bForged);
  EXPECT_EQ("", Host().m_error);
  EXPECT_EQ("", Peer().m_error);
  EXPECT_STREQ("Wait_Reset", State(Peer()));
  ASSERT_EQ(m_turns + 1, Peer().m_trace.size());
  for (const TwinPort::Trace& t : Peer().m_trace) EXPECT_TRUE(t.m_bInStep);
  Bind(Peer());
  uint32_t size = 0;
  EXPECT_TRUE(WiFiGame::GetLandData(nullptr, &size));
  EXPECT_EQ(2100u, size);
  EXPECT_NE(std::string::npos, nettest::Spooled().find("without the right"));
}

// What ends a match: a host that announces more landscape than any (before
// anything is allocated), the host lost during the hand-out; a front-end
// lock holds the host check off.
TEST_F(WiFiGameMachineTest, TheMatchEndsWithTheErrorWhereItCannotGoOn) {
  struct Case {
    const char* m_name;
    uint32_t m_hugeLand;
    bool m_bHostLeaves;
    bool m_bLocked;
    bool m_bEnds;
  };
  const Case cases[] = {
      {"landscape above the largest", 512001, false, false, true},
      {"host gone in the hand-out", 0, true, false, true},
      {"host gone under a lock", 0, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_name);
    Finish();
    Fresh();
    Host().m_hugeLand = c.m_hugeLand;
    StartMatch();
    if (c.m_bLocked) {
      Bind(Peer());
      WiFiGame::EnterLock();
    }
    for (uint32_t i = 0; i < 200; ++i) {
      Tick();
      if (c.m_bHostLeaves && Peer().m_match.m_state == WiFiGame::kState_Recv_Gdata) m_pRouter->m_ports[1] = nullptr;
    }
    EXPECT_EQ(c.m_bEnds ? "FEText.Lobby.NotAvailable" : "", Peer().m_error);
    // A match that could not go on has no result to record.
    EXPECT_EQ(0u, Peer().m_matchesEnded);
    Bind(Peer());
    EXPECT_EQ(c.m_bEnds, !WiFiGame::IsActive());
    if (c.m_hugeLand) {
      EXPECT_EQ(nullptr, Peer().m_match.m_pLandData);
    }
  }
}

// A lobby whose matches are not ranked keeps its peers between matches: the
// next start message finds them; any other reset forgets them.
TEST_F(WiFiGameMachineTest, AnUnrankedLobbysResetKeepsThePeers) {
  StartMatch();
  for (uint32_t i = 0; i < 2000 && !Peer().m_bLoaded; ++i) Tick();
  ASSERT_TRUE(Peer().m_bLoaded);
  EXPECT_EQ(0u, Peer().m_pauseMode);
  Bind(Peer());
  ASSERT_EQ(2u, Peer().m_match.m_peers.m_count);
  EXPECT_TRUE(WiFiGame::IsInPlay());
  WiFiGame::Reset(WiFiGame::kMode_Unranked);
  EXPECT_EQ(1u, Peer().m_pauseMode);
  EXPECT_TRUE(WiFiGame::IsActive());
  EXPECT_FALSE(WiFiGame::IsInPlay());
  EXPECT_STREQ("Idle", WiFiGame::GetCurrentStateName());
  EXPECT_EQ(2u, Peer().m_match.m_peers.m_count);
  EXPECT_EQ(kHostId, Peer().m_match.m_peers.m_peers[0].m_id);
  EXPECT_FALSE(Peer().m_match.m_peers.m_peers[0].m_team);
  EXPECT_EQ(0u, Peer().m_match.m_peers.m_peers[0].m_gameSlot);
  EXPECT_EQ(1u, Peer().m_match.m_peers.m_peers[1].m_gameSlot);
  WiFiGame::Reset(WiFiGame::kMode_Lobby);
  EXPECT_EQ(0u, Peer().m_match.m_peers.m_count);
}

// A host that set no landscape announces size 0 and ends the phase; every
// peer then has the landscape phase done with no data.
TEST_F(WiFiGameMachineTest, AMatchWithoutLandscapeDataEndsThePhaseEmpty) {
  Bind(Host());
  WiFiGame::SetLandData(nullptr, 0);
  StartMatch();
  for (uint32_t i = 0; i < 2000 && !(Host().m_bLoaded && Peer().m_bLoaded); ++i) Tick();
  for (TwinPort* p : {&Host(), &Peer()}) {
    Bind(*p);
    const uint8_t* pData = reinterpret_cast<const uint8_t*>(1);
    uint32_t size = 1;
    ASSERT_TRUE(WiFiGame::GetLandData(&pData, &size));
    EXPECT_EQ(0u, size);
    EXPECT_EQ(nullptr, pData);
  }
  EXPECT_EQ(0u, m_pRouter->m_sent[sm::kType_LandChunk]);
  EXPECT_EQ(1u, m_pRouter->m_sent[sm::kType_LandEnd]);
}

// More members than a match holds end it on every peer that sees them.
TEST_F(WiFiGameMachineTest, ANinthMemberEndsTheMatch) {
  StartMatch();
  for (uint32_t i = 0; i < 10; ++i) Tick();
  for (uint64_t id = 1; id <= 6; ++id) m_pRouter->m_others.push_back(0x2200000000000000ull + id);
  Tick();
  EXPECT_EQ("", Peer().m_error);
  m_pRouter->m_others.push_back(0x2200000000000007ull);
  Tick();
  EXPECT_EQ("FEText.Lobby.NotAvailable", Host().m_error);
  EXPECT_EQ("FEText.Lobby.NotAvailable", Peer().m_error);
}

TEST_F(WiFiGameMachineTest, LocksNestAndNeverGoBelowZero) {
  Bind(Peer());
  WiFiGame::LeaveLock();
  EXPECT_EQ(0, Peer().m_match.m_stall.m_locks);
  WiFiGame::EnterLock();
  WiFiGame::EnterLock();
  WiFiGame::LeaveLock();
  EXPECT_EQ(1, Peer().m_match.m_stall.m_locks);
}

// An all-gamers match over the infrastructure: each peer counts the game
// on the completion board, stakes a tenth of its points per period, and
// learns the other's stakes; the pots are their sums. The winner gets the
// pots added to its points, the loser posts none; both clear the game's
// completion flag. Nothing was destroyed, so no hard cases are posted.
TEST_F(WiFiGameMachineTest, AnAllGamersMatchStakesAndPaysThePots) {
  const int64_t hostPoints[4] = {25, 5, 10, 50000000};
  const int64_t peerPoints[4] = {100, 200, 999999990, 30};
  for (TwinPort* p : {m_pHost.get(), m_pPeer.get()}) {
    Bind(*p);
    WiFiGame::Reset(WiFiGame::kMode_AllGamers);
    p->m_bInfra = true;
    p->m_completionCount = 148;
    std::memcpy(p->m_points, p == m_pHost.get() ? hostPoints : peerPoints, sizeof p->m_points);
    // Two slots in two groups; the host's team (slot 0) won.
    WiFiGame::Outcome& o = p->m_outcome;
    o.m_bTeamLogic = true;
    o.m_localSlot = p == m_pHost.get() ? 0 : 1;
    o.m_slots = 2;
    o.m_liveGroups = 1;
    o.m_winnerGroup = 0;
    o.m_localGroup = o.m_localSlot;
    o.m_localGroupSlots = 1;
  }
  PlayInStep();
  EXPECT_EQ(2u, m_pRouter->m_sent[sm::kType_Wagers]);

  // Host: completion 149 (bit 49 of word 0), wagers 2, 1, 1, 1,000,000
  // leaving 23, 10, 10, 49,000,000; the pots add the peer's 10, 20,
  // 99,999,999 (a tenth, limited to 1,000,000) and 1.
  const int64_t pots[4] = {2 + 10, 1 + 20, 1 + 1000000, 1000000 + 3};
  {
    const std::vector<WiFiGame::StatsPost>& posts = Host().m_posts;
    ASSERT_EQ(10u, posts.size());
    EXPECT_EQ(1, posts[0].m_board);
    EXPECT_FALSE(posts[0].m_bPlayersGamer);
    EXPECT_EQ(149, posts[0].m_rating);
    ASSERT_EQ(2u, posts[0].m_fields);
    EXPECT_STREQ("aFlagArray1", posts[0].m_pNames[0]);
    EXPECT_EQ((int64_t)(1ull << 49), posts[0].m_values[0]);
    EXPECT_EQ(0, posts[0].m_values[1]);
    const int64_t left[4] = {23, 10, 10, 49000000};
    for (int m = 0; m < 4; ++m) {
      SCOPED_TRACE(m);
      EXPECT_EQ(2 + m, posts[1 + m].m_board);
      EXPECT_EQ(left[m], posts[1 + m].m_rating);
      EXPECT_EQ(1, posts[1 + m].m_saveMode);
      EXPECT_EQ(0u, posts[1 + m].m_fields);
    }
    // The end: the flag cleared on the player's gamer, then the points.
    EXPECT_EQ(1, posts[5].m_board);
    EXPECT_TRUE(posts[5].m_bPlayersGamer);
    EXPECT_EQ(149, posts[5].m_rating);
    EXPECT_EQ(0, posts[5].m_values[0]);
    for (int m = 0; m < 4; ++m) {
      SCOPED_TRACE(m);
      EXPECT_EQ(2 + m, posts[6 + m].m_board);
      EXPECT_EQ(std::min<int64_t>(left[m] + pots[m], 999999999), posts[6 + m].m_rating);
      EXPECT_EQ(pots[m], Host().m_match.m_pots[m]);
    }
    EXPECT_EQ(1, Host().m_match.m_result);
    EXPECT_EQ(Host().m_points[3], 49000000 + pots[3]);
  }
  // Peer: lost, so after its stakes and the completion flag it posts no
  // points and no hard cases.
  {
    const std::vector<WiFiGame::StatsPost>& posts = Peer().m_posts;
    EXPECT_EQ(-1, Peer().m_match.m_result);
    ASSERT_EQ(6u, posts.size());
    const int64_t left[4] = {90, 180, 998999990, 27};
    for (int m = 0; m < 4; ++m) EXPECT_EQ(left[m], posts[1 + m].m_rating);
    EXPECT_EQ(1, posts[5].m_board);
    for (int m = 0; m < 4; ++m) EXPECT_EQ(left[m], Peer().m_points[m]);
    // The loser's pots stay the sums.
    for (int m = 0; m < 4; ++m) EXPECT_EQ(pots[m], Peer().m_match.m_pots[m]);
  }
  for (TwinPort* p : {m_pHost.get(), m_pPeer.get()}) {
    EXPECT_EQ(0u, p->m_completionFlags[0] | p->m_completionFlags[1]);
    EXPECT_FALSE(p->m_bEditorOpen);
  }
}

// A peer that stakes what no honest peer can (nothing, more than 1,000,000,
// or a value that would overflow or turn the sum negative) before its true
// stakes: the forged message is refused with a log line, the pots are made
// of the true stakes, and the winner's posted points stay within the board.
TEST_F(WiFiGameMachineTest, APeersOutOfRangeWagersAreRefusedAndThePotsStayHonest) {
  for (uint64_t forged : {0ull, 1000001ull, 0x7FFFFFFFFFFFFFFFull, 0x8000000000000000ull, 0xFFFFFFFFFFFFFFFFull}) {
    SCOPED_TRACE(forged);
    TearDown();
    SetUp();
    nettest::Spooled().clear();
    const int64_t hostPoints[4] = {25, 5, 10, 999999990};
    const int64_t peerPoints[4] = {100, 200, 300, 400};
    for (TwinPort* p : {m_pHost.get(), m_pPeer.get()}) {
      Bind(*p);
      WiFiGame::Reset(WiFiGame::kMode_AllGamers);
      p->m_bInfra = true;
      std::memcpy(p->m_points, p == m_pHost.get() ? hostPoints : peerPoints, sizeof p->m_points);
      WiFiGame::Outcome& o = p->m_outcome;
      o.m_bTeamLogic = true;
      o.m_localSlot = p == m_pHost.get() ? 0 : 1;
      o.m_slots = 2;
      o.m_liveGroups = 1;
      o.m_winnerGroup = 0;
      o.m_localGroup = o.m_localSlot;
      o.m_localGroupSlots = 1;
    }
    Peer().m_bForgeWager = true;
    Peer().m_forgedWager = forged;
    PlayInStep();
    EXPECT_EQ(3u, m_pRouter->m_sent[sm::kType_Wagers]);
    // The host's stakes 2, 1, 1 and 1,000,000 and the peer's true 10, 20,
    // 30 and 40 make the pots on both machines.
    const int64_t pots[4] = {2 + 10, 1 + 20, 1 + 30, 1000000 + 40};
    for (int m = 0; m < 4; ++m) {
      EXPECT_EQ(pots[m], Host().m_match.m_pots[m]) << m;
      EXPECT_EQ(pots[m], Peer().m_match.m_pots[m]) << m;
    }
    const int64_t posted[4] = {23 + pots[0], 10 + pots[1], 10 + pots[2], 999999999};
    for (int m = 0; m < 4; ++m) EXPECT_EQ(posted[m], Host().m_points[m]) << m;
    EXPECT_NE(std::string::npos, nettest::Spooled().find("no honest sender"));
  }
}

// The points a won match posts are held to the board's range both ways,
// whatever the book or the pot holds, and never overflow.
TEST(WiFiGameStats, PostedPointsStayOnTheBoard) {
  const int64_t kMin = std::numeric_limits<int64_t>::min(), kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    int64_t m_points, m_pot, m_posted;
  } cases[] = {
      {23, 12, 35},
      {999999990, 1000000, 999999999},
      {kMax, kMax, 999999999},
      {10, -50, 0},
      {kMin, kMin, 0},
      {kMin, kMax, 999999999},
      {-5, 3, 3},
      {0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.m_posted, WiFiGame::PostedPoints(c.m_points, c.m_pot)) << c.m_points << " " << c.m_pot;
  // Wagers from any book: a tenth held to 1 to 1,000,000, and the points
  // left at least 10.
  struct Wager {
    int64_t m_points, m_wager, m_left;
  } wagers[] = {{25, 2, 23}, {5, 1, 10}, {kMin, 1, 10}, {kMax, 1000000, kMax - 1000000}, {-100, 1, 10}};
  for (const Wager& w : wagers) {
    int64_t points = w.m_points;
    EXPECT_EQ(w.m_wager, WiFiGame::TakeWager(&points)) << w.m_points;
    EXPECT_EQ(w.m_left, points) << w.m_points;
  }
  EXPECT_EQ(3, WiFiGame::WinnersShare(5, 2));
  EXPECT_EQ(kMax / 2 + 1, WiFiGame::WinnersShare(kMax, 2));
  EXPECT_EQ(0, WiFiGame::WinnersShare(0, 3));
}

// Clan matches post the result per period on the clan boards, saved with
// the clan in an inter-clan match only; an unranked match over the
// infrastructure stops at the decision and keeps its session, never
// timing out.
TEST_F(WiFiGameMachineTest, ClanMatchesPostTheirResultAndUnrankedOnesStop) {
  struct Case {
    WiFiGame::eMode m_mode;
    int64_t m_firstBoard;
    bool m_bClan;
  };
  for (const Case& c : {Case{WiFiGame::kMode_InterClan, 25, true}, Case{WiFiGame::kMode_IntraClan, 29, false},
                        Case{WiFiGame::kMode_Unranked, 0, false}}) {
    SCOPED_TRACE((int)c.m_mode);
    Finish();
    Fresh();
    for (TwinPort* p : {m_pHost.get(), m_pPeer.get()}) {
      Bind(*p);
      WiFiGame::Reset(c.m_mode);
      p->m_bInfra = true;
      // A draw: two groups still in the game.
      p->m_outcome.m_bTeamLogic = true;
      p->m_outcome.m_localSlot = p == m_pHost.get() ? 0 : 1;
      p->m_outcome.m_slots = 2;
      p->m_outcome.m_liveGroups = 2;
    }
    StartMatch();
    if (c.m_mode == WiFiGame::kMode_Unranked) {
      for (uint32_t i = 0; i < 8000; ++i) Tick();
      EXPECT_STREQ("Final_Decision", State(Peer()));
      EXPECT_STREQ("Final_Decision", State(Host()));
      EXPECT_EQ("", Peer().m_error);
      EXPECT_TRUE(Peer().m_stallShownAt.empty());
      EXPECT_EQ(2u, Peer().m_posts.size());
      continue;
    }
    RunToEnd();
    ASSERT_EQ("", Peer().m_error);
    EXPECT_STREQ("Wait_Reset", State(Peer()));
    EXPECT_EQ(0, Peer().m_match.m_result);
    // Completion start and end, then one post per period.
    const std::vector<WiFiGame::StatsPost>& posts = Peer().m_posts;
    ASSERT_EQ(6u, posts.size());
    for (int m = 0; m < 4; ++m) {
      SCOPED_TRACE(m);
      const WiFiGame::StatsPost& post = posts[2 + m];
      EXPECT_EQ(c.m_firstBoard + m, post.m_board);
      EXPECT_EQ(1, post.m_rating);
      EXPECT_EQ(0, post.m_saveMode);
      EXPECT_EQ(c.m_bClan, post.m_bClan);
      EXPECT_TRUE(post.m_bNarrow);
      ASSERT_EQ(3u, post.m_fields);
      EXPECT_STREQ("aWon", post.m_pNames[0]);
      EXPECT_STREQ("aDrawn", post.m_pNames[1]);
      EXPECT_STREQ("aLost", post.m_pNames[2]);
      EXPECT_EQ(0, post.m_values[0]);
      EXPECT_EQ(1, post.m_values[1]);
      EXPECT_EQ(0, post.m_values[2]);
    }
  }
}

}  // namespace

// A machine's graphic updates between logic steps follow its frames, so one
// peer may take a step more than another to reach the round's end check:
// the round's end halts the game until the check's restore, as a turn's
// start does, so both take the check's snapshot at the step the round
// ended, in step; the game goes on once the snapshot is restored.
TEST_F(WiFiGameMachineTest, TheRoundsEndIsCheckedAtTheStepItEndedOnEveryPeer) {
  for (bool bHostExtra : {false, true}) {
    SCOPED_TRACE(bHostExtra);
    Finish();
    Fresh();
    m_pExtraUpdate = bHostExtra ? m_pHost.get() : m_pPeer.get();
    StartMatch();
    uint32_t endedAt = 0;
    bool bHaltedThrough = true;
    for (uint32_t i = 0; i < 40000; ++i) {
      Tick();
      if (!endedAt && Host().m_bRoundOver) endedAt = Host().m_game.m_clock;
      // Halted from the round's end until the check's restore.
      if (endedAt && Host().m_match.m_state >= WiFiGame::kState_Init_Snaps &&
          Host().m_match.m_state <= WiFiGame::kState_Init_Restore)
        bHaltedThrough = bHaltedThrough && Host().m_match.m_bHalt && Host().m_game.m_clock == endedAt;
      if (std::string(State(Host())) == "Wait_Reset" && std::string(State(Peer())) == "Wait_Reset") break;
    }
    ASSERT_EQ("", Host().m_error);
    ASSERT_EQ("", Peer().m_error);
    ASSERT_NE(0u, endedAt);
    EXPECT_TRUE(bHaltedThrough);
    ASSERT_EQ(m_turns + 1, Host().m_trace.size());
    ASSERT_EQ(m_turns + 1, Peer().m_trace.size());
    const auto& a = Host().m_trace.back();
    const auto& b = Peer().m_trace.back();
    EXPECT_TRUE(a.m_bInStep && b.m_bInStep);
    EXPECT_EQ(endedAt, a.m_own.m_clock);
    EXPECT_EQ(endedAt, b.m_own.m_clock);
    // The game went on after the restore.
    EXPECT_GT(Host().m_game.m_clock, endedAt);
    EXPECT_FALSE(Host().m_match.m_bHalt);
  }
}

// Waits for data that never comes end the match as the stall rules count
// it: the display from 3000 ms after the wait began, the network error
// 30000 ms after that. A member that is in the session but never sends its
// team holds both peers in the player data; a lead that has lost its hub
// never sees its own turn end come back.
TEST_F(WiFiGameMachineTest, AWaitForDataThatNeverComesEndsTheMatch) {
  constexpr uint64_t kSilentId = 0x1100000000000003ull;
  struct Case {
    const char* m_name;
    bool m_bSilentMember;
    // The peer loses its hub as it leads a turn: nothing it sends arrives,
    // its own turn end included.
    bool m_bLeadLost;
    const char* m_pWaitState;
  };
  const Case cases[] = {
      {"a member that never sends its team", true, false, "Recv_Pdata"},
      {"a lead that lost its hub waits for its own turn end", false, true, "Null_Lturn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_name);
    Finish();
    Fresh();
    if (c.m_bSilentMember) m_pRouter->m_others.push_back(kSilentId);
    Host().m_bInfra = Peer().m_bInfra = true;
    StartMatch();
    uint32_t waitFrom = 0;
    // Until the waiting peers have given up (both, for a silent member).
    for (uint32_t i = 0; i < 40000 && (Peer().m_error.empty() || (c.m_bSilentMember && Host().m_error.empty())); ++i) {
      if (c.m_bLeadLost && std::string(State(Peer())) == "Exec_Lturn") m_pRouter->m_muted = kPeerId;
      Tick();
      if (!waitFrom && std::string(State(Peer())) == c.m_pWaitState) waitFrom = m_pRouter->m_now;
      if (waitFrom && m_pRouter->m_now > waitFrom + 60000) break;
    }
    ASSERT_NE(0u, waitFrom);
    EXPECT_EQ("FEText.Lobby.NotAvailable", Peer().m_error);
    ASSERT_EQ(1u, Peer().m_stallShownAt.size());
    // The wait's timer was armed as it began (at most a few steps before
    // it was seen), and again as the others' data came in its first
    // seconds.
    EXPECT_LE(Peer().m_stallShownAt[0], waitFrom + WiFiGame::Stall::kShowAfter + 2000);
    EXPECT_GE(Peer().m_stallShownAt[0], waitFrom + WiFiGame::Stall::kShowAfter - 64);
    EXPECT_GE(Peer().m_errorAt, Peer().m_stallShownAt[0] + WiFiGame::Stall::kGiveUpAfter);
    EXPECT_LE(Peer().m_errorAt, Peer().m_stallShownAt[0] + WiFiGame::Stall::kGiveUpAfter + 16);
    Bind(Peer());
    EXPECT_FALSE(WiFiGame::IsActive());
    if (c.m_bSilentMember) {
      EXPECT_EQ("FEText.Lobby.NotAvailable", Host().m_error);
    }
  }
}

// A peer whose session player has gone by the game's end (its session
// ended under the match, its hub lost) cannot post the game's end: it
// gives the match up with the network error as it gets there, even while
// the scorecard's lock holds every stall off; the other peer posts its own.
TEST_F(WiFiGameMachineTest, APeerWithoutItsSessionPlayerGivesTheGamesEndUp) {
  for (bool bLocked : {false, true}) {
    SCOPED_TRACE(bLocked);
    Finish();
    Fresh();
    Host().m_bInfra = Peer().m_bInfra = true;
    StartMatch();
    uint32_t roundOverAt = 0;
    for (uint32_t i = 0; i < 40000 && Peer().m_error.empty(); ++i) {
      if (Peer().m_bRoundOver && !roundOverAt) {
        roundOverAt = m_pRouter->m_now;
        Peer().m_bLocalPlayer = false;
        if (bLocked) {
          Bind(Peer());
          WiFiGame::EnterLock();
        }
      }
      Tick();
    }
    ASSERT_NE(0u, roundOverAt);
    EXPECT_EQ("FEText.Lobby.NotAvailable", Peer().m_error);
    EXPECT_TRUE(Peer().m_stallShownAt.empty());
    // Given up as the round's end check was done, not after a time-out.
    EXPECT_LT(Peer().m_errorAt, roundOverAt + WiFiGame::Stall::kShowAfter);
    Bind(Peer());
    EXPECT_FALSE(WiFiGame::IsActive());
    // The host posts its end of game and ends its session as ever.
    for (uint32_t i = 0; i < 40000 && std::string(State(Host())) != "Wait_Reset"; ++i) Tick();
    EXPECT_STREQ("Wait_Reset", State(Host()));
    EXPECT_EQ("", Host().m_error);
  }
}
