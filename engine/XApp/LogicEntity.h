// LogicEntity: the task kind of logic entities, which the task manager only
// updates through timed updates.
#pragma once

#include "XApp/BaseTask.h"
#include "XApp/XLogicEntityClass.h"

ZYM_DECLARE_CLASS(LogicEntity);

class LogicEntity : public BaseTask {
  ZYM_CLASS_EX(LogicEntity, XLogicEntityClass);
};
