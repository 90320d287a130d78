#include "data/SetUpScreensFallback.h"

namespace {
SetUpScreensFallback l_theSetUpScreensFallback;
}  // namespace

GameInterfaceSlot<ISetUpScreens> g_SetUpScreens("ISetUpScreens", l_theSetUpScreensFallback);

bool SetUpScreensFallback::IsUsingCustomLandscape() { return false; }
