/*
 * Registers the palette-indexed weight set under XWeightSet, adding just the byte array of
 * indices.
 */
#include "XS/XPaletteWeightSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XPaletteWeightSet, XWeightSet, XS, 0, 0x90034327, 0xAFD5, 0x43C2, 0xAC26, 0xD99120CF03CC);
ZYM_CONTAINER_FIELDS(XPaletteWeightSet, ZYM_ARRAY_FIELD(Indices, m_Indices, XMFUint8Descriptor, 0x49, nullptr));
