/*
 * Looks up numeric settings by a linear search of a table supplied by the override, if one is set,
 * or else by the game.
 */
#include "XBase/ZymConfig.h"

#include <cstdlib>
#include <strings.h>

namespace {
ZymConfigVarsSource s_pOverride = nullptr;
}  // namespace

__attribute__((weak)) const ZymConfigVar* ZymClientExportConfigVars(int) { return nullptr; }

ZymConfigVarsSource ZymSetConfigVarsOverride(ZymConfigVarsSource pSource) {
  ZymConfigVarsSource pOld = s_pOverride;
  s_pOverride = pSource;
  return pOld;
}

ZRESULT ZymGetInternalConfigVar(const char* pKey, uint32_t* pValue) {
  if (!pKey || !pValue) return ZYM_E_FAIL;
  const ZymConfigVar* pTable = s_pOverride ? s_pOverride(0) : ZymClientExportConfigVars(0);
  if (!pTable) return ZYM_E_FAIL;
  // The first matching key wins, so a later duplicate has no effect. A value text of "-1" comes
  // out as 0xFFFFFFFF.
  for (const ZymConfigVar* p = pTable; p->m_pKey; ++p) {
    if (strcasecmp(p->m_pKey, pKey) != 0) continue;
    // A missing value text reads as a text that is no number.
    *pValue = p->m_pValue ? (uint32_t)std::atoi(p->m_pValue) : 0u;
    return ZYM_OK;
  }
  return ZYM_E_FAIL;
}
