/*
 * Registers the colour write mask attribute with one field, Mask, 0 by default.
 */
#include "XS/XDrawMask.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XDrawMask, XAttribute, XS, 0, 0xCACB6632, 0xBBE6, 0x480D, 0xB329, 0xDFAE521D0A57);
ZYM_CONTAINER_FIELDS(XDrawMask, ZYM_FIELD(Mask, m_nMask, XSFUint32Descriptor, 0x08, nullptr, GetMask, SetMask, 0));
