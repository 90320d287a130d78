/*
 * Defines the base unit's record, with its GUID and log context, gives the object manager a module
 * in that unit, and hands the unit's classes to the class manager.
 */
#include "XBase/XBaseUnit.h"

#include "XBase/StaticNullStream.h"
#include "XBase/XAutoInit.h"
#include "XBase/XBinaryObjectIn.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XBufferedStream.h"
#include "XBase/XCallbackPublisher.h"
#include "XBase/XDxFieldManager.h"
#include "XBase/XMultiStorage.h"
#include "XBase/XMultiStream.h"
#include "XBase/XNullStream.h"
#include "XBase/XTypeConverter.h"
#include "XBase/XValidatingObjectInputStream.h"
#include "XBase/XValidatingObjectOutputStream.h"
#include "XBase/ZymClassManager.h"

ZYM_DEFINE_GUID(GUID_XBase, 0x5C7846DE, 0xCEB9, 0x4F4B, 0xB5E1, 0x59C4E2D3A71F);

// Constant initialisation makes the context usable before any dynamic constructor runs, including
// that of the unit record below, which takes its address.
constinit XUnitContext g_XBase_LogContext;
XUnit g_XBaseUnit("XBase", &GUID_XBase, &g_XBase_LogContext, true);

namespace {

// The object manager lives until its last reference goes; its module only
// marks its place at the end of the base unit's clean-up.
ZRESULT CleanupVezedModule() { return ZYM_OK; }

// Priority -100 puts this module behind those of priority 0, such as "ValueType". Initialize
// passes over its null init function.
ZYM_AUTO_INIT(l_vezedModule, XBase, "Vezed", nullptr, CleanupVezedModule, -100);

}  // namespace

void XBaseStartup() {
  ZymClassManager::RegisterClass(XValidatingObjectOutputStream_GetRegistrationClass());
  ZymClassManager::RegisterClass(XValidatingObjectInputStream_GetRegistrationClass());
  ZymClassManager::RegisterClass(XNullStream_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMultiStream_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMultiStorage_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCallbackPublisher_GetRegistrationClass());
  ZymClassManager::RegisterClass(XBufferedStream_GetRegistrationClass());
  ZymClassManager::RegisterClass(XBinaryObjectOut_GetRegistrationClass());
  ZymClassManager::RegisterClass(XBinaryObjectIn_GetRegistrationClass());
  // The "ValueType" module asks for the singleton of this class when it initialises, and fails
  // without one.
  ZymClassManager::RegisterClass(XTypeConverter_GetRegistrationClass());
  ZymClassManager::RegisterClass(StaticNullStream_GetRegistrationClass());
  ZymClassManager::RegisterClass(XDxFieldManager_GetRegistrationClass());
  // ZymClass is itself described by a class record, which is registered like the others.
  ZymClassManager::RegisterClass(&ZymClass::c_class);
}
