/*
 * Registers the string table's three arrays. Lengths are 16-bit, so one string holds at most 65535
 * characters, while offsets are 32-bit.
 */
#include "XS/XStringTable.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XStringTable, XContainer, XS, 0, 0x34CCA310, 0x52F1, 0x445A, 0x9A88, 0x86CCC2843140);
ZYM_CONTAINER_FIELDS(XStringTable, ZYM_ARRAY_FIELD(StringData, m_StringData, XMFUint16Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(StringOffset, m_StringOffset, XMFUint32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(StringLength, m_StringLength, XMFUint16Descriptor, 0x09, nullptr));
