/*
 * Registers the coordinate-set base class and its reference subtype, with an empty field list.
 */
#include "XS/XCoordSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XCoordSet);

ZYM_DEFINE_CONTAINER(XCoordSet, XVertexDataSet, XS, 0, 0x3F6F9329, 0x3368, 0x46C9, 0x8C1F, 0x5D7068E5B6FB);
ZYM_CONTAINER_FIELDS(XCoordSet);
