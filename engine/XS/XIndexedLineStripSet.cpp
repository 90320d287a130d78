/*
 * Registers the indexed line strips, whose one field of their own is an array of 16-bit lengths.
 */
#include "XS/XIndexedLineStripSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XIndexedLineStripSet, XIndexedGeoSet, XS, 0, 0xF0EE677B, 0x511C, 0x4502, 0x83EC, 0x813BBD139CEC);
ZYM_CONTAINER_FIELDS(XIndexedLineStripSet,
                     ZYM_ARRAY_FIELD(StripLength, m_StripLength, XMFUint16Descriptor, 0x09, nullptr));
