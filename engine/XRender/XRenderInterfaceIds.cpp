// The interface identifiers of the XRender unit, defined in one place for
// all of its interface headers.
#include "XRender/IXIPhoneRenderManager.h"
#include "XRender/IXRenderEventHandler.h"
#include "XRender/IXRenderManager.h"

ZYM_DEFINE_GUID(IID_IXIPhoneRenderManager, 0x5C7A19E4, 0xD263, 0x4B8F, 0x8A41, 0x6E0F3B9C27D5);
ZYM_DEFINE_GUID(IID_IXRenderEventHandler, 0x3F0B6D21, 0x8C4E, 0x4A57, 0x9E13, 0x5B7A2C9D41E8);
ZYM_DEFINE_GUID(IID_IXRenderManager, 0x8E2D4C71, 0x3A5B, 0x4F0C, 0xB6D8, 0x17E94A2C5F30);
