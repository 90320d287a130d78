// WiFiGame's match machine: the one state machine that takes the peers of a
// networked match from the lobby through play, every round and turn (the
// lead's relayed input, the turn-end check and its repair), to the match's
// outcome and statistics, over a port (WiFiGamePort) that stands for the
// session. The running game has one match over the session; tests bind
// their own. Its pieces, which work on values passed in, are in WiFiGame.h.
#pragma once

#include <cstdint>

#include "match/WiFiGame.h"

class WiFiGamePort;
struct VPadStatus;

namespace WiFiGame {

enum eMode : uint32_t {
  kMode_Lobby = 0,      // a lobby's or the ad-hoc front end's match
  kMode_AllGamers = 1,  // its outcome moves the all-gamers points
  kMode_InterClan = 2,
  kMode_IntraClan = 3,
  kMode_Unranked = 4,  // peers stay known between matches
  kMode_Offline = 5,   // nothing runs
};

enum eState : uint32_t {
#define WIFI_STATE(name) kState_##name,
#include "match/WiFiGameStates.inc"
#undef WIFI_STATE
  kState_Count
};

// Everything one machine keeps. The running game has one; tests may bind
// several in turn, each over its own port.
struct Match {
  WiFiGamePort* m_pPort = nullptr;
  eMode m_mode = kMode_Offline;
  eState m_state = kState_Idle;
  PeerTable m_peers;
  uint64_t m_hostId = 0;
  uint64_t m_pipId = 0;
  bool m_bGoPlay = false;
  bool m_bInPlay = false;
  bool m_bGoRound = false;
  bool m_bInRound = false;
  bool m_bGoTurn = false;
  bool m_bInTurn = false;
  bool m_bHalt = false;
  bool m_bFailNoHost = false;
  Stall m_stall;
  // This machine's progress as told to the other peers in its beat: a
  // count that grows with every step of its game clock (so while it plays,
  // replays, loads or shows a hole's introduction, not while it is halted
  // or paused), and the clock it last saw; the system-clock time of the
  // last update.
  uint32_t m_moves = 0;
  uint32_t m_movesClock = 0;
  uint32_t m_lastUpdate = 0;
  // The stall display is up; the wait pop-up is up, with its text.
  bool m_bStallShown = false;
  bool m_bPopup = false;
  const char* m_pPopupKey = nullptr;
  int32_t m_popupProgress = -1;
  // The exchange buffer: data hand-out, hunk map; the relay has its own ring.
  uint8_t* m_pBuff = nullptr;
  uint32_t m_tail = 0;
  uint32_t m_head = 0;
  uint32_t m_time = 0;
  ChunkSender m_sender;
  ChunkReceiver m_receiver;
  uint8_t* m_pLandData = nullptr;
  uint32_t m_landSize = 0;
  uint32_t m_landCapacity = 0;
  bool m_bLandDone = false;
  uint32_t m_progress = 0;
  uint32_t m_robin = 0;
  uint32_t m_lturn = 0;
  uint32_t m_timeCurr = 0;
  Relay m_relay;
  DataSnapshot m_snap;
  uint32_t m_restoreTag = 1;
  HardCases m_hardCases;
  // The part being repaired: its hunk count.
  uint32_t m_hunks = 0;
  // Summaries and tables collected in a check, by sender (0: free slot).
  uint64_t m_summaryIds[PeerTable::kMaxPeers] = {};
  SessionMessages::Summary m_summaries[PeerTable::kMaxPeers];
  // A summary of a peer that is already a check ahead (it arrived while
  // its summary of this check was still waiting here): kept for the next.
  uint64_t m_heldIds[PeerTable::kMaxPeers] = {};
  SessionMessages::Summary m_held[PeerTable::kMaxPeers];
  uint64_t m_tableIds[PeerTable::kMaxPeers] = {};
  SessionMessages::CrcTable m_tables[PeerTable::kMaxPeers];
  // What the last check found (for traces); the checks judged, and how
  // many of them before this match (its beats tell the checks of this
  // match).
  Verdict m_lastVerdict;
  SessionMessages::Summary m_lastOwn;
  uint32_t m_checks = 0;
  uint32_t m_checksBefore = 0;
  uint32_t m_hunksTaken = 0;
  // Statistics: the values kept between matches (null: WiFiStats's), the
  // period being posted, this peer's wagers, the pots, the result, the
  // award boards and the next one to examine.
  StatsBook m_book;
  int32_t m_statMode = 0;
  int64_t m_bets[4] = {};
  int64_t m_pots[4] = {};
  int32_t m_result = 0;
  uint64_t m_awards[24] = {};
  uint32_t m_awardsCount = 0;
  // Wagers received, by sender (0: free slot).
  uint64_t m_wagerIds[PeerTable::kMaxPeers] = {};
  uint64_t m_wagers[PeerTable::kMaxPeers][4] = {};
};

// Binds the machine the entry points act on (null: the game's own) and the
// port it uses (null: keeps the one bound).
void Bind(Match* pMatch, WiFiGamePort* pPort = nullptr);
Match& Current();

void Reset(eMode mode);
void Update();
void EnterPlay();
void LeavePlay();
void EnterRound();
void LeaveRound();
void EnterTurn();
void LeaveTurn();
void SetInput(const VPadStatus* pPad);
bool GetInput(VPadStatus* pPad);
void EnterLock();
void LeaveLock();
bool IsActive();
eMode GetMode();
bool IsInPlay();
bool IsInRound();
bool IsInTurn();
bool AmWeHost();
bool TeamOkay(uint32_t gameSlot);
void SetLandData(const void* pData, uint32_t size);
bool GetLandData(const uint8_t** ppData, uint32_t* pSize);
const char* GetStateName(uint32_t state);
const char* GetCurrentStateName();

// Whether a peer whose beat shows its match state and the turn-end checks
// it has judged in this match still heads for what a machine in the state
// `waiting`, with `checks` judged in this match, waits for from it: the
// data of a hand-out it has yet to send, or its summary of the next check.
// A peer past that point (its data sent, or on its way) or in a state of
// no match makes no progress toward the wait, however its game steps.
bool HeadsFor(eState waiting, uint32_t checks, const ILobbyService::Beat& beat);

}  // namespace WiFiGame
