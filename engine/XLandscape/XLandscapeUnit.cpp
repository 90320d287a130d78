/*
 * Defines the landscape unit's identity, log context and initialised flag, and registers its
 * container classes. XLandscapeStartup must run before an archive naming one of them is read.
 */
#include "XLandscape/XLandscapeUnit.h"

#include "XBase/ZymClassManager.h"
#include "XLandscape/XBitmapLandscape.h"
#include "XLandscape/XPCBitmapLandscape.h"
#include "XLandscape/XPSPBitmapImage.h"
#include "XLandscape/XPSPBitmapLandscape.h"
#include "XLandscape/XPSPMultimapLandscape.h"
#include "XLandscape/XXenonBitmapLandscape.h"

ZYM_DEFINE_GUID(GUID_XLandscape, 0x8B7C2206, 0xC504, 0x45EF, 0x9201, 0x2597427EE48D);

// Initialised at compile time, so it is ready before the constructor of the unit below receives
// its address.
constinit XUnitContext g_XLandscape_LogContext;
// Not a system unit: its log streams hang off the application's.
XUnit g_XLandscapeUnit("XLandscape", &GUID_XLandscape, &g_XLandscape_LogContext, false);
bool g_bXLandscapeInit = false;

// A new level container class needs its own line here.
void XLandscapeStartup() {
  ZymClassManager::RegisterClass(XBitmapLandscape_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPSPBitmapLandscape_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPCBitmapLandscape_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPSPMultimapLandscape_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPSPBitmapImage_GetRegistrationClass());
  ZymClassManager::RegisterClass(XXenonBitmapLandscape_GetRegistrationClass());
}
