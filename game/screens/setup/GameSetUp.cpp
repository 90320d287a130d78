/*
 * Sets up a local match: the player picks teams and a scheme, and Start hands copies of the teams
 * to CommonGameData and asks for the loading state. The chosen teams and the scheme index are
 * class-wide, so they outlast the screen while an editor, the standings or a match is open;
 * c_bRememberTeams decides whether the next screen keeps them. A change of teams or scheme follows
 * one path: alter the remembered lists, fetch the teams still on offer, then rebuild both menus.
 * The rows call back into this object, and LogicUpdate waits for the answer to the leave question.
 */
#include "screens/setup/GameSetUp.h"

#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XTextInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "flow/GameFlowService.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreenText.h"
#include "screens/results/OfflineStatsScreen.h"
#include "screens/setup/CustomiseSchemeScreen.h"
#include "screens/setup/CustomiseTeamScreen.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(GameSetUp, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6C2E9A41, 0x13D7,
                      0x4B8E, 0xA25F, 0x7D09C3E614B2);
ZYM_INTERFACE_MAP(GameSetUp, ZYM_INTERFACE(IXSerializable));

bool GameSetUp::c_bReturnedAfterGame = false;
bool GameSetUp::c_bRememberTeams = false;
// Entry i of the c_ut arrays describes team i of the match, and the first c_ut_count entries are
// in use. Code that removes an entry has to close the gap in all four.
uint32_t GameSetUp::c_ut_count = 0;
uint32_t GameSetUp::c_as_select = 0;
uint32_t GameSetUp::c_ut_idents[kMaxAddedTeams] = {};
XString GameSetUp::c_ut_names[kMaxAddedTeams];
uint32_t GameSetUp::c_ut_alliances[kMaxAddedTeams] = {};
uint32_t GameSetUp::c_ut_sizes[kMaxAddedTeams] = {};

namespace {
// The rows are the size of the golf menus' rows.
constexpr float kSetUpItemSize = 18.0f;
constexpr float kSetUpItemWidth = 350.0f;
constexpr float kSetUpLabelShare = 0.5f;
constexpr uint32_t kSetUpTipScene = 25;
const XVector3 kSetUpTipPosition = {240.0f, 24.0f, 0.0f};
constexpr float kSetUpTipSize = 15.0f;
// The return screen that rebuilds the golf multiplayer menu and this
// set-up after the match, its teams kept.
constexpr uint32_t kLocalMatchReturnScreen = 1;

// A translatable title is a text key to look up; any other is shown as it stands, and no title
// gives an empty text.
XString SetUpTitleOf(StringName* pTitle) {
  if (!pTitle) return XString("");
  return pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str()) : pTitle->GetName();
}

// strcmp and the row texts need a real string, so a null one becomes an empty one.
const char* SetUpRaw(const XString& s) { return s.c_str() ? s.c_str() : ""; }

// The window or one of its children holds the cursor.
bool SetUpHasCursor(BaseWindow* pWindow) { return pWindow && BaseWindow::HasCursorOver(pWindow) != nullptr; }

// A null team counts as a player's, so callers that look for computer teams pass over it.
bool SetUpIsComputer(const TeamData* pTeam) { return pTeam && pTeam->GetControl() != 0; }

XString SetUpHint(const char* pKey, const char* pButton) {
  XString s = ScreenText::Translate(pKey);
  s += " ";
  s += ScreenText::Translate(pButton);
  return s;
}
}  // namespace

GameSetUp::GameSetUp() {
  m_iLayoutFile = kLayoutFileIndex;
  m_uTeamChoice = 0;
  m_uTeamCount = 0;
  // The flag speaks for one construction: after it is read it goes back to true, so the next
  // set-up keeps its teams unless something clears it in between. The fresh choice is scheme index
  // 1; PopulateOptions turns that into 0 when there is a single scheme.
  if (!c_bRememberTeams) {
    c_ut_count = 0;
    c_as_select = 1;
  }
  c_bRememberTeams = true;
}

GameSetUp::~GameSetUp() = default;

void GameSetUp::ScreenStackPush() { BaseScreen::ScreenStackPushT(ClsInfo<GameSetUp>(), "GameSetUp"); }

