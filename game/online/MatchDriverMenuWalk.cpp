/*
 * Plays the online menus one stage per step, pressing menu items and answering alerts as a player
 * would, and traces what it meets. A stage pointer holds the current wait: a stage returns without
 * changing anything until its screen, alert or lobby is there, then acts and points to the next
 * one, so the functions run in a fixed order. Host and find share the stages up to the form's
 * question. There the host goes on to the published page and its open lobby, while the find goes
 * on to the search's answer and back to its form. Before a stage runs, the alert on top is checked
 * for known errors, and the first result other than walking is kept for good.
 */
#include "online/MatchDriverMenuWalk.h"

#include <cstdio>
#include <string>

#include "data/CommonGameData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "match/WiFiError.h"
#include "match/WiFiUtils.h"
#include "net/hDataPage.h"
#include "net/hFinder.h"
#include "net/hGamer.h"
#include "net/hSession.h"
#include "net/net.h"
#include "net/tMatchIter.h"
#include "online/WiFiFindSetupScreen.h"
#include "online/WiFiGameTypeSelectScreen.h"
#include "online/WiFiHostSetupScreen.h"
#include "online/WiFiLobbyScreen.h"
#include "online/WiFiMultiplayerScreen.h"
#include "online/WiFiSelectScreen.h"
#include "profile/UserProfileWiz.h"
#include "screens/foyer/AttractScreen.h"
#include "steamservice/NetSteam.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/GridList.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

extern bool g_bSteamEnabled;

namespace {

// The game type both walks choose, and its row in the game type pop-up.
constexpr const char* kGameTypeKey = "WiFi.Opt.Deathmatch";

// The screen on top once it is the active one, else null.
template <class S>
S* Active() {
  FrontEndService* pMan = FrontEndService::Running();
  // The cast gives null while another screen is active, which the stages take as "not yet" and try
  // again on the next step.
  return pMan ? dynamic_cast<S*>(pMan->GetActiveScreen()) : nullptr;
}

// The filled menu of the screen's list box of that name, else null.
ScrolledMenu* MenuOf(BaseScreen* pScreen, const char* pList) {
  BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
  auto* pBox = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild(pList)) : nullptr;
  ScrolledMenu* pMenu = pBox ? pBox->pMenu() : nullptr;
  // A list without items counts as no menu, so that a stage keeps waiting for it to be filled
  // instead of failing because its item is missing.
  return pMenu && pMenu->CountItems() > 0 ? pMenu : nullptr;
}

std::string TopAlertText() {
  GenericScreen* p = GenericScreen::GetInstance();
  // The count is tested first because the index below is the count less one: with no alerts it
  // would wrap round to a huge unsigned number.
  if (!p || p->GetAlertCount() <= 0) return "";
  return p->GetAlert(uint32_t(p->GetAlertCount() - 1)).m_strText.c_str();
}

std::string TopAlertId() {
  GenericScreen* p = GenericScreen::GetInstance();
  if (!p || p->GetAlertCount() <= 0) return "";
  return p->GetAlert(uint32_t(p->GetAlertCount() - 1)).m_strIdentifier.c_str();
}

}  // namespace

MatchDriverMenuWalk::MatchDriverMenuWalk(MatchDriverFile::Menu menu, std::FILE* pTrace)
    : m_eMenu(menu), m_pTrace(pTrace) {}

// ---- The player's hands ------------------------------------------------------

BaseMenuItem* MatchDriverMenuWalk::FindItem(const ScrolledMenu* pMenu, const char* pKey) {
  // The null tests sit in the loop condition, so a null menu or key falls through to null. The
  // first item with the key wins, and items that carry no text are passed over.
  for (uint32_t i = 0; pMenu && pKey && i < pMenu->CountItems(); ++i) {
    auto* pText = dynamic_cast<TextMenuItem*>(pMenu->GetItem(i));
    if (pText && pText->GetTextKey() == pKey) return pText;
  }
  return nullptr;
}

// False means that the item is missing or disabled, and nothing is pressed then. The highlight
// moves first, so the menu is on the item when its cross handler runs.
bool MatchDriverMenuWalk::Press(ScrolledMenu* pMenu, const char* pKey) {
  BaseMenuItem* pItem = FindItem(pMenu, pKey);
  if (!pItem || !pItem->IsEnabled()) return false;
  pMenu->SetHighlight(pItem);
  pItem->OnCross();
  return true;
}

