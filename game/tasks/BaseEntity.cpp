/*
 * Defines the class object of BaseEntity, derived from TaskObject, and lists IXSerializable as its
 * interface.
 */
#include "tasks/BaseEntity.h"

#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(BaseEntity, XEntityClass, TaskObject, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x8D41F0A7, 0x62C5,
                      0x4E19, 0xA3B8, 0x15F9E07C2D44);
ZYM_INTERFACE_MAP(BaseEntity, ZYM_INTERFACE(IXSerializable));