void GameSetUp::ResetRemembered() {
  c_bRememberTeams = false;
  c_ut_count = 0;
  c_as_select = 0;
  for (uint32_t i = 0; i < kMaxAddedTeams; ++i) {
    c_ut_idents[i] = 0;
    c_ut_names[i] = XString("");
    c_ut_alliances[i] = 0;
    c_ut_sizes[i] = 0;
  }
}

SchemeData* GameSetUp::GetScheme(uint32_t i) const {
  // c_as_select can lie past the end, for instance 1 with one scheme fetched, so ChosenScheme may
  // return null and its callers test for that.
  return i < m_uSchemeCount ? m_Schemes[i].m_pScheme.Get() : nullptr;
}

const XString& GameSetUp::GetSchemeTitle(uint32_t i) const {
  static const XString s_empty("");
  return i < m_uSchemeCount ? m_Schemes[i].m_Title : s_empty;
}

TeamData* GameSetUp::GetTeam(uint32_t i) const { return i < m_uTeamCount ? m_Teams[i].m_pTeam.Get() : nullptr; }

const XString& GameSetUp::GetTeamName(uint32_t i) const {
  static const XString s_empty("");
  return i < m_uTeamCount ? m_Teams[i].m_Name : s_empty;
}

SchemeData* GameSetUp::ChosenScheme() const { return GetScheme(c_as_select); }

void GameSetUp::RemoveRemembered(uint32_t index) {
  if (index >= c_ut_count) return;
  // Closes the gap from the front: removing entry 0 of three moves 1 to 0 and 2 to 1, and the
  // count drops to 2.
  for (uint32_t i = index; i + 1 < c_ut_count; ++i) {
    c_ut_idents[i] = c_ut_idents[i + 1];
    c_ut_names[i] = c_ut_names[i + 1];
    c_ut_alliances[i] = c_ut_alliances[i + 1];
    c_ut_sizes[i] = c_ut_sizes[i + 1];
  }
  --c_ut_count;
}

void GameSetUp::DropMissingTeams() {
  if (c_ut_count > kMaxAddedTeams) c_ut_count = kMaxAddedTeams;
  // i stays put after a removal, because the following entry has moved into its place.
  for (uint32_t i = 0; i < c_ut_count;) {
    if (UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, c_ut_idents[i])) {
      ++i;
      continue;
    }
    // Deleted in the editor meanwhile: it must not reach the reordering or
    // the start as a null team.
    g_PlobsVAZ_LogContext.Message().PrintF("GameSetUp: team %u is gone from the profile and leaves the set-up\n",
                                           c_ut_idents[i]);
    RemoveRemembered(i);
  }
}

void GameSetUp::Initialize() {
  BaseScreen::Initialize();
  m_bChanged = false;
  BackdropService::Instance().HideFrontendLogo();
  BaseWindow* pRoot = GetRootWindow();
  m_pOptions = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild("GameSetUp")) : nullptr;
  m_pAddedTeams = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild("AddedTeams")) : nullptr;
  m_pTeamPanel = pRoot ? pRoot->FindChild("ModifyTeam") : nullptr;
  if (!m_pOptions || !m_pOptions->pMenu() || !m_pAddedTeams || !m_pAddedTeams->pMenu())
    g_PlobsVAZ_LogContext.Warning().PrintF("GameSetUp: the layout lacks \"GameSetUp\" or \"AddedTeams\"\n");
  if (pRoot) pRoot->SetCallbackOnCircle(FE::Bind(&GameSetUp::Discard, this));
  // A list box hangs its rows a gap below its middle, which left an empty
  // band over the first row: the title stands above the frame here, so the
  // rows sit in the middle of the box.
  if (m_pOptions) m_pOptions->SetMenuOffset(XVector2f{0.0f, -ListBox::kMenuGap});
  m_uSchemeCount = 0;
  // Comes before Populate, which looks up the remembered teams and builds rows from them.
  DropMissingTeams();
  Populate();
  // Applies the chosen scheme's rules to teams remembered from before. It needs the schemes
  // Populate has fetched, and it leaves the options menu on the scheme row.
  OnSchemeChanged();
  if (m_pOptions) m_pOptions->AddBackButton(FE::Bind(&GameSetUp::Discard, this));
  m_ToolTips[0] = TextMan::GetText("FEText.RClickEditTeamMac");
  m_ToolTips[1] = XString("");
  ZymPtr<IXResourceInstance> pText;
  // The resource type is checked before the cast. If no text instance comes, m_pToolTip stays null
  // and SetToolTipText merely notes the index.
  if (GRM::CreateInstance("Font", pText, kSetUpTipScene, false) == ZYM_OK && pText &&
      pText->GetResourceType() == kResourceDescriptorType_Text) {
    m_pToolTip = ZymPtr<XTextInstance>(static_cast<XTextInstance*>(pText.Get()));
    m_pToolTip->SetPosition(kSetUpTipPosition, true);
    m_pToolTip->SetScale(XVector3{kSetUpTipSize, kSetUpTipSize, kSetUpTipSize}, true);
    m_pToolTip->SetVisibility(true);
  }
  SetToolTipText(1);
}

