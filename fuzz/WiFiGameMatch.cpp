// The networked match's state machine on a follower, fed the messages and
// progress beats of hostile peers: after a start message from the host,
// each record of the input is delivered as a received message from a
// chosen sender, the sender's beats take the record's pattern, and the
// machine steps with the clocks moving on, the game's side starting
// rounds and turns, ending them, and giving and taking pads as its
// players do. Whatever arrives, the machine must never read or write
// outside its buffers; it may end the match.
//
// An input is a sequence of records: a sender byte (bits 0-1: 0 the host,
// 1 the local peer, 2 another peer, 3 a stranger; bits 2-7: the match
// state the sender's beats claim, 63 for one of no match), a length byte
// and that many message bytes (the type first), then a step byte (bits
// 0-4: the steps to take; bits 5-7: how the sender's beat count goes on
// at each step: 0 stands, 1 rises as a game steps, 2 the same a check
// ahead, 3 the same a check behind, 4 jumps, 5 goes back, 6 is 0, 7
// floods). The local peer or a stranger as sender sets the beats of both
// other peers.
//
// With the environment variable ZYM_WIFI_GAME_MATCH_SEEDS set to a folder,
// the program writes its seeds there and exits: the messages of a match as
// its host and the other peer send them, written by the session messages'
// writer (the game data, the teams written by the match's own team writer,
// the landscape, the wagers, the round's start, every check's summaries
// and a turn led by each peer), with beats that rise while the machine
// waits for them; the first steps of that match alone; and a wait for the
// other peer's team that its beats hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "data/TeamData.h"
#include "input/VPadStatus.h"
#include "match/WiFiGameMachine.h"
#include "match/WiFiGamePort.h"
#include "net/SessionMessages.h"
#include "net/tDebug.h"
#include "net/tMessageAdhoc.h"
#include "net/tSetup.h"
#include "tasks/DataSnapshot.h"

namespace WiFiGameMatchFuzz {

namespace {

namespace sm = SessionMessages;

constexpr uint64_t kHost = 0x0110000100000001ull;
constexpr uint64_t kLocal = 0x0110000100000002ull;
constexpr uint64_t kOther = 0x0110000100000003ull;
constexpr uint64_t kStranger = 0x0110000100000009ull;

// The senders of a record, and the game slots of the peers (their order by
// identifier).
enum : uint8_t { kFromHost = 0, kFromLocal = 1, kFromOther = 2, kFromStranger = 3 };
// How a beat count goes on at each step.
enum : uint8_t {
  kBeat_Stands,
  kBeat_Rises,
  kBeat_RisesAhead,
  kBeat_RisesBehind,
  kBeat_Jumps,
  kBeat_GoesBack,
  kBeat_Zero,
  kBeat_Floods,
};
// A step is 131 ms of the system clock: a game steps about eight times.
constexpr uint32_t kStepMs = 131;
constexpr uint32_t kGameSteps = 8;
// The steps a turn that this machine leads is played for.
constexpr uint32_t kLeadSteps = 6;
// The claimed state that stands for one of no match.
constexpr uint8_t kNoState = 63;

void* Alloc(size_t size) { return std::malloc(size ? size : 1); }
void* Realloc(void* p, size_t size) { return std::realloc(p, size); }
void Free(void* p) { std::free(p); }
void* AlignedAlloc(size_t size, size_t) { return std::malloc(size ? size : 1); }
void* AlignedRealloc(void*, size_t, size_t) { return nullptr; }

// Every peer's snapshot of the same game: a landscape of three hunks and a
// task part, so that the peers' summaries agree unless a message says
// otherwise.
void FillSnapshot(DataSnapshot& snapshot) {
  snapshot.Snapshot(DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs, 1);
  uint8_t land[2500];
  uint8_t task[300];
  for (uint32_t i = 0; i < sizeof land; ++i) land[i] = (uint8_t)(i * 3);
  for (uint32_t i = 0; i < sizeof task; ++i) task[i] = (uint8_t)(i + 64);
  snapshot.SetLandSize(sizeof land);
  snapshot.SetLandData(0, sizeof land, land);
  snapshot.SetSnapSize(sizeof task);
  snapshot.SetSnapData(0, sizeof task, task);
  DataSnapshot::Callback(&snapshot, 0);
}

// One other peer's beats as the input drives them.
struct BeatPattern {
  ILobbyService::Beat m_beat;
  uint8_t m_how = kBeat_Stands;
  uint8_t m_state = 0;

