/*
 * Forwards requests and queries to the running game flow and loader through their instance
 * pointers, which are tested for null on each call. With the target gone, setters do nothing and
 * queries answer false. UpdateHomeScreen and IsPaused go straight to static functions and are not
 * guarded here.
 */
#include "flow/GameFlowService.h"

#include "flow/GameFlow.h"
#include "flow/LoadMan.h"
#include "flow/PauseUtil.h"

GameFlowService& GameFlowService::Instance() {
  static GameFlowService s_service;
  return s_service;
}

GameFlowService* GameFlowService::Running() { return GameFlow::c_pTheInstance ? &Instance() : nullptr; }

void GameFlowService::UpdateHomeScreen() { GameFlow::UpdateHomeScreen(); }

bool GameFlowService::IsPaused() { return PauseUtil::IsPaused(); }

// When this returns false, state keeps the caller's value, so the result must be checked first.
bool GameFlowService::GetState(uint32_t& state) {
  if (!GameFlow::c_pTheInstance) return false;
  state = GameFlow::c_pTheInstance->m_nState;
  return true;
}

void GameFlowService::ChangeStateRequest(uint32_t request) {
  if (GameFlow::c_pTheInstance) GameFlow::c_pTheInstance->ChangeStateRequest((GameFlow::StateRequest)request);
}

bool GameFlowService::IsModalScreenOpen() {
  return GameFlow::c_pTheInstance && GameFlow::c_pTheInstance->m_nModalCount != 0;
}

void GameFlowService::SetPendingMovie(uint32_t movie) {
  if (GameFlow::c_pTheInstance) GameFlow::c_pTheInstance->m_nPendingMovie = (int32_t)movie;
}

void GameFlowService::SetReplaySkip() {
  if (GameFlow::c_pTheInstance) GameFlow::c_pTheInstance->m_bReplaySkip = 1;
}

void GameFlowService::RestartGame() {
  if (GameFlow* pFlow = GameFlow::c_pTheInstance) pFlow->RestartGame();
}

void GameFlowService::AddModalScreen() {
  if (GameFlow* pFlow = GameFlow::c_pTheInstance) pFlow->AddModal();
}

void GameFlowService::RemoveModalScreen() {
  if (GameFlow* pFlow = GameFlow::c_pTheInstance) pFlow->RemoveModal();
}

// Sets the open state directly, without passing through kHome_Wanted.
void GameFlowService::OpenHomeMenu() {
  if (GameFlow* pFlow = GameFlow::c_pTheInstance) pFlow->m_nHomeState = GameFlow::kHome_Open;
}

void GameFlowService::HideLoadingIcon() {
  if (LoadMan* pLoad = LoadMan::c_pTheInstance) pLoad->HideIcon(0);
}

void GameFlowService::ShowLoadingIcon(uint32_t mode) {
  if (LoadMan* pLoad = LoadMan::c_pTheInstance) pLoad->ShowIcon(mode);
}

// Counts each mode but kMode_None as up, so a pending hide and an opening wipe still report true.
bool GameFlowService::IsLoadingScreenUp() {
  const LoadMan* pLoad = LoadMan::c_pTheInstance;
  return pLoad && pLoad->m_nMode != LoadMan::kMode_None;
}

void GameFlowService::ReleaseLoadingHold() {
  LoadMan* pLoad = LoadMan::c_pTheInstance;
  if (!pLoad || !pLoad->m_bHold) return;
  // The hold must be cleared first, because HideIcon returns at once while it is set.
  pLoad->m_bHold = 0;
  pLoad->HideIcon(0);
}
