// The networked match's state machine: one state step per call of Update,
// from the start message through the data hand-out, rounds, turns with
// their relayed input and the turn-end check with its repair, to the end
// of the session. Every message taken is read by its checked reader
// against the rights of its recorded sender; a refused one is dropped with
// the reader's log line.
#include "match/WiFiGameMachine.h"

#include <algorithm>
#include <cstring>

#include "XBase/ZymBase.h"
#include "XBase/ZymMemory.h"
#include "input/VPadStatus.h"
#include "match/WiFiGamePort.h"
#include "match/WiFiStats.h"
#include "match/WiFiThrottle.h"
#include "net/tRealm.h"
#include "net/tScope.h"
#include "online/api/IMatchDriver.h"
#include "screens/landscape/LandscapeScreenWrapper.h"

namespace WiFiGame {

namespace sm = SessionMessages;

namespace {

net::tRealm l_machineRealm("WiFiGame");

constexpr const char* kNotAvailable = "FEText.Lobby.NotAvailable";
// A gap between two updates longer than this is time this machine did not
// run.
constexpr uint32_t kFrozenMs = 1000;

const char* const c_stateNames[kState_Count] = {
#define WIFI_STATE(name) #name,
#include "match/WiFiGameStates.inc"
#undef WIFI_STATE
};

Match g_match;
Match* g_pMatch = &g_match;

Match& M() { return *g_pMatch; }
WiFiGamePort& P() { return *g_pMatch->m_pPort; }

void Go(eState state) { M().m_state = state; }

void Warn(const char* pWhere, const char* pText) {
  net::tScope scope(nullptr, l_machineRealm, pWhere);
  scope.Warn("%s\n", pText);
}

// The match cannot go on.
void Fail(const char* pWhy) {
  Warn("Fail", pWhy);
  P().ShowError(kNotAvailable);
  Reset(kMode_Offline);
}

uint64_t LocalId() {
  const Peer* p = M().m_peers.Local();
  return p ? p->m_id : 0;
}

// The host as this peer counts it: the recorded host while present,
// otherwise the lowest identifier.
uint64_t EffectiveHost() {
  const PeerTable& t = M().m_peers;
  if (t.Find(M().m_hostId) >= 0) return M().m_hostId;
  return t.m_count ? t.m_peers[0].m_id : M().m_hostId;
}

sm::Rights Rights() {
  sm::Rights r;
  r.m_starter = P().GetStarterId();
  r.m_host = EffectiveHost();
  r.m_pip = M().m_pipId;
  return r;
}

// Takes the first message of the type that its reader accepts; refused
// ones are dropped.
template <typename T>
bool Take(uint8_t type, T* pOut, uint64_t* pSender = nullptr) {
  for (;;) {
    net::hMessage m = P().Recv(type, type);
    if (!m.IsValid()) return false;
    if (sm::Read(m, Rights(), pOut) != sm::kStatus_Ok) continue;
    if (pSender) *pSender = m.GetSender();
    return true;
  }
}

// Throws away every message of the types (a sender's own that came back).
void Drain(uint8_t low, uint8_t high) {
  while (P().Recv(low, high).IsValid()) {
  }
}

bool PipPresent() { return M().m_peers.Find(M().m_pipId) >= 0; }

uint64_t PipOrLowest(uint64_t id) {
  if (id != 0) return id;
  for (uint32_t i = 0; i < M().m_peers.m_count; ++i)
    if (M().m_peers.m_peers[i].m_id != 0) return M().m_peers.m_peers[i].m_id;
  return 0;
}

// The wait pop-up of the hand-out phases: shown again only when its text
// changes (the landscape's percentage).
void PopUp(const char* pKey, int32_t progress = -1) {
  Match& m = M();
  if (m.m_bPopup && m.m_pPopupKey == pKey && m.m_popupProgress == progress) return;
  if (m.m_bPopup) P().DonePopUp();
  m.m_bPopup = true;
  m.m_pPopupKey = pKey;
  m.m_popupProgress = progress;
  P().InitPopUp(pKey, progress);
}

void PopDown() {
  Match& m = M();
  if (!m.m_bPopup) return;
  m.m_bPopup = false;
  m.m_pPopupKey = nullptr;
  m.m_popupProgress = -1;
  if (m.m_pPort) m.m_pPort->DonePopUp();
}

void HideStall() {
  Match& m = M();
  if (!m.m_bStallShown) return;
  m.m_bStallShown = false;
  if (m.m_pPort) m.m_pPort->HideStall();
}

// After every state step: the stall display while a stall timer has run
// out and no lock is held, and the match given up when it has run 30000 ms
// past that with nobody it waits for seen to move, or as long as any peer
// may hold it.
void PumpStall() {
  Match& m = M();
  const uint32_t now = P().GetSystemTime();
  const Stall::eState state = m.m_stall.Check(now);
  if (state == Stall::kState_Hidden) return HideStall();
  m.m_bStallShown = true;
  P().ShowStall(m.m_stall, now);
  if (state != Stall::kState_GiveUp) return;
  Fail(m.m_stall.IsHeld(now) ? "the peers waited for have held the wait as long as any may: given up"
                             : "nothing has moved for too long");
}

// A wait for data that only other peers send: the stall timer is armed as
// the wait begins and again whenever the data moves on (a whole chunk, a
// peer's first chunk, a peer's data complete), so that a peer that falls
// silent (or never sends at all) is given up with the stall time-out, as
// the turn-end check gives up a peer that sends no summary. What does not
// move the data on (a short or empty chunk, a repeat) arms nothing: no
// peer keeps the wait alive with messages that bring nothing.
void WaitForPeers() {
  Match& m = M();
  if (!m.m_stall.IsArmed()) m.m_stall.Arm(P().GetSystemTime(), Stall::kOtherPlayers, Stall::kWhite);
}

void PeersMoved() { M().m_stall.Arm(P().GetSystemTime()); }

uint32_t ChecksThisMatch() { return M().m_checks - M().m_checksBefore; }

bool HasSlot(uint64_t id, const uint64_t* pIds);

// Whether the state waits for something from the peer: the host's data
// in its hand-outs, a peer's own data it has not sent yet, the lead's
// turn; and in the other states of the rounds and turns every other peer,
// whose next summary every check waits for. The lead's own turn end comes
// back from the session, not from a peer.
bool Awaits(const Match& m, const Peer& r) {
  switch (m.m_state) {
    case kState_Recv_Gdata:
    case kState_Recv_Xdata:
      return r.m_id == EffectiveHost();
    case kState_Recv_Pdata:
      return !r.m_team;
    case kState_Recv_Ag_Stats1:
      return std::find(m.m_wagerIds, m.m_wagerIds + PeerTable::kMaxPeers, r.m_id) ==
             m.m_wagerIds + PeerTable::kMaxPeers;
    case kState_Wait_Snaps:
      return !HasSlot(r.m_id, m.m_summaryIds);
    case kState_Kick_Tturn:
    case kState_Exec_Tturn:
      return r.m_id == m.m_pipId;
    case kState_Null_Lturn:
      return false;
    default:
      return m.m_state >= kState_Init_Round && m.m_state <= kState_Wait_Tturn;
  }
}

// Before every step: this machine's beat (its progress and where its match
// stands) is told to the other peers, and theirs are read. A stall that
// waits on a peer is given up only once that peer has stopped making
// progress toward what is awaited, and at the latest once the whole wait
// has lasted its bound (Stall::kHeldAtMost past its first display); a peer
// that is gone leaves the session within seconds (its link times out) and
// the table with it.
void FollowProgress(uint32_t now) {
  Match& m = M();
  if (m.m_lastUpdate != 0 && now - m.m_lastUpdate > kFrozenMs) m.m_stall.Skip(now - m.m_lastUpdate);
  m.m_lastUpdate = now;
  const uint32_t clock = P().GetGameClock();
  if (m.m_moves == 0 || clock != m.m_movesClock) {
    m.m_movesClock = clock;
    // 0 means "none told": the count skips it when it wraps.
    if (++m.m_moves == 0) m.m_moves = 1;
    // Between the round's start and its first turn this machine waits for
    // its own game (its hole loading, its introduction), which moves on as
    // long as its clock runs: held as a peer's progress is, no longer.
    if (m.m_state == kState_Done_Round) m.m_stall.Moved(now);
  }
  ILobbyService::Beat own;
  own.m_steps = m.m_moves;
  own.m_checks = ChecksThisMatch();
  own.m_state = (uint8_t)m.m_state;
  P().TellBeat(own);
  for (uint32_t i = 0; i < m.m_peers.m_count; ++i) {
    Peer& r = m.m_peers.m_peers[i];
    if (r.m_bLocal) continue;
    const ILobbyService::Beat beat = P().GetMemberBeat(r.m_id);
    const bool bHeading = Awaits(m, r) && HeadsFor(m.m_state, ChecksThisMatch(), beat);
    const uint32_t before = r.m_beats.m_steps;
    switch (r.m_beats.Take(beat, bHeading, now)) {
      case BeatTrack::kVerdict_Moved:
        m.m_stall.Moved(now);
        break;
      case BeatTrack::kVerdict_TooFar: {
        net::tScope scope(nullptr, l_machineRealm, "FollowProgress");
        scope.Warn("the beat of %llx moved its count from %u to %u, further than a game steps: not counted\n",
                   (unsigned long long)r.m_id, before, beat.m_steps);
        break;
      }
      default:
        break;
    }
  }
}

void FreeBuffer() {
  zyMemFree(M().m_pBuff);
  M().m_pBuff = nullptr;
  M().m_tail = M().m_head = 0;
}

void FreeLand() {
  zyMemFree(M().m_pLandData);
  M().m_pLandData = nullptr;
  M().m_landSize = 0;
  M().m_landCapacity = 0;
}

// ---- Idle and the game data --------------------------------------------

void Update_Idle() {
  sm::IdOnly start;
  uint64_t sender = 0;
  if (!Take(sm::kType_StartPlay, &start, &sender)) return;
  M().m_hostId = start.m_id;
  M().m_bFailNoHost = true;
  M().m_bGoPlay = true;
  P().SetPauseMode(0);
  P().EnterSessionPlay();
  PopUp("WiFi.Wait.GameData");
  Go(kState_Init_Gdata);
}

void Update_Init_Gdata() {
  Match& m = M();
  m.m_bInPlay = true;
  if (m.m_pBuff) return Fail("the exchange buffer exists at the game data's start");
  m.m_pBuff = (uint8_t*)zyMemAlloc(kExchangeBuffer, nullptr);
  if (!m.m_pBuff) return Fail("no memory for the exchange buffer");
  m.m_time = 0;
  if (P().IsSessionHost()) {
    const uint32_t size = P().SaveGameData(m.m_pBuff, kExchangeBuffer);
    if (size == 0) return Fail("the common game data could not be written");
    m.m_sender.Start(m.m_pBuff, size);
    Go(kState_Send_Gdata);
  } else {
    m.m_receiver.Start(m.m_pBuff, kExchangeBuffer);
    Go(kState_Recv_Gdata);
  }
}

void Update_Send_Gdata() {
  Drain(sm::kType_GameDataChunk, sm::kType_GameDataChunk);
  sm::Chunk c;
  const uint8_t* p = nullptr;
  if (!M().m_sender.Next(P().GetSystemTime(), &p, &c.m_length)) return;
  if (c.m_length) std::memcpy(c.m_bytes, p, c.m_length);
  P().Send(sm::Write(sm::kType_GameDataChunk, c));
  if (!M().m_sender.IsDone()) return;
  P().Send(sm::Write(sm::kType_GameDataEnd, sm::NoFields{}));
  Go(kState_Null_Gdata);
}

void Update_Null_Gdata() {
  Drain(sm::kType_GameDataChunk, sm::kType_GameDataChunk);
  sm::NoFields end;
  if (Take(sm::kType_GameDataEnd, &end)) Go(kState_Init_Pdata_1);
}

void Update_Recv_Gdata() {
  WaitForPeers();
  sm::Chunk c;
  while (Take(sm::kType_GameDataChunk, &c))
    if (M().m_receiver.Append(c.m_bytes, c.m_length) == sm::kChunk_Limit) PeersMoved();
  sm::NoFields end;
  if (!Take(sm::kType_GameDataEnd, &end)) return;
  if (!P().LoadGameData(M().m_pBuff, M().m_receiver.m_size)) return Fail("the host's game data did not read");
  M().m_stall.Clear();
  Go(kState_Init_Pdata_1);
}

// ---- Player data ---------------------------------------------------------

void Update_Init_Pdata_2();

void Update_Init_Pdata_1() {
  Go(kState_Init_Pdata_2);
  Update_Init_Pdata_2();
}

void Update_Init_Pdata_2() {
  Match& m = M();
  PopUp("WiFi.Wait.PlayerData");
  for (uint32_t i = 0; i < m.m_peers.m_count; ++i) m.m_peers.m_peers[i].EmptyQueue();
  if (!m.m_peers.Local()) return Fail("no local peer for the player data");
  if (P().GetGameSlotCount() != 1) return Fail("the game data does not hold exactly one game slot");
  const uint32_t size = WriteTeam(P().GetGameSlotTeam(0), m.m_pBuff, kExchangeBuffer);
  if (size == 0) return Fail("the own team could not be written");
  m.m_sender.Start(m.m_pBuff, size);
  Go(kState_Send_Pdata);
}

void Update_Send_Pdata() {
  const uint64_t id = LocalId();
  if (id == 0) return Fail("no local peer for the player data");
  sm::Chunk c;
  c.m_id = id;
  const uint8_t* p = nullptr;
  if (!M().m_sender.Next(P().GetSystemTime(), &p, &c.m_length)) return;
  if (c.m_length) std::memcpy(c.m_bytes, p, c.m_length);
  P().Send(sm::Write(sm::kType_TeamChunk, c));
  if (!M().m_sender.IsDone()) return;
  P().Send(sm::Write(sm::kType_TeamEnd, sm::IdOnly{id}));
  Go(kState_Recv_Pdata);
}

void Update_Recv_Pdata() {
  Match& m = M();
  WaitForPeers();
  for (;;) {
    net::hMessage msg = P().Recv(sm::kType_TeamChunk, sm::kType_TeamEnd);
    if (!msg.IsValid()) break;
    if (msg.GetType() == sm::kType_TeamChunk) {
      // Kept unread; its reader judges it when its peer's data is complete.
      if (!m.m_peers.Queue(msg)) return Fail("a peer sent too many player data chunks");
      // A peer's first chunk shows it sending.
      const int32_t from = m.m_peers.Find(msg.GetSender());
      if (from >= 0 && !m.m_peers.m_peers[from].m_team && m.m_peers.m_peers[from].m_queued == 1) PeersMoved();
      continue;
    }
    sm::IdOnly end;
    if (sm::Read(msg, Rights(), &end) != sm::kStatus_Ok) continue;
    const int32_t i = m.m_peers.Find(end.m_id);
    if (i < 0) continue;
    Peer& peer = m.m_peers.m_peers[i];
    m.m_receiver.Start(m.m_pBuff, kExchangeBuffer);
    for (uint32_t k = 0; k < peer.m_queued; ++k) {
      sm::Chunk c;
      if (sm::Read(peer.m_queue[k], Rights(), &c) != sm::kStatus_Ok) return Fail("a player data chunk was refused");
      m.m_receiver.Append(c.m_bytes, c.m_length);
    }
    peer.EmptyQueue();
    peer.m_team = ReadTeam(m.m_pBuff, m.m_receiver.m_size);
    if (!peer.m_team) return Fail("a peer's team did not read");
    PeersMoved();
  }
  for (uint32_t i = 0; i < m.m_peers.m_count; ++i)
    if (!m.m_peers.m_peers[i].m_team) return;
  m.m_stall.Clear();
  Go(kState_Done_Pdata);
}

void Update_Done_Pdata() {
  Match& m = M();
  P().ClearGameTeams();
  const bool bHost = m.m_peers.AmWeHost(m.m_hostId);
  for (uint32_t i = 0; i < m.m_peers.m_count; ++i) {
    Peer& peer = m.m_peers.m_peers[i];
    peer.m_gameSlot = i;
    // The host has led the player data: its count starts at 1 everywhere.
    peer.m_leadTurns = peer.m_id == m.m_hostId ? 1 : 0;
    if (peer.m_bLocal) m.m_lturn = bHost ? 1 : 0;
    if (!P().AppendGameSlot(peer.m_team, peer.m_bLocal ? 0 : 1, peer.m_id)) return Fail("a game slot was refused");
  }
  m.m_robin = m.m_peers.m_count;
  Go(kState_Init_Xdata);
}

// ---- Landscape data --------------------------------------------------------

constexpr const char* kLandscapeData = "WiFi.Wait.LandscapeData";

void Update_Init_Xdata() {
  Match& m = M();
  m.m_bInPlay = true;
  m.m_time = 0;
  m.m_progress = 0;
  PopUp(kLandscapeData, 0);
  if (P().IsSessionHost()) {
    P().Send(sm::Write(sm::kType_LandSize, sm::DataSize{m.m_landSize}));
    m.m_sender.Start(m.m_pLandData, m.m_landSize);
    Go(kState_Send_Xdata);
  } else {
    m.m_receiver.Start(nullptr, 0);
    Go(kState_Recv_Xdata);
  }
}

void Update_Send_Xdata() {
  Match& m = M();
  Drain(sm::kType_LandSize, sm::kType_LandChunk);
  const uint32_t now = P().GetSystemTime();
  if (now < m.m_sender.m_time) return;
  if (m.m_sender.IsDone()) {
    m.m_sender.m_time = now + kChunkInterval;
    P().Send(sm::Write(sm::kType_LandEnd, sm::NoFields{}));
    Go(kState_Null_Xdata);
    return;
  }
  sm::Chunk c;
  const uint8_t* p = nullptr;
  if (!m.m_sender.Next(now, &p, &c.m_length)) return;
  if (c.m_length) std::memcpy(c.m_bytes, p, c.m_length);
  P().Send(sm::Write(sm::kType_LandChunk, c));
  m.m_progress =
      m.m_landSize ? (uint32_t)std::min<uint64_t>(100, (uint64_t)m.m_sender.m_tail * 100 / m.m_landSize) : 100;
  PopUp(kLandscapeData, (int32_t)m.m_progress);
}

void Update_Null_Xdata() {
  PopUp(Stall::kOtherPlayers);
  Drain(sm::kType_LandSize, sm::kType_LandChunk);
  sm::NoFields end;
  if (Take(sm::kType_LandEnd, &end)) Go(kState_Done_Xdata);
}

void Update_Recv_Xdata() {
  Match& m = M();
  WaitForPeers();
  for (;;) {
    net::hMessage msg = P().Recv(sm::kType_LandSize, sm::kType_LandEnd);
    if (!msg.IsValid()) break;
    const uint8_t type = msg.GetType();
    if (type == sm::kType_LandSize) {
      sm::DataSize size;
      const sm::eStatus status = sm::Read(msg, Rights(), &size);
      if (status == sm::kStatus_TooLarge) return Fail("the host announced a landscape larger than any");
      if (status != sm::kStatus_Ok) continue;
      FreeLand();
      if (size.m_size) {
        m.m_pLandData = (uint8_t*)zyMemAlloc(size.m_size, nullptr);
        if (!m.m_pLandData) return Fail("no memory for the landscape data");
        m.m_landCapacity = size.m_size;
      }
      m.m_receiver.Start(m.m_pLandData, m.m_landCapacity);
    } else if (type == sm::kType_LandChunk) {
      sm::Chunk c;
      if (sm::Read(msg, Rights(), &c) == sm::kStatus_Ok &&
          m.m_receiver.Append(c.m_bytes, c.m_length) == sm::kChunk_Limit)
        PeersMoved();
    } else {
      sm::NoFields end;
      if (sm::Read(msg, Rights(), &end) != sm::kStatus_Ok) continue;
      m.m_landSize = m.m_receiver.m_size;
      if (m.m_landSize == 0) FreeLand();
      m.m_stall.Clear();
      Go(kState_Done_Xdata);
      return;
    }
  }
  m.m_progress =
      m.m_landCapacity ? (uint32_t)std::min<uint64_t>(100, (uint64_t)m.m_receiver.m_size * 100 / m.m_landCapacity) : 0;
  PopUp(kLandscapeData, (int32_t)m.m_progress);
}

void Update_Done_Xdata() {
  PopDown();
  M().m_bLandDone = true;
  P().LoadGame();
  M().m_bFailNoHost = false;
  Go(kState_Init_Gs_Stats1);
}

// ---- Statistics around the game --------------------------------------------
// Before the rounds: the game is counted on the completion board (its flag
// set until the game ends), and in an all-gamers match every peer stakes a
// tenth of its points per period and learns the others' stakes, which make
// the pots. After them: the completion flag is cleared, the result decided,
// and the points, clan results, awards and hard cases posted. The editor
// completes at once; each state waits for it all the same.

StatsBook Book() {
  StatsBook b = M().m_book;
  if (!b.m_pCompletionCount) b.m_pCompletionCount = &WiFiStats::g_completion_count;
  if (!b.m_pCompletionFlags) b.m_pCompletionFlags = WiFiStats::g_completion_flags;
  if (!b.m_pPoints) b.m_pPoints = WiFiStats::g_allgamers_points;
  return b;
}

// The board id of a board and period; -1, with a log line, for none.
int64_t BoardId(int32_t board, int32_t period) {
  const int64_t id = WiFiStats::GetBoardId((WiFiStats::eBoard)board, (WiFiStats::eMode)period);
  if (id < 0) Warn("Stats", "a board without an id for the period is not posted");
  return id;
}

// The completion record with the count and both flag words.
StatsPost CompletionPost(bool bPlayersGamer) {
  const StatsBook b = Book();
  StatsPost post;
  post.m_board = WiFiStats::GetBoardId(WiFiStats::kBoard_Completion, WiFiStats::kMode_Permanent);
  post.m_bPlayersGamer = bPlayersGamer;
  post.m_rating = (int64_t)*b.m_pCompletionCount;
  post.Add("aFlagArray1", (int64_t)b.m_pCompletionFlags[0]);
  post.Add("aFlagArray2", (int64_t)b.m_pCompletionFlags[1]);
  post.m_saveMode = 1;
  return post;
}

// Waits for the editor, lets it go and moves on.
void WaitStats(eState next) {
  if (P().IsStatsBusy()) return;
  P().KillStats();
  Go(next);
}

void Update_Init_Gs_Stats1() {
  if (P().IsInfrastructure()) {
    const StatsBook b = Book();
    ++*b.m_pCompletionCount;
    SetCompletionFlag(b.m_pCompletionFlags, *b.m_pCompletionCount, true);
    P().PostStats(CompletionPost(false));
  }
  Go(kState_Save_Gs_Stats1);
}

void Update_Save_Gs_Stats1() {
  if (!P().IsInfrastructure()) return Go(kState_Init_Ag_Stats1);
  WaitStats(kState_Init_Ag_Stats1);
}

void Update_Init_Ag_Stats1() {
  M().m_statMode = 0;
  Go(M().m_mode == kMode_AllGamers ? kState_Send_Ag_Stats1 : kState_Init_Round);
}

void Update_Send_Ag_Stats1() {
  Match& m = M();
  const int32_t period = m.m_statMode;
  int64_t& points = Book().m_pPoints[period];
  m.m_bets[period] = TakeWager(&points);
  const int64_t id = BoardId(WiFiStats::kBoard_AllGamers, period);
  if (id >= 0) {
    StatsPost post;
    post.m_board = id;
    post.m_rating = points;
    post.m_saveMode = 1;
    P().PostStats(post);
  }
  Go(kState_Wait_Ag_Stats1);
}

void Update_Wait_Ag_Stats1() {
  Match& m = M();
  if (P().IsStatsBusy()) return;
  P().KillStats();
  if (++m.m_statMode < 4) return Go(kState_Send_Ag_Stats1);
  std::memset(m.m_wagerIds, 0, sizeof m.m_wagerIds);
  sm::Wagers w;
  w.m_id = LocalId();
  for (int p = 0; p < 4; ++p) w.m_wagers[p] = (uint64_t)m.m_bets[p];
  P().Send(sm::Write(sm::kType_Wagers, w));
  Go(kState_Recv_Ag_Stats1);
}

void Update_Recv_Ag_Stats1() {
  Match& m = M();
  WaitForPeers();
  sm::Wagers w;
  if (Take(sm::kType_Wagers, &w)) {
    if (m.m_peers.Find(w.m_id) < 0) {
      Warn("Recv_Ag_Stats1", "wagers of no peer are dropped");
    } else {
      uint32_t i = 0;
      while (i < PeerTable::kMaxPeers && m.m_wagerIds[i] != 0 && m.m_wagerIds[i] != w.m_id) ++i;
      if (i < PeerTable::kMaxPeers) {
        // Only a peer's first wagers move the wait on; a repeat replaces
        // them.
        if (m.m_wagerIds[i] == 0) PeersMoved();
        m.m_wagerIds[i] = w.m_id;
        std::memcpy(m.m_wagers[i], w.m_wagers, sizeof w.m_wagers);
      }
    }
  }
  for (uint32_t k = 0; k < m.m_peers.m_count; ++k) {
    const uint64_t id = m.m_peers.m_peers[k].m_id;
    if (std::find(m.m_wagerIds, m.m_wagerIds + PeerTable::kMaxPeers, id) == m.m_wagerIds + PeerTable::kMaxPeers) return;
  }
  // Only the wagers of peers still present make the pots. Each wager was
  // read as 1 to 1,000,000, so eight of them cannot overflow; a wager is
  // held to that range here all the same.
  for (int p = 0; p < 4; ++p) {
    m.m_pots[p] = 0;
    for (uint32_t i = 0; i < PeerTable::kMaxPeers; ++i)
      if (m.m_wagerIds[i] != 0 && m.m_peers.Find(m.m_wagerIds[i]) >= 0)
        m.m_pots[p] += (int64_t)std::min(m.m_wagers[i][p], sm::kWager_Max);
  }
  std::memset(m.m_wagerIds, 0, sizeof m.m_wagerIds);
  Go(kState_Init_Round);
}

void Update_Init_Gs_Stats2() {
  Match& m = M();
  if (!P().IsInfrastructure()) {
    P().MatchEnded();
    return Go(kState_Init_Reset);
  }
  m.m_stall.Arm(P().GetSystemTime(), Stall::kStatsData1, Stall::kWhite);
  // The session's own player is gone (the session ended under the match,
  // its hub lost): no record can be posted, and none will come back. The
  // match is given up with the network error at once; waiting here held
  // the game for ever, the scorecard's lock keeping the stall from ending
  // it.
  if (!P().HasLocalPlayer()) return Fail("the session's own player is gone: the game's end cannot be posted");
  SetCompletionFlag(Book().m_pCompletionFlags, *Book().m_pCompletionCount, false);
  P().PostStats(CompletionPost(true));
  P().MatchEnded();
  Go(kState_Save_Gs_Stats2);
}

void Update_Save_Gs_Stats2() { WaitStats(kState_Final_Decision); }

void Update_Final_Decision() {
  Match& m = M();
  if (!Decide(P().GetOutcome(), &m.m_result, m.m_pots)) return Go(kState_Init_Awards);
  switch (m.m_mode) {
    case kMode_AllGamers:
      return Go(m.m_result == -1 ? kState_Init_Awards : kState_Init_Ag_Stats2);
    case kMode_InterClan:
    case kMode_IntraClan:
      return Go(kState_Init_Ic_Stats);
    case kMode_Unranked:
      // The peers stay in their lobby and keep the session: nothing is
      // waited for, so no stall may end it.
      m.m_stall.Clear();
      return;
    default:
      return Go(kState_Init_Awards);
  }
}

void Update_Init_Ag_Stats2() {
  M().m_statMode = 0;
  M().m_stall.StatStall(WiFiStats::kBoard_AllGamers);
  Go(kState_Send_Ag_Stats2);
}

void Update_Send_Ag_Stats2() {
  Match& m = M();
  const int32_t period = m.m_statMode;
  int64_t& points = Book().m_pPoints[period];
  points = PostedPoints(points, m.m_pots[period]);
  const int64_t id = BoardId(WiFiStats::kBoard_AllGamers, period);
  if (id >= 0) {
    StatsPost post;
    post.m_board = id;
    post.m_rating = points;
    post.m_saveMode = 1;
    P().PostStats(post);
  }
  Go(kState_Wait_Ag_Stats2);
}

void Update_Wait_Ag_Stats2() {
  if (P().IsStatsBusy()) return;
  P().KillStats();
  Go(++M().m_statMode < 4 ? kState_Send_Ag_Stats2 : kState_Init_Awards);
}

void Update_Init_Ic_Stats() {
  M().m_statMode = 0;
  Go(kState_Send_Ic_Stats);
}

void Update_Send_Ic_Stats() {
  Match& m = M();
  const bool bInter = m.m_mode == kMode_InterClan;
  const int32_t board = bInter ? WiFiStats::kBoard_InterClan : WiFiStats::kBoard_IntraClan;
  m.m_stall.StatStall(board);
  const int64_t id = BoardId(board, m.m_statMode);
  if (id >= 0) {
    StatsPost post;
    post.m_board = id;
    post.m_rating = m.m_result + 1;
    post.m_bNarrow = true;
    post.Add("aWon", m.m_result == 1);
    post.Add("aDrawn", m.m_result == 0);
    post.Add("aLost", m.m_result == -1);
    post.m_saveMode = 0;
    post.m_bClan = bInter;
    P().PostStats(post);
  }
  Go(kState_Wait_Ic_Stats);
}

void Update_Wait_Ic_Stats() {
  if (P().IsStatsBusy()) return;
  P().KillStats();
  Go(++M().m_statMode < 4 ? kState_Send_Ic_Stats : kState_Init_Awards);
}

void Update_Init_Awards() {
  M().m_awardsCount = 0;
  Go(kState_Kick_Awards);
}

void Update_Kick_Awards() {
  Match& m = M();
  for (uint32_t board = m.m_awardsCount; board < 24; ++board) {
    if (m.m_awards[board] == 0) continue;
    m.m_stall.StatStall((int32_t)board);
    const int64_t id = BoardId((int32_t)board, WiFiStats::kMode_Weekly);
    if (id >= 0) {
      StatsPost post;
      post.m_board = id;
      post.m_bStandard = true;
      post.m_rating = 1;
      post.m_saveMode = 0;
      P().PostStats(post);
    }
    m.m_awardsCount = board + 1;
    return Go(kState_Wait_Awards);
  }
  m.m_awardsCount = 24;
  Go(kState_Init_Hc_Stat);
}

void Update_Wait_Awards() { WaitStats(kState_Kick_Awards); }

void Update_Init_Hc_Stat() {
  Match& m = M();
  if (m.m_result != -1 && m.m_hardCases.m_value >= 1.0f) {
    m.m_stall.StatStall(WiFiStats::kBoard_HardCases);
    StatsPost post;
    post.m_board = WiFiStats::GetBoardId(WiFiStats::kBoard_HardCases, WiFiStats::kMode_Weekly);
    post.m_rating = (int64_t)m.m_hardCases.m_value;
    post.m_saveMode = 0;
    P().PostStats(post);
  }
  Go(kState_Init_Md_Stat);
}

// Nothing is posted on the two boards that follow.
void Update_Init_Md_Stat() { WaitStats(kState_Init_Vf_Stat); }
void Update_Init_Vf_Stat() { WaitStats(kState_Wait_Mb_Stat); }
void Update_Wait_Mb_Stat() { WaitStats(kState_Init_Reset); }

// ---- Rounds ------------------------------------------------------------------

void Update_Init_Round() {
  Match& m = M();
  m.m_stall.Arm(P().GetSystemTime(), Stall::kOtherPlayers, Stall::kWhite);
  if (!m.m_bGoPlay) return Go(kState_Init_Gs_Stats2);
  if (m.m_peers.m_count && !m.m_peers.AmWeHost(m.m_hostId)) return Go(kState_Wait_Round);
  if (!m.m_bGoRound) return;
  P().Send(sm::Write(sm::kType_RoundStart, sm::NoFields{}));
  Go(kState_Null_Round);
}

void TakeRoundStart() {
  sm::NoFields start;
  if (!Take(sm::kType_RoundStart, &start)) return;
  // The wait for the round's first turn begins: this machine's hole and
  // introduction, and the others'.
  M().m_stall.Arm(P().GetSystemTime(), Stall::kOtherPlayers, Stall::kWhite);
  M().m_bGoRound = true;
  M().m_bInRound = true;
  M().m_hardCases.StartRound();
  Go(kState_Done_Round);
}

void Update_Wait_Round() {
  Match& m = M();
  if (!m.m_bGoPlay) return Go(kState_Init_Gs_Stats2);
  if (m.m_peers.m_count == 0 || m.m_peers.AmWeHost(m.m_hostId)) return Go(kState_Init_Round);
  // The host may still be setting up the round (its landscape choice holds
  // its own wait off): while it is in the match the wait is pushed forward
  // as the host's own is; a host that has left lets it run out.
  if (m.m_peers.Find(m.m_hostId) >= 0) m.m_stall.Arm(P().GetSystemTime());
  TakeRoundStart();
}

void Update_Null_Round() {
  if (!M().m_bGoPlay) return Go(kState_Init_Gs_Stats2);
  TakeRoundStart();
}

void Update_Done_Round() {
  if (M().m_bGoTurn || !M().m_bGoRound) Go(kState_Init_Snaps);
}

// ---- Turn-end check ----------------------------------------------------------

// The summaries or tables collected in a check, by sender.
int32_t Slot(uint64_t id, uint64_t* pIds) {
  for (uint32_t i = 0; i < PeerTable::kMaxPeers; ++i)
    if (pIds[i] == id) return (int32_t)i;
  for (uint32_t i = 0; i < PeerTable::kMaxPeers; ++i)
    if (pIds[i] == 0) {
      pIds[i] = id;
      return (int32_t)i;
    }
  return -1;
}

void ClearCollected() {
  std::memset(M().m_summaryIds, 0, sizeof M().m_summaryIds);
  std::memset(M().m_tableIds, 0, sizeof M().m_tableIds);
}

void Update_Init_Snaps() {
  Match& m = M();
  if (!m.m_bGoTurn && m.m_bGoRound) return;
  m.m_stall.Arm(P().GetSystemTime(), Stall::kOtherPlayers, Stall::kMagenta);
  P().TakeSnapshot(m.m_snap);
  m.m_restoreTag = 1;
  Go(kState_Kick_Snaps);
}

void Update_Kick_Snaps() {
  Match& m = M();
  if (!m.m_snap.IsProcessed()) return;
  if (g_pMatch == &g_match) g_MatchDriver->BeforeSummary(m);
  ClearCollected();
  P().Send(sm::Write(sm::kType_Summary, Summarise(m.m_snap, LocalId(), m.m_lturn)));
  Go(kState_Wait_Snaps);
}

bool HasSlot(uint64_t id, const uint64_t* pIds) {
  for (uint32_t i = 0; i < PeerTable::kMaxPeers; ++i)
    if (pIds[i] == id) return true;
  return false;
}

void Update_Wait_Snaps() {
  Match& m = M();
  // The summaries a peer sent a check ahead, taken first as this check's.
  for (uint32_t i = 0; i < PeerTable::kMaxPeers; ++i) {
    if (m.m_heldIds[i] == 0 || HasSlot(m.m_heldIds[i], m.m_summaryIds)) continue;
    const int32_t k = Slot(m.m_heldIds[i], m.m_summaryIds);
    if (k >= 0) m.m_summaries[k] = m.m_held[i];
    m.m_heldIds[i] = 0;
  }
  sm::Summary s;
  uint64_t sender = 0;
  while (Take(sm::kType_Summary, &s, &sender)) {
    if (m.m_peers.Find(sender) < 0) {
      Warn("Wait_Snaps", "summary of no peer dropped");
      continue;
    }
    // A peer whose summary of this check is here already has sent its
    // next (this machine fell a whole turn behind): kept for that check.
    if (HasSlot(sender, m.m_summaryIds)) {
      const int32_t h = Slot(sender, m.m_heldIds);
      if (h >= 0) m.m_held[h] = s;
      continue;
    }
    const int32_t k = Slot(sender, m.m_summaryIds);
    if (k >= 0) m.m_summaries[k] = s;
  }
  sm::Summary ordered[PeerTable::kMaxPeers];
  for (uint32_t i = 0; i < m.m_peers.m_count; ++i) {
    int32_t k = -1;
    for (uint32_t j = 0; j < PeerTable::kMaxPeers; ++j)
      if (m.m_summaryIds[j] == m.m_peers.m_peers[i].m_id) k = (int32_t)j;
    if (k < 0) return;
    ordered[i] = m.m_summaries[k];
  }
  uint32_t counts[PeerTable::kMaxPeers] = {};
  m.m_peers.GetLeadTurns(counts);
  m.m_lastOwn = Summarise(m.m_snap, LocalId(), m.m_lturn);
  const Verdict v = Judge(m.m_lastOwn, ordered, counts, m.m_peers.m_count);
  m.m_lastVerdict = v;
  ++m.m_checks;
  ClearCollected();
  if (v.m_bLandDiffers) m.m_restoreTag = 0xFFFFFFFFu;
  if (v.m_bInStep) return Go(kState_Init_Restore);
  if (v.m_source < 0) return Fail("out of step with no peer to take the game from");
  if (!m.m_snap.SetLandSize(v.m_landSize) || !m.m_snap.SetSnapSize(v.m_taskSize))
    return Fail("no memory to resize the snapshot");
  m.m_pipId = PipOrLowest(m.m_peers.m_peers[v.m_source].m_id);
  Go(kState_Init_Lcrcs);
}

// One part's repair: the table, the map, the hunks.
struct PartRepair {
  bool m_bLand;
  uint8_t m_tableType, m_hunkType, m_endType;
  eState m_wait, m_send, m_null, m_recv, m_next;
};
const PartRepair c_land = {true,
                           sm::kType_LandCrcs,
                           sm::kType_LandHunk,
                           sm::kType_LandHunkEnd,
                           kState_Wait_Lcrcs,
                           kState_Send_Ldata,
                           kState_Null_Ldata,
                           kState_Recv_Ldata,
                           kState_Init_Scrcs};
const PartRepair c_task = {false,
                           sm::kType_TaskCrcs,
                           sm::kType_TaskHunk,
                           sm::kType_TaskHunkEnd,
                           kState_Wait_Scrcs,
                           kState_Send_Sdata,
                           kState_Null_Sdata,
                           kState_Recv_Sdata,
                           kState_Init_Restore};

uint32_t PartSize(const PartRepair& r) { return r.m_bLand ? M().m_snap.GetLandSize() : M().m_snap.GetSnapSize(); }

bool TableFits(const PartRepair& r) {
  M().m_hunks = HunkCount(PartSize(r));
  return M().m_hunks * 4 <= kExchangeBuffer;
}

void InitCrcs(const PartRepair& r) {
  Match& m = M();
  m.m_stall.Arm(P().GetSystemTime(), Stall::kOtherPlayers, r.m_bLand ? Stall::kYellow : Stall::kCyan);
  if (!PipPresent()) return Go(kState_Init_Snaps);
  if (!TableFits(r)) return Fail("a snapshot part too large for its hunk table");
  sm::CrcTable t;
  t.m_id = LocalId();
  t.m_count = r.m_bLand ? m.m_snap.CalcLandHunkCrcs(t.m_crcs, m.m_hunks, kHunk)
                        : m.m_snap.CalcSnapHunkCrcs(t.m_crcs, m.m_hunks, kHunk);
  ClearCollected();
  P().Send(sm::Write(r.m_tableType, t));
  Go(r.m_wait);
}

void WaitCrcs(const PartRepair& r) {
  Match& m = M();
  if (!PipPresent()) return Go(kState_Init_Snaps);
  if (!TableFits(r)) return Fail("a snapshot part too large for its hunk table");
  sm::CrcTable t;
  uint64_t sender = 0;
  while (Take(r.m_tableType, &t, &sender)) {
    if (m.m_peers.Find(sender) < 0) continue;
    const int32_t k = Slot(sender, m.m_tableIds);
    if (k >= 0) m.m_tables[k] = t;
  }
  int32_t order[PeerTable::kMaxPeers];
  int32_t source = -1;
  for (uint32_t i = 0; i < m.m_peers.m_count; ++i) {
    order[i] = -1;
    for (uint32_t j = 0; j < PeerTable::kMaxPeers; ++j)
      if (m.m_tableIds[j] == m.m_peers.m_peers[i].m_id) order[i] = (int32_t)j;
    if (order[i] < 0) return;
    if (m.m_peers.m_peers[i].m_id == m.m_pipId) source = order[i];
  }
  if (source < 0) return Go(kState_Init_Snaps);
  // The tables in table order, gathered at the front of the store.
  static sm::CrcTable s_ordered[PeerTable::kMaxPeers];
  for (uint32_t i = 0; i < m.m_peers.m_count; ++i) s_ordered[i] = m.m_tables[order[i]];
  const sm::CrcTable sourceTable = m.m_tables[source];
  ClearCollected();
  std::memset(m.m_pBuff, 0, kExchangeBuffer);
  if (!MarkHunks(sourceTable, s_ordered, m.m_peers.m_count, PartSize(r), m.m_pBuff, kExchangeBuffer))
    return Fail("a hunk table of the wrong size");
  m.m_tail = 0;
  m.m_head = m.m_hunks;
  m.m_time = 0;
  Go(m.m_pipId == LocalId() ? r.m_send : r.m_recv);
}

void SendHunks(const PartRepair& r) {
  Match& m = M();
  Drain(r.m_hunkType, r.m_hunkType);
  const uint32_t now = P().GetSystemTime();
  if (now < m.m_time) return;
  m.m_time = now + kChunkInterval;
  const int32_t i = TakeMarkedHunk(m.m_pBuff, m.m_hunks, &m.m_tail);
  if (i < 0) {
    P().Send(sm::Write(r.m_endType, sm::IdOnly{m.m_pipId}));
    return Go(r.m_null);
  }
  sm::Chunk c;
  c.m_id = m.m_pipId;
  c.m_length = HunkLength(PartSize(r), (uint32_t)i);
  const uint8_t* pPart = r.m_bLand ? m.m_snap.GetLandData() : m.m_snap.GetSnapData();
  std::memcpy(c.m_bytes, pPart + (size_t)i * kHunk, c.m_length);
  P().Send(sm::Write(r.m_hunkType, c));
}

void NullHunks(const PartRepair& r) {
  Drain(r.m_hunkType, r.m_hunkType);
  sm::IdOnly end;
  if (Take(r.m_endType, &end)) Go(r.m_next);
}

void RecvHunks(const PartRepair& r) {
  Match& m = M();
  if (!PipPresent()) return Go(kState_Init_Snaps);
  sm::Chunk c;
  while (Take(r.m_hunkType, &c)) {
    const int32_t i = TakeMarkedHunk(m.m_pBuff, m.m_hunks, &m.m_tail);
    if (i < 0) return Fail("more repair hunks than marked");
    const bool bOk = r.m_bLand ? RepairLandHunk(m.m_snap, (uint32_t)i, c.m_bytes, c.m_length)
                               : RepairTaskHunk(m.m_snap, (uint32_t)i, c.m_bytes, c.m_length);
    if (!bOk) return Fail("a repair hunk outside its part");
    ++m.m_hunksTaken;
    // A repair that moves keeps the match alive.
    m.m_stall.Arm(P().GetSystemTime());
  }
  sm::IdOnly end;
  if (Take(r.m_endType, &end)) Go(r.m_next);
}

void Update_Init_Lcrcs() { InitCrcs(c_land); }
void Update_Wait_Lcrcs() { WaitCrcs(c_land); }
void Update_Send_Ldata() { SendHunks(c_land); }
void Update_Null_Ldata() { NullHunks(c_land); }
void Update_Recv_Ldata() { RecvHunks(c_land); }
void Update_Init_Scrcs() { InitCrcs(c_task); }
void Update_Wait_Scrcs() { WaitCrcs(c_task); }
void Update_Send_Sdata() { SendHunks(c_task); }
void Update_Null_Sdata() { NullHunks(c_task); }
void Update_Recv_Sdata() { RecvHunks(c_task); }

void Update_Init_Restore() {
  P().RestoreSnapshot(M().m_snap, M().m_restoreTag);
  Go(kState_Wait_Restore);
}

void Update_Wait_Restore() {
  Match& m = M();
  if (!m.m_snap.IsProcessed()) return;
  m.m_bHalt = false;
  if (m.m_hardCases.m_teamIndex >= 0) m.m_hardCases.EndTurn(P().GetTotalEnemyStrength(m.m_hardCases.m_teamIndex));
  Go(kState_Wait_Turn);
}

// ---- Turns -------------------------------------------------------------------

void Update_Wait_Turn() {
  Match& m = M();
  if (!m.m_bGoRound) {
    m.m_bInRound = false;
    WiFiThrottle::SetMode(WiFiThrottle::kMode_Normal);
    return Go(kState_Init_Round);
  }
  if (!m.m_bGoTurn) return;
  ++m.m_robin;
  const int32_t slot = P().GetCurrentPlayerID();
  const int32_t i = slot >= 0 ? m.m_peers.NoteLead((uint32_t)slot, m.m_robin) : -1;
  if (i < 0) {
    m.m_pipId = ~0ull;
    return Go(kState_Kick_Tturn);
  }
  m.m_pipId = PipOrLowest(m.m_peers.m_peers[i].m_id);
  Go(m.m_peers.m_peers[i].m_bLocal ? kState_Kick_Lturn : kState_Kick_Tturn);
}

void Update_Kick_Lturn() {
  Match& m = M();
  m.m_timeCurr = P().GetGameClock();
  m.m_lturn = m.m_robin;
  P().Send(sm::Write(sm::kType_TurnStart, sm::Word{m.m_timeCurr}));
  m.m_relay.Clear();
  WiFiThrottle::SetMode(WiFiThrottle::kMode_Normal);
  m.m_stall.Clear();
  const int32_t team = P().GetCurrentPlayerID();
  m.m_hardCases.StartTurn(team, team >= 0 ? P().GetTotalEnemyStrength(team) : 0);
  m.m_bInTurn = true;
  Go(kState_Exec_Lturn);
}

void Update_Exec_Lturn() {
  Match& m = M();
  Drain(sm::kType_TurnStart, sm::kType_TurnPad);
  if (m.m_bGoTurn) {
    const uint32_t clock = P().GetGameClock();
    if (clock == m.m_timeCurr) return;
    m.m_timeCurr = clock;
    P().Send(m.m_relay.LeadStep());
    return;
  }
  P().Send(sm::Write(sm::kType_TurnOver, sm::NoFields{}));
  Go(kState_Null_Lturn);
}

void Update_Null_Lturn() {
  // The lead's own turn end comes back to it through the session: a lead
  // that has lost its hub never sees it, so the wait runs out as a stall
  // instead of holding the match here for ever.
  Match& m = M();
  if (!m.m_stall.IsArmed()) m.m_stall.Arm(P().GetSystemTime(), Stall::kOtherPlayers, Stall::kGreen);
  Drain(sm::kType_TurnStart, sm::kType_TurnPad);
  sm::NoFields over;
  if (!Take(sm::kType_TurnOver, &over)) return;
  m.m_stall.Clear();
  Go(kState_Wait_Lturn);
}

void Update_Wait_Lturn() {
  M().m_bInTurn = false;
  Go(kState_Init_Snaps);
}

void EndFollowing() {
  if (!M().m_bHalt) WiFiThrottle::SetMode(WiFiThrottle::kMode_Drain);
  M().m_stall.Clear();
  Go(kState_Wait_Tturn);
}

void Update_Kick_Tturn() {
  Match& m = M();
  if (!m.m_stall.IsArmed()) m.m_stall.Arm(P().GetSystemTime(), Stall::kOtherPlayers, Stall::kBlue);
  if (!PipPresent()) {
    WiFiThrottle::SetMode(WiFiThrottle::kMode_Drain);
    m.m_stall.Clear();
    return Go(kState_Wait_Tturn);
  }
  // The lead's messages wait here in the order they were sent. What came
  // before the turn's start is left from the turn before and goes; what
  // follows it is this turn's, its end included when this machine fell so
  // far behind that the lead has played the whole turn already.
  sm::Word start;
  for (;;) {
    net::hMessage msg = P().Recv(sm::kType_TurnStart, sm::kType_TurnOver);
    if (!msg.IsValid()) return;
    if (msg.GetType() == sm::kType_TurnStart && sm::Read(msg, Rights(), &start) == sm::kStatus_Ok) break;
  }
  P().SetGameClock(start.m_value);
  WiFiThrottle::SetGoal(start.m_value);
  m.m_timeCurr = start.m_value;
  m.m_relay.StartFollowing(start.m_value);
  WiFiThrottle::SetMode(WiFiThrottle::kMode_Follow);
  m.m_stall.Clear();
  m.m_bInTurn = true;
  Go(kState_Exec_Tturn);
}

void Update_Exec_Tturn() {
  Match& m = M();
  // The lead's steps are waited for as other peers' data are: the timer
  // runs from the turn's start and every step or pad of the lead pushes it
  // forward, whether the throttle runs or not, for as long as the turn
  // runs here. A running throttle alone is no sign of the lead: a follower
  // whose lead fell silent while it was still short of its goal (the game
  // held by the lockstep or a halt) gave the lead up never. Once the turn
  // has ended here only the lead's turn end is awaited, which its steps
  // do not bring.
  if (!m.m_stall.IsArmed()) m.m_stall.Arm(P().GetSystemTime(), Stall::kOtherPlayers, Stall::kGreen);
  for (;;) {
    net::hMessage msg = P().Recv(sm::kType_TurnStep, sm::kType_TurnPad);
    if (!msg.IsValid()) break;
    if (m.m_bGoTurn && !m.m_bHalt) m.m_stall.Arm(P().GetSystemTime());
    const uint8_t type = msg.GetType();
    sm::NoFields step;
    sm::Word pad;
    const sm::eStatus status =
        type == sm::kType_TurnStep ? sm::Read(msg, Rights(), &step) : sm::Read(msg, Rights(), &pad);
    if (status != sm::kStatus_Ok) continue;
    if (!m.m_relay.Receive(type, pad.m_value)) Warn("Exec_Tturn", "the input ring is full: a pad was dropped");
  }
  WiFiThrottle::SetGoal(m.m_relay.m_timeGoal);
  sm::NoFields over;
  if (Take(sm::kType_TurnOver, &over) || !PipPresent()) EndFollowing();
}

void Update_Wait_Tturn() {
  Match& m = M();
  if (m.m_bGoTurn && !m.m_bHalt) return;
  m.m_bInTurn = false;
  m.m_relay.m_bEnabled = false;
  Go(kState_Init_Snaps);
}

// ---- End ---------------------------------------------------------------------

void Update_Init_Reset() {
  if (!P().EndSession(false)) return;
  M().m_stall.Clear();
  M().m_bInPlay = false;
  Go(kState_Wait_Reset);
}

void Update_Wait_Reset() {}

using StateFn = void (*)();
const StateFn c_states[kState_Count] = {
    Update_Idle,           Update_Init_Gdata,     Update_Send_Gdata,     Update_Null_Gdata,     Update_Recv_Gdata,
    Update_Init_Pdata_1,   Update_Init_Pdata_2,   Update_Send_Pdata,     Update_Recv_Pdata,     Update_Done_Pdata,
    Update_Init_Xdata,     Update_Send_Xdata,     Update_Null_Xdata,     Update_Recv_Xdata,     Update_Done_Xdata,
    Update_Init_Gs_Stats1, Update_Save_Gs_Stats1, Update_Init_Ag_Stats1, Update_Send_Ag_Stats1, Update_Wait_Ag_Stats1,
    Update_Recv_Ag_Stats1, Update_Init_Round,     Update_Wait_Round,     Update_Null_Round,     Update_Done_Round,
    Update_Init_Snaps,     Update_Kick_Snaps,     Update_Wait_Snaps,     Update_Init_Lcrcs,     Update_Wait_Lcrcs,
    Update_Send_Ldata,     Update_Null_Ldata,     Update_Recv_Ldata,     Update_Init_Scrcs,     Update_Wait_Scrcs,
    Update_Send_Sdata,     Update_Null_Sdata,     Update_Recv_Sdata,     Update_Init_Restore,   Update_Wait_Restore,
    Update_Wait_Turn,      Update_Kick_Lturn,     Update_Exec_Lturn,     Update_Null_Lturn,     Update_Wait_Lturn,
    Update_Kick_Tturn,     Update_Exec_Tturn,     Update_Wait_Tturn,     Update_Init_Gs_Stats2, Update_Save_Gs_Stats2,
    Update_Final_Decision, Update_Init_Ag_Stats2, Update_Send_Ag_Stats2, Update_Wait_Ag_Stats2, Update_Init_Ic_Stats,
    Update_Send_Ic_Stats,  Update_Wait_Ic_Stats,  Update_Init_Awards,    Update_Kick_Awards,    Update_Wait_Awards,
    Update_Init_Hc_Stat,   Update_Init_Md_Stat,   Update_Init_Vf_Stat,   Update_Wait_Mb_Stat,   Update_Init_Reset,
    Update_Wait_Reset,
};

}  // namespace

void Bind(Match* pMatch, WiFiGamePort* pPort) {
  g_pMatch = pMatch ? pMatch : &g_match;
  if (pPort) g_pMatch->m_pPort = pPort;
}

Match& Current() { return M(); }

void Reset(eMode mode) {
  Match& m = M();
  m.m_stall.Clear();
  HideStall();
  PopDown();
  m.m_mode = mode;
  WiFiThrottle::Reset(2000);
  if (m.m_pPort) m.m_pPort->SetPauseMode(1);
  if (mode == kMode_Unranked) {
    m.m_peers.Clear(true);
  } else {
    m.m_peers.Clear(false);
    m.m_hostId = 0;
    m.m_pipId = 0;
  }
  FreeBuffer();
  m.m_checksBefore = m.m_checks;
  std::memset(m.m_heldIds, 0, sizeof m.m_heldIds);
  m.m_bFailNoHost = m.m_bGoPlay = m.m_bInPlay = false;
  m.m_bGoRound = m.m_bInRound = m.m_bGoTurn = m.m_bInTurn = m.m_bHalt = false;
  m.m_stall.m_locks = 0;
  m.m_relay.Clear();
  m.m_relay.m_bEnabled = false;
  m.m_timeCurr = 0;
  m.m_bLandDone = false;
  m.m_hardCases = HardCases();
  m.m_statMode = 0;
  m.m_result = 0;
  std::memset(m.m_bets, 0, sizeof m.m_bets);
  std::memset(m.m_pots, 0, sizeof m.m_pots);
  std::memset(m.m_awards, 0, sizeof m.m_awards);
  m.m_awardsCount = 0;
  std::memset(m.m_wagerIds, 0, sizeof m.m_wagerIds);
  if (m.m_pPort) m.m_pPort->KillStats();
  if (mode == kMode_Unranked || mode == kMode_Offline) {
    FreeLand();
    // The rope-race landscape fixed for the last match does not carry over.
    g_uRopeRaceFannyLevel = LandscapeScreenWrapper::kNoRace;
  }
  if (mode == kMode_Offline && m.m_pPort) m.m_pPort->EndSession(true);
  m.m_state = kState_Idle;
}

void Update() {
  // The test harness's role, when the environment names a driver file.
  if (g_pMatch == &g_match) g_MatchDriver->Tick();
  Match& m = M();
  if (m.m_mode == kMode_Offline || !m.m_pPort) return;
  if (!P().IsOnline()) return Reset(kMode_Offline);
  WiFiThrottle::Update();
  uint64_t ids[PeerTable::kMaxPeers + 1];
  bool local[PeerTable::kMaxPeers + 1];
  const uint32_t members = P().GetMembers(ids, local, PeerTable::kMaxPeers + 1);
  if (!m.m_peers.Follow(ids, local, std::min<uint32_t>(members, PeerTable::kMaxPeers + 1), &m.m_hostId))
    return Fail("more peers than a match holds");
  FollowProgress(P().GetSystemTime());
  if (m.m_stall.m_locks == 0 && m.m_bFailNoHost && m.m_hostId == 0) {
    Warn("Update", "the host has left");
    if (m.m_bInPlay) P().ShowError(kNotAvailable);
    return Reset(kMode_Offline);
  }
  c_states[m.m_state]();
  // The state may have reset the machine.
  if (m.m_mode != kMode_Offline) PumpStall();
  if (g_pMatch == &g_match) g_MatchDriver->Step(m);
}

void EnterPlay() {
  Match& m = M();
  if (m.m_bGoPlay || !m.m_pPort) return;
  const uint64_t id = LocalId();
  if (id == 0) return;
  P().Send(sm::Write(sm::kType_StartPlay, sm::IdOnly{id}));
  m.m_bGoPlay = true;
}

void LeavePlay() {
  Match& m = M();
  m.m_bGoTurn = m.m_bGoRound = m.m_bInRound = m.m_bGoPlay = false;
}

void EnterRound() { M().m_bGoRound = true; }

void LeaveRound() {
  Match& m = M();
  m.m_bGoTurn = m.m_bGoRound = m.m_bInRound = false;
  // The round's end is checked as a turn's start is: the game halts until
  // the check's restore. Every peer then takes its snapshot at the step
  // the round ended, however many updates its machine takes to reach the
  // check (the graphic updates between logic steps follow the frames), and
  // nothing in the game changes between the snapshot and its restore.
  if (m.m_bInPlay) {
    m.m_bHalt = true;
    WiFiThrottle::SetMode(WiFiThrottle::kMode_Halt);
  }
}

void EnterTurn() {
  Match& m = M();
  if (m.m_bGoTurn) return;
  if (m.m_bInPlay) {
    m.m_bHalt = true;
    WiFiThrottle::SetMode(WiFiThrottle::kMode_Halt);
  }
  m.m_bGoTurn = true;
}

void LeaveTurn() { M().m_bGoTurn = false; }

void SetInput(const VPadStatus* pPad) {
  if (pPad) M().m_relay.SetInput(*pPad);
}

bool GetInput(VPadStatus* pPad) {
  if (!M().m_pPort) return false;
  return M().m_relay.GetInput(P().GetGameClock(), pPad);
}

void EnterLock() { M().m_stall.EnterLock(); }
void LeaveLock() { M().m_stall.LeaveLock(); }
bool IsActive() { return M().m_mode != kMode_Offline; }
eMode GetMode() { return M().m_mode; }
bool IsInPlay() { return M().m_bInPlay; }
bool IsInRound() { return M().m_bInRound; }
bool IsInTurn() { return M().m_bInTurn; }
bool AmWeHost() { return M().m_peers.AmWeHost(M().m_hostId); }

bool TeamOkay(uint32_t gameSlot) { return M().m_mode == kMode_Offline || M().m_peers.HasGameSlot(gameSlot); }

void SetLandData(const void* pData, uint32_t size) {
  FreeLand();
  if (size == 0) return;
  M().m_pLandData = (uint8_t*)zyMemAlloc(size, nullptr);
  if (!M().m_pLandData) return;
  if (pData) std::memcpy(M().m_pLandData, pData, size);
  M().m_landSize = M().m_landCapacity = size;
}

bool GetLandData(const uint8_t** ppData, uint32_t* pSize) {
  if (!M().m_bLandDone) return false;
  if (ppData) *ppData = M().m_pLandData;
  if (pSize) *pSize = M().m_landSize;
  return true;
}

const char* GetStateName(uint32_t state) { return state < kState_Count ? c_stateNames[state] : "Unknown"; }
const char* GetCurrentStateName() { return GetStateName(M().m_state); }

bool HeadsFor(eState waiting, uint32_t checks, const ILobbyService::Beat& beat) {
  if (beat.m_state >= kState_Count) return false;
  const eState state = (eState)beat.m_state;
  // The hand-out's states follow one another in the order of the match:
  // a peer heads for its data while it is at or before the state that
  // sends it.
  switch (waiting) {
    case kState_Recv_Gdata:
      return state <= kState_Send_Gdata;
    case kState_Recv_Pdata:
      return state <= kState_Send_Pdata;
    case kState_Recv_Xdata:
      return state <= kState_Send_Xdata;
    case kState_Recv_Ag_Stats1:
      return state <= kState_Wait_Ag_Stats1;
    default:
      break;
  }
  if (waiting < kState_Init_Round || waiting > kState_Wait_Tturn) return false;
  // The rounds and turns: a peer a check behind has its summary of this
  // one still to send; one that has judged as many checks has it too
  // until it waits with its summary sent, or has left the rounds for the
  // game's end; one a check ahead has sent it.
  if (beat.m_checks != checks) return beat.m_checks < checks;
  return state <= kState_Wait_Tturn && state != kState_Wait_Snaps;
}

}  // namespace WiFiGame
