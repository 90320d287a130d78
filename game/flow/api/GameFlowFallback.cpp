/*
 * Gives g_Flow an object to answer calls while no game flow is registered: requests do nothing and
 * questions are answered with false.
 */
#include "flow/api/GameFlowFallback.h"

namespace {
GameFlowFallback l_theGameFlowFallback;
}  // namespace

// The fallback is defined above the slot so that it is constructed first.
GameInterfaceSlot<IGameFlow> g_Flow("IGameFlow", l_theGameFlowFallback);

void GameFlowFallback::UpdateHomeScreen() {}
bool GameFlowFallback::IsPaused() { return false; }
// The caller's variable is left as it was, so the result must be checked before the state is used.
bool GameFlowFallback::GetState(uint32_t&) { return false; }
void GameFlowFallback::ChangeStateRequest(uint32_t) {}
bool GameFlowFallback::IsModalScreenOpen() { return false; }
void GameFlowFallback::SetPendingMovie(uint32_t) {}
void GameFlowFallback::SetReplaySkip() {}
void GameFlowFallback::HideLoadingIcon() {}
void GameFlowFallback::RestartGame() {}
void GameFlowFallback::AddModalScreen() {}
void GameFlowFallback::RemoveModalScreen() {}
void GameFlowFallback::OpenHomeMenu() {}
void GameFlowFallback::ShowLoadingIcon(uint32_t) {}
bool GameFlowFallback::IsLoadingScreenUp() { return false; }
void GameFlowFallback::ReleaseLoadingHold() {}
