// The interface identifiers of the XCtr unit, defined in one place for
// all of its interface headers.
#include "XCtr/IXAction.h"
#include "XCtr/IXActionDispatchTable.h"

ZYM_DEFINE_GUID(IID_IXAction, 0x4D8BB94F, 0xF3D1, 0x4666, 0xA97C, 0xBB8BDF2DAE1E);
ZYM_DEFINE_GUID(IID_IXActionDispatchTable, 0xC5408C0D, 0x9F95, 0x40DC, 0x940A, 0x5B7930BF146C);
