/*
 * Registers XMultiShader as a container class derived from XShader and describes its one field,
 * the Shaders array.
 */
#include "XS/XMultiShader.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XMultiShader, XShader, XS, 0, 0x29081EF5, 0x4287, 0x43BA, 0x8F57, 0x8756FC2CF6F4);
ZYM_CONTAINER_FIELDS(XMultiShader,
                     ZYM_ARRAY_FIELD(Shaders, m_Shaders, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XSimpleShader));
