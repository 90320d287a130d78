#include "steamservice/NetSteamImpl.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "steam/SteamApi.h"
#include "steam/SteamId.h"
#include "steamservice/SteamIdText.h"

NetSteamImpl::NetSteamImpl(NetSteam& owner)
    : m_owner(owner),
      m_cbLobbyList(this, &NetSteamImpl::OnLobbyListAvailable),
      m_cbLobbyCreated(this, &NetSteamImpl::OnLobbyCreated),
      m_cbLobbyEntered(this, &NetSteamImpl::OnLobbyEntered),
      m_cbLobbyGameCreated(this, &NetSteamImpl::OnLobbyGameCreated),
      m_cbLobbyUpdated(this, &NetSteamImpl::OnLobbyUpdated),
      m_cbLobbyChatMsg(this, &NetSteamImpl::OnLobbyChatMsg),
      m_cbLobbyChatUpdate(this, &NetSteamImpl::OnLobbyChatUpdate),
      m_cbLobbyInvite(this, &NetSteamImpl::OnLobbyInvite),
      m_cbConnectionResult(this, &NetSteamImpl::OnConnectionResult),
      m_cbStatsReceived(this, &NetSteamImpl::OnStatsRecieved),
      m_cbStatsStored(this, &NetSteamImpl::OnStatsStored),
      m_cbP2PSessionRequest(this, &NetSteamImpl::OnP2PSessionRequest),
      m_cbGameInvite(this, &NetSteamImpl::OnGameInvite) {}

NetSteamImpl::~NetSteamImpl() = default;

uint64_t NetSteamImpl::LocalId() {
  if (m_localId == NetSteam::kNoId && SteamUser()) {
    const uint64_t id = SteamUser()->GetSteamID();
    if (SteamId::IsValid(id)) m_localId = id;
  }
  return m_localId;
}

// ---- Lobby life cycle -----------------------------------------------------------

void NetSteamImpl::OnLobbyListAvailable(LobbyMatchList_t* p) {
  if (m_state != NetSteam::kState_Searching) return;
  m_lobbyCount = p->m_nLobbiesMatching;
  m_state = NetSteam::kState_Idle;
}

void NetSteamImpl::OnLobbyCreated(LobbyCreated_t* p) {
  m_lobbyCreated = p->m_eResult == k_EResultOK && p->m_ulSteamIDLobby != 0 ? 2 : 3;
  if (p->m_ulSteamIDLobby == 0) {
    m_owner.m_eLastError = NetSteam::kError_CreationFailed;
    m_state = NetSteam::kState_Idle;
    return;
  }
  m_state = NetSteam::kState_WaitingToEnter;
  m_enterDeadline = ZymGetSystemTime() + NetSteam::kEnterTimeoutMs;
}

void NetSteamImpl::OnLobbyEntered(LobbyEnter_t* p) {
  m_lobbyEntered = p->m_EChatRoomEnterResponse == k_EChatRoomEnterResponseSuccess ? 2 : 0;
  if (!CheckSteamApi(NetSteam::kApi_Matchmaking | NetSteam::kApi_Networking, &m_owner.m_eLastError)) return;
  ISteamMatchmaking* pMatch = SteamMatchmaking();
  switch (p->m_EChatRoomEnterResponse) {
    case k_EChatRoomEnterResponseDoesntExist:
      m_owner.m_eLastError = NetSteam::kError_LobbyNotFound;
      break;
    case k_EChatRoomEnterResponseNotAllowed:
    case k_EChatRoomEnterResponseError:
    case k_EChatRoomEnterResponseBanned:
      m_owner.m_eLastError = NetSteam::kError_AccessDenied;
      break;
    case k_EChatRoomEnterResponseFull:
      m_owner.m_eLastError = NetSteam::kError_LobbyFull;
      break;
    default:
      break;
  }
  if (p->m_EChatRoomEnterResponse != k_EChatRoomEnterResponseSuccess) {
    m_lobby = 0;
    m_memberCount = 0;
    m_state = NetSteam::kState_Idle;
    return;
  }
  if (m_state != NetSteam::kState_WaitingToEnter) {
    pMatch->LeaveLobby(p->m_ulSteamIDLobby);
    return;
  }
  m_lobby = p->m_ulSteamIDLobby;
  if (!m_bOwner) {
    char build[16];
    std::snprintf(build, sizeof build, "%d", (int)kBuildNumber);
    const char* pVersion = pMatch->GetLobbyData(m_lobby, "GameVersion");
    if (!pVersion || std::strcmp(pVersion, build) != 0) {
      g_Global_LogContext.Message().PrintF("NetSteam: lobby %" PRIx64 " runs version \"%s\", this is %s; leaving\n",
                                           m_lobby, pVersion ? pVersion : "", build);
      m_state = NetSteam::kState_Idle;
      m_owner.m_eLastError = NetSteam::kError_MismatchedVersions;
      pMatch->LeaveLobby(m_lobby);
      m_lobby = 0;
      m_memberCount = 0;
      return;
    }
  }
  m_state = NetSteam::kState_InLobby;
  const int32_t members = pMatch->GetNumLobbyMembers(m_lobby);
  m_memberCount = (uint8_t)std::clamp<int32_t>(members, 0, 255);
  const int32_t limit = pMatch->GetLobbyMemberLimit(m_lobby);
  m_maxPlayers = limit > 0 ? (uint32_t)limit : 0;
  // The member limit of a lobby of any of two to four players is four: a
  // member takes the lobby's size from what the host published, so that it
  // leaves the start to the host instead of taking the lobby for one of
  // four and going to the start's wait by itself once everybody present
  // is ready.
  int32_t published = 0;
  if (!m_bOwner && ReadLobbyValue(m_lobby, "MaxPlayers", LobbyValueText::kSetting_Number, 2,
                                  (int32_t)NetSteam::kMaxPlayersAny, &published))
    m_maxPlayers = (uint32_t)published;
  m_localId = NetSteam::kNoId;
  LocalId();
  if (m_bOwner) {
    PublishOnEntry();
  } else {
    m_owner.GetGameMode();
    m_owner.GetSchemeMode();
    m_owner.GetGameStyle();
    m_owner.GetRank();
    m_owner.GetRankIntValue();
  }
  ReadStarter();
  CreatePlayersOfLobby();
  m_bEntered = true;
}

