/*
 * Runs the local user's lobby as a state machine kept in NetSteamImpl. FindLobby, StartLobby and
 * JoinLobby send a request to Steam, move the state on and return without waiting; LeaveLobby or a
 * time-out found during Tick leads back to idle. Setters keep their value in the impl and publish
 * it only for the owner while in a lobby, and the getters of scheme, mode, style and rank refresh
 * theirs from the lobby's data. Failures of the CheckSteamApi guard collect in m_eLastError until
 * GetLastError takes them.
 */
#include "steamservice/NetSteam.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "profile/Rank.h"
#include "steam/SteamApi.h"
#include "steam/SteamId.h"
#include "steamservice/LobbyValueText.h"
#include "steamservice/NetSteamImpl.h"
#include "steamservice/SteamIdText.h"

bool g_bSteamEnabled = false;
bool g_bFilesHaveBeenModified = false;
int32_t g_eDistanceFilter = 3;
const char g_gameGUID[] = "0x7c3e51a09b2d48f6a1e05d93c4b8f270";
bool g_bRequestedLobbyDataFromExternalInvite = false;
bool g_bRecievedLobbyDataFromExternalInvite = false;

NetSteam* NetSteam::c_pTheInstance = nullptr;

bool CheckSteamApi(uint32_t mask, int32_t* pLastError) {
  if (!g_bSteamEnabled) {
    if (pLastError) *pLastError = NetSteam::kError_SteamDisabled;
    return false;
  }
  bool bMissing = false;
  if ((mask & NetSteam::kApi_Friends) && !SteamFriends()) bMissing = true;
  if ((mask & NetSteam::kApi_Matchmaking) && !SteamMatchmaking()) bMissing = true;
  if ((mask & NetSteam::kApi_Networking) && !SteamNetworking()) bMissing = true;
  if ((mask & NetSteam::kApi_User) && !SteamUser()) bMissing = true;
  if ((mask & NetSteam::kApi_Utils) && !SteamUtils()) bMissing = true;
  if ((mask & NetSteam::kApi_UserStats) && !SteamUserStats()) bMissing = true;
  if (bMissing) {
    if (pLastError) *pLastError = NetSteam::kError_ApiInaccessible;
    // With the flag down, later calls stop at the first test and report kError_SteamDisabled, so
    // kError_ApiInaccessible and the warning come only from the call that found the gap.
    g_bSteamEnabled = false;
    g_Global_LogContext.Warning().PrintF("NetSteam: a Steam interface is missing; Steam stays off for this run\n");
    return false;
  }
  return g_bSteamEnabled;
}

// ---- Life cycle ---------------------------------------------------------------

NetSteam* NetSteam::GetInstance() {
  if (!c_pTheInstance) c_pTheInstance = new NetSteam();
  return c_pTheInstance;
}

// Clearing the pointer lets a later GetInstance build a fresh object instead of returning the
// deleted one; without an instance the delete does nothing.
void NetSteam::ShutDown() {
  delete c_pTheInstance;
  c_pTheInstance = nullptr;
}

NetSteam::NetSteam() : m_pImpl(new NetSteamImpl(*this)) {
  m_pImpl->m_lobbyCount = 0;
  m_pImpl->m_maxPlayers = 0;
  m_pImpl->m_bOwner = false;
  m_pImpl->m_bRecording = false;
  // This is a global, not a member: making a second NetSteam also resets the filter for the ones
  // that already exist.
  g_eDistanceFilter = 3;
}

NetSteam::~NetSteam() { delete m_pImpl; }

void NetSteam::Tick(uint32_t now) {
  m_pImpl->m_now = now;
  // IsInLobby covers only kState_InLobby and kState_Connecting, so a lobby still being created or
  // entered is left on a later tick, once it reaches one of those states.
  if (g_bFilesHaveBeenModified && IsInLobby()) LeaveLobby();
  StartStopVoice();
  TransmitVoice();
  CheckForTimeouts();
  CacheNetworkData();
  UpdateInfoOverlay();
  m_pImpl->UpdateAvatars();
  m_pImpl->UpdateConnectionStatus();
  m_pImpl->SendBeats(now);
  m_pImpl->UpdateInvitations(now);
  m_pImpl->RequestStatsOnce();
}

