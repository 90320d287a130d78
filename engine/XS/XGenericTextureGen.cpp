/*
 * Registers the generator class; its empty field table adds nothing to XTextureMatrix.
 */
#include "XS/XGenericTextureGen.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XGenericTextureGen, XTextureMatrix, XS, 0, 0x127D47DA, 0x456A, 0x45E4, 0x82D4, 0x368E571C23E3);
ZYM_CONTAINER_FIELDS(XGenericTextureGen);
