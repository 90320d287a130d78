#include "online/SteamMatchSetup.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/StaticText.h"
#include "frontend/TextMan.h"
#include "match/WiFiData.h"
#include "match/WiFiError.h"
#include "match/WiFiGameMachine.h"
#include "net/hFinder.h"
#include "net/hSession.h"
#include "net/hString.h"
#include "net/net.h"
#include "online/SteamLobbyScreen.h"
#include "profile/UserProfileMan.h"
#include "screens/landscape/LandscapeScreenWrapper.h"
#include "screens/setup/CustomiseTeamScreen.h"
#include "shell/api/IApplication.h"
#include "steam/SteamApi.h"
#include "steamservice/LobbyValueText.h"
#include "steamservice/NetSteam.h"
#include "steamservice/SteamAchievements.h"
#include "steamservice/SteamLobbyService.h"
#include "widgets/BackButton.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(SteamMatchSetup, XEntityClass, CustomMatchSetUp, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x75801AA9, 0x469A, 0x49D3, 0xB048, 0x4F13A79B5EF5);
ZYM_INTERFACE_MAP(SteamMatchSetup, ZYM_INTERFACE(IXSerializable));

bool SteamMatchSetup::c_bDoStickyInit = true;
uint64_t SteamMatchSetup::g_uAutoLobbyID = 0;
bool SteamMatchSetup::g_bCreateLobbyOnly = false;
uint32_t SteamMatchSetup::l_uAutoStartCountdown = 2;

namespace {
void ShowNoOptions(const char* pId, const char* pKey) { GenericScreen::ShowAlertEx(pId, pKey, "", "", "", "", true); }

const char* TitleOf(const SchemeData* pScheme) {
  const StringName* pTitle = pScheme ? pScheme->GetTitle() : nullptr;
  return pTitle && pTitle->GetName().c_str() ? pTitle->GetName().c_str() : "";
}

NetSteam* SetupSteam() { return NetSteam::GetInstance(); }

// The stock golf scheme's name key, and the hole its network game plays:
// the first of the first course, as a local match does.
constexpr const char* kGolfSchemeTitle = "FEText.Ruva";
constexpr uint32_t kGolfCourse = 0;
constexpr uint32_t kGolfHole = 0;

// The join form's box: three rows and the room round them.
const XVector2f kJoinFormSize = {380.0f, 140.0f};

// The index of the row with the identifier, or the count of rows.
uint32_t IndexOf(ScrolledMenu* pMenu, const char* pIdentifier) {
  const uint32_t count = pMenu ? pMenu->CountItems() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    BaseMenuItem* pItem = pMenu->GetItem(i);
    if (pItem && pItem->GetIdentifier().c_str() && std::strcmp(pItem->GetIdentifier().c_str(), pIdentifier) == 0)
      return i;
  }
  return count;
}

BaseMenuItem* FindItem(ScrolledMenu* pMenu, const char* pIdentifier) {
  const uint32_t index = IndexOf(pMenu, pIdentifier);
  return pMenu && index < pMenu->CountItems() ? pMenu->GetItem(index) : nullptr;
}
}  // namespace

SteamMatchSetup::SteamMatchSetup() = default;

SteamMatchSetup::~SteamMatchSetup() = default;

void SteamMatchSetup::ScreenStackPush() {
  c_bDoStickyInit = true;
  BaseScreen::ScreenStackPushT(ClsInfo<SteamMatchSetup>(), "SteamMatchSetup");
}

void SteamMatchSetup::SetLobbyToJoin(uint64_t lobby) {
  // The join form that opens next joins through a private search for the
  // lobby; the start-up options and the choices the player made on the
  // form stay as they are, for the forms after the join.
  g_uAutoLobbyID = lobby;
  g_bAutoStartMatch = false;
}

void SteamMatchSetup::SetPublicLobbyToJoin(uint64_t lobby) { SetLobbyToJoin(lobby); }

int32_t SteamMatchSetup::SchemeModeOf(const SchemeData* pScheme) {
  if (!pScheme) return NetSteam::kScheme_Custom;
  return SteamLobbyScreen::SchemeModeOfTitle(TitleOf(pScheme), pScheme->GetDataSource() == 2);
}

