/*
 * Answers each scoring question by asking the running managers at the moment of the call, so the
 * service keeps no state of its own and nothing here can go stale between shots. Any manager,
 * creature or flag may be absent, and every method has an answer for that case: false, 0, a
 * dropped change or the fallback class's value. Callers therefore need no set-up order, but they
 * must test the bool results before they use what was asked for.
 */
#include "turns/ScoringNeighboursService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "golf/Round.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/WeaponMan.h"
#include "landscape/BaseLandscape.h"
#include "physics/CollisionMan.h"
#include "turns/TeamLogic.h"

ScoringNeighboursService& ScoringNeighboursService::Instance() {
  static ScoringNeighboursService s_instance;
  return s_instance;
}

bool ScoringNeighboursService::GetCurrentPlobTeam(uint32_t& team) {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob) return false;
  team = pPlob->m_uTeam;
  return true;
}

bool ScoringNeighboursService::GetCurrentPlobPosition(XVector3& position) {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob) return false;
  position = pPlob->GetPosition();
  return true;
}

uint32_t ScoringNeighboursService::GetNumTurns(uint32_t team) {
  // A result of 0 can mean no team logic, a team index out of range or a team that has not yet had
  // a turn.
  return TeamLogic::c_pTheInstance ? TeamLogic::c_pTheInstance->GetNumTurns(team) : 0;
}

void ScoringNeighboursService::IncNumShotsEndedAsForfeitOfCurrentTeam() {
  if (TeamLogic::c_pTheInstance) TeamLogic::c_pTheInstance->IncNumShotsEndedAsForfeit(CommonGameData::GetCurrentTeam());
}

uint32_t ScoringNeighboursService::GetCurrentHolePar() {
  const uint32_t course = CommonGameData::GetCurrentCourse();
  const uint32_t hole = CommonGameData::GetCurrentHole();
  // Course and hole are checked before they index the par table; outside the catalogue the par is
  // 0.
  if (!CommonGameData::c_pTheInstance || course >= RuvaCourseCatalogue::kNumCourses ||
      hole >= RuvaCourseCatalogue::kNumHoleSlots)
    return 0;
  return CommonGameData::c_pTheInstance->GetHolePar(course, hole);
}

bool ScoringNeighboursService::GetFlagPosition(XVector3& position) {
  return RuvaFlagMan::GetRunningFlagPosition(position);
}

bool ScoringNeighboursService::IsFlagBallInHole() {
  const RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag();
  return pFlag && pFlag->IsBallInHole();
}

void ScoringNeighboursService::SetFlagBallInHole(bool inHole) {
  if (RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag()) pFlag->SetBallInHole(inHole);
}

bool ScoringNeighboursService::HasWeaponMan() { return WeaponMan::c_pTheInstance != nullptr; }

// Copies the round's values into state, so the caller keeps no pointer to a round that may go
// away. On false, state is left as it was; that also covers a value of which outside the three
// cases, since pRound then stays null.
bool ScoringNeighboursService::GetShotRound(eShotRound which, RoundState& state) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  if (!pMan) return false;
  Round* pRound = nullptr;
  switch (which) {
    case kShotRound_Active:
      pRound = pMan->GetCurrentActiveRound();
      break;
    case kShotRound_GolfBall:
      pRound = pMan->GetRuvaBallRound();
      break;
    case kShotRound_GolfMine:
      pRound = pMan->GetRuvaMineRound();
      break;
  }
  if (!pRound) return false;
  state.position = pRound->GetPosition();
  state.launchPosition = pRound->m_vLaunchPosition;
  state.numBounces = pRound->GetNumBounces();
  state.enteredInteractiveObject = (pRound->m_uRoundFlags & Round::kInCourseObject) != 0;
  state.atRest = pRound->IsAtRest();
  state.simulation = pRound->IsSimulation();
  return true;
}

uint32_t ScoringNeighboursService::GetSelectedClub() {
  const WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetCurrentClub() : ScoringNeighboursFallback::GetSelectedClub();
}

bool ScoringNeighboursService::GetSurfaceKindAt(const XVector3& point, uint32_t& kind) {
  if (!CollisionMan::c_pTheInstance) return false;
  // The point can have no collision type, and kind is then left unwritten.
  const CollisionMan::CollisionTypes* pType = CollisionMan::c_pTheInstance->GetCollisionType(point, 0.0f);
  if (!pType) return false;
  kind = pType->m_LandscapeType;
  return true;
}

float ScoringNeighboursService::GetLandscapePixelScaleX() {
  const BaseLandscape* pLand = CollisionMan::GetLand();
  return pLand ? pLand->GetPixelsPerWorldUnitAcross() : ScoringNeighboursFallback::GetLandscapePixelScaleX();
}
