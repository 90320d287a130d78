#include "golf/WeaponsService.h"

#include "golf/Round.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/WeaponMan.h"

WeaponsService& WeaponsService::Instance() {
  static WeaponsService s_instance;
  return s_instance;
}

uint32_t WeaponsService::GetCurrentClub() {
  const WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetCurrentClub() : WeaponsFallback::GetCurrentClub();
}

int32_t WeaponsService::GetGolfBallTrackableId() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  const Round* pRound = pMan ? pMan->GetRuvaRound() : nullptr;
  return pRound ? (int32_t)pRound->m_Trackable.GetID() : WeaponsFallback::GetGolfBallTrackableId();
}

bool WeaponsService::GetShotRound(eShotRound which, RoundState& state) {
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

bool WeaponsService::GetFlagPosition(XVector3& position) { return RuvaFlagMan::GetRunningFlagPosition(position); }

bool WeaponsService::IsFlagBallInHole() {
  const RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag();
  return pFlag && pFlag->IsBallInHole();
}

void WeaponsService::SetFlagBallInHole(bool inHole) {
  if (RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag()) pFlag->SetBallInHole(inHole);
}

XVector3 WeaponsService::GetElectromagneticForce(const XVector3& point) {
  XVector3 force = {0.0f, 0.0f, 0.0f};
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->GetCombinedElectromagneticForceAtPoint(point, force);
  return force;
}

void WeaponsService::ProdNearbyMines(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbyMines(point, radius);
}

void WeaponsService::ProdNearbyTotems(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbyTotems(point, radius);
}

void WeaponsService::ProdNearbyElectromagnets(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbyElectromagnets(point, radius);
}

void WeaponsService::ProdNearbySentryGuns(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbySentryGuns(point, radius);
}

void WeaponsService::ProdNearbyWeaponTargets(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbyWeaponTargets(point, radius);
}

bool WeaponsService::IsMineRound(CollidableEntity* pBody) {
  const WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan && pMan->IsPoolMine(pBody);
}

uint32_t WeaponsService::GetDropObstacleFlames(float* pX, uint32_t max) {
  const WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetFlamesInUse(pX, max) : 0;
}

void WeaponsService::UpdateFlag(uint32_t time) {
  if (RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag()) pFlag->LogicUpdate(time);
}
