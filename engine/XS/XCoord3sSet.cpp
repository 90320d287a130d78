/*
 * Registers the short position set and describes its coordinate array as a field.
 */
#include "XS/XCoord3sSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XCoord3sSet, XCoordSet, XS, 0, 0xFA0A3268, 0x9312, 0x4824, 0xB0F9, 0x91C5201BEA73);
ZYM_CONTAINER_FIELDS(XCoord3sSet, ZYM_ARRAY_FIELD(Coord, m_Coord, XMFCoord3sDescriptor, 0x49, nullptr));
