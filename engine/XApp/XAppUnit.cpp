/*
 * Defines the identifier, log context and record of the unit, and passes its class objects to the
 * class manager. Each class is reached through its own registration function, so nothing here
 * touches the static class objects directly.
 */
#include "XApp/XAppUnit.h"

#include "XApp/BaseTask.h"
#include "XApp/Entity.h"
#include "XApp/InputMapper.h"
#include "XApp/InputService.h"
#include "XApp/LogicEntity.h"
#include "XApp/MessageRegistrationService.h"
#include "XApp/Service.h"
#include "XApp/TaskManager.h"
#include "XApp/TimerService.h"
#include "XApp/XEntityClass.h"
#include "XApp/XLogicEntityClass.h"
#include "XApp/XMessageRelayService.h"
#include "XApp/XServiceClass.h"
#include "XBase/ZymClassManager.h"

ZYM_DEFINE_GUID(GUID_XApp, 0xA73C19E5, 0x0D42, 0x4B8F, 0x96E1, 0x5B2F8C07D3A4);

// Constant initialisation completes the context before dynamic initialisers run, so start-up code
// in other source files can use it whatever order they run in.
constinit XUnitContext g_XApp_LogContext;
XUnit g_XAppUnit("XApp", &GUID_XApp, &g_XApp_LogContext, true);

// Works as a plain list: a class added to the unit needs its own line here to be registered by
// this function.
void XAppStartup() {
  // In the unit's registration order.
  ZymClassManager::RegisterClass(TaskManager_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseTask_GetRegistrationClass());
  ZymClassManager::RegisterClass(XServiceClass_GetRegistrationClass());
  ZymClassManager::RegisterClass(XLogicEntityClass_GetRegistrationClass());
  ZymClassManager::RegisterClass(XEntityClass_GetRegistrationClass());
  ZymClassManager::RegisterClass(TimerService_GetRegistrationClass());
  ZymClassManager::RegisterClass(Service_GetRegistrationClass());
  ZymClassManager::RegisterClass(MessageRegistrationService_GetRegistrationClass());
  ZymClassManager::RegisterClass(InputService_GetRegistrationClass());
  ZymClassManager::RegisterClass(LogicEntity_GetRegistrationClass());
  ZymClassManager::RegisterClass(InputMapper_GetRegistrationClass());
  ZymClassManager::RegisterClass(Entity_GetRegistrationClass());
  ZymClassManager::RegisterClass(XMessageRelayService_GetRegistrationClass());
}