int32_t GameSetUp::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  // The answers follow the order of the options in Discard: 1 is Yes, 2 is No. The alert is hidden
  // in both cases, as its answer is asked for on each update.
  const int32_t answer = GenericScreen::GetOptionEx(kLeaveAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kLeaveAlert);
  } else if (answer == 1) {
    GenericScreen::HideAlertEx(kLeaveAlert);
    c_bRememberTeams = false;
    if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->ClearGameTeams();
    PopScreen();
  }
  return 16;
}

void GameSetUp::CleanUp() {
  m_pToolTip = nullptr;
  BaseScreen::CleanUp();
}

void GameSetUp::SetToolTipText(uint32_t index) {
  if (index > 1) return;
  m_uShownTip = index;
  if (m_pToolTip) m_pToolTip->SetUTF8String(SetUpRaw(m_ToolTips[index]), nullptr);
}

void GameSetUp::Populate() {
  // Order matters: the teams on offer depend on the chosen scheme, and the menus are built from
  // both lists.
  FetchAvailableSchemes();
  FetchAvailableTeams();
  PopulateOptions();
  PopulateTeams();
  if (m_pTeamPanel) m_pTeamPanel->Hide();
  if (m_pOptions) SetCursor(m_pOptions);
}

void GameSetUp::FetchAvailableSchemes() {
  m_uSchemeCount = 0;
  UserProfileMan::SchemeIter it(UserProfileMan::kDataAccess_Shared);
  while (SchemeData* pScheme = it.Next()) {
    if (m_uSchemeCount >= kMaxSchemes) break;
    m_Schemes[m_uSchemeCount].m_pScheme = ZymPtr<SchemeData>(pScheme);
    m_Schemes[m_uSchemeCount].m_Title = SetUpTitleOf(pScheme->GetTitle());
    ++m_uSchemeCount;
  }
  // One pass, at most one exchange per position: the player's own schemes
  // are moved ahead of the built-in ones, by title among themselves.
  for (uint32_t i = 0; i < m_uSchemeCount; ++i) {
    for (uint32_t j = 0; j < i; ++j) {
      SchemeData* pAtJ = m_Schemes[j].m_pScheme.Get();
      SchemeData* pAtI = m_Schemes[i].m_pScheme.Get();
      if (pAtJ->GetDataSource() != kDataSource_Profile) continue;
      if (pAtI->GetDataSource() != pAtJ->GetDataSource() ||
          std::strcmp(SetUpRaw(m_Schemes[j].m_Title), SetUpRaw(m_Schemes[i].m_Title)) < 0) {
        std::swap(m_Schemes[i], m_Schemes[j]);
        break;
      }
    }
  }
  // Filled after the exchanges, so name i belongs to scheme i and c_as_select indexes both.
  for (uint32_t i = 0; i < m_uSchemeCount; ++i) m_SchemeNames[i] = SetUpRaw(m_Schemes[i].m_Title);
}

