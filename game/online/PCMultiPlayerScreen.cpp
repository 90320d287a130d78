/*
 * Builds the multiplayer menu and keeps its network row and invitation rows in step with the Steam
 * client. Initialize finds the list and adds the fixed rows and the back arrow; from then on
 * LogicUpdate drives the rest. Each update looks first at an invitation accepted outside the game,
 * then, when their times are due, tries to start Steam and refreshes the invitation rows from
 * NetSteam's list. A clicked row and an accepted outside invitation both end in
 * OnInvitationClicked, which hands the lobby to SteamMatchSetup.
 */
#include "online/PCMultiPlayerScreen.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "online/LobbyService.h"
#include "online/SteamMatchSetup.h"
#include "screens/hotseat/MultiHotSeatScreen.h"
#include "steam/SteamApi.h"
#include "steamservice/LobbyValueText.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"
#include "widgets/BackButton.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/FrontEndLayout.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(PCMultiPlayerScreen, XEntityClass, MultiPlayerScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x47B5EB5B, 0xF07A, 0x4270, 0xB563, 0xE96ECC90A368);
ZYM_INTERFACE_MAP(PCMultiPlayerScreen, ZYM_INTERFACE(IXSerializable));

uint32_t PCMultiPlayerScreen::s_uAutoLobbyJoinCountdown = 2;
uint32_t PCMultiPlayerScreen::c_uSteamStartAttempts = 0;

namespace {
// The "GameStyle" value of a lobby ("" without the Steam service).
const char* GameStyleValue(uint64_t lobby) {
  if (!CheckSteamApi(NetSteam::kApi_Matchmaking)) return "";
  const char* pValue = SteamMatchmaking()->GetLobbyData(lobby, "GameStyle");
  return pValue ? pValue : "";
}

void ShowRankedAlert(const char* pKey) {
  GenericScreen::ShowAlertEx(PCMultiPlayerScreen::kRankedAlert, pKey, "FEText.Okay", "", "", "", true);
}

std::string InvitationLabel(const char* pName) {
  std::string text = TextMan::GetText("FEText.InvitationMenuText").c_str();
  // The name is put in as it is, never read as a format.
  const size_t at = text.find("%s");
  // The 2 is the length of the marker. Only the first marker is replaced, a null name leaves
  // nothing in its place, and a text without a marker is returned unchanged.
  if (at != std::string::npos) text.replace(at, 2, pName ? pName : "");
  return text;
}
}  // namespace

PCMultiPlayerScreen::PCMultiPlayerScreen() { m_iLayoutFile = kLayoutFileIndex; }

PCMultiPlayerScreen::~PCMultiPlayerScreen() = default;

void PCMultiPlayerScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<PCMultiPlayerScreen>(), "MultiPlayer");
}

// Callers see one result, -1, for a value that has not arrived, cannot be read or lies outside the
// range from ranked to private. They therefore test for a negative style before comparing it with
// a particular one.
int32_t PCMultiPlayerScreen::ReadGameStyle(const char* pValue) {
  if (!pValue || !*pValue) return -1;
  int32_t style = 0;
  if (LobbyValueText::ReadSetting(LobbyValueText::kSetting_GameStyle, pValue, &style) &&
      style >= NetSteam::kStyle_Ranked && style <= NetSteam::kStyle_Private)
    return style;
  // The invitation list reads the styles again at every refresh: a refused
  // value is logged once for as long as it is the last one met.
  static std::string s_lastRefused;
  // Only the last refused value is remembered: "x", "x", "y" logs two lines, while "x", "y", "x"
  // logs three.
  if (s_lastRefused != pValue) {
    s_lastRefused = pValue;
    // The precision of 64 bounds the log line, since the text is set by the lobby's owner and may
    // be long.
    g_PlobsVAZ_LogContext.Warning().PrintF("PCMultiPlayerScreen: a lobby's game style \"%.64s\" is no style; refused\n",
                                           pValue);
  }
  return -1;
}

