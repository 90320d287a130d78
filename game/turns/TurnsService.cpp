/*
 * Answers questions about the running round, and passes commands on, through the TurnLogic,
 * TeamLogic and ExitPointMan singletons. The methods look up c_pTheInstance on each call instead
 * of caching it, so a manager may appear or vanish between calls. When the one needed is absent, a
 * command does nothing, and a query returns the TurnsFallback answer or a fixed neutral value.
 * Queries with reference parameters return false in that case and leave those parameters
 * unwritten.
 */
#include "turns/TurnsService.h"

#include "data/CommonGameData.h"
#include "online/api/INetwork.h"
#include "turns/ExitPointMan.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"

TurnsService& TurnsService::Instance() {
  static TurnsService s_instance;
  return s_instance;
}

// The returned value alone does not show whether TurnLogic or the fallback supplied it;
// GetTurnLogicState reports that separately through its bool.
uint32_t TurnsService::GetTurnState() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn ? pTurn->m_eMainState : TurnsFallback::GetTurnState();
}

// The weapons panel blocks the camera, with a narrower rule online. With the panel open in a
// networked match, a remote team's turn gives false and a local team's turn gives true; offline
// the answer is true for whichever team is playing.
bool TurnsService::IsCameraInputBlocked() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  // Tested first, so g_Network is consulted only while the panel flag is set.
  if (!pTurn || !(pTurn->m_uFlags & TurnLogic::kFlagWeaponsPanel)) return false;
  // In a networked match the panel takes the view only from the team
  // playing on this machine.
  if (g_Network->IsMatchActive()) return TeamLogic::c_pTheInstance && TeamLogic::c_pTheInstance->IsCurrentTeamLocal();
  return true;
}

void TurnsService::StopCountdownTimerSounds() {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->StopCountdownTimerSounds();
}

bool TurnsService::ProcessWinCondition(bool bUpdate) {
  TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn ? pTurn->ProcessWinCondition(bUpdate) : TurnsFallback::ProcessWinCondition(bUpdate);
}

float TurnsService::GetCountdownTimeLeft() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn ? pTurn->GetCurrentTimer() : TurnsFallback::GetCountdownTimeLeft();
}

// Lets a caller tell a real zero from the zero that many team queries return when there is no
// TeamLogic.
bool TurnsService::HasTeamLogic() { return TeamLogic::c_pTheInstance != nullptr; }

uint32_t TurnsService::GetNumTeams() {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->m_uNumTeams : 0;
}

// The team number comes from CommonGameData, not from TeamLogic, and is read only once TeamLogic
// is known to exist.
void TurnsService::IncNumShotsEndedAsForfeitOfCurrentTeam() {
  if (TeamLogic::c_pTheInstance) TeamLogic::c_pTheInstance->IncNumShotsEndedAsForfeit(CommonGameData::GetCurrentTeam());
}

// Without an ExitPointMan no point counts as inside an exit.
bool TurnsService::IsWithinExitPoint(const XVector3& point) {
  const ExitPointMan* pExits = ExitPointMan::c_pTheInstance;
  return pExits && pExits->IsWithinExitPoint(point, 0.0f, false);
}

// On false, count keeps whatever the caller had in it, so test the result before using it.
bool TurnsService::GetLiveCollisionAreaCount(uint32_t& count) {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  if (!pTurn) return false;
  count = pTurn->m_uCollisionAreas;
  return true;
}

void TurnsService::SetLiveCollisionAreaCount(uint32_t count) {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->m_uCollisionAreas = count;
}

bool TurnsService::IsAITeam(uint32_t team) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams && pTeams->IsAITeam(team);
}

// Unlike the other yes/no team queries, this one answers true when TeamLogic is absent: every team
// is then local, while IsAITeam says that none is AI.
bool TurnsService::IsTeamLocal(uint32_t team) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return !pTeams || pTeams->IsTeamLocal(team);
}

bool TurnsService::GetTurnLogicState(uint32_t& state) {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  if (!pTurn) return false;
  state = (uint32_t)pTurn->m_eMainState;
  return true;
}

uint32_t TurnsService::GetTeamStrength(uint32_t team) {
  return TeamLogic::c_pTheInstance ? TeamLogic::c_pTheInstance->GetTeamStrength(team) : 0;
}

// The signed amount and both indices go through unchanged; no range check happens at this level.
void TurnsService::IncreaseAmmo(uint32_t team, uint32_t weapon, int32_t amount) {
  if (TeamLogic* pTeams = TeamLogic::c_pTheInstance) pTeams->IncreaseAmmo(team, weapon, amount);
}

