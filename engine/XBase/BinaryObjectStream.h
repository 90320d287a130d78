// Shared pieces of the binary object archive ("MOIK"): the fixed sizes,
// tags and version of its sections, the 64-byte TYPE record as it lies in
// the file, and the little-endian field encoders used by the writer and the
// reader. Values are always encoded field by field, never by struct copy.
#pragma once

#include "XBase/ZymBase.h"

namespace BinaryObjectStream {

// The current format version; archives above it are refused, archives
// below 0x02000000 have no GUID block.
constexpr uint32_t kVersion = 0x02000000;
constexpr uint32_t kHeaderSize = 64;
constexpr uint32_t kTypeEntrySize = 64;
constexpr uint32_t kGuidHeadSize = 16;
constexpr uint32_t kSchemaHeadSize = 16;
constexpr uint32_t kStringHeadSize = 12;
constexpr uint32_t kGuidSize = 16;
// Class names in TYPE records keep at most this many characters.
constexpr uint32_t kMaxTypeName = 31;
// A variable-length number takes at most five bytes.
constexpr uint32_t kMaxVarintBytes = 5;

// Offsets of the archive header's fields.
enum : uint32_t {
  kHeaderMagic = 0,
  kHeaderVersion = 4,
  kHeaderTypeCount = 24,
  kHeaderObjectCount = 28,
  kHeaderRoot = 32,
};

inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
  p[2] = (uint8_t)(v >> 16);
  p[3] = (uint8_t)(v >> 24);
}
inline void PutU64(uint8_t* p, uint64_t v) {
  PutU32(p, (uint32_t)v);
  PutU32(p + 4, (uint32_t)(v >> 32));
}
inline uint16_t GetU16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
inline uint32_t GetU32(const uint8_t* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
inline uint64_t GetU64(const uint8_t* p) { return (uint64_t)GetU32(p) | ((uint64_t)GetU32(p + 4) << 32); }

// GUIDs in memory order: Data1, Data2 and Data3 little-endian, then Data4.
inline void PutGuid(uint8_t* p, const _GUID& g) {
  PutU32(p, g.Data1);
  PutU16(p + 4, g.Data2);
  PutU16(p + 6, g.Data3);
  for (int i = 0; i < 8; ++i) p[8 + i] = g.Data4[i];
}
inline _GUID GetGuid(const uint8_t* p) {
  _GUID g;
  g.Data1 = GetU32(p);
  g.Data2 = GetU16(p + 4);
  g.Data3 = GetU16(p + 6);
  for (int i = 0; i < 8; ++i) g.Data4[i] = p[8 + i];
  return g;
}

// Unsigned LEB128 of a 32-bit value into p (room for five bytes); returns
// the number of bytes.
inline uint32_t PutVarint(uint8_t* p, uint32_t v) {
  uint32_t n = 0;
  while (v >= 0x80) {
    p[n++] = (uint8_t)(v | 0x80);
    v >>= 7;
  }
  p[n++] = (uint8_t)v;
  return n;
}

// One TYPE record, kept as the 64 bytes of the file: "TYPE", the class
// version byte, three zero bytes, the object count, a zero word, the class
// GUID and the class name (NUL-padded).
struct TypeEntry {
  uint8_t m_bytes[kTypeEntrySize];

  uint8_t GetVersion() const { return m_bytes[4]; }
  uint32_t GetCount() const { return GetU32(m_bytes + 8); }
  _GUID GetClassGuid() const { return GetGuid(m_bytes + 16); }
  // The name, cut at its NUL or at the end of the record, into a buffer of
  // at least 33 bytes.
  void GetName(char* pOut) const {
    uint32_t i = 0;
    for (; i < 32 && m_bytes[32 + i]; ++i) pOut[i] = (char)m_bytes[32 + i];
    pOut[i] = 0;
  }
};

}  // namespace BinaryObjectStream
