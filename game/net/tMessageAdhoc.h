// net::tMessageAdhoc: the message class of the ad-hoc message streams. Its
// buffer grows through the layer's memory hooks, 64 bytes at a time. A
// message is written, then turned readable (EnableRead) or built readable
// from received bytes. A read past the end of received bytes stores 0 and
// leaves the message exhausted; a read past the end of a message the layer
// wrote itself is a misuse and stops at the layer's assertion.
#pragma once

#include <cstdint>

#include "net/tMessage.h"

namespace net {

class tMessageAdhoc final : public tMessage {
 public:
  static constexpr uint32_t kGrowth = 64;

  // A writable message holding the type byte; null when no memory is left.
  static tMessageAdhoc* Create(uint8_t type);
  // A readable copy of received bytes (no buffer for a size of 0); null
  // when no memory is left.
  static tMessageAdhoc* CreateFromBytes(const void* pData, uint32_t size);
  ~tMessageAdhoc() override;

  bool IsWritable() const override { return m_bWritable; }
  // The first byte, or 0 without a buffer.
  uint8_t GetType() override;
  // The fixed-size writes do nothing unless the message is writable.
  void Set1(bool value) override;
  void Set8(uint8_t value) override;
  void Set16(uint16_t value) override;
  void Set32(uint32_t value) override;
  void Set64(uint64_t value) override;
  // Appends the length and the bytes; nothing unless the message is
  // writable.
  void SetBlob(const void* pData, uint32_t length) override;
  // The reads store 0 (false) first and return at once while the message
  // is writable.
  void Get1(bool* pValue) override;
  void Get8(uint8_t* pValue) override;
  void Get16(uint16_t* pValue) override;
  void Get32(uint32_t* pValue) override;
  void Get64(uint64_t* pValue) override;
  void GetBlob(void* pBuffer, uint32_t* pLength) override;
  uint32_t GetUnread() const override { return m_bWritable || m_count >= m_size ? 0 : m_size - m_count; }

  // Turns a written message into a readable one, read from just past the
  // type byte up to the bytes written.
  void EnableRead();
  // While writable the bytes written, while readable the read position.
  uint32_t GetSize() const { return m_count; }
  const uint8_t* GetData() const { return m_pBuffer; }
  uint32_t GetLimit() const { return m_limit; }
  // Whether a read has run out of bytes (a received message only).
  bool IsExhausted() const { return m_bExhausted; }

  // The following message of a queue (a reference is held).
  tMessageAdhoc* GetNext() const { return m_pNext; }
  void SetNext(tMessageAdhoc* pNext);

 private:
  tMessageAdhoc() = default;
  // Grows the buffer to the new limit through the memory hooks.
  bool Grow(uint64_t limit);
  // Whether count more bytes can be read; for received bytes a short read
  // leaves the message exhausted, for the layer's own a short read stops.
  bool CanRead(uint32_t count);
  void ReadLE(uint8_t* pOut, uint32_t count);
  void WriteLE(uint64_t value, uint32_t count);

  bool m_bWritable = false;
  bool m_bReceived = false;
  bool m_bExhausted = false;
  uint8_t* m_pBuffer = nullptr;
  uint32_t m_limit = 0;
  uint32_t m_count = 0;
  // The bytes that can be read: received, or written before EnableRead.
  uint32_t m_size = 0;
  tMessageAdhoc* m_pNext = nullptr;
};

}  // namespace net
