/*
 * Keeps one process-wide pointer to the current render manager, null until one is set, and
 * registers the generic and platform manager classes with the class manager at start-up.
 */
#include "XRender/XRenderUnit.h"

#include "XBase/ZymClassManager.h"
#include "XRender/IXRenderManager.h"
#include "XRender/XIPhoneRenderManager.h"
#include "XRender/XRenderManager.h"

ZYM_DEFINE_GUID(GUID_XRender, 0x2B6E8F14, 0x7D3C, 0x4E59, 0xA1C7, 0x90D4E25F6B38);

constinit XUnitContext g_XRender_LogContext;
XUnit g_XRenderUnit("XRender", &GUID_XRender, &g_XRender_LogContext, true);

namespace {
// The active render manager; no reference is held.
IXRenderManager* s_pRenderManager = nullptr;
}  // namespace

IXRenderManager* ZymGetRenderManager() { return s_pRenderManager; }

// Returns the displaced pointer so that a caller can put it back later; whoever sets a manager
// must replace it before that object dies.
IXRenderManager* ZymSetRenderManager(IXRenderManager* pManager) {
  IXRenderManager* pPrevious = s_pRenderManager;
  s_pRenderManager = pManager;
  return pPrevious;
}

void XRenderStartup() {
  ZymClassManager::RegisterClass(XRenderManager_GetRegistrationClass());
  ZymClassManager::RegisterClass(XIPhoneRenderManager_GetRegistrationClass());
}
