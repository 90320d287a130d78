/*
 * Registers the skinned shape, which adds only the Bones array to the fields of XShape.
 */
#include "XS/XSkinShape.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XBone);

ZYM_DEFINE_CONTAINER(XSkinShape, XShape, XS, 0, 0xC8ABC4B3, 0x92A0, 0x4E04, 0xB537, 0xF7C3A403FF5A);
ZYM_CONTAINER_FIELDS(XSkinShape, ZYM_ARRAY_FIELD(Bones, m_Bones, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XBone));
