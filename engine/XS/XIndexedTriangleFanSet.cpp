/*
 * Registers the indexed triangle fans; FanLength is the one field added, an array of 16-bit
 * lengths.
 */
#include "XS/XIndexedTriangleFanSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XIndexedTriangleFanSet, XIndexedGeoSet, XS, 0, 0xD7697586, 0x71C9, 0x4A44, 0x9167, 0x166631AC7B92);
ZYM_CONTAINER_FIELDS(XIndexedTriangleFanSet,
                     ZYM_ARRAY_FIELD(FanLength, m_FanLength, XMFUint16Descriptor, 0x09, nullptr));