  // A step of the sender's game, the machine having judged `checks`.
  void Step(uint32_t checks) {
    ILobbyService::Beat& b = m_beat;
    b.m_state = m_state == kNoState ? 0xC8 : m_state;
    b.m_checks = checks;
    switch (m_how) {
      case kBeat_Stands:
        return;
      case kBeat_Rises:
        b.m_steps += kGameSteps;
        return;
      case kBeat_RisesAhead:
        b.m_steps += kGameSteps;
        b.m_checks = checks + 1;
        return;
      case kBeat_RisesBehind:
        b.m_steps += kGameSteps;
        b.m_checks = checks - 1;
        return;
      case kBeat_Jumps:
        b.m_steps += 100000;
        return;
      case kBeat_GoesBack:
        b.m_steps -= 50;
        return;
      case kBeat_Zero:
        b.m_steps = 0;
        return;
      default:
        b.m_steps += 50 * kGameSteps;
        return;
    }
  }
};

class FuzzPort : public WiFiGamePort {
 public:
  bool IsOnline() override { return true; }
  void Send(const net::hMessage& message) override {
    // Own messages come back, as the session delivers them.
    auto* p = dynamic_cast<net::tMessageAdhoc*>(message.Get());
    if (p) Deliver(kLocal, p->GetData(), p->GetSize());
  }
  net::hMessage Recv(uint8_t low, uint8_t high) override {
    for (auto it = m_inbox.begin(); it != m_inbox.end(); ++it) {
      const uint8_t type = it->GetType();
      if (type < low || type > high) continue;
      net::hMessage m = *it;
      m_inbox.erase(it);
      return m;
    }
    return net::hMessage();
  }
  uint32_t GetMembers(uint64_t* pIds, bool* pLocal, uint32_t capacity) override {
    const uint64_t ids[] = {kOther, kLocal, kHost};
    uint32_t n = 0;
    for (uint64_t id : ids) {
      if (n == capacity) break;
      pIds[n] = id;
      pLocal[n++] = id == kLocal;
    }
    return n;
  }
  uint64_t GetStarterId() override { return kHost; }
  bool IsSessionHost() override { return false; }
  void SetPauseMode(uint32_t) override {}
  void EnterSessionPlay() override {}
  bool EndSession(bool) override { return true; }
  void TellBeat(const ILobbyService::Beat&) override {}
  // The host's and the other peer's beats; a stranger's too, for a machine
  // that would ask of one.
  ILobbyService::Beat GetMemberBeat(uint64_t member) override {
    if (member == kHost) return m_beats[0].m_beat;
    if (member == kOther) return m_beats[1].m_beat;
    if (member == kStranger) return m_beats[1].m_beat;
    return {};
  }
  uint32_t GetSystemTime() override { return m_now; }
  uint32_t GetGameClock() override { return m_clock; }
  void SetGameClock(uint32_t time) override { m_clock = time; }
  uint32_t SaveGameData(uint8_t*, uint32_t) override { return 0; }
  bool LoadGameData(const uint8_t*, uint32_t size) override { return size != 0; }
  uint32_t GetGameSlotCount() override { return 1; }
  TeamData* GetGameSlotTeam(uint32_t) override { return m_pTeam.Get(); }
  void ClearGameTeams() override {}
  bool AppendGameSlot(TeamData*, uint32_t, uint64_t) override { return true; }
  // The turns go round the game slots: the other peer's, the host's, this
  // machine's.
  int32_t GetCurrentPlayerID() override { return (int32_t)((m_turns + 1) % 3); }
  uint32_t GetTotalEnemyStrength(int32_t) override { return 50; }
  void LoadGame() override { m_bLoaded = true; }
  void TakeSnapshot(DataSnapshot& snapshot) override { FillSnapshot(snapshot); }
  void RestoreSnapshot(DataSnapshot& snapshot, uint32_t tag) override {
    snapshot.Restore(DataSnapshot::kFlagKind2, tag);
    DataSnapshot::Callback(&snapshot, 0);
  }
  void ShowError(const char*) override {}
  void MatchEnded() override {}
  void ShowStall(const WiFiGame::Stall&, uint32_t) override {}
  void HideStall() override {}
  void InitPopUp(const char*, int32_t) override {}
  void DonePopUp() override {}
  bool IsInfrastructure() override { return true; }
  void PostStats(const WiFiGame::StatsPost&) override {}
  bool HasLocalPlayer() override { return true; }
  bool IsStatsBusy() override { return false; }
  void KillStats() override {}
  WiFiGame::Outcome GetOutcome() override { return {}; }

