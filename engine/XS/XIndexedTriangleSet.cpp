/*
 * Registers the indexed triangle set; its index count is computed, so it adds no field.
 */
#include "XS/XIndexedTriangleSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XIndexedTriangleSet, XIndexedGeoSet, XS, 0, 0x99504FA1, 0xC2D2, 0x4E88, 0x972C, 0x38194B782488);
ZYM_CONTAINER_FIELDS(XIndexedTriangleSet);
