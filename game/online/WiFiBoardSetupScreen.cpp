/*
 * Lets the player choose a period and a view for one board, fetches the matching rows and opens
 * the viewer screen on them. Populate offers only the choices the board supports, and OnGo turns
 * them into a request on m_viewer and sets m_pStep. LogicUpdate then calls that step on each
 * update: Update_Init_Download_1 waits for the rows and either opens the viewer or shows an alert,
 * and Update_Init_Download_2 waits for the alert to be answered. A null m_pStep means that nothing
 * is pending.
 */
#include "online/WiFiBoardSetupScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/GamerData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "net/hClan.h"
#include "net/hCrony.h"
#include "net/net.h"
#include "net/tBuddyIter.h"
#include "net/tCronyIter.h"
#include "net/tStatsIter.h"
#include "online/WiFiBoardViewerScreen.h"
#include "online/api/IBoardSocial.h"
#include "profile/UserProfileMan.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(WiFiBoardSetupScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x6F91C2A4, 0x1D57, 0x4B86, 0xB3E0, 0x58A1F07C2D94);
ZYM_INTERFACE_MAP(WiFiBoardSetupScreen, ZYM_INTERFACE(IXSerializable));

// Indexed by eMode, so the order must follow that enum.
const char* const WiFiBoardSetupScreen::g_mode_basis[WiFiStats::kNumModes] = {
    "WiFi.Opt.Weekly", "WiFi.Opt.Monthly", "WiFi.Opt.Annually", "WiFi.Opt.Permanent"};
// Indexed by the kView constants, which Populate also walks as a continuous range; a new view
// needs its text at the same position.
const char* const WiFiBoardSetupScreen::g_view_basis[4] = {"WiFi.Opt.OwnRank", "WiFi.Opt.Topmost", "WiFi.Opt.Friends",
                                                           "WiFi.Opt.Recent"};
// Indexed by the chosen view when a fetch brings no rows; the last entry serves any view outside
// the table.
const char* const WiFiBoardSetupScreen::g_fail_basis[6] = {"WiFi.Nil.SFetching", "WiFi.Nil.TFetching",
                                                           "WiFi.Nil.BFetching", "WiFi.Nil.GFetching",
                                                           "WiFi.Nil.CFetching", "WiFi.Nil.XFetching"};

namespace {
// Indexed by eBoard, with an empty text at 0. GetTitleKey checks the index against the table's
// size and gives an empty key for a board outside it.
const char* const l_titles[] = {"",
                                "WiFi.Hdr.AllGamers",
                                "WiFi.Hdr.InterClan",
                                "WiFi.Hdr.IntraClan",
                                "WiFi.Hdr.ZoffasDrawers",
                                "WiFi.Hdr.ValiantFailures",
                                "WiFi.Hdr.HardCases",
                                "WiFi.Hdr.HallOfFame"};
}  // namespace

WiFiBoardSetupScreen::WiFiBoardSetupScreen() { m_iLayoutFile = kLayoutFileIndex; }

WiFiBoardSetupScreen::~WiFiBoardSetupScreen() = default;

void WiFiBoardSetupScreen::ScreenStackPush(WiFiStats::eBoard board) {
  // Carries the board until the screen is made from it.
  BaseScreen::PushDescriptor(NewScreenDescriptor<WiFiBoardSetupScreen>(
      "Board Setup", [](WiFiBoardSetupScreen& screen, WiFiStats::eBoard b) { screen.m_board = b; }, board));
}

const char* WiFiBoardSetupScreen::GetTitleKey(WiFiStats::eBoard board) {
  return board >= 0 && board < WiFiStats::eBoard(sizeof(l_titles) / sizeof(l_titles[0])) ? l_titles[board] : "";
}

