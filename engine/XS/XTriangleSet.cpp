/*
 * Registers XTriangleSet, which adds no fields to XGeoSet.
 */
#include "XS/XTriangleSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XTriangleSet, XGeoSet, XS, 0, 0xE56F2656, 0xB077, 0x43E6, 0xAB05, 0xEA9FE008A0C0);
ZYM_CONTAINER_FIELDS(XTriangleSet);
