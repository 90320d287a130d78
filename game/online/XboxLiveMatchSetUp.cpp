/*
 * Builds the shared set-up form and passes its choices on. The two Fetch methods fill parallel
 * arrays of objects, names and name pointers, and PopulateOptions turns those arrays into menu
 * rows, so a fetch comes before a rebuild. The rows are bound to the members that hold the
 * choices; when the match type or the scheme changes, a callback reads the member, fetches again
 * and rebuilds the menu. StartCb and CreateCb write the choices to the global hand-over values,
 * name the local team and then call the virtual Start or Create.
 */
#include "online/XboxLiveMatchSetUp.h"

#include <cstring>
#include <strings.h>
#include <utility>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "online/CurrentGamesScreen_PC.h"
#include "online/WifiPlayerLobbyScreen.h"
#include "online/WifiRankedLobbyScreen.h"
#include "profile/UserProfileMan.h"
#include "screens/foyer/AttractScreen.h"
#include "screens/setup/CustomiseTeamScreen.h"
#include "steamservice/NetSteam.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(XboxLiveMatchSetUp, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xE5EC04DB,
                      0x5F9F, 0x44A0, 0xAC97, 0x8791AB57FCEF);
ZYM_INTERFACE_MAP(XboxLiveMatchSetUp, ZYM_INTERFACE(IXSerializable));

uint32_t g_uTeamDataHack = 0;
uint32_t g_uSchemeDataHack = 0xFFFFFFFFu;
uint32_t g_uGameTypeHack = 0xFFFFFFFFu;
uint32_t g_uPlayerHack = 0xFFFFFFFFu;

uint32_t XboxLiveMatchSetUp::m_as_select = 0;

namespace {
// The five schemes a ranked match may be played on.
const char* const kRankedSchemes[] = {"FEText.Pro", "FEText.Forts", "FEText.Intermediate", "FEText.Shopper",
                                      "FEText.BnG"};
const char* const kDistances[] = {"FEText.Region", "FEText.Far", "FEText.World"};
constexpr const char* kWarZoneTitle = "FEText.WarZone";

// A null c_str() becomes "", so the result can go straight to strcmp and strcasecmp. The pointer
// belongs to the string passed in and holds only while that string lives unchanged.
const char* RawOf(const XString& s) { return s.c_str() ? s.c_str() : ""; }

const char* TitleNameOf(const StringName* pTitle) { return pTitle ? RawOf(pTitle->GetName()) : ""; }

bool IsRankedScheme(const char* pName) {
  for (const char* pKey : kRankedSchemes)
    if (std::strcmp(pKey, pName) == 0) return true;
  return false;
}
}  // namespace

XboxLiveMatchSetUp::XboxLiveMatchSetUp() {
  m_iLayoutFile = kLayoutFileIndex;
  m_uTeamCount = 0;
  m_uTeamChoice = 0;
  m_bPlayersEnabled = true;
  m_uMatchType = kMatch_Ranked;
  m_bQuickForm = false;
}

XboxLiveMatchSetUp::~XboxLiveMatchSetUp() = default;

void XboxLiveMatchSetUp::PushPlayerLobby() { WifiPlayerLobbyScreen::ScreenStackPush(); }

void XboxLiveMatchSetUp::PushRankedLobby() { WifiRankedLobbyScreen::ScreenStackPush(); }

void XboxLiveMatchSetUp::SetLobbyLocalTeam(uint32_t matchType, const char* pName) {
  const XString name(pName ? pName : "");
  if (matchType == kMatch_Player || matchType == kMatch_Private)
    WifiPlayerLobbyScreen::SetLocalTeam(name);
  else
    WifiRankedLobbyScreen::SetLocalTeam(name);
}

void XboxLiveMatchSetUp::HideSetUpAlerts() {
  GenericScreen::HideAlertEx("wfhsus");
  GenericScreen::HideAlertEx("cmsu");
  GenericScreen::HideAlertEx("wffgs");
}

// Being static and using no member, it can go on after ClearScreenStack has freed the calling
// screen. The caller must not touch its own members afterwards.
void XboxLiveMatchSetUp::RestartFrontEnd() {
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetReturnScreen(0);
  FrontEndService::Instance().ClearScreenStack();
  AttractScreen::SkipAndLeave();
  AttractScreen::ScreenStackPush();
}