std::string PCMultiPlayerScreen::InvitationIdentifier(uint64_t friendId, uint64_t lobby) {
  // Two 64-bit numbers take at most 16 hexadecimal digits each, so 32 characters and the
  // terminator fit in the 40. Friend 26 and lobby 255 give "1aff".
  char text[40];
  std::snprintf(text, sizeof(text), "%" PRIx64 "%" PRIx64, friendId, lobby);
  return text;
}

void PCMultiPlayerScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild(kListName)) : nullptr;
  // Without the list there is nothing to hang rows on, so the screen gets no rows, back arrow or
  // cursor. The later methods test m_pList again for this reason.
  if (!m_pList) return;
  if (FrontEndService* pMan = FrontEndService::Running()) {
    m_pList->SetCallbackOnCircle(pMan->PopScreenCallback());
    m_pList->AddBackButton(pMan->PopScreenCallback());
  }
  if (ScrolledMenu* pMenu = m_pList->pMenu()) {
    // The golf hot seat first: the way most golf matches at one machine
    // are set up. The rows are the golf menus' size and of one width, as
    // the main menu's buttons are.
    pMenu->AddTextItem(kHotseatItem, "FEText.Hotseat", kChoiceTextSize,
                       FE::Bind(&PCMultiPlayerScreen::OnHotseatGame, this), ScrolledMenu::kAppend, kChoiceWidth);
    // Bound to the base class's OnCreateGame, unlike the other two rows, whose handlers belong to
    // this class.
    pMenu->AddTextItem(kLocalMatchItem, "FEText.LocalMatch", kChoiceTextSize,
                       FE::Bind(&MultiPlayerScreen::OnCreateGame, this), ScrolledMenu::kAppend, kChoiceWidth);
    pMenu->AddTextItem(kNetworkItem, "FEText.NetworkGame", kChoiceTextSize,
                       FE::Bind(&PCMultiPlayerScreen::OnOnlineGame, this), ScrolledMenu::kAppend, kChoiceWidth);
  }
  // Has to follow the AddTextItem calls, because EnableNetworkGame looks for the row among the
  // items already in the menu.
  EnableNetworkGame(g_bSteamEnabled && !g_bFilesHaveBeenModified);
  AddBackArrow();
  SetCursor(m_pList);
}

void PCMultiPlayerScreen::AddBackArrow() {
  FrontEndService* pMan = FrontEndService::Running();
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BackButton);
  m_pBackButton = ZymPtr<BackButton>(pObject ? ZymFromPrimaryInterface<BackButton>(pObject.Get()) : nullptr);
  // If the button, the root window or the front end is absent, the menu simply goes without the
  // arrow; the list's own back button and Circle are set up separately in Initialize.
  if (!m_pBackButton || !m_pRootWindow || !pMan) return;
  m_pBackButton->SetAbsolutePosition(FE::kvBackButtonPosition);
  m_pBackButton->SetScreen(this);
  m_pRootWindow->AddChildWindow(m_pBackButton.Get());
  // One callback serves the mouse, Cross and Circle, so each way of using the arrow leaves the
  // menu alike.
  const ZymPtr<FrontEndCallback> pBack = pMan->PopScreenCallback();
  m_pBackButton->SetCallbackOnLMB(pBack);
  m_pBackButton->SetCallbackOnCross(pBack);
  m_pBackButton->SetCallbackOnCircle(pBack);
  // Down past the last row reaches the arrow, Up from it the rows.
  m_pBackButton->SetCallbackOnUp(FE::Bind(&BaseScreen::SetCursorByName, static_cast<BaseScreen*>(this), kListName));
  if (ScrolledMenu* pMenu = m_pList ? m_pList->pMenu() : nullptr)
    pMenu->SetCallbackOnDown(
        FE::Bind(&BaseScreen::SetCursorByName, static_cast<BaseScreen*>(this), BackButton::kIdentifier));
}