bool SteamMatchSetup::IsGolfScheme(const SchemeData* pScheme) {
  return pScheme && pScheme->GetDataSource() != 2 && std::strcmp(TitleOf(pScheme), kGolfSchemeTitle) == 0;
}

void SteamMatchSetup::Initialize() {
  CustomMatchSetUp::Initialize();
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetupWifi();
  m_pState = &SteamMatchSetup::Update_Idle;
  m_pSubState = nullptr;
  if (ListBox* pList = GetList()) {
    pList->AddBackButton(FE::Bind(&XboxLiveMatchSetUp::Discard, this));
    // The title stands centred over the form.
    if (StaticText* pTitle = pList->GetTitle()) pTitle->SetJustification(kTextJustification_Bottom);
    // A list box hangs its rows a gap below its middle, which left an empty
    // band over the first row and the last button on the box's foot: the
    // title stands above the frame here, so the rows sit in the middle.
    pList->SetMenuOffset(XVector2f{0.0f, -ListBox::kMenuGap});
  }
  m_pBack = BackButton::Add(this, m_pRootWindow.Get(), FE::Bind(&XboxLiveMatchSetUp::Discard, this));
  ApplyForcedChoices();
  if (g_uAutoLobbyID != 0) {
    // A join: a private search for the lobby chosen, with the team the
    // player chose; the rest of what the player chose is kept for the form
    // that comes back after the join.
    m_uMatchType = kMatch_Private;
    OnMatchTypeChanged();
    m_uPlayersChoice = kPrivatePlayersChoice;
    ApplyJoinForm();
    if (c_bDoStickyInit) ApplyStickyTeam(false);
  } else if (c_bDoStickyInit) {
    ApplyStickyChoices();
  }
}

void SteamMatchSetup::ApplyForcedChoices() {
  if (std::strcmp(g_pszForceMatchType, "RANKED") == 0)
    m_uMatchType = kMatch_Ranked;
  else if (std::strcmp(g_pszForceMatchType, "PLAYER") == 0)
    m_uMatchType = kMatch_Player;
  else if (std::strcmp(g_pszForceMatchType, "PRIVATE") == 0)
    m_uMatchType = kMatch_Private;
  OnMatchTypeChanged();
  if (m_uMatchType == kMatch_Player) {
    switch (g_uForceNumPlayers) {
      case 0:
        m_uPlayersChoice = 3;
        break;
      case 2:
        m_uPlayersChoice = 0;
        break;
      case 3:
        m_uPlayersChoice = 1;
        break;
      case 4:
        m_uPlayersChoice = 2;
        break;
      default:
        break;
    }
  } else if (m_uMatchType == kMatch_Ranked) {
    m_uPlayersChoice = 0;
  } else if (m_uMatchType == kMatch_Private) {
    m_uPlayersChoice = 2;
  }
  if (g_pszForceGameStyle[0] != '\0') {
    for (uint32_t i = 0; i < GetSchemeCount(); ++i) {
      const XString text = TextMan::GetText(GetSchemeName(i));
      if (text.c_str() && strcasecmp(text.c_str(), g_pszForceGameStyle) == 0) {
        m_as_select = i;
        break;
      }
    }
  }
  if (g_pszForceTeamName[0] != '\0') {
    for (uint32_t i = 0; i < GetTeamCount(); ++i) {
      const XString text = TextMan::GetText(GetTeamName(i));
      if (text.c_str() && strcasecmp(text.c_str(), g_pszForceTeamName) == 0) {
        SetTeamChoice(i);
        break;
      }
    }
  }
}

