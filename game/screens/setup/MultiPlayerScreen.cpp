/*
 * Builds a two-item menu, one item for a local match and one for an online match, and runs the
 * wait for the online sign-in. Initialize fills the list found in the layout, and its items call
 * back into OnCreateGame and OnOnlineGame. OnOnlineGame starts the sign-in and sets m_pStep;
 * LogicUpdate then runs that step on each update until the account service is done, and a success
 * pushes the online hub. LogicUpdate also presses an item by itself when a forced option is set.
 */
#include "screens/setup/MultiPlayerScreen.h"

#include <cctype>
#include <string>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "online/api/IOnlineAccount.h"
#include "online/api/IOnlineScreens.h"
#include "profile/UserProfileMan.h"
#include "screens/setup/GameSetUp.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(MultiPlayerScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xFE9806F5,
                      0x4DE6, 0x4EFC, 0xB4FC, 0x7D5C69C18F49);
ZYM_INTERFACE_MAP(MultiPlayerScreen, ZYM_INTERFACE(IXSerializable));

namespace {
// Counts the logic updates before the forced option is applied; never
// restarted within a run.
uint32_t l_uForcedCountdown = 2;

std::string MultiUpper(const char* p) {
  std::string s(p ? p : "");
  for (char& c : s) c = (char)std::toupper((unsigned char)c);
  return s;
}
}  // namespace

MultiPlayerScreen::MultiPlayerScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  m_pStep = nullptr;
}

MultiPlayerScreen::~MultiPlayerScreen() = default;

void MultiPlayerScreen::ResetForcedOptionCountdown() { l_uForcedCountdown = 2; }

void MultiPlayerScreen::PushOnlineHub() { g_OnlineScreens->PushOnlineEntryScreen(); }

void MultiPlayerScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild(kListName)) : nullptr;
  if (!m_pList) return;
  if (FrontEndService* pMan = FrontEndService::Running()) m_pList->SetCallbackOnCircle(pMan->PopScreenCallback());
  if (ScrolledMenu* pMenu = m_pList->pMenu()) {
    pMenu->AddTextItem("Local Match", "FEText.LocalMatch", kTextSize, FE::Bind(&MultiPlayerScreen::OnCreateGame, this));
    pMenu->AddTextItem("Live Match", "FEText.XboxLive", kTextSize, FE::Bind(&MultiPlayerScreen::OnOnlineGame, this));
  }
  SetCursor(m_pList);
}

void MultiPlayerScreen::OnCreateGame() { GameSetUp::ScreenStackPush(); }

void MultiPlayerScreen::OnOnlineGame() {
  // A step already set means a sign-in is pending, so a second press is ignored.
  if (m_pStep || !UserProfileMan::GetCurrent() || !UserProfileMan::GetIsOnlineProfile()) return;
  if (g_OnlineAccount->StartOnlineSignIn(UserProfileMan::GetDisplayName()))
    m_pStep = &MultiPlayerScreen::Update_Wait_ConInfra;
}

void MultiPlayerScreen::Update_Wait_ConInfra() {
  if (g_OnlineAccount->IsOnlineSignInBusy()) return;
  // The step is cleared before the result is looked at, so after a failure the player can press
  // the item again, and after a success the hub is pushed once.
  m_pStep = nullptr;
  if (!g_OnlineAccount->HasOnlineSignInSucceeded()) return;
  UserProfileMan::SetIsOnlineProfile(true);
  PushOnlineHub();
}

int32_t MultiPlayerScreen::LogicUpdate(uint32_t time) {
  // The countdown starts at 2 and falls only while an option is set, so the search runs on the
  // second such update. The option is emptied before the search, so a name that fits no item is
  // dropped rather than tried again.
  if (g_pszForceMultiplayerOption[0] != '\0' && l_uForcedCountdown > 0) {
    --l_uForcedCountdown;
    if (l_uForcedCountdown == 0) {
      const std::string wanted = MultiUpper(g_pszForceMultiplayerOption);
      g_pszForceMultiplayerOption[0] = '\0';
      ScrolledMenu* pMenu = m_pList ? m_pList->pMenu() : nullptr;
      for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) {
        BaseMenuItem* pItem = pMenu->GetItem(i);
        if (pItem && MultiUpper(pItem->GetIdentifier().c_str()) == wanted) {
          pItem->OnCross();
          break;
        }
      }
    }
  }
  BaseScreen::LogicUpdate(time);
  if (m_pStep) (this->*m_pStep)();
  return 16;
}

void MultiPlayerScreen::CleanUp() {
  m_pList = nullptr;
  BaseScreen::CleanUp();
}
