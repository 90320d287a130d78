#include "landscape/MenusFallback.h"

namespace {
MenusFallback l_theMenusFallback;
}  // namespace

GameInterfaceSlot<IMenus> g_Menus("IMenus", l_theMenusFallback);

void MenusFallback::LoadMenuTweaks() {}