void SteamMatchSetup::ApplyJoinForm() {
  if (m_uMatchType != kMatch_Private || g_uAutoLobbyID == 0) return;
  m_bJoinForm = true;
  ScrolledMenu* pMenu = GetList() ? GetList()->pMenu() : nullptr;
  if (!pMenu) return;
  for (const char* pId : {"SelectPlayers", "Scheme", "ShowGames", "CreateLobby", "FilterDistance"})
    pMenu->RemoveMenuItem(pId);
  if (TextMenuItem* pStart = dynamic_cast<TextMenuItem*>(FindItem(pMenu, "Start")))
    pStart->SetValue(TextMan::GetText("FEText.JoinGame"));
  // The match type is fixed: it shows the kind of game the host set up (a
  // game from the games list is a player match), not the private search
  // that takes the player to it.
  if (BaseMenuItem* pType = FindItem(pMenu, "SelectMatchType")) {
    if (OptionMenuItem* pOption = dynamic_cast<OptionMenuItem*>(pType)) {
      const char* pShown = GetMatchTypeOption(JoinedMatchType(g_uAutoLobbyID));
      pOption->SetOptions(&pShown, 1);
    }
    pType->Disable();
  }
  // The join form is there to join: the cursor stands on "Join Game", and
  // the box closes round its three rows.
  pMenu->SetCursor(std::min(IndexOf(pMenu, "Start"), pMenu->CountItems() - 1));
  GetList()->SetMinSize(kJoinFormSize);
}

uint32_t SteamMatchSetup::JoinedMatchType(uint64_t lobby) {
  // The style the lobby's host published; a lobby not yet heard of (an
  // invitation whose data has not come) or an unreadable one counts as
  // private, the join's own kind.
  ISteamMatchmaking* pMatch = SteamMatchmaking();
  const char* pStyle = pMatch && lobby != 0 ? pMatch->GetLobbyData(lobby, "GameStyle") : nullptr;
  int32_t style = 0;
  if (!pStyle || !LobbyValueText::ReadSetting(LobbyValueText::kSetting_GameStyle, pStyle, &style))
    return kMatch_Private;
  switch (style) {
    case NetSteam::kStyle_Ranked:
      return kMatch_Ranked;
    case NetSteam::kStyle_JustForFun:
      return kMatch_Player;
    default:
      return kMatch_Private;
  }
}

void SteamMatchSetup::ApplyStickyTeam(bool bForget) {
  if (g_uTeamDataHack == 0) return;
  uint32_t found = 0;
  for (uint32_t i = 0; i < GetTeamCount(); ++i)
    if (GetTeam(i) && GetTeam(i)->GetIdent() == g_uTeamDataHack) {
      found = i;
      break;
    }
  SetTeamChoice(found);
  if (bForget) g_uTeamDataHack = 0;
}

void SteamMatchSetup::ApplyStickyChoices() {
  ApplyStickyTeam(true);
  // The match type first: a change of match type fetches its schemes anew
  // and starts its scheme and players choices again, which the remembered
  // ones then replace.
  if (g_uGameTypeHack != 0xFFFFFFFFu) {
    if (g_uGameTypeHack <= kMatch_Private) {
      m_uMatchType = g_uGameTypeHack;
      OnMatchTypeChanged();
    }
    g_uGameTypeHack = 0xFFFFFFFFu;
  }
  if (g_uSchemeDataHack != 0xFFFFFFFFu) {
    if (g_uSchemeDataHack < GetSchemeCount()) m_as_select = g_uSchemeDataHack;
    g_uSchemeDataHack = 0xFFFFFFFFu;
  }
  if (g_uPlayerHack != 0xFFFFFFFFu) {
    if (g_uPlayerHack < GetPlayersOptionCount()) m_uPlayersChoice = g_uPlayerHack;
    g_uPlayerHack = 0xFFFFFFFFu;
  }
}

void SteamMatchSetup::WriteHandOver() const {
  if (!m_bJoinForm) {
    XboxLiveMatchSetUp::WriteHandOver();
    return;
  }
  // The join form's match type, players and scheme are the private search
  // that joins, not the player's choices: only its team is remembered, and
  // what the player chose on the form before stays remembered.
  const TeamData* pTeam = GetTeam(GetTeamChoice());
  g_uTeamDataHack = pTeam ? pTeam->GetIdent() : 0;
}

void SteamMatchSetup::CleanUp() {
  m_pBack = nullptr;
  CustomMatchSetUp::CleanUp();
  g_uAutoLobbyID = 0;
}

