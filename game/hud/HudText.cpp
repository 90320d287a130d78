/*
 * Creates the HUD's "Font" instances and recovers the text interface from them, reporting trouble
 * as null so that callers can carry on without text.
 */
#include "hud/HudText.h"

#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"

// The tests run left to right, so GRM is asked only once the manager exists and is initialised. A
// success code with a null instance also counts as failure. pOwner is printed with %s and must be
// a valid string.
ZymPtr<IXResourceInstance> HudText::CreateFont(uint8_t scene, const char* pOwner) {
  XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  ZymPtr<IXResourceInstance> pText;
  // Asking GRM without a manager would make one; the HUD only uses the
  // game's own.
  if (!pGrm || !pGrm->IsInitialised() || ZYM_FAILED(GRM::CreateInstance("Font", pText, scene, false)) || !pText) {
    g_PlobsVAZ_LogContext.Warning().PrintF("%s: no \"Font\" instance in scene %u; the text is not drawn\n", pOwner,
                                           (unsigned)scene);
    return {};
  }
  return pText;
}

// A null pointer or an instance of another class gives null.
XTextInstance* HudText::AsText(IXResourceInstance* pInstance) { return dynamic_cast<XTextInstance*>(pInstance); }
