/*
 * Gives g_DebugTools a do-nothing default, so callers need not check for a registration.
 */
#include "screens/api/DebugToolsFallback.h"

namespace {
DebugToolsFallback l_theDebugToolsFallback;
}  // namespace

GameInterfaceSlot<IDebugTools> g_DebugTools("IDebugTools", l_theDebugToolsFallback);

void DebugToolsFallback::FubaromatonTest(Plob*) {}