void XboxLiveMatchSetUp::Initialize() {
  BaseScreen::Initialize();
  // The global filter counts from 1 and the menu row from 0: 1 gives entry 0, 3 gives entry 2. A
  // value outside 1 to 3 falls back to 2, the last entry of kDistances. OnFilterDistChange does
  // the reverse.
  m_uDistanceChoice = (uint32_t)(g_eDistanceFilter >= 1 && g_eDistanceFilter <= 3 ? g_eDistanceFilter - 1 : 2);
  BaseWindow* pRoot = m_pRootWindow.Get();
  m_pList = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild(kListName)) : nullptr;
  if (pRoot) pRoot->SetCallbackOnCircle(FE::Bind(&XboxLiveMatchSetUp::Discard, this));
  for (uint32_t i = 0; i < kMaxSchemes; ++i) m_Schemes[i] = nullptr;
  FetchAvailableSchemes();
  FetchAvailableTeams();
  PopulateOptions();
  if (m_pList) {
    SetCursor(m_pList);
    // The list now holds the cursor: the menu's cursor as a rebuild puts it.
    if (ScrolledMenu* pMenu = m_pList->pMenu()) pMenu->SetCursor(m_bQuickForm ? 2 : 0);
  }
}

int32_t XboxLiveMatchSetUp::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void XboxLiveMatchSetUp::CleanUp() { BaseScreen::CleanUp(); }

void XboxLiveMatchSetUp::Start() {}

void XboxLiveMatchSetUp::Create() {}

void XboxLiveMatchSetUp::OnTeamClicked() {}

// Rebuilds the offered schemes for the current match type and resets the choice, so an earlier
// pick is lost. Ranked and war-zone matches pass over schemes that come from a profile; ranked
// ones must also carry a title from kRankedSchemes, and war-zone ones kWarZoneTitle.
void XboxLiveMatchSetUp::FetchAvailableSchemes() {
  m_as_select = m_uMatchType == kMatch_Ranked ? 0 : 1;
  m_uSchemeCount = 0;
  UserProfileMan::SchemeIter it(UserProfileMan::kDataAccess_Shared);
  while (SchemeData* pScheme = it.Next()) {
    const bool bOwnKinds = m_uMatchType == kMatch_Ranked || m_uMatchType == kMatch_WarZone;
    if (bOwnKinds && pScheme->GetDataSource() == kDataSource_Profile) continue;
    const char* pName = TitleNameOf(pScheme->GetTitle());
    if (m_uMatchType == kMatch_Ranked && !IsRankedScheme(pName)) continue;
    if (m_uMatchType == kMatch_WarZone) {
      ++m_as_select;
      if (std::strcmp(pName, kWarZoneTitle) != 0) continue;
    }
    // Tested after the filters, so the warning comes only when a scheme that qualifies finds no
    // room: 140 fit without a word, the 141st ends the loop.
    if (m_uSchemeCount >= kMaxSchemes) {
      g_PlobsVAZ_LogContext.Warning().PrintF("Online set-up: more than %u schemes; the rest are not offered\n",
                                             kMaxSchemes);
      break;
    }
    m_Schemes[m_uSchemeCount] = ZymPtr<SchemeData>(pScheme);
    m_SchemeNames[m_uSchemeCount] = XString(pName);
    m_SchemeNamePtrs[m_uSchemeCount] = RawOf(m_SchemeNames[m_uSchemeCount]);
    ++m_uSchemeCount;
  }
}

