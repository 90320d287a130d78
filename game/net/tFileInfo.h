// net::tFileInfo: the record of one file in a storage: its name, its
// 64-bit id and the next record of the storage's list (a reference).
#pragma once

#include <cstdint>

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
  // Links the next record, taking a reference on it first.
  void SetNext(tFileInfo* pNext);

 private:
  tFileInfo(const hString& name, uint64_t id) : m_name(name), m_id(id) {}

  hString m_name;
  uint64_t m_id;
  tFileInfo* m_pNext = nullptr;
};

}  // namespace net