  void Deliver(uint64_t sender, const uint8_t* pBytes, uint32_t size) {
    net::tMessageAdhoc* p = net::tMessageAdhoc::CreateFromBytes(pBytes, size);
    if (!p) std::abort();
    p->SetSender(sender);
    m_inbox.push_back(net::hMessage(p));
  }

  // The game's side of one step, before the machine's: the clock moves on
  // (a follower's only as far as the lead's steps have come, as its
  // throttle holds it), the round starts once the game is loaded, a turn
  // starts when none runs, and one ends once this machine has played it
  // as lead, or the lead's end has come.
  void PlayStep(uint32_t step) {
    const WiFiGame::Match& m = WiFiGame::Current();
    const bool bFollowing = m.m_relay.m_bEnabled && m.m_state == WiFiGame::kState_Exec_Tturn;
    if (!bFollowing || m_clock + 16 <= m.m_relay.m_timeGoal) m_clock += 16;
    if (!m_bLoaded) return;
    WiFiGame::EnterRound();
    if (!m.m_bGoTurn) {
      if (step % 3 == 0) {
        ++m_turns;
        m_turnSteps = 0;
        WiFiGame::EnterTurn();
      }
      return;
    }
    const bool bLeadDone = m.m_state == WiFiGame::kState_Exec_Lturn && ++m_turnSteps >= kLeadSteps;
    if (bLeadDone || m.m_state == WiFiGame::kState_Wait_Tturn) WiFiGame::LeaveTurn();
  }

  // The players' side, after the machine's step: the pad of this
  // machine's player for a turn it leads, and the relayed pad of the
  // lead's, as the input players take them.
  void PlayersStep() {
    VPadStatus pad{};
    pad.m_uButtons = (m_clock / 16 % 5 == 0) ? 0x800u : 0u;
    WiFiGame::SetInput(&pad);
    VPadStatus relayed{};
    if (WiFiGame::GetInput(&relayed)) ++m_relayed;
  }

