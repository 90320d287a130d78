/*
 * Registers XNgcSkinCoordSet as a coordinate set whose one field is an array of 32-bit floats.
 */
#include "XS/XNgcSkinCoordSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XNgcSkinCoordSet, XCoordSet, XS, 0, 0xF0983CF9, 0x8559, 0x4579, 0x8AEB, 0xABA3065E9FA6);
ZYM_CONTAINER_FIELDS(XNgcSkinCoordSet, ZYM_ARRAY_FIELD(Coord, m_Coord, XMFFloat32Descriptor, 0x49, nullptr));
