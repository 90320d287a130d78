/*
 * Registers XMultiTextureStage, which derives directly from XContainer rather than from
 * XTextureStage, and describes its array of stages.
 */
#include "XS/XMultiTextureStage.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XMultiTextureStage, XContainer, XS, 0, 0xE98B5BF7, 0x1A83, 0x4081, 0xB0F8, 0xF3373D27A1BD);
ZYM_CONTAINER_FIELDS(XMultiTextureStage, ZYM_ARRAY_FIELD(TextureStages, m_TextureStages, XMFCtrDescriptor, 0x09,
                                                         nullptr, &g_SubType_XTextureStage));
