/*
 * Registers the polygon offset attribute with its constant and slope-scaled parts as two
 * independent float fields. Both default to 0, as in the header, which gives no offset.
 */
#include "XS/XPolygonOffset.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XPolygonOffset, XAttribute, XS, 0, 0x1A3DF60C, 0xE9C2, 0x440F, 0x97AD, 0xD735C06ADAE8);
ZYM_CONTAINER_FIELDS(XPolygonOffset,
                     ZYM_FIELD(ZOffset, m_fZOffset, XSFFloat32Descriptor, 0x08, nullptr, GetZOffset, SetZOffset, 0.0f),
                     ZYM_FIELD(ZSlopeScale, m_fZSlopeScale, XSFFloat32Descriptor, 0x08, nullptr, GetZSlopeScale,
                               SetZSlopeScale, 0.0f));
