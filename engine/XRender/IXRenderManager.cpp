/*
 * Defines the interface identifier that the render manager's header declares.
 */
#include "XRender/IXRenderManager.h"

ZYM_DEFINE_GUID(IID_IXRenderManager, 0x8E2D4C71, 0x3A5B, 0x4F0C, 0xB6D8, 0x17E94A2C5F30);
