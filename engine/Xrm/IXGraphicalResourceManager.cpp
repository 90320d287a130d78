/*
 * Defines the identifier by which the graphical resource manager interface is known.
 */
#include "Xrm/IXGraphicalResourceManager.h"

ZYM_DEFINE_GUID(IID_IXGraphicalResourceManager, 0xC6E706D0, 0xBE02, 0x4487, 0xA243, 0x228796F4B5B8);
