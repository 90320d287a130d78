/*
 * Registers the per-pixel alpha blend attribute with its one boolean field, which starts as false
 * like the member.
 */
#include "XS/XPerPixelAlphaBlend.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XPerPixelAlphaBlend, XAttribute, XS, 0, 0xDDB62A70, 0xA40E, 0x4B31, 0xBF35, 0xA1F993C0CD64);
ZYM_CONTAINER_FIELDS(XPerPixelAlphaBlend,
                     ZYM_FIELD(Enable, m_bEnable, XSFBoolDescriptor, 0x08, nullptr, GetEnable, SetEnable, false));
