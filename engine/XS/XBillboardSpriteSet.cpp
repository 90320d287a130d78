/*
 * Registers the billboard sprite set as a container class without fields of its own.
 */
#include "XS/XBillboardSpriteSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XBillboardSpriteSet, XSpriteSet, XS, 0, 0x4985D553, 0x9683, 0x4548, 0xAAC6, 0xA3C71E896C68);
ZYM_CONTAINER_FIELDS(XBillboardSpriteSet);
