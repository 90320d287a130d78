/*
 * Defines the unit's identifier, log context and record, and registers its nine classes.
 * Registration happens only when XSOglStartup is called, not when the program loads, so the
 * classes are unknown to the class manager through this unit until then.
 */
#include "XSOGLES/XSOglUnit.h"

#include "XBase/ZymClassManager.h"
#include "XSOGLES/XDrawAction.h"
#include "XSOGLES/XOglApiResourceManager.h"
#include "XSOGLES/XOglCompileAction.h"
#include "XSOGLES/XOglContext.h"
#include "XSOGLES/XOglDrawAction.h"
#include "XSOGLES/XOglRenderSurface.h"
#include "XSOGLES/XOglScreen.h"
#include "XSOGLES/XOglWindow.h"
#include "XSOGLES/XStateManager.h"

ZYM_DEFINE_GUID(GUID_XSOgl, 0x49AADA13, 0x9964, 0x48F8, 0x8D85, 0x4C625897E45B);

// constinit makes the compiler reject any initialiser that would run at start-up, so the context
// is ready before the unit record below, or any other dynamically initialised global, uses it.
constinit XUnitContext g_XSOgl_LogContext;
XUnit g_XSOglUnit("XSOgl", &GUID_XSOgl, &g_XSOgl_LogContext, true);

void XSOglStartup() {
  ZymClassManager::RegisterClass(XOglWindow_GetRegistrationClass());
  ZymClassManager::RegisterClass(XOglScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(XOglRenderSurface_GetRegistrationClass());
  ZymClassManager::RegisterClass(XDrawAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XOglDrawAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XStateManager_GetRegistrationClass());
  ZymClassManager::RegisterClass(XOglContext_GetRegistrationClass());
  ZymClassManager::RegisterClass(XOglCompileAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XOglApiResourceManager_GetRegistrationClass());
}
