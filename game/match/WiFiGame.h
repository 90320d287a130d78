// WiFiGame: keeps the peers of a networked match in lockstep. These are its
// player data archives, its input relay (the lead's pad record and the follower's ring of relayed
// pads), its turn-end check (the summary of a whole-game snapshot, the choice of the
// peer whose snapshot the others take when they differ, the map of 1024-byte
// hunks to repair and the writing of repaired hunks) and the all-gamers
// wager with its pots. Everything here works on values passed in, so that
// every peer derives the same answers from the same messages; the match
// machine that runs them is in WiFiGameMachine.h.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "net/SessionMessages.h"
#include "steamservice/api/ILobbyService.h"
#include "tasks/DataSnapshot.h"

class TeamData;
struct VPadStatus;

namespace WiFiGame {

// The repair moves snapshot parts in hunks of this length.
static constexpr uint32_t kHunk = 1024;
// The exchange buffer that holds a hunk map or a hunk CRC table.
static constexpr uint32_t kExchangeBuffer = 8192;

// ---- Progress beats ----------------------------------------------------------

// Follows one peer's progress beats for the stall (Stall::Moved): a beat
// counts as progress at most once every kEvery ms of this machine's clock,
// when the peer's step count has grown since the last beat looked at, by
// no more than a game running at full speed could have stepped meanwhile,
// and when the match the beat shows heads for what this machine waits
// for from that peer. A count that did not move counts not; one that
// moved too far (or back) counts not either and is taken as the new base.
struct BeatTrack {
  static constexpr uint32_t kEvery = 1000;
  // A game's count grows by one a 16 ms logic step, three steps a frame
  // while a follower catches up; a quarter of the milliseconds passed
  // leaves room for more, and the slack for beats that arrive bunched
  // after a delay.
  static constexpr uint32_t kSlackMs = 2000;
  enum eVerdict {
    kVerdict_None,       // no beat, or not looked at yet
    kVerdict_Base,       // the first count: the base to measure from
    kVerdict_Still,      // the count has not moved
    kVerdict_TooFar,     // it moved more than a game can, or back
    kVerdict_Elsewhere,  // it moved, in a match that does not head for the wait
    kVerdict_Moved,      // progress toward what is awaited
  };

  uint32_t m_steps = 0;  // the count last looked at (0: none yet)
  uint32_t m_at = 0;     // this machine's clock then

  // The most a count may grow in the milliseconds.
  static uint32_t MostSteps(uint32_t elapsedMs);
  // Looks at the peer's latest beat at the time; bHeading: its match heads
  // for what this machine waits for from it.
  eVerdict Take(const ILobbyService::Beat& beat, bool bHeading, uint32_t now);
};

// ---- Peer table -------------------------------------------------------------

// One peer of the match.
struct Peer {
  static constexpr uint32_t kMaxQueued = 16;
  static constexpr uint32_t kNoGameSlot = 0xFFFFFFFFu;

  uint64_t m_id = 0;
  bool m_bLocal = false;
  // Messages kept for the peer: player data chunks, or in slot 0 its latest
  // summary or table while a check runs.
  uint32_t m_queued = 0;
  net::hMessage m_queue[kMaxQueued];
  ZymPtr<TeamData> m_team;
  uint32_t m_gameSlot = kNoGameSlot;
  // The lead-turn count this peer saw it reach: set when it starts leading
  // a turn here (and 1 for the host after the player data).
  uint32_t m_leadTurns = 0;
  // The peer's progress beats as followed here.
  BeatTrack m_beats;

  void EmptyQueue();
};

// The peers of the match, at most eight, in ascending identifier order
// after every Follow.
struct PeerTable {
  static constexpr uint32_t kMaxPeers = 8;

  Peer m_peers[kMaxPeers];
  uint32_t m_count = 0;