void TurnsService::AddPlobDamage(int32_t amount, bool bOwn) {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->AddPlobDamage(amount, bOwn);
}

void TurnsService::SurrenderTeam(uint32_t team) {
  if (TeamLogic* pTeams = TeamLogic::c_pTheInstance) pTeams->SurrenderTeam(team);
}

Plob* TurnsService::GetAnEnemy(const Plob* pPlob) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetAnEnemy(pPlob) : nullptr;
}

// Succeeds for any team in the winner's allied group, not just the winner. If team 2 won and team
// 0 shares its group, asking for team 0 returns true with team 0's own dance and dead count. A
// team from another group gets false and its outputs stay untouched.
bool TurnsService::GetVictoryDance(uint32_t team, uint32_t& dance, uint32_t& deadPlobs, uint32_t& numTeams) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  // Both numbers index m_Teams below, so both are bounded first. The sign test on m_iWinner has to
  // come before the cast to unsigned, where -1 would turn into 4294967295.
  if (!pTeams || team >= TeamLogic::kMaxTeams || pTeams->m_iWinner < 0 ||
      pTeams->m_iWinner >= (int32_t)TeamLogic::kMaxTeams)
    return false;
  const uint32_t winner = (uint32_t)pTeams->m_iWinner;
  if (pTeams->m_Teams[team].m_uAlliedGroup != pTeams->m_Teams[winner].m_uAlliedGroup) return false;
  dance = pTeams->GetTeamVictoryDanceIndex(team);
  deadPlobs = pTeams->GetNumDeadPlobs(team);
  // Counts all teams in the match, not only the winning group.
  numTeams = pTeams->m_uNumTeams;
  return true;
}

void TurnsService::AddExitPoint(const XVector3& point) {
  if (ExitPointMan* pExits = ExitPointMan::c_pTheInstance) pExits->AddExitPoint(point);
}

uint32_t TurnsService::GetTeamAmmo(uint32_t team, uint32_t weapon) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetAmmo(team, weapon) : 0;
}

uint32_t TurnsService::GetTeamTurnDelay(uint32_t team, uint32_t weapon) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetTurnDelay(team, weapon) : 0;
}

uint32_t TurnsService::GetTeamNumShotsEndedAsForfeit(uint32_t team) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetNumShotsEndedAsForfeit(team) : 0;
}

void TurnsService::ReduceTeamAmmo(uint32_t team, uint32_t weapon) {
  if (TeamLogic* pTeams = TeamLogic::c_pTheInstance) pTeams->ReduceAmmo(team, weapon);
}

bool TurnsService::IsWeaponsPanelOpen() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn && (pTurn->m_uFlags & TurnLogic::kFlagWeaponsPanel) != 0;
}

void TurnsService::OpenWeaponsPanel(uint32_t) {
  // The panel has the one form the player opens with the club button, the
  // golf bag on its clubs: it shows no other team's weapons, so the team
  // the steal found is not passed on.
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->OpenWeaponsPanel(0);
}

// Null means there is no TurnLogic at this moment. The pointer refers to the static service, so it
// outlives the TurnLogic that was tested for; later calls through it look the manager up again and
// fall back if it has gone.
TurnsService* TurnsService::Running() { return TurnLogic::c_pTheInstance ? &Instance() : nullptr; }

bool TurnsService::HasTurnLogic() { return TurnLogic::c_pTheInstance != nullptr; }

uint32_t TurnsService::GetTurnCounter() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn ? pTurn->m_uTurnCounter : TurnsFallback::GetTurnCounter();
}

int32_t TurnsService::GetChallengeStage() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn ? pTurn->m_iChallengeStage : TurnsFallback::GetChallengeStage();
}

// The stage is stored unchecked. With no TurnLogic it is lost, and GetChallengeStage keeps giving
// the fallback's value.
void TurnsService::SetChallengeStage(int32_t stage) {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->m_iChallengeStage = stage;
}

float TurnsService::GetRoundTime() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn ? pTurn->m_fRoundTime : TurnsFallback::GetRoundTime();
}

bool TurnsService::IsSuddenDeath() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn && pTurn->IsSuddenDeath();
}

bool TurnsService::IsReplayRequested() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn && pTurn->IsReplayRequested();
}

// Points at a member inside TurnLogic, so it is valid only as long as that object lives; fetch it
// again instead of keeping it.
const GamePad* TurnsService::GetVirtualPad() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn ? &pTurn->m_VirtualPad : nullptr;
}

void TurnsService::StartMainInTurn() {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->StartMain_InTurn();
}

void TurnsService::CloseWeaponsPanel() {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->CloseWeaponsPanel();
}

