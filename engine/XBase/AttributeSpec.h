// Attributes of a container field: a null-terminated list of attributes,
// each a name and a null-terminated list of arguments {value text, argument
// name} ("Schema" with "FromVersion" = "2").
#pragma once

#include "XBase/ZymBase.h"

namespace XBase {

struct AttributeArgument {
  const char* m_pValue;
  const char* m_pName;
};

struct AttributeSpec {
  const char* m_pName;
  const AttributeArgument* m_pArguments;

  // The first argument whose name equals pName (case-sensitive; arguments
  // without a name are skipped), or null.
  const AttributeArgument* GetArgument(const char* pName) const;
};

}  // namespace XBase
