/*
 * Defines the identifier by which the graphical resource descriptor interface is known.
 */
#include "Xrm/IXBaseResourceDescriptor.h"

ZYM_DEFINE_GUID(IID_IXBaseResourceDescriptor, 0x9360CF62, 0xFA3D, 0x4101, 0xB7EA, 0x018DC4A1BC27);
