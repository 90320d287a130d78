/*
 * Lets the player pick one of twenty boards from a button grid, switch its scope and period, and
 * page through its results. Initialize builds the widgets and asks for the first board. Each
 * action passes a request to SteamLeaderboards and sets m_bRefreshPending; LogicUpdate polls until
 * the data is ready, fills the results menu once and enables the paging buttons again.
 * m_uSelected, m_iScope and m_bOngoing hold the current choice, and both toggles go back through
 * RetrieveLeaderboard so that the request, captions and icons stay in step. CleanUp restores the
 * safe zone that Initialize replaced.
 */
#include "online/LeaderboardsScreen_PC.h"

#include <algorithm>

#include "Xrm/GRM.h"
#include "Xrm/XTextDescriptor.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "shell/api/IApplication.h"
#include "steamservice/SteamLeaderboards.h"
#include "tasks/TaskMan.h"
#include "widgets/GridList.h"
#include "widgets/ListBox.h"
#include "widgets/MenuBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/StaticMesh.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/TextButtonGridItem.h"

ZYM_DEFINE_CLASS_FULL(LeaderboardsScreen_PC, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x4615713E, 0x2078, 0x48C3, 0xB069, 0x5E1E03982A13);
ZYM_INTERFACE_MAP(LeaderboardsScreen_PC, ZYM_INTERFACE(IXSerializable));

// Indexed by button, in the same order as c_pButtonTexts: button i owns boards 2i + 1 and 2i, so
// button 4, "FEText.TimeAttack1", has 9 and 8. m_bOngoing decides which of the two is requested.
const LeaderboardsScreen_PC::ButtonBoards LeaderboardsScreen_PC::c_pButtons[kNumButtons] = {
    {1, 0},   {3, 2},   {5, 4},   {7, 6},   {9, 8},   {11, 10}, {13, 12}, {15, 14}, {17, 16}, {19, 18},
    {21, 20}, {23, 22}, {25, 24}, {27, 26}, {29, 28}, {31, 30}, {33, 32}, {35, 34}, {37, 36}, {39, 38}};

const char* const LeaderboardsScreen_PC::c_pButtonTexts[kNumButtons] = {
    "FEText.Skillshot1",  "FEText.Skillshot2",  "FEText.Skillshot3",  "FEText.Skillshot4", "FEText.TimeAttack1",
    "FEText.TimeAttack2", "FEText.TimeAttack3", "FEText.TimeAttack4", "FEText.ChipIn1",    "FEText.ChipIn2",
    "FEText.ChipIn3",     "FEText.ChipIn4",     "FEText.Target1",     "FEText.Target2",    "FEText.Target3",
    "FEText.Target4",     "FEText.Keepups1",    "FEText.Keepups2",    "FEText.Keepups3",   "FEText.Keepups4"};

const XVector3 LeaderboardsScreen_PC::kvLeaderboardPos = {325.0f, 140.0f, 0.0f};

namespace {
const XVector3 kGridPosition = {108.0f, 143.0f, 0.0f};
const XVector2f kGridSize = {170.0f, 204.0f};
constexpr float kGridRows = 10.0f;
constexpr float kGridColumns = 2.0f;
constexpr float kButtonTextSize = 18.0f;
constexpr float kResultsWidth = 250.0f;
constexpr float kResultsHeight = 204.0f;
// The buttons' row lies under the table.
constexpr float kButtonRowY = -120.0f;
const XVector2f kButtonSize = {30.0f, 30.0f};
constexpr float kCaptionInset = 21.0f;
constexpr float kTitleY = 112.0f;
constexpr uint8_t kCaptionLayer = 25;

struct PagingButton {
  const char* pIdentifier;
  const char* pMesh;
  float x;
};
// Initialize pairs these entries with its actions array by index, so both must keep the order
// first, previous, home, next, last. The steps of 35 leave 5 units between buttons 30 wide.
constexpr PagingButton kPaging[LeaderboardsScreen_PC::kNumPagingButtons] = {{"BeginingButton", "Begining", -70.0f},
                                                                            {"PreviousButton", "Previous", -35.0f},
                                                                            {"HomeButton", "Home", 0.0f},
                                                                            {"NextButton", "Next", 35.0f},
                                                                            {"LastButton", "Last", 70.0f}};
constexpr float kScopeX = 100.0f;
constexpr float kPeriodX = -100.0f;

// Turns an offset from kvLeaderboardPos into a screen position, so the button row, captions and
// title move with the table. The home button at (0, -120) lands at (325, 20).
XVector3 At(float dx, float dy) {
  return XVector3{LeaderboardsScreen_PC::kvLeaderboardPos.x + dx, LeaderboardsScreen_PC::kvLeaderboardPos.y + dy, 0.0f};
}
}  // namespace

