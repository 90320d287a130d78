/*
 * Registers the platform selector and its enumeration, whose names serve the Platform field.
 */
#include "XS/XPlatformSelector.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

// A name's position is its bit value: position 5 is PC 1 plus Xbox 4. The field's default 0x1F
// lies past the last position, 15, and so has no name here.
ZYM_DEFINE_ENUM_SUBTYPE(PlatformEnum, "kPlatformNone", "kPlatformPC", "kPlatformPS2", "kPlatformPC_PS2",
                        "kPlatformXbox", "kPlatformPC_Xbox", "kPlatformPS2_Xbox", "kPlatformPC_PS2_Xbox",
                        "kPlatformVAZ", "kPlatformPC_VAZ", "kPlatformVAZ_PS2", "kPlatformVAZ_PC_PS2",
                        "kPlatformVAZ_Xbox", "kPlatformVAZ_PC_Xbox", "kPlatformVAZ_PS2_Xbox", "kPlatformAll");

ZYM_DEFINE_CONTAINER(XPlatformSelector, XInteriorNode, XS, 0, 0xCB936D86, 0x7C8B, 0x4C6B, 0x9183, 0xBE29146C0A37);
ZYM_CONTAINER_FIELDS(XPlatformSelector, ZYM_FIELD(Platform, m_ePlatform, XSFEnumDescriptor, 0x08, nullptr, GetPlatform,
                                                  SetPlatform, 0x1F, &g_SubType_PlatformEnum));
