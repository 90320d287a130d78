/*
 * Registers XNormal3fSet as a normal set whose one field is an array of float vectors.
 */
#include "XS/XNormal3fSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XNormal3fSet, XNormalSet, XS, 0, 0x5A319FAB, 0x2807, 0x42CF, 0xB8F5, 0xE45CFD49DFE1);
ZYM_CONTAINER_FIELDS(XNormal3fSet, ZYM_ARRAY_FIELD(Normal, m_Normal, XMFNormal3fDescriptor, 0x49, nullptr));