LeaderboardsScreen_PC::LeaderboardsScreen_PC() = default;

LeaderboardsScreen_PC::~LeaderboardsScreen_PC() = default;

void LeaderboardsScreen_PC::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<LeaderboardsScreen_PC>(), "LeaderboardsScreen_PC");
}

// Returns the text key, not the translated name; SetCaption does the lookup. An index out of range
// gives an empty string.
const char* LeaderboardsScreen_PC::GetLeaderboardNameMeta(uint32_t button) {
  return button < kNumButtons ? c_pButtonTexts[button] : "";
}

StaticMesh* LeaderboardsScreen_PC::GetPagingButton(uint32_t which) const {
  return which < kNumPagingButtons ? m_pPaging[which] : nullptr;
}

void LeaderboardsScreen_PC::Initialize() {
  RuvaBaseScreen::Initialize();
  // Kept for CleanUp, which puts it back; it has to be read before the next line replaces it.
  m_fPreviousSafeZone = g_App->GetSafeZonePc();
  g_App->SetSafeZonePc(kfSafeZone);

  // The frame and the results list over it.
  m_pFrame = MenuBox::Create(MenuBox::kBoxType_Window);
  if (m_pFrame) {
    m_pFrame->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pFrame.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    if (m_pRootWindow && m_pRootWindow->GetWindowPart().GetResource())
      m_pFrame->AttachToGraphic(m_pRootWindow->GetWindowPart().GetResource());
    m_pFrame->SetPosition(kvLeaderboardPos);
    m_pFrame->SetSize(kResultsWidth, kResultsHeight);
    m_pFrame->SetVisibility(true);
    m_pFrame->SetAsListBox();
  }
  ZymPtr<ListBox> pList =
      ListBox::Create("Leaderboards.List", kvLeaderboardPos, "", XVector2f{kResultsWidth, kResultsHeight},
                      kTextJustification_Left, true, m_pRootWindow.Get(), this);
  if (pList) {
    // The list has the same position and size as m_pFrame, so its own frame and background are
    // turned off to let that one show.
    pList->SetFrameTransparent(true);
    pList->SetBackground("none");
    // Only the menu inside the list is kept; the waiting message and the results are both written
    // into it.
    m_pResults = pList->pMenu();
  }
  SetTitleString("FEText.Leaderboards");

  // The board buttons.
  if (GridList* pGrid = CreateGridListBox("RuvaLeaderboard", kGridPosition, kGridSize, kGridRows, kGridColumns, this)) {
    pGrid->ShowBackground(false);
    // The loop index is bound into the callback and is also what RetrieveLeaderboard passes to
    // SetItemAsMarked, so the items must be added in button order.
    for (uint32_t i = 0; i < kNumButtons; ++i)
      pGrid->AddTranslatedTextButtonGridItem("Item", XString(c_pButtonTexts[i]), kButtonTextSize,
                                             FE::Bind(&LeaderboardsScreen_PC::RetrieveLeaderboard2, this, i),
                                             GridList::kNextIdentifier);
    // Every button's text at the size the longest fits at: each fitted on
    // its own, "Chip In 1" stood out larger than "Time Attack 1" beside it.
    // A label has the cell's width less a third of its height at each side.
    float common = kButtonTextSize;
    IXBaseResourceDescriptor* pFont = GRM::GetResourceDescriptor("Font");
    // This pass only finds the smallest size needed. It has to finish before any size is set,
    // since the last label may be the longest.
    for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i) {
      TextButtonGridItem* pItem = dynamic_cast<TextButtonGridItem*>(pGrid->GetItem(i));
      if (!pItem || !pFont || pFont->GetType() != kResourceDescriptorType_Text) continue;
      const XVector2f& cell = pItem->GetSize();
      // The width is taken at size 1, so available / width is the largest size that fits. A cell
      // of 85 by 20.4 leaves 85 - 13.6 - 1 = 70.4, and a label 5 wide then limits every button to
      // 14.08. The starting value caps the result at 18.
      const float available = cell.x - cell.y / 1.5f - 1.0f;
      const float width = static_cast<XTextDescriptor*>(pFont)->GetUTF8Width(pItem->GetText().c_str());
      if (available > 0.0f && width > 0.0f) common = std::min(common, available / width);
    }
    for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i)
      if (TextButtonGridItem* pItem = dynamic_cast<TextButtonGridItem*>(pGrid->GetItem(i))) pItem->SetMaxSize(common);
    SetCursor(pGrid);
  }
  AddBackButton(FE::Bind(&LeaderboardsScreen_PC::PopScreen, this), nullptr);
  if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&LeaderboardsScreen_PC::PopScreen, this));

  // The toggles and the paging buttons.
  const XVector3 flat = {0.0f, 0.0f, 0.0f};
  m_pScopeButton = AddStaticMesh("ScopeButton", "Global", At(kScopeX, kButtonRowY), kButtonSize, flat, "", "",
                                 FE::Bind(&LeaderboardsScreen_PC::ToggleGlobalFriends, this), "", "", "", "");
  m_pPeriodButton = AddStaticMesh("PeriodButton", "OngoingTables", At(kPeriodX, kButtonRowY), kButtonSize, flat, "", "",
                                  FE::Bind(&LeaderboardsScreen_PC::ToggleWeeklyOngoing, this), "", "", "", "");
  ZymPtr<FrontEndCallback> actions[kNumPagingButtons] = {
      FE::Bind(&LeaderboardsScreen_PC::ViewFirstPage, this), FE::Bind(&LeaderboardsScreen_PC::ViewPreviousPage, this),
      FE::Bind(&LeaderboardsScreen_PC::ViewHomePage, this), FE::Bind(&LeaderboardsScreen_PC::ViewNextPage, this),
      FE::Bind(&LeaderboardsScreen_PC::ViewLastPage, this)};
  for (uint32_t i = 0; i < kNumPagingButtons; ++i)
    m_pPaging[i] = AddStaticMesh(kPaging[i].pIdentifier, kPaging[i].pMesh, At(kPaging[i].x, kButtonRowY), kButtonSize,
                                 flat, "", "", actions[i], "", "", "", "");
  // The inset moves both captions towards the middle of the row, to offsets of 79 and -79 from the
  // table's centre line.
  m_pScopeText = MakeCaption(At(kScopeX - kCaptionInset, kButtonRowY));
  m_pPeriodText = MakeCaption(At(kPeriodX + kCaptionInset, kButtonRowY));
  m_pBoardTitle = MakeCaption(At(0.0f, kTitleY));

  // The first view: the global ranks 1 to 10 of the first button's board.
  RetrieveLeaderboard(0);
  m_bRefreshPending = true;
  // Must follow RetrieveLeaderboard, which requests the board around the player instead of the
  // global style; this call then moves the view to the top. Both come last in Initialize because
  // they use the captions, grid and buttons made above.
  SteamLeaderboards::GoToFirstPage();
}

