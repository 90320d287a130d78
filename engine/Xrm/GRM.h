// The game's entry to the graphical resource manager: free functions that
// fetch the manager singleton (constructing it on first request) and
// forward one call each, returning the manager's result unchanged.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "Xrm/IXBaseResourceDescriptor.h"
#include "Xrm/IXResourceInstance.h"

namespace GRM {

ZRESULT LoadBundle(const XString& name);
ZRESULT UnloadBundle(const XString& name);
uint32_t GetNumResources();
// Not add-referenced; null when no loaded bundle has the name.
IXBaseResourceDescriptor* GetResourceDescriptor(const char* const& pName);
// Scene 255 is the descriptor's own scene.
ZRESULT CreateInstance(const char* const& pName, ZymPtr<IXResourceInstance>& out, unsigned char scene, bool bRealtime);

}  // namespace GRM
