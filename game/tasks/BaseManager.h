// BaseManager: the base of the game's singleton managers. It adds nothing to
// TaskObject but its class object, an entity class of component category 9.
// By convention each manager sets its class-wide c_pTheInstance when it is
// created and clears it when it is destroyed.
#pragma once

#include "XApp/XEntityClass.h"
#include "tasks/TaskObject.h"

ZYM_DECLARE_CLASS(BaseManager);

class BaseManager : public TaskObject {
  ZYM_CLASS_EX(BaseManager, XEntityClass);
};
