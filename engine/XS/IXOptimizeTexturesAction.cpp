/*
 * Gives the texture optimiser's interface identifier, declared in the header, its definition.
 */
#include "XS/IXOptimizeTexturesAction.h"

ZYM_DEFINE_GUID(IID_IXOptimizeTexturesAction, 0x519E20B1, 0xE9A2, 0x40E6, 0x94ED, 0x6F7704D40F40);
