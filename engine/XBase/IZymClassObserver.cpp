/*
 * Defines the interface identifier that the header declares for class observers.
 */
#include "XBase/IZymClassObserver.h"

ZYM_DEFINE_GUID(IID_IZymClassObserver, 0x2BA19C6B, 0x24F6, 0x4B9F, 0x9A6F, 0x40BD62746AD7);
