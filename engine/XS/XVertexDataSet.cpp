/*
 * Registers XVertexDataSet as a container class derived from XContainer, without fields.
 */
#include "XS/XVertexDataSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XVertexDataSet, XContainer, XS, 0, 0xC5E4D088, 0xA8CA, 0x4A64, 0xA6ED, 0xA17534CB4271);
ZYM_CONTAINER_FIELDS(XVertexDataSet);