void NetSteam::StartLobby(bool bFromSearch) {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError) || g_bFilesHaveBeenModified) return;
  NetSteamImpl& s = *m_pImpl;
  // From kState_Searching only a caller that passes bFromSearch gets on; a call in another state
  // is dropped without setting an error.
  if (!(s.m_state == kState_Idle || (s.m_state == kState_Searching && bFromSearch))) return;
  s.m_bKicked = false;
  std::fill(std::begin(s.m_mute), std::end(s.m_mute), 1);
  const ELobbyType type = s.m_gameStyle == kStyle_Private ? k_ELobbyTypeFriendsOnly : k_ELobbyTypePublic;
  // Capping before the cast keeps a count above INT32_MAX from turning negative.
  SteamMatchmaking()->CreateLobby(type, (int)std::min<uint32_t>(s.m_maxPlayers, INT32_MAX));
  // CreateLobby only starts the request and Steam reports the outcome later through a callback;
  // until then the state is Creating, and the local user already counts as owner.
  s.m_state = kState_Creating;
  s.m_bOwner = true;
}

void NetSteam::JoinLobby(uint32_t index) {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError) || g_bFilesHaveBeenModified) return;
  NetSteamImpl& s = *m_pImpl;
  if (s.m_state != kState_Idle) return;
  uint64_t lobby;
  // A forced lobby acts as a result list with one entry, in step with GetLobbyCount, so only index
  // 0 is accepted.
  if (s.m_forcedLobby == 0) {
    if (index >= s.m_lobbyCount) return;
    lobby = SteamMatchmaking()->GetLobbyByIndex((int)index);
  } else {
    if (index != 0) return;
    lobby = s.m_forcedLobby;
  }
  // Checked before the first change of state, so an invalid id leaves the service idle and the
  // current record as it was.
  if (!SteamId::IsValid(lobby)) return;
  s.m_state = kState_WaitingToEnter;
  s.m_enterDeadline = ZymGetSystemTime() + kEnterTimeoutMs;
  s.m_bKicked = false;
  std::fill(std::begin(s.m_mute), std::end(s.m_mute), 1);
  // Recorded before Steam answers, because LeaveLobby needs the id to back out while still waiting
  // to enter.
  s.m_lobby = lobby;
  s.m_memberCount = 0;
  SteamMatchmaking()->JoinLobby(lobby);
}

bool NetSteam::HasLostHub() {
  ISteamUser* pUser = SteamUser();
  // Without a user interface the answer is false, so LeaveLobby then takes its ordinary path
  // through the guard.
  return pUser && !pUser->BLoggedOn();
}

void NetSteam::LeaveLobby() {
  NetSteamImpl& s = *m_pImpl;
  // Has to come before the guard: with Steam disabled the guard would return early and the dead
  // lobby would stay on record.
  if (HasLostHub()) {
    // Steam switched off with the hub; the lobby the service thought it was
    // in, searching or entering is forgotten here so that nothing waits on it.
    s.m_bOwner = false;
    s.m_bEntered = false;
    if (s.m_state != kState_Idle)
      g_Global_LogContext.Message().PrintF("NetSteam: the hub is lost: lobby %" PRIx64 " forgotten\n", s.m_lobby);
    s.m_state = kState_Idle;
    s.RemoveAllPlayers();
    s.m_chat.clear();
    s.m_lobby = 0;
    s.m_memberCount = 0;
    return;
  }
  if (!CheckSteamApi(kApi_Matchmaking | kApi_Networking, &m_eLastError)) return;
  s.m_bOwner = false;
  s.m_bEntered = false;
  // Sessions are closed while the player list still exists; RemoveAllPlayers below empties it.
  for (const auto& p : s.m_players) SteamNetworking()->CloseP2PSessionWithUser(p->GetId());
  // While idle, searching or creating, the call ends here: the flags are cleared and the sessions
  // closed, but the state and lobby id stay.
  if (s.m_state != kState_WaitingToEnter && s.m_state != kState_InLobby && s.m_state != kState_Connecting) return;
  // Needs the id, so it runs before m_lobby is zeroed.
  SteamMatchmaking()->LeaveLobby(s.m_lobby);
  s.m_state = kState_Idle;
  s.RemoveAllPlayers();
  s.m_chat.clear();
  s.m_lobby = 0;
  s.m_memberCount = 0;
}

