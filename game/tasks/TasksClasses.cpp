/*
 * Registers the task classes with ZymClassManager, passing it what each class's own registration
 * function returns; a class added to this group needs its own call and header here.
 */
#include "tasks/TasksClasses.h"

#include "XBase/ZymClassManager.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseEntity.h"
#include "tasks/BaseManager.h"
#include "tasks/TaskMan.h"
#include "tasks/TaskObject.h"

void RegisterTasksClasses() {
  ZymClassManager::RegisterClass(BaseEntity_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseManager_GetRegistrationClass());
  ZymClassManager::RegisterClass(TaskObject_GetRegistrationClass());
  ZymClassManager::RegisterClass(TaskMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(ActivityMan_GetRegistrationClass());
}
