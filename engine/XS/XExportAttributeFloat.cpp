/*
 * Registers the float export attribute as a container class and describes its single 32-bit field,
 * giving the getter and setter that reach it.
 */
#include "XS/XExportAttributeFloat.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XExportAttributeFloat, XExportAttribute, XS, 0, 0xE868B773, 0xF15E, 0x4E58, 0xBCA4,
                     0x56C584D2A5AA);
ZYM_CONTAINER_FIELDS(XExportAttributeFloat, ZYM_FIELD(FloatAttribute, m_fFloatAttribute, XSFFloat32Descriptor, 0x08,
                                                      nullptr, GetFloatAttribute, SetFloatAttribute, 0.0f));
