/*
 * Registers the indexed point set, which adds no fields to XIndexedGeoSet's.
 */
#include "XS/XIndexedPointSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XIndexedPointSet, XIndexedGeoSet, XS, 0, 0x1B25041E, 0xC557, 0x42B7, 0xA4CA, 0x5FC07DD35DDC);
ZYM_CONTAINER_FIELDS(XIndexedPointSet);
