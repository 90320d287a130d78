/*
 * Registers XLineSet as a container under XGeoSet that adds no fields of its own.
 */
#include "XS/XLineSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XLineSet, XGeoSet, XS, 0, 0x28FE2F58, 0xC1BB, 0x411F, 0x96E4, 0xD3D7BA186FC5);
ZYM_CONTAINER_FIELDS(XLineSet);
