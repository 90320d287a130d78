/*
 * Registers XNormal4bSet as a normal set whose one field is an array of XNormal4b elements.
 */
#include "XS/XNormal4bSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XNormal4bSet, XNormalSet, XS, 0, 0x7F368278, 0xBF3C, 0x4819, 0xAD69, 0xDB1BC3F65A7D);
ZYM_CONTAINER_FIELDS(XNormal4bSet, ZYM_ARRAY_FIELD(Normal, m_Normal, XMFNormal4bDescriptor, 0x49, nullptr));
