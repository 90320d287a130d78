// net::tDatagram: writing the ad-hoc transport's datagrams: the common
// header and little-endian fields at fixed offsets of a caller's buffer,
// and handing the finished bytes to the socket. Every datagram of the
// transport fits kSize_Limit bytes.
#pragma once

#include <cstdint>

namespace net {

class tDatagram {
 public:
  // The largest datagram the transport sends or receives.
  enum { kSize_Limit = 1440 };
  // The module types of the header (byte 2).
  enum eModule : uint8_t { kModule_Prober = 0, kModule_Confab = 1, kModule_Mailer = 3 };

  static void Put8(uint8_t* pData, uint32_t offset, uint8_t value) { pData[offset] = value; }
  static void Put16(uint8_t* pData, uint32_t offset, uint16_t value) {
    pData[offset] = uint8_t(value);
    pData[offset + 1] = uint8_t(value >> 8);
  }
  static void Put32(uint8_t* pData, uint32_t offset, uint32_t value) {
    for (uint32_t i = 0; i < 4; ++i) pData[offset + i] = uint8_t(value >> (8 * i));
  }
  static void Put64(uint8_t* pData, uint32_t offset, uint64_t value) {
    for (uint32_t i = 0; i < 8; ++i) pData[offset + i] = uint8_t(value >> (8 * i));
  }
  static uint16_t Get16(const uint8_t* pData, uint32_t offset) {
    return uint16_t(pData[offset] | (pData[offset + 1] << 8));
  }
  // Writes the header: total length, module type and kind.
  static void PutHeader(uint8_t* pData, uint16_t length, uint8_t module, uint8_t kind) {
    Put16(pData, 0, length);
    Put8(pData, 2, module);
    Put8(pData, 3, kind);
  }
  // Copies a text into a zero-padded field of the given size; the text is
  // cut so that at least one terminating zero remains.
  static void PutName(uint8_t* pData, uint32_t offset, uint32_t size, const char* pText);
  // Sends the first length bytes of the datagram (its header's length).
  static void Send(const uint8_t* pData, uint32_t length);
};

}  // namespace net
