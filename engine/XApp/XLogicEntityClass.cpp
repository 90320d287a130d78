/*
 * Supplies the type data and the static class object for XLogicEntityClass, and the function
 * through which the unit registers it. Objects of the class answer interface requests from a table
 * that lists the two publisher interfaces.
 */
#include "XApp/XLogicEntityClass.h"

#include "XApp/XAppUnit.h"
#include "XBase/XAutoInit.h"

ZYM_DEFINE_GUID(CLSID_XLogicEntityClass, 0x6D4E8B21, 0x7A13, 0x4C08, 0x9E61, 0x0F3B7A25D4C9);

// The size is narrowed to 16 bits, so the record is right only while the class stays below 65536
// bytes.
const TypeInfoData XLogicEntityClass::c_typeinfodata = {"XLogicEntityClass",
                                                        0,
                                                        (uint16_t)sizeof(XLogicEntityClass),
                                                        &CLSID_XLogicEntityClass,
                                                        &g_XAppUnit,
                                                        (uint8_t)alignof(XLogicEntityClass),
                                                        0};
ZymClass XLogicEntityClass::c_class(&XLogicEntityClass::c_typeinfodata, &XLogicEntityClass::c_class, nullptr,
                                    kCategory_ClassObject, nullptr);

ZymClass* XLogicEntityClass_GetRegistrationClass() { return &XLogicEntityClass::c_class; }

ZYM_INTERFACE_MAP(XLogicEntityClass, ZYM_INTERFACE(IXCallbackPublisher), ZYM_INTERFACE(IXPublisher));

XLogicEntityClass::~XLogicEntityClass() = default;

// Gives the shared lookup this class's own entry table, so a further interface needs an entry in
// the map above.
ZRESULT XLogicEntityClass::QueryInterface(const _GUID& iid, void** ppv) {
  return ZymInternalQueryInterface(this, _GetEntries(), iid, ppv);
}

namespace {

ZRESULT XLogicEntityClassInit() { return ZYM_OK; }
ZRESULT XLogicEntityClassCleanup() { return ZYM_OK; }

ZYM_AUTO_INIT(l_XLogicEntityClassModule, XApp, "XLogicEntityClass", XLogicEntityClassInit, XLogicEntityClassCleanup, 0);

}  // namespace
