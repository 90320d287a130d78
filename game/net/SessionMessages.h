// SessionMessages: the one list of the session messages that the lobbies,
// the landscape set-up and the networked match exchange: their type numbers,
// their field layouts, a writer and a checked reader for each layout.
//
// A message is one type byte and its fields in order (8-, 32- and 64-bit
// values little-endian, a byte block as a 32-bit length and the bytes). A
// reader trusts nothing it receives: the message must be one of the layout's
// types, exactly as long as the layout says (a block no longer than its
// limit), and sent by a member with the right to send it; otherwise the
// reader answers a negative status, writes a log line and leaves its output
// cleared. Every number is also held to the range an honest peer sends
// (wagers, ratings, completion rates, alliances, team sizes, sides and the
// snapshot part sizes a summary names); one outside it refuses the message
// as a malformed one is. Rights are judged by the member that the session recorded as the
// sender, never by an identifier inside the message:
// - 135 only from the member that started the lobby (in ad-hoc mode the
//   membership's host), and its identifier must be the sender;
// - 136 to 140, 143 to 145 and 171 to 174 only from the match's host;
// - 141, 142, 146, 147, 150 and 163: the identifier field must be the sender;
// - 153 to 156 only from the peer whose input is replayed, and 148, 149, 151
//   and 152 only from the repair's source (both the match's "pip" peer),
//   whose identifier the id field of 148 to 152 must also carry.
// The lobby hand-shake (128 to 134, 158 to 162, 170) is checked for length;
// the lobby screens judge its rows.
#pragma once

#include <cstdint>

#include "net/hMessage.h"