  // Brings the table in line with the members present (identifier, local
  // flag): a record whose member has gone is removed (the last record
  // moves into its place; a host that left clears *pHostId), a new member
  // gets a fresh record, then the records are sorted. False when a ninth
  // record would be needed: the match cannot go on.
  bool Follow(const uint64_t* pIds, const bool* pLocal, uint32_t members, uint64_t* pHostId);
  // The record's index, -1 for none.
  int32_t Find(uint64_t id) const;
  const Peer* Local() const;
  // True with no peers; otherwise whether the host's record is local, or,
  // when the host has left, the record with the lowest identifier.
  bool AmWeHost(uint64_t hostId) const;
  // Whether a peer still plays the game slot.
  bool HasGameSlot(uint32_t gameSlot) const;
  // Keeps a message for the peer it came from. False when that peer
  // already holds 16 (the match cannot go on); a message of no peer is
  // dropped with a log line (true).
  bool Queue(const net::hMessage& message);
  // A turn starts, the lead-turn counter having reached robin: the record
  // playing the game slot leads it, and its derived count becomes robin.
  // The record's index; -1 when no peer plays the slot (the turn is then
  // played out without input).
  int32_t NoteLead(uint32_t gameSlot, uint32_t robin);
  // The derived lead-turn counts in table order, for the source choice.
  void GetLeadTurns(uint32_t* pCounts) const;
  // Every record emptied; with bKeepPeers the identifiers, local flags and
  // game slots stay and only the queues and teams go.
  void Clear(bool bKeepPeers);
};

// ---- Chunked transfer -------------------------------------------------------

// Game data, player data, landscape data and repair hunks travel in chunks
// of at most 1024 bytes, one per 250 ms of the system clock per sender.
static constexpr uint32_t kChunkInterval = 250;

// The sending side over data it does not own.
struct ChunkSender {
  const uint8_t* m_pData = nullptr;
  uint32_t m_tail = 0;  // next byte to send
  uint32_t m_head = 0;  // end of the data
  uint32_t m_time = 0;  // no chunk before this system-clock time

  void Start(const uint8_t* pData, uint32_t size);
  // When the clock has reached the send time: true with the next chunk
  // (possibly empty, for empty data) and the send time 250 ms on.
  bool Next(uint32_t now, const uint8_t** ppChunk, uint32_t* pLength);
  bool IsDone() const { return m_tail >= m_head; }
};

// The receiving side: chunks appended behind each other into a buffer of
// fixed capacity; a chunk that would pass its end is cut, with a log line.
struct ChunkReceiver {
  uint8_t* m_pBuffer = nullptr;
  uint32_t m_capacity = 0;
  uint32_t m_size = 0;

  void Start(uint8_t* pBuffer, uint32_t capacity);
  // The bytes taken.
  uint32_t Append(const uint8_t* pChunk, uint32_t length);
};

// ---- Player data ------------------------------------------------------------

// Writes the team as a binary object archive into the buffer; the bytes
// written, or 0 when it cannot be written or does not fit.
uint32_t WriteTeam(TeamData* pTeam, uint8_t* pBuffer, uint32_t capacity);
// Reads a peer's team archive; null, with a log line, unless the archive
// reads whole and its root is a team.
ZymPtr<TeamData> ReadTeam(const uint8_t* pBytes, uint32_t size);

// ---- Input relay -----------------------------------------------------------

// What one logic step of a lead's turn relays, and what a follower replays:
// the lead keeps its previous and current pad (four words each; only the
// first and fifth words of a pad take part, and only the first travels),
// the follower a ring of 20-byte records {game-clock time, pad word, three
// zero words} in the exchange buffer.
struct Relay {
  static constexpr uint32_t kRecord = 20;
  // Records the ring holds before its write position meets its start.
  static constexpr uint32_t kRingRecords = 409;

  uint32_t m_prev[4] = {};
  uint32_t m_curr[4] = {};
  // Follower: the game-clock time up to which relayed input has arrived.
  uint32_t m_timeGoal = 0;
  // Follower: a turn is being replayed; GetInput answers only then.
  bool m_bEnabled = false;
  // The ring over the exchange buffer: write and read positions.
  uint8_t m_ring[kExchangeBuffer] = {};
  uint32_t m_head = 0;
  uint32_t m_tail = 0;

  // Clears both pads and empties the ring.
  void Clear();
  // Lead: the pad of this step (words 0 and 2 of the current pad).
  void SetInput(const VPadStatus& pad);
  // Lead, once per game-clock step: the message to relay, 154 when the pad
  // did not change and 155 with the current first word when it did; the
  // previous pad becomes the current one.
  net::hMessage LeadStep();
  // Follower: the turn starts at game-clock time t.
  void StartFollowing(uint32_t t);
  // Follower: a relayed 154 or 155 (already checked); each moves the goal
  // on by one step and a 155 queues its pad for that time. False when the
  // ring is full and the pad was dropped.
  bool Receive(uint8_t type, uint32_t padWord);
  // Follower: the relayed pad for the game clock's current value, into the
  // pad's first word; false when replay is off, nothing is queued, or the
  // oldest record is for another time.
  bool GetInput(uint32_t clock, VPadStatus* pPad);
  bool IsRingEmpty() const { return m_head == m_tail; }

