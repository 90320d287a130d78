/*
 * Sets up the XCtr unit. Two auto-init entries pair a start-up function with its clean-up, and
 * XCtrStartup passes four class registrations to the class manager.
 */
#include "XCtr/XCtrUnit.h"

#include "XBase/XAutoInit.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/XAction.h"
#include "XCtr/XActionDispatchTable.h"
#include "XCtr/XContainer.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/ZymArray.h"

ZYM_DEFINE_GUID(GUID_XCtr, 0x847ED8D9, 0x0535, 0x4422, 0xA930, 0xACA64BF4C78C);

// Constant initialisation makes the context ready before any dynamic initialiser runs, including
// that of g_XCtrUnit, which takes its address.
constinit XUnitContext g_XCtr_LogContext;
XUnit g_XCtrUnit("XCtr", &GUID_XCtr, &g_XCtr_LogContext, true);

namespace {

ZYM_AUTO_INIT(l_containerModule, XCtr, "XContainer", &XContainerClass::ClassInit, &XContainerClass::ClassCleanup, 0);
// The shared empty arrays exist before any container is built and after the
// last class clean-up.
ZYM_AUTO_INIT(l_mfImplModule, XCtr, "MFImpl", &ZymCreateEmptyArrays, &ZymReleaseEmptyArrays, 90);

}  // namespace

void XCtrStartup() {
  ZymClassManager::RegisterClass(XContainer_GetRegistrationClass());
  ZymClassManager::RegisterClass(XActionDispatchTable_GetRegistrationClass());
  ZymClassManager::RegisterClass(XAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(XContainerClass_GetRegistrationClass());
}
