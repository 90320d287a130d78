/*
 * Defines the interface ID that stands for IXActionDispatchTable in interface queries.
 */
#include "XCtr/IXActionDispatchTable.h"

ZYM_DEFINE_GUID(IID_IXActionDispatchTable, 0xC5408C0D, 0x9F95, 0x40DC, 0x940A, 0x5B7930BF146C);
