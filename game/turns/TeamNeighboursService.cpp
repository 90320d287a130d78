/*
 * Answers the teams from TurnLogic's live turn counter, or with the fallback's 0 while no
 * TurnLogic exists, and from GameLogic for the win.
 */
#include "turns/TeamNeighboursService.h"

#include "turns/GameLogic.h"
#include "turns/TurnLogic.h"

TeamNeighboursService& TeamNeighboursService::Instance() {
  static TeamNeighboursService s_service;
  return s_service;
}

uint32_t TeamNeighboursService::GetTurnCounter() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn ? pTurn->m_uTurnCounter : TeamNeighboursFallback::GetTurnCounter();
}

bool TeamNeighboursService::IsMatchWon() { return GameLogic::IsMatchWon(); }
