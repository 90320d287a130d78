#include "Xrm/GRM.h"

#include "Xrm/XGraphicalResourceManager.h"

namespace GRM {

ZRESULT LoadBundle(const XString& name) { return ZymGetGrm()->LoadBundle(name); }

ZRESULT UnloadBundle(const XString& name) { return ZymGetGrm()->UnloadBundle(name); }

uint32_t GetNumResources() { return ZymGetGrm()->GetNumResources(); }

IXBaseResourceDescriptor* GetResourceDescriptor(const char* const& pName) {
  return ZymGetGrm()->GetResourceDescriptor(pName);
}

ZRESULT CreateInstance(const char* const& pName, ZymPtr<IXResourceInstance>& out, unsigned char scene, bool bRealtime) {
  return ZymGetGrm()->CreateInstance(pName, out, scene, bRealtime);
}

}  // namespace GRM
