/*
 * Fills the main menu and runs what has to happen while it is up. Initialize replaces the warzone
 * theme, binds each menu entry to a method that pushes its screen, and starts the menu music.
 * LogicUpdate first sees to a joined lobby, which holds back everything else; otherwise it counts
 * down to a forced menu option, updates the base and steps the holiday hat check. The countdowns
 * and the hat state are static, so they carry over when the screen is closed and built again.
 */
#include "screens/foyer/NewMainScreen.h"

#include <cctype>
#include <string>

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "landscape/LandscapeService.h"
#include "landscape/ThemeMan.h"
#include "online/api/ILobby.h"
#include "online/api/IOnlineScreens.h"
#include "profile/Shop.h"
#include "profile/UserProfileMan.h"
#include "screens/foyer/SinglePlayerScreen.h"
#include "screens/help/LinksScreen.h"
#include "screens/help/WhatsNewScreen.h"
#include "screens/settings/Options_ZUB2Screen.h"
#include "screens/shop/ShopScreen.h"
#include "sound/SoundService.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(NewMainScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xD11C4EE9,
                      0x506E, 0x4DAF, 0x8F5D, 0x371676D0926C);
ZYM_INTERFACE_MAP(NewMainScreen, ZYM_INTERFACE(IXSerializable));

// One state for the whole run: once it is Finished, a newly built menu does not check the hats
// again.
uint32_t NewMainScreen::c_eHolidayHatsDialogVisible = NewMainScreen::kHolidayHats_CheckDue;
// Updates left before the lobby screen is pushed: the first in a lobby takes 2 to 1, the second
// takes 1 to 0 and pushes. An update that finds no lobby, or a lobby screen already there, puts it
// back to 2.
uint32_t NewMainScreen::g_nHeadingToLobby = 2;
uint32_t NewMainScreen::uShortcutCountDown = 2;

