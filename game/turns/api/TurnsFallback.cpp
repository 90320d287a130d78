/*
 * Answers ITurns queries with neutral values when no turn logic is there to do it: zero counts and
 * times, false, null pointers, and -1 from some index and result queries. Commands have empty
 * bodies, so calling one changes nothing and a later query still gives the same answer. A single
 * object of the class is created here and handed to the g_Turns slot. It keeps no state, so its
 * methods may be called in any order.
 */
#include "turns/api/TurnsFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
// Has to stay above g_Turns: objects in one source file are constructed in the order of their
// definitions, so the slot receives an object that already exists.
TurnsFallback l_theTurnsFallback;
}  // namespace

GameInterfaceSlot<ITurns> g_Turns("ITurns", l_theTurnsFallback);

uint32_t TurnsFallback::GetTurnState() { return 0; }
bool TurnsFallback::IsCameraInputBlocked() { return false; }
void TurnsFallback::StopCountdownTimerSounds() {}
bool TurnsFallback::ProcessWinCondition(bool) { return false; }
float TurnsFallback::GetCountdownTimeLeft() { return 0.0f; }
bool TurnsFallback::HasTeamLogic() { return false; }
uint32_t TurnsFallback::GetNumTeams() { return 0; }
void TurnsFallback::IncNumShotsEndedAsForfeitOfCurrentTeam() {}
bool TurnsFallback::IsWithinExitPoint(const XVector3&) { return false; }
// False tells the caller that no count was written; the argument keeps whatever value it had
// before the call.
bool TurnsFallback::GetLiveCollisionAreaCount(uint32_t&) { return false; }
void TurnsFallback::SetLiveCollisionAreaCount(uint32_t) {}
bool TurnsFallback::IsAITeam(uint32_t) { return false; }
// The one query here that answers true: with no teams known, a team number counts as local, so a
// caller that branches on it takes its local path.
bool TurnsFallback::IsTeamLocal(uint32_t) { return true; }
bool TurnsFallback::GetTurnLogicState(uint32_t&) { return false; }
uint32_t TurnsFallback::GetTeamStrength(uint32_t) { return 0; }
void TurnsFallback::IncreaseAmmo(uint32_t, uint32_t, int32_t) {}
void TurnsFallback::AddPlobDamage(int32_t, bool) {}
void TurnsFallback::SurrenderTeam(uint32_t) {}
// Null is the sole answer here, so a caller has to test the pointer before it uses it.
Plob* TurnsFallback::GetAnEnemy(const Plob*) { return nullptr; }
bool TurnsFallback::GetVictoryDance(uint32_t, uint32_t&, uint32_t&, uint32_t&) { return false; }
void TurnsFallback::AddExitPoint(const XVector3&) {}
uint32_t TurnsFallback::GetTeamAmmo(uint32_t, uint32_t) { return 0; }
uint32_t TurnsFallback::GetTeamTurnDelay(uint32_t, uint32_t) { return 0; }
uint32_t TurnsFallback::GetTeamNumShotsEndedAsForfeit(uint32_t) { return 0; }
void TurnsFallback::ReduceTeamAmmo(uint32_t, uint32_t) {}
bool TurnsFallback::IsWeaponsPanelOpen() { return false; }

void TurnsFallback::OpenWeaponsPanel(uint32_t) {}
bool TurnsFallback::HasTurnLogic() { return false; }
uint32_t TurnsFallback::GetTurnCounter() { return 0; }
// -1 rather than 0, so that a caller can tell "no stage" from a stage numbered 0.
int32_t TurnsFallback::GetChallengeStage() { return -1; }
void TurnsFallback::SetChallengeStage(int32_t) {}
float TurnsFallback::GetRoundTime() { return 0.0f; }
bool TurnsFallback::IsSuddenDeath() { return false; }
bool TurnsFallback::IsReplayRequested() { return false; }
const GamePad* TurnsFallback::GetVirtualPad() { return nullptr; }
void TurnsFallback::StartMainInTurn() {}
void TurnsFallback::CloseWeaponsPanel() {}
bool TurnsFallback::IsBriefingBoxActive() { return false; }
bool TurnsFallback::IsBriefingBoxVisible() { return false; }
void TurnsFallback::ShowBriefingBox() {}
void TurnsFallback::HideBriefingBox() {}
void TurnsFallback::ExitRound() {}
void TurnsFallback::OnLeaveCourse() {}
bool TurnsFallback::AreEnemies(const Plob*, const Plob*) { return false; }
uint32_t TurnsFallback::GetInitialTeamStrength(uint32_t) { return 0; }
uint32_t TurnsFallback::GetTotalEnemyStrength(uint32_t) { return 0; }
// Read alone, this 0 looks like team number 0; GetNumTeams, which is 0 here as well, tells the two
// apart.
uint32_t TurnsFallback::GetStrongestTeam() { return 0; }
uint32_t TurnsFallback::GetTeamNumPlobs(uint32_t) { return 0; }
int32_t TurnsFallback::GetTeamPlobIndex(uint32_t, uint32_t) { return -1; }
uint32_t TurnsFallback::GetNumLivePlobs(uint32_t) { return 0; }
uint32_t TurnsFallback::GetNumDeadPlobs(uint32_t) { return 0; }
bool TurnsFallback::IsPlobNextToPlayForTeam(const Plob*) { return false; }
bool TurnsFallback::GetTeamAlliedGroup(uint32_t, uint32_t&) { return false; }
uint32_t TurnsFallback::GetTeamNumTurns(uint32_t) { return 0; }
bool TurnsFallback::GetTeamBallInPlay(uint32_t) { return false; }
float TurnsFallback::GetTeamTime(uint32_t) { return 0.0f; }
float TurnsFallback::GetCurrentTeamTime() { return 0.0f; }
uint32_t TurnsFallback::GetStartingTeam() { return 0; }
int32_t TurnsFallback::GetCurrentPlayerID() { return -1; }
int32_t TurnsFallback::GetWinner() { return -1; }
uint32_t TurnsFallback::GetNumLiveGroups() { return 0; }
int32_t TurnsFallback::GetExitResult() { return -1; }
void TurnsFallback::UpdateTeams() {}
void TurnsFallback::SetEveryTeamsAmmo(uint32_t, uint8_t) {}
