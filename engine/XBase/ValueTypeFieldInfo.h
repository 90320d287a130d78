// The description of one field of a value type, built by the value type on
// first use from its constant field record: the field's name, offset and
// type. Its registration record carries the field's name and its type's
// size, GUID, unit and alignment.
#pragma once

#include "XBase/TypeInfo.h"

namespace XBase {

class ValueTypeFieldInfo final : public MemberInfo {
 public:
  explicit ValueTypeFieldInfo(const ValueTypeFieldData* pField);
  ~ValueTypeFieldInfo() = default;

  const TypeInfoData* GetInfoData() const override { return &m_info; }
  const ValueTypeFieldData* GetFieldData() const { return m_pField; }
  uint32_t GetOffset() const { return m_pField->m_nOffset; }
  TypeInfo* GetType() const { return m_pField->m_pType; }

 private:
  const ValueTypeFieldData* m_pField;
  TypeInfoData m_info;
};

}  // namespace XBase
