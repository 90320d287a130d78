// The Steam service's invitations, friends, persona names and avatars. An
// invitation or an overlay join request is checked against its lobby's data
// when that lobby's data arrives: only lobbies of this game are offered,
// one pending invitation per friend, and ranked lobbies cannot be joined
// through the overlay.
#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <string>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClass.h"
#include "XBase/ZymClassManager.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "steam/SteamApi.h"
#include "steam/SteamId.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

constexpr const char* kInvitationAlert = "nsoli";
constexpr const char* kRankedAlert = "nscjr";

// Whether the front end shows the multiplayer menu (or a screen derived
// from it): invitations arriving there are listed by the menu itself.
bool IsMultiPlayerMenuActive() {
  FrontEndService* pFrontend = FrontEndService::Running();
  BaseScreen* pScreen = pFrontend ? pFrontend->GetActiveScreen() : nullptr;
  if (!pScreen) return false;
  const ZymClass* pMenu = ZymClassManager::FindClass("PCMultiPlayerScreen", false);
  if (!pMenu) {
    // Until the menu is built every invitation is announced by the alert.
    static bool s_bTold = false;
    if (!s_bTold)
      g_Global_LogContext.Message().PrintF("NetSteam: no multiplayer menu class; invitations show their alert\n");
    s_bTold = true;
    return false;
  }
  return pScreen->GetClass() && pScreen->GetClass()->IsA(pMenu);
}

// The text's first "%s" replaced by the name (a peer's persona name is
// never a format itself; other percent signs stay as they are).
std::string FormatWithName(const char* pFormat, const char* pName) {
  std::string text = pFormat ? pFormat : "";
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, pName ? pName : "");
  return text;
}

}  // namespace

void NetSteamImpl::OnLobbyInvite(LobbyInvite_t* p) {
  if (g_bFilesHaveBeenModified || p->m_ulSteamIDLobby == m_lobby) return;
  if (!SteamId::IsValid(p->m_ulSteamIDLobby) || !SteamMatchmaking()) return;
  m_inviteCheck = PendingCheck{p->m_ulSteamIDLobby, p->m_ulSteamIDUser};
  SteamMatchmaking()->RequestLobbyData(p->m_ulSteamIDLobby);
}

void NetSteamImpl::OnGameInvite(GameLobbyJoinRequested_t* p) {
  if (g_bFilesHaveBeenModified) return;
  if (!SteamId::IsValid(p->m_steamIDLobby) || !SteamMatchmaking()) return;
  m_joinCheck = PendingCheck{p->m_steamIDLobby, p->m_steamIDFriend};
  SteamMatchmaking()->RequestLobbyData(p->m_steamIDLobby);
}

void NetSteamImpl::OnLobbyUpdated(LobbyDataUpdate_t* p) {
  // A check runs on the data of its own lobby, whichever other lobby's data
  // comes first.
  if (m_joinCheck.m_lobby != 0 && m_joinCheck.m_lobby == p->m_ulSteamIDLobby) {
    const PendingCheck check = m_joinCheck;
    m_joinCheck = PendingCheck{};
    ConfirmPlobsGameInvite(check);
    return;
  }
  if (m_inviteCheck.m_lobby != 0 && m_inviteCheck.m_lobby == p->m_ulSteamIDLobby) {
    const PendingCheck check = m_inviteCheck;
    m_inviteCheck = PendingCheck{};
    ConfirmPlobsLobbyInvite(check);
    return;
  }
  if (g_bRequestedLobbyDataFromExternalInvite) {
    g_bRequestedLobbyDataFromExternalInvite = false;
    g_bRecievedLobbyDataFromExternalInvite = true;
    return;
  }
  if (m_state != NetSteam::kState_WaitingToEnter && m_state != NetSteam::kState_InLobby) return;
  if (!m_bOwner || p->m_ulSteamIDLobby != m_lobby) return;
  if (!CheckSteamApi(NetSteam::kApi_Friends | NetSteam::kApi_Matchmaking, &m_owner.m_eLastError)) return;
  SetLobbyListData();
}