void NetSteam::EndGame() {
  // With Steam disabled, the one job left is forgetting a lobby after a lost hub, which LeaveLobby
  // does without the guard.
  if (!g_bSteamEnabled && !HasLostHub()) return;
  LeaveLobby();
  // LeaveLobby can return early without touching the count, so it is zeroed here in any case.
  m_pImpl->m_memberCount = 0;
}

void NetSteam::CheckForTimeouts() {
  NetSteamImpl& s = *m_pImpl;
  const uint32_t now = ZymGetSystemTime();
  // The signed difference survives the wrap of the 32-bit clock. With the deadline at 0x10 and now
  // at 0xFFFFFFF0 it is -32, not yet due; a plain comparison would call it expired.
  if (s.m_state == kState_WaitingToEnter && (int32_t)(now - s.m_enterDeadline) >= 0) {
    g_Global_LogContext.Message().PrintF("NetSteam: no answer to entering lobby %" PRIx64 "; back to idle\n",
                                         s.m_lobby);
    s.m_state = kState_Idle;
  }
  // The signed test below works only for a time within 2^31 ms of the clock, so the first check is
  // anchored to the current time.
  if (!s.m_bChatCheckStarted) {
    s.m_bChatCheckStarted = true;
    s.m_nextChatCheck = now;
  }
  if ((int32_t)(now - s.m_nextChatCheck) > 0) {
    if (!IsInLobby()) {
      const uint32_t limit = now - kChatLifetimeMs;
      s.m_chat.erase(std::remove_if(s.m_chat.begin(), s.m_chat.end(),
                                    [limit](const NetSteamImpl::ChatInfo& c) { return c.m_time < limit; }),
                     s.m_chat.end());
    }
    s.m_nextChatCheck = now + 1000;
  }
}

// Connecting counts as being in the lobby: the lobby has been entered and only the links to the
// other members are still pending.
bool NetSteam::IsInLobby() const { return m_pImpl->m_state == kState_InLobby || m_pImpl->m_state == kState_Connecting; }

bool NetSteam::IsWaitingToEnterLobby() const {
  return m_pImpl->m_state == kState_Creating || m_pImpl->m_state == kState_WaitingToEnter;
}

bool NetSteam::IsTryingToConnectToPlayers() const { return m_pImpl->m_state == kState_Connecting; }
bool NetSteam::IsThisMyLobby() const { return m_pImpl->m_bOwner; }
uint8_t NetSteam::GetLobbyMemberCount() const { return m_pImpl->m_memberCount; }

// A guard check that passes does not clear the error, so the value may stem from a much earlier
// call; a newer failure overwrites an unread one.
NetSteam::LobbyError NetSteam::GetLastError() {
  const int32_t error = m_eLastError;
  m_eLastError = kError_None;
  return (LobbyError)error;
}

bool NetSteam::WasIKicked() const { return m_pImpl->m_bKicked; }

uint64_t NetSteam::GetLocalPlayerID() {
  if (!CheckSteamApi(kApi_User, &m_eLastError)) return kNoId;
  return m_pImpl->LocalId();
}

uint64_t NetSteam::GetLobbyOwnerID() {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError)) return kNoId;
  const NetSteamImpl& s = *m_pImpl;
  if (s.m_lobby == 0) return kNoId;
  const uint64_t id = SteamMatchmaking()->GetLobbyOwner(s.m_lobby);
  return SteamId::IsValid(id) ? id : kNoId;
}