// Gives null when the text cannot be created, which SetCaption accepts. The caption is made a
// child of this screen and starts empty until SetCaption fills it.
ZymPtr<LimitedSizeText> LeaderboardsScreen_PC::MakeCaption(const XVector3& position) {
  ZymPtr<LimitedSizeText> p = LimitedSizeText::Create("", kResultsWidth, 12.0f, kCaptionLayer, position,
                                                      XColor4ub{255, 255, 255, 255}, XColor4ub{0, 0, 0, 255}, false);
  if (!p) return nullptr;
  p->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
    pTaskMan->AddChild(this, p.Get());
    pTaskMan->m_bTreeChanged = 1;
  }
  p->SetJustification(kTextJustification_Centre);
  return p;
}

// Stores the key, not the translation, in pShown, and does so even when there is no text widget.
void LeaderboardsScreen_PC::SetCaption(LimitedSizeText* pText, XString* pShown, const char* pKey) {
  *pShown = XString(pKey);
  if (pText) pText->SetUTF8String(TextMan::GetText(pKey).c_str());
}

int32_t LeaderboardsScreen_PC::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  // The request completes some time after it was made, so this is tested on every update. Clearing
  // the flag below makes the fill happen once for each request rather than on every update.
  if (m_pResults && m_bRefreshPending && SteamLeaderboards::IsLeaderboardDisplayReady()) {
    SteamLeaderboards::FillResultsScreen(m_pResults);
    UpdateButtonAvailability();
    m_bRefreshPending = false;
    // Repeated after each fill, because the rows just added were not there when
    // DisplayTransitionalMessage made the menu unselectable.
    m_pResults->MakeNoneSelectable();
  }
  return 16;
}