namespace {
// Every resource group; every group but the theme's ambience bank.
constexpr uint32_t kAllThemeResources = 0xFFFFFFFFu;
// All bits but bit 3, so the bank unloaded with the old theme is not loaded for the new one.
constexpr uint32_t kThemeResourcesButAmbience = 0xFFFFFFF7u;
constexpr uint32_t kHatsSeasonal = 3;
constexpr uint32_t kHatCount = sizeof(Shop::kHatItems) / sizeof(Shop::kHatItems[0]);

// Null gives an empty string. The cast to unsigned char is needed because toupper is undefined for
// negative values other than EOF.
std::string NewMainUpper(const char* p) {
  std::string s = p ? p : "";
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

NewMainScreen::NewMainScreen() { m_iLayoutFile = kLayoutFileIndex; }

void NewMainScreen::ScreenStackPush() { BaseScreen::ScreenStackPushT(ClsInfo<NewMainScreen>(), "NewMain"); }

// Null without a root window, or when the child named "NewMain" is missing or not a ListBox;
// callers have to test for it.
ListBox* NewMainScreen::FindMenuBox() const {
  return m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild("NewMain")) : nullptr;
}

void NewMainScreen::Initialize() {
  FrontEndService::Instance().SetSkin(0);
  BaseScreen::Initialize();
  if (CommonGameData::GetTheme() == kThemeWarzone) {
    GameFlowService& flow = GameFlowService::Instance();
    flow.ShowLoadingIcon(1);
    const uint32_t theme = ThemeMan::ChooseRandomTheme(true);
    // Neither resource call is told which theme it is for, so keep the unload before SetTheme and
    // the load after it.
    LandscapeService::Instance().UnloadThemeResources(kAllThemeResources);
    ThemeMan::SetTheme(theme);
    LandscapeService::Instance().LoadThemeResources(kThemeResourcesButAmbience);
    flow.HideLoadingIcon();
  }
  ListBox* pBox = FindMenuBox();
  if (pBox) {
    pBox->SetDefButtonText(XString("FEText.Select"), 1);
    if (ScrolledMenu* pMenu = pBox->pMenu()) {
      struct Entry {
        const char* m_pIdentifier;
        const char* m_pKey;
        void (NewMainScreen::*m_pCallback)();
      };
      // The identifiers are also what ApplyForcedOption matches, so renaming one changes the
      // option text that selects it. The table's order is the menu's order.
      static const Entry kEntries[] = {{"Single Player", "Text.SinglePlayer", &NewMainScreen::OnSinglePlayer},
                                       {"Shop", "FEText.Shop", &NewMainScreen::OnShop},
                                       {"Options", "FEText.Options", &NewMainScreen::OnOptions},
                                       {"WhatsNew", "FEText.WhatsNew", &NewMainScreen::OnWhatsNew},
                                       {"Links", "FEText.Linkage", &NewMainScreen::OnLinks}};
      for (const Entry& entry : kEntries)
        pMenu->AddTextItem(entry.m_pIdentifier, entry.m_pKey, 15.0f, FE::Bind(entry.m_pCallback, this));
      SetCursor(pMenu);
    }
  }
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetAutoPlay(true);
  if (SoundService* pSound = SoundService::Running()) {
    // Music that is already the menu's plays on, so coming back from another screen does not
    // restart it.
    if (pSound->GetCurrentMusic() != static_cast<int32_t>(kMenuMusic)) {
      pSound->FreeMusic();
      pSound->LoadMusic(kMenuMusic);
      pSound->PlayMusic();
    }
  }
}

int32_t NewMainScreen::LogicUpdate(uint32_t time) {
  // The early return skips the base update, the forced option and the hat check for as long as the
  // lobby screen is awaited.
  if (g_Lobby->IsInLobby() && !g_OnlineScreens->SteamLobbyScreenExists()) {
    if (g_nHeadingToLobby > 0) --g_nHeadingToLobby;
    if (g_nHeadingToLobby == 0) g_OnlineScreens->PushSteamLobbyScreen();
    return 16;
  }
  g_nHeadingToLobby = 2;
  if (g_pszForceMainMenuOption[0] != '\0') {
    // Never below 0: an option set again later in the run stays unapplied.
    if (uShortcutCountDown > 0) {
      --uShortcutCountDown;
      // Reached on the second update with an option set: the count goes 2, 1, 0.
      if (uShortcutCountDown == 0) ApplyForcedOption();
    }
  }
  BaseScreen::LogicUpdate(time);
  CheckHolidayHats();
  return 16;
}

void NewMainScreen::ApplyForcedOption() {
  // Both sides are put in upper case, so "shop" selects "Shop". The whole identifier has to match:
  // "WhatsNew" has no space, "Single Player" has one.
  const std::string wanted = NewMainUpper(g_pszForceMainMenuOption);
  ListBox* pBox = FindMenuBox();
  ScrolledMenu* pMenu = pBox ? pBox->pMenu() : nullptr;
  for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) {
    BaseMenuItem* pItem = pMenu->GetItem(i);
    if (pItem && NewMainUpper(pItem->GetIdentifier().c_str()) == wanted) {
      pItem->OnCross();
      break;
    }
  }
  // Cleared even when no item matched, so an unknown option is dropped and not tried again.
  g_pszForceMainMenuOption[0] = '\0';
}

void NewMainScreen::CleanUp() {
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetAutoPlay(false);
  BaseScreen::CleanUp();
}

void NewMainScreen::OnSinglePlayer() {
  SinglePlayerScreen::ScreenStackPush();
  g_OnlineScreens->SubmitLeaderboardData();
}
void NewMainScreen::OnShop() { ShopScreen::ScreenStackPush(); }
void NewMainScreen::OnOptions() { Options_ZUB2Screen::ScreenStackPush(); }
void NewMainScreen::OnWhatsNew() { WhatsNewScreen::ScreenStackPush(); }
void NewMainScreen::OnLinks() { LinksScreen::ScreenStackPush(); }

