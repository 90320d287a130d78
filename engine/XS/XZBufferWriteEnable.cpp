/*
 * Registers XZBufferWriteEnable as an XAttribute and describes its one field, Enable, whose
 * default matches the member initializer.
 */
#include "XS/XZBufferWriteEnable.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XZBufferWriteEnable, XAttribute, XS, 0, 0xB27CAC2C, 0xEAFF, 0x405A, 0x9F27, 0xC2B7527DE113);
ZYM_CONTAINER_FIELDS(XZBufferWriteEnable,
                     ZYM_FIELD(Enable, m_bEnable, XSFBoolDescriptor, 0x08, nullptr, GetEnable, SetEnable, true));