void LeaderboardsScreen_PC::CleanUp() {
  // Undoes the change made in Initialize, so that the screen's safe zone does not stay in force
  // after it has gone.
  g_App->SetSafeZonePc(m_fPreviousSafeZone);
  m_pScopeText = nullptr;
  m_pPeriodText = nullptr;
  m_pBoardTitle = nullptr;
  m_pFrame = nullptr;
  m_pResults = nullptr;
  RuvaBaseScreen::CleanUp();
}

void LeaderboardsScreen_PC::PopScreen() { FrontEndService::Instance().ScreenStackPop(1); }

// ---- Actions -------------------------------------------------------------------

void LeaderboardsScreen_PC::RetrieveLeaderboard(uint32_t button) {
  // Leaves before anything changes, so the selected board and its caption stay as they are.
  if (button >= kNumButtons) return;
  SetCaption(m_pBoardTitle.Get(), &m_strBoardTitle, GetLeaderboardNameMeta(button));
  if (GridList* pGrid = GetGridList()) pGrid->SetItemAsMarked(button);
  // The global style is never requested from here: it becomes the view around the player. m_iScope
  // is therefore either friends or around the player afterwards, and the second counts as global
  // for the icon and the toggle.
  if (m_iScope == SteamLeaderboards::kStyle_Global) m_iScope = SteamLeaderboards::kStyle_AroundPlayer;
  m_uSelected = button;
  m_iBoard = m_bOngoing ? c_pButtons[button].m_iOngoing : c_pButtons[button].m_iWeekly;
  // The old rows are replaced and paging is blocked before the request goes out, so the player
  // cannot page through a board that is being exchanged.
  DisplayTransitionalMessage();
  DisableAllButtons();
  SteamLeaderboards::GetNewLeaderboard(m_iBoard, m_iScope, -1, -1);
  m_bRefreshPending = true;
  UpdateGlobalFriendsIcon();
  UpdateWeeklyOngoingIcon();
}

// From around the player this goes to friends. From friends it goes to global, which
// RetrieveLeaderboard at once turns into around the player, so two presses return to the starting
// view.
void LeaderboardsScreen_PC::ToggleGlobalFriends() {
  m_iScope = m_iScope == SteamLeaderboards::kStyle_Friends ? SteamLeaderboards::kStyle_Global
                                                           : SteamLeaderboards::kStyle_Friends;
  RetrieveLeaderboard(m_uSelected);
}

