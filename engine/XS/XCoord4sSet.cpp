/*
 * Registers the four-component short set and describes its coordinate array as a field.
 */
#include "XS/XCoord4sSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XCoord4sSet, XCoordSet, XS, 0, 0x239614D3, 0xB6C3, 0x4265, 0xBA18, 0xD72D684D7859);
ZYM_CONTAINER_FIELDS(XCoord4sSet, ZYM_ARRAY_FIELD(Coord, m_Coord, XMFCoord4sDescriptor, 0x49, nullptr));
