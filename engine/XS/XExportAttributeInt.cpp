/*
 * Registers the integer export attribute as a container class and describes its single field, with
 * 0 as the starting value.
 */
#include "XS/XExportAttributeInt.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XExportAttributeInt, XExportAttribute, XS, 0, 0x3A944E12, 0x533B, 0x48BB, 0x83C4, 0x31F9C721F51B);
ZYM_CONTAINER_FIELDS(XExportAttributeInt, ZYM_FIELD(IntAttribute, m_nIntAttribute, XSFInt32Descriptor, 0x08, nullptr,
                                                    GetIntAttribute, SetIntAttribute, 0));