void LeaderboardsScreen_PC::ToggleWeeklyOngoing() {
  // The selected button stays the same; only the board taken from its pair changes, for example
  // from 5 to 4 or back for button 2.
  m_bOngoing = !m_bOngoing;
  RetrieveLeaderboard(m_uSelected);
}

// A paging button that starts a download disables the paging buttons until
// its table is filled, as a new board does.
void LeaderboardsScreen_PC::ViewFirstPage() {
  // Paging does not call DisplayTransitionalMessage, unlike a change of board, so this screen
  // leaves the current rows in place until LogicUpdate fills in the new ones.
  m_bRefreshPending = true;
  DisableAllButtons();
  SteamLeaderboards::GoToFirstPage();
}

void LeaderboardsScreen_PC::ViewLastPage() {
  m_bRefreshPending = true;
  DisableAllButtons();
  SteamLeaderboards::GoToLastPage();
}

void LeaderboardsScreen_PC::ViewHomePage() {
  m_bRefreshPending = true;
  DisableAllButtons();
  SteamLeaderboards::FocusOnPlayer();
}

void LeaderboardsScreen_PC::ViewNextPage() {
  // The request comes first here because it can be refused. On false no refresh is awaited and the
  // paging buttons stay usable with the current table.
  if (!SteamLeaderboards::GoToNextPage()) return;
  m_bRefreshPending = true;
  DisableAllButtons();
}

void LeaderboardsScreen_PC::ViewPreviousPage() {
  if (!SteamLeaderboards::GoToPreviousPage()) return;
  m_bRefreshPending = true;
  DisableAllButtons();
}

// ---- Furniture -------------------------------------------------------------------

void LeaderboardsScreen_PC::DisplayTransitionalMessage() {
  if (!m_pResults) return;
  m_pResults->ClearItems();
  TabularTextTemplate layout(kResultsWidth);
  // A single centred column holds the message, in place of the columns of a results table.
  layout.AddColumn(1.0f, kTextJustification_Centre, 10.0f);
  const char* text[1] = {"FEText.Searching"};
  m_pResults->AddTabularTextItem("sTitle", layout, text, 1, nullptr);
  m_pResults->MakeNoneSelectable();
}

// Covers the paging buttons alone. The board grid and the two toggles stay active, so the player
// can choose another board while one is loading.
void LeaderboardsScreen_PC::DisableAllButtons() {
  for (StaticMesh* p : m_pPaging)
    if (p) p->Disable();
}

// Enables all the paging buttons whatever page is shown; at either end it is the result of
// GoToNextPage or GoToPreviousPage that stops the move.
void LeaderboardsScreen_PC::UpdateButtonAvailability() {
  for (StaticMesh* p : m_pPaging)
    if (p) p->Enable();
}

void LeaderboardsScreen_PC::UpdateGlobalFriendsIcon() {
  // Compared with friends only, so that the around-the-player style set by RetrieveLeaderboard
  // shows the global caption and mesh.
  const bool bFriends = m_iScope == SteamLeaderboards::kStyle_Friends;
  SetCaption(m_pScopeText.Get(), &m_strScopeCaption, bFriends ? "FEText.ToolTipFriends" : "FEText.ToolTipGlobal");
  if (m_pScopeButton) m_pScopeButton->ChangeMesh(bFriends ? "Friends" : "Global");
}

void LeaderboardsScreen_PC::UpdateWeeklyOngoingIcon() {
  // The caption and the mesh show the period now in use, not the one a press would switch to.
  SetCaption(m_pPeriodText.Get(), &m_strPeriodCaption, m_bOngoing ? "FEXText.Ongoing" : "FEXText.Weekly");
  if (m_pPeriodButton) m_pPeriodButton->ChangeMesh(m_bOngoing ? "OngoingTables" : "WeeklyTables");
}