void PCMultiPlayerScreen::EnableNetworkGame(bool bEnable) {
  ScrolledMenu* pMenu = m_pList ? m_pList->pMenu() : nullptr;
  // The menu pointer is tested in the loop condition, so without a menu this does nothing. The row
  // is found by its identifier, not its position, since invitation rows come and go.
  for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) {
    BaseMenuItem* pItem = pMenu->GetItem(i);
    if (!pItem || !(pItem->GetIdentifier() == kNetworkItem)) continue;
    if (bEnable)
      pItem->Enable();
    else
      pItem->Disable();
  }
}

void PCMultiPlayerScreen::OnOnlineGame() { SteamMatchSetup::ScreenStackPush(); }

void PCMultiPlayerScreen::OnHotseatGame() { MultiHotSeatScreen::ScreenStackPushFromMenu(); }

void PCMultiPlayerScreen::OnInvitationClicked(uint64_t lobby) {
  // Removed from the service first, so that the next refresh does not list the invitation again.
  // Joining goes on even when there is no service object to remove it from.
  if (NetSteam* pSteam = NetSteam::PeekInstance()) pSteam->RemoveInvitation(lobby);
  // Set before the push, so the set-up screen already has its lobby when it opens.
  SteamMatchSetup::SetLobbyToJoin(lobby);
  SteamMatchSetup::ScreenStackPush();
}

// Works across several updates: count down, ask Steam for the lobby's data once, wait for the
// received flag, then join or show an alert. It returns at once while no lobby is pending.
void PCMultiPlayerScreen::HandleExternalInvitation() {
  const uint64_t lobby = LobbyService::Instance().GetPendingLobbyID();
  if (lobby == 0) return;
  // With a countdown of 2, two updates only bring it to 1 and 0, and the third goes on. The
  // counter is static, so it carries over from one instance of the screen to the next.
  if (s_uAutoLobbyJoinCountdown != 0) {
    --s_uAutoLobbyJoinCountdown;
    return;
  }
  if (g_bRecievedLobbyDataFromExternalInvite) {
    const int32_t style = ReadGameStyle(GameStyleValue(lobby));
    // The pending lobby is cleared before the outcome is chosen, so whichever branch runs, the
    // next update does not handle this invitation again. The local copy still serves the join
    // below.
    LobbyService::Instance().SetPendingLobbyID(0);
    if (NetSteam* pSteam = NetSteam::PeekInstance()) pSteam->CancelInvitation();
    s_uAutoLobbyJoinCountdown = 2;
    g_bRecievedLobbyDataFromExternalInvite = false;
    if (style < 0)
      ShowRankedAlert("FEText.Lobby.NotAvailable");
    else if (style == NetSteam::kStyle_Ranked)
      ShowRankedAlert("FEText.CantJoinRankedGame");
    else
      OnInvitationClicked(lobby);
  } else if (!g_bRequestedLobbyDataFromExternalInvite) {
    // Marks the request as made, so later updates wait for the data without asking again.
    g_bRequestedLobbyDataFromExternalInvite = true;
    g_bRecievedLobbyDataFromExternalInvite = false;
    if (CheckSteamApi(NetSteam::kApi_Matchmaking)) SteamMatchmaking()->RequestLobbyData(lobby);
  }
}

int32_t PCMultiPlayerScreen::LogicUpdate(uint32_t time) {
  // Keeps the screen alive until the update returns, even if one of the steps below drops the last
  // other reference to it.
  ZymPtr<PCMultiPlayerScreen> pHold(this);
  HandleExternalInvitation();
  if (time >= m_uNextSteamStart) {
    // The due time starts at 0, so the first update tries at once. A try at 5000 sets the next for
    // 6400.
    m_uNextSteamStart = time + kSteamRetryMs;
    if (!g_bSteamEnabled && g_bCheckForSteam) {
      ++c_uSteamStartAttempts;
      // Tried without waiting: the menu stays live while the hub is away.
      g_bSteamEnabled = SteamAPI_TryInit();
      // Signed in again after the hub was lost: the lobby of the lost
      // connection is left, so that the service can host or join anew.
      if (g_bSteamEnabled)
        if (NetSteam* pSteam = NetSteam::PeekInstance()) pSteam->EndGame();
    }
  }
  // Placed after the Steam start, so when both are due in one update a fresh connection already
  // shows in the rows.
  if (time >= m_uNextInvitationRefresh) {
    m_uNextInvitationRefresh = time + kInvitationRefreshMs;
    UpdateInvitationList();
  }
  return MultiPlayerScreen::LogicUpdate(time);
}

