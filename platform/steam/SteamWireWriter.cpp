#include "steam/SteamWireWriter.h"

SteamWireWriter& SteamWireWriter::U8(uint8_t v) {
  m_bytes.push_back(v);
  return *this;
}

SteamWireWriter& SteamWireWriter::U16(uint16_t v) {
  for (int i = 0; i < 2; ++i) m_bytes.push_back((uint8_t)(v >> (8 * i)));
  return *this;
}

SteamWireWriter& SteamWireWriter::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) m_bytes.push_back((uint8_t)(v >> (8 * i)));
  return *this;
}

SteamWireWriter& SteamWireWriter::U64(uint64_t v) {
  for (int i = 0; i < 8; ++i) m_bytes.push_back((uint8_t)(v >> (8 * i)));
  return *this;
}

SteamWireWriter& SteamWireWriter::Bytes(const void* p, size_t n) {
  U32((uint32_t)n);
  const uint8_t* b = static_cast<const uint8_t*>(p);
  if (n) m_bytes.insert(m_bytes.end(), b, b + n);
  return *this;
}