void GameSetUp::FetchAvailableTeams() {
  SchemeData* pChosen = ChosenScheme();
  // Game type 2 takes no computer teams; OnSchemeChanged removes those already added.
  const bool bNoComputers = pChosen && pChosen->GetGameType() == 2;
  m_uTeamCount = 0;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  while (TeamData* pTeam = it.Next()) {
    if (m_uTeamCount >= kMaxTeams) break;
    if (bNoComputers && SetUpIsComputer(pTeam)) continue;
    bool bAdded = false;
    // Teams already in the match aren't offered again. The remembered ident is looked up and the
    // objects are compared.
    for (uint32_t k = 0; k < c_ut_count && k < kMaxAddedTeams; ++k)
      if (UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, c_ut_idents[k]) == pTeam) bAdded = true;
    if (bAdded) continue;
    TeamEntry& e = m_Teams[m_uTeamCount++];
    e.m_pTeam = ZymPtr<TeamData>(pTeam);
    if (SetUpIsComputer(pTeam)) {
      StringName* pTitle = pTeam->GetTitle();
      // A computer team's title is a text key and gets the CPU icon behind it; a player's team
      // name is shown as it stands.
      e.m_Name = TextMan::GetText(pTitle ? pTitle->GetName().c_str() : "");
      e.m_Name += " ";
      e.m_Name += TextMan::GetText("Text.Icon.CPU");
    } else {
      e.m_Name = pTeam->GetTitle() ? pTeam->GetTitle()->GetName() : XString("");
    }
  }
  // Player teams first, each group keeping its order; then by name.
  for (bool bSwapped = true; bSwapped;) {
    bSwapped = false;
    for (uint32_t i = 0; i + 1 < m_uTeamCount; ++i)
      if (SetUpIsComputer(m_Teams[i].m_pTeam.Get()) && !SetUpIsComputer(m_Teams[i + 1].m_pTeam.Get())) {
        std::swap(m_Teams[i], m_Teams[i + 1]);
        bSwapped = true;
      }
  }
  // Neighbours of the same kind are compared, so the grouping above stays. The strict comparison
  // leaves equal names alone; exchanging those too would keep the loop from ending. strcmp goes by
  // bytes: "Zed" comes before "adam".
  for (bool bSwapped = true; bSwapped;) {
    bSwapped = false;
    for (uint32_t i = 0; i + 1 < m_uTeamCount; ++i)
      if (SetUpIsComputer(m_Teams[i].m_pTeam.Get()) == SetUpIsComputer(m_Teams[i + 1].m_pTeam.Get()) &&
          std::strcmp(SetUpRaw(m_Teams[i].m_Name), SetUpRaw(m_Teams[i + 1].m_Name)) > 0) {
        std::swap(m_Teams[i], m_Teams[i + 1]);
        bSwapped = true;
      }
  }
  for (uint32_t i = 0; i < m_uTeamCount; ++i) m_TeamNames[i] = SetUpRaw(m_Teams[i].m_Name);
}

