// SharedLandCode: the code that names a landscape shared in a gamer's
// public storage area, "public:\" and eleven characters: game kind,
// placement count, fringes, cavern or island, water level in percent of the
// height, tall or wide, ".sl" and the slot. The upload builds the code from
// the saved landscape blob; the slot listing decodes stored names into the
// six columns it shows. Stored names come from the network: decoding reads
// only inside the name and refuses names shorter than the area prefix.
#pragma once

#include <cstdint>
#include <string>

class SharedLandCode {
 public:
  static constexpr const char* kPrefix = "public:\\";
  static constexpr uint32_t kPrefixLength = 8;
  static constexpr uint32_t kNameLength = 19;
  static constexpr uint32_t kNumSlots = 8;
  static constexpr uint32_t kNumColumns = 6;
  // The largest saved landscape that is uploaded.
  static constexpr uint32_t kMaxUploadSize = 61440;

  // What the code says about a landscape.
  struct Fields {
    char m_cKind = 'd';  // 'f' fortified, 'r' rope race, 'd' deathmatch
    uint32_t m_uPlacements = 0;
    bool m_bFringesDisabled = false;
    bool m_bCavern = false;
    uint32_t m_uWaterPercent = 0;  // 0-99
    bool m_bTall = false;
  };

  // One listed slot: its columns as far as the name decodes. Columns 0, 2,
  // 3 and 5 hold text keys, columns 1 and 4 their text as shown.
  struct Row {
    int32_t m_nSlot = -1;
    uint32_t m_uColumns = 0;  // columns set, from column 0 on
    std::string m_Columns[kNumColumns];
  };

  // The stored name for the fields in the slot (0-7); empty for a slot
  // outside 0-7.
  static std::string Encode(const Fields& fields, uint32_t slot);
  // The slot and columns of a stored name. False when the name is no shared
  // landscape name (its first "." is not followed by "sl" and a digit 0-7)
  // or is shorter than the area prefix (logged); a name that decodes no
  // column is still a slot's name (true, no columns).
  static bool Decode(const char* pName, Row& out);
  // The fields of a saved landscape blob: its reference record, placements
  // and size. False, with a log line, when the header, the placement table
  // or the reference record lie outside the blob, it claims more than 52
  // placements, the record cannot be read, or the height is 0.
  static bool FieldsFromBlob(const uint8_t* pBlob, uint32_t size, Fields& out);
  // The water percent: 0 for a level below 0, else the level's share of
  // the height (in single precision, truncated) up to 99.
  static uint32_t WaterPercent(int32_t level, uint32_t height);
};
