/*
 * Registers the attribute class and describes its single boolean field, Enable, with false as the
 * default.
 */
#include "XS/XIgnoreVertexAlpha.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XIgnoreVertexAlpha, XAttribute, XS, 0, 0xF4340E48, 0x56AC, 0x43A3, 0xA82B, 0x64E3FAD9FEC7);
ZYM_CONTAINER_FIELDS(XIgnoreVertexAlpha,
                     ZYM_FIELD(Enable, m_bEnable, XSFBoolDescriptor, 0x08, nullptr, GetEnable, SetEnable, false));
