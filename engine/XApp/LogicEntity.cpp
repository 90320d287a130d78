/*
 * Defines the class record that places LogicEntity in the logic entity category; its behaviour is
 * BaseTask's.
 */
#include "XApp/LogicEntity.h"

#include "XApp/XAppUnit.h"

ZYM_DEFINE_CLASS_FULL(LogicEntity, XLogicEntityClass, BaseTask, XApp, kCategory_LogicEntity, 0, nullptr, 0x2A9D6F13,
                      0xC842, 0x4E1B, 0x8D35, 0x61F7A0C4B92E);
ZYM_INTERFACE_MAP(LogicEntity, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));