void GameSetUp::PopulateOptions() {
  const uint32_t count = c_ut_count < kMaxAddedTeams ? c_ut_count : kMaxAddedTeams;
  // In forts mode just the lowest bit of a group counts, which makes two sides: groups 0 and 2 are
  // together, 0 and 1 are opponents. Otherwise every bit counts and different groups are
  // opponents.
  const uint32_t mask = CommonGameData::GetFortsModeAlliancesSet() ? 1u : 0xFFFFFFFFu;
  m_bStartAllowed = false;
  // Comparing with team 0 is enough, since if all the others match it there is one side. With no
  // team or one the loop doesn't run and Start stays off.
  for (uint32_t i = 1; i < count; ++i)
    if ((c_ut_alliances[i] & mask) != (c_ut_alliances[0] & mask)) m_bStartAllowed = true;
  if (!m_pOptions || !m_pOptions->pMenu()) return;
  ScrolledMenu* pMenu = m_pOptions->pMenu();
  pMenu->ClearItems();

  const bool bCanAdd = count < kMaxAddedTeams && m_uTeamCount > 0;
  const bool bCanCreateTeam = UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current) < kProfileTeamLimit;
  const bool bCanCreateScheme =
      UserProfileMan::GetSchemeCount(UserProfileMan::kDataAccess_Current) < kProfileSchemeLimit;
  const ZymPtr<FrontEndCallback> pCreateTeam = bCanCreateTeam ? FE::Bind(&GameSetUp::OnCreateTeam, this) : nullptr;
  const ZymPtr<FrontEndCallback> pAddUp = count > 0 ? FE::Bind(&GameSetUp::OnListWrap, this) : nullptr;

  BaseWindow* pAdd = nullptr;
  if (bCanAdd) {
    OptionMenuItem* pItem =
        pMenu->AddOptionItem("AddTeam", "FEText.AddTeam", m_TeamNames, m_uTeamCount, kSetUpItemWidth, &m_uTeamChoice,
                             kSetUpItemSize, FE::Bind(&GameSetUp::AddTeam, this), nullptr, kSetUpLabelShare);
    if (pItem) {
      pItem->m_bValueAreaClickOnly = false;
      if (bCanCreateTeam) {
        pItem->SetDefButtonText(XString("FEText.Back"), 0);
        pItem->SetDefButtonText(SetUpHint("FEText.CreateTeam", "Text.ButtonTriangle"), 1);
        pItem->SetDefButtonText(XString("FEText.EditSquare"), 2);
        pItem->SetDefButtonText(XString("FEText.Select"), 3);
      } else {
        pItem->SetDefButtonText(3, "FEText.Back", "FEText.EditSquare", "FEText.Select");
      }
    }
    pAdd = pItem;
  } else {
    // A disabled row takes the place of the option, so that Scheme remains row 1, the row
    // OnSchemeChanged puts the cursor on.
    TextMenuItem* pItem = pMenu->AddTextItem("AddTeam", "FEText.AddTeam", kSetUpItemSize, nullptr);
    if (pItem) {
      pItem->Disable();
      pItem->SetDefButtonText(1, "FEText.Back");
    }
    pAdd = pItem;
  }
  if (pAdd) {
    pAdd->SetCallbackOnSquare(FE::Bind(&GameSetUp::OnEditTeam, this));
    pAdd->SetCallbackOnTriangle(pCreateTeam);
    pAdd->SetCallbackOnUp(pAddUp);
  }

  ZymPtr<FrontEndCallback> pSchemeDown;
  // With no team, OnListWrap can't change lists and goes to row 0; with one, OnListTraverse
  // crosses to the added teams. With more, the row has no callback for down.
  if (count == 1)
    pSchemeDown = FE::Bind(&GameSetUp::OnListTraverse, this);
  else if (count == 0)
    pSchemeDown = FE::Bind(&GameSetUp::OnListWrap, this);
  BaseWindow* pSchemeItem = nullptr;
  if (m_uSchemeCount > 0) {
    // The constructor's first choice of 1 would lie past the end of a list of one.
    if (m_uSchemeCount == 1) c_as_select = 0;
    pSchemeItem =
        pMenu->AddOptionItem("Scheme", "FEText.Scheme", m_SchemeNames, m_uSchemeCount, kSetUpItemWidth, &c_as_select,
                             kSetUpItemSize, nullptr, FE::Bind(&GameSetUp::OnSchemeChanged, this), kSetUpLabelShare);
  } else {
    pSchemeItem = pMenu->AddMenuItem("Scheme", "FEText.Scheme", " ", kSetUpItemWidth, kSetUpItemSize, 0.0f, nullptr);
  }
  if (pSchemeItem) {
    pSchemeItem->SetCallbackOnSquare(FE::Bind(&GameSetUp::OnEditScheme, this));
    pSchemeItem->SetCallbackOnTriangle(bCanCreateScheme ? FE::Bind(&GameSetUp::OnCreateScheme, this) : nullptr);
    pSchemeItem->SetCallbackOnDown(pSchemeDown);
    if (bCanCreateScheme) {
      pSchemeItem->SetDefButtonText(SetUpHint("FEText.CreateScheme", "Text.ButtonTriangle"), 0);
      pSchemeItem->SetDefButtonText(XString("FEText.EditSquare"), 1);
      pSchemeItem->SetDefButtonText(XString("FEText.Back"), 2);
    } else {
      pSchemeItem->SetDefButtonText(2, "FEText.EditSquare", "FEText.Back");
    }
  }

  pMenu->AddTextItem("viewStandings", "FEText.ViewTeamStandings", kSetUpItemSize,
                     FE::Bind(&GameSetUp::ViewStandings, this));
  TextMenuItem* pStart =
      pMenu->AddTextItem("Start", "FEText.StartGame", kSetUpItemSize, FE::Bind(&GameSetUp::Start, this));
  if (pStart) {
    pStart->SetDefButtonText(2, "FEText.Select", "FEText.Back");
    if (count > 1) pStart->SetCallbackOnDown(FE::Bind(&GameSetUp::OnListTraverse, this));
    if (!m_bStartAllowed) {
      pStart->Disable();
      pStart->SetCallbackOnCross(nullptr);
      pStart->SetCallbackOnDown(nullptr);
    }
  }
  // The old rows are gone, so a cursor in this box starts again at row 0. A caller that wants
  // another row sets it after this, as OnSchemeChanged does.
  if (GetRootWindow() && SetUpHasCursor(m_pOptions)) pMenu->SetCursor(0);
}

