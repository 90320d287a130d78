/*
 * Defines the interface identifier that the header declares for input streams.
 */
#include "XBase/IXObjectInputStream.h"

ZYM_DEFINE_GUID(IID_IXObjectInputStream, 0x5EB9562B, 0xD700, 0x441D, 0x9AF1, 0x78B339DF9B06);
