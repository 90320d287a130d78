/*
 * Defines the Xrm unit's global record, log context, GUIDs and initialised flag, and hands the
 * unit's classes to ZymClassManager. The globals exist once the program has loaded, whereas the
 * classes become registered only when XrmStartup is called. Each class is reached through a free
 * function that returns its registration object, so this code needs no knowledge of how the
 * classes are built.
 */
#include "Xrm/XrmUnit.h"

#include "XBase/ZymClassManager.h"
#include "Xrm/XBaseResourceDescriptor.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XCustomDescriptor.h"
#include "Xrm/XDataBank.h"
#include "Xrm/XDataResourceManager.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XMeshDescriptor.h"
#include "Xrm/XNullDescriptor.h"
#include "Xrm/XParticleSetDescriptor.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "Xrm/XTextDescriptor.h"

ZYM_DEFINE_GUID(GUID_Xrm, 0xD0521620, 0x6563, 0x4ADE, 0xA9E3, 0x24B7E2495184);
ZYM_DEFINE_GUID(GUID_GraphicalResource, 0x6E43CC99, 0xBE6F, 0x4BF5, 0x85D2, 0xBFCDF9AE4283);
ZYM_DEFINE_GUID(GUID_BundleStringTables, 0x856168EF, 0xD8F9, 0x436E, 0x8F6B, 0x0B91F926A9A4);

// constinit makes the build fail if this object ever needs run-time initialisation. It is
// therefore ready before any dynamic initialiser runs, including that of g_XrmUnit below, which
// receives its address.
constinit XUnitContext g_Xrm_LogContext;
XUnit g_XrmUnit("Xrm", &GUID_Xrm, &g_Xrm_LogContext, true);
// XrmStartup does not touch this flag, so its value says nothing about whether the classes are
// registered.
bool g_bXrmInit = false;

// In the unit's registration order; the data resource classes, the typed
// descriptors and the manager take their places in it where they are built.
void XrmStartup() {
  // The order of these calls is the registration order, so a new class must be inserted at its
  // proper place, not simply appended.
  ZymClassManager::RegisterClass(XDataBank_GetRegistrationClass());
  ZymClassManager::RegisterClass(XColorResourceDetails_GetRegistrationClass());
  ZymClassManager::RegisterClass(XContainerResourceDetails_GetRegistrationClass());
  ZymClassManager::RegisterClass(XVectorResourceDetails_GetRegistrationClass());
  ZymClassManager::RegisterClass(XFloatResourceDetails_GetRegistrationClass());
  ZymClassManager::RegisterClass(XStringResourceDetails_GetRegistrationClass());
  ZymClassManager::RegisterClass(XUintResourceDetails_GetRegistrationClass());
  ZymClassManager::RegisterClass(XIntResourceDetails_GetRegistrationClass());
  ZymClassManager::RegisterClass(XResourceDetails_GetRegistrationClass());
  ZymClassManager::RegisterClass(XTextDescriptor_GetRegistrationClass());
  ZymClassManager::RegisterClass(XSpriteSetDescriptor_GetRegistrationClass());
  ZymClassManager::RegisterClass(XParticleSetDescriptor_GetRegistrationClass());
  ZymClassManager::RegisterClass(XNullDescriptor_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMeshDescriptor_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCustomDescriptor_GetRegistrationClass());
  ZymClassManager::RegisterClass(XBitmapDescriptor_GetRegistrationClass());
  // Comes after the typed descriptors above, so the list must not be read as running from general
  // to specific.
  ZymClassManager::RegisterClass(XBaseResourceDescriptor_GetRegistrationClass());
  ZymClassManager::RegisterClass(XGraphicalResourceManager_GetRegistrationClass());
  ZymClassManager::RegisterClass(XBundleStringTables_GetRegistrationClass());
  ZymClassManager::RegisterClass(XDataResourceManager_GetRegistrationClass());
}
