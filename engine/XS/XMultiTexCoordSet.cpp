/*
 * Registers XMultiTexCoordSet as a container class derived from XTexCoordSet, with one field that
 * lists the texture-coordinate sets by reference.
 */
#include "XS/XMultiTexCoordSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XMultiTexCoordSet, XTexCoordSet, XS, 0, 0x98B18C27, 0xE7B9, 0x42B0, 0xB681, 0x25C6E0A704AC);
ZYM_CONTAINER_FIELDS(XMultiTexCoordSet, ZYM_ARRAY_FIELD(TexCoordSets, m_TexCoordSets, XMFCtrDescriptor, 0x09, nullptr,
                                                        &g_SubType_XTexCoordSet));