// Lists the menu's text keys in order, parted by spaces, with '-' before a disabled item and '?'
// for one without text. A host item that is enabled and a find item that is not give
// "WiFi.Opt.HostGame -WiFi.Opt.FindGame".
std::string MatchDriverMenuWalk::Keys(const ScrolledMenu* pMenu) {
  std::string keys;
  for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) {
    const BaseMenuItem* pItem = pMenu->GetItem(i);
    auto* pText = dynamic_cast<const TextMenuItem*>(pItem);
    if (!keys.empty()) keys += ' ';
    if (pItem && !pItem->IsEnabled()) keys += '-';
    keys += pText ? pText->GetTextKey().c_str() : "?";
  }
  return keys;
}

bool MatchDriverMenuWalk::AlertShows(const char* pKey) {
  const std::string text = TopAlertText();
  // The alert may hold the key itself or its translated text, so both are compared. Empty text is
  // ruled out first: with no alert up, a key that translates to nothing would otherwise match.
  return !text.empty() && (text == pKey || text == TextMan::GetText(pKey).c_str());
}

// Finds the button by its identifier, not by its place in the grid: option 0 is the one called
// "Option0". False means that nothing was pressed, so a stage can call this again on each step
// until the button exists.
bool MatchDriverMenuWalk::AnswerAlert(uint32_t option) {
  GenericScreen* p = GenericScreen::GetInstance();
  if (!p || p->GetAlertCount() <= 0 || !p->GetRootWindow()) return false;
  auto* pGrid = dynamic_cast<GridList*>(p->GetRootWindow()->FindChild(GenericScreen::kChoicesName));
  char name[16];
  std::snprintf(name, sizeof name, "Option%u", unsigned(option));
  for (uint32_t i = 0; pGrid && i < pGrid->GetItemCount(); ++i) {
    BaseWindow* pButton = pGrid->GetItem(i);
    if (!pButton || pButton->GetIdentifier() != name) continue;
    pGrid->SetCurrentItem(i);
    pButton->OnCross();
    return true;
  }
  return false;
}

// ---- The walk ----------------------------------------------------------------

MatchDriverMenuWalk::eResult MatchDriverMenuWalk::Step() {
  if (m_eResult != kResult_Walking) return m_eResult;
  // A true answer has already set the failed result, which is returned before the stage can act on
  // a screen that an error covers. The first stage runs without this check.
  if (m_pStage != &MatchDriverMenuWalk::Update_Wait_Frontend && FailedOnScreen()) return m_eResult;
  (this->*m_pStage)();
  return m_eResult;
}

// Each line goes to the console and, when there is a trace file, to that as well. Both are flushed
// at once, so the lines so far survive if the process ends abruptly. A failed write is reported
// but does not end the walk.
void MatchDriverMenuWalk::Trace(const std::string& line) {
  std::printf("MatchDriver: menu walk: %s\n", line.c_str());
  std::fflush(stdout);
  if (!m_pTrace) return;
  const std::string text = line + "\n";
  if (std::fwrite(text.data(), 1, text.size(), m_pTrace) != text.size() || std::fflush(m_pTrace) != 0)
    std::printf("MatchDriver: the menu walk's trace could not be written\n");
}

// Returns nothing, so that a stage can leave with "return Fail(...)". The stage pointer stays
// where it was, but Step no longer calls it once the result is set.
void MatchDriverMenuWalk::Fail(const std::string& why) {
  Trace("failed: " + why);
  m_Why = "the menu walk failed: " + why;
  m_eResult = kResult_Failed;
}

void MatchDriverMenuWalk::Finish(const std::string& why) {
  Trace("done");
  m_Why = why;
  m_eResult = kResult_Done;
}

// Looks at the alert on top only, except for the network error sequence, which is asked directly
// and comes first. The account alert is known by its identifier, whatever its text, and the last
// two by their text.
bool MatchDriverMenuWalk::FailedOnScreen() {
  if (WiFiError::IsBusy()) {
    Fail("the network error pop-up shows \"" + TopAlertText() + "\"");
    return true;
  }
  if (TopAlertId() == WiFiUtils::kAlert) {
    Fail("the account service shows \"" + TopAlertText() + "\"");
    return true;
  }
  for (const char* pKey : {"WiFi.Err.StartLobby", "Net.Err.ConInfra"})
    if (AlertShows(pKey)) {
      Fail(std::string("the screen shows ") + pKey);
      return true;
    }
  return false;
}

