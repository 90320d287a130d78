// net::tFileInfo: the record of one file in a storage: its name, its
// 64-bit id and the next record of the storage's list (a reference).
#pragma once

#include <cstdint>
#include <vector>

#include "net/hString.h"
#include "net/tObject.h"

namespace net {

class tFileInfo final : public tObject {
 public:
  // Null when no memory is left.
  static tFileInfo* Create(const hString& name, uint64_t id);
  ~tFileInfo() override;

  const hString& GetName() const { return m_name; }
  uint64_t GetId() const { return m_id; }
  tFileInfo* GetNext() const { return m_pNext; }
  // The file's stored bytes and last modification time (seconds since
  // 1970), as a server's listing would bring them; none in this system,
  // where nothing stocks a storage (tests do, tStorage::Stock).
  void SetStored(const void* pData, uint32_t size, uint32_t time);
  bool HasStored() const { return m_bStored; }
  const void* GetStoredData() const { return m_stored.empty() ? nullptr : m_stored.data(); }
  uint32_t GetStoredSize() const { return uint32_t(m_stored.size()); }
  uint32_t GetStoredTime() const { return m_storedTime; }
  // Links the next record, taking a reference on it first.
  void SetNext(tFileInfo* pNext);

 private:
  tFileInfo(const hString& name, uint64_t id) : m_name(name), m_id(id) {}

  hString m_name;
  uint64_t m_id;
  std::vector<uint8_t> m_stored;
  uint32_t m_storedTime = 0;
  bool m_bStored = false;
  tFileInfo* m_pNext = nullptr;
};

}  // namespace net
