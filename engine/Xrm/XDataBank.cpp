/*
 * Describes how a data bank is laid out for serialization and sorts details objects into it. The
 * field table lists the section byte and eight arrays, each tied to the subtype of the details
 * class it holds. AppendResource chooses the array from the runtime class of the object it is
 * given, so a caller can pass mixed kinds through one pointer type.
 */
#include "Xrm/XDataBank.h"

#include "XCtr/XContainerFields.h"
#include "XS/XStringTable.h"
#include "Xrm/XrmUnit.h"

// The subtypes come before the field table because the table takes their addresses. There are
// seven for eight arrays: containers and string tables are both stored as container details and
// share one.
ZYM_DEFINE_CONTAINER_SUBTYPE(XIntResourceDetails);
ZYM_DEFINE_CONTAINER_SUBTYPE(XUintResourceDetails);
ZYM_DEFINE_CONTAINER_SUBTYPE(XStringResourceDetails);
ZYM_DEFINE_CONTAINER_SUBTYPE(XFloatResourceDetails);
ZYM_DEFINE_CONTAINER_SUBTYPE(XVectorResourceDetails);
ZYM_DEFINE_CONTAINER_SUBTYPE(XContainerResourceDetails);
ZYM_DEFINE_CONTAINER_SUBTYPE(XColorResourceDetails);

ZYM_DEFINE_CONTAINER(XDataBank, XContainer, Xrm, 0, 0x93E661AC, 0xD941, 0x442A, 0xA18E, 0xE99B795879DC);
ZYM_CONTAINER_FIELDS(
    XDataBank, ZYM_FIELD(Section, m_nSection, XSFUint8Descriptor, 0x08, nullptr, GetSection, SetSection, 0),
    ZYM_ARRAY_FIELD(IntResources, m_IntResources, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XIntResourceDetails),
    ZYM_ARRAY_FIELD(UintResources, m_UintResources, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XUintResourceDetails),
    ZYM_ARRAY_FIELD(StringResources, m_StringResources, XMFCtrDescriptor, 0x09, nullptr,
                    &g_SubType_XStringResourceDetails),
    ZYM_ARRAY_FIELD(FloatResources, m_FloatResources, XMFCtrDescriptor, 0x09, nullptr,
                    &g_SubType_XFloatResourceDetails),
    ZYM_ARRAY_FIELD(VectorResources, m_VectorResources, XMFCtrDescriptor, 0x09, nullptr,
                    &g_SubType_XVectorResourceDetails),
    ZYM_ARRAY_FIELD(ContainerResources, m_ContainerResources, XMFCtrDescriptor, 0x09, nullptr,
                    &g_SubType_XContainerResourceDetails),
    ZYM_ARRAY_FIELD(StringTableResources, m_StringTableResources, XMFCtrDescriptor, 0x09, nullptr,
                    &g_SubType_XContainerResourceDetails),
    ZYM_ARRAY_FIELD(ColorResources, m_ColorResources, XMFCtrDescriptor, 0x09, nullptr,
                    &g_SubType_XColorResourceDetails));

// Tests the classes in turn with IsA, so an object of a derived details class goes to the array of
// the first base that matches. The static casts rely on that test.
bool XDataBank::AppendResource(XResourceDetails* pDetails) {
  if (!pDetails) return false;
  const ZymClass* c = pDetails->GetClass();
  if (c->IsA(&XIntResourceDetails::c_class)) {
    m_IntResources.Append(static_cast<XIntResourceDetails*>(pDetails));
  } else if (c->IsA(&XUintResourceDetails::c_class)) {
    m_UintResources.Append(static_cast<XUintResourceDetails*>(pDetails));
  } else if (c->IsA(&XStringResourceDetails::c_class)) {
    m_StringResources.Append(static_cast<XStringResourceDetails*>(pDetails));
  } else if (c->IsA(&XFloatResourceDetails::c_class)) {
    m_FloatResources.Append(static_cast<XFloatResourceDetails*>(pDetails));
  } else if (c->IsA(&XVectorResourceDetails::c_class)) {
    m_VectorResources.Append(static_cast<XVectorResourceDetails*>(pDetails));
  } else if (c->IsA(&XContainerResourceDetails::c_class)) {
    auto* p = static_cast<XContainerResourceDetails*>(pDetails);
    // The details class is the same for both arrays, so the value's own class decides. Details
    // without a value have no class to test and go to the container array.
    XContainer* pValue = p->GetValue();
    if (pValue && pValue->GetClass()->IsA(&XStringTable::c_class))
      m_StringTableResources.Append(p);
    else
      m_ContainerResources.Append(p);
  } else if (c->IsA(&XColorResourceDetails::c_class)) {
    m_ColorResources.Append(static_cast<XColorResourceDetails*>(pDetails));
  } else {
    return false;
  }
  return true;
}
