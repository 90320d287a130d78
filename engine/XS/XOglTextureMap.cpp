/*
 * Registers the OpenGL texture map's blend mode and blend colour fields, together with the
 * sub-type that names the modes.
 */
#include "XS/XOglTextureMap.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

// The names follow the enum's value order, so a mode added to OglBlend needs its name at the same
// position.
ZYM_DEFINE_ENUM_SUBTYPE(OglBlend, "kOglBlendReplace", "kOglBlendModulate", "kOglBlendDecal", "kOglBlendBlend",
                        "kOglBlendAdd");

ZYM_DEFINE_CONTAINER(XOglTextureMap, XTextureMap, XS, 0, 0xBB248D9C, 0x0051, 0x4E53, 0xB0C1, 0x60355A2D215F);
ZYM_CONTAINER_FIELDS(XOglTextureMap,
                     ZYM_FIELD(Blend, m_eBlend, XSFEnumDescriptor, 0x08, nullptr, GetBlend, SetBlend, kOglBlendModulate,
                               &g_SubType_OglBlend),
                     ZYM_FIELD(BlendColor, m_BlendColor, XSFColor4fDescriptor, 0x08, nullptr, GetBlendColor,
                               SetBlendColor));
