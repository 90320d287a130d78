/*
 * Looks up creatures by id and teams by count for the scoring code, reading PlobMan and TeamLogic
 * afresh on each call. The per-creature getters go through FindPlob and give a default when it
 * returns null.
 */
#include "turns/MatchNeighboursService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "turns/TeamLogic.h"

MatchNeighboursService& MatchNeighboursService::Instance() {
  static MatchNeighboursService s_theService;
  return s_theService;
}

// The id is checked against the creature count before the table is read: with 4 creatures, ids 0
// to 3 pass. The result can be null, so callers test it.
Plob* MatchNeighboursService::FindPlob(uint32_t id) {
  const PlobMan* pPlobs = PlobMan::c_pTheInstance;
  return pPlobs && id < pPlobs->GetNumPlobs() ? pPlobs->GetPlob(id) : nullptr;
}

uint32_t MatchNeighboursService::GetNumPlobs() {
  const PlobMan* pPlobs = PlobMan::c_pTheInstance;
  return pPlobs ? pPlobs->GetNumPlobs() : 0;
}

int32_t MatchNeighboursService::GetCurrentPlobId() {
  // The real current creature: the phantom the computer player tries moves
  // with changes no statistic.
  const PlobMan* pPlobs = PlobMan::c_pTheInstance;
  // The index is given only while a real creature exists; otherwise -1 tells the caller there is
  // none to credit.
  return pPlobs && pPlobs->GetRealPlob() ? pPlobs->GetCurrentIndex() : -1;
}

// This is the creature's own m_Stats, not a copy: writes through it change the creature, and it
// must not be kept beyond the creature's life.
uint32_t* MatchNeighboursService::GetPlobStats(uint32_t id) {
  Plob* pPlob = FindPlob(id);
  return pPlob ? pPlob->m_Stats : nullptr;
}

bool MatchNeighboursService::IsPlobInPlay(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob && pPlob->IsActive();
}

bool MatchNeighboursService::HasPlobWalked(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob && (pPlob->m_uFlags & Plob::kFlagWalked) != 0;
}

uint32_t MatchNeighboursService::GetPlobSpeechBank(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob ? pPlob->m_uSpeechBank : MatchNeighboursFallback::GetPlobSpeechBank(id);
}

XString MatchNeighboursService::GetPlobName(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob ? pPlob->m_sPlobName : XString();
}

// An unknown id gives 0, the same as a creature in team 0.
uint32_t MatchNeighboursService::GetPlobTeam(uint32_t id) {
  const Plob* pPlob = FindPlob(id);
  return pPlob ? pPlob->m_uTeam : 0;
}

bool MatchNeighboursService::HasTeamLogic() { return TeamLogic::c_pTheInstance != nullptr; }

uint32_t MatchNeighboursService::GetNumTeams() {
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  return pTeams ? pTeams->m_uNumTeams : 0;
}
