#include "Xrm/GRM.h"

#include "Xrm/XGraphicalResourceManager.h"

// Without a graphical resource manager (a program or tool that runs no
// graphics) every call fails or finds nothing instead of dereferencing none.
namespace GRM {

ZRESULT LoadBundle(const XString& name) {
  XGraphicalResourceManager* pGrm = ZymGetGrm();
  return pGrm ? pGrm->LoadBundle(name) : ZYM_E_FAIL;
}

ZRESULT UnloadBundle(const XString& name) {
  XGraphicalResourceManager* pGrm = ZymGetGrm();
  return pGrm ? pGrm->UnloadBundle(name) : ZYM_E_FAIL;
}

uint32_t GetNumResources() {
  XGraphicalResourceManager* pGrm = ZymGetGrm();
  return pGrm ? pGrm->GetNumResources() : 0;
}

IXBaseResourceDescriptor* GetResourceDescriptor(const char* const& pName) {
  XGraphicalResourceManager* pGrm = ZymGetGrm();
  return pGrm ? pGrm->GetResourceDescriptor(pName) : nullptr;
}

ZRESULT CreateInstance(const char* const& pName, ZymPtr<IXResourceInstance>& out, unsigned char scene, bool bRealtime) {
  XGraphicalResourceManager* pGrm = ZymGetGrm();
  return pGrm ? pGrm->CreateInstance(pName, out, scene, bRealtime) : ZYM_E_FAIL;
}

}  // namespace GRM