 private:
  static uint32_t Advance(uint32_t position);
};

// ---- Turn-end check ---------------------------------------------------------

// The summary of this peer's processed snapshot for message 146.
SessionMessages::Summary Summarise(const DataSnapshot& snapshot, uint64_t id, uint32_t leadTurns);

// How two summaries differ: a bit per field (0: in step).
enum eDiff : uint32_t {
  kDiff_Clock = 1,
  kDiff_LandSize = 2,
  kDiff_LandCrc = 4,
  kDiff_TaskSize = 8,
  kDiff_TaskCrc = 16,
  kDiff_RandState = 32,
  kDiff_Land = kDiff_LandSize | kDiff_LandCrc,
};
uint32_t Compare(const SessionMessages::Summary& own, const SessionMessages::Summary& other);

// The source of a repair among the peer records in table order (ascending
// identifier), given the lead-turn count this peer derived for each from
// the turns it saw it lead (never the count a peer claims for itself): the
// first record with the highest count; -1 when every count is 0.
int32_t ChooseSource(const uint32_t* pLeadTurns, uint32_t count);

// What the summaries of all peers (own included, in table order) decide.
struct Verdict {
  bool m_bInStep = true;
  // Some peer's landscape differs: the restore repaints the whole landscape.
  bool m_bLandDiffers = false;
  // Out of step: the source's record (-1: none, the match cannot go on)
  // and the part sizes every peer takes before building its tables.
  int32_t m_source = -1;
  uint32_t m_landSize = 0;
  uint32_t m_taskSize = 0;
};
// Compares every summary with the own one; out of step, the source is
// chosen from the derived lead-turn counts (ChooseSource).
Verdict Judge(const SessionMessages::Summary& own, const SessionMessages::Summary* pSummaries,
              const uint32_t* pLeadTurns, uint32_t count);

// Hunks a part of the size splits into.
uint32_t HunkCount(uint32_t partSize);
// The bytes of hunk i of a part of the size: min(1024, size - i x 1024),
// 0 past its end.
uint32_t HunkLength(uint32_t partSize, uint32_t i);

// Builds the map of hunks to repair in pMap (one byte per hunk, 255 to send,
// 0 not): the hunks in which any peer's table differs from the source's.
// Every table must hold exactly one CRC per hunk of the part, and the map
// must fit the exchange buffer; false (map unusable) otherwise.
bool MarkHunks(const SessionMessages::CrcTable& source, const SessionMessages::CrcTable* pTables, uint32_t tables,
               uint32_t partSize, uint8_t* pMap, uint32_t mapCapacity);
// The next marked hunk from *pTail on, walked once in ascending order: its
// mark is cleared and *pTail moves past it. -1 when none is left.
int32_t TakeMarkedHunk(uint8_t* pMap, uint32_t hunks, uint32_t* pTail);

// Writes a repaired hunk into the own landscape or task part at hunk i:
// min(block length, HunkLength) bytes, so that the last, shorter hunk is
// repaired too. False (nothing written) for a hunk past the part's end.
bool RepairLandHunk(DataSnapshot& snapshot, uint32_t i, const uint8_t* pBytes, uint32_t length);
bool RepairTaskHunk(DataSnapshot& snapshot, uint32_t i, const uint8_t* pBytes, uint32_t length);

// ---- Stalls and locks ------------------------------------------------------

// The stall timer: armed at a time plus 3000 ms, from which the stall
// display shows; 30000 ms past that the match is given up, unless a peer
// it waits for is still seen to make progress, and then at the latest
// kHeldAtMost past the display of the wait's start. Locks held by the
// front end hide the display and hold the time-out off.
struct Stall {
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  static constexpr uint32_t kShowAfter = 3000;
  static constexpr uint32_t kGiveUpAfter = 30000;
  // How long the progress of the peers waited for may hold a whole wait
  // past the display it would have had from its start: well above the
  // slowest honest wait (a busy machine loading its hole and playing its
  // introduction while the others wait for its first summary), so that no
  // peer keeps another waiting longer by its beats. Awaited data that
  // arrives moves the display and the 30 s time-out on, never this bound.
  static constexpr uint32_t kHeldAtMost = 90000;
  enum eState { kState_Hidden, kState_Shown, kState_GiveUp };

