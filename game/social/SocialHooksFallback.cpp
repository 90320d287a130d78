#include "social/SocialHooksFallback.h"

namespace {
SocialHooksFallback l_theSocialHooksFallback;
}  // namespace

GameInterfaceSlot<SocialHooks> g_SocialHooks("SocialHooks", l_theSocialHooksFallback);

void SocialHooksFallback::ResetMatch(int32_t) {}
void SocialHooksFallback::SetHoldForFindGames(bool) {}
void SocialHooksFallback::PushConnectionChoice() {}
void SocialHooksFallback::PushOnlineHub() {}
void SocialHooksFallback::PushOpenLobby() {}
net::hDataDesc SocialHooksFallback::GetHostDataDesc() { return net::hDataDesc(); }
void SocialHooksFallback::OpenMatchDetails(BaseScreen*, const net::hMatch&) {}
bool SocialHooksFallback::IsMatchDetailsOpen() { return false; }
uint64_t SocialHooksFallback::GetIntraClanBoardId(int32_t) { return 0; }
// The board id is ignored, so the 0 from GetIntraClanBoardId can be passed in.
net::hDataDesc SocialHooksFallback::GetBoardDataDesc(uint64_t) { return net::hDataDesc(); }