bool TurnsService::IsBriefingBoxActive() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn && pTurn->BriefingBoxActive();
}

bool TurnsService::IsBriefingBoxVisible() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn && pTurn->BriefingBoxVisible();
}

void TurnsService::ShowBriefingBox() {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->ShowBriefingBox();
}

void TurnsService::HideBriefingBox() {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->HideBriefingBox();
}

void TurnsService::ExitRound() {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->ExitRound();
}

void TurnsService::OnLeaveCourse() {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->OnLeaveCourse();
}

// The counterpart of Running() for TeamLogic. The two test different singletons, so a non-null
// result here says nothing about whether TurnLogic exists.
TurnsService* TurnsService::Teams() { return TeamLogic::c_pTheInstance ? &Instance() : nullptr; }

bool TurnsService::AreEnemies(const Plob* pA, const Plob* pB) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams && pTeams->AreEnemies(pA, pB);
}

uint32_t TurnsService::GetInitialTeamStrength(uint32_t team) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetInitialTeamStrength(team) : 0;
}

uint32_t TurnsService::GetTotalEnemyStrength(uint32_t team) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetTotalEnemyStrength(team) : 0;
}

// Team numbers start at 0, so 0 can be a real team or a missing TeamLogic; HasTeamLogic()
// separates the two. GetStartingTeam has the same ambiguity.
uint32_t TurnsService::GetStrongestTeam() {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->m_uStrongestTeam : 0;
}

uint32_t TurnsService::GetTeamNumPlobs(uint32_t team) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetNumPlobs(team) : 0;
}

// Absence gives -1 and not 0, which keeps it apart from a real index of zero.
int32_t TurnsService::GetTeamPlobIndex(uint32_t team, uint32_t i) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetPlobIndex(team, i) : -1;
}

uint32_t TurnsService::GetNumLivePlobs(uint32_t team) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetNumLivePlobs(team) : 0;
}

uint32_t TurnsService::GetNumDeadPlobs(uint32_t team) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetNumDeadPlobs(team) : 0;
}

bool TurnsService::IsPlobNextToPlayForTeam(const Plob* pPlob) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams && pTeams->IsPlobNextToPlayForTeam(pPlob);
}

// Group 0 needs no special meaning, because the bool carries success. A team at or beyond
// kMaxTeams is refused before it can index past m_Teams.
bool TurnsService::GetTeamAlliedGroup(uint32_t team, uint32_t& group) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  if (!pTeams || team >= TeamLogic::kMaxTeams) return false;
  group = pTeams->m_Teams[team].m_uAlliedGroup;
  return true;
}

uint32_t TurnsService::GetTeamNumTurns(uint32_t team) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetNumTurns(team) : 0;
}

bool TurnsService::GetTeamBallInPlay(uint32_t team) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams && pTeams->GetBallInPlay(team);
}

float TurnsService::GetTeamTime(uint32_t team) {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetTeamTime(team) : 0.0f;
}

float TurnsService::GetCurrentTeamTime() {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetCurrentTeamTime() : 0.0f;
}

uint32_t TurnsService::GetStartingTeam() {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->m_uStartingTeam : 0;
}

int32_t TurnsService::GetCurrentPlayerID() {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->GetCurrentPlayerID() : -1;
}

// Any negative value means no winner to GetVictoryDance, so the -1 given without TeamLogic fits
// the same convention.
int32_t TurnsService::GetWinner() {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->m_iWinner : -1;
}

uint32_t TurnsService::GetNumLiveGroups() {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->m_uNumLiveGroups : 0;
}

int32_t TurnsService::GetExitResult() {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->m_iExitResult : -1;
}

void TurnsService::UpdateTeams() {
  if (TeamLogic* pTeams = TeamLogic::c_pTheInstance) pTeams->UpdateTeams();
}

// Overwrites the stock instead of adding to it: with two teams and a count of 3, teams 0 and 1
// both end up with 3 of the weapon, whatever they held before. The parameter is 8 bits wide, so
// 255 is the most that can be set. An out-of-range weapon changes nothing.
void TurnsService::SetEveryTeamsAmmo(uint32_t weapon, uint8_t count) {
  TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  if (!pTeams || weapon >= TeamLogic::kNumWeapons) return;
  // The first bound skips slots with no team in this match; the second keeps the index inside
  // m_Teams even if m_uNumTeams were larger than the array.
  for (uint32_t t = 0; t < pTeams->m_uNumTeams && t < TeamLogic::kMaxTeams; ++t)
    pTeams->m_Teams[t].m_Ammo[weapon] = count;
}
