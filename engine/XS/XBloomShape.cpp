/*
 * Registers the bloom shape as a container class without fields of its own.
 */
#include "XS/XBloomShape.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XBloomShape, XShape, XS, 0, 0xA69D7DDB, 0x8499, 0x4109, 0xA552, 0xAFD7C84A65BD);
ZYM_CONTAINER_FIELDS(XBloomShape);
