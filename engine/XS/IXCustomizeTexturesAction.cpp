/*
 * Defines the interface identifier that the header declares for the texture customiser.
 */
#include "XS/IXCustomizeTexturesAction.h"

ZYM_DEFINE_GUID(IID_IXCustomizeTexturesAction, 0x80E0CAF6, 0x8A54, 0x4F8B, 0x8F3B, 0x5CBD7C3A0C3D);
