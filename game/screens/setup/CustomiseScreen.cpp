/*
 * Fills the layout's "Customise" list box with three entries and binds each to a method that opens
 * a management screen or asks the front end for the landscape editor. LogicUpdate can also press
 * one of them by itself: it waits out a short countdown, looks up the entry named by the start-up
 * option and clears the option. Without the list box a warning is logged and no entries are added.
 */
#include "screens/setup/CustomiseScreen.h"

#include <cctype>
#include <string>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "screens/setup/ManageSchemesScreen.h"
#include "screens/setup/ManageTeamsScreen.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(CustomiseScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xF9567963,
                      0x765D, 0x41C0, 0x9804, 0x1018E21CD7F2);
ZYM_INTERFACE_MAP(CustomiseScreen, ZYM_INTERFACE(IXSerializable));

// Class-wide, so it runs on across screens: the first update with an option set takes it from 2 to
// 1, the second to 0, where the entry is chosen. It isn't wound up again here.
uint32_t CustomiseScreen::uShortcutCountDown = 2;

namespace {

std::string CustomiseUpper(const char* pText) {
  std::string s = pText ? pText : "";
  // toupper needs a value in the range of unsigned char; a plain char above 127 could arrive
  // negative.
  for (char& c : s) c = char(std::toupper((unsigned char)c));
  return s;
}

ScrolledMenu* CustomiseMenu(BaseScreen* pScreen) {
  BaseWindow* pRoot = pScreen->GetRootWindow();
  auto* pBox = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild("Customise")) : nullptr;
  return pBox ? pBox->pMenu() : nullptr;
}

}  // namespace

CustomiseScreen::CustomiseScreen() { m_iLayoutFile = kLayoutFileIndex; }

CustomiseScreen::~CustomiseScreen() = default;

void CustomiseScreen::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pRoot = GetRootWindow();
  auto* pBox = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild("Customise")) : nullptr;
  if (!pBox || !pBox->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CustomiseScreen: the layout has no list box \"Customise\"\n");
    return;
  }
  pBox->SetCallbackOnCircle(FE::Bind(&CustomiseScreen::Back, this));
  ScrolledMenu* pMenu = pBox->pMenu();
  pMenu->AddTextItem("Team", "FEText.ManageTeams", 15.0f, FE::Bind(&CustomiseScreen::TeamEditor, this));
  pMenu->AddTextItem("Scheme", "FEText.ManageSchemes", 15.0f, FE::Bind(&CustomiseScreen::SchemeEditor, this));
  pMenu->AddTextItem("Landscape", "FEText.LandscapeEditor", 15.0f, FE::Bind(&CustomiseScreen::LandscapeEditor, this));
  SetCursor(pBox);
}

int32_t CustomiseScreen::LogicUpdate(uint32_t time) {
  if (g_pszForceCustomiseMenuOption[0] != '\0' && uShortcutCountDown > 0) {
    --uShortcutCountDown;
    if (uShortcutCountDown == 0) {
      // Both sides are put in capitals, so "team" finds the item "Team".
      const std::string wanted = CustomiseUpper(g_pszForceCustomiseMenuOption);
      if (ScrolledMenu* pMenu = CustomiseMenu(this))
        for (uint32_t i = 0; i < pMenu->CountItems(); ++i) {
          BaseMenuItem* pItem = pMenu->GetItem(i);
          if (pItem && CustomiseUpper(pItem->GetIdentifier().c_str()) == wanted) {
            pItem->OnCross();
            break;
          }
        }
      // Cleared whether or not an entry matched, so the option is tried once.
      g_pszForceCustomiseMenuOption[0] = '\0';
    }
  }
  BaseScreen::LogicUpdate(time);
  return 16;
}

void CustomiseScreen::TeamEditor() { ManageTeamsScreen::ScreenStackPush(); }

void CustomiseScreen::SchemeEditor() { ManageSchemesScreen::ScreenStackPush(); }

void CustomiseScreen::LandscapeEditor() {
  if (FrontEndService* pMan = FrontEndService::Running()) pMan->StartLandscapeEditor();
}

void CustomiseScreen::Back() { FrontEndService::Instance().ScreenStackPop(1); }

void CustomiseScreen::CleanUp() { BaseScreen::CleanUp(); }
