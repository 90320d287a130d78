/*
 * Registers the skinned strip set under XGeoSet and describes two separate 16-bit arrays, the bone
 * indices and the strip lengths.
 */
#include "XS/XPS2SkinnedTriStripSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XPS2SkinnedTriStripSet, XGeoSet, XS, 0, 0xA6A362C1, 0x8683, 0x45BD, 0xAF76, 0x1C73501F6CE5);
ZYM_CONTAINER_FIELDS(XPS2SkinnedTriStripSet,
                     ZYM_ARRAY_FIELD(BoneIndices, m_BoneIndices, XMFUint16Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(StripLength, m_StripLength, XMFUint16Descriptor, 0x09, nullptr));
