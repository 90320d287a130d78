// The networked match's state machine on a follower, fed the messages of
// hostile peers: after a start message from the host, each record of the
// input is delivered as a received message from a chosen sender, and the
// machine steps with the clocks moving on. Whatever arrives, the machine
// must never read or write outside its buffers; it may end the match.
//
// An input is a sequence of records: a sender byte (0 the host, 1 the
// local peer, 2 another peer, 3 a stranger), a length byte and that many
// message bytes (the type first), then a step count byte.
//
// With the environment variable ZYM_WIFI_GAME_MATCH_SEEDS set to a folder,
// the program writes its seeds there and exits: the messages of a match as
// its host and the other peer send them, written by the session messages'
// writer (the game data, the teams written by the match's own team writer,
// the landscape, the wagers, the round's start and a turn the other peer
// leads, its summary), and the first steps of that match alone.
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

void* Alloc(size_t size) { return std::malloc(size ? size : 1); }
void* Realloc(void* p, size_t size) { return std::realloc(p, size); }
void Free(void* p) { std::free(p); }
void* AlignedAlloc(size_t size, size_t) { return std::malloc(size ? size : 1); }
void* AlignedRealloc(void*, size_t, size_t) { return nullptr; }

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
  ILobbyService::Beat GetMemberBeat(uint64_t) override { return {}; }
  uint32_t GetSystemTime() override { return m_now; }
  uint32_t GetGameClock() override { return m_clock; }
  void SetGameClock(uint32_t time) override { m_clock = time; }
  uint32_t SaveGameData(uint8_t*, uint32_t) override { return 0; }
  bool LoadGameData(const uint8_t*, uint32_t size) override { return size != 0; }
  uint32_t GetGameSlotCount() override { return 1; }
  TeamData* GetGameSlotTeam(uint32_t) override { return m_pTeam.Get(); }
  void ClearGameTeams() override {}
  bool AppendGameSlot(TeamData*, uint32_t, uint64_t) override { return true; }
  int32_t GetCurrentPlayerID() override { return (int32_t)(m_clock / 16 % 3); }
  uint32_t GetTotalEnemyStrength(int32_t) override { return 50; }
  void LoadGame() override { m_bLoaded = true; }
  void TakeSnapshot(DataSnapshot& snapshot) override {
    snapshot.Snapshot(DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs, 1);
    uint8_t land[2500];
    uint8_t task[300];
    for (uint32_t i = 0; i < sizeof land; ++i) land[i] = (uint8_t)(i * 3);
    for (uint32_t i = 0; i < sizeof task; ++i) task[i] = (uint8_t)(i + m_clock);
    snapshot.SetLandSize(sizeof land);
    snapshot.SetLandData(0, sizeof land, land);
    snapshot.SetSnapSize(sizeof task);
    snapshot.SetSnapData(0, sizeof task, task);
    DataSnapshot::Callback(&snapshot, 0);
  }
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

  std::deque<net::hMessage> m_inbox;
  ZymPtr<TeamData> m_pTeam;
  uint32_t m_now = 0;
  uint32_t m_clock = 1600;
  bool m_bLoaded = false;
};

FuzzPort* g_pPort = nullptr;
WiFiGame::Match* g_pMatch = nullptr;

// The records of an input: each message from its sender (0 to 3, as the
// input's sender byte), then the steps to take.
class SeedRecords {
 public:
  SeedRecords& Add(uint8_t sender, const net::hMessage& message, uint8_t steps) {
    const std::string bytes = Fuzz::MessageBytes(message);
    if (bytes.empty() || bytes.size() > 255) std::abort();
    m_bytes += char(sender);
    m_bytes += char(bytes.size());
    m_bytes += bytes;
    m_bytes += char(steps);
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
  const std::string& Bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
};

Fuzz::SeedList MakeSeeds() {
  enum : uint8_t { kFromHost = 0, kFromOther = 2 };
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
  SeedRecords match = start;
  match.AddChunks(kFromHost, sm::kType_TeamChunk, kHost, team, 200)
      .Add(kFromHost, sm::Write(sm::kType_TeamEnd, sm::IdOnly{kHost}), 1)
      .AddChunks(kFromOther, sm::kType_TeamChunk, kOther, team, 200)
      .Add(kFromOther, sm::Write(sm::kType_TeamEnd, sm::IdOnly{kOther}), 2)
      .Add(kFromHost, sm::Write(sm::kType_LandSize, sm::DataSize{uint32_t(land.size())}), 1)
      .AddChunks(kFromHost, sm::kType_LandChunk, 0, land, 200)
      .Add(kFromHost, sm::Write(sm::kType_LandEnd, sm::NoFields{}), 2);
  sm::Wagers wagers;
  wagers.m_id = kHost;
  wagers.m_wagers[0] = 10;
  match.Add(kFromHost, sm::Write(sm::kType_Wagers, wagers), 1);
  wagers.m_id = kOther;
  wagers.m_wagers[1] = 20;
  match.Add(kFromOther, sm::Write(sm::kType_Wagers, wagers), 4)
      .Add(kFromHost, sm::Write(sm::kType_RoundStart, sm::NoFields{}), 4)
      .Add(kFromOther, sm::Write(sm::kType_TurnStart, sm::Word{1600}), 2)
      .Add(kFromOther, sm::Write(sm::kType_TurnStep, sm::NoFields{}), 1)
      .Add(kFromOther, sm::Write(sm::kType_TurnPad, sm::Word{0x10}), 1)
      .Add(kFromOther, sm::Write(sm::kType_TurnStep, sm::NoFields{}), 1)
      .Add(kFromOther, sm::Write(sm::kType_TurnOver, sm::NoFields{}), 3);
  sm::Summary summary;
  summary.m_id = kOther;
  summary.m_leadTurns = 1;
  summary.m_clock = 1664;
  match.Add(kFromOther, sm::Write(sm::kType_Summary, summary), 8);
  return {{"start.bin", start.Bytes()}, {"match.bin", match.Bytes()}};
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
  port.m_bLoaded = false;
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
  while (i + 3 <= size && WiFiGame::IsActive()) {
    const uint64_t sender = kSenders[pData[i] % 4];
    const uint32_t length = pData[i + 1];
    if (i + 2 + length + 1 > size) break;
    if (length) port.Deliver(sender, pData + i + 2, length);
    const uint32_t steps = pData[i + 2 + length] % 32;
    i += 3 + length;
    for (uint32_t k = 0; k < steps && WiFiGame::IsActive(); ++k) {
      port.m_now += 131;
      port.m_clock += 16;
      // The game's side: rounds and turns as the turn logic drives them.
      if (port.m_bLoaded && !WiFiGame::IsInTurn()) {
        WiFiGame::EnterRound();
        if (k % 3 == 0) WiFiGame::EnterTurn();
        if (k % 5 == 4) WiFiGame::LeaveTurn();
      }
      WiFiGame::Update();
      if (WiFiGame::IsActive()) furthest = std::max<uint32_t>(furthest, WiFiGame::Current().m_state);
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
