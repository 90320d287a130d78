/*
 * Registers the byte-wide index array; Index uses the uint8 descriptor to match m_Index's
 * elements.
 */
#include "XS/XIndexSet8.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XIndexSet8, XIndexArray, XS, 0, 0x2AFBF81A, 0xE13E, 0x4920, 0x8FA6, 0xB813E68835A3);
ZYM_CONTAINER_FIELDS(XIndexSet8, ZYM_ARRAY_FIELD(Index, m_Index, XMFUint8Descriptor, 0x49, nullptr));
