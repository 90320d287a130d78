/*
 * Registers the interior node; its one field, Children, is an array of references typed as XNode.
 */
#include "XS/XInteriorNode.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XInteriorNode, XNode, XS, 0, 0x8BE307A9, 0xB705, 0x4753, 0x9D80, 0x55F01B2122F8);
ZYM_CONTAINER_FIELDS(XInteriorNode,
                     ZYM_ARRAY_FIELD(Children, m_Children, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XNode));
