/*
 * Turns a landscape's features into a short storage name and turns such a name back into display
 * columns. FieldsFromBlob checks a saved blob's header, placement table and reference record, then
 * fills a Fields; Encode writes those fields as one character or digit pair each, and Decode reads
 * the same positions in the same order into a Row. The two directions must change together,
 * because a character's position is its only label. Nothing is kept between calls.
 */
#include "screens/landscape/SharedLandCode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "XBase/XBinaryObjectIn.h"
#include "XBase/XLogContext.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XStaticStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/LandRefData.h"

namespace landcode {

// Covers the last header word read, the height at offset 36, which ends at byte 40.
constexpr uint32_t kHeaderSize = 40;
// The stride from one placement to the next; only the first word, the type, is read here.
constexpr uint32_t kPlacementSize = 44;
constexpr uint32_t kCreaturePlacement = 0;
constexpr uint32_t kExitPointPlacement = 9;
constexpr uint32_t kRopeRaceCreatures = 4;
// As many as a landscape holds.
constexpr uint32_t kMaxPlacements = 52;

// Builds the value byte by byte, lowest first, so the blob offset needs no alignment and the
// host's byte order doesn't matter: 2C 01 00 00 gives 300.
uint32_t Word(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The offset is tested first so that length - offset cannot wrap. With length 100 and offset 90, a
// size of 10 fits and 11 does not.
bool Inside(uint32_t offset, uint64_t size, uint32_t length) { return offset <= length && size <= length - offset; }

bool Refuse(const char* pWhy) {
  g_PlobsVAZ_LogContext.Warning().PrintF("SharedLandCode: saved landscape refused: %s\n", pWhy);
  return false;
}

// Gives null when the stream, the reader or the read fails, and also when the root object is of
// another class, since pRecord is then never assigned.
ZymPtr<LandRefData> ReadRecord(const uint8_t* pData, uint32_t size) {
  ZymPtr<IXMemoryMappedStream> pStream(ZymCreateStaticStream(const_cast<uint8_t*>(pData), size));
  ZymPtr<XBinaryObjectIn> pReader(ZymCreate<XBinaryObjectIn>());
  if (!pStream || !pReader || pReader->AttachStream(pStream.Get()) < 0) return nullptr;
  IXSerializable* pRoot = nullptr;
  if (pReader->ReadObject(&pRoot, nullptr) < 0 || !pRoot) return nullptr;
  ZymPtr<LandRefData> pRecord;
  // The class test must precede the casts, which check nothing at run time.
  if (pRoot->GetClass()->IsA(&LandRefData::c_class))
    pRecord = static_cast<LandRefData*>(static_cast<XContainer*>(pRoot));
  // Drops the reference the read handed over, after pRecord has been assigned.
  pRoot->Release();
  return pRecord;
}

}  // namespace landcode

// Level 300 of height 400 gives 75. A level at or above the height would give 100, so the cap at
// 99 keeps the result to the two digits Encode writes.
uint32_t SharedLandCode::WaterPercent(int32_t level, uint32_t height) {
  if (level < 0 || height == 0) return 0;
  const float share = float(std::min<uint32_t>(uint32_t(level), height)) / float(height) * 100.0f;
  return std::min<uint32_t>(uint32_t(share), 99);
}

// A rope race with 5 placements, fringes on, a cavern, 7 percent water, tall, in slot 3 becomes
// "public:\rfyc07t.sl3", 19 characters.
std::string SharedLandCode::Encode(const Fields& fields, uint32_t slot) {
  if (slot >= kNumSlots) return {};
  std::string name = kPrefix;
  name += fields.m_cKind;
  name += char('a' + fields.m_uPlacements);
  name += fields.m_bFringesDisabled ? 'n' : 'y';
  name += fields.m_bCavern ? 'c' : 'i';
  // Capped again because a caller may fill Fields without WaterPercent; 100 would put a non-digit
  // in the tens place.
  const uint32_t water = std::min<uint32_t>(fields.m_uWaterPercent, 99);
  name += char('0' + water / 10);
  name += char('0' + water % 10);
  name += fields.m_bTall ? 't' : 'w';
  name += ".sl";
  name += char('0' + slot);
  return name;
}

// The row is reset first, so a refused name leaves slot -1 and no columns. "public:\fb.sl2" gives
// slot 2 and two columns, the fort key and "1", because the dot at position 10 ends the decoding.
bool SharedLandCode::Decode(const char* pName, Row& out) {
  out = Row();
  if (!pName) return false;
  const size_t length = std::strlen(pName);
  const char* pDot = std::strchr(pName, '.');
  // The tests stop at the first mismatch, so pDot[3] is read only after "sl" matched and is at
  // worst the terminator.
  if (!pDot || std::strncmp(pDot + 1, "sl", 2) != 0 || pDot[3] < '0' || pDot[3] > '7') return false;
  if (length < kPrefixLength) {
    g_PlobsVAZ_LogContext.Warning().PrintF("SharedLandCode: stored name \"%s\" is shorter than its area\n", pName);
    return false;
  }
  out.m_nSlot = pDot[3] - '0';
  // Each position decodes only while the ones before it did; the name's
  // end stops it like a character outside the table.
  auto at = [&](size_t i) { return i < length ? pName[i] : '\0'; };
  // Fills columns in order without a bounds check; the six calls below match kNumColumns, so a new
  // one needs a larger array.
  auto set = [&](const std::string& text) { out.m_Columns[out.m_uColumns++] = text; };
  switch (at(8)) {
    case 'f':
      set("WiFi.Opt.Fort");
      break;
    case 'r':
      set("WiFi.Opt.RopeRace");
      break;
    case 'd':
      set("WiFi.Opt.Deathmatch");
      break;
    default:
      return true;
  }
  const char placements = at(9);
  if (placements < 'a' || placements > 'z') return true;
  set(std::to_string(placements - 'a'));
  switch (at(10)) {
    case 'n':
      set("WiFi.Opt.Nfringe");
      break;
    case 'y':
      set("WiFi.Opt.Yfringe");
      break;
    default:
      return true;
  }
  switch (at(11)) {
    case 'c':
      set("WiFi.Opt.Cavern");
      break;
    case 'i':
      set("WiFi.Opt.Island");
      break;
    default:
      return true;
  }
  // Both digits are checked before the column is set, so no half number appears; a leading zero
  // stays, as in "07%".
  const char tens = at(12), units = at(13);
  if (tens < '0' || tens > '9' || units < '0' || units > '9') return true;
  set(std::string{tens, units, '%'});
  switch (at(14)) {
    case 't':
      set("WiFi.Opt.Tall");
      break;
    case 'w':
      set("WiFi.Opt.Wide");
      break;
    default:
      break;
  }
  return true;
}

// Offsets and sizes are checked against the blob before anything they point to is read, and out
// holds defaults until the record has been read.
bool SharedLandCode::FieldsFromBlob(const uint8_t* pBlob, uint32_t size, Fields& out) {
  out = Fields();
  if (!pBlob || size < landcode::kHeaderSize) return landcode::Refuse("shorter than its header");
  const uint32_t recordOffset = landcode::Word(pBlob + 12);
  const uint32_t recordSize = landcode::Word(pBlob + 16);
  const uint32_t count = pBlob[21];
  const uint32_t placementOffset = landcode::Word(pBlob + 24);
  const uint32_t width = landcode::Word(pBlob + 32);
  const uint32_t height = landcode::Word(pBlob + 36);
  if (count > landcode::kMaxPlacements) return landcode::Refuse("too many placements");
  if (!landcode::Inside(recordOffset, recordSize, size)) return landcode::Refuse("reference record outside the blob");
  if (!landcode::Inside(placementOffset, uint64_t(count) * landcode::kPlacementSize, size))
    return landcode::Refuse("placements outside the blob");
  if (height == 0) return landcode::Refuse("no height");
  ZymPtr<LandRefData> pRecord = landcode::ReadRecord(pBlob + recordOffset, recordSize);
  if (!pRecord) return landcode::Refuse("no readable landscape reference record");
  // The fortified type wins over whatever the placements say.
  if (pRecord->GetLandscapeType() == kLandRefType_Fortified) {
    out.m_cKind = 'f';
  } else {
    uint32_t creatures = 0, exits = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t type = landcode::Word(pBlob + placementOffset + i * landcode::kPlacementSize);
      creatures += type == landcode::kCreaturePlacement ? 1 : 0;
      exits += type == landcode::kExitPointPlacement ? 1 : 0;
    }
    // Exactly four creatures and at least one exit point make a rope race; five creatures with an
    // exit, or four without one, make a deathmatch.
    out.m_cKind = creatures == landcode::kRopeRaceCreatures && exits >= 1 ? 'r' : 'd';
  }
  out.m_uPlacements = count;
  out.m_bFringesDisabled = pRecord->GetDisableFringes() != 0;
  out.m_bCavern = pRecord->GetCavernLandscape() == 1;
  out.m_uWaterPercent = WaterPercent(pRecord->GetWaterLevel(), height);
  // A square landscape counts as wide.
  out.m_bTall = width < height;
  return true;
}
