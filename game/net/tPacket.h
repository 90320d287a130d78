// net::tPacket: a received ad-hoc datagram as the despatch module hands it
// to the transport modules' handlers: the raw bytes, read-only, starting
// with the common header (u16 total length, u8 module type, u8 kind). The
// field readers are little-endian and bounded by the received size, so a
// handler that has not yet checked the length of its kind still reads
// nothing beyond the datagram (a field past the end reads as 0).
#pragma once

#include <cstdint>

namespace net {

class tPacket {
 public:
  // Offsets of the header fields every ad-hoc datagram starts with.
  enum { kOffset_Length = 0, kOffset_Type = 2, kOffset_Kind = 3, kHeader_Size = 4 };

  tPacket(const uint8_t* pData, uint32_t size) : m_pData(pData), m_size(size) {}

  const uint8_t* GetData() const { return m_pData; }
  // The number of bytes received.
  uint32_t GetSize() const { return m_size; }
  uint8_t GetType() const { return Get8(kOffset_Type); }
  uint8_t GetKind() const { return Get8(kOffset_Kind); }

  // Whether the bytes [offset, offset + count) lie inside the datagram.
  bool Has(uint32_t offset, uint32_t count) const { return offset <= m_size && count <= m_size - offset; }

  uint8_t Get8(uint32_t offset) const { return Has(offset, 1) ? m_pData[offset] : 0; }
  uint16_t Get16(uint32_t offset) const {
    if (!Has(offset, 2)) return 0;
    return uint16_t(m_pData[offset] | (m_pData[offset + 1] << 8));
  }
  uint32_t Get32(uint32_t offset) const {
    if (!Has(offset, 4)) return 0;
    return uint32_t(m_pData[offset]) | (uint32_t(m_pData[offset + 1]) << 8) | (uint32_t(m_pData[offset + 2]) << 16) |
           (uint32_t(m_pData[offset + 3]) << 24);
  }
  uint64_t Get64(uint32_t offset) const {
    if (!Has(offset, 8)) return 0;
    return uint64_t(Get32(offset)) | (uint64_t(Get32(offset + 4)) << 32);
  }

 private:
  const uint8_t* m_pData;
  uint32_t m_size;
};

}  // namespace net