void NewMainScreen::ShowSpecialDayBox(const char* pTextKey) {
  // No callbacks are given; the answer is picked up by CheckHolidayHats, which asks for the box's
  // option at each step.
  GenericScreen::ShowAlertEx(kSpecialDayBox, pTextKey, "FEText.Okay", "", nullptr, nullptr, true);
  if (GenericScreen* pAlerts = GenericScreen::GetInstance())
    if (BaseWindow* pRoot = pAlerts->GetRootWindow()) pRoot->SetDefButtonText(XString("TUTText.PressCont"), 1);
}

// Takes seasonal hats off teams once their dates are over, then announces a special day. The two
// boxes never overlap: removals are shown first, and their answer leads back to CheckDue, where a
// second scan finds nothing more to remove and goes on to the special day.
void NewMainScreen::CheckHolidayHats() {
  switch (c_eHolidayHatsDialogVisible) {
    case kHolidayHats_RemovedBox:
    case kHolidayHats_SpecialDayBox:
      if (GenericScreen::GetOptionEx(kSpecialDayBox) == 1) {
        GenericScreen::HideAlertEx(kSpecialDayBox);
        // The state tells which box was answered: the removal box leads to another check, the
        // special day box ends the matter for the run.
        c_eHolidayHatsDialogVisible =
            c_eHolidayHatsDialogVisible == kHolidayHats_RemovedBox ? kHolidayHats_CheckDue : kHolidayHats_Finished;
      }
      return;
    case kHolidayHats_CheckDue:
      break;
    default:
      return;
  }
  // Read once, so all teams are judged by the same moment even if a window closes during the scan.
  const uint32_t now = Shop::GetSteamTime();
  bool bRemoved = false;
  UserProfileMan::TeamIter teams(UserProfileMan::kDataAccess_Current);
  while (TeamData* pTeam = teams.Next()) {
    if (pTeam->GetDataSource() == kDataSource_Default) continue;
    const uint32_t hat = pTeam->GetHelmet();
    // Keeps an out-of-range helmet number from indexing past the hat table.
    if (hat >= kHatCount) continue;
    const Shop::ShopItem* pHat = &Shop::kHatItems[hat];
    if (pHat->availability != kHatsSeasonal || Shop::IsAvailableOnDate(pHat, now)) continue;
    // The change is made on a copy and handed back through InsertTeam, not written into the team
    // being iterated. The scan after the box depends on that copy counting: a team still wearing
    // the old hat would bring the box up again.
    ZymPtr<TeamData> pCopy = UserProfileMan::CloneTeam(pTeam);
    if (!pCopy) continue;
    pCopy->SetHelmet(0);
    UserProfileMan::InsertTeam(pCopy.Get());
    pCopy = nullptr;
    bRemoved = true;
  }
  // One box covers however many teams lost a hat. The return leaves the special day for the check
  // that follows the answer.
  if (bRemoved) {
    c_eHolidayHatsDialogVisible = kHolidayHats_RemovedBox;
    ShowSpecialDayBox("FEText.SpecialDayBoxNoLongerAvailable");
    return;
  }
  const Shop::ShopItem* pToday = Shop::IsSpecialDay();
  if (!pToday) {
    c_eHolidayHatsDialogVisible = kHolidayHats_Finished;
    return;
  }
  // The stored bonus date already lies in this window, of any year.
  if (Shop::IsAvailableOnDate(pToday, UserProfileMan::GetBonusHatDate())) return;
  c_eHolidayHatsDialogVisible = kHolidayHats_SpecialDayBox;
  ShowSpecialDayBox("FEText.SpecialDayBox");
  // Storing the date is what makes a later check within the same window return before showing the
  // box.
  UserProfileMan::SetBonusHatDate(Shop::GetSteamTime());
}
