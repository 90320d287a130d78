/*
 * Registers one file-local object of empty bodies and zero answers as the default of the
 * IOnlineFrontEnd slot.
 */
#include "online/api/OnlineFrontEndFallback.h"

namespace {
OnlineFrontEndFallback l_theOnlineFrontEndFallback;
}  // namespace

GameInterfaceSlot<IOnlineFrontEnd> g_OnlineFrontEnd("IOnlineFrontEnd", l_theOnlineFrontEndFallback);

void OnlineFrontEndFallback::ResetMatch(int32_t) {}
void OnlineFrontEndFallback::SetHoldForFindGames(bool) {}
void OnlineFrontEndFallback::PushConnectionChoice() {}
void OnlineFrontEndFallback::PushOnlineHub() {}
void OnlineFrontEndFallback::PushOpenLobby() {}
// The descriptor stays exactly as the caller passed it in, so a caller must give it a usable state
// beforehand.
void OnlineFrontEndFallback::GetHostDataDesc(net::hDataDesc&) {}
void OnlineFrontEndFallback::OpenMatchDetails(BaseScreen*, const net::hMatch&) {}
bool OnlineFrontEndFallback::IsMatchDetailsOpen() { return false; }
uint64_t OnlineFrontEndFallback::GetIntraClanBoardId(int32_t) { return 0; }
void OnlineFrontEndFallback::GetBoardDataDesc(uint64_t, net::hDataDesc&) {}
