/*
 * Registers the 16-bit index array as a container that adds one field, Index.
 */
#include "XS/XIndexSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XIndexSet, XIndexArray, XS, 0, 0x3980830B, 0x1963, 0x43FA, 0xB753, 0x116C5DA74C16);
ZYM_CONTAINER_FIELDS(XIndexSet, ZYM_ARRAY_FIELD(Index, m_Index, XMFUint16Descriptor, 0x49, nullptr));