uint64_t NetSteam::GetLobbyPlayerID(uint32_t index) {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError)) return kNoId;
  NetSteamImpl& s = *m_pImpl;
  if (s.m_lobby == 0) return kNoId;
  const int32_t count = SteamMatchmaking()->GetNumLobbyMembers(s.m_lobby);
  // The negative test comes first because -1 cast to uint32_t would be 4294967295 and let every
  // index below that through.
  if (count < 0 || index >= (uint32_t)count) return kNoId;
  const uint64_t id = SteamMatchmaking()->GetLobbyMemberByIndex(s.m_lobby, (int)index);
  return SteamId::IsValid(id) ? id : kNoId;
}

NetSteam::LobbyState NetSteam::GetState() const { return m_pImpl->m_state; }
uint64_t NetSteam::GetLobbyID() const { return m_pImpl->m_lobby; }

// ---- Search and lobby data ---------------------------------------------------

void NetSteam::FindLobby() {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError) || g_bFilesHaveBeenModified) return;
  NetSteamImpl& s = *m_pImpl;
  if (s.m_state != kState_Idle) return;
  s.m_lobbyCount = 0;
  // Drops a lobby set by ForceLobbyFound; otherwise GetLobbyCount and JoinLobby would go on using
  // it instead of the new results.
  s.m_forcedLobby = 0;
  s.m_bKicked = false;
  std::fill(std::begin(s.m_mute), std::end(s.m_mute), 1);
  ISteamMatchmaking* pMatch = SteamMatchmaking();
  if (!pMatch) return;
  s.m_state = kState_Searching;
  // kMaxPlayersAny (5) lies one above the four slots and stands for any size, so the filter is
  // left out.
  if (s.m_maxPlayers != kMaxPlayersAny)
    pMatch->AddRequestLobbyListNumericalFilter("MaxPlayers", (int)std::min<uint32_t>(s.m_maxPlayers, INT32_MAX),
                                               k_ELobbyComparisonEqual);
  // Steam applies these filters to the next RequestLobbyList only, so each search adds them anew
  // and before that call.
  pMatch->AddRequestLobbyListNumericalFilter("SchemeMode", s.m_schemeMode, k_ELobbyComparisonEqual);
  pMatch->AddRequestLobbyListNumericalFilter("GameMode", s.m_gameMode, k_ELobbyComparisonEqual);
  pMatch->AddRequestLobbyListNumericalFilter("GameStyle", s.m_gameStyle, k_ELobbyComparisonEqual);
  pMatch->AddRequestLobbyListNumericalFilter("GameVersion", kBuildNumber, k_ELobbyComparisonEqual);
  pMatch->AddRequestLobbyListDistanceFilter((ELobbyDistanceFilter)g_eDistanceFilter);
  pMatch->AddRequestLobbyListStringFilter("GameInProgress", "false", k_ELobbyComparisonEqual);
  const uint32_t serverTime = SteamUtils() ? SteamUtils()->GetServerRealTime() : 0;
  // Lobbies whose UpdatedTime is over 1800 seconds old are left out: at server time 1700000000 the
  // oldest accepted is 1699998200. In signed 64 bits a server time of 0 gives -1800 rather than
  // wrapping to a huge value that would exclude everything.
  const int64_t oldest = (int64_t)serverTime - 1800;
  pMatch->AddRequestLobbyListNumericalFilter("UpdatedTime", (int)std::clamp<int64_t>(oldest, INT32_MIN, INT32_MAX),
                                             k_ELobbyComparisonEqualToOrGreaterThan);
  if (s.m_gameStyle == kStyle_Ranked) {
    const int64_t r = s.m_rankValue;
    // Near-value filters sort the results instead of excluding any, and earlier ones weigh more,
    // so the user's own rank leads. For rank 3 the values are 3, 1, 5, 0 (from -1) and 7.
    for (int64_t v : {r, r - 2, r + 2, r - 4, r + 4})
      pMatch->AddRequestLobbyListNearValueFilter("aIntRank", (int)std::clamp<int64_t>(v < 1 ? 0 : v, 0, INT32_MAX));
  }
  pMatch->AddRequestLobbyListFilterSlotsAvailable(1);
  pMatch->RequestLobbyList();
}

