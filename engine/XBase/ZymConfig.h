// Engine settings: named numeric values that the engine reads from a constant
// table supplied by the game (ZymClientExportConfigVars).
#pragma once

#include "XBase/ZymBase.h"

// One pair of the game's table; the table ends with a pair whose key is null.
struct ZymConfigVar {
  const char* m_pKey;
  const char* m_pValue;  // decimal text
};

// The game's settings table (the argument is ignored; the engine passes 0).
// The engine carries a weak default that answers no table; the game's own
// definition replaces it.
const ZymConfigVar* ZymClientExportConfigVars(int reserved);

// Looks a key up without regard to case. On a match sets *pValue to atoi of
// the value text and returns 0; otherwise returns 0x80004005 and leaves
// *pValue as the caller set it.
ZRESULT ZymGetInternalConfigVar(const char* pKey, uint32_t* pValue);

// Test hook: the function asked for the table instead of
// ZymClientExportConfigVars; null restores it. Returns the previous one.
typedef const ZymConfigVar* (*ZymConfigVarsSource)(int reserved);
ZymConfigVarsSource ZymSetConfigVarsOverride(ZymConfigVarsSource pSource);