void SteamMatchSetup::OnTeamClicked() {
  TeamData* pTeam = GetTeam(GetTeamChoice());
  if (!pTeam) return;
  WriteHandOver();
  ZymPtr<TeamData> pCopy = UserProfileMan::CloneTeam(pTeam);
  ZymPtr<UserProfileData> pProfile = UserProfileMan::CloneProfile();
  if (!pCopy || !pProfile) return;
  CustomiseTeamScreen::ScreenStackPush(pProfile.Get(), pCopy.Get());
}

void SteamMatchSetup::OnMatchTypeChanged() {
  const uint32_t players = m_uPlayersChoice;
  XboxLiveMatchSetUp::OnMatchTypeChanged();
  if (m_uMatchType == kMatch_Player) m_uPlayersChoice = players;
  // Only a player match lets the player count be chosen.
  ScrolledMenu* pMenu = GetList() ? GetList()->pMenu() : nullptr;
  BaseMenuItem* pPlayers = FindItem(pMenu, "SelectPlayers");
  if (pPlayers) {
    if (m_uMatchType == kMatch_Player)
      pPlayers->Enable();
    else
      pPlayers->Disable();
  }
  // The cursor goes to the second row, the players, when it takes choices;
  // on the disabled row it would show nowhere, so it stays on the match
  // type then.
  if (!pMenu) return;
  if (pPlayers && pPlayers->IsEnabled())
    pMenu->SetCursor(1);
  else
    pMenu->SetCursor(std::min(IndexOf(pMenu, "SelectMatchType"), pMenu->CountItems() - 1));
}

void SteamMatchSetup::OnSchemeChanged() {
  const uint32_t players = m_uPlayersChoice;
  XboxLiveMatchSetUp::OnSchemeChanged();
  if (m_uMatchType == kMatch_Player) m_uPlayersChoice = players;
}

void SteamMatchSetup::Start() { StartOrCreate(false); }

void SteamMatchSetup::Create() { StartOrCreate(true); }

void SteamMatchSetup::StartOrCreate(bool bCreate) {
  g_bCreateLobbyOnly = bCreate;
  if (bCreate) g_bAutoCreateLobby = true;
  net::Startup(1);
  net::finder.Init(WiFiData::GetHostDataDesc());
  if (bCreate) ShowNoOptions(kHostAlert, "WiFi.Pen.StartLobby");
  if (m_uMatchType == kMatch_Private) {
    m_pState = &SteamMatchSetup::Update_Wait_PrivateSessionSearch;
    if (g_uAutoLobbyID == 0) SteamLobbyScreen::InvitationsSent(false);
    m_uOpenPublicSlots = kPrivateOpenSlots;
  } else {
    m_pState = &SteamMatchSetup::Update_Wait_SessionSearch;
    m_uOpenPublicSlots = (m_uPlayersChoice < 4 ? m_uPlayersChoice : 3) + 2;
  }
  // The finder's private search takes the lobby chosen to join (none: a
  // friends-only lobby is hosted).
  SteamLobbyService::Instance().SetChosenLobby(m_uMatchType == kMatch_Private ? g_uAutoLobbyID : 0);
  net::finder.SetOpenPubSlots((int32_t)m_uOpenPublicSlots);
  net::finder.SetOpenPriSlots(0);
  net::session.Init(net::finder, false);
  net::finder.Discover();
  const SchemeData* pScheme = GetScheme(m_as_select);
  const NetSteam::SchemeModeEnum mode = (NetSteam::SchemeModeEnum)SchemeModeOf(pScheme);
  net::hDataPage page = net::finder.GetDataPage();
  page.SetSint32("aSchemeMode", mode);
  page.SetSint32("aGameMode", pScheme ? (int32_t)pScheme->GetGameType() : 0);
  page.SetSint32("aPlayMode", (int32_t)m_uMatchType);
  net::hString rank;
  rank.Init(SteamAchievements::GetRank(mode));
  page.SetString("aRank", rank);
  page.SetSint32("aIntRank", SteamAchievements::GetRankIntValue(mode));
  if (!bCreate) ShowNoOptions(kSearchAlert, "WiFi.Pen.Searching");
  // The clock the logic update brings; pressed before the first update, the
  // wait starts at that update.
  m_uStartTime = m_uNow;
  m_bStartTimePending = !m_bClockKnown;
  WiFiGame::Reset(WiFiGame::kMode_Lobby);
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (pData && IsGolfScheme(pScheme)) {
    // Golf: the hole's landscape is its level on every peer, the host's
    // team a golfer in the first slot until the lobby hands over the team
    // it plays with; the host hands the set-up out to the members.
    TeamData* pTeam = GetTeam(GetTeamChoice());
    const ZymPtr<TeamData> teams[1] = {pTeam ? UserProfileMan::CloneTeam(pTeam) : ZymPtr<TeamData>()};
    pData->SetupCustomRuvaGame(kGolfCourse, kGolfHole, kGolfHole, true, teams, teams[0] ? 1 : 0);
    // The lobby names the game's rules by the scheme chosen.
    ZymPtr<StringName> pTitle(ZymCreate<StringName>());
    pTitle->SetName(kGolfSchemeTitle);
    if (SchemeData* pRules = CommonGameData::GetScheme()) pRules->SetTitle(pTitle.Get());
    // The lobby publishes the golf game's own kind of game.
    net::finder.GetDataPage().SetSint32("aGameMode", (int32_t)CommonGameData::GetGameType());
  } else {
    if (pData) pData->SetupWifi();
    CommonGameData::SetScheme(pScheme);
    CommonGameData::SetRandomSeed((uint32_t)ZymGetHiresTime());
    CommonGameData::SetGameType(pScheme ? pScheme->GetGameType() : 0);
  }
  SteamLobbyScreen::SetLocalTeam(XString(GetTeamName(GetTeamChoice())));
  g_uRopeRaceFannyLevel = WiFiData::kNoRopeRace;
}