namespace {

bool IsPlobsLobby(uint64_t lobby) {
  const char* pGuid = SteamMatchmaking()->GetLobbyData(lobby, "GameGUID");
  return pGuid && *pGuid && std::strcmp(pGuid, g_gameGUID) == 0;
}

}  // namespace

void NetSteamImpl::ConfirmPlobsLobbyInvite(const PendingCheck& check) {
  if (!SteamMatchmaking() || !IsPlobsLobby(check.m_lobby)) {
    g_Global_LogContext.Message().PrintF("NetSteam: an invitation to lobby %" PRIx64 ", not of this game, is dropped\n",
                                         check.m_lobby);
    return;
  }
  if (!IsMultiPlayerMenuActive() && GenericScreen::GetInstance() && !GenericScreen::IsInStack(kInvitationAlert)) {
    const char* pName =
        CheckSteamApi(NetSteam::kApi_Friends) ? SteamFriends()->GetFriendPersonaName(check.m_friend) : nullptr;
    const std::string text = FormatWithName(TextMan::GetText("FEText.InvitationReceived").c_str(), pName);
    GenericScreen::ShowAlertEx(kInvitationAlert, text.c_str(), "FEText.Okay", "", "", "", true);
    m_bInvitationAlert = true;
  }
  for (GameRequestInfo& invitation : m_invitations) {
    if (invitation.m_friend == check.m_friend) {
      invitation.m_lobby = check.m_lobby;
      return;
    }
  }
  m_invitations.push_back({check.m_lobby, check.m_friend});
}

void NetSteamImpl::ConfirmPlobsGameInvite(const PendingCheck& check) {
  if (!SteamMatchmaking() || !IsPlobsLobby(check.m_lobby)) return;
  int32_t style = 0;
  if (!ReadLobbyValue(check.m_lobby, "GameStyle", LobbyValueText::kSetting_GameStyle, NetSteam::kStyle_Ranked,
                      NetSteam::kStyle_Private, &style))
    return;
  if (style == NetSteam::kStyle_Ranked) {
    GenericScreen::ShowAlertEx(kRankedAlert, "FEText.CantJoinRankedGame", "FEText.Okay", "", "", "", true);
    return;
  }
  m_bAcceptedInvitation = true;
  m_acceptedLobby = check.m_lobby;
  m_acceptedFriend = check.m_friend;
}

void NetSteamImpl::UpdateInvitations(uint32_t now) {
  if (m_bInvitationAlert && GenericScreen::GetOptionEx(kInvitationAlert) == 1) {
    m_bInvitationAlert = false;
    GenericScreen::HideAlertEx(kInvitationAlert);
  }
  if (m_owner.m_uNextInvitationPoll == 0) m_owner.m_uNextInvitationPoll = now + NetSteam::kInvitationPollMs;
  if ((int32_t)(now - m_owner.m_uNextInvitationPoll) < 0) return;
  if (!CheckSteamApi(NetSteam::kApi_Friends, &m_owner.m_eLastError)) return;
  for (size_t i = 0; i < m_invitations.size();) {
    FriendGameInfo_t info{};
    SteamFriends()->GetFriendGamePlayed(m_invitations[i].m_friend, &info);
    if (info.m_steamIDLobby != m_invitations[i].m_lobby)
      m_invitations.erase(m_invitations.begin() + (ptrdiff_t)i);
    else
      ++i;
  }
  m_owner.m_uNextInvitationPoll += NetSteam::kInvitationPollMs;
}

void NetSteamImpl::UpdateAvatars() {
  bool bChecked = false;
  for (const auto& record : m_players) {
    if (record->GetAvatar()) continue;
    if (!bChecked) {
      if (!CheckSteamApi(NetSteam::kApi_Friends | NetSteam::kApi_Utils, &m_owner.m_eLastError)) return;
      bChecked = true;
    }
    const int handle = SteamFriends()->GetMediumFriendAvatar(record->GetId());
    uint32_t width = 0, height = 0;
    if (handle == 0 || !SteamUtils()->GetImageSize(handle, &width, &height) || width != PlayerInfo::kAvatarSide ||
        height != PlayerInfo::kAvatarSide)
      continue;
    std::unique_ptr<uint8_t[]> pBlock(new (std::nothrow) uint8_t[PlayerInfo::kAvatarBytes]);
    if (!pBlock || !SteamUtils()->GetImageRGBA(handle, pBlock.get(), (int)PlayerInfo::kAvatarBytes)) continue;
    record->SetAvatar(std::move(pBlock));
  }
}

