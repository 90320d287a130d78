/*
 * Defines the interface identifier that the header declares for the compare action.
 */
#include "XS/IXCompareGraphsAction.h"

ZYM_DEFINE_GUID(IID_IXCompareGraphsAction, 0x10F312D6, 0x3ADF, 0x4B16, 0xA679, 0x685770BB4498);
