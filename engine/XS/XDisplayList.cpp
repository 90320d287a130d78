/*
 * Registers the display list with its one field, an array of plain pointers.
 */
#include "XS/XDisplayList.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XDisplayList, XContainer, XS, 0, 0x79CFC642, 0xE57F, 0x469B, 0x8C47, 0x8A7EA890A8EE);
ZYM_CONTAINER_FIELDS(XDisplayList, ZYM_ARRAY_FIELD(Children, m_Children, XMFPointerDescriptor, 0x09, nullptr));
