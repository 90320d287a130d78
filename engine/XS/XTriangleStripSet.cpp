/*
 * Registers the triangle-strip class under XGeoSet and describes its one own field, StripLength,
 * as an array of 16-bit lengths.
 */
#include "XS/XTriangleStripSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XTriangleStripSet);

ZYM_DEFINE_CONTAINER(XTriangleStripSet, XGeoSet, XS, 0, 0xD4F0041D, 0xDF34, 0x41C3, 0xA7CD, 0x11638993247B);
ZYM_CONTAINER_FIELDS(XTriangleStripSet,
                     ZYM_ARRAY_FIELD(StripLength, m_StripLength, XMFUint16Descriptor, 0x09, nullptr));
