/*
 * Registers the details classes with the container system, giving each one an id and a table of
 * fields with their getters and setters. The base class lists the name and the flags, and each
 * derived class adds just its own Value. The container kind is the one that holds a counted
 * reference, so it alone needs a destructor and a setter with code here.
 */
#include "Xrm/XResourceDetails.h"

#include "XCtr/XContainerFields.h"
#include "XCtr/ZymArray.h"
#include "Xrm/XrmUnit.h"

ZYM_DEFINE_CONTAINER(XResourceDetails, XContainer, Xrm, 0, 0xE77556F2, 0xA495, 0x491A, 0x8563, 0x006CE2577244);
ZYM_CONTAINER_FIELDS(XResourceDetails, ZYM_FIELD(Name, m_Name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName),
                     ZYM_FIELD(Flags, m_nFlags, XSFUint32Descriptor, 0x08, nullptr, GetFlags, SetFlags, 0));

ZYM_DEFINE_CONTAINER(XIntResourceDetails, XResourceDetails, Xrm, 0, 0x7D889B8D, 0x2C14, 0x445E, 0x961F, 0x5E0E5520416A);
ZYM_CONTAINER_FIELDS(XIntResourceDetails,
                     ZYM_FIELD(Value, m_nValue, XSFInt32Descriptor, 0x08, nullptr, GetValue, SetValue, 0));

ZYM_DEFINE_CONTAINER(XUintResourceDetails, XResourceDetails, Xrm, 0, 0x93E5117C, 0x8ADA, 0x4AFB, 0xB17A,
                     0x668D0BDD15E6);
ZYM_CONTAINER_FIELDS(XUintResourceDetails,
                     ZYM_FIELD(Value, m_nValue, XSFUint32Descriptor, 0x08, nullptr, GetValue, SetValue, 0));

ZYM_DEFINE_CONTAINER(XStringResourceDetails, XResourceDetails, Xrm, 0, 0x7CDC5872, 0x2CA3, 0x4FCC, 0xAE66,
                     0x431071E5CE67);
ZYM_CONTAINER_FIELDS(XStringResourceDetails,
                     ZYM_FIELD(Value, m_Value, XSFStringDescriptor, 0x08, nullptr, GetValue, SetValue));

ZYM_DEFINE_CONTAINER(XFloatResourceDetails, XResourceDetails, Xrm, 0, 0x08889D5F, 0x8039, 0x4CEA, 0xBA5B,
                     0x9C059AC0570E);
ZYM_CONTAINER_FIELDS(XFloatResourceDetails,
                     ZYM_FIELD(Value, m_fValue, XSFFloat32Descriptor, 0x08, nullptr, GetValue, SetValue, 0.0f));

ZYM_DEFINE_CONTAINER(XVectorResourceDetails, XResourceDetails, Xrm, 0, 0x071F4563, 0x8CB3, 0x4996, 0xB79F,
                     0xB0F5CAEC9D99);
ZYM_CONTAINER_FIELDS(XVectorResourceDetails,
                     ZYM_FIELD(Value, m_Value, XSFVector3fDescriptor, 0x08, nullptr, GetValue, SetValue));

ZYM_DEFINE_CONTAINER(XContainerResourceDetails, XResourceDetails, Xrm, 0, 0xE0B6BF20, 0xF80B, 0x4329, 0xB6EB,
                     0x1998ED8AEC1F);
// Whatever stores m_pValue must hold a reference for it, because the destructor gives one back.
ZYM_CONTAINER_FIELDS(XContainerResourceDetails,
                     ZYM_FIELD(Value, m_pValue, XSFCtrDescriptor, 0x08, nullptr, GetValue, SetValue));

ZYM_DEFINE_CONTAINER(XColorResourceDetails, XResourceDetails, Xrm, 0, 0x7804BA7B, 0xC6FD, 0x4E8E, 0xAFFF,
                     0x8E266B6A5544);
ZYM_CONTAINER_FIELDS(XColorResourceDetails,
                     ZYM_FIELD(Value, m_Value, XSFColor4ubDescriptor, 0x08, nullptr, GetValue, SetValue));

XContainerResourceDetails::~XContainerResourceDetails() {
  // Gives back the single reference held for the value; null means that none is held.
  if (m_pValue) m_pValue->Release();
}

// The order matters when the same container is set again: a count of 1 goes to 2 and back to 1,
// while releasing first would take it to 0.
void XContainerResourceDetails::SetValue(XContainer* pValue) { ZymSet(m_pValue, pValue); }