void GameSetUp::PopulateTeams() {
  if (!m_pAddedTeams || !m_pAddedTeams->pMenu()) return;
  ScrolledMenu* pMenu = m_pAddedTeams->pMenu();
  pMenu->ClearItems();
  TabularTextTemplate layout(kSetUpItemWidth);
  // The four shares add up to 1: of the width of 350 they take 140, 43.75, 35 and 131.25. Only the
  // first column is given a text below.
  layout.AddColumn(0.4f, TextJustificationEnum(4), kSetUpItemSize);
  layout.AddColumn(0.125f, TextJustificationEnum(4), kSetUpItemSize);
  layout.AddColumn(0.1f, TextJustificationEnum(0), kSetUpItemSize);
  layout.AddColumn(0.375f, TextJustificationEnum(4), kSetUpItemSize);
  const uint32_t count = c_ut_count < kMaxAddedTeams ? c_ut_count : kMaxAddedTeams;
  for (uint32_t i = 0; i < count; ++i) {
    const char* columns[4] = {"", "", "", ""};
    TabularTextItem* pRow = pMenu->AddTabularTextItem("Team", layout, columns, 4, nullptr);
    if (!pRow) continue;
    pRow->SetString(0, ScreenText::Translate(SetUpRaw(c_ut_names[i])).c_str());
    pRow->SetCallbackOnCursorOver(FE::Bind(&GameSetUp::SetToolTipText, this, 0u));
    pRow->SetCallbackOnCursorOut(FE::Bind(&GameSetUp::SetToolTipText, this, 1u));
  }
  // The places still free get a row each, which fills the list up to kMaxAddedTeams rows whatever
  // the number of teams. With no team at all, the first row asks for one.
  for (uint32_t i = count; i < kMaxAddedTeams; ++i) {
    if (i == 0) {
      pMenu->AddTextItem("please add", "FEText.PleaseAddTeam", kSetUpItemSize, nullptr, ScrolledMenu::kAppend,
                         kSetUpItemWidth);
      pMenu->SetJustification(TextJustificationEnum(0));
    } else {
      pMenu->AddTextItem("Spacer", "", kSetUpItemSize, nullptr);
    }
  }
}

void GameSetUp::AddTeam() {
  const uint32_t k = c_ut_count;
  TeamData* pTeam = GetTeam(m_uTeamChoice);
  if (k >= kMaxAddedTeams || !pTeam) return;
  m_bChanged = true;
  c_ut_idents[k] = pTeam->GetIdent();
  c_ut_names[k] = m_Teams[m_uTeamChoice].m_Name;
  uint32_t group = 0;
  for (uint32_t i = 0; i < k; ++i)
    if (group == c_ut_alliances[i]) ++group;
  c_ut_alliances[k] = group;
  // Plobs per team; MakeCopies passes the number on.
  c_ut_sizes[k] = 4;
  c_ut_count = k + 1;
  for (bool bSwapped = true; bSwapped;) {
    bSwapped = false;
    for (uint32_t i = 0; i + 1 < c_ut_count; ++i) {
      TeamData* pA = UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, c_ut_idents[i]);
      TeamData* pB = UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, c_ut_idents[i + 1]);
      if (pA && pB && SetUpIsComputer(pA) && !SetUpIsComputer(pB)) {
        std::swap(c_ut_idents[i], c_ut_idents[i + 1]);
        std::swap(c_ut_names[i], c_ut_names[i + 1]);
        std::swap(c_ut_sizes[i], c_ut_sizes[i + 1]);
        bSwapped = true;
      }
    }
  }
  FetchAvailableTeams();
  // Taking the last team on offer leaves the index past the end: choice 3 of four teams becomes 2
  // when three remain.
  if (!(m_uTeamChoice < m_uTeamCount)) m_uTeamChoice = m_uTeamCount - 1;
  PopulateOptions();
  PopulateTeams();
}

