/*
 * Registers XNormal3sSet as a normal set whose one field is an array of XVector3s elements.
 */
#include "XS/XNormal3sSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XNormal3sSet, XNormalSet, XS, 0, 0xEC8CEC6B, 0xC37D, 0x4B5E, 0xA2C1, 0xAB789FDF998D);
ZYM_CONTAINER_FIELDS(XNormal3sSet, ZYM_ARRAY_FIELD(Normal, m_Normal, XMFNormal3sDescriptor, 0x49, nullptr));
