/*
 * Splits a sound script into tokens and groups them into records of two shapes, one ending in a
 * name and one in further numbers. Parse tests both shapes side by side, token by token, until
 * each has matched or failed. A record that fits neither is skipped and counted, while a bad
 * character, an overlong token or a full table refuses the whole script. Tokens are stored as
 * text, and ReadNumber and ReadTimes convert them later.
 */
#include "backdrop/RevaruSoundScript.h"

#include <cstdlib>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {

enum TokenClass : uint8_t { kIdentifier, kNumber };

// Brackets, commas and comparison signs count as blanks, so they divide tokens but are not checked
// for balance or position.
bool IsSeparator(char c) {
  return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '(' || c == ')' || c == ',' || c == '<' || c == '=' ||
         c == '>';
}
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The token classes of the two record shapes, in order.
constexpr TokenClass kNodeShape[RevaruSoundScript::kNodeTokens] = {kIdentifier, kIdentifier, kIdentifier, kNumber,
                                                                   kNumber,     kNumber,     kNumber,     kIdentifier};
// The shapes agree on their first seven tokens. The eighth decides: a name completes the node
// shape, a number carries on towards this one, so both cannot match.
constexpr TokenClass kPointShape[RevaruSoundScript::kPointTokens] = {
    kIdentifier, kIdentifier, kIdentifier, kNumber, kNumber, kNumber, kNumber, kNumber, kNumber, kNumber};

// The progress of one shape through a record.
enum ShapeState : uint8_t { kInProgress, kMatched, kFailed };

void Advance(ShapeState& state, const TokenClass* pShape, uint32_t length, uint32_t index, TokenClass token) {
  // A settled shape stays settled. This also keeps the index inside the shorter table, since the
  // node shape is decided by its eighth token while the other may run to ten.
  if (state != kInProgress) return;
  if (pShape[index] != token)
    state = kFailed;
  else if (index + 1 == length)
    state = kMatched;
}

}  // namespace

// Drops the records already read, so a refused script leaves none behind. The reasons are indexed
// by the status value and must keep its order.
RevaruSoundScript::Status RevaruSoundScript::Refuse(Status status, uint32_t line) {
  static const char* const s_Reasons[] = {"", "a character that cannot start a token", "a token too long",
                                          "more records than the table holds"};
  g_PlobsVAZ_LogContext.Error().PrintF("RevaruSounds.txt: line %u holds %s; the script is refused\n", line,
                                       s_Reasons[status]);
  m_uNumRecords = 0;
  m_uErrorLine = line;
  return status;
}

RevaruSoundScript::Status RevaruSoundScript::Parse(const char* pText, uint32_t size) {
  m_uNumRecords = 0;
  m_uErrorLine = 0;
  m_uNumSkipped = 0;
  // Null text is treated as empty and gives kStatus_Ok with no records.
  if (!pText) size = 0;

  uint32_t pos = 0;
  uint32_t line = 1;
  Record current;
  uint32_t numTokens = 0;
  ShapeState node = kInProgress;
  ShapeState point = kInProgress;

  for (;;) {
    while (pos < size && IsSeparator(pText[pos])) {
      if (pText[pos] == '\n') ++line;
      ++pos;
    }
    if (pos >= size) break;

    const char first = pText[pos];
    TokenClass token;
    if (IsLetter(first))
      token = kIdentifier;
    else if (IsDigit(first))
      token = kNumber;
    else
      return Refuse(kStatus_BadCharacter, line);
    const uint32_t start = pos;
    // A number may hold several points, so 1.5.2 is one token, while 12abc splits into 12 and abc.
    // A minus sign can start neither kind and refuses the script.
    while (pos < size && (token == kIdentifier ? (IsLetter(pText[pos]) || IsDigit(pText[pos]))
                                               : (IsDigit(pText[pos]) || pText[pos] == '.')))
      ++pos;
    const uint32_t length = pos - start;
    // A token of exactly kTokenSize characters is refused too, as the terminating zero needs a
    // place.
    if (length >= kTokenSize) return Refuse(kStatus_TokenTooLong, line);

    if (numTokens == 0) {
      current = Record{};
      current.m_uLine = line;
      node = kInProgress;
      point = kInProgress;
    }
    // Both shapes end by their tenth token, so the record never runs past
    // its slots.
    std::memcpy(current.m_Tokens[numTokens], pText + start, length);
    current.m_Tokens[numTokens][length] = 0;
    Advance(node, kNodeShape, kNodeTokens, numTokens, token);
    Advance(point, kPointShape, kPointTokens, numTokens, token);
    ++numTokens;
    if (node == kInProgress || point == kInProgress) continue;

    // The next token starts a new record even after a mismatch; nothing searches for the next
    // line. A stray number at the start of a record fails both shapes at once and is skipped
    // alone.
    numTokens = 0;
    // A record is used only when something follows its last token.
    if (pos >= size) break;
    if (node != kMatched && point != kMatched) {
      g_PlobsVAZ_LogContext.Warning().PrintF("RevaruSounds.txt: the record of line %u fits no shape; skipped\n",
                                             current.m_uLine);
      ++m_uNumSkipped;
      continue;
    }
    // Reached only by a record that matched, so skipped ones take no room in the table.
    if (m_uNumRecords == kMaxRecords) return Refuse(kStatus_TooManyRecords, current.m_uLine);
    current.m_bNodeAnchored = node == kMatched;
    m_Records[m_uNumRecords++] = current;
  }
  return kStatus_Ok;
}

float RevaruSoundScript::ReadNumber(const char* pToken) {
  // Digits with points: the value runs to the second point.
  char digits[kTokenSize];
  uint32_t n = 0;
  bool bPoint = false;
  // Stops one short of the buffer to leave room for the zero. For 1.5.2 the copy ends at the
  // second point and the result is 1.5.
  for (; pToken[n] && n + 1 < kTokenSize; ++n) {
    if (pToken[n] == '.') {
      if (bPoint) break;
      bPoint = true;
    }
    digits[n] = pToken[n];
  }
  digits[n] = 0;
  return std::strtof(digits, nullptr);
}

// Tokens 3 to 6 are numbers in both shapes. The first is a start time and the rest are lengths,
// summed into end points: 10, 2, 5 and 3 give 10, 12, 17 and 20.
void RevaruSoundScript::ReadTimes(const Record& record, float& start, float& fadeInEnd, float& holdEnd, float& end) {
  start = ReadNumber(record.m_Tokens[3]);
  fadeInEnd = start + ReadNumber(record.m_Tokens[4]);
  holdEnd = fadeInEnd + ReadNumber(record.m_Tokens[5]);
  end = holdEnd + ReadNumber(record.m_Tokens[6]);
}