void NetSteamImpl::OnLobbyGameCreated(LobbyGameCreated_t*) {}

void NetSteamImpl::OnLobbyChatUpdate(LobbyChatUpdate_t* p) {
  if (!CheckSteamApi(NetSteam::kApi_Matchmaking | NetSteam::kApi_Networking, &m_owner.m_eLastError)) return;
  if (m_lobby == 0 || p->m_ulSteamIDLobby != m_lobby) return;
  if (p->m_rgfChatMemberStateChange & k_EChatMemberStateChangeEntered) {
    const uint64_t member = p->m_ulSteamIDUserChanged;
    if (SteamId::IsValid(member)) {
      AddPlayer(member);
      if (m_bOwner) {
        for (const auto& record : m_players) {
          char id[SteamIdText::kMaxText];
          SteamIdText::Format(record->GetId(), id);
          char line[32];
          std::snprintf(line, sizeof line, "A:N:%s", id);
          SendLine(line);
          record->SetFlag(PlayerInfo::kFlag_Ready, false);
        }
      }
      for (const auto& record : m_players) record->SetFlag(PlayerInfo::kFlag_AllConnected, false);
      SteamNetworking()->SendP2PPacket(member, kHello, sizeof kHello, k_EP2PSendReliableWithBuffering, 0);
    }
  }
  const uint32_t gone =
      k_EChatMemberStateChangeLeft | k_EChatMemberStateChangeDisconnected | k_EChatMemberStateChangeKicked;
  if (p->m_rgfChatMemberStateChange & gone)
    g_Global_LogContext.Message().PrintF("NetSteam: member %" PRIx64 " left lobby %" PRIx64 " (change 0x%x)\n",
                                         p->m_ulSteamIDUserChanged, m_lobby, p->m_rgfChatMemberStateChange);
  const int32_t members = SteamMatchmaking()->GetNumLobbyMembers(m_lobby);
  m_memberCount = (uint8_t)std::clamp<int32_t>(members, 0, 255);
  SetLobbyListData();
}

void NetSteamImpl::OnConnectionResult(SocketStatusCallback_t* p) {
  if (SteamNetworking()) SteamNetworking()->DestroySocket(p->m_hSocket, false);
}

// The statistics are requested and read with the information overlay.

// ---- Lobby data -------------------------------------------------------------------

