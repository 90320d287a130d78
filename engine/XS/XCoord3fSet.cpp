/*
 * Registers the float position set and describes its coordinate array as a field.
 */
#include "XS/XCoord3fSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XCoord3fSet, XCoordSet, XS, 0, 0x896D8D3E, 0xE9DE, 0x42B1, 0xACD0, 0x33B0249B2838);
ZYM_CONTAINER_FIELDS(XCoord3fSet, ZYM_ARRAY_FIELD(Coord, m_Coord, XMFCoord3fDescriptor, 0x49, nullptr));
