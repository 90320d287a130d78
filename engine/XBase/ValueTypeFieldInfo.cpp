/*
 * Builds a field's registration record from its constant data, with the type's size cut to 16 bits
 * and its alignment to 8.
 */
#include "XBase/ValueTypeFieldInfo.h"

namespace XBase {

ValueTypeFieldInfo::ValueTypeFieldInfo(const ValueTypeFieldData* pField)
    : m_pField(pField),
      m_info{pField->m_pName,
             0,
             (uint16_t)pField->m_pType->GetSize(),
             pField->m_pType->GetGuid(),
             pField->m_pType->GetInfoData()->m_pUnit,
             (uint8_t)pField->m_pType->GetAlignment(),
             0} {}

}  // namespace XBase