void GameSetUp::RemoveTeam(uint32_t index) {
  m_bChanged = true;
  RemoveRemembered(index);
  FetchAvailableTeams();
  PopulateOptions();
  PopulateTeams();
  if (m_pOptions) m_pOptions->ReEnableWithAllChildren();
  if (m_pAddedTeams) m_pAddedTeams->ReEnableWithAllChildren();
  if (m_pTeamPanel) m_pTeamPanel->Hide();
  if (m_pOptions) SetCursor(m_pOptions);
  // Re-enabling woke a disabled "Start" too: put back what the rules say.
  PopulateOptions();
}

void GameSetUp::OnSchemeChanged() {
  SchemeData* pChosen = ChosenScheme();
  // Set before the menus are rebuilt, because PopulateOptions reads it to decide who is an
  // opponent of whom.
  CommonGameData::SetFortsModeAlliances(pChosen && pChosen->GetGameType() == 1);
  if (pChosen && pChosen->GetGameType() == 2) {
    // RemoveTeam closes the gap, so i moves on just when the team stays: player, computer,
    // computer is checked at 0, 1 and 1 again.
    for (uint32_t i = 0; i < c_ut_count;) {
      TeamData* pTeam = UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, c_ut_idents[i]);
      if (SetUpIsComputer(pTeam))
        RemoveTeam(i);
      else
        ++i;
    }
  }
  FetchAvailableTeams();
  PopulateOptions();
  PopulateTeams();
  // PopulateOptions may have moved the cursor to row 0, so it is put back on Scheme, row 1, where
  // the player was changing it.
  if (m_pOptions && m_pOptions->pMenu()) m_pOptions->pMenu()->SetCursor(1);
}

void GameSetUp::OnListTraverse() {
  // Changes lists first; the tests after it then look at where the cursor is now, so the row is
  // set in the list just entered. Without an added team the cursor stays in its list.
  if (c_ut_count > 0 && m_pOptions && m_pAddedTeams)
    SetCursor(SetUpHasCursor(m_pOptions) ? static_cast<BaseWindow*>(m_pAddedTeams) : m_pOptions);
  if (m_pAddedTeams && SetUpHasCursor(m_pAddedTeams) && m_pAddedTeams->pMenu())
    m_pAddedTeams->pMenu()->SetCursor(0);
  else if (m_pOptions && SetUpHasCursor(m_pOptions) && m_pOptions->pMenu())
    m_pOptions->pMenu()->SetCursor(m_bStartAllowed ? 2 : 1);
}

void GameSetUp::OnListWrap() {
  // The way round in the other direction: it enters the added teams at the last one, row 2 of
  // three, and the options at row 0.
  if (c_ut_count > 0 && m_pOptions && m_pAddedTeams)
    SetCursor(SetUpHasCursor(m_pOptions) ? static_cast<BaseWindow*>(m_pAddedTeams) : m_pOptions);
  if (m_pAddedTeams && SetUpHasCursor(m_pAddedTeams) && m_pAddedTeams->pMenu())
    m_pAddedTeams->pMenu()->SetCursor(c_ut_count > 0 ? c_ut_count - 1 : 0);
  else if (m_pOptions && SetUpHasCursor(m_pOptions) && m_pOptions->pMenu())
    m_pOptions->pMenu()->SetCursor(0);
}

void GameSetUp::OnEditTeam() {
  TeamData* pTeam = GetTeam(m_uTeamChoice);
  if (!pTeam) return;
  ZymPtr<TeamData> pCopy = UserProfileMan::CloneTeam(pTeam);
  ZymPtr<UserProfileData> pProfile = UserProfileMan::CloneProfile();
  if (!pCopy || !pProfile) return;
  CustomiseTeamScreen::ScreenStackPush(pProfile.Get(), pCopy.Get());
  // The editor forgets the set-up's teams as it opens; the way back keeps
  // them (class-wide: this screen may be gone after the push).
  c_bRememberTeams = true;
}

void GameSetUp::OnCreateTeam() {
  // The menu leaves the button unbound at the limit; the test here also covers a count that has
  // changed since the menu was built.
  if (UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current) >= kProfileTeamLimit) return;
  ZymPtr<TeamData> pTeam = UserProfileMan::CreateTeam();
  ZymPtr<UserProfileData> pProfile = UserProfileMan::CloneProfile();
  if (!pTeam || !pProfile) return;
  CustomiseTeamScreen::ScreenStackPush(pProfile.Get(), pTeam.Get());
  // As after editing a team: the teams already chosen for the match are
  // still there when the new team is saved (the editor forgets them as it
  // opens).
  c_bRememberTeams = true;
}

