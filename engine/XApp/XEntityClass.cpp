/*
 * Builds the static class object that describes XEntityClass, which is itself a kind of class
 * object. The type data feeds the object, the registration function hands it to the unit's
 * start-up, and interface requests go through the interface map.
 */
#include "XApp/XEntityClass.h"

#include "XApp/XAppUnit.h"
#include "XBase/XAutoInit.h"

ZYM_DEFINE_GUID(CLSID_XEntityClass, 0x84F2C96B, 0x1E5D, 0x4C08, 0x9E61, 0x0F3B7A25D4C9);

const TypeInfoData XEntityClass::c_typeinfodata = {"XEntityClass",
                                                   0,
                                                   (uint16_t)sizeof(XEntityClass),
                                                   &CLSID_XEntityClass,
                                                   &g_XAppUnit,
                                                   (uint8_t)alignof(XEntityClass),
                                                   0};
// Passes its own address as an argument, which is valid because only the address is taken before
// construction has finished.
ZymClass XEntityClass::c_class(&XEntityClass::c_typeinfodata, &XEntityClass::c_class, nullptr, kCategory_ClassObject,
                               nullptr);

ZymClass* XEntityClass_GetRegistrationClass() { return &XEntityClass::c_class; }

ZYM_INTERFACE_MAP(XEntityClass, ZYM_INTERFACE(IXCallbackPublisher), ZYM_INTERFACE(IXPublisher));

XEntityClass::~XEntityClass() = default;

ZRESULT XEntityClass::QueryInterface(const _GUID& iid, void** ppv) {
  return ZymInternalQueryInterface(this, _GetEntries(), iid, ppv);
}

namespace {

// Both hooks only report success, as the class has no state to set up or release.
ZRESULT XEntityClassInit() { return ZYM_OK; }
ZRESULT XEntityClassCleanup() { return ZYM_OK; }

ZYM_AUTO_INIT(l_XEntityClassModule, XApp, "XEntityClass", XEntityClassInit, XEntityClassCleanup, 0);

}  // namespace
