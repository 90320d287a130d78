/*
 * Builds the online hub's menu and runs its longer operations as a chain of steps. A handler
 * points m_pStep at a member function, LogicUpdate calls it once per update after the base update,
 * and the step waits, moves m_pStep on or clears it; null means idle. The host, find, awards and
 * cancel handlers return at once while a step is set, so that two operations do not share the
 * pop-up pointer or the alert. The game type chain can end by pushing a set-up screen, the awards
 * chain by pushing the awards screen or showing an error.
 */
#include "online/WiFiMultiplayerScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "match/WiFiStats.h"
#include "net/net.h"
#include "online/DownloadScreen.h"
#include "online/WiFiBoardAwardsScreen.h"
#include "online/WiFiBoardSelectScreen.h"
#include "online/WiFiFindGamesScreen.h"
#include "online/WiFiFindSetupScreen.h"
#include "online/WiFiGameTypeSelectScreen.h"
#include "online/WiFiHostSetupScreen.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(WiFiMultiplayerScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0xCCB6C5FB, 0x290F, 0x49CA, 0xA1ED, 0x821A20A2063B);
ZYM_INTERFACE_MAP(WiFiMultiplayerScreen, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kHubTextSize = 15.0f;

}  // namespace

// Entry i belongs to board kBoard_FirstAward + i in Update_Init_Download_Awards, so a changed
// order here would put a header over another board's leader.
const char* const WiFiMultiplayerScreen::kAwardHeaders[kAwardBoards] = {
    "WiFi.Hdr.AplobMatch",    "WiFi.Hdr.AbestShot",  "WiFi.Hdr.Aboring",    "WiFi.Hdr.Aentertaining",
    "WiFi.Hdr.AhappyShopper", "WiFi.Hdr.Astrategic", "WiFi.Hdr.Auseless",   "WiFi.Hdr.Aaccurate",
    "WiFi.Hdr.Asurvivor",     "WiFi.Hdr.Aacrobat",   "WiFi.Hdr.Alemming",   "WiFi.Hdr.AhighFlyer",
    "WiFi.Hdr.Acoward",       "WiFi.Hdr.Adarkside",  "WiFi.Hdr.Aliability", "WiFi.Hdr.Azezudeva"};

WiFiMultiplayerScreen::WiFiMultiplayerScreen() { m_iLayoutFile = kLayoutFileIndex; }

WiFiMultiplayerScreen::~WiFiMultiplayerScreen() = default;

void WiFiMultiplayerScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<WiFiMultiplayerScreen>(), kDescriptorName);
}

void WiFiMultiplayerScreen::Initialize() {
  BaseScreen::Initialize();
  // The cast gives null for a missing child and for one that is not a ListBox, so the test below
  // covers both.
  m_pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListName)) : nullptr;
  if (!m_pList || !m_pList->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiMultiplayerScreen: the layout has no list box \"%s\"\n", kListName);
    // Needed when the list exists but has no menu: Populate tests only m_pList before it uses
    // pMenu().
    m_pList = nullptr;
    return;
  }
  m_pList->SetCallbackOnCircle(FE::Bind(&WiFiMultiplayerScreen::OnCancel, this));
  Populate();
}

void WiFiMultiplayerScreen::Populate() {
  if (!m_pList) return;
  ScrolledMenu* pMenu = m_pList->pMenu();
  pMenu->ClearItems();
  // Read once, so that the title and the items agree: five items in infrastructure mode, otherwise
  // just host and find.
  const bool bInfra = net::IsInfra();
  m_pList->SetTitle(bInfra ? "WiFi.Hdr.InfraMultiplayer" : "WiFi.Hdr.AdhocMultiplayer");
  pMenu->AddTextItem("", "WiFi.Opt.HostGame", kHubTextSize, FE::Bind(&WiFiMultiplayerScreen::OnHostGame, this));
  pMenu->AddTextItem("", "WiFi.Opt.FindGame", kHubTextSize, FE::Bind(&WiFiMultiplayerScreen::OnFindGame, this));
  if (bInfra) {
    pMenu->AddTextItem("", "WiFi.Opt.Boards", kHubTextSize, FE::Bind(&WiFiMultiplayerScreen::OnBoards, this));
    pMenu->AddTextItem("", "WiFi.Opt.Awards", kHubTextSize, FE::Bind(&WiFiMultiplayerScreen::OnAwards, this));
    pMenu->AddTextItem("", "WiFi.Hdr.Downloads", kHubTextSize, FE::Bind(&WiFiMultiplayerScreen::OnDownloads, this));
  }
  SetCursor(pMenu);
}

int32_t WiFiMultiplayerScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  // The step runs last: a push or pop it makes may end this screen at once.
  if (m_pStep) (this->*m_pStep)();
  return 16;
}

void WiFiMultiplayerScreen::CleanUp() {
  // Kill runs on all sixteen viewers, including those that Init never touched because the player
  // did not ask for the awards.
  for (net::hStatsViewer& viewer : m_viewers) viewer.Kill();
  BaseScreen::CleanUp();
}

