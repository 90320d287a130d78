/*
 * Holds the single definition of the event handler's interface identifier.
 */
#include "XRender/IXRenderEventHandler.h"

ZYM_DEFINE_GUID(IID_IXRenderEventHandler, 0x3F0B6D21, 0x8C4E, 0x4A57, 0x9E13, 0x5B7A2C9D41E8);
