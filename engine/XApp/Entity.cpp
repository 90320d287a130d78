/*
 * Defines Entity's class in the entity category, with BaseTask as base, and its interface map.
 */
#include "XApp/Entity.h"

#include "XApp/XAppUnit.h"

ZYM_DEFINE_CLASS_FULL(Entity, XEntityClass, BaseTask, XApp, kCategory_Entity, 0, nullptr, 0x7E03B5C8, 0x14D9, 0x4F6A,
                      0xB07E, 0x2C8A5D91E364);
ZYM_INTERFACE_MAP(Entity, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));
