/*
 * Registers the quad set, which adds no fields to XGeoSet.
 */
#include "XS/XQuadSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XQuadSet, XGeoSet, XS, 0, 0xA775C61B, 0x1556, 0x4A21, 0x9438, 0xF4C0FA234A99);
ZYM_CONTAINER_FIELDS(XQuadSet);