// Gathers the teams whose control value is 0, sorts them by name and takes the name pointers last.
// m_uTeamChoice is left alone; GetTeam answers null for an index past the new count.
void XboxLiveMatchSetUp::FetchAvailableTeams() {
  m_uTeamCount = 0;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  while (TeamData* pTeam = it.Next()) {
    if (pTeam->GetControl() != 0) continue;
    if (m_uTeamCount >= kMaxTeams) {
      g_PlobsVAZ_LogContext.Warning().PrintF("Online set-up: more than %u teams; the rest are not offered\n",
                                             kMaxTeams);
      break;
    }
    m_Teams[m_uTeamCount] = ZymPtr<TeamData>(pTeam);
    m_TeamNames[m_uTeamCount] = XString(TitleNameOf(pTeam->GetTitle()));
    ++m_uTeamCount;
  }
  // Computer teams behind, then by name without regard to case; the team
  // and its name move together.
  auto control = [&](uint32_t i) { return m_Teams[i]->GetControl(); };
  for (bool bSwapped = true; bSwapped;) {
    bSwapped = false;
    for (uint32_t i = m_uTeamCount; i-- > 1;)
      if (control(i - 1) != 0 && control(i) == 0) {
        std::swap(m_Teams[i - 1], m_Teams[i]);
        std::swap(m_TeamNames[i - 1], m_TeamNames[i]);
        bSwapped = true;
      }
  }
  // A bubble sort run from the back: with three teams a pass compares slots 1 and 2, then 0 and 1,
  // so the lowest name reaches the front in one pass. Only a strictly greater name is swapped;
  // names such as "Reds" and "reds" count as equal and keep their order, which lets the loop end.
  for (bool bSwapped = true; bSwapped;) {
    bSwapped = false;
    for (uint32_t i = m_uTeamCount; i-- > 1;)
      if (control(i - 1) == control(i) && strcasecmp(RawOf(m_TeamNames[i - 1]), RawOf(m_TeamNames[i])) > 0) {
        std::swap(m_Teams[i - 1], m_Teams[i]);
        std::swap(m_TeamNames[i - 1], m_TeamNames[i]);
        bSwapped = true;
      }
  }
  // Done after the sorting, as the swaps change which string sits in each slot; pointers taken
  // earlier could show the wrong name.
  for (uint32_t i = 0; i < m_uTeamCount; ++i) m_TeamNamePtrs[i] = RawOf(m_TeamNames[i]);
}