// Collects the names of the gamers whose rows are to be fetched and returns how many there are.
// pNames must have room for kMaxNames entries, where each loop stops. A board and view that need
// no name list give 0.
int32_t WiFiBoardSetupScreen::GatherNames(WiFiStats::eBoard board, int32_t view, const net::hGamer& gamer,
                                          const net::hClan& clan, net::hString* pNames) {
  int32_t count = 0;
  if (board == WiFiStats::kBoard_IntraClan && (view == kView_OwnRank || view == kView_Topmost)) {
    net::tCronyIter it;
    for (it.Init(clan); !it.Null() && count < kMaxNames; it.Next()) pNames[count++] = it.Crony().GetName();
    return count;
  }
  if (view == kView_Friends) {
    // The player goes in first, so that their own row can be compared with those of the friends.
    pNames[count++] = gamer.GetName();
    net::tBuddyIter it;
    for (it.Init(gamer); !it.Null() && count < kMaxNames; it.Next()) {
      const net::hBuddy buddy = it.Buddy();
      // The first invalid buddy ends the list; later ones are not looked at.
      if (!buddy.IsValid()) break;
      pNames[count++] = buddy.GetName();
    }
  } else if (view == kView_Recent) {
    pNames[count++] = gamer.GetName();
    UserProfileMan::GamerIter it;
    while (GamerData* pGamer = it.Next()) {
      if (count >= kMaxNames) break;
      pNames[count].Init(pGamer->GetName().c_str());
      ++count;
    }
  }
  return count;
}

void WiFiBoardSetupScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListName)) : nullptr;
  if (!m_pList || !m_pList->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiBoardSetupScreen: the layout has no list box \"%s\"\n", kListName);
    m_pList = nullptr;
    return;
  }
  m_pList->SetCallbackOnCircle(FE::Bind(&WiFiBoardSetupScreen::OnCancel, this));
  m_pList->SetDefButtonText(XString("FEText.Back"));
  Populate();
}

void WiFiBoardSetupScreen::Populate() {
  net::hClan clan;
  g_BoardSocial->GetClan(clan);
  const net::hString clanName = clan.GetName();
  // Only a title that contains the word CLAN is changed; without a clan name the word is replaced
  // by nothing.
  const XString title = TextMan::SearchReplace(TextMan::GetText(GetTitleKey(m_board)), "CLAN",
                                               clanName.GetText() ? clanName.GetText() : "");
  m_pList->SetTitle(title.c_str());
  ScrolledMenu* pMenu = m_pList->pMenu();
  pMenu->ClearItems();

  m_modeIndex = 0;
  m_nModes = 0;
  for (int32_t mode = 0; mode < WiFiStats::kNumModes; ++mode) {
    // Periods without a board id are left out, so a menu position need not equal its eMode. If
    // modes 1 and 2 have no id, m_modes holds 0 and 3, and position 1 means mode 3.
    if (WiFiStats::GetBoardId(m_board, WiFiStats::eMode(mode)) == -1) continue;
    m_modeTexts[m_nModes] = g_mode_basis[mode];
    m_modes[m_nModes++] = WiFiStats::eMode(mode);
  }
  // The item works on m_modeIndex through its address, and OnGo reads the choice from there.
  pMenu->AddMenuItem("", "WiFi.Hdr.BoardMode", m_modeTexts, m_nModes, 250.0f, &m_modeIndex, 15.0f, nullptr, nullptr,
                     0.5f);

  m_viewIndex = 0;
  m_nViews = 0;
  int32_t first = kView_OwnRank;
  int32_t last = kView_Recent;
  // The clan comparison has no friends or recent view, and offers the own rank only to a clan
  // member. The own-clan board has the topmost view alone; the remaining boards get all four.
  if (m_board == WiFiStats::kBoard_InterClan) {
    first = g_BoardSocial->IsClanMember() ? kView_OwnRank : kView_Topmost;
    last = kView_Topmost;
  } else if (m_board == WiFiStats::kBoard_IntraClan) {
    first = last = kView_Topmost;
  }
  for (int32_t view = first; view <= last; ++view) {
    m_viewTexts[m_nViews] = g_view_basis[view];
    m_views[m_nViews++] = view;
  }
  pMenu->AddMenuItem("", "WiFi.Hdr.BoardView", m_viewTexts, m_nViews, 250.0f, &m_viewIndex, 15.0f, nullptr, nullptr,
                     0.5f);

  if (TextMenuItem* pGo =
          pMenu->AddTextItem("", "WiFi.Hdr.BoardGo", 15.0f, FE::Bind(&WiFiBoardSetupScreen::OnGo, this)))
    pGo->SetDefButtonText(2, "FEText.Select", "FEText.Back");
  SetCursor(pMenu);
}

int32_t WiFiBoardSetupScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  if (m_pStep) (this->*m_pStep)();
  return 16;
}

void WiFiBoardSetupScreen::CleanUp() {
  // Leaving the screen also gives up a download that is still running.
  m_viewer.Kill();
  m_viewer.Done();
  BaseScreen::CleanUp();
}

