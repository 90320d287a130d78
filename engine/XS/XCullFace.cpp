/*
 * Registers the face-culling attribute; its one field goes through the accessors and has the same
 * default as the member, back faces.
 */
#include "XS/XCullFace.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XCullFace, XAttribute, XS, 0, 0x37466FD7, 0x03E7, 0x45DD, 0xA426, 0x5741C759724A);
ZYM_CONTAINER_FIELDS(XCullFace, ZYM_FIELD(CullMode, m_eCullMode, XSFEnumDescriptor, 0x08, nullptr, GetCullMode,
                                          SetCullMode, kCullModeBack, &g_SubType_CullMode));