// Makes this lobby the only result for JoinLobby(0). The state is not touched, so joining still
// requires idle; passing 0 empties the results altogether.
void NetSteam::ForceLobbyFound(uint64_t lobby) {
  m_pImpl->m_lobbyCount = 0;
  m_pImpl->m_forcedLobby = lobby;
}

uint32_t NetSteam::GetLobbyCount() const { return m_pImpl->m_forcedLobby != 0 ? 1 : m_pImpl->m_lobbyCount; }

// Also true before the first search, as it only says that no search is running and no result is
// held.
bool NetSteam::NoLobbiesAvailable() const {
  return m_pImpl->m_state == kState_Idle && m_pImpl->m_forcedLobby == 0 && m_pImpl->m_lobbyCount == 0;
}

void NetSteam::SetMaxPlayers(uint32_t count) {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError)) return;
  NetSteamImpl& s = *m_pImpl;
  s.m_maxPlayers = count;
  if (!IsInLobby() || !s.m_bOwner) return;
  // Only the limit given to Steam is held between 4 and 250; the "MaxPlayers" text carries the
  // count as passed. A count of 2 sets a limit of 4 but publishes "2".
  SteamMatchmaking()->SetLobbyMemberLimit(s.m_lobby, (int)std::max<uint32_t>(std::min<uint32_t>(count, 250), 4));
  char text[16];
  std::snprintf(text, sizeof text, "%u", count);
  s.SetData("MaxPlayers", text);
}

uint32_t NetSteam::GetMaxPlayers() const { return m_pImpl->m_maxPlayers; }

void NetSteam::SetSchemeMode(SchemeModeEnum mode) {
  NetSteamImpl& s = *m_pImpl;
  // Stored before the guard, so a choice made outside a lobby or without Steam is kept for
  // FindLobby's filter. kScheme_Pro is published as "3 Pro".
  s.m_schemeMode = mode;
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError) || !IsInLobby() || !s.m_bOwner) return;
  char text[48];
  LobbyValueText::FormatLabelled(LobbyValueText::kSetting_SchemeMode, mode, text, sizeof text);
  s.SetData("SchemeMode", text);
}

void NetSteam::SetGameMode(GameModeEnum mode) {
  NetSteamImpl& s = *m_pImpl;
  s.m_gameMode = mode;
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError) || !IsInLobby() || !s.m_bOwner) return;
  char text[48];
  LobbyValueText::FormatLabelled(LobbyValueText::kSetting_GameMode, mode, text, sizeof text);
  s.SetData("GameMode", text);
}

void NetSteam::SetGameStyle(GameStyleEnum style) {
  NetSteamImpl& s = *m_pImpl;
  s.m_gameStyle = style;
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError) || !IsInLobby() || !s.m_bOwner) return;
  char text[48];
  LobbyValueText::FormatLabelled(LobbyValueText::kSetting_GameStyle, style, text, sizeof text);
  s.SetData("GameStyle", text);
  // The "Rank" key belongs to ranked lobbies only; deleting it on a change of style keeps members
  // from reading an outdated title.
  if (style == kStyle_Ranked)
    s.SetData("Rank", s.m_pRankTitle);
  else
    SteamMatchmaking()->DeleteLobbyData(s.m_lobby, "Rank");
}

void NetSteam::SetRank(const char* pTitle) {
  NetSteamImpl& s = *m_pImpl;
  // The pointer is kept, not a copy, and null becomes "" so that later uses always have a string.
  s.m_pRankTitle = pTitle ? pTitle : "";
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError) || !IsInLobby() || !s.m_bOwner) return;
  if (s.m_gameStyle == kStyle_Ranked) s.SetData("Rank", s.m_pRankTitle);
}

void NetSteam::SetRankIntValue(int32_t value) {
  NetSteamImpl& s = *m_pImpl;
  s.m_rankValue = value;
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError) || !IsInLobby() || !s.m_bOwner) return;
  if (s.m_gameStyle != kStyle_Ranked) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", (int)value);
  s.SetData("aIntRank", text);
}

