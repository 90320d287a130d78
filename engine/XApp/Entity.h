// Entity: the task kind of entities (the input mapper, the game's own
// entities); in quantised scheduling they start on the per-frame list.
#pragma once

#include "XApp/BaseTask.h"
#include "XApp/XEntityClass.h"

ZYM_DECLARE_CLASS(Entity);

class Entity : public BaseTask {
  ZYM_CLASS_EX(Entity, XEntityClass);
};
