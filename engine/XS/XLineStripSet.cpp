/*
 * Registers XLineStripSet, an XGeoSet whose one field is an array of 16-bit strip lengths.
 */
#include "XS/XLineStripSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XLineStripSet, XGeoSet, XS, 0, 0x84D636BA, 0x7F2C, 0x4D6A, 0x96E0, 0xCE32AB3EC8E6);
ZYM_CONTAINER_FIELDS(XLineStripSet, ZYM_ARRAY_FIELD(StripLength, m_StripLength, XMFUint16Descriptor, 0x09, nullptr));
