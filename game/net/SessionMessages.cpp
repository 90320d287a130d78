/*
 * Turns network messages into typed structures and back, using one table that gives each known
 * type its field layout and the rule on who may send it. A Read overload finds the type through
 * Layout, checks the length, reads the fields into a local, asks Allowed about the sender and, for
 * some layouts, checks values; only then does it report success. A failed check goes through
 * Refuse, which logs, resets the output and returns the status. The Write overloads start from the
 * same table in Begin and must set the fields in the order the matching Read takes them.
 */
#include "net/SessionMessages.h"

#include <algorithm>

#include "net/tRealm.h"
#include "net/tScope.h"

namespace SessionMessages {

namespace {

net::tRealm l_messagesRealm("SessionMessages");

// The shape of the fields behind the type. Several types may share one, so a Read or Write
// overload serves a layout, and the type tells its messages apart.
enum eLayout : uint8_t {
  kLayout_None,
  kLayout_IdOnly,
  kLayout_NoFields,
  kLayout_Ready,
  kLayout_Chunk,
  kLayout_IdChunk,
  kLayout_DataSize,
  kLayout_LandSeed,
  kLayout_RopeRace,
  kLayout_Summary,
  kLayout_CrcTable,
  kLayout_Word,
  kLayout_Roster,
  kLayout_Affiliations,
  kLayout_Rating,
  kLayout_Wagers,
  kLayout_GameSetup,
};

// Who may send a type. The identities compared against come from the caller's Rights, where 0
// means that nobody holds the role.
enum eRule : uint8_t {
  kRule_Any,         // judged by its receiver
  kRule_Starter,     // the lobby's starter, naming itself
  kRule_Host,        // the match's host
  kRule_IdIsSender,  // the id field is the sender
  kRule_Pip,         // the lead or source (and the id field, if any, is it)
};

struct Entry {
  uint8_t m_type;
  eLayout m_layout;
  eRule m_rule;
};

// One row per type. A type without a row can be neither read nor written, and a new type needs its
// row here before either works. Find takes the first match, so a second row for the same type
// would have no effect.
constexpr Entry kCatalogue[] = {
    {kType_NewPlayer, kLayout_IdOnly, kRule_Any},         {kType_ReadyAsk, kLayout_Ready, kRule_Any},
    {kType_ReadyRefused, kLayout_Ready, kRule_Any},       {kType_ReadyAccepted, kLayout_Ready, kRule_Any},
    {kType_ReadyWithdraw, kLayout_Ready, kRule_Any},      {kType_ReadyWithdrawn, kLayout_IdOnly, kRule_Any},
    {kType_ReadyClearAll, kLayout_IdOnly, kRule_Any},     {kType_StartPlay, kLayout_IdOnly, kRule_Starter},
    {kType_GameDataChunk, kLayout_Chunk, kRule_Host},     {kType_GameDataEnd, kLayout_NoFields, kRule_Host},
    {kType_LandSize, kLayout_DataSize, kRule_Host},       {kType_LandChunk, kLayout_Chunk, kRule_Host},
    {kType_LandEnd, kLayout_NoFields, kRule_Host},        {kType_TeamChunk, kLayout_IdChunk, kRule_IdIsSender},
    {kType_TeamEnd, kLayout_IdOnly, kRule_IdIsSender},    {kType_LandSeed, kLayout_LandSeed, kRule_Host},
    {kType_RopeRace, kLayout_RopeRace, kRule_Host},       {kType_RoundStart, kLayout_NoFields, kRule_Host},
    {kType_Summary, kLayout_Summary, kRule_IdIsSender},   {kType_LandCrcs, kLayout_CrcTable, kRule_IdIsSender},
    {kType_LandHunk, kLayout_IdChunk, kRule_Pip},         {kType_LandHunkEnd, kLayout_IdOnly, kRule_Pip},
    {kType_TaskCrcs, kLayout_CrcTable, kRule_IdIsSender}, {kType_TaskHunk, kLayout_IdChunk, kRule_Pip},
    {kType_TaskHunkEnd, kLayout_IdOnly, kRule_Pip},       {kType_TurnStart, kLayout_Word, kRule_Pip},
    {kType_TurnStep, kLayout_NoFields, kRule_Pip},        {kType_TurnPad, kLayout_Word, kRule_Pip},
    {kType_TurnOver, kLayout_NoFields, kRule_Pip},        {kType_Roster, kLayout_Roster, kRule_Any},
    {kType_Affiliation, kLayout_Affiliations, kRule_Any}, {kType_Rating, kLayout_Rating, kRule_Any},
    {kType_Wagers, kLayout_Wagers, kRule_IdIsSender},     {kType_GameSetup, kLayout_GameSetup, kRule_Any},
    {kType_CustomLandSize, kLayout_DataSize, kRule_Host}, {kType_CustomLandChunk, kLayout_Chunk, kRule_Host},
    {kType_CustomLandEnd, kLayout_NoFields, kRule_Host},  {kType_CustomLandStart, kLayout_NoFields, kRule_Host},
};

const Entry* Find(uint8_t type) {
  for (const Entry& e : kCatalogue)
    if (e.m_type == type) return &e;
  return nullptr;
}

const char* StatusText(eStatus status) {
  switch (status) {
    case kStatus_Ok:
      return "read";
    case kStatus_WrongType:
      return "not of the layout asked for";
    case kStatus_BadLength:
      return "of a length its layout does not have";
    case kStatus_NotAllowed:
      return "from a member without the right to send it";
    case kStatus_TooLarge:
      return "announcing more than may be allocated";
    case kStatus_OutOfRange:
      return "carrying a value no honest sender sends";
  }
  return "refused";
}

// Logs a refusal, clears the output and answers the status.
template <typename T>
eStatus Refuse(const net::hMessage& message, eStatus status, T* pOut) {
  net::tScope scope(nullptr, l_messagesRealm, "Read");
  // The count is taken at the time of refusal: a message refused for its sender has normally been
  // read to its end and logs 0 bytes left, while one refused for its type still shows its full
  // payload.
  scope.Warn("message of type %u (%u bytes left) from member %llx dropped: %s\n", message.GetType(),
             message.GetUnread(), (unsigned long long)message.GetSender(), StatusText(status));
  // Clears what the caller may still hold from an earlier message. A null pOut is tolerated only
  // here; the Read overloads that return fields write through it unchecked on success.
  if (pOut) *pOut = T();
  return status;
}

// The entry of the message's type when it has one of the layouts.
const Entry* Layout(const net::hMessage& message, eLayout a, eLayout b = kLayout_None) {
  if (!message.Get()) return nullptr;
  const Entry* pEntry = Find(message.GetType());
  // The default second layout, kLayout_None, appears in no row of the catalogue, so leaving it out
  // adds no match.
  if (!pEntry || (pEntry->m_layout != a && pEntry->m_layout != b)) return nullptr;
  return pEntry;
}

// Whether the sender may send it; bId says whether the layout names a peer.
bool Allowed(const Entry& entry, const Rights& rights, uint64_t sender, bool bId, uint64_t id) {
  switch (entry.m_rule) {
    case kRule_Any:
      return true;
    case kRule_Starter:
      // The test against 0 keeps a sender of 0 from matching a role that nobody holds. Where the
      // layout has an id, it must also name the sender, so the starter cannot send in another
      // peer's name.
      return rights.m_starter != 0 && sender == rights.m_starter && (!bId || id == sender);
    case kRule_Host:
      return rights.m_host != 0 && sender == rights.m_host;
    case kRule_IdIsSender:
      // Needs a layout with an id: with bId false this rule refuses every message, so a type
      // without an id field must not be given it.
      return sender != 0 && bId && id == sender;
    case kRule_Pip:
      return rights.m_pip != 0 && sender == rights.m_pip && (!bId || id == sender);
  }
  // Reached only by a rule value outside the enumeration, which is refused.
  return false;
}

uint64_t Get64(net::hMessage& m) {
  uint64_t v = 0;
  m.Get64(&v);
  return v;
}
uint32_t Get32(net::hMessage& m) {
  uint32_t v = 0;
  m.Get32(&v);
  return v;
}
uint8_t Get8(net::hMessage& m) {
  uint8_t v = 0;
  m.Get8(&v);
  return v;
}

// A block that must end the message: its length field must be what is left
// after it and at most limit. Answers false, reading nothing more, otherwise.
bool GetLastBlock(net::hMessage& m, uint8_t* pBytes, uint32_t limit, uint32_t* pLength) {
  const uint32_t unread = m.GetUnread();
  // Also keeps the subtraction below from wrapping round when fewer than 4 bytes are left.
  if (unread < 4) return false;
  const uint32_t length = Get32(m);
  // Both tests come before the first byte is stored, so pBytes needs room for limit bytes and no
  // more. With 14 bytes unread the length must be 10; a length of 9 would leave a stray byte and
  // is refused. An empty block, 4 unread and length 0, is accepted.
  if (length != unread - 4 || length > limit) return false;
  for (uint32_t i = 0; i < length; ++i) pBytes[i] = Get8(m);
  *pLength = length;
  return true;
}

// Answers a message that was never initialised when the type is unknown or has another layout, so
// a type cannot be sent with the wrong fields. Get() tells the two cases apart.
net::hMessage Begin(uint8_t type, eLayout a, eLayout b = kLayout_None) {
  const Entry* pEntry = Find(type);
  net::hMessage m;
  if (!pEntry || (pEntry->m_layout != a && pEntry->m_layout != b)) return m;
  m.Init(type);
  return m;
}

}  // namespace

// Shows the order the other overloads follow. The type and length are checked before anything is
// read, and the rights after it, because a rule may compare the id field with the sender. Reading
// uses up the message, so it can be read successfully only once.
eStatus Read(net::hMessage& message, const Rights& rights, IdOnly* pOut) {
  const Entry* pEntry = Layout(message, kLayout_IdOnly);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  if (message.GetUnread() != 8) return Refuse(message, kStatus_BadLength, pOut);
  IdOnly out;
  out.m_id = Get64(message);
  if (!Allowed(*pEntry, rights, message.GetSender(), true, out.m_id)) return Refuse(message, kStatus_NotAllowed, pOut);
  *pOut = out;
  return kStatus_Ok;
}

// The type alone is the content. On success pOut is not touched, as there is nothing to fill in.
eStatus Read(net::hMessage& message, const Rights& rights, NoFields* pOut) {
  const Entry* pEntry = Layout(message, kLayout_NoFields);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  if (message.GetUnread() != 0) return Refuse(message, kStatus_BadLength, pOut);
  if (!Allowed(*pEntry, rights, message.GetSender(), false, 0)) return Refuse(message, kStatus_NotAllowed, pOut);
  return kStatus_Ok;
}

eStatus Read(net::hMessage& message, const Rights& rights, Ready* pOut) {
  const Entry* pEntry = Layout(message, kLayout_Ready);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  const uint32_t unread = message.GetUnread();
  const uint8_t type = message.GetType();
  // The plain form is an 8-byte id and a 4-byte token. An ask may add up to four 4-byte slots, so
  // 20 bytes mean (20 - 12) / 4 = 2 slots, and 28 is the most. A withdrawal may also leave the
  // token out, which makes 8 bytes.
  bool bLengthOk = unread == 12;
  if (type == kType_ReadyAsk) bLengthOk = unread >= 12 && unread <= 12 + 4 * 4 && (unread - 12) % 4 == 0;
  if (type == kType_ReadyWithdraw) bLengthOk = unread == 12 || unread == 8;
  if (!bLengthOk) return Refuse(message, kStatus_BadLength, pOut);
  Ready out;
  out.m_id = Get64(message);
  // For the 8-byte withdrawal the token fields keep their defaults; m_bHasToken tells the caller
  // whether a token came.
  if (unread >= 12) {
    out.m_bHasToken = true;
    out.m_token = Get32(message);
  }
  if (unread > 12) {
    out.m_slotCount = (unread - 12) / 4;
    for (uint32_t i = 0; i < out.m_slotCount; ++i) out.m_slots[i] = Get32(message);
  }
  if (!Allowed(*pEntry, rights, message.GetSender(), true, out.m_id)) return Refuse(message, kStatus_NotAllowed, pOut);
  *pOut = out;
  return kStatus_Ok;
}

eStatus Read(net::hMessage& message, const Rights& rights, Chunk* pOut) {
  const Entry* pEntry = Layout(message, kLayout_Chunk, kLayout_IdChunk);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  // Serves both chunk layouts: with an id, 8 bytes precede the block, so 100 bytes of data make 8
  // + 4 + 100 = 112 unread. Without one, m_id keeps its default and the rule is checked without
  // it.
  const bool bId = pEntry->m_layout == kLayout_IdChunk;
  if (bId && message.GetUnread() < 8) return Refuse(message, kStatus_BadLength, pOut);
  Chunk out;
  if (bId) out.m_id = Get64(message);
  if (!GetLastBlock(message, out.m_bytes, kChunk_Limit, &out.m_length)) return Refuse(message, kStatus_BadLength, pOut);
  if (!Allowed(*pEntry, rights, message.GetSender(), bId, out.m_id)) return Refuse(message, kStatus_NotAllowed, pOut);
  *pOut = out;
  return kStatus_Ok;
}

eStatus Read(net::hMessage& message, const Rights& rights, DataSize* pOut) {
  const Entry* pEntry = Layout(message, kLayout_DataSize);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  if (message.GetUnread() != 4) return Refuse(message, kStatus_BadLength, pOut);
  DataSize out;
  out.m_size = Get32(message);
  if (!Allowed(*pEntry, rights, message.GetSender(), false, 0)) return Refuse(message, kStatus_NotAllowed, pOut);
  // Checked after the rights, so a sender without the right gets kStatus_NotAllowed whatever size
  // it names. A size equal to the limit is accepted.
  if (out.m_size > kLandData_Limit) return Refuse(message, kStatus_TooLarge, pOut);
  *pOut = out;
  return kStatus_Ok;
}

eStatus Read(net::hMessage& message, const Rights& rights, LandSeed* pOut) {
  const Entry* pEntry = Layout(message, kLayout_LandSeed);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  // Four bytes of seed and four single bytes. Their values are passed on as sent, without a range
  // check.
  if (message.GetUnread() != 8) return Refuse(message, kStatus_BadLength, pOut);
  LandSeed out;
  out.m_seed = Get32(message);
  out.m_theme = Get8(message);
  out.m_gameType = Get8(message);
  out.m_landscapeType = Get8(message);
  out.m_objectCount = Get8(message);
  if (!Allowed(*pEntry, rights, message.GetSender(), false, 0)) return Refuse(message, kStatus_NotAllowed, pOut);
  *pOut = out;
  return kStatus_Ok;
}

eStatus Read(net::hMessage& message, const Rights& rights, RopeRace* pOut) {
  const Entry* pEntry = Layout(message, kLayout_RopeRace);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  if (message.GetUnread() != 2) return Refuse(message, kStatus_BadLength, pOut);
  RopeRace out;
  out.m_level = Get8(message);
  out.m_theme = Get8(message);
  if (!Allowed(*pEntry, rights, message.GetSender(), false, 0)) return Refuse(message, kStatus_NotAllowed, pOut);
  *pOut = out;
  return kStatus_Ok;
}

eStatus Read(net::hMessage& message, const Rights& rights, Summary* pOut) {
  const Entry* pEntry = Layout(message, kLayout_Summary);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  // One less than the wire size, because the unread count leaves out the type byte; the 8 expected
  // for a message with just an id shows the same.
  if (message.GetUnread() != kSummary_WireSize - 1) return Refuse(message, kStatus_BadLength, pOut);
  Summary out;
  out.m_id = Get64(message);
  out.m_leadTurns = Get32(message);
  out.m_clock = Get32(message);
  out.m_landSize = Get32(message);
  out.m_landCrc = Get32(message);
  out.m_taskSize = Get32(message);
  out.m_taskCrc = Get32(message);
  uint32_t length = 0;
  // The state must fill its array exactly. GetLastBlock alone would also accept a shorter block,
  // which would leave part of the state unset.
  if (!GetLastBlock(message, out.m_randState, kRandState_Size, &length) || length != kRandState_Size)
    return Refuse(message, kStatus_BadLength, pOut);
  if (!Allowed(*pEntry, rights, message.GetSender(), true, out.m_id)) return Refuse(message, kStatus_NotAllowed, pOut);
  // A part larger than the repair exchanges would be allocated, and could
  // never be repaired.
  if (out.m_landSize > kPart_Limit || out.m_taskSize > kPart_Limit) return Refuse(message, kStatus_OutOfRange, pOut);
  *pOut = out;
  return kStatus_Ok;
}

eStatus Read(net::hMessage& message, const Rights& rights, CrcTable* pOut) {
  const Entry* pEntry = Layout(message, kLayout_CrcTable);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  // The test for 12, the id and the length field, comes first so that the subtractions cannot
  // wrap. Three checksums make 8 + 4 + 12 = 24 bytes; an empty table of 12 bytes is accepted.
  if (message.GetUnread() < 12 || (message.GetUnread() - 12) % 4 != 0 || message.GetUnread() - 12 > kCrcTable_Limit)
    return Refuse(message, kStatus_BadLength, pOut);
  CrcTable out;
  out.m_id = Get64(message);
  const uint32_t length = Get32(message);
  // Compared after the id and the length have been read, so the unread bytes are now exactly the
  // table. The limit checked above therefore bounds m_count too.
  if (length != message.GetUnread()) return Refuse(message, kStatus_BadLength, pOut);
  out.m_count = length / 4;
  for (uint32_t i = 0; i < out.m_count; ++i) {
    uint32_t crc = 0;
    // Lowest byte first, the reverse of the packing in Write: the bytes 78 56 34 12 (hex) give
    // 0x12345678.
    for (uint32_t b = 0; b < 4; ++b) crc |= (uint32_t)Get8(message) << (8 * b);
    out.m_crcs[i] = crc;
  }
  if (!Allowed(*pEntry, rights, message.GetSender(), true, out.m_id)) return Refuse(message, kStatus_NotAllowed, pOut);
  *pOut = out;
  return kStatus_Ok;
}

eStatus Read(net::hMessage& message, const Rights& rights, Word* pOut) {
  const Entry* pEntry = Layout(message, kLayout_Word);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  if (message.GetUnread() != 4) return Refuse(message, kStatus_BadLength, pOut);
  Word out;
  out.m_value = Get32(message);
  if (!Allowed(*pEntry, rights, message.GetSender(), false, 0)) return Refuse(message, kStatus_NotAllowed, pOut);
  *pOut = out;
  return kStatus_Ok;
}

eStatus Read(net::hMessage& message, const Rights& rights, Roster* pOut) {
  const Entry* pEntry = Layout(message, kLayout_Roster);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  // Each row takes 8 + 1 + 1 = 10 bytes, and all rows are sent, empty ones included, so the length
  // is fixed.
  if (message.GetUnread() != kRosterRows * 10) return Refuse(message, kStatus_BadLength, pOut);
  Roster out;
  for (Roster::Row& row : out.m_rows) {
    row.m_id = Get64(message);
    row.m_alliance = Get8(message);
    row.m_creatures = Get8(message);
  }
  if (!Allowed(*pEntry, rights, message.GetSender(), false, 0)) return Refuse(message, kStatus_NotAllowed, pOut);
  // An empty row is {all ones, 0, 4}: within the same ranges.
  for (const Roster::Row& row : out.m_rows)
    if (row.m_alliance > kAlliance_Max || row.m_creatures > kCreatures_Max)
      return Refuse(message, kStatus_OutOfRange, pOut);
  *pOut = out;
  return kStatus_Ok;
}

eStatus Read(net::hMessage& message, const Rights& rights, Affiliations* pOut) {
  const Entry* pEntry = Layout(message, kLayout_Affiliations);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  const uint32_t unread = message.GetUnread();
  // The number of rows is not sent but follows from the length at 9 bytes a row: 27 bytes are 3
  // rows. The upper bound keeps the loop below within m_rows, and a message without rows is
  // refused.
  if (unread == 0 || unread % 9 != 0 || unread / 9 > kRosterRows) return Refuse(message, kStatus_BadLength, pOut);
  Affiliations out;
  out.m_count = unread / 9;
  for (uint32_t i = 0; i < out.m_count; ++i) {
    out.m_rows[i].m_id = Get64(message);
    out.m_rows[i].m_affiliation = Get8(message);
  }
  if (!Allowed(*pEntry, rights, message.GetSender(), false, 0)) return Refuse(message, kStatus_NotAllowed, pOut);
  for (uint32_t i = 0; i < out.m_count; ++i)
    if (out.m_rows[i].m_affiliation < kAffiliation_Min || out.m_rows[i].m_affiliation > kAffiliation_Max)
      return Refuse(message, kStatus_OutOfRange, pOut);
  *pOut = out;
  return kStatus_Ok;
}

eStatus Read(net::hMessage& message, const Rights& rights, Rating* pOut) {
  const Entry* pEntry = Layout(message, kLayout_Rating);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  // An 8-byte id, 1 byte of completion, an 8-byte rating and a 4-byte token.
  if (message.GetUnread() != 21) return Refuse(message, kStatus_BadLength, pOut);
  Rating out;
  out.m_id = Get64(message);
  out.m_completion = Get8(message);
  out.m_rating = Get64(message);
  out.m_token = Get32(message);
  if (!Allowed(*pEntry, rights, message.GetSender(), true, out.m_id)) return Refuse(message, kStatus_NotAllowed, pOut);
  if (out.m_completion > kCompletion_Max || out.m_rating > kRating_Max)
    return Refuse(message, kStatus_OutOfRange, pOut);
  *pOut = out;
  return kStatus_Ok;
}

eStatus Read(net::hMessage& message, const Rights& rights, Wagers* pOut) {
  const Entry* pEntry = Layout(message, kLayout_Wagers);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  // The id takes 8 bytes and the wagers the other 32. A single wager outside kWager_Min to
  // kWager_Max refuses them all.
  if (message.GetUnread() != 40) return Refuse(message, kStatus_BadLength, pOut);
  Wagers out;
  out.m_id = Get64(message);
  for (uint64_t& wager : out.m_wagers) wager = Get64(message);
  if (!Allowed(*pEntry, rights, message.GetSender(), true, out.m_id)) return Refuse(message, kStatus_NotAllowed, pOut);
  for (uint64_t wager : out.m_wagers)
    if (wager < kWager_Min || wager > kWager_Max) return Refuse(message, kStatus_OutOfRange, pOut);
  *pOut = out;
  return kStatus_Ok;
}

eStatus Read(net::hMessage& message, const Rights& rights, GameSetup* pOut) {
  const Entry* pEntry = Layout(message, kLayout_GameSetup);
  if (!pEntry) return Refuse(message, kStatus_WrongType, pOut);
  GameSetup out;
  // The block is the whole message, so its length field must be the unread count less 4. Its
  // contents are not looked into here.
  if (!GetLastBlock(message, out.m_bytes, kGameSetup_Limit, &out.m_length))
    return Refuse(message, kStatus_BadLength, pOut);
  if (!Allowed(*pEntry, rights, message.GetSender(), false, 0)) return Refuse(message, kStatus_NotAllowed, pOut);
  *pOut = out;
  return kStatus_Ok;
}

net::hMessage Write(uint8_t type, const IdOnly& in) {
  net::hMessage m = Begin(type, kLayout_IdOnly);
  m.Set64(in.m_id);
  return m;
}

net::hMessage Write(uint8_t type, const NoFields&) { return Begin(type, kLayout_NoFields); }

net::hMessage Write(uint8_t type, const Ready& in) {
  net::hMessage m = Begin(type, kLayout_Ready);
  m.Set64(in.m_id);
  // Gives the 8-byte form that Read accepts for a withdrawal only. The other types write the token
  // even when m_bHasToken is false, since Read insists on those 4 bytes.
  if (type == kType_ReadyWithdraw && !in.m_bHasToken) return m;
  m.Set32(in.m_token);
  if (type == kType_ReadyAsk)
    for (uint32_t i = 0; i < std::min(in.m_slotCount, 4u); ++i) m.Set32(in.m_slots[i]);
  return m;
}

net::hMessage Write(uint8_t type, const Chunk& in) {
  net::hMessage m = Begin(type, kLayout_Chunk, kLayout_IdChunk);
  // Must come before the lookup below: Find answers null for an unknown type, and its result is
  // used there without a test.
  if (!m.Get()) return m;
  if (Find(type)->m_layout == kLayout_IdChunk) m.Set64(in.m_id);
  // Data beyond the limit is cut off without notice, so the caller has to split it into chunks of
  // at most kChunk_Limit bytes first.
  m.SetBlob(in.m_bytes, std::min(in.m_length, kChunk_Limit));
  return m;
}

net::hMessage Write(uint8_t type, const DataSize& in) {
  net::hMessage m = Begin(type, kLayout_DataSize);
  m.Set32(in.m_size);
  return m;
}

net::hMessage Write(uint8_t type, const LandSeed& in) {
  net::hMessage m = Begin(type, kLayout_LandSeed);
  m.Set32(in.m_seed);
  m.Set8(in.m_theme);
  m.Set8(in.m_gameType);
  m.Set8(in.m_landscapeType);
  m.Set8(in.m_objectCount);
  return m;
}

net::hMessage Write(uint8_t type, const RopeRace& in) {
  net::hMessage m = Begin(type, kLayout_RopeRace);
  m.Set8(in.m_level);
  m.Set8(in.m_theme);
  return m;
}

net::hMessage Write(uint8_t type, const Summary& in) {
  net::hMessage m = Begin(type, kLayout_Summary);
  m.Set64(in.m_id);
  m.Set32(in.m_leadTurns);
  m.Set32(in.m_clock);
  m.Set32(in.m_landSize);
  m.Set32(in.m_landCrc);
  m.Set32(in.m_taskSize);
  m.Set32(in.m_taskCrc);
  // SetBlob puts a 4-byte length before the bytes, which is the form GetLastBlock expects at the
  // end of the message.
  m.SetBlob(in.m_randState, kRandState_Size);
  return m;
}

net::hMessage Write(uint8_t type, const CrcTable& in) {
  net::hMessage m = Begin(type, kLayout_CrcTable);
  if (!m.Get()) return m;
  // Entries beyond the limit are dropped. At 4 bytes each, the rest fits the buffer below and
  // stays within the size Read accepts.
  const uint32_t count = std::min(in.m_count, kCrcTable_Limit / 4);
  uint8_t bytes[kCrcTable_Limit];
  for (uint32_t i = 0; i < count; ++i)
    for (uint32_t b = 0; b < 4; ++b) bytes[4 * i + b] = (uint8_t)(in.m_crcs[i] >> (8 * b));
  m.Set64(in.m_id);
  m.SetBlob(bytes, 4 * count);
  return m;
}

net::hMessage Write(uint8_t type, const Word& in) {
  net::hMessage m = Begin(type, kLayout_Word);
  m.Set32(in.m_value);
  return m;
}

net::hMessage Write(uint8_t type, const Roster& in) {
  net::hMessage m = Begin(type, kLayout_Roster);
  // Every row goes out, used or not, because Read accepts only the full table.
  for (const Roster::Row& row : in.m_rows) {
    m.Set64(row.m_id);
    m.Set8(row.m_alliance);
    m.Set8(row.m_creatures);
  }
  return m;
}

net::hMessage Write(uint8_t type, const Affiliations& in) {
  net::hMessage m = Begin(type, kLayout_Affiliations);
  // Rows beyond kRosterRows are left out. A count of 0 gives a message that Read refuses as
  // kStatus_BadLength, so at least one row is needed.
  for (uint32_t i = 0; i < std::min(in.m_count, kRosterRows); ++i) {
    m.Set64(in.m_rows[i].m_id);
    m.Set8(in.m_rows[i].m_affiliation);
  }
  return m;
}

// Values are not checked on the way out: a completion above kCompletion_Max or a rating above
// kRating_Max is written as given and then refused by Read as kStatus_OutOfRange.
net::hMessage Write(uint8_t type, const Rating& in) {
  net::hMessage m = Begin(type, kLayout_Rating);
  m.Set64(in.m_id);
  m.Set8(in.m_completion);
  m.Set64(in.m_rating);
  m.Set32(in.m_token);
  return m;
}

net::hMessage Write(uint8_t type, const Wagers& in) {
  net::hMessage m = Begin(type, kLayout_Wagers);
  m.Set64(in.m_id);
  for (uint64_t wager : in.m_wagers) m.Set64(wager);
  return m;
}

net::hMessage Write(uint8_t type, const GameSetup& in) {
  net::hMessage m = Begin(type, kLayout_GameSetup);
  // Cut to the same limit that Read applies, so a longer setup would arrive shortened, not
  // refused.
  m.SetBlob(in.m_bytes, std::min(in.m_length, kGameSetup_Limit));
  return m;
}

}  // namespace SessionMessages
