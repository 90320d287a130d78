#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_GUID(GUID_PlobsVAZ, 0x9C40FD34, 0x818E, 0x4424, 0x854D, 0xFB79858E9157);

constinit XUnitContext g_PlobsVAZ_LogContext;
// Not a system unit: its log streams hang off the application's. Its
// priority puts it in front of the engine's units, whose order the engine's
// unit table gives.
XUnit g_PlobsVAZUnit("PlobsVAZ", &GUID_PlobsVAZ, &g_PlobsVAZ_LogContext, false, 1);
bool g_bPlobsVAZInit = false;