// ---- Public operations -------------------------------------------------------------------

uint32_t NetSteam::GetNumGameInvitations() const { return (uint32_t)m_pImpl->m_invitations.size(); }

uint64_t NetSteam::GetInvitationLobbyID(uint32_t index) const {
  return index < m_pImpl->m_invitations.size() ? m_pImpl->m_invitations[index].m_lobby : 0;
}

uint64_t NetSteam::GetInvitationFriendID(uint64_t lobby) const {
  for (const auto& invitation : m_pImpl->m_invitations)
    if (invitation.m_lobby == lobby) return invitation.m_friend;
  return kNoId;
}

void NetSteam::RemoveInvitation(uint64_t lobby) {
  auto& list = m_pImpl->m_invitations;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [lobby](const NetSteamImpl::GameRequestInfo& i) { return i.m_lobby == lobby; }),
             list.end());
}

bool NetSteam::HasAcceptedInvitation() const { return m_pImpl->m_bAcceptedInvitation; }
uint64_t NetSteam::GetInvitationLobbyID() const { return m_pImpl->m_acceptedLobby; }
void NetSteam::CancelInvitation() { m_pImpl->m_bAcceptedInvitation = false; }

uint32_t NetSteam::GetFriendCount() {
  if (!CheckSteamApi(kApi_Friends, &m_eLastError)) return 0;
  const int count = SteamFriends()->GetFriendCount(k_EFriendFlagImmediate);
  return count > 0 ? (uint32_t)count : 0;
}

uint64_t NetSteam::GetFriendIDByIndex(uint32_t index) {
  if (index >= GetFriendCount()) return kNoId;
  return SteamFriends()->GetFriendByIndex((int)index, k_EFriendFlagImmediate);
}

const char* NetSteam::GetFriendName(uint64_t id) {
  if (id == kNoId || !CheckSteamApi(kApi_Friends, &m_eLastError)) return nullptr;
  return SteamFriends()->GetFriendPersonaName(id);
}

bool NetSteam::IsFriendOnline(uint64_t id) {
  if (id == kNoId || !CheckSteamApi(kApi_Friends, &m_eLastError)) return false;
  return SteamFriends()->GetFriendPersonaState(id) != k_EPersonaStateOffline;
}

void NetSteam::InviteUser(uint64_t id) {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError)) return;
  SteamMatchmaking()->InviteUserToLobby(m_pImpl->m_lobby, id);
}

const char* NetSteam::GetLocalPlayerName() {
  if (!CheckSteamApi(kApi_Friends | kApi_User, &m_eLastError)) return "STEAM ERROR";
  const uint64_t self = SteamUser()->GetSteamID();
  if (!SteamId::IsValid(self)) return "";
  return SteamFriends()->GetFriendPersonaName(self);
}

const char* NetSteam::GetLobbyPlayerName(uint64_t id) {
  if (!CheckSteamApi(kApi_Friends, &m_eLastError)) return "STEAM ERROR";
  if (id == kNoId) return nullptr;
  return SteamFriends()->GetFriendPersonaName(id);
}

bool NetSteam::GetLobbyPlayerImage(uint64_t member, uint8_t* pDestination) const {
  const PlayerInfo* pRecord = m_pImpl->FindPlayer(member);
  if (!pRecord || !pRecord->GetAvatar() || !pDestination) return false;
  constexpr uint32_t kRow = PlayerInfo::kAvatarSide * 4;
  for (uint32_t row = 0; row < PlayerInfo::kAvatarSide; ++row)
    std::memcpy(pDestination + row * kRow, pRecord->GetAvatar() + (PlayerInfo::kAvatarSide - 1 - row) * kRow, kRow);
  return true;
}
