/*
 * Defines the Service class and its default Update, whose 0 asks for per-frame updates in
 * quantised mode.
 */
#include "XApp/Service.h"

#include "XApp/XAppUnit.h"

ZYM_DEFINE_CLASS_FULL(Service, XServiceClass, BaseTask, XApp, kCategory_Service, 0, nullptr, 0x1F7C2E94, 0x5B3A, 0x4D82,
                      0xA6C7, 0x93E01B5F2D68);
ZYM_INTERFACE_MAP(Service, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

int32_t Service::Update(uint32_t) { return 0; }
