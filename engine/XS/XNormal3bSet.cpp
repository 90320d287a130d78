/*
 * Registers XNormal3bSet as a normal set whose one field is an array of XNormal3b elements.
 */
#include "XS/XNormal3bSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XNormal3bSet, XNormalSet, XS, 0, 0x2FD59F6D, 0xC8BD, 0x42BE, 0x9BE3, 0xB67FB1D53210);
ZYM_CONTAINER_FIELDS(XNormal3bSet, ZYM_ARRAY_FIELD(Normal, m_Normal, XMFNormal3bDescriptor, 0x49, nullptr));