  // The display's text key, the dots' colour (bytes 0, 1, 2 least
  // significant first: red, green, blue) and, while statistics are posted,
  // the board whose name and the player's clan fill the text's
  // placeholders (-1: a plain text).
  static constexpr const char* kOtherPlayers = "WiFi.Wait.OtherPlayers";
  static constexpr const char* kStatsData1 = "WiFi.Wait.StatsData1";
  static constexpr const char* kStatsData2 = "WiFi.Wait.StatsData2";
  static constexpr uint32_t kWhite = 0xFFFFFFFFu;
  static constexpr uint32_t kMagenta = 0xFFFF00FFu;
  static constexpr uint32_t kBlue = 0xFFFF0000u;
  static constexpr uint32_t kGreen = 0xFF00FF00u;
  static constexpr uint32_t kYellow = 0xFF00FFFFu;
  static constexpr uint32_t kCyan = 0xFFFFFF00u;
  static constexpr uint32_t kDots = 8;

  // System-clock time from which the display shows; kNone: no timer.
  uint32_t m_stalled = kNone;
  // System-clock time at which the wait began (kNone: none): its state
  // armed the timer with its text, or data armed a timer not armed.
  uint32_t m_began = kNone;
  // System-clock time at which a peer the wait is for was last seen to
  // make progress toward it (kNone: not seen): a peer that still steps,
  // loads or shows its hole's introduction is slow, not gone, and is
  // waited for, up to kHeldAtMost.
  uint32_t m_moved = kNone;
  const char* m_pKey = kOtherPlayers;
  uint32_t m_colour = kWhite;
  int32_t m_board = -1;
  // Nesting count of front-end locks.
  int32_t m_locks = 0;

  bool IsArmed() const { return m_stalled != kNone; }
  // Arms (or re-arms) the timer: a state waiting in place, and every hunk
  // a repair moves, pushes the display and the time-out forward.
  void Arm(uint32_t now) {
    if (!IsArmed()) m_began = now;
    m_stalled = now + kShowAfter;
  }
  // Arms it with the text and colour of the state that waits: a new wait
  // begins.
  void Arm(uint32_t now, const char* pKey, uint32_t colour) {
    m_began = now;
    m_stalled = now + kShowAfter;
    Say(pKey, colour);
  }
  // Sets the text and colour only.
  void Say(const char* pKey, uint32_t colour) {
    m_pKey = pKey;
    m_colour = colour;
    m_board = -1;
  }
  // While a statistics board is posted: only the text changes, naming the
  // board and the player's clan.
  void StatStall(int32_t board) {
    m_pKey = kStatsData2;
    m_board = board;
  }
  void Clear() {
    m_stalled = kNone;
    m_began = kNone;
    m_moved = kNone;
  }
  // A peer the wait is for made progress at the time.
  void Moved(uint32_t now) { m_moved = now; }
  // Whether that progress is recent enough to hold the time-out off.
  bool IsHeld(uint32_t now) const { return m_moved != kNone && now - m_moved <= kGiveUpAfter; }
  // Time in which this machine itself did not run (a load that held its
  // frames, a machine too busy to run it) is nobody's silence: an armed
  // timer moves on by it.
  void Skip(uint32_t ms) {
    if (!IsArmed()) return;
    m_stalled += ms;
    m_began += ms;
  }
  // Hidden before the display's time or under a lock; given up once the
  // display has shown for kGiveUpAfter and no peer the wait is for has made
  // progress for as long, or the wait has lasted kShowAfter + kHeldAtMost
  // from its start, whatever the peers did; shown otherwise.
  eState Check(uint32_t now) const;
  // The alpha of dot k (0 to 7) at the time: a wave running across them.
  static uint8_t DotAlpha(uint32_t k, uint32_t now);

  // One dot of the display under a text of the width centred at (240,
  // 136): dot k sits at (240 + w / 2 - k x w / 7, 125), 8 x 8, in the
  // colour's red, green and blue with DotAlpha, so the dots run from the
  // text's right end to its left end.
  struct Dot {
    float m_x = 0.0f;
    float m_y = 0.0f;
    uint8_t m_rgba[4] = {};
  };
  static Dot LayoutDot(uint32_t k, float textWidth, uint32_t colour, uint32_t now);

