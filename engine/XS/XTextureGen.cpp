/*
 * Registers XTextureGen as a container with an empty field table.
 */
#include "XS/XTextureGen.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XTextureGen);

ZYM_DEFINE_CONTAINER(XTextureGen, XContainer, XS, 0, 0x8A314940, 0x920F, 0x42EA, 0xA576, 0x9AEFD6D624D3);
ZYM_CONTAINER_FIELDS(XTextureGen);
