/*
 * Registers the texture coordinate base class, with an empty field list, and its reference
 * sub-type.
 */
#include "XS/XTexCoordSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XTexCoordSet);

ZYM_DEFINE_CONTAINER(XTexCoordSet, XVertexDataSet, XS, 0, 0x1918AFD0, 0x3D89, 0x4FC8, 0xAE3F, 0xD129A8F7F7D0);
ZYM_CONTAINER_FIELDS(XTexCoordSet);