void GameSetUp::OnEditScheme() {
  SchemeData* pScheme = ChosenScheme();
  if (!pScheme) return;
  // c_bRememberTeams isn't set here as it is for teams: the constructor has left it true, and
  // CustomiseSchemeScreen doesn't clear it when it opens.
  ZymPtr<SchemeData> pCopy(static_cast<SchemeData*>(pScheme->CreateClone()));
  ZymPtr<UserProfileData> pProfile = UserProfileMan::CloneProfile();
  if (!pCopy || !pProfile) return;
  CustomiseSchemeScreen::ScreenStackPush(pProfile.Get(), pCopy.Get());
}

void GameSetUp::OnCreateScheme() {
  if (UserProfileMan::GetSchemeCount(UserProfileMan::kDataAccess_Current) >= kProfileSchemeLimit) return;
  ZymPtr<UserProfileData> pProfile = UserProfileMan::CloneProfile();
  ZymPtr<SchemeData> pScheme = UserProfileMan::CreateScheme();
  if (!pScheme || !pProfile) return;
  pScheme->SetDataSource(kDataSource_Profile);
  CustomiseSchemeScreen::ScreenStackPush(pProfile.Get(), pScheme.Get());
}

void GameSetUp::ViewStandings() {
  OfflineStatsScreen::ScreenStackPush();
  c_bRememberTeams = true;
}

uint32_t GameSetUp::MakeCopies(ZymPtr<TeamData> (&copies)[kMaxAddedTeams]) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < c_ut_count && i < kMaxAddedTeams; ++i) {
    TeamData* pTeam = UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, c_ut_idents[i]);
    ZymPtr<TeamData> pCopy = pTeam ? UserProfileMan::CloneTeam(pTeam) : ZymPtr<TeamData>();
    // Skipped teams leave no hole: copies are packed from 0 and n is their number, which can be
    // below c_ut_count.
    if (!pCopy) continue;
    // Groups count from 0 here and from 1 in the team data, so group 0 becomes 1.
    pCopy->SetAlliedGroup(uint8_t(c_ut_alliances[i] + 1));
    pCopy->SetNumPlobs(uint8_t(c_ut_sizes[i]));
    copies[n++] = pCopy;
  }
  return n;
}

void GameSetUp::Start() {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return;
  DropMissingTeams();
  ZymPtr<TeamData> copies[kMaxAddedTeams];
  const uint32_t n = MakeCopies(copies);
  // The match gets clones, so what it does to them doesn't touch the profile's teams. The data has
  // to be ready before the change of state is requested below.
  pData->SetupCustomRuvaGame(0, 0, 0, true, copies, n);
  // The custom game comes back to the hot-seat screens; a local match
  // comes back here, after a replay of it too.
  pData->SetMatchReturnScreen(kLocalMatchReturnScreen);
  GameFlowService::Instance().ChangeStateRequest(kLoadRequest);
  c_bRememberTeams = true;
}

void GameSetUp::Discard() {
  // Back closes the innermost thing first: with the cursor in the team panel, it shuts the panel
  // and returns to the added teams without leaving the screen.
  if (m_pTeamPanel && SetUpHasCursor(m_pTeamPanel)) {
    if (m_pOptions) m_pOptions->ReEnableWithAllChildren();
    if (m_pAddedTeams) m_pAddedTeams->ReEnableWithAllChildren();
    m_pTeamPanel->Hide();
    if (m_pAddedTeams) SetCursor(m_pAddedTeams);
    return;
  }
  if (m_bChanged) {
    // The screen isn't left here; LogicUpdate picks up the answer and either leaves or goes on.
    GenericScreen::ShowAlertEx(kLeaveAlert, ScreenText::Translate("FEText.AreYouSureLong").c_str(), "FEText.Yes",
                               "FEText.No", nullptr, nullptr, true);
    // Forgetting the teams chosen takes a deliberate Yes.
    GenericScreen::FocusOptionEx(2);
    return;
  }
  // Nothing was changed, so this takes the same steps as a Yes without asking.
  c_bRememberTeams = false;
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->ClearGameTeams();
  PopScreen();
}
