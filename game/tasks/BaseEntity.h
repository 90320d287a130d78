// BaseEntity: the base of the visible or moving game objects (physics
// bodies, meshes, the creature). It adds nothing to TaskObject but its class
// object, an entity class of component category 9.
#pragma once

#include "XApp/XEntityClass.h"
#include "tasks/TaskObject.h"

ZYM_DECLARE_CLASS(BaseEntity);

class BaseEntity : public TaskObject {
  ZYM_CLASS_EX(BaseEntity, XEntityClass);
};
