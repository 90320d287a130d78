// The interface identifiers of the Xrm unit, defined in one place for
// all of its interface headers.
#include "Xrm/IXBaseResourceDescriptor.h"
#include "Xrm/IXGraphicalResourceManager.h"

ZYM_DEFINE_GUID(IID_IXBaseResourceDescriptor, 0x9360CF62, 0xFA3D, 0x4101, 0xB7EA, 0x018DC4A1BC27);
ZYM_DEFINE_GUID(IID_IXGraphicalResourceManager, 0xC6E706D0, 0xBE02, 0x4487, 0xA243, 0x228796F4B5B8);