// Every alert of this screen has the same name, so a step hides the one that is up before it shows
// the next.
void WiFiMultiplayerScreen::ShowAlert(const char* pText) {
  GenericScreen::ShowAlertEx(kAlert, pText, "FEText.Yes", "FEText.No", "", "", true);
}

// ---- Host or find ----------------------------------------------------------------

void WiFiMultiplayerScreen::OnHostGame() {
  if (m_pStep) return;
  // Hosting and finding share one waiting step, which reads this flag to pick the screen to push.
  m_bHost = true;
  m_pPopup = WiFiGameTypeSelectScreen::Create(this);
  // Without a pop-up there is no result to wait for, so the step stays null and the menu stays
  // usable.
  if (m_pPopup) m_pStep = &WiFiMultiplayerScreen::Update_Wait_GameTypeSelect;
}

void WiFiMultiplayerScreen::OnFindGame() {
  if (m_pStep) return;
  m_bHost = false;
  // Outside infrastructure mode no game type is asked for: the find screen is pushed directly and
  // no step starts.
  if (!net::IsInfra()) {
    WiFiFindGamesScreen::ScreenStackPush();
    return;
  }
  m_pPopup = WiFiGameTypeSelectScreen::Create(this);
  if (m_pPopup) m_pStep = &WiFiMultiplayerScreen::Update_Wait_GameTypeSelect;
}

// Polls the pop-up. A negative result means no choice yet, zero ends the chain without a push, and
// n above zero stands for game type n - 1: a result of 3 pushes the set-up screen with game type
// 2.
void WiFiMultiplayerScreen::Update_Wait_GameTypeSelect() {
  m_iPopupResult = m_pPopup ? m_pPopup->GetResult() : WiFiGameTypeSelectScreen::kResult_Cancel;
  if (m_iPopupResult < 0) return;
  // The step and the pop-up are dealt with before the push, since the push may end this screen.
  m_pStep = nullptr;
  if (m_pPopup) m_pPopup->Delete();
  m_pPopup = nullptr;
  if (m_iPopupResult <= 0) return;
  const uint32_t gameType = uint32_t(m_iPopupResult - 1);
  if (m_bHost)
    WiFiHostSetupScreen::ScreenStackPush(gameType);
  else
    WiFiFindSetupScreen::ScreenStackPush(gameType);
}

// ---- Boards, downloads, back ---------------------------------------------------

void WiFiMultiplayerScreen::OnBoards() { WiFiBoardSelectScreen::ScreenStackPush(); }

void WiFiMultiplayerScreen::OnDownloads() { DownloadScreen::ScreenStackPush(); }

void WiFiMultiplayerScreen::OnCancel() {
  if (m_pStep) return;
  // The pop frees this screen: nothing after it.
  FrontEndService::Instance().ScreenStackPop(1);
}

// ---- Awards ------------------------------------------------------------------------

void WiFiMultiplayerScreen::OnAwards() {
  if (m_pStep) return;
  ShowAlert("WiFi.Req.Awards");
  m_pStep = &WiFiMultiplayerScreen::Update_Init_Download_Awards;
}

// Reads the answer to the awards question: 2 drops the request, 1 starts the download, and
// anything else leaves the step in place for the next update.
void WiFiMultiplayerScreen::Update_Init_Download_Awards() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
    return;
  }
  if (answer != 1) return;
  GenericScreen::HideAlertEx(kAlert);
  ShowAlert("WiFi.Pen.Awards");
  for (int32_t i = 0; i < kAwardBoards; ++i) {
    // Viewer, board and name share the index: for i = 3 the weekly board kBoard_FirstAward + 3 is
    // read into m_viewers[3] and m_names[3] gets the text of "WiFi.Hdr.Aentertaining".
    const auto board = WiFiStats::eBoard(WiFiStats::kBoard_FirstAward + i);
    const int64_t boardId = WiFiStats::GetBoardId(board, WiFiStats::kMode_Weekly);
    m_viewers[i].Init(uint64_t(boardId), WiFiStats::GetDataDesc(uint64_t(boardId)), 1, 1);
    m_names[i] = TextMan::GetText(kAwardHeaders[i]);
  }
  m_pStep = &WiFiMultiplayerScreen::Update_Wait_Download_Awards;
}

void WiFiMultiplayerScreen::Update_Wait_Download_Awards() {
  // Local on purpose: a busy viewer ends this update, and the next one checks again from the first
  // viewer, so the flag is used only when all sixteen have finished.
  bool bDead = false;
  for (const net::hStatsViewer& viewer : m_viewers) {
    if (viewer.IsBusy()) return;
    bDead = bDead || viewer.IsDead();
  }
  GenericScreen::HideAlertEx(kAlert);
  // One dead viewer is enough to reject the whole set, so the awards screen is never opened with a
  // partial result.
  if (!bDead) {
    m_pStep = nullptr;
    WiFiBoardAwardsScreen::ScreenStackPush(kAwardBoards, m_viewers, m_names);
    return;
  }
  ShowAlert("WiFi.Err.Awards");
  m_pStep = &WiFiMultiplayerScreen::Update_Wait_User;
}

// Both buttons close the error message, because it only needs to be acknowledged.
void WiFiMultiplayerScreen::Update_Wait_User() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer != 1 && answer != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  m_pStep = nullptr;
}
