/*
 * Defines the interface identifier that the header declares for the shared store.
 */
#include "XS/IXGraphFilterContext.h"

ZYM_DEFINE_GUID(IID_IXGraphFilterContext, 0x102F8125, 0x3175, 0x4808, 0xB71D, 0x194849246091);
