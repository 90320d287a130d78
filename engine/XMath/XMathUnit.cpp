/*
 * Defines the math unit's records and ties InvSqrtInit and InvSqrtCleanup to it as the start and
 * end of one module.
 */
#include "XMath/XMathUnit.h"

#include "XBase/XAutoInit.h"
#include "XMath/InvSqrt.h"

ZYM_DEFINE_GUID(GUID_XMath, 0x2E8B4F17, 0x93A6, 0x4C0D, 0x8B5E, 0x71D2A9C3F046);

constinit XUnitContext g_XMath_LogContext;
XUnit g_XMathUnit("XMath", &GUID_XMath, &g_XMath_LogContext, true);

namespace {
ZYM_AUTO_INIT(l_invSqrtModule, XMath, "InvSqrt", InvSqrtInit, InvSqrtCleanup, 32);
}  // namespace

void XMathStartup() {}
