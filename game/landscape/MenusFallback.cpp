/*
 * Answers menu calls by doing nothing and giving a null window, so g_Menus can be called at any
 * time.
 */
#include "landscape/MenusFallback.h"

namespace {
MenusFallback l_theMenusFallback;
}  // namespace

GameInterfaceSlot<IMenus> g_Menus("IMenus", l_theMenusFallback);

void MenusFallback::LoadMenuTweaks() {}
TaskObject* MenusFallback::ShowPopupWindow(const char*, const char*, TaskObject*) { return nullptr; }
void MenusFallback::ClosePopupWindow(const char*, TaskObject*, TaskObject*) {}