  std::deque<net::hMessage> m_inbox;
  ZymPtr<TeamData> m_pTeam;
  BeatPattern m_beats[2];
  uint32_t m_now = 0;
  uint32_t m_clock = 1600;
  uint32_t m_turns = 0;
  uint32_t m_turnSteps = 0;
  uint32_t m_relayed = 0;
  bool m_bLoaded = false;
};

FuzzPort* g_pPort = nullptr;
WiFiGame::Match* g_pMatch = nullptr;

// The records of an input: each message from its sender (0 to 3, as the
// input's sender byte), then the steps to take, with the sender's beats.
class SeedRecords {
 public:
  SeedRecords& Add(uint8_t sender, const net::hMessage& message, uint8_t steps, uint8_t beat = kBeat_Stands,
                   uint8_t state = 0) {
    const std::string bytes = Fuzz::MessageBytes(message);
    if (bytes.empty() || bytes.size() > 255) std::abort();
    m_bytes += char(sender | state << 2);
    m_bytes += char(bytes.size());
    m_bytes += bytes;
    m_bytes += char(steps | beat << 5);
    return *this;
  }
  // Steps without a message, the sender's beats going on.
  SeedRecords& Wait(uint8_t sender, uint8_t steps, uint8_t beat, uint8_t state) {
    m_bytes += char(sender | state << 2);
    m_bytes += char(0);
    m_bytes += char(steps | beat << 5);
    return *this;
  }
  // The bytes as chunks of the message type, at most `most` bytes each
  // (led by the sender's id for a team chunk).
  SeedRecords& AddChunks(uint8_t sender, uint8_t type, uint64_t id, const std::vector<uint8_t>& bytes, uint32_t most) {
    for (size_t at = 0; at < bytes.size(); at += most) {
      sm::Chunk c;
      c.m_id = id;
      c.m_length = uint32_t(std::min<size_t>(most, bytes.size() - at));
      std::memcpy(c.m_bytes, bytes.data() + at, c.m_length);
      Add(sender, sm::Write(type, c), 1);
    }
    return *this;
  }
  // A check in step: the host's and the other peer's summaries, then the
  // steps of the restore.
  SeedRecords& Check(uint32_t leadTurnsHost, uint32_t leadTurnsOther) {
    DataSnapshot snapshot;
    FillSnapshot(snapshot);
    Add(kFromHost, sm::Write(sm::kType_Summary, WiFiGame::Summarise(snapshot, kHost, leadTurnsHost)), 1);
    return Add(kFromOther, sm::Write(sm::kType_Summary, WiFiGame::Summarise(snapshot, kOther, leadTurnsOther)), 4);
  }
  // A turn led by the sender: its start at the time, two steps (a pad
  // between), and its end.
  SeedRecords& Turn(uint8_t sender, uint32_t start) {
    return Add(sender, sm::Write(sm::kType_TurnStart, sm::Word{start}), 2)
        .Add(sender, sm::Write(sm::kType_TurnStep, sm::NoFields{}), 1)
        .Add(sender, sm::Write(sm::kType_TurnPad, sm::Word{0x10}), 1)
        .Add(sender, sm::Write(sm::kType_TurnStep, sm::NoFields{}), 2)
        .Add(sender, sm::Write(sm::kType_TurnOver, sm::NoFields{}), 4);
  }
  const std::string& Bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
};

Fuzz::SeedList MakeSeeds() {
  std::vector<uint8_t> gameData(300);
  for (size_t i = 0; i < gameData.size(); ++i) gameData[i] = uint8_t(i * 7);
  ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
  std::vector<uint8_t> team(65536);
  team.resize(WiFiGame::WriteTeam(pTeam.Get(), team.data(), uint32_t(team.size())));
  if (team.empty()) std::abort();
  std::vector<uint8_t> land(600);
  for (size_t i = 0; i < land.size(); ++i) land[i] = uint8_t(i ^ 0x5A);

  SeedRecords start;
  start.AddChunks(kFromHost, sm::kType_GameDataChunk, 0, gameData, 200)
      .Add(kFromHost, sm::Write(sm::kType_GameDataEnd, sm::NoFields{}), 2);
  // The other peer's team is awaited for a while: its beats rise on the
  // way to sending it.
  SeedRecords wait = start;
  wait.Wait(kFromOther, 31, kBeat_Rises, WiFiGame::kState_Send_Pdata)
      .Wait(kFromOther, 31, kBeat_Rises, WiFiGame::kState_Send_Pdata)
      .Wait(kFromOther, 31, kBeat_Jumps, WiFiGame::kState_Send_Pdata)
      .Wait(kFromOther, 31, kBeat_Rises, WiFiGame::kState_Recv_Pdata);
  SeedRecords match = start;
  match.AddChunks(kFromHost, sm::kType_TeamChunk, kHost, team, 200)
      .Add(kFromHost, sm::Write(sm::kType_TeamEnd, sm::IdOnly{kHost}), 1)
      .Wait(kFromOther, 20, kBeat_Rises, WiFiGame::kState_Send_Pdata)
      .AddChunks(kFromOther, sm::kType_TeamChunk, kOther, team, 200)
      .Add(kFromOther, sm::Write(sm::kType_TeamEnd, sm::IdOnly{kOther}), 2)
      .Add(kFromHost, sm::Write(sm::kType_LandSize, sm::DataSize{uint32_t(land.size())}), 1, kBeat_Rises,
           WiFiGame::kState_Send_Xdata)
      .AddChunks(kFromHost, sm::kType_LandChunk, 0, land, 200)
      .Add(kFromHost, sm::Write(sm::kType_LandEnd, sm::NoFields{}), 2);
  // Every period's wager within the rules' range, as a peer stakes it.
  match.Add(kFromHost, sm::Write(sm::kType_Wagers, sm::Wagers{kHost, {10, 10, 10, 10}}), 1)
      .Add(kFromOther, sm::Write(sm::kType_Wagers, sm::Wagers{kOther, {20, 20, 20, 20}}), 4)
      .Add(kFromHost, sm::Write(sm::kType_RoundStart, sm::NoFields{}), 4)
      // The first check, while the other peer still plays its hole's
      // introduction; then the other peer's turn.
      .Wait(kFromOther, 10, kBeat_Rises, WiFiGame::kState_Done_Round)
      .Check(1, 0)
      .Turn(kFromOther, 1600)
      // The second check, the host's turn, the third check, then this
      // machine's own turn and the fourth.
      .Wait(kFromOther, 10, kBeat_Rises, WiFiGame::kState_Wait_Tturn)
      .Check(1, 3)
      .Turn(kFromHost, 3000)
      .Check(4, 3)
      .Wait(kFromHost, 12, kBeat_Rises, WiFiGame::kState_Exec_Tturn)
      .Check(4, 3);
  return {{"start.bin", start.Bytes()}, {"wait.bin", wait.Bytes()}, {"match.bin", match.Bytes()}};
}

}  // namespace

int Initialize(int*, char***) {
  // The net layer's allocator first: the seeds' messages need it.
  net::tSetup& setup = net::tSetup::Get();
  setup.SetAlloc(&Alloc);
  setup.SetRealloc(&Realloc);
  setup.SetFree(&Free);
  setup.SetAlignedAlloc(&AlignedAlloc);
  setup.SetAlignedRealloc(&AlignedRealloc);
  setup.SetAlignedFree(&Free);
  net::tDebug::SetGlobalLevel(-1);
  Fuzz::StartGameUnitsOnce("ZYM_WIFI_GAME_MATCH_SEEDS", &MakeSeeds);
  g_pPort = new FuzzPort();
  g_pPort->m_pTeam = ZymCreate<TeamData>();
  g_pMatch = new WiFiGame::Match();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 65536) return 0;
  FuzzPort& port = *g_pPort;
  port.m_inbox.clear();
  port.m_now = 0;
  port.m_clock = 1600;
  port.m_turns = 0;
  port.m_turnSteps = 0;
  port.m_bLoaded = false;
  for (BeatPattern& b : port.m_beats) b = BeatPattern();
  WiFiGame::Bind(g_pMatch, g_pPort);
  // An all-gamers match over the infrastructure: the stakes are exchanged
  // and the statistics posted too.
  WiFiGame::Reset(WiFiGame::kMode_AllGamers);
  WiFiGame::Update();
  port.Send(sm::Write(sm::kType_StartPlay, sm::IdOnly{kHost}));
  // The start message counts from the host, who sent it.
  port.m_inbox.back().Get()->SetSender(kHost);
  static const uint64_t kSenders[] = {kHost, kLocal, kOther, kStranger};
  size_t i = 0;
  uint32_t furthest = 0;
  uint32_t step = 0;
  while (i + 3 <= size && WiFiGame::IsActive()) {
    const uint8_t from = pData[i] % 4;
    const uint32_t length = pData[i + 1];
    if (i + 2 + length + 1 > size) break;
    if (length) port.Deliver(kSenders[from], pData + i + 2, length);
    const uint8_t stepByte = pData[i + 2 + length];
    // The sender's beats (both other peers' for the local one or a
    // stranger) go on as the record says.
    for (uint32_t k = 0; k < 2; ++k) {
      if ((from == kFromHost && k != 0) || (from == kFromOther && k != 1)) continue;
      port.m_beats[k].m_how = stepByte >> 5;
      port.m_beats[k].m_state = pData[i] >> 2;
    }
    const uint32_t steps = stepByte % 32;
    i += 3 + length;
    for (uint32_t k = 0; k < steps && WiFiGame::IsActive(); ++k) {
      port.m_now += kStepMs;
      const WiFiGame::Match& m = WiFiGame::Current();
      for (BeatPattern& b : port.m_beats) b.Step(m.m_checks - m.m_checksBefore);
      port.PlayStep(++step);
      WiFiGame::Update();
      if (!WiFiGame::IsActive()) break;
      furthest = std::max<uint32_t>(furthest, WiFiGame::Current().m_state);
      port.PlayersStep();
    }
  }
  // Taken: the host's game data read, so the match went on past it.
  Fuzz::CountTaken(furthest > WiFiGame::kState_Recv_Gdata);
  WiFiGame::Reset(WiFiGame::kMode_Offline);
  WiFiGame::Bind(nullptr);
  return 0;
}

}  // namespace WiFiGameMatchFuzz

ZYM_FUZZ_TARGET(WiFiGameMatch, WiFiGameMatchFuzz::TestOneInput, WiFiGameMatchFuzz::Initialize);
