/*
 * Defines the interface identifier that the header declares for the attribute optimiser.
 */
#include "XS/IXOptimizeAttributesAction.h"

ZYM_DEFINE_GUID(IID_IXOptimizeAttributesAction, 0x00FDB280, 0xC3A3, 0x4B25, 0xA1FA, 0x53AE952C94B3);
