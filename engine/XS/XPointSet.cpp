/*
 * Registers the point set, which adds no fields to XGeoSet.
 */
#include "XS/XPointSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XPointSet, XGeoSet, XS, 0, 0xD1FF9EFB, 0xD05E, 0x4710, 0xB4F1, 0x39AFFD15FC73);
ZYM_CONTAINER_FIELDS(XPointSet);
