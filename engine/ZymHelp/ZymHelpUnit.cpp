/*
 * Registers the helper unit and runs the start-up function of every engine unit in one fixed
 * sequence. Each start-up function hands its classes to the class manager, as ZymHelpStartup does
 * here with the application bases and the telnet service, and ZymTaskAppBase::AppInit later
 * initialises all of them in one pass. The start-up sequence therefore has to run before AppInit.
 */
#include "ZymHelp/ZymHelpUnit.h"

#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/XCtrUnit.h"
#include "XInput/XInputUnit.h"
#include "XLandscape/XLandscapeUnit.h"
#include "XMath/XMathUnit.h"
#include "XNet/XNetUnit.h"
#include "XRender/XRenderUnit.h"
#include "XS/XSUnit.h"
#include "XSAnim/XSAnimUnit.h"
#include "XSOGLES/XSOglUnit.h"
#include "XSPx/XSPxUnit.h"
#include "XSound/XSoundUnit.h"
#include "XXml/XXmlUnit.h"
#include "XZip/XZipUnit.h"
#include "Xrm/XrmUnit.h"
#include "ZymHelp/GrmTelnetService.h"
#include "ZymHelp/Zym3dAppBase.h"
#include "ZymHelp/ZymAppBase.h"
#include "ZymHelp/ZymTaskAppBase.h"

ZYM_DEFINE_GUID(GUID_ZymHelp, 0xC5E30A92, 0x71B4, 0x4D86, 0xB0F9, 0x3A6D15E8C247);

// Constant-initialised, so the context is complete before the constructor of g_ZymHelpUnit, or any
// other dynamic initialiser, can use its address.
constinit XUnitContext g_ZymHelp_LogContext;
XUnit g_ZymHelpUnit("ZymHelp", &GUID_ZymHelp, &g_ZymHelp_LogContext, true);

void ZymHelpStartup() {
  // The command line and the option machinery are plain classes; the
  // application base classes are registered in the unit's order.
  ZymClassManager::RegisterClass(ZymHelp::ZymTaskAppBase_GetRegistrationClass());
  ZymClassManager::RegisterClass(ZymHelp::ZymAppBase_GetRegistrationClass());
  ZymClassManager::RegisterClass(ZymHelp::Zym3dAppBase_GetRegistrationClass());
  ZymClassManager::RegisterClass(GrmTelnetService_GetRegistrationClass());
}

void ZymStartEngineUnits() {
  XAppStartup();
  XBaseStartup();
  XCtrStartup();
  XInputStartup();
  XMathStartup();
  ZymHelpStartup();
  XRenderStartup();
  XrmStartup();
  XSStartup();
  XSAnimStartup();
  XSoundStartup();
  XNetStartup();
  XXmlStartup();
  XZipStartup();
  XSPxStartup();
  XSOglStartup();
  XLandscapeStartup();
}