bool NetSteamImpl::ReadLobbyValue(uint64_t lobby, const char* pKey, LobbyValueText::eSetting setting, int32_t low,
                                  int32_t high, int32_t* pNumber) {
  ISteamMatchmaking* pMatch = SteamMatchmaking();
  const char* pValue = pMatch && lobby != 0 ? pMatch->GetLobbyData(lobby, pKey) : nullptr;
  // No value: the lobby's data have not arrived, or the key is not set.
  if (!pValue || !*pValue) return false;
  int32_t number = 0;
  const bool bRead = LobbyValueText::ReadSetting(setting, pValue, &number);
  if (bRead && number >= low && number <= high) {
    // A value refused before is logged again should it come back.
    if (!m_refusedValues.empty()) m_refusedValues.erase(std::to_string(lobby) + '/' + pKey);
    *pNumber = number;
    return true;
  }
  // The getters read the keys again and again: a refused value is logged
  // once for as long as the key holds it.
  const std::string where = std::to_string(lobby) + '/' + pKey;
  auto it = m_refusedValues.find(where);
  if (it == m_refusedValues.end() || it->second != pValue) {
    if (it == m_refusedValues.end() && m_refusedValues.size() >= kMaxRefusedValues) m_refusedValues.clear();
    m_refusedValues[where] = pValue;
    if (!bRead)
      g_Global_LogContext.Warning().PrintF("NetSteam: lobby %" PRIx64
                                           " key %s holds \"%.64s\", not a value its owner "
                                           "writes; refused\n",
                                           lobby, pKey, pValue);
    else
      g_Global_LogContext.Warning().PrintF("NetSteam: lobby %" PRIx64 " key %s holds %d, outside %d to %d; refused\n",
                                           lobby, pKey, (int)number, (int)low, (int)high);
  }
  return false;
}

void NetSteamImpl::SetData(const char* pKey, const char* pValue) {
  ISteamMatchmaking* pMatch = SteamMatchmaking();
  if (!pMatch || m_lobby == 0) return;
  const char* pOld = pMatch->GetLobbyData(m_lobby, pKey);
  if (pOld && *pOld && std::strcmp(pOld, pValue) == 0) return;
  pMatch->SetLobbyData(m_lobby, pKey, pValue);
}

void NetSteamImpl::PublishOnEntry() {
  ISteamMatchmaking* pMatch = SteamMatchmaking();
  pMatch->SetLobbyMemberLimit(m_lobby, (int)std::min<uint32_t>(m_maxPlayers, 4));
  char text[64];
  SetData("GameGUID", g_gameGUID);
  std::snprintf(text, sizeof text, "%u", m_maxPlayers);
  SetData("MaxPlayers", text);
  std::snprintf(text, sizeof text, "%d", (int)m_schemeMode);
  SetData("SchemeMode", text);
  std::snprintf(text, sizeof text, "%d", (int)m_gameMode);
  SetData("GameMode", text);
  std::snprintf(text, sizeof text, "%d", (int)m_gameStyle);
  SetData("GameStyle", text);
  std::snprintf(text, sizeof text, "%d", (int)kBuildNumber);
  SetData("GameVersion", text);
  SetData("GameInProgress", "false");
  SteamIdText::FormatStarter(LocalId(), text);
  SetData("Starter", text);
  std::snprintf(text, sizeof text, "%u", SteamUtils() ? SteamUtils()->GetServerRealTime() : 0u);
  SetData("UpdatedTime", text);
  SetLobbyListData();
  if (m_gameStyle == NetSteam::kStyle_Ranked) {
    SetData("Rank", m_pRankTitle);
    std::snprintf(text, sizeof text, "%d", (int)m_rankValue);
    SetData("aIntRank", text);
  }
}

void NetSteamImpl::SetLobbyListData() {
  if (!SteamMatchmaking() || m_lobby == 0) return;
  SetData("HostName", SteamFriends() ? SteamFriends()->GetPersonaName() : "");
  char text[16];
  std::snprintf(text, sizeof text, "%u", (unsigned)m_memberCount);
  SetData("SlotsFilled", text);
  std::snprintf(text, sizeof text, "%u", m_maxPlayers == NetSteam::kMaxPlayersAny ? 4u : m_maxPlayers);
  SetData("AvailableSlots", text);
  static const char* const kSettings[] = {
      "FEText.CustomMatch", "FEText.Beginner", "FEText.Intermediate", "FEText.Pro",     "Full plobage",
      "FEText.Racing",      "FEText.Forts",    "FEText.Shopper",      "FEText.WarZone", "FEText.BnG"};
  if (m_schemeMode >= 0 && m_schemeMode <= 9) SetData("GameSettings", kSettings[m_schemeMode]);
}

void NetSteamImpl::ReadStarter() {
  const char* pValue = SteamMatchmaking()->GetLobbyData(m_lobby, "Starter");
  uint64_t id = 0;
  if (SteamIdText::ParseStarter(pValue, &id) && SteamId::IsValid(id)) {
    m_starterId = id;
  } else {
    // A lobby without a readable starter has nobody who may administer it.
    m_starterId = 0;
    g_Global_LogContext.Warning().PrintF("NetSteam: lobby %" PRIx64 " names no starter (\"%.32s\")\n", m_lobby,
                                         pValue ? pValue : "");
  }
}

bool NetSteamImpl::IsStarter(uint64_t sender) const { return m_starterId != 0 && sender == m_starterId; }
