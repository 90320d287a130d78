/*
 * Defines the class object of BaseManager, derived from TaskObject, and lists IXSerializable as
 * its interface.
 */
#include "tasks/BaseManager.h"

#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(BaseManager, XEntityClass, TaskObject, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2E7B93D5, 0xA01F,
                      0x4C68, 0x97D3, 0x6B82C1E4F059);
ZYM_INTERFACE_MAP(BaseManager, ZYM_INTERFACE(IXSerializable));