void WiFiBoardSetupScreen::OnCancel() { FrontEndService::Instance().ScreenStackPop(1); }

// All alerts of this screen share the identifier kAlert, so hiding or asking for an answer acts on
// whichever is up; the old one is hidden before the next is shown.
void WiFiBoardSetupScreen::ShowAlert(const char* pKey) {
  GenericScreen::ShowAlertEx(kAlert, TextMan::GetText(pKey).c_str(), "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}

void WiFiBoardSetupScreen::OnGo() {
  if (m_nModes == 0 || m_nViews == 0) return;
  // An index outside the filled part of the array falls back to the first choice. The test above
  // has made sure that there is one.
  m_chosenMode = m_modes[m_modeIndex < m_nModes ? m_modeIndex : 0];
  m_chosenView = m_views[m_viewIndex < m_nViews ? m_viewIndex : 0];
  const int64_t board = WiFiStats::GetBoardId(m_board, m_chosenMode);
  // The id is cast to unsigned below, where -1 would turn into a huge board number.
  if (board < 0) return;
  const net::hDataDesc schema = WiFiStats::GetDataDesc(uint64_t(board));
  net::hClan clan;
  g_BoardSocial->GetClan(clan);
  net::hString names[kMaxNames];
  switch (m_chosenView) {
    // What the rows are centred on depends on the board: the clan, or the player on the boards for
    // single gamers. The own-clan board asks for its members by name instead.
    case kView_OwnRank:
      if (m_board == WiFiStats::kBoard_InterClan)
        m_viewer.Init(uint64_t(board), schema, clan, kRows);
      else if (m_board == WiFiStats::kBoard_IntraClan)
        m_viewer.Init(uint64_t(board), schema, names, GatherNames(m_board, m_chosenView, net::gamer, clan, names));
      else
        m_viewer.Init(uint64_t(board), schema, net::gamer, kRows);
      break;
    // Asks for kRows rows from rank 1 on; the cast makes the 1 a rank of type uint64_t. The
    // own-clan board again goes by the members' names.
    case kView_Topmost:
      if (m_board == WiFiStats::kBoard_IntraClan)
        m_viewer.Init(uint64_t(board), schema, names, GatherNames(m_board, m_chosenView, net::gamer, clan, names));
      else
        m_viewer.Init(uint64_t(board), schema, uint64_t(1), kRows);
      break;
    case kView_Friends:
    case kView_Recent:
      m_viewer.Init(uint64_t(board), schema, names, GatherNames(m_board, m_chosenView, net::gamer, clan, names));
      break;
    // An unknown view returns before the alert and the step are set, so nothing is left waiting.
    default:
      return;
  }
  ShowAlert("WiFi.Pen.Fetching");
  m_pStep = &WiFiBoardSetupScreen::Update_Init_Download_1;
}

void WiFiBoardSetupScreen::Update_Init_Download_1() {
  if (m_viewer.IsBusy()) return;
  GenericScreen::HideAlertEx(kAlert);
  // Tested only once the viewer is no longer busy, so at this point it means that the fetch has
  // failed.
  if (m_viewer.IsDead()) {
    ShowAlert("WiFi.Err.Fetching");
    m_pStep = &WiFiBoardSetupScreen::Update_Init_Download_2;
    return;
  }
  if (!net::tStatsIter(m_viewer).Null()) {
    // Cleared before the push, or the next LogicUpdate of this screen would push the viewer screen
    // again.
    m_pStep = nullptr;
    WiFiBoardViewerScreen::ScreenStackPush(m_board, m_chosenMode, m_chosenView, m_viewer);
    return;
  }
  // The fetch worked but brought no rows. The viewer is released, and the alert gives the reason
  // that fits the view.
  m_viewer.Kill();
  m_viewer.Done();
  ShowAlert(g_fail_basis[m_chosenView >= 0 && m_chosenView < 6 ? m_chosenView : 5]);
  m_pStep = &WiFiBoardSetupScreen::Update_Init_Download_2;
}

void WiFiBoardSetupScreen::Update_Init_Download_2() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  // 1 and 2 are the alert's two buttons, and both just close it; with another value the step runs
  // again on the next update. Afterwards the player can change the choices and press Go again.
  if (answer == 1 || answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
  }
}
