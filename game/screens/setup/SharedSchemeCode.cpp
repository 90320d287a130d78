/*
 * Packs a few values of a scheme into the letters of a stored name, turns such names back into
 * text columns, and moves whole schemes to and from archive bytes. FieldsOf supplies what Encode
 * needs, and the tables in the schemecode namespace serve both Encode and Decode, so that a letter
 * means the same value in both directions. WriteScheme and ReadScheme are a separate pair for the
 * scheme itself. No state is kept between calls; a failure shows as an empty string, false, 0 or
 * null.
 */
#include "screens/setup/SharedSchemeCode.h"

#include <cstring>
#include <iterator>

#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectIn.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XLogContext.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XStaticStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/SchemeData.h"

namespace schemecode {

// A coded field: its letters stand for these values, listed as these texts.
struct Letter {
  uint32_t m_uValue;
  const char* m_pText;
  bool m_bKey;
};
// In the tables below the position of an entry is its code: entry 0 is written as 'a', entry 1 as
// 'b' and so on, while game types take their letter from kGameTypeLetters. Reordering or inserting
// entries would change the meaning of names already stored, so a new value belongs at the end.
constexpr Letter kGameTypes[] = {
    {0, "WiFi.Opt.Deathmatch", true}, {1, "WiFi.Opt.Fort", true}, {2, "WiFi.Opt.RopeRace", true}};
// Letters of the game types, by value.
constexpr char kGameTypeLetters[] = {'d', 'f', 'r'};
constexpr Letter kRoundTimes[] = {{0, "0", false},   {5, "5", false},   {10, "10", false}, {15, "15", false},
                                  {20, "20", false}, {25, "25", false}, {30, "30", false}};
constexpr Letter kTurnTimes[] = {{15, "15", false}, {20, "20", false}, {30, "30", false},
                                 {45, "45", false}, {60, "60", false}, {90, "90", false}};
constexpr Letter kHealths[] = {
    {50, "50", false}, {100, "100", false}, {150, "150", false}, {200, "200", false}, {255, "FEText.Infinite", true}};

template <size_t N>
int IndexOfValue(const Letter (&table)[N], uint32_t value) {
  for (size_t i = 0; i < N; ++i)
    if (table[i].m_uValue == value) return int(i);
  return -1;
}

bool Refuse(const char* pWhat, uint32_t value) {
  g_PlobsVAZ_LogContext.Warning().PrintF("SharedSchemeCode: no code for %s %u\n", pWhat, value);
  return false;
}

}  // namespace schemecode

SharedSchemeCode::Fields SharedSchemeCode::FieldsOf(const SchemeData& scheme) {
  Fields f;
  f.m_uGameType = scheme.GetGameType();
  f.m_uRoundTime = scheme.GetRoundTime();
  f.m_uTurnTime = scheme.GetTurnTime();
  f.m_uPlobHealth = scheme.GetPlobHealth();
  f.m_bIndestructible = scheme.GetLandscapeIndestructible() != 0;
  f.m_bSpecialEventsDisabled = scheme.GetDisableSpecialEvents() != 0;
  return f;
}

std::string SharedSchemeCode::Encode(const Fields& fields, uint32_t slot) {
  // The comma operator logs the refusal first, drops its false and returns the empty string.
  if (slot >= kNumSlots) return schemecode::Refuse("slot", slot), std::string();
  if (fields.m_uGameType >= sizeof(schemecode::kGameTypeLetters))
    return schemecode::Refuse("game type", fields.m_uGameType), std::string();
  const int round = schemecode::IndexOfValue(schemecode::kRoundTimes, fields.m_uRoundTime);
  if (round < 0) return schemecode::Refuse("round time", fields.m_uRoundTime), std::string();
  const int turn = schemecode::IndexOfValue(schemecode::kTurnTimes, fields.m_uTurnTime);
  if (turn < 0) return schemecode::Refuse("turn time", fields.m_uTurnTime), std::string();
  const int health = schemecode::IndexOfValue(schemecode::kHealths, fields.m_uPlobHealth);
  if (health < 0) return schemecode::Refuse("health", fields.m_uPlobHealth), std::string();
  // A game type of 2 with round time 10, turn time 45, health 255, a destructible landscape and
  // special events on, in slot 3, gives the letters r, c, d, e, n, y and so "public:\rcdeny.ss3".
  std::string name = kPrefix;
  name += schemecode::kGameTypeLetters[fields.m_uGameType];
  name += char('a' + round);
  name += char('a' + turn);
  name += char('a' + health);
  name += fields.m_bIndestructible ? 'y' : 'n';
  // The field says "disabled" but the letter says "enabled", hence the order opposite to the line
  // above. Decode therefore shows Yes when special events are on.
  name += fields.m_bSpecialEventsDisabled ? 'n' : 'y';
  name += ".ss";
  name += char('0' + slot);
  return name;
}

