/*
 * Registers the skinned triangle set under XGeoSet and describes its bone indices as an array
 * field.
 */
#include "XS/XPS2SkinnedTriSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XPS2SkinnedTriSet, XGeoSet, XS, 0, 0x95A04FB1, 0x70A6, 0x490D, 0x85AF, 0xAA27423CD3D6);
ZYM_CONTAINER_FIELDS(XPS2SkinnedTriSet,
                     ZYM_ARRAY_FIELD(BoneIndices, m_BoneIndices, XMFUint16Descriptor, 0x09, nullptr));
