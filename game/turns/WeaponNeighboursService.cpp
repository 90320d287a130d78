/*
 * Looks up the manager or current creature needed at the time of each call and reads the answer
 * from it, so nothing is cached here between calls. Bodies handed in as CollidableEntity are
 * matched by address against the creature manager's creatures before any creature member is used.
 * Where the manager or creature is absent, queries give a neutral value or the fallback's answer,
 * and commands do nothing.
 */
#include "turns/WeaponNeighboursService.h"

#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "creatures/ExplosionMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/Round.h"
#include "golf/RuvaFlagMan.h"
#include "scoring/EventsManager.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsMan.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"

// The instance is built on the first call, so it can be used during start-up whatever order the
// program's statics are initialised in.
WeaponNeighboursService& WeaponNeighboursService::Instance() {
  static WeaponNeighboursService s_instance;
  return s_instance;
}

bool WeaponNeighboursService::GetFlagPosition(XVector3& position) {
  return RuvaFlagMan::GetRunningFlagPosition(position);
}

CollidableEntity* WeaponNeighboursService::GetCurrentPlob() { return PlobMan::GetRunningCurrentPlob(); }

// The body may be something other than a creature, so it is compared by address and the radius is
// read through the matching Plob pointer, never by casting pBody.
float WeaponNeighboursService::GetPlobCollisionRadius(CollidableEntity* pBody) {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan || !pBody) return 0.0f;
  for (uint32_t i = 0; i < pMan->GetNumPlobs(); ++i)
    if (pMan->GetPlob(i) == pBody) return pMan->GetPlob(i)->GetCollisionRadius();
  // The current creature is compared separately in case the table does not hold it. pBody is not
  // null here, so a match also proves that the current creature exists.
  if (pBody == pMan->GetCurrentPlob()) return pMan->GetCurrentPlob()->GetCollisionRadius();
  return 0.0f;
}

// The 0 given without a current creature looks the same as a creature whose m_uTeam is 0; a caller
// that must tell them apart has to check GetCurrentPlob for null first.
uint32_t WeaponNeighboursService::GetCurrentPlobTeam() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->m_uTeam : 0;
}

uint32_t WeaponNeighboursService::GetCurrentPlobState() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->m_eState : 0;
}

// The result is signed so that -1 can mean none, both for a creature without a weapon and for no
// creature at all.
int32_t WeaponNeighboursService::GetCurrentPlobWeapon() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? (int32_t)p->m_uWeapon : -1;
}

int32_t WeaponNeighboursService::GetCurrentPlobUtility() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? (int32_t)p->m_uUtility : -1;
}

// Without a creature the base class is asked, so its value for no active utility is kept in one
// place.
uint32_t WeaponNeighboursService::GetCurrentActiveRuvaUtility() {
  Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->GetCurrentActiveRuvaUtility() : WeaponNeighboursFallback::GetCurrentActiveRuvaUtility();
}

void WeaponNeighboursService::SetCurrentRuvaUtilityActivity(bool bOn, bool bQuick) {
  if (Plob* p = PlobMan::GetRunningCurrentPlob()) p->SetRuvaUtilityActivity(bOn, bQuick);
}

void WeaponNeighboursService::SetCurrentPlobAimAngle(float degrees) {
  if (Plob* p = PlobMan::GetRunningCurrentPlob()) p->m_fAimAngle = degrees;
}

// An m_fScale of 0.5 gives half of kPlobScale, while no creature gives plain 1.0, not kPlobScale.
float WeaponNeighboursService::GetCurrentPlobScale() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? Plob::kPlobScale * p->m_fScale : 1.0f;
}

uint32_t WeaponNeighboursService::GetCurrentPlobFlags() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->m_uFlags : 0;
}

// Both conditions must hold: a creature with the invisible flag that is still being shown
// (m_bVisible) does not count as hidden, nor does one merely not shown without the flag.
bool WeaponNeighboursService::IsCurrentPlobHidden() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p && (p->m_uFlags2 & Plob::kFlag2Invisible) && !p->m_bVisible;
}

// False also covers having no current creature, so it must not be read as meaning that the
// computer is playing.
bool WeaponNeighboursService::IsCurrentPlobHuman() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p && !p->IsAI();
}

BaseMesh* WeaponNeighboursService::GetCurrentPlobMesh() {
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  return p ? p->GetMesh() : nullptr;
}

// The search ends at the first computer creature, even if its damage is 0: with a human, then
// computer creatures at 30 and 50, the result is 30. On false, damage is left as the caller had
// it.
bool WeaponNeighboursService::GetFirstAIPlobPendingDamage(int32_t& damage) {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan) return false;
  for (uint32_t i = 0; i < pMan->GetNumPlobs(); ++i) {
    const Plob* p = pMan->GetPlob(i);
    if (p && p->IsAI()) {
      damage = p->m_iPendingDamage;
      return true;
    }
  }
  return false;
}

float WeaponNeighboursService::GetCurrentPlobAimAngleTarget() {
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  return pPlob ? pPlob->m_fAimAngleTarget : WeaponNeighboursFallback::GetCurrentPlobAimAngleTarget();
}

void WeaponNeighboursService::RoundLandedOn(uint32_t team, uint32_t surface, uint32_t lie) {
  if (EventsManager* pEvents = EventsManager::c_pTheInstance) pEvents->RoundLandedOn(team, surface, lie);
}

void WeaponNeighboursService::PushScoringNotification(uint32_t notification) {
  if (RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance) pScoring->PushNotification(notification);
}

void WeaponNeighboursService::AddTurnStat(uint32_t counter) {
  if (StatsMan* pStats = StatsMan::c_pTheInstance) pStats->AddTurnStat(counter, 1);
}

void WeaponNeighboursService::SetCameraZoomLevel(uint32_t level) {
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetZoomLevelIndex(level);
}

bool WeaponNeighboursService::IsPlobSpeechPlaying() {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan && pMan->IsPlobSpeechPlaying();
}

CollidableEntity* WeaponNeighboursService::GetNearestPlob(const XVector3& point) {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->GetNearestPlob(point) : nullptr;
}

// Only the manager's table is searched, so unlike in GetPlobCollisionRadius a current creature
// outside it plays nothing.
void WeaponNeighboursService::PlayPlobRandomSound(CollidableEntity* pBody, const uint32_t* pSounds, uint32_t count) {
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan || !pBody) return;
  for (uint32_t id = 0; id < pMan->GetNumPlobs(); ++id) {
    Plob* pPlob = pMan->GetPlob(id);
    if (pPlob && static_cast<CollidableEntity*>(pPlob) == pBody) {
      pPlob->PlayRandomSound(pSounds, count, Plob::kNoSpeechBank, false);
      return;
    }
  }
}

// bPhantom is written only when the result is true; on false it keeps the caller's value and
// carries no answer.
bool WeaponNeighboursService::IsComputerPlob(CollidableEntity* pBody, bool& bPhantom) {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan || !pBody) return false;
  const Plob* pPlob = nullptr;
  for (uint32_t i = 0; i < pMan->GetNumPlobs() && !pPlob; ++i)
    if (pMan->GetPlob(i) == pBody) pPlob = pMan->GetPlob(i);
  // This is reached with pPlob still null when the table had no match, which lets a current
  // creature outside the table be recognised too.
  if (!pPlob && pMan->GetCurrentPlob() == pBody) pPlob = pMan->GetCurrentPlob();
  if (!pPlob || !pPlob->IsAI()) return false;
  bPhantom = pPlob->IsPhantom();
  return true;
}
