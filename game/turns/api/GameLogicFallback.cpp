/*
 * Gives callers of g_InGame harmless answers while no game logic is registered: queries report
 * zero, false, null or empty, and commands do nothing. The two exceptions are IsOutsidePlay, which
 * is true, and GetCurrentTimer, which is 1. The object has no state, so no call changes what a
 * later one returns.
 */
#include "turns/api/GameLogicFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
// Must stay above g_InGame: statics in one source file are initialised in the order they are
// defined, so the slot receives an object that is already constructed.
GameLogicFallback l_theGameLogicFallback;
}  // namespace

GameInterfaceSlot<IGameLogic> g_InGame("IGameLogic", l_theGameLogicFallback);

TaskObject* GameLogicFallback::GetGameLogic() { return nullptr; }
TaskObject* GameLogicFallback::GetTurnLogic() { return nullptr; }
// The scale is not written, so a caller may use it only after a true result.
bool GameLogicFallback::GetSlowMotion(float*) { return false; }
float GameLogicFallback::GetWindSpeed() { return 0.0f; }
bool GameLogicFallback::GetTurnSlot(int32_t&) { return false; }
// The timer is the seconds left plus one, so 1 stands for 0 seconds; returning 0 would mean -1.
int32_t GameLogicFallback::GetCurrentTimer() { return 1; }
float GameLogicFallback::GetCurrentTeamTime() { return 0.0f; }
uint32_t GameLogicFallback::GetTeamKills(uint32_t) { return 0; }
uint32_t GameLogicFallback::GetNumTurns(uint32_t) { return 0; }
bool GameLogicFallback::HasTurnLogic() { return false; }
bool GameLogicFallback::IsOutsidePlay() { return true; }
uint32_t GameLogicFallback::GetTally(uint32_t, uint32_t) { return 0; }
bool GameLogicFallback::IsSuddenDeath() { return false; }
void GameLogicFallback::RestartTurnLogic() {}
bool GameLogicFallback::IsBriefingActiveAndVisible() { return false; }
bool GameLogicFallback::IsBriefingVisible() { return false; }
void GameLogicFallback::ResetPlobAnims() {}
void GameLogicFallback::SetPlobAddons() {}
XString GameLogicFallback::GetRandomPlobName() { return XString(); }
void GameLogicFallback::ResetScoreCard(uint32_t, bool) {}
uint32_t GameLogicFallback::GetNumPlayersInScoreCard(uint32_t) { return 0; }
void GameLogicFallback::SetScoreCardPlayerName(uint32_t, uint32_t, const XString&) {}
void GameLogicFallback::CreateCustomGameScoreCard(uint32_t) {}
uint32_t GameLogicFallback::GetStrokes(uint32_t, uint32_t, uint32_t) { return 0; }
uint32_t GameLogicFallback::GetTeamHolePoints() { return 0; }
bool GameLogicFallback::IsHoleFinished(uint32_t, uint32_t) { return false; }
// Unlike GetSlowMotion and GetTurnSlot, this writes its output even when returning false, so
// bPending can be read without checking the result.
bool GameLogicFallback::IsHoleFinishedPending(uint32_t, uint32_t, bool, bool& bPending) {
  bPending = false;
  return false;
}
bool GameLogicFallback::IsUnlocked(uint32_t, uint32_t, uint32_t) { return false; }
uint32_t GameLogicFallback::GetProgressScore(uint32_t, uint32_t, uint32_t) { return 0; }
bool GameLogicFallback::IsShotBannerVisible() { return false; }
void GameLogicFallback::EndCurrentEvent() {}
void GameLogicFallback::SetSlowMo(bool) {}
