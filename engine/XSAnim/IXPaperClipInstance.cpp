/*
 * Gives the interface identifier declared in the header its one definition.
 */
#include "XSAnim/IXPaperClipInstance.h"

ZYM_DEFINE_GUID(IID_IXPaperClipInstance, 0x91F4F400, 0xCE40, 0x4A1E, 0x9D30, 0x6AE623263EE3);
