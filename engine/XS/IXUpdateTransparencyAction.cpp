/*
 * Defines the interface identifier of the action that classifies transparency.
 */
#include "XS/IXUpdateTransparencyAction.h"

ZYM_DEFINE_GUID(IID_IXUpdateTransparencyAction, 0x2EE12FDF, 0x97C9, 0x4305, 0x8E30, 0x1F71F461F9FD);
