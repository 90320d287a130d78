/*
 * Defines the interface identifier that the header declares for output streams.
 */
#include "XBase/IXObjectOutputStream.h"

ZYM_DEFINE_GUID(IID_IXObjectOutputStream, 0x219975DD, 0x9CC3, 0x4CE6, 0x8734, 0x8822338971AF);
