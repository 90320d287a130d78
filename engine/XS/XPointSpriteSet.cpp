/*
 * Registers the point sprite set under XGeoSet and describes its per-point sizes as a float array.
 */
#include "XS/XPointSpriteSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XPointSpriteSet, XGeoSet, XS, 0, 0xF063E16B, 0x22D4, 0x4CD6, 0xB962, 0x42F5FE68E70E);
ZYM_CONTAINER_FIELDS(XPointSpriteSet,
                     ZYM_ARRAY_FIELD(PointSizeArray, m_PointSizeArray, XMFFloat32Descriptor, 0x09, nullptr));
