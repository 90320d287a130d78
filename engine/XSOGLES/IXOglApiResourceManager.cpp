/*
 * Gives the OpenGL resource manager's interface id its one definition.
 */
#include "XSOGLES/IXOglApiResourceManager.h"

ZYM_DEFINE_GUID(IID_IXOglApiResourceManager, 0x931F4974, 0xDBC5, 0x45BF, 0x9605, 0x63C6B8024E4D);
