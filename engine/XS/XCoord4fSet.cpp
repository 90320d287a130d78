/*
 * Registers the four-float position set with two array fields, the coordinates and the skinned
 * positions kept beside them.
 */
#include "XS/XCoord4fSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XCoord4fSet, XCoordSet, XS, 0, 0x4F48566F, 0x2A7D, 0x4F04, 0xB189, 0x4853F42E2CC3);
ZYM_CONTAINER_FIELDS(XCoord4fSet, ZYM_ARRAY_FIELD(Coord, m_Coord, XMFCoord4fDescriptor, 0x49, nullptr),
                     ZYM_ARRAY_FIELD(Skinned, m_Skinned, XMFCoord4fDescriptor, 0x0D, nullptr));
