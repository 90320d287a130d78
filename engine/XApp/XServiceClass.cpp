/*
 * Provides the class object behind XServiceClass, the class-object class named in the definitions
 * of the services. The static type data and c_class are built here, and the unit's start-up
 * fetches c_class through the registration function.
 */
#include "XApp/XServiceClass.h"

#include "XApp/XAppUnit.h"
#include "XBase/XAutoInit.h"

ZYM_DEFINE_GUID(CLSID_XServiceClass, 0x51C0A7E3, 0x2B9F, 0x4C08, 0x9E61, 0x0F3B7A25D4C9);

// Holds the addresses of the identifier and the unit record, not copies, so both must outlive this
// data; as statics they do.
const TypeInfoData XServiceClass::c_typeinfodata = {"XServiceClass",
                                                    0,
                                                    (uint16_t)sizeof(XServiceClass),
                                                    &CLSID_XServiceClass,
                                                    &g_XAppUnit,
                                                    (uint8_t)alignof(XServiceClass),
                                                    0};
ZymClass XServiceClass::c_class(&XServiceClass::c_typeinfodata, &XServiceClass::c_class, nullptr, kCategory_ClassObject,
                                nullptr);

// Returns the address of the static object without adding a reference, so the caller has none to
// give back.
ZymClass* XServiceClass_GetRegistrationClass() { return &XServiceClass::c_class; }

ZYM_INTERFACE_MAP(XServiceClass, ZYM_INTERFACE(IXCallbackPublisher), ZYM_INTERFACE(IXPublisher));

XServiceClass::~XServiceClass() = default;

ZRESULT XServiceClass::QueryInterface(const _GUID& iid, void** ppv) {
  return ZymInternalQueryInterface(this, _GetEntries(), iid, ppv);
}

namespace {

ZRESULT XServiceClassInit() { return ZYM_OK; }
ZRESULT XServiceClassCleanup() { return ZYM_OK; }

ZYM_AUTO_INIT(l_XServiceClassModule, XApp, "XServiceClass", XServiceClassInit, XServiceClassCleanup, 0);

}  // namespace