bool SharedSchemeCode::Decode(const char* pName, Row& out) {
  out = Row();
  if (!pName) return false;
  const size_t length = std::strlen(pName);
  const char* pDot = std::strchr(pName, '.');
  // pDot[3] is read only once "ss" has matched after the dot, so it is at worst the terminating
  // zero, which fails the digit test.
  if (!pDot || std::strncmp(pDot + 1, "ss", 2) != 0 || pDot[3] < '0' || pDot[3] > '7') return false;
  if (length < kPrefixLength) {
    g_PlobsVAZ_LogContext.Warning().PrintF("SharedSchemeCode: stored name \"%s\" is shorter than its area\n", pName);
    return false;
  }
  // From here on the name counts as a listed slot. A letter that cannot be decoded ends the work
  // with true, and the row keeps the columns filled so far.
  out.m_nSlot = pDot[3] - '0';
  auto at = [&](size_t i) { return i < length ? pName[i] : '\0'; };
  auto set = [&](const char* pText, bool bKey) {
    out.m_bKey[out.m_uColumns] = bKey;
    out.m_Columns[out.m_uColumns++] = pText;
  };
  int type = -1;
  for (size_t i = 0; i < sizeof(schemecode::kGameTypeLetters); ++i)
    if (at(8) == schemecode::kGameTypeLetters[i]) type = int(i);
  if (type < 0) return true;
  set(schemecode::kGameTypes[type].m_pText, schemecode::kGameTypes[type].m_bKey);
  auto letter = [&](size_t position, const schemecode::Letter* pTable, size_t count) {
    const char c = at(position);
    // With seven round times 'a' to 'g' are accepted; 'h' gives 7, which is not below the count,
    // and stops the decoding.
    if (c < 'a' || size_t(c - 'a') >= count) return false;
    set(pTable[c - 'a'].m_pText, pTable[c - 'a'].m_bKey);
    return true;
  };
  if (!letter(9, schemecode::kRoundTimes, std::size(schemecode::kRoundTimes))) return true;
  if (!letter(10, schemecode::kTurnTimes, std::size(schemecode::kTurnTimes))) return true;
  if (!letter(11, schemecode::kHealths, std::size(schemecode::kHealths))) return true;
  for (size_t position : {size_t(12), size_t(13)}) {
    const char c = at(position);
    if (c != 'y' && c != 'n') return true;
    set(c == 'y' ? "FEText.Yes" : "FEText.No", true);
  }
  return true;
}

uint32_t SharedSchemeCode::WriteScheme(const SchemeData& scheme, uint8_t* pBuffer, uint32_t capacity) {
  // The archive is made in a stream that grows and copied only when it
  // fits, so a large scheme never writes past the buffer.
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  if (!pMemory || !pWriter || !pBuffer || pWriter->AttachStream(pMemory) < 0 ||
      pWriter->WriteObject(static_cast<XContainer*>(const_cast<SchemeData*>(&scheme)), nullptr) < 0) {
    g_PlobsVAZ_LogContext.Warning().PrintF("SharedSchemeCode: the scheme could not be archived\n");
    return 0;
  }
  uint32_t size = 0;
  // Moving by 0 from the current position only asks where the stream stands, which after writing
  // is the size of the archive.
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  if (size == 0 || size > capacity || !map.m_pData) {
    g_PlobsVAZ_LogContext.Warning().PrintF("SharedSchemeCode: the scheme's archive of %u bytes does not fit %u\n", size,
                                           capacity);
    return 0;
  }
  std::memcpy(pBuffer, map.m_pData, size);
  return size;
}

ZymPtr<SchemeData> SharedSchemeCode::ReadScheme(const uint8_t* pData, uint32_t size) {
  if (!pData || size == 0 || size > kMaxArchiveSize) {
    g_PlobsVAZ_LogContext.Warning().PrintF("SharedSchemeCode: a scheme archive of %u bytes is refused\n", size);
    return nullptr;
  }
  ZymPtr<IXMemoryMappedStream> pStream(ZymCreateStaticStream(const_cast<uint8_t*>(pData), size));
  ZymPtr<XBinaryObjectIn> pReader(ZymCreate<XBinaryObjectIn>());
  IXSerializable* pRoot = nullptr;
  if (!pStream || !pReader || pReader->AttachStream(pStream.Get()) < 0 || pReader->ReadObject(&pRoot, nullptr) < 0 ||
      !pRoot) {
    g_PlobsVAZ_LogContext.Warning().PrintF("SharedSchemeCode: the downloaded bytes hold no readable object\n");
    return nullptr;
  }
  ZymPtr<SchemeData> pScheme;
  // The casts check nothing at run time, and the bytes may hold an object of another class, so the
  // class is tested first.
  if (pRoot->GetClass()->IsA(&SchemeData::c_class)) pScheme = static_cast<SchemeData*>(static_cast<XContainer*>(pRoot));
  // Gives up the reference ReadObject handed out. It has to follow the test and the assignment
  // above, which still use the object.
  pRoot->Release();
  if (!pScheme) g_PlobsVAZ_LogContext.Warning().PrintF("SharedSchemeCode: the downloaded object is no scheme\n");
  return pScheme;
}