int32_t SteamMatchSetup::LogicUpdate(uint32_t time) {
  m_uNow = time;
  m_bClockKnown = true;
  if (m_bStartTimePending) {
    m_uStartTime = time;
    m_bStartTimePending = false;
  }
  if (g_bAutoStartMatch) {
    if (l_uAutoStartCountdown-- == 0) StartCb();
  }
  ZymPtr<SteamMatchSetup> pHold(this);
  // A network error (the connection to the online service lost) ends the
  // search or the lobby's creation: the set-up waits no longer, and the
  // error's alert tells the player why.
  if (m_pState != &SteamMatchSetup::Update_Idle && WiFiError::CheckHub()) {
    for (const char* pAlert : {kSearchAlert, kAskAlert, kHostAlert}) GenericScreen::HideAlertEx(pAlert);
    m_pState = &SteamMatchSetup::Update_Idle;
  }
  if (m_pSubState)
    (this->*m_pSubState)();
  else
    (this->*m_pState)();
  // The cameras follow the display (a change of window size meanwhile).
  g_App->SetupCameras();
  XboxLiveMatchSetUp::LogicUpdate(time);
  return 16;
}

void SteamMatchSetup::Update_Idle() {
  const int32_t option = GenericScreen::GetOptionEx(kFailAlert);
  if (option == 1 || option == 2) GenericScreen::HideAlertEx(kFailAlert);
}

bool SteamMatchSetup::CancelledSearch() {
  if (GenericScreen::GetOptionEx(kSearchAlert) != 2) return false;
  GenericScreen::HideAlertEx(kSearchAlert);
  m_pState = &SteamMatchSetup::Update_Idle;
  m_pSubState = &SteamMatchSetup::Update_Sub_KillSession1;
  return true;
}

void SteamMatchSetup::Update_Wait_SessionSearch() {
  if (CancelledSearch()) return;
  if (m_uNow - m_uStartTime < kSearchWaitMs) return;
  NetSteam* pSteam = SetupSteam();
  if (g_bCreateLobbyOnly) {
    m_pState = &SteamMatchSetup::Update_Wait_User_HostReq;
  } else if (pSteam->NoLobbiesAvailable()) {
    GenericScreen::HideAlertEx(kSearchAlert);
    GenericScreen::ShowAlertEx(kAskAlert, "WiFi.Req.StartLobby", "FEText.Yes", "FEText.No", "", "", true);
    m_pState = &SteamMatchSetup::Update_Wait_User_HostReq;
  } else if (const uint32_t count = pSteam->GetLobbyCount(); count > 0) {
    GenericScreen::HideAlertEx(kSearchAlert);
    SteamLobbyScreen::ScreenStackPush();
    m_pState = &SteamMatchSetup::Update_Idle;
    // Any result will do. The screen's step runs in the logic phase, where
    // the presentation stream may not be drawn and the logic stream must
    // not be disturbed: the high-resolution clock picks.
    pSteam->JoinLobby((uint32_t)(ZymGetHiresTime() % count));
  }
}

