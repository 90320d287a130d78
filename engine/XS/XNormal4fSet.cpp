/*
 * Registers XNormal4fSet as a normal set whose one field is an array of four-float vectors.
 */
#include "XS/XNormal4fSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XNormal4fSet, XNormalSet, XS, 0, 0x4D28C3EE, 0x60A8, 0x4761, 0x9B0E, 0xD1C9C6451224);
ZYM_CONTAINER_FIELDS(XNormal4fSet, ZYM_ARRAY_FIELD(Normal, m_Normal, XMFNormal4fDescriptor, 0x49, nullptr));
