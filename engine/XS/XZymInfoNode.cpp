/*
 * Registers XZymInfoNode as a container class whose one described field is an array of references
 * to XExportAttribute containers.
 */
#include "XS/XZymInfoNode.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XZymInfoNode, XContainer, XS, 0, 0xE6FBE86E, 0xC6DD, 0x4383, 0xA13D, 0xD1409DFCB6E2);
ZYM_CONTAINER_FIELDS(XZymInfoNode, ZYM_ARRAY_FIELD(Attributes, m_Attributes, XMFCtrDescriptor, 0x09, nullptr,
                                                   &g_SubType_XExportAttribute));