namespace {

// Reads a number key of the current lobby into *pStored when it holds one
// from low to high in a form its owner writes; anything else is refused
// with a log line (NetSteamImpl::ReadLobbyValue) and the stored value kept.
template <class T>
void ReadLobbyNumber(NetSteam& steam, NetSteamImpl& s, const char* pKey, LobbyValueText::eSetting setting, int32_t low,
                     int32_t high, T* pStored, int32_t* pError) {
  // Outside a lobby, or when the guard fails, the stored value stands and the getter returns what
  // was last set or read.
  if (!CheckSteamApi(NetSteam::kApi_Matchmaking, pError) || !steam.IsInLobby()) return;
  int32_t number = 0;
  if (s.ReadLobbyValue(s.m_lobby, pKey, setting, low, high, &number)) *pStored = (T)number;
}

}  // namespace

NetSteam::SchemeModeEnum NetSteam::GetSchemeMode() {
  // The bounds are the first and last named schemes, so the cast in ReadLobbyNumber can't produce
  // a value outside the enum: "12 Unknown" has a valid form but is out of range.
  ReadLobbyNumber(*this, *m_pImpl, "SchemeMode", LobbyValueText::kSetting_SchemeMode, kScheme_Custom, kScheme_BnG,
                  &m_pImpl->m_schemeMode, &m_eLastError);
  return m_pImpl->m_schemeMode;
}

NetSteam::GameModeEnum NetSteam::GetGameMode() {
  ReadLobbyNumber(*this, *m_pImpl, "GameMode", LobbyValueText::kSetting_GameMode, kMode_Deathmatch, kMode_WarZoneFort,
                  &m_pImpl->m_gameMode, &m_eLastError);
  return m_pImpl->m_gameMode;
}

NetSteam::GameStyleEnum NetSteam::GetGameStyle() {
  ReadLobbyNumber(*this, *m_pImpl, "GameStyle", LobbyValueText::kSetting_GameStyle, kStyle_Ranked, kStyle_Private,
                  &m_pImpl->m_gameStyle, &m_eLastError);
  return m_pImpl->m_gameStyle;
}

int32_t NetSteam::GetRankIntValue() {
  ReadLobbyNumber(*this, *m_pImpl, "aIntRank", LobbyValueText::kSetting_Number, 0, (int32_t)Rank::kNumRanks - 1,
                  &m_pImpl->m_rankValue, &m_eLastError);
  return m_pImpl->m_rankValue;
}

const char* NetSteam::GetRank() {
  NetSteamImpl& s = *m_pImpl;
  if (CheckSteamApi(kApi_Matchmaking, &m_eLastError) && IsInLobby()) {
    const char* pValue = SteamMatchmaking()->GetLobbyData(s.m_lobby, "Rank");
    // Copied into the impl's own buffer, cut to its size, so the title doesn't depend on how long
    // Steam keeps its string. The returned pointer leads into that buffer, and the next GetRank in
    // a lobby overwrites the text.
    std::snprintf(s.m_rankText, sizeof s.m_rankText, "%s", pValue ? pValue : "");
    s.m_pRankTitle = s.m_rankText;
  }
  return s.m_pRankTitle;
}

// Goes by the stored style without asking Steam, so a joined lobby's style counts only once a call
// such as GetGameStyle has stored it.
bool NetSteam::IsPrivateLobby() const { return IsInLobby() && m_pImpl->m_gameStyle == kStyle_Private; }

bool NetSteam::IsStarterPresent() {
  if (!CheckSteamApi(kApi_Matchmaking, &m_eLastError)) return false;
  NetSteamImpl& s = *m_pImpl;
  if (s.m_lobby == 0) return false;
  // Counting down with a signed index reads the member count once and ends at once if it is 0.
  for (int32_t i = SteamMatchmaking()->GetNumLobbyMembers(s.m_lobby) - 1; i >= 0; --i)
    if (SteamMatchmaking()->GetLobbyMemberByIndex(s.m_lobby, i) == s.m_starterId) return true;
  return false;
}
