/*
 * Answers questions about the running game by passing them to whatever holds the data at that
 * moment: GameLogic, TurnLogic and TeamLogic through their instance pointers, and the creature,
 * weapon and stats services. The service object keeps no data, so an answer can change between two
 * calls when a manager is created or destroyed. Methods that read a manager through its pointer
 * test it first and otherwise give a neutral value or the GameLogicFallback answer. Score cards go
 * to WeaponsService and hole progress to StatsService, with no test here.
 */
#include "turns/GameLogicService.h"

#include "creatures/CreaturesService.h"
#include "creatures/PlobNameGenerator.h"
#include "data/CommonGameData.h"
#include "golf/WeaponsService.h"
#include "hud/api/IHud.h"
#include "scoring/StatsService.h"
#include "turns/GameLogic.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"

// The function-local static is built on the first call, so the service can be fetched during
// start-up whatever order other globals are constructed in.
GameLogicService& GameLogicService::Instance() {
  static GameLogicService s_service;
  return s_service;
}

TaskObject* GameLogicService::GetGameLogic() { return GameLogic::c_pTheInstance; }

TaskObject* GameLogicService::GetTurnLogic() { return TurnLogic::c_pTheInstance; }

float GameLogicService::GetWindSpeed() { return GameLogic::GetWindSpeed(); }

// The scale is written only when the result is true, and pScale may be null for a caller that
// wants just the yes or no.
bool GameLogicService::GetSlowMotion(float* pScale) {
  const GameLogic* pLogic = GameLogic::c_pTheInstance;
  if (!pLogic || !pLogic->IsSlowMo()) return false;
  if (pScale) *pScale = pLogic->GetSlowMoScale();
  return true;
}

// Both objects must exist before the team is read. On false, slot keeps the value the caller gave
// it.
bool GameLogicService::GetTurnSlot(int32_t& slot) {
  if (!TurnLogic::c_pTheInstance || !CommonGameData::c_pTheInstance) return false;
  slot = (int32_t)CommonGameData::GetCurrentTeam();
  return true;
}

// Without a turn logic the answer is the base class's, not a plain 0 as in GetCurrentTeamTime.
int32_t GameLogicService::GetCurrentTimer() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn ? (int32_t)pTurn->GetCurrentTimer() : GameLogicFallback::GetCurrentTimer();
}

float GameLogicService::GetCurrentTeamTime() {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetCurrentTeamTime() : 0.0f;
}

uint32_t GameLogicService::GetTeamKills(uint32_t side) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  if (!pTeams) return GameLogicFallback::GetTeamKills(side);
  // GetTeamStats fills four outputs and only the first is wanted; the other three exist to satisfy
  // its signature.
  uint32_t kills = 0, other = 0, most = 0, mostOther = 0;
  pTeams->GetTeamStats(side, kills, other, most, mostOther);
  return kills;
}

uint32_t GameLogicService::GetNumTurns(uint32_t side) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetNumTurns(side) : 0;
}

bool GameLogicService::HasTurnLogic() { return TurnLogic::c_pTheInstance != nullptr; }

// True with no game logic or in state 1. A game logic still in state 0 gives false, as state 3
// does.
bool GameLogicService::IsOutsidePlay() {
  const GameLogic* pLogic = GameLogic::c_pTheInstance;
  return !pLogic || pLogic->GetState() == GameLogic::kState_ChoosingLandscape;
}

// GameLogic::GetTally checks the range, so slot 4 or word 7 gives 0, which a caller can't tell
// from an empty tally.
uint32_t GameLogicService::GetTally(uint32_t slot, uint32_t word) {
  const GameLogic* pLogic = GameLogic::c_pTheInstance;
  return pLogic ? pLogic->GetTally(slot, word) : 0;
}

bool GameLogicService::IsSuddenDeath() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn && pTurn->IsSuddenDeath();
}

