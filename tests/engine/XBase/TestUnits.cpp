// Units registered by static construction for the unit tests; see
// UnitTestSupport.h. Their modules do nothing, so every start-up of the
// engine in this program may run them.
#include "UnitTestSupport.h"

namespace {
ZRESULT NothingToDo() { return ZYM_OK; }
}  // namespace

// Constructed before its unit: it must still end up in the unit's list.
XAutoInit g_TestEarlyModule(&g_TestLateUnit, "EarlyModule", &NothingToDo, &NothingToDo, 0);

XUnit g_TestZipUnit("XZip", nullptr, nullptr, true);
XUnit g_TestUnitA("TestUnitA", nullptr, nullptr, false);
// The unit table decides the system flag of the units it names.
XUnit g_TestMathUnit("XMath", nullptr, nullptr, false);
constinit XUnitContext g_TestLandscape_LogContext;
XUnit g_TestLandscapeUnit("XLandscape", nullptr, &g_TestLandscape_LogContext, true);
XUnit g_TestLateUnit("TestLateUnit", nullptr, nullptr, true);
