#include "XS/XSUnit.h"

#include "XBase/ZymClassManager.h"
#include "XS/XGraphSet.h"

ZYM_DEFINE_GUID(GUID_XS, 0xEDE0E1A0, 0xBA5A, 0x4DE2, 0xAC80, 0x0A2D641F7EBA);

constinit XUnitContext g_XS_LogContext;
XUnit g_XSUnit("XS", &GUID_XS, &g_XS_LogContext, true);
bool g_bXSInit = false;

void XSStartup() { ZymClassManager::RegisterClass(XGraphSet_GetRegistrationClass()); }