// Remakes the option texts and then the whole menu. The full form with skin 0 has team, players,
// match type, scheme, distance and then the three commands; the quick form has no players or
// scheme row, and a war-zone match no match type or scheme row. Code that sets the cursor by index
// depends on this order.
void XboxLiveMatchSetUp::PopulateOptions() {
  // Players.
  m_uPlayersOptionCount = 0;
  m_PlayersOptions[m_uPlayersOptionCount++] = "2";
  if (m_uMatchType == kMatch_Player || m_uMatchType == kMatch_Private) {
    m_PlayersOptions[m_uPlayersOptionCount++] = "3";
    m_PlayersOptions[m_uPlayersOptionCount++] = m_uMatchType == kMatch_Private ? "2-4" : "4";
    if (m_uMatchType == kMatch_Player) m_PlayersOptions[m_uPlayersOptionCount++] = "FEText.Any";
    // Index 2 is "4" for Player and "2-4" for Private; each rebuild with these types goes back to
    // it.
    m_uPlayersChoice = 2;
  }
  // Match types.
  m_uMatchTypeOptionCount = 0;
  // The order must follow the MatchType enum, as the row writes its index straight into
  // m_uMatchType. Private comes last, so the quick form can drop it without moving the others.
  m_MatchTypeOptions[m_uMatchTypeOptionCount++] = TextMan::GetText("FEText.Ranked");
  m_MatchTypeOptions[m_uMatchTypeOptionCount++] = TextMan::GetText("FEText.Player");
  if (!m_bQuickForm) m_MatchTypeOptions[m_uMatchTypeOptionCount++] = TextMan::GetText("FEText.Private");
  for (uint32_t i = 0; i < m_uMatchTypeOptionCount; ++i) m_MatchTypeOptionPtrs[i] = RawOf(m_MatchTypeOptions[i]);

  ScrolledMenu* pMenu = m_pList ? m_pList->pMenu() : nullptr;
  if (!pMenu) return;
  pMenu->ClearItems();

  const bool bCanCreate = UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current) < kProfileTeamLimit;
  OptionMenuItem* pTeam =
      pMenu->AddOptionItem("SelectTeam", "FEText.SelectTeam", m_TeamNamePtrs, m_uTeamCount, kItemWidth, &m_uTeamChoice,
                           kTextSize, FE::Bind(&XboxLiveMatchSetUp::OnTeamClicked, this), nullptr, kLabelShare);
  if (pTeam) {
    pTeam->SetCallbackOnSquare(FE::Bind(&XboxLiveMatchSetUp::OnEditTeam, this));
    pTeam->SetCallbackOnTriangle(bCanCreate ? FE::Bind(&XboxLiveMatchSetUp::OnCreateTeam, this) : nullptr);
    if (m_uTeamCount == 0) {
      pTeam->SetDefButtonText(1, "FEText.Back");
    } else {
      // k numbers the button texts without a gap: with room for a new team Select, Create, Edit
      // and Back take 0 to 3; at the limit Create is missing, and Edit and Back move to 1 and 2.
      uint32_t k = 0;
      pTeam->SetDefButtonText(XString("FEText.Select"), k++);
      if (bCanCreate) {
        XString create = TextMan::GetText("FEText.CreateTeam");
        create += " ";
        create += TextMan::GetText("Text.ButtonTriangle");
        pTeam->SetDefButtonText(create, k++);
      }
      pTeam->SetDefButtonText(XString("FEText.EditSquare"), k++);
      pTeam->SetDefButtonText(XString("FEText.Back"), k++);
    }
  }
  if (!m_bQuickForm && FrontEndService::Instance().GetSkin() == 0) {
    OptionMenuItem* pPlayers = pMenu->AddOptionItem(
        "SelectPlayers", "FEText.SelectPlayers", m_PlayersOptions, m_uPlayersOptionCount, kItemWidth, &m_uPlayersChoice,
        kTextSize, FE::Bind(&XboxLiveMatchSetUp::OnPlayersClicked, this), nullptr, kLabelShare);
    if (pPlayers && !m_bPlayersEnabled) pPlayers->Disable();
  }
  if (m_uMatchType != kMatch_WarZone)
    pMenu->AddOptionItem("SelectMatchType", "FEText.SelectMatchType", m_MatchTypeOptionPtrs, m_uMatchTypeOptionCount,
                         kItemWidth, &m_uMatchType, kTextSize, nullptr,
                         FE::Bind(&XboxLiveMatchSetUp::OnMatchTypeChanged, this), kLabelShare);
  if (m_uMatchType != kMatch_WarZone && !m_bQuickForm) {
    // With no scheme to offer, a plain row takes the place, so the rows below keep their index.
    if (m_uSchemeCount > 0)
      pMenu->AddOptionItem("Scheme", "FEText.Scheme", m_SchemeNamePtrs, m_uSchemeCount, kItemWidth, &m_as_select,
                           kTextSize, nullptr, FE::Bind(&XboxLiveMatchSetUp::OnSchemeChanged, this), kLabelShare);
    else
      pMenu->AddMenuItem("Scheme", "FEText.Scheme", " ", kItemWidth, kTextSize, 0.0f, nullptr);
  }
  pMenu->AddOptionItem("FilterDistance", "FEText.FilterDistance", const_cast<const char**>(kDistances), 3, kItemWidth,
                       &m_uDistanceChoice, kTextSize, nullptr, FE::Bind(&XboxLiveMatchSetUp::OnFilterDistChange, this),
                       kLabelShare);
  pMenu->AddTextItem("Start", "FEText.StartGame", kTextSize, FE::Bind(&XboxLiveMatchSetUp::StartCb, this));
  pMenu->AddTextItem("CreateLobby", "FEText.CreateLobby", kTextSize, FE::Bind(&XboxLiveMatchSetUp::CreateCb, this));
  if (TextMenuItem* pShow = pMenu->AddTextItem("ShowGames", "FEText.ShowGames", kTextSize,
                                               FE::Bind(&XboxLiveMatchSetUp::OnCurrentGamesScreen, this))) {
    pShow->SetCallbackOnDown(FE::Bind(&XboxLiveMatchSetUp::OnListTraverse, this));
    pShow->SetDefButtonText(2, "FEText.Select", "FEText.Back");
  }
  if (BaseWindow::HasCursorOver(m_pList)) {
    pMenu->SetCursor(0);
    if (m_bQuickForm) pMenu->SetCursor(2);
  }
}

// The enabled flag and the schemes depend on the new type, and PopulateOptions reads both, so it
// follows them. The cursor then returns to the match type row: 1 in the quick form, 2 in the full
// form with skin 0.
void XboxLiveMatchSetUp::OnMatchTypeChanged() {
  m_bPlayersEnabled = m_uMatchType == kMatch_Player || m_uMatchType == kMatch_Private;
  FetchAvailableSchemes();
  PopulateOptions();
  if (ScrolledMenu* pMenu = m_pList ? m_pList->pMenu() : nullptr) pMenu->SetCursor(m_bQuickForm ? 1 : 2);
}

