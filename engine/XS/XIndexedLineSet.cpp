/*
 * Registers the indexed line set, which adds no fields to XIndexedGeoSet's.
 */
#include "XS/XIndexedLineSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XIndexedLineSet, XIndexedGeoSet, XS, 0, 0x9CAEDA2D, 0x4FC6, 0x4102, 0x917B, 0x977A8AD8EBC2);
ZYM_CONTAINER_FIELDS(XIndexedLineSet);
