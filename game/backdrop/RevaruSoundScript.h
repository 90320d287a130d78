// RevaruSoundScript: the reader of the background sound script
// ("RevaruSounds.txt"), which binds sounds to the clips of a backdrop mesh.
// It splits the text into identifier and number tokens and groups them into
// records of one of two shapes: node-anchored (clip, sound, loop, four
// times, node name) or point-anchored (clip, sound, loop, four times, x, y,
// z). The background resolves the records' names against its mesh and the
// sound banks.
//
// The script is outside data: a character that cannot start a token, a
// token of 32 characters or more and a 33rd record refuse the whole script
// with an error naming the line; a record that fits neither shape is
// skipped with a warning naming its line. A record cut short by the end of
// the text is dropped.
#pragma once

#include <cstdint>

class RevaruSoundScript {
 public:
  static constexpr uint32_t kMaxRecords = 32;
  // A token slot, terminator included.
  static constexpr uint32_t kTokenSize = 32;
  static constexpr uint32_t kNodeTokens = 8;
  static constexpr uint32_t kPointTokens = 10;

  enum Status : uint32_t {
    kStatus_Ok = 0,
    // A character that cannot start a token.
    kStatus_BadCharacter,
    // A token of kTokenSize characters or more.
    kStatus_TokenTooLong,
    // More than kMaxRecords records.
    kStatus_TooManyRecords,
  };

  struct Record {
    // Node-anchored (8 tokens) or point-anchored (10 tokens).
    bool m_bNodeAnchored = false;
    // The line the record starts on, counted from 1.
    uint32_t m_uLine = 0;
    char m_Tokens[kPointTokens][kTokenSize] = {};
  };

  // Reads the text; on success the records are kept in order. On a refusal
  // no record is kept, the status says why and the line where.
  Status Parse(const char* pText, uint32_t size);

  uint32_t GetNumRecords() const { return m_uNumRecords; }
  const Record& GetRecord(uint32_t index) const { return m_Records[index < kMaxRecords ? index : 0]; }
  // The line of the refusal (0 after a success).
  uint32_t GetErrorLine() const { return m_uErrorLine; }
  // Records of neither shape that were skipped.
  uint32_t GetNumSkipped() const { return m_uNumSkipped; }

  // The four times of a record: start, fade-in end, hold end, end, each the
  // previous plus the token's duration.
  static void ReadTimes(const Record& record, float& start, float& fadeInEnd, float& holdEnd, float& end);
  // A number token's decimal value (digits, at most one point counted).
  static float ReadNumber(const char* pToken);

 private:
  Status Refuse(Status status, uint32_t line);

  Record m_Records[kMaxRecords];
  uint32_t m_uNumRecords = 0;
  uint32_t m_uErrorLine = 0;
  uint32_t m_uNumSkipped = 0;
};
