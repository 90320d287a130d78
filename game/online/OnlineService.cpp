/*
 * Passes the engine's calls on to the Steam service, the network layer, the social operations and
 * the networked match, and keeps no state of its own. Most methods are a single call; what this
 * code adds is guarding and order. Several Steam calls wait on g_bSteamEnabled, and numbers that
 * become enum values are checked against a limit before the cast. A match update or reset binds
 * the session's port first, and NetShutdown makes the holders of network handles let go before the
 * layer beneath them ends.
 */
#include "online/OnlineService.h"

#include "match/WiFiError.h"
#include "match/WiFiGameMachine.h"
#include "match/WiFiGameSessionPort.h"
#include "match/WiFiUtils.h"
#include "net/net.h"
#include "net/tEventIter.h"
#include "online/ChatMan.h"
#include "online/OnlineScreensService.h"
#include "online/SteamLobbyScreen.h"
#include "social/GamerProfilesService.h"
#include "social/UserProfileClanOwnerSelectScreen.h"
#include "social/UserProfileUtils.h"
#include "steamservice/NetSteam.h"
#include "steamservice/SteamAchievements.h"
#include "steamservice/SteamLeaderboards.h"

// Made at the first call, so code that runs during start-up may ask for it whatever the order in
// which static objects are built.
OnlineService& OnlineService::Instance() {
  static OnlineService s_service;
  return s_service;
}

void OnlineService::NetSteamTick(uint32_t ms) { NetSteam::GetInstance()->Tick(ms); }

void OnlineService::NetSteamShutDown() {
  // The leaderboards' outstanding calls are dropped while the Steam client
  // still exists.
  SteamLeaderboards::Reset();
  NetSteam::ShutDown();
}

uint32_t OnlineService::GetSteamGameStyle() { return (uint32_t)NetSteam::GetInstance()->GetGameStyle(); }

bool OnlineService::HasAcceptedInvitation() { return NetSteam::GetInstance()->HasAcceptedInvitation(); }

void OnlineService::RetrieveLeaderboardData() {
  if (g_bSteamEnabled) SteamLeaderboards::RetrieveLeaderboardData();
}

void OnlineService::UploadRuvaLeaderboardScore(uint32_t kind, uint32_t course, uint32_t score) {
  if (g_bSteamEnabled) SteamLeaderboards::UploadRuvaLeaderboardScore(kind, course, score);
}

void OnlineService::AwardAchievement(uint32_t achievement) {
  // The limit itself is refused as well as anything above it. The index is unsigned, so a negative
  // number passed by a caller arrives as a very large one and is dropped here too.
  if (g_bSteamEnabled && achievement < SteamAchievements::kNumAchievements)
    SteamAchievements::AwardAchievement((SteamAchievements::AchievementNameEnum)achievement);
}

void OnlineService::ReportWeaponFired(uint32_t weapon) { SteamAchievements::WeaponFired(weapon); }

void OnlineService::ReportWaterKill() {
  if (g_bSteamEnabled) SteamAchievements::WaterKill();
}

int32_t OnlineService::GetPlatformStat(uint32_t index) {
  // The 0 returned here looks the same as a statistic that really stands at 0, so a caller cannot
  // learn from it whether Steam is running or the index is valid.
  if (!g_bSteamEnabled || index >= SteamAchievements::kNumStats) return 0;
  return SteamAchievements::GetStat((SteamAchievements::StatNameEnum)index);
}

void OnlineService::BeginGame() {
  if (g_bSteamEnabled) SteamAchievements::BeginGame();
}
void OnlineService::UpdateErrorPopUps() { WiFiError::Update(); }

void OnlineService::UpdateOnlineUtils() { WiFiUtils::Update(); }

bool OnlineService::IsOnlineUtilsBusy() { return WiFiUtils::IsBusy(); }

void OnlineService::UpdateSocialOperations() { UserProfileUtils::Update(); }

void OnlineService::NetUpdate() { net::Update(); }

void OnlineService::KillNetMatron() { net::matron.Kill(); }

bool OnlineService::IsNetMatronDead() { return net::matron.IsDead(); }

bool OnlineService::IsInfra() { return net::IsInfra(); }

void OnlineService::NetShutdown() {
  // Everything down to ReleaseFlagUpload lets go of something that belongs to the network layer. A
  // new holder of network handles has to be released in this stretch, before net::Shutdown.
  WiFiUtils::Reset();
  UserProfileUtils::Reset();
  // The owner choice's result outlives its pop-up: let go of it too.
  UserProfileClanOwnerSelectScreen::ForgetChoice();
  // So do the screens' downloads, summary and flag upload.
  OnlineScreensService::Instance().ReleaseHandles();
  GamerProfilesService::Instance().ReleaseFlagUpload();
  net::Shutdown();
}

namespace {

// The game's own machine runs over the session.
void BindSession() { WiFiGame::Bind(nullptr, &WiFiGameSessionPort::Instance()); }

}  // namespace

void OnlineService::UpdateMatch() {
  // Bound again at each update, as in ResetMatch, so neither call depends on an earlier set-up
  // step.
  BindSession();
  WiFiGame::Update();
}

bool OnlineService::IsMatchActive() { return WiFiGame::IsActive(); }
const char* OnlineService::GetMatchStateName() { return WiFiGame::GetCurrentStateName(); }

bool OnlineService::IsMatchInPlay() { return WiFiGame::IsInPlay(); }

void OnlineService::ResetMatch(uint32_t how) {
  BindSession();
  // A mode number above kMode_Offline becomes kMode_Offline, so an unknown request takes the match
  // offline and never reaches WiFiGame as an invalid mode.
  WiFiGame::Reset(how <= WiFiGame::kMode_Offline ? (WiFiGame::eMode)how : WiFiGame::kMode_Offline);
}

void OnlineService::LeaveRound() { WiFiGame::LeaveRound(); }

void OnlineService::LeavePlay() { WiFiGame::LeavePlay(); }

void OnlineService::SetMatchInput(const VPadStatus* pStatus) { WiFiGame::SetInput(pStatus); }

bool OnlineService::GetMatchInput(VPadStatus* pStatus) { return WiFiGame::GetInput(pStatus); }

void OnlineService::EnterTurn() { WiFiGame::EnterTurn(); }

void OnlineService::LeaveTurn() { WiFiGame::LeaveTurn(); }

bool OnlineService::IsTeamPresent(uint32_t team) { return WiFiGame::TeamOkay(team); }

void OnlineService::EnterMatchLock() { WiFiGame::EnterLock(); }

void OnlineService::LeaveMatchLock() { WiFiGame::LeaveLock(); }

void OnlineService::PumpLobbyScreen() { SteamLobbyScreen::Pump(nullptr); }

TaskObject* OnlineService::CreateChatManager() {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_ChatMan);
  ChatMan* pChat = pObject ? ZymFromPrimaryInterface<ChatMan>(pObject.Get()) : nullptr;
  // Covers both an object that could not be created and one that is no ChatMan; in the second case
  // pObject drops it on return.
  if (!pChat) return nullptr;
  // The caller's reference, which outlives the local one.
  pChat->AddRef();
  return pChat;
}

uint32_t OnlineService::GetInboxRevision() { return net::gamer.GetRevision(); }

bool OnlineService::HasUnreadInboxEvents() {
  net::tEventIter events;
  // Stops at the first unread event; an empty inbox skips the loop and gives false.
  for (events.Init(net::gamer); !events.Null(); events.Next())
    if (!events.Event().HasBeenRead()) return true;
  return false;
}
