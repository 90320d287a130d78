/*
 * Defines the network unit's records and, in XNetStartup, makes the ring's class known to the
 * class manager.
 */
#include "XNet/XNetUnit.h"

#include "XBase/ZymClassManager.h"
#include "XNet/XCircularBuffer.h"

ZYM_DEFINE_GUID(GUID_XNet, 0x4B7D21C6, 0xE853, 0x4F0A, 0x8D3B, 0x61A9F2C4E705);

constinit XUnitContext g_XNet_LogContext;
XUnit g_XNetUnit("XNet", &GUID_XNet, &g_XNet_LogContext, true);

void XNetStartup() { ZymClassManager::RegisterClass(XCircularBuffer_GetRegistrationClass()); }
