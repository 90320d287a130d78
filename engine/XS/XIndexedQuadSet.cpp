/*
 * Registers the indexed quad set, which adds no fields to XIndexedGeoSet's.
 */
#include "XS/XIndexedQuadSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XIndexedQuadSet, XIndexedGeoSet, XS, 0, 0x3C4A9FAF, 0x2AF3, 0x487C, 0xAC37, 0x38436180A595);
ZYM_CONTAINER_FIELDS(XIndexedQuadSet);
