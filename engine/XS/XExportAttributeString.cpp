/*
 * Registers the text export attribute as a container class and describes its single string field,
 * giving the getter and setter that reach it.
 */
#include "XS/XExportAttributeString.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XExportAttributeString, XExportAttribute, XS, 0, 0x3D4352B8, 0xBCF3, 0x4844, 0x8A9A,
                     0x02B0255EEB90);
ZYM_CONTAINER_FIELDS(XExportAttributeString, ZYM_FIELD(StringAttribute, m_StringAttribute, XSFStringDescriptor, 0x08,
                                                       nullptr, GetStringAttribute, SetStringAttribute));
