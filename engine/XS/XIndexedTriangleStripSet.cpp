/*
 * Registers the indexed triangle strips; StripLength is the one field added, and its 16-bit
 * elements match m_StripLength.
 */
#include "XS/XIndexedTriangleStripSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XIndexedTriangleStripSet, XIndexedGeoSet, XS, 0, 0xF9EA3152, 0xF471, 0x4189, 0x9AA5,
                     0x3E374C0355CD);
ZYM_CONTAINER_FIELDS(XIndexedTriangleStripSet,
                     ZYM_ARRAY_FIELD(StripLength, m_StripLength, XMFUint16Descriptor, 0x09, nullptr));
