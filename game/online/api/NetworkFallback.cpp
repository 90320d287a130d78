/*
 * Defines the network slot's default, which ignores commands and answers queries with constants,
 * so no call here changes state or depends on an earlier one.
 */
#include "online/api/NetworkFallback.h"

namespace {
NetworkFallback l_theNetworkFallback;
}  // namespace

GameInterfaceSlot<INetwork> g_Network("INetwork", l_theNetworkFallback);

void NetworkFallback::NetSteamTick(uint32_t) {}
void NetworkFallback::NetSteamShutDown() {}
uint32_t NetworkFallback::GetSteamGameStyle() { return 0; }
bool NetworkFallback::HasAcceptedInvitation() { return false; }
void NetworkFallback::NetUpdate() {}
void NetworkFallback::NetShutdown() {}
void NetworkFallback::KillNetMatron() {}
// KillNetMatron does nothing, so this must be true: a caller that kills the task and then waits
// for its death would otherwise never stop waiting.
bool NetworkFallback::IsNetMatronDead() { return true; }
void NetworkFallback::UpdateMatch() {}
bool NetworkFallback::IsMatchActive() { return false; }
bool NetworkFallback::IsMatchInPlay() { return false; }
// A string literal, valid for the whole run; callers must not free it or write to it.
const char* NetworkFallback::GetMatchStateName() { return "Idle"; }
void NetworkFallback::ReportTeamDown(uint32_t) {}
bool NetworkFallback::IsInfra() { return false; }
void NetworkFallback::ResetMatch(uint32_t) {}
void NetworkFallback::LeaveRound() {}
void NetworkFallback::LeavePlay() {}
void NetworkFallback::SetMatchInput(const VPadStatus*) {}
// The status is left unwritten, so callers must check the result before reading it.
bool NetworkFallback::GetMatchInput(VPadStatus*) { return false; }
void NetworkFallback::UpdateOnlineUtils() {}
void NetworkFallback::UpdateErrorPopUps() {}
void NetworkFallback::UpdateSocialOperations() {}
void NetworkFallback::PumpLobbyScreen() {}
bool NetworkFallback::IsOnlineUtilsBusy() { return false; }
void NetworkFallback::RetrieveLeaderboardData() {}
void NetworkFallback::UploadRuvaLeaderboardScore(uint32_t, uint32_t, uint32_t) {}
void NetworkFallback::AwardAchievement(uint32_t) {}
void NetworkFallback::ApplyAward(uint32_t, uint32_t) {}
void NetworkFallback::ReportWeaponFired(uint32_t) {}
void NetworkFallback::ReportWaterKill() {}
int32_t NetworkFallback::GetPlatformStat(uint32_t) { return 0; }
void NetworkFallback::BeginGame() {}
void NetworkFallback::EnterTurn() {}
void NetworkFallback::LeaveTurn() {}
// True for any team number, even with no match, so a peer is never reported as gone.
bool NetworkFallback::IsTeamPresent(uint32_t) { return true; }
void NetworkFallback::EnterMatchLock() {}
void NetworkFallback::LeaveMatchLock() {}
// Null carries no reference, so the caller has nothing to release.
TaskObject* NetworkFallback::CreateChatManager() { return nullptr; }
uint32_t NetworkFallback::GetInboxRevision() { return 0; }
bool NetworkFallback::HasUnreadInboxEvents() { return false; }
