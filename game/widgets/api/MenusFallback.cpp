/*
 * Defines the g_Menus slot and its default answers: no window, a zero count, or false, with no
 * arguments read and no state kept.
 */
#include "widgets/api/MenusFallback.h"

namespace {
// Must stay above g_Menus, which takes it in its constructor.
MenusFallback l_theMenusFallback;
}  // namespace

GameInterfaceSlot<IMenus> g_Menus("IMenus", l_theMenusFallback);

void MenusFallback::LoadMenuTweaks() {}
TaskObject* MenusFallback::ShowPopupWindow(const char*, const char*, TaskObject*) { return nullptr; }
void MenusFallback::ClosePopupWindow(const char*, TaskObject*, TaskObject*) {}
uint32_t MenusFallback::GetNumActivePopUps() { return 0; }
BaseWindow* MenusFallback::GetOnScreenKeyboard() { return nullptr; }
bool MenusFallback::IsNavigableMenuItem(BaseWindow*) { return false; }
// False tells the caller that no location box took this update's input.
bool MenusFallback::GiveInputToModalLocationBox(uint32_t, uint32_t, uint32_t) { return false; }
void MenusFallback::ShowPrompt(const char*, const XString&, const XString&, const XString&, const XString&,
                               const ZymPtr<FrontEndCallback>&, const ZymPtr<FrontEndCallback>&,
                               const ZymPtr<FrontEndCallback>&) {}
void MenusFallback::OnClosePrompt() {}
bool MenusFallback::ParseLayoutFile(int32_t, BaseScreen*) { return false; }
