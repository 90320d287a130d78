#include "XZip/XZipCrc32.h"

namespace {

struct CrcTable {
  uint32_t m_entries[256];
  CrcTable() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
      m_entries[i] = c;
    }
  }
};

const CrcTable& Table() {
  static const CrcTable s_table;
  return s_table;
}

}  // namespace

uint32_t XZipCrc32(uint32_t crc, const void* pData, size_t count) {
  const uint32_t* pTable = Table().m_entries;
  const uint8_t* p = static_cast<const uint8_t*>(pData);
  uint32_t c = ~crc;
  for (size_t i = 0; i < count; ++i) c = pTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return ~c;
}
