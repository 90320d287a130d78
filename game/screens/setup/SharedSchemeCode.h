// SharedSchemeCode: the code that names a scheme shared in a gamer's public
// storage area, "public:\" and ten characters: game type, round time, turn
// time, creature health, indestructible landscape, special events, ".ss"
// and the slot. The upload builds it from the scheme; the slot listing
// decodes stored names into the six columns it shows. Stored names come
// from the network: decoding reads only inside the name and refuses names
// shorter than the area prefix.
#pragma once

#include <cstdint>
#include <string>

#include "XBase/ZymPtr.h"

class SchemeData;

class SharedSchemeCode {
 public:
  static constexpr const char* kPrefix = "public:\\";
  static constexpr uint32_t kPrefixLength = 8;
  static constexpr uint32_t kNameLength = 18;
  static constexpr uint32_t kNumSlots = 8;
  static constexpr uint32_t kNumColumns = 6;
  // The largest serialised scheme that is uploaded.
  static constexpr uint32_t kMaxArchiveSize = 4096;

  // The scheme values the code holds.
  struct Fields {
    uint32_t m_uGameType = 0;
    uint32_t m_uRoundTime = 0;
    uint32_t m_uTurnTime = 0;
    uint32_t m_uPlobHealth = 0;
    bool m_bIndestructible = false;
    bool m_bSpecialEventsDisabled = false;
  };

  // One listed slot: its columns as far as the name decodes, each a text
  // key (m_bKey) or the text as shown.
  struct Row {
    int32_t m_nSlot = -1;
    uint32_t m_uColumns = 0;
    std::string m_Columns[kNumColumns];
    bool m_bKey[kNumColumns] = {};
  };

  static Fields FieldsOf(const SchemeData& scheme);
  // The stored name for the fields in the slot (0-7). Empty, with a log
  // line, for a slot outside 0-7 or a value the code has no letter for (a
  // game type above 2, a round time, turn time or health off the tables).
  static std::string Encode(const Fields& fields, uint32_t slot);
  // The slot and columns of a stored name; false when the name is no
  // shared scheme name (its first "." is not followed by "ss" and a digit
  // 0-7) or is shorter than the area prefix (logged).
  static bool Decode(const char* pName, Row& out);
  // The scheme archived into the buffer of `capacity` bytes; the bytes
  // written, or 0 (logged, the buffer untouched) when the archive would not
  // fit or the scheme cannot be written.
  static uint32_t WriteScheme(const SchemeData& scheme, uint8_t* pBuffer, uint32_t capacity);
  // The scheme in downloaded bytes; null, logged, when there are more than
  // kMaxArchiveSize of them, they hold no readable object, or the object is
  // no scheme.
  static ZymPtr<SchemeData> ReadScheme(const uint8_t* pData, uint32_t size);
};