void MatchDriverMenuWalk::Update_Wait_Frontend() {
  uint32_t state = 0;
  if (!GameFlowService::Instance().GetState(state) || state != GameFlow::kState_Frontend ||
      !CommonGameData::c_pTheInstance)
    return;
  if (!g_bSteamEnabled) return Fail("Steam is not running");
  // The profile is read as the front end's first screen reads it.
  if (!UserProfileWiz::IsOpened()) UserProfileWiz::Open();
  // The profile may take several steps to read. Until it is done the stage returns here, and the
  // lines below run once, because the stage changes with them.
  if (UserProfileWiz::IsBusy()) return;
  AttractScreen::Skip();
  // The front end's way into the online menus.
  WiFiSelectScreen::ScreenStackPush();
  m_pStage = &MatchDriverMenuWalk::Update_Wait_Select;
}

void MatchDriverMenuWalk::Update_Wait_Select() {
  ScrolledMenu* pMenu = MenuOf(Active<WiFiSelectScreen>(), WiFiSelectScreen::kListName);
  if (!pMenu) return;
  // The rows are traced before the press, so that a walk failing here still shows what the menu
  // offered. The later menu stages keep the same order.
  Trace("screen WiFiSelectScreen: " + Keys(pMenu));
  if (!Press(pMenu, "Net.Opt.Infra")) return Fail("no infrastructure connection to choose");
  m_pStage = &MatchDriverMenuWalk::Update_Wait_SignIn;
}

void MatchDriverMenuWalk::Update_Wait_SignIn() {
  WiFiMultiplayerScreen* pHub = Active<WiFiMultiplayerScreen>();
  ScrolledMenu* pMenu = MenuOf(pHub, WiFiMultiplayerScreen::kListName);
  if (!pMenu) return;
  // Sign-in is not polled: the stage waits for the hub's filled menu and only then requires the
  // connection and the gamer.
  if (!net::IsInfra() || !net::gamer.IsSignedIn()) return Fail("the hub opened without a signed-in gamer");
  Trace("signed in");
  Trace("screen WiFiMultiplayerScreen: " + Keys(pMenu));
  const bool bHost = m_eMenu == MatchDriverFile::kMenu_Host;
  if (!Press(pMenu, bHost ? "WiFi.Opt.HostGame" : "WiFi.Opt.FindGame")) return Fail("the hub offers no host or find");
  m_pStage = &MatchDriverMenuWalk::Update_Wait_GameType;
}

void MatchDriverMenuWalk::Update_Wait_GameType() {
  WiFiMultiplayerScreen* pHub = Active<WiFiMultiplayerScreen>();
  // The pop-up is reached through the hub, so the hub must still be the active screen while the
  // choice is open.
  WiFiGameTypeSelectScreen* pPopup = pHub ? pHub->GetGameTypePopup() : nullptr;
  ScrolledMenu* pMenu = pPopup ? pPopup->pMenu() : nullptr;
  if (!pMenu || pMenu->CountItems() == 0) return;
  Trace("game type choice: " + Keys(pMenu));
  if (!Press(pMenu, kGameTypeKey)) return Fail("no deathmatch to choose");
  m_pStage = &MatchDriverMenuWalk::Update_Wait_Form;
}

void MatchDriverMenuWalk::Update_Wait_Form() {
  const bool bHost = m_eMenu == MatchDriverFile::kMenu_Host;
  // Both branches are cast to the base class because the conditional needs one common type. A null
  // screen stays null and ends as a null menu below.
  BaseScreen* pForm = bHost ? static_cast<BaseScreen*>(Active<WiFiHostSetupScreen>())
                            : static_cast<BaseScreen*>(Active<WiFiFindSetupScreen>());
  ScrolledMenu* pMenu = MenuOf(pForm, bHost ? WiFiHostSetupScreen::kListName : WiFiFindSetupScreen::kListName);
  if (!pMenu) return;
  Trace(std::string("screen ") + (bHost ? "WiFiHostSetupScreen: " : "WiFiFindSetupScreen: ") + Keys(pMenu));
  if (!Press(pMenu, bHost ? "WiFi.Hdr.StartLobby" : "WiFi.Hdr.Search"))
    return Fail(bHost ? "the start of the host set-up cannot be pressed" : "the search cannot be pressed");
  m_pStage = &MatchDriverMenuWalk::Update_Wait_Question;
}

