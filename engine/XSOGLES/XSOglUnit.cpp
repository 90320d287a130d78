#include "XSOGLES/XSOglUnit.h"

#include "XBase/ZymClassManager.h"
#include "XSOGLES/XOglApiResourceManager.h"
#include "XSOGLES/XOglCompileAction.h"
#include "XSOGLES/XOglContext.h"
#include "XSOGLES/XOglRenderSurface.h"
#include "XSOGLES/XOglScreen.h"
#include "XSOGLES/XOglWindow.h"

ZYM_DEFINE_GUID(GUID_XSOgl, 0x49AADA13, 0x9964, 0x48F8, 0x8D85, 0x4C625897E45B);

constinit XUnitContext g_XSOgl_LogContext;
XUnit g_XSOglUnit("XSOgl", &GUID_XSOgl, &g_XSOgl_LogContext, true);

void XSOglStartup() {
  ZymClassManager::RegisterClass(XOglWindow_GetRegistrationClass());
  ZymClassManager::RegisterClass(XOglScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(XOglRenderSurface_GetRegistrationClass());
  // The draw action's class joins here, before the context, once it is built.
  ZymClassManager::RegisterClass(XOglContext_GetRegistrationClass());
  ZymClassManager::RegisterClass(XOglCompileAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XOglApiResourceManager_GetRegistrationClass());
}