namespace SessionMessages {

enum eType : uint8_t {
  kType_NewPlayer = 128,
  kType_ReadyAsk = 129,
  kType_ReadyRefused = 130,
  kType_ReadyAccepted = 131,
  kType_ReadyWithdraw = 132,
  kType_ReadyWithdrawn = 133,
  kType_ReadyClearAll = 134,
  kType_StartPlay = 135,
  kType_GameDataChunk = 136,
  kType_GameDataEnd = 137,
  kType_LandSize = 138,
  kType_LandChunk = 139,
  kType_LandEnd = 140,
  kType_TeamChunk = 141,
  kType_TeamEnd = 142,
  kType_LandSeed = 143,
  kType_RopeRace = 144,
  kType_RoundStart = 145,
  kType_Summary = 146,
  kType_LandCrcs = 147,
  kType_LandHunk = 148,
  kType_LandHunkEnd = 149,
  kType_TaskCrcs = 150,
  kType_TaskHunk = 151,
  kType_TaskHunkEnd = 152,
  kType_TurnStart = 153,
  kType_TurnStep = 154,
  kType_TurnPad = 155,
  kType_TurnOver = 156,
  kType_Roster = 158,
  kType_Affiliation = 161,
  kType_Rating = 162,
  kType_Wagers = 163,
  kType_Voice = 169,
  kType_GameSetup = 170,
  kType_CustomLandSize = 171,
  kType_CustomLandChunk = 172,
  kType_CustomLandEnd = 173,
  kType_CustomLandStart = 174,
};

// Reader status: 0, or why a message was refused.
enum eStatus : int32_t {
  kStatus_Ok = 0,
  // The message is not of a type of the layout asked for (or no message).
  kStatus_WrongType = -1,
  // Shorter or longer than the layout, or a block past its limit.
  kStatus_BadLength = -2,
  // The sender has no right to send it, or names someone else.
  kStatus_NotAllowed = -3,
  // A size announced beyond what the receiver may allocate.
  kStatus_TooLarge = -4,
  // A value outside the range an honest sender can send.
  kStatus_OutOfRange = -5,
};

// Fixed limits.
static constexpr uint32_t kChunk_Limit = 1024;       // data hand-out chunks and repair hunks
static constexpr uint32_t kGameSetup_Limit = 6144;   // message 170
static constexpr uint32_t kCrcTable_Limit = 8192;    // one exchange buffer of hunk CRC-32s
static constexpr uint32_t kLandData_Limit = 512000;  // the largest landscape blob
static constexpr uint32_t kRandState_Size = 20;
static constexpr uint32_t kRosterRows = 4;
// The largest snapshot part the turn-end repair can exchange: one hunk
// CRC-32 per 1024 bytes in a table of at most kCrcTable_Limit bytes.
static constexpr uint32_t kPart_Limit = kCrcTable_Limit / 4 * kChunk_Limit;
// What an honest peer sends: a wager is a tenth of its points, at least 1
// and at most 1,000,000 (163); its rating the same stake or 0 and its
// completion rate a percentage (162); alliances 0 to 3 and teams of at
// most 4 creatures (158; a row just emptied holds 0); the sides 1 and 2
// (161).
static constexpr uint64_t kWager_Min = 1;
static constexpr uint64_t kWager_Max = 1000000;
static constexpr uint64_t kRating_Max = 1000000;
static constexpr uint8_t kCompletion_Max = 100;
static constexpr uint8_t kAlliance_Max = 3;
static constexpr uint8_t kCreatures_Max = 4;
static constexpr uint8_t kAffiliation_Min = 1;
static constexpr uint8_t kAffiliation_Max = 2;
// A summary's length on the wire: type, id, six u32 values, a 20-byte block.
static constexpr uint32_t kSummary_WireSize = 1 + 8 + 6 * 4 + 4 + kRandState_Size;

// Who may send what, as this peer knows it now (0: nobody yet).
struct Rights {
  uint64_t m_starter = 0;  // the lobby's starter
  uint64_t m_host = 0;     // the match's host
  uint64_t m_pip = 0;      // the turn's lead or the repair's source
};

// 128, 133, 134, 135, 142, 149, 152: one identifier.
struct IdOnly {
  uint64_t m_id = 0;
  bool operator==(const IdOnly&) const = default;
};
// 137, 140, 145, 154, 156, 173, 174: no fields.
struct NoFields {
  bool operator==(const NoFields&) const = default;
};
// 129 to 132: id, token; 129 may add one u32 per table slot of the sender
// (at most four), 132 may carry the id alone.
struct Ready {
  uint64_t m_id = 0;
  bool m_bHasToken = false;
  uint32_t m_token = 0;
  uint32_t m_slotCount = 0;
  uint32_t m_slots[4] = {};
  bool operator==(const Ready&) const = default;
};
// 136, 139, 172 (no id) and 141, 148, 151 (id first): a block of at most
// 1024 bytes.
struct Chunk {
  uint64_t m_id = 0;
  uint32_t m_length = 0;
  uint8_t m_bytes[kChunk_Limit] = {};
  bool operator==(const Chunk&) const = default;
};
// 138, 171: the size of the landscape data to come.
struct DataSize {
  uint32_t m_size = 0;
  bool operator==(const DataSize&) const = default;
};
// 143.
struct LandSeed {
  uint32_t m_seed = 0;
  uint8_t m_theme = 0;
  uint8_t m_gameType = 0;
  uint8_t m_landscapeType = 0;
  uint8_t m_objectCount = 0;
  bool operator==(const LandSeed&) const = default;
};
// 144.
struct RopeRace {
  uint8_t m_level = 0;
  uint8_t m_theme = 0;
  bool operator==(const RopeRace&) const = default;
};
// 146: a turn-end summary of one peer's snapshot.
struct Summary {
  uint64_t m_id = 0;
  uint32_t m_leadTurns = 0;
  uint32_t m_clock = 0;
  uint32_t m_landSize = 0;
  uint32_t m_landCrc = 0;
  uint32_t m_taskSize = 0;
  uint32_t m_taskCrc = 0;
  uint8_t m_randState[kRandState_Size] = {};
  bool operator==(const Summary&) const = default;
};
// 147, 150: one CRC-32 per 1024-byte hunk of a snapshot part.
struct CrcTable {
  uint64_t m_id = 0;
  uint32_t m_count = 0;
  uint32_t m_crcs[kCrcTable_Limit / 4] = {};
  bool operator==(const CrcTable&) const = default;
};
// 153 (the game clock of the turn's start), 155 (the lead's first pad word).
struct Word {
  uint32_t m_value = 0;
  bool operator==(const Word&) const = default;
};
// 158: the host's four table rows.
struct Roster {
  struct Row {
    uint64_t m_id = ~0ull;  // all ones: an empty row
    uint8_t m_alliance = 0;
    uint8_t m_creatures = 4;
    bool operator==(const Row&) const = default;
  };
  Row m_rows[kRosterRows];
  bool operator==(const Roster&) const = default;
};
// 161: one {id, affiliation} per table row of the sender (one to four).
struct Affiliations {
  struct Row {
    uint64_t m_id = 0;
    uint8_t m_affiliation = 0;
    bool operator==(const Row&) const = default;
  };
  uint32_t m_count = 0;
  Row m_rows[kRosterRows];
  bool operator==(const Affiliations&) const = default;
};
// 162.
struct Rating {
  uint64_t m_id = 0;
  uint8_t m_completion = 0;
  uint64_t m_rating = 0;
  uint32_t m_token = 0;
  bool operator==(const Rating&) const = default;
};
// 163: the sender's four wagers (weekly, monthly, annually, permanent).
struct Wagers {
  uint64_t m_id = 0;
  uint64_t m_wagers[4] = {};
  bool operator==(const Wagers&) const = default;
};
// 170: the common game data.
struct GameSetup {
  uint32_t m_length = 0;
  uint8_t m_bytes[kGameSetup_Limit] = {};
  bool operator==(const GameSetup&) const = default;
};

// The readers: the message's read position must be just past its type
// byte. A refused message leaves *pOut as a default-made record.
eStatus Read(net::hMessage& message, const Rights& rights, IdOnly* pOut);
eStatus Read(net::hMessage& message, const Rights& rights, NoFields* pOut);
eStatus Read(net::hMessage& message, const Rights& rights, Ready* pOut);
eStatus Read(net::hMessage& message, const Rights& rights, Chunk* pOut);
eStatus Read(net::hMessage& message, const Rights& rights, DataSize* pOut);
eStatus Read(net::hMessage& message, const Rights& rights, LandSeed* pOut);
eStatus Read(net::hMessage& message, const Rights& rights, RopeRace* pOut);
eStatus Read(net::hMessage& message, const Rights& rights, Summary* pOut);
eStatus Read(net::hMessage& message, const Rights& rights, CrcTable* pOut);
eStatus Read(net::hMessage& message, const Rights& rights, Word* pOut);
eStatus Read(net::hMessage& message, const Rights& rights, Roster* pOut);
eStatus Read(net::hMessage& message, const Rights& rights, Affiliations* pOut);
eStatus Read(net::hMessage& message, const Rights& rights, Rating* pOut);
eStatus Read(net::hMessage& message, const Rights& rights, Wagers* pOut);
eStatus Read(net::hMessage& message, const Rights& rights, GameSetup* pOut);

// The writers: a new message of the type with the record's fields; an empty
// handle when the type does not have the record's layout (or no memory is
// left). Blocks longer than their limit are cut to it.
net::hMessage Write(uint8_t type, const IdOnly& in);
net::hMessage Write(uint8_t type, const NoFields& in);
net::hMessage Write(uint8_t type, const Ready& in);
net::hMessage Write(uint8_t type, const Chunk& in);
net::hMessage Write(uint8_t type, const DataSize& in);
net::hMessage Write(uint8_t type, const LandSeed& in);
net::hMessage Write(uint8_t type, const RopeRace& in);
net::hMessage Write(uint8_t type, const Summary& in);
net::hMessage Write(uint8_t type, const CrcTable& in);
net::hMessage Write(uint8_t type, const Word& in);
net::hMessage Write(uint8_t type, const Roster& in);
net::hMessage Write(uint8_t type, const Affiliations& in);
net::hMessage Write(uint8_t type, const Rating& in);
net::hMessage Write(uint8_t type, const Wagers& in);
net::hMessage Write(uint8_t type, const GameSetup& in);

}  // namespace SessionMessages