void MatchDriverMenuWalk::Update_Wait_Question() {
  const bool bHost = m_eMenu == MatchDriverFile::kMenu_Host;
  const char* pQuestion = bHost ? "WiFi.Req.StartLobby" : "WiFi.Req.Search";
  if (!AlertShows(pQuestion)) return;
  // The button comes with the alert's presentation, a step after it.
  if (!AnswerAlert(0)) return;
  Trace(std::string("question ") + pQuestion + ": yes");
  m_pStage = bHost ? &MatchDriverMenuWalk::Update_Wait_Published : &MatchDriverMenuWalk::Update_Wait_Answer;
}

void MatchDriverMenuWalk::Update_Wait_Published() {
  NetSteam* pSteam = NetSteam::PeekInstance();
  // Being in a lobby is not enough: it must be this gamer's own, and the finder must be alive,
  // before the page is read.
  if (!pSteam || !pSteam->IsInLobby() || !pSteam->IsThisMyLobby()) return;
  if (!net::finder.IsValid() || net::finder.IsDead()) return;
  const net::hDataPage page = net::finder.GetDataPage();
  // Starting at -1 makes a field that is not filled in show as -1 in the trace.
  int32_t gameMode = -1;
  int32_t maxPlayers = -1;
  page.GetSint32("aGameMode", &gameMode);
  page.GetSint32("aMaxPlayers", &maxPlayers);
  Trace("page published: aGameMode " + std::to_string(gameMode) + ", aMaxPlayers " + std::to_string(maxPlayers) +
        ", a lobby of this gamer's");
  m_pStage = &MatchDriverMenuWalk::Update_Wait_Lobby;
}

void MatchDriverMenuWalk::Update_Wait_Lobby() {
  if (!Active<WiFiLobbyScreen>()) return;
  // The lobby screen alone proves nothing about the network, so the session must also be valid,
  // alive and local to this host.
  if (!net::session.IsValid() || net::session.IsDead() || !net::session.IsLocal())
    return Fail("the open lobby came without this host's session");
  Trace("screen WiFiLobbyScreen");
  NetSteam* pSteam = NetSteam::PeekInstance();
  Trace("lobby entered: members " + std::to_string(pSteam ? pSteam->GetLobbyMemberCount() : 0));
  m_pStage = &MatchDriverMenuWalk::Update_In_Lobby;
}

// This stage has no successor and never finishes the walk: the result stays at walking until a
// check here, or the one for error alerts, fails it.
void MatchDriverMenuWalk::Update_In_Lobby() {
  // The host waits in its lobby; leaving it, or its session ending, is a
  // failure.
  NetSteam* pSteam = NetSteam::PeekInstance();
  if (!Active<WiFiLobbyScreen>()) return Fail("the open lobby has gone");
  if (!pSteam || !pSteam->IsInLobby() || net::session.IsDead()) return Fail("the session of the open lobby has ended");
}

void MatchDriverMenuWalk::Update_Wait_Answer() {
  if (!AlertShows("WiFi.Err.Search")) return;
  // What the search found: the finder asked the service, and lists no
  // match.
  const bool bAsked = net::finder.IsValid() && !net::finder.IsBusy() && !net::finder.IsDead();
  uint32_t matches = 0;
  net::tMatchIter it;
  for (it.Init(net::finder); !it.Null(); it.Next()) ++matches;
  if (!AnswerAlert(0)) return;
  Trace(std::string("search answered WiFi.Err.Search: ") + (bAsked ? "the finder asked" : "no finder") + ", matches " +
        std::to_string(matches));
  m_pStage = &MatchDriverMenuWalk::Update_Wait_Form_Back;
}

void MatchDriverMenuWalk::Update_Wait_Form_Back() {
  WiFiFindSetupScreen* pForm = Active<WiFiFindSetupScreen>();
  // The form must be active and idle with its alert off the stack, so that the menu traced below
  // is the form after the search and not one still closing its alert.
  if (!pForm || !pForm->IsIdle() || GenericScreen::IsInStack(WiFiFindSetupScreen::kAlert)) return;
  ScrolledMenu* pMenu = MenuOf(pForm, WiFiFindSetupScreen::kListName);
  if (!pMenu) return;
  Trace("form returned: " + Keys(pMenu));
  Finish("the menu walk has ended");
}