  void EnterLock() { ++m_locks; }
  // A lock released more often than taken stays at 0, with a log line.
  void LeaveLock();
};

// ---- Turn accounting ------------------------------------------------------

// The enemy strength a team playing here took away in its turn, booked at
// the turn's end into the "hard cases" value with a weight that falls by a
// tenth per booked turn (2.0 at every round's start).
struct HardCases {
  int32_t m_teamIndex = -1;  // the team that led the turn here, -1 none
  uint32_t m_teamValue = 0;  // its enemies' strength at the turn's start
  float m_value = 0.0f;
  float m_scale = 2.0f;

  void StartRound();
  void StartTurn(int32_t team, uint32_t enemyStrength);
  // At the turn's end with the enemies' strength now; the loss booked (0
  // when this peer did not lead the turn or nothing was lost).
  uint32_t EndTurn(uint32_t enemyStrength);
};

// ---- All-gamers wager ------------------------------------------------------

// The wager taken from a period's points before a match: a tenth of them,
// limited to 1 to 1,000,000; the points left are at least 10.
int64_t TakeWager(int64_t* pPoints);
// The most points a period's board holds.
static constexpr int64_t kMaxPoints = 999999999;
// A period's points with its pot paid out: held to 0 to kMaxPoints both
// ways, whatever the points or the pot hold, without overflow.
int64_t PostedPoints(int64_t points, int64_t pot);
// A won match's pot shared among the winners of the allied group (rounded
// up; one winner when none is counted).
int64_t WinnersShare(int64_t pot, int64_t winners);
// A drawn match's pot shared among all game slots (0 without one).
int64_t DrawShare(int64_t pot, int64_t slots);

// ---- Statistics around the game ---------------------------------------------

// One record the match posts to a statistics board through the editor.
struct StatsPost {
  static constexpr uint32_t kMaxFields = 3;

  int64_t m_board = 0;  // board id
  // The standard record schema rather than the board's own.
  bool m_bStandard = false;
  // On the gamer of the local peer's player rather than the local gamer.
  bool m_bPlayersGamer = false;
  int64_t m_rating = 0;
  uint32_t m_fields = 0;
  const char* m_pNames[kMaxFields] = {};
  int64_t m_values[kMaxFields] = {};
  // The fields are written as signed 32-bit rather than 64-bit values.
  bool m_bNarrow = false;
  int32_t m_saveMode = 1;
  // Saved with the player's clan rather than with none.
  bool m_bClan = false;

  void Add(const char* pName, int64_t value) {
    if (m_fields >= kMaxFields) return;
    m_pNames[m_fields] = pName;
    m_values[m_fields++] = value;
  }
};

// The values the statistics keep between matches: the completion count
// and its ring of flags, and the all-gamers points per period. The running
// game's are those of WiFiStats.
struct StatsBook {
  uint64_t* m_pCompletionCount = nullptr;
  uint64_t* m_pCompletionFlags = nullptr;  // two words
  int64_t* m_pPoints = nullptr;            // four periods
};

// Sets or clears the completion flag of the game counted as count: slot
// count modulo 100, bit (slot modulo 50) of word 0 below 50, of word 1
// otherwise.
void SetCompletionFlag(uint64_t* pFlags, uint64_t count, bool bSet);

// What the end of a game looks like to this peer.
struct Outcome {
  bool m_bTeamLogic = false;
  // The highest game slot played here, -1 none.
  int32_t m_localSlot = -1;
  uint32_t m_slots = 0;
  uint32_t m_gameType = 0;
  // Allied groups still in the game.
  uint32_t m_liveGroups = 0;
  // The allied group of the winning team, -1 without a winner.
  int32_t m_winnerGroup = -1;
  // The local slot's allied group and the game slots in it.
  int32_t m_localGroup = -1;
  uint32_t m_localGroupSlots = 0;
};

// The match's result for this peer: 1 won, 0 drawn, -1 lost; the pots
// become the share paid out (a winner's share rounded up, a draw's split
// among all game slots, a loss's unchanged). False, with nothing changed,
// when no team logic or no local slot leaves nothing to decide.
bool Decide(const Outcome& outcome, int32_t* pResult, int64_t* pPots);

}  // namespace WiFiGame