// A choice past the offered schemes gives null, which switches the forts alliances off just as
// another game type does. Row 3 is the scheme row of the full form with skin 0.
void XboxLiveMatchSetUp::OnSchemeChanged() {
  SchemeData* pScheme = GetScheme(m_as_select);
  CommonGameData::SetFortsModeAlliances(pScheme && pScheme->GetGameType() == 1);
  FetchAvailableTeams();
  PopulateOptions();
  if (ScrolledMenu* pMenu = m_pList ? m_pList->pMenu() : nullptr) pMenu->SetCursor(3);
}

void XboxLiveMatchSetUp::OnFilterDistChange() {
  g_eDistanceFilter = (int32_t)(m_uDistanceChoice < 3 ? m_uDistanceChoice : 2) + 1;
}

void XboxLiveMatchSetUp::OnPlayersClicked() {
  ScrolledMenu* pMenu = m_pList ? m_pList->pMenu() : nullptr;
  BaseWindow* pPlayers = pMenu ? pMenu->FindChild("SelectPlayers") : nullptr;
  if (pPlayers && pPlayers->IsEnabled()) pPlayers->OnRight();
}

// In the full form outside war-zone matches both indexes mean the match type row: the players row
// before it exists only with skin 0.
void XboxLiveMatchSetUp::OnListTraverse() {
  if (!BaseWindow::HasCursorOver(m_pList)) return;
  if (ScrolledMenu* pMenu = m_pList->pMenu()) pMenu->SetCursor(FrontEndService::Instance().GetSkin() == 0 ? 2 : 1);
}

// With no team at the choice the ident is written as 0. StartCb and CreateCb rule that out first;
// ShowGames can still hand over 0, as it needs no team.
void XboxLiveMatchSetUp::WriteHandOver() const {
  const TeamData* pTeam = GetTeam(m_uTeamChoice);
  g_uTeamDataHack = pTeam ? pTeam->GetIdent() : 0;
  g_uSchemeDataHack = m_as_select;
  g_uGameTypeHack = m_uMatchType;
  g_uPlayerHack = m_uPlayersChoice;
}

bool XboxLiveMatchSetUp::HasChosenTeam() const {
  if (GetTeam(m_uTeamChoice)) return true;
  g_PlobsVAZ_LogContext.Warning().PrintF("Online set-up: no team to play with; make a team first\n");
  return false;
}

// The hand-over values and the lobby's team name must be in place before Start, where the derived
// screen takes over.
void XboxLiveMatchSetUp::StartCb() {
  if (!HasChosenTeam()) return;
  WriteHandOver();
  SetLobbyLocalTeam(m_uMatchType, ChosenTeamName());
  Start();
}

void XboxLiveMatchSetUp::CreateCb() {
  if (!HasChosenTeam()) return;
  WriteHandOver();
  SetLobbyLocalTeam(m_uMatchType, ChosenTeamName());
  Create();
}

void XboxLiveMatchSetUp::OnCurrentGamesScreen() {
  WriteHandOver();
  CurrentGamesScreen_PC::ScreenStackPush();
}

// Checks the limit again, as the count may have changed since the row was built. When either the
// team or the profile is null, no screen is pushed.
void XboxLiveMatchSetUp::OnCreateTeam() {
  if (UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current) >= kProfileTeamLimit) return;
  ZymPtr<TeamData> pTeam = UserProfileMan::CreateTeam();
  ZymPtr<UserProfileData> pProfile = UserProfileMan::CloneProfile();
  if (!pTeam || !pProfile) return;
  CustomiseTeamScreen::ScreenStackPush(pProfile.Get(), pTeam.Get());
}

// The customise screen gets clones of the team and the profile, not the listed team itself.
void XboxLiveMatchSetUp::OnEditTeam() {
  TeamData* pTeam = GetTeam(m_uTeamChoice);
  if (!pTeam) return;
  ZymPtr<TeamData> pCopy = UserProfileMan::CloneTeam(pTeam);
  ZymPtr<UserProfileData> pProfile = UserProfileMan::CloneProfile();
  if (!pCopy || !pProfile) return;
  CustomiseTeamScreen::ScreenStackPush(pProfile.Get(), pCopy.Get());
}

void XboxLiveMatchSetUp::Discard() {
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->ClearGameTeams();
  PopScreen();
}
