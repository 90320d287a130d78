// net::tMessageInfra: the message class used while a service root runs
// (Steam packets). Its buffer comes from the engine allocator and grows by
// at least 64 bytes at a time. A message built here is writable; one built
// from received bytes is not. Reads never pass the bytes written or
// received: a field that is not there leaves the reader's variable as it
// was (a flag reads false).
#pragma once

#include <cstdint>

#include "net/tMessage.h"

namespace net {

class tMessageInfra final : public tMessage {
 public:
  // Buffer bytes of a new message.
  static constexpr uint32_t kInitialCapacity = 64;
  // The least a full buffer grows by.
  static constexpr uint32_t kGrowth = 64;

  // A writable message holding the type byte; null when no memory is left.
  static tMessageInfra* Create(uint8_t type);
  // A readable copy of received bytes (none for a size of 0); null when no
  // memory is left.
  static tMessageInfra* CreateFromBytes(const void* pData, uint32_t size);
  ~tMessageInfra() override;

  bool IsWritable() const override { return m_bWritable; }
  // The type byte (0 for a message of no bytes); cached.
  uint8_t GetType() override;
  void Set1(bool value) override;
  void Get1(bool* pValue) override;
  void Set8(uint8_t value) override;
  void Get8(uint8_t* pValue) override;
  void Set16(uint16_t value) override;
  void Get16(uint16_t* pValue) override;
  void Set32(uint32_t value) override;
  void Get32(uint32_t* pValue) override;
  void Set64(uint64_t value) override;
  void Get64(uint64_t* pValue) override;
  void SetBlob(const void* pData, uint32_t length) override;
  void GetBlob(void* pBuffer, uint32_t* pLength) override;
  uint32_t GetUnread() const override { return m_bWritable || m_read >= m_size ? 0 : m_size - m_read; }

  const uint8_t* GetData() const { return m_pBuffer; }
  // Bytes written or received.
  uint32_t GetSize() const { return m_size; }
  uint32_t GetCapacity() const { return m_capacity; }
  uint32_t GetReadPosition() const { return m_read; }

  // The following message of a queue (a reference is held).
  tMessageInfra* GetNext() const { return m_pNext; }
  void SetNext(tMessageInfra* pNext);

  // Live instances.
  static uint32_t c_uNumInstances;

 private:
  tMessageInfra();
  // Room for count more bytes; false (nothing changed) when no memory is
  // left or the size would pass 2^32.
  bool MakeRoom(uint32_t count);
  void Append(const void* pData, uint32_t count);
  // Copies count bytes at the read position when that many remain.
  bool Read(void* pOut, uint32_t count);

  bool m_bWritable = false;
  uint8_t* m_pBuffer = nullptr;
  uint32_t m_capacity = 0;
  uint32_t m_size = 0;
  uint32_t m_read = 1;
  uint8_t m_type = 0;
  bool m_bTypeCached = false;
  tMessageInfra* m_pNext = nullptr;
};

}  // namespace net
