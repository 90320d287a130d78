// The interface identifiers of the XNet unit, defined in one place for
// all of its interface headers.
#include "XNet/IXDataBuffer.h"

ZYM_DEFINE_GUID(IID_IXDataBuffer, 0x9E2A4F17, 0x3C68, 0x4D1B, 0xA75E, 0x0F8B3D62C194);