void PCMultiPlayerScreen::UpdateInvitationList() {
  ScrolledMenu* pMenu = m_pList ? m_pList->pMenu() : nullptr;
  NetSteam* pSteam = g_bSteamEnabled ? NetSteam::PeekInstance() : nullptr;
  // Without Steam the invitations cannot be joined, so their rows go and the network row is
  // switched off. The list fills again at a refresh once Steam is back.
  if (!pSteam) {
    for (const InvitationInfo& info : m_Invitations)
      if (pMenu) pMenu->RemoveMenuItem(info.m_Item.c_str());
    m_Invitations.clear();
    EnableNetworkGame(false);
    return;
  }
  EnableNetworkGame(!g_bFilesHaveBeenModified);
  // A reference to the service's own list, not a copy: the RemoveInvitation call in the first loop
  // works on the service that owns it.
  const std::vector<NetSteamImpl::GameRequestInfo>& held = pSteam->GetImpl()->m_invitations;
  auto holds = [&held](const InvitationInfo& info) {
    for (const NetSteamImpl::GameRequestInfo& r : held)
      if (r.m_lobby == info.m_uLobby && r.m_friend == info.m_uFriend) return true;
    return false;
  };
  // The index moves on only when an entry is kept; after an erase the next entry has taken the
  // same place.
  for (size_t i = 0; i < m_Invitations.size();) {
    const InvitationInfo& info = m_Invitations[i];
    if (holds(info)) {
      // An entry stays only while the service holds it and its style is above 0, which leaves out
      // ranked.
      if (ReadGameStyle(GameStyleValue(info.m_uLobby)) > 0) {
        ++i;
        continue;
      }
      pSteam->RemoveInvitation(info.m_uLobby);
      ShowRankedAlert("FEText.CantJoinRankedGame");
    }
    // The row has to go before the erase, because info refers into the vector and would name the
    // following entry afterwards.
    if (pMenu) pMenu->RemoveMenuItem(info.m_Item.c_str());
    m_Invitations.erase(m_Invitations.begin() + (std::ptrdiff_t)i);
  }
  // A copy: a ranked invitation is removed from the service as it is met.
  const std::vector<NetSteamImpl::GameRequestInfo> pending = held;
  for (const NetSteamImpl::GameRequestInfo& r : pending) {
    const int32_t style = ReadGameStyle(GameStyleValue(r.m_lobby));
    // Passed over but not removed, so an invitation whose lobby data arrive late is listed by a
    // later refresh.
    if (style < 0) continue;
    // A ranked invitation that never had a row is dropped without an alert, unlike a listed one in
    // the loop above.
    if (style == NetSteam::kStyle_Ranked) {
      pSteam->RemoveInvitation(r.m_lobby);
      continue;
    }
    bool bListed = false;
    // Friend and lobby must both match, so two friends inviting to the same lobby get a row each.
    for (const InvitationInfo& info : m_Invitations)
      bListed = bListed || (info.m_uLobby == r.m_lobby && info.m_uFriend == r.m_friend);
    if (bListed) continue;
    InvitationInfo info;
    info.m_uFriend = r.m_friend;
    info.m_uLobby = r.m_lobby;
    info.m_Item = InvitationIdentifier(r.m_friend, r.m_lobby);
    if (pMenu) {
      const std::string label = InvitationLabel(pSteam->GetFriendName(r.m_friend));
      pMenu->AddTextItem(info.m_Item.c_str(), label.c_str(), kTextSize,
                         FE::Bind(&PCMultiPlayerScreen::OnInvitationClicked, this, r.m_lobby));
    }
    m_Invitations.push_back(info);
  }
}

void PCMultiPlayerScreen::CleanUp() { MultiPlayerScreen::CleanUp(); }
