/*
 * Sets up the animation unit: its identifiers, its log context and unit object, and the
 * registration of its classes. XSAnimStartup hands the class manager one registration class after
 * another, covering both the animation-clip and the paper-clip types. A separate auto-init entry
 * exists to keep a reference to the paper-clip action function.
 */
#include "XSAnim/XSAnimUnit.h"

#include <cstdint>

#include "XBase/XAutoInit.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClassManager.h"
#include "XSAnim/XAnimChannel.h"
#include "XSAnim/XAnimClip.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XAnimClipLibraryData.h"
#include "XSAnim/XAnimInfo.h"
#include "XSAnim/XAnimInstance.h"
#include "XSAnim/XAnimScheduler.h"
#include "XSAnim/XAttributeMap.h"
#include "XSAnim/XExpandedAnimInfo.h"
#include "XSAnim/XPaperClip.h"
#include "XSAnim/XPaperClipInstance.h"
#include "XSAnim/XPaperClipLibrary.h"
#include "XSAnim/XPaperNode.h"

ZYM_DEFINE_GUID(GUID_XSAnim, 0x5D926D9D, 0xFE12, 0x4F9C, 0x8ECE, 0xEFC31BF4ACAC);
ZYM_DEFINE_GUID(GUID_AnimClipLibrary, 0x39BDE95C, 0xE122, 0x4F19, 0xA266, 0xD72A21D73D62);
ZYM_DEFINE_GUID(GUID_PaperClipLibrary, 0x598307F6, 0x0657, 0x4054, 0x95D5, 0x0E187DB1BA94);

// Initialised at compile time, so it is ready before any dynamic initialiser runs, including that
// of the unit object below, which takes its address.
constinit XUnitContext g_XSAnim_LogContext;
XUnit g_XSAnimUnit("XSAnim", &GUID_XSAnim, &g_XSAnim_LogContext, true);

namespace {

// Names the paper-clip action method in the log, so that the linker keeps
// the unit's action records.
ZRESULT XSAnimVoodooInit() {
  // Taking the function's address is what counts. The printed value is cut to the width of
  // unsigned int, so it may be only part of a 64-bit address.
  g_Global_LogContext.Message().PrintF("LinkerVoodoo: %08x\n", (unsigned int)(uintptr_t)&ZymActionPaperClipLibrary);
  return ZYM_OK;
}

}  // namespace

ZYM_AUTO_INIT(l_XSAnimVoodoo, XSAnim, "XSAnimVoodoo", &XSAnimVoodooInit, nullptr, 0);

// A class added to the unit needs its own line here to be registered by this function.
void XSAnimStartup() {
  ZymClassManager::RegisterClass(XAnimInfo_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAttributeMap_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAnimChannel_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAnimClip_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAnimClipLibraryData_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAnimScheduler_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAnimInstance_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAnimClipLibrary_GetRegistrationClass());
  ZymClassManager::RegisterClass(XExpandedAnimInfo_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPaperNode_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPaperClip_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPaperClipLibrary_GetRegistrationClass());
  ZymClassManager::RegisterClass(XPaperClipInstance_GetRegistrationClass());
}
