/*
 * Defines the zip unit's identifier, log context and unit record, and registers the manager class,
 * then the archive class, at start-up.
 */
#include "XZip/XZipUnit.h"

#include "XBase/ZymClassManager.h"
#include "XZip/XZipArchive.h"
#include "XZip/XZipManager.h"

ZYM_DEFINE_GUID(GUID_XZip, 0xD18CF8B1, 0x9A31, 0x4ECD, 0x9A46, 0x0CD3168E549C);

constinit XUnitContext g_XZip_LogContext;
XUnit g_XZipUnit("XZip", &GUID_XZip, &g_XZip_LogContext, true);

void XZipStartup() {
  ZymClassManager::RegisterClass(XZipManager_GetRegistrationClass());
  ZymClassManager::RegisterClass(XZipArchive_GetRegistrationClass());
}
