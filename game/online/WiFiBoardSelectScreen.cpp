/*
 * Offers the statistics boards as a menu and opens the set-up screen for the one picked.
 * Initialize finds the list box and calls Populate, which binds each item to a handler of its own;
 * the handler pushes WiFiBoardSetupScreen with a fixed board constant. This screen is not popped
 * on the way, so it stays on the stack beneath the new one. Whether the player has a clan is asked
 * only while the list is being filled.
 */
#include "online/WiFiBoardSelectScreen.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "match/WiFiStats.h"
#include "net/hClan.h"
#include "online/WiFiBoardSetupScreen.h"
#include "online/api/IBoardSocial.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(WiFiBoardSelectScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x1E8D4B37, 0x62C0, 0x4F3A, 0xA915, 0x7C04E2B9D163);
ZYM_INTERFACE_MAP(WiFiBoardSelectScreen, ZYM_INTERFACE(IXSerializable));

WiFiBoardSelectScreen::WiFiBoardSelectScreen() { m_iLayoutFile = kLayoutFileIndex; }

WiFiBoardSelectScreen::~WiFiBoardSelectScreen() = default;

void WiFiBoardSelectScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<WiFiBoardSelectScreen>(), "Board Select");
}

void WiFiBoardSelectScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListName)) : nullptr;
  if (!m_pList || !m_pList->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiBoardSelectScreen: the layout has no list box \"%s\"\n", kListName);
    // Populate uses the list and its menu without a test, so a layout that lacks either must end
    // here, with no items added.
    m_pList = nullptr;
    return;
  }
  m_pList->SetCallbackOnCircle(FE::Bind(&WiFiBoardSelectScreen::OnCancel, this));
  Populate();
}

void WiFiBoardSelectScreen::Populate() {
  ScrolledMenu* pMenu = m_pList->pMenu();
  // Items left from an earlier fill would otherwise appear twice.
  pMenu->ClearItems();
  pMenu->AddTextItem("", "WiFi.Hdr.AllGamers", 15.0f, FE::Bind(&WiFiBoardSelectScreen::OnAllGamers, this));
  pMenu->AddTextItem("", "WiFi.Hdr.InterClan", 15.0f, FE::Bind(&WiFiBoardSelectScreen::OnAllClans, this));
  net::hClan clan;
  g_BoardSocial->GetClan(clan);
  XString ownClan;
  if (clan.IsValid()) {
    const net::hString name = clan.GetName();
    // The other items pass a text key, but this one needs the clan's name put in place of the word
    // CLAN, so its text is looked up and finished here. A name without text counts as empty.
    ownClan = TextMan::SearchReplace(TextMan::GetText("Net.Opt.ClanB"), "CLAN", name.GetText() ? name.GetText() : "");
  } else {
    ownClan = TextMan::GetText("Net.Opt.ClanA");
  }
  TextMenuItem* pOwn =
      pMenu->AddTextItem("", ownClan.c_str(), 15.0f, FE::Bind(&WiFiBoardSelectScreen::OnOwnClan, this));
  // The item is greyed out instead of left out, so the items below it keep their places. The null
  // test comes first because the menu may return no item.
  if (pOwn && !clan.IsValid()) pOwn->Disable();
  pMenu->AddTextItem("", "WiFi.Hdr.ZoffasDrawers", 15.0f, FE::Bind(&WiFiBoardSelectScreen::OnZoffasDrawers, this));
  pMenu->AddTextItem("", "WiFi.Hdr.ValiantFailures", 15.0f, FE::Bind(&WiFiBoardSelectScreen::OnValiantFailures, this));
  pMenu->AddTextItem("", "WiFi.Hdr.HardCases", 15.0f, FE::Bind(&WiFiBoardSelectScreen::OnHardCases, this));
  SetCursor(pMenu);
}

int32_t WiFiBoardSelectScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void WiFiBoardSelectScreen::CleanUp() { BaseScreen::CleanUp(); }

void WiFiBoardSelectScreen::OnCancel() { FrontEndService::Instance().ScreenStackPop(1); }

void WiFiBoardSelectScreen::OnAllGamers() { WiFiBoardSetupScreen::ScreenStackPush(WiFiStats::kBoard_AllGamers); }
// The two clan boards are easy to mix up: InterClan compares clans with each other, while
// IntraClan, used by OnOwnClan, ranks the members of one clan.
void WiFiBoardSelectScreen::OnAllClans() { WiFiBoardSetupScreen::ScreenStackPush(WiFiStats::kBoard_InterClan); }
void WiFiBoardSelectScreen::OnOwnClan() { WiFiBoardSetupScreen::ScreenStackPush(WiFiStats::kBoard_IntraClan); }
void WiFiBoardSelectScreen::OnZoffasDrawers() {
  WiFiBoardSetupScreen::ScreenStackPush(WiFiStats::kBoard_ZoffasDrawers);
}
void WiFiBoardSelectScreen::OnValiantFailures() {
  WiFiBoardSetupScreen::ScreenStackPush(WiFiStats::kBoard_ValiantFailures);
}
void WiFiBoardSelectScreen::OnHardCases() { WiFiBoardSetupScreen::ScreenStackPush(WiFiStats::kBoard_HardCases); }
