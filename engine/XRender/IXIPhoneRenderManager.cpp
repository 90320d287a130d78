/*
 * Gives the interface identifier declared in the header its one definition.
 */
#include "XRender/IXIPhoneRenderManager.h"

ZYM_DEFINE_GUID(IID_IXIPhoneRenderManager, 0x5C7A19E4, 0xD263, 0x4B8F, 0x8A41, 0x6E0F3B9C27D5);
