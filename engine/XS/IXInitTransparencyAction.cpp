/*
 * Defines the interface identifier that the header declares for the transparency set-up.
 */
#include "XS/IXInitTransparencyAction.h"

ZYM_DEFINE_GUID(IID_IXInitTransparencyAction, 0xDB8421C4, 0xA171, 0x47C4, 0xB569, 0x80346ACE8281);