void SteamMatchSetup::Update_Wait_PrivateSessionSearch() {
  if (CancelledSearch()) return;
  if (m_uNow - m_uStartTime < kPrivateSearchWaitMs) return;
  NetSteam* pSteam = SetupSteam();
  if (pSteam->NoLobbiesAvailable()) {
    pSteam->StartLobby(g_bCreateLobbyOnly);
    g_bCreateLobbyOnly = false;
    GenericScreen::HideAlertEx(kSearchAlert);
    m_pState = &SteamMatchSetup::Update_Wait_PrivateStartLobby;
  } else if (pSteam->GetLobbyCount() > 0) {
    GenericScreen::HideAlertEx(kSearchAlert);
    SteamLobbyScreen::ScreenStackPush();
    m_pState = &SteamMatchSetup::Update_Idle;
    pSteam->JoinLobby(0);
  }
}

void SteamMatchSetup::Update_Wait_User_HostReq() {
  const int32_t option = GenericScreen::GetOptionEx(kAskAlert);
  if (g_bAutoCreateLobby || option == 1) {
    GenericScreen::HideAlertEx(kAskAlert);
    GenericScreen::HideAlertEx(kHostAlert);
    ShowNoOptions(kHostAlert, "WiFi.Pen.StartLobby");
    SetupSteam()->StartLobby(g_bCreateLobbyOnly);
    m_pState = &SteamMatchSetup::Update_Wait_StartLobby;
    g_bCreateLobbyOnly = false;
    g_bAutoCreateLobby = false;
  } else if (option == 2) {
    GenericScreen::HideAlertEx(kAskAlert);
    WiFiGame::Reset(WiFiGame::kMode_Offline);
    m_pState = &SteamMatchSetup::Update_Idle;
  }
}

void SteamMatchSetup::WaitForLobby(bool bPrivate) {
  NetSteam* pSteam = SetupSteam();
  if (pSteam->IsInLobby()) {
    m_pState = &SteamMatchSetup::Update_Idle;
    GenericScreen::HideAlertEx(kHostAlert);
    SteamLobbyScreen::ScreenStackPush();
  } else if (!pSteam->IsWaitingToEnterLobby()) {
    GenericScreen::HideAlertEx(kHostAlert);
    if (bPrivate)
      GenericScreen::ShowAlertEx(kFailAlert, "FEText.Lobby.FailedLobbyCreation", "FEText.Yes", "FEText.No", "", "",
                                 true);
    else
      GenericScreen::ShowAlertEx(kFailAlert, "FEText.Lobby.FailedLobbyCreation", "FEText.Okay", "", "", "", true);
    m_pState = &SteamMatchSetup::Update_Idle;
    m_pSubState = &SteamMatchSetup::Update_Sub_KillSession1;
  }
}

void SteamMatchSetup::Update_Wait_StartLobby() { WaitForLobby(false); }

void SteamMatchSetup::Update_Wait_PrivateStartLobby() { WaitForLobby(true); }

void SteamMatchSetup::Update_Sub_KillSession1() {
  ShowNoOptions(kLeaveAlert, "WiFi.Pen.LeaveLobby");
  WiFiGame::LeavePlay();
  net::session.Kill();
  net::finder.Kill();
  m_pSubState = &SteamMatchSetup::Update_Sub_KillSession2;
}

void SteamMatchSetup::Update_Sub_KillSession2() {
  if (net::session.IsBusy() || net::finder.IsBusy()) return;
  WiFiGame::Reset(WiFiGame::kMode_Offline);
  GenericScreen::HideAlertEx(kLeaveAlert);
  m_pSubState = nullptr;
}
