#include "XBase/AttributeSpec.h"

namespace XBase {

const AttributeArgument* AttributeSpec::GetArgument(const char* pName) const {
  if (!m_pArguments) return nullptr;
  // The list ends with an entry without a value.
  for (const AttributeArgument* a = m_pArguments; a->m_pValue; ++a) {
    if (a->m_pName && std::strcmp(a->m_pName, pName) == 0) return a;
  }
  return nullptr;
}

}  // namespace XBase