bool GameLogicService::IsBriefingActiveAndVisible() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn && pTurn->BriefingBoxActive() && pTurn->BriefingBoxVisible();
}

bool GameLogicService::IsBriefingVisible() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn && pTurn->BriefingBoxVisible();
}

// Without a turn logic the early return leaves the HUD alone too. The HUD is enabled after
// DisenpushifyHudState, so nothing that call does to the HUD can undo the enabling.
void GameLogicService::RestartTurnLogic() {
  TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  if (!pTurn) return;
  pTurn->DisenpushifyHudState();
  g_Hud->EnableHud(true);
  pTurn->RestartPlobNames();
  pTurn->ResetTrueCurrentRoundTime();
}

// Running() may give null, and the request is then dropped rather than kept for later.
void GameLogicService::ResetPlobAnims() {
  if (CreaturesService* pPlobs = CreaturesService::Running()) pPlobs->ResetPlobAnims();
}

XString GameLogicService::GetRandomPlobName() { return PlobNameGenerator::GetRandomName(); }

void GameLogicService::SetPlobAddons() {
  if (CreaturesService* pPlobs = CreaturesService::Running()) pPlobs->SetPlobAddons();
}

// The score cards are one program-wide object; without it (never in the
// running game) there are no cards.
void GameLogicService::ResetScoreCard(uint32_t card, bool bClearNames) {
  WeaponsService::Instance().ResetScoreCard(card, bClearNames);
}

uint32_t GameLogicService::GetNumPlayersInScoreCard(uint32_t card) {
  return WeaponsService::Instance().GetNumPlayersInScoreCard(card);
}

void GameLogicService::SetScoreCardPlayerName(uint32_t card, uint32_t player, const XString& name) {
  WeaponsService::Instance().SetScoreCardPlayerName(card, player, name);
}

void GameLogicService::CreateCustomGameScoreCard(uint32_t teams) {
  WeaponsService::Instance().CreateCustomGameScoreCard(teams);
}

uint32_t GameLogicService::GetStrokes(uint32_t card, uint32_t slot, uint32_t hole) {
  return WeaponsService::Instance().GetScoreCardStrokes(card, slot, hole);
}

uint32_t GameLogicService::GetTeamHolePoints() {
  // The scoring never takes a hole's points below 0.
  const int32_t points = StatsService::Instance().GetCurrentHolePoints();
  // The sign is tested before the cast because -1 as uint32_t would be 4294967295, a huge score.
  return points > 0 ? (uint32_t)points : 0;
}

// The hole-progress service runs for the whole program; without it no hole
// is finished or unlocked and nothing is scored.
bool GameLogicService::IsHoleFinished(uint32_t course, uint32_t hole) {
  return StatsService::Instance().IsHoleFinished(course, hole);
}

// Both flags pass straight through; what bPending holds afterwards is decided by the stats
// service.
bool GameLogicService::IsHoleFinishedPending(uint32_t course, uint32_t hole, bool bAcknowledge, bool& bPending) {
  return StatsService::Instance().IsHoleFinishedPending(course, hole, bAcknowledge, bPending);
}

// Unlocked here means that the hole's objective of the given type is met.
bool GameLogicService::IsUnlocked(uint32_t type, uint32_t course, uint32_t hole) {
  return StatsService::Instance().IsHoleObjectiveMet(type, course, hole);
}

uint32_t GameLogicService::GetProgressScore(uint32_t kind, uint32_t course, uint32_t hole) {
  return StatsService::Instance().GetHoleProgressScore(kind, course, hole);
}

bool GameLogicService::IsShotBannerVisible() { return StatsService::Instance().IsShotBannerVisible(); }

void GameLogicService::EndCurrentEvent() { StatsService::Instance().EndCurrentEvent(); }

void GameLogicService::SetSlowMo(bool bOn) {
  if (GameLogic* pGame = GameLogic::c_pTheInstance) pGame->SetSlowMo(bOn);
}
