#include "XSAnim/XSAnimUnit.h"

#include "XBase/ZymClassManager.h"
#include "XSAnim/XAnimChannel.h"
#include "XSAnim/XAnimClip.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XAnimClipLibraryData.h"
#include "XSAnim/XAnimInfo.h"
#include "XSAnim/XAttributeMap.h"
#include "XSAnim/XExpandedAnimInfo.h"

ZYM_DEFINE_GUID(GUID_XSAnim, 0x5D926D9D, 0xFE12, 0x4F9C, 0x8ECE, 0xEFC31BF4ACAC);
ZYM_DEFINE_GUID(GUID_AnimClipLibrary, 0x39BDE95C, 0xE122, 0x4F19, 0xA266, 0xD72A21D73D62);
ZYM_DEFINE_GUID(GUID_PaperClipLibrary, 0x598307F6, 0x0657, 0x4054, 0x95D5, 0x0E187DB1BA94);

constinit XUnitContext g_XSAnim_LogContext;
XUnit g_XSAnimUnit("XSAnim", &GUID_XSAnim, &g_XSAnim_LogContext, true);

// In the unit's registration order; the scheduler, the instances and the
// paper-clip classes take their places in it where they are built.
void XSAnimStartup() {
  ZymClassManager::RegisterClass(XAnimInfo_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAttributeMap_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAnimChannel_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAnimClip_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAnimClipLibraryData_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAnimClipLibrary_GetRegistrationClass());
  ZymClassManager::RegisterClass(XExpandedAnimInfo_GetRegistrationClass());
}
