/*
 * Registers the fill mode attribute as a container class with one enum field, whose starting value
 * is solid.
 */
#include "XS/XFillMode.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XFillMode, XAttribute, XS, 0, 0x8534B6B6, 0xBF3C, 0x4302, 0xAEB3, 0x8D7A49F0A0C6);
ZYM_CONTAINER_FIELDS(XFillMode, ZYM_FIELD(FillMode, m_eFillMode, XSFEnumDescriptor, 0x08, nullptr, GetFillMode,
                                          SetFillMode, kFillModeSolid, &g_SubType_FillMode));
