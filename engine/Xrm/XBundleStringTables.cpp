/*
 * Gives the string tables class its identity and describes its four string lists as named
 * container fields, which leaves no reading or writing code to be written by hand here.
 */
#include "Xrm/XBundleStringTables.h"

#include "XCtr/XContainerFields.h"
#include "Xrm/XrmUnit.h"

ZYM_DEFINE_CONTAINER(XBundleStringTables, XInteriorNode, Xrm, 0, 0x4DBF3F94, 0x6613, 0x42E6, 0x9D1E, 0xD21ACB0C65AC);
ZYM_CONTAINER_FIELDS(XBundleStringTables,
                     ZYM_ARRAY_FIELD(BundleNames, m_BundleNames, XMFStringDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(SceneNames, m_SceneNames, XMFStringDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(CallbackFunctions, m_CallbackFunctions, XMFStringDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(CustomData, m_CustomData, XMFStringDescriptor, 0x09, nullptr));
