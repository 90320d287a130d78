/*
 * Shows the war-zone menu and runs the online sign-in as a small state machine on the screen's
 * update. OnOnlineGame starts the sign-in and stores WaitForConnection in m_pStep; LogicUpdate
 * then calls it until the sign-in ends, and on success the match set-up is pushed. While m_pStep
 * is null, the updates go to the rewards instead. The other entries push their screens directly.
 */
#include "screens/modes/WarZoneMainMenuScreen.h"

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "data/WarZoneRewardsProgress.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "landscape/LandscapeService.h"
#include "landscape/ThemeMan.h"
#include "online/api/IOnlineAccount.h"
#include "online/api/IOnlineScreens.h"
#include "profile/UserProfileMan.h"
#include "screens/help/HelpIndexScreen.h"
#include "screens/modes/TeamSelectScreen.h"
#include "screens/modes/WarzoneRewardsScreen.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(WarZoneMainMenuScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x7E0F4A25, 0x63D8, 0x4A7C, 0xB19E, 0x2C5D8F03A61B);
ZYM_INTERFACE_MAP(WarZoneMainMenuScreen, ZYM_INTERFACE(IXSerializable));

WarZoneMainMenuScreen::WarZoneMainMenuScreen() { m_iLayoutFile = kLayoutFileIndex; }

WarZoneMainMenuScreen::~WarZoneMainMenuScreen() = default;

void WarZoneMainMenuScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild("WarZoneMainMenu")) : nullptr;
  if (m_pList && m_pList->pMenu()) {
    ScrolledMenu* pMenu = m_pList->pMenu();
    // One callback serves both the circle button and the back button, so the two ways out act
    // alike.
    const ZymPtr<FrontEndCallback> pBack = FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this));
    m_pList->SetCallbackOnCircle(pBack);
    pMenu->AddTextItem("WarZone Missions", "FEText.WarZoneMissions", kTextSize,
                       FE::Bind(&WarZoneMainMenuScreen::OnSinglePlayerGame, this));
    if (TextMenuItem* pLive = pMenu->AddTextItem("WarZone Live Match", "FEText.XboxLiveWarZone", kTextSize,
                                                 FE::Bind(&WarZoneMainMenuScreen::OnOnlineGame, this)))
      if (UserProfileMan::GetCurrent() && UserProfileMan::GetIsGuest()) pLive->Disable();
    m_pList->AddBackButton(pBack);
    m_pList->SetBackButtonOffsets(-30, 10);
    pMenu->AddTextItem("WarZone Help", "FEText.WarZoneHelp", kTextSize, FE::Bind(&WarZoneMainMenuScreen::OnHelp, this));
    pMenu->AddTextItem("WarZone Rewards", "FEText.WarZoneRewards", kTextSize,
                       FE::Bind(&WarZoneMainMenuScreen::OnRewards, this));
    SetCursor(m_pList);
  }
  // From here on the steps do not depend on the list, so they also run when the layout lacks it.
  // The loading icon is hidden last, after the call that loads the theme resources has returned.
  WarZoneRewardsProgress::Initialise();
  ThemeMan::SetTheme(kWarZoneTheme);
  LandscapeService::Instance().LoadThemeResources(kThemeResources);
  GameFlowService::Instance().HideLoadingIcon();
}

void WarZoneMainMenuScreen::OnSinglePlayerGame() {
  // The target is a static of the team choice, shared with its other callers, so it is set before
  // each push.
  TeamSelectScreen::SetContinueToScreen(TeamSelectScreen::kContinueTo_WarZoneMissions);
  TeamSelectScreen::ScreenStackPush();
}

void WarZoneMainMenuScreen::OnOnlineGame() {
  // A step already set means a sign-in is under way, so a second press must not start another.
  // Only an online profile gets further.
  if (m_pStep || !UserProfileMan::GetCurrent() || !UserProfileMan::GetIsOnlineProfile()) return;
  // The step is set only if the sign-in really started; otherwise the screen stays idle and the
  // entry can be chosen again.
  if (g_OnlineAccount->StartOnlineSignIn(UserProfileMan::GetDisplayName()))
    m_pStep = &WarZoneMainMenuScreen::WaitForConnection;
}

void WarZoneMainMenuScreen::WaitForConnection() {
  if (g_OnlineAccount->IsOnlineSignInBusy()) return;
  // Cleared before the result is read, so a failed sign-in also ends the wait: the rewards are
  // served again and a new attempt is possible.
  m_pStep = nullptr;
  if (!g_OnlineAccount->HasOnlineSignInSucceeded()) return;
  UserProfileMan::SetIsOnlineProfile(true);
  g_OnlineScreens->PushWarZoneMatchSetUp();
}

void WarZoneMainMenuScreen::OnHelp() { HelpIndexScreen::ScreenStackPush(); }

void WarZoneMainMenuScreen::OnRewards() { WarzoneRewardsScreen::ScreenStackPush(); }

int32_t WarZoneMainMenuScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  // Just one of the three runs per update. A pending sign-in holds back the rewards, and an open
  // pop-up is answered before new completions are looked for.
  if (m_pStep)
    (this->*m_pStep)();
  else if (WarZoneRewardsProgress::IsRewardPopUpDisplayed())
    WarZoneRewardsProgress::HandlePopUp();
  else
    WarZoneRewardsProgress::CheckForRewardsCompleted();
  return 16;
}

void WarZoneMainMenuScreen::CleanUp() {
  m_pList = nullptr;
  BaseScreen::CleanUp();
}
