/*
 * Answers questions about crates, cannons, cable cars and gravestones, and passes orders on to
 * them and to spectators and sentry guns. Managers are looked up on each call and nothing is kept
 * between calls, so a query made without its manager reports nothing found. Bodies that arrive as
 * CollidableEntity pass an IsA check before they are cast. The gravestone calls that depend on a
 * creature's number turn to CourseObjectsFallback when that number leads to no gravestone.
 */
#include "course/CourseObjectsService.h"

#include "course/CivilianPlob.h"
#include "course/CrateMan.h"
#include "course/Gravestone.h"
#include "course/InteractiveObjCannon.h"
#include "course/InteractiveObjMan.h"
#include "course/InteractiveObjTransport.h"
#include "course/SentryGun.h"
#include "creatures/CreaturesService.h"

CourseObjectsService& CourseObjectsService::Instance() {
  static CourseObjectsService s_instance;
  return s_instance;
}

bool CourseObjectsService::HasCrateManager() { return CrateMan::c_pTheInstance != nullptr; }

CollidableEntity* CourseObjectsService::GetCrate(uint32_t list, uint32_t slot) {
  const CrateMan* pMan = CrateMan::c_pTheInstance;
  if (!pMan || list >= ICourseObjects::kNumCrateLists) return nullptr;
  Crate* p = pMan->GetCrate(list, slot);
  // A slot can hold a crate object that is not in use; callers get null for it, just as for an
  // empty slot.
  return p && p->IsInUse() ? p : nullptr;
}

// The crate's own kind and slot are looked up in the manager, and the result must be this same
// object. On false, info is left untouched.
bool CourseObjectsService::GetCrateInfo(CollidableEntity* pBody, CrateInfo& info) {
  const CrateMan* pMan = CrateMan::c_pTheInstance;
  if (!pMan || !pBody || !pBody->GetClass()->IsA(&Crate::c_class)) return false;
  const Crate* p = static_cast<const Crate*>(pBody);
  // Only the manager's own crates: a body of the class elsewhere is not one.
  if (pMan->GetCrate(p->m_uKind, p->m_uSlot) != p) return false;
  info.m_uStateFlags = p->m_uStateFlags;
  info.m_uKind = p->m_uKind;
  info.m_uContents = p->m_uContents;
  info.m_uAmount = p->m_uAmount;
  info.m_uSlot = p->m_uSlot;
  return true;
}

void CourseObjectsService::RemoveCrate(uint32_t kind, uint32_t slot) {
  if (CrateMan* pMan = CrateMan::c_pTheInstance) pMan->RemoveCrate(kind, slot);
}

// Stricter than GetCrate: a crate in use that is gone or dying also counts as absent, and position
// is then left unwritten.
bool CourseObjectsService::GetLiveCratePosition(uint32_t list, uint32_t slot, XVector3& position) {
  const CrateMan* pMan = CrateMan::c_pTheInstance;
  const Crate* p = pMan && list < ICourseObjects::kNumCrateLists ? pMan->GetCrate(list, slot) : nullptr;
  if (!p || !p->IsInUse() || p->IsGone() || p->IsDying()) return false;
  position = p->GetPosition();
  return true;
}

// Reports the first cannon in list order that is ready or charging; bReady tells the two apart.
// The outputs are written only when the result is true.
bool CourseObjectsService::GetWaitingCannon(bool& bReady, float& power, bool& bTapTap) {
  const InteractiveObjMan* pObjects = InteractiveObjMan::c_pTheInstance;
  if (!pObjects) return false;
  for (uint32_t i = 0; i < pObjects->GetObjectCount(); ++i) {
    InteractiveObj* pObject = pObjects->GetObject(i);
    if (!pObject || pObject->GetType() != InteractiveObj::kType_Cannon) continue;
    const InteractiveObjCannon* pCannon = static_cast<const InteractiveObjCannon*>(pObject);
    const uint32_t state = pCannon->GetCannonState();
    if (state != InteractiveObjCannon::kState_Ready && state != InteractiveObjCannon::kState_Charging) continue;
    bReady = state == InteractiveObjCannon::kState_Ready;
    power = pCannon->GetPower();
    bTapTap = pCannon->IsTapTap();
    return true;
  }
  return false;
}

bool CourseObjectsService::IsBallCarried() {
  const InteractiveObjMan* pObjects = InteractiveObjMan::c_pTheInstance;
  if (!pObjects) return false;
  for (uint32_t i = 0; i < pObjects->GetObjectCount(); ++i) {
    InteractiveObj* pObject = pObjects->GetObject(i);
    // The type test must come first, since the cast to the transport class depends on it.
    if (pObject && pObject->GetType() == InteractiveObj::kType_Transport &&
        static_cast<const InteractiveObjTransport*>(pObject)->GetCarState() == InteractiveObjTransport::kState_Carrying)
      return true;
  }
  return false;
}

void CourseObjectsService::RaiseGravestone(uint32_t plob, uint32_t graveType, const XVector3& position) {
  CreaturesService* pPlobs = CreaturesService::Running();
  // The range test guards GetPlob: with 4 creatures, plob 3 is looked up, while plob 4 gives null
  // and goes to the fallback.
  Gravestone* pGrave =
      pPlobs && plob < pPlobs->GetNumPlobs() ? Gravestone::FindChildOf(pPlobs->GetPlob(plob)) : nullptr;
  if (!pGrave) {
    CourseObjectsFallback::RaiseGravestone(plob, graveType, position);
    return;
  }
  // GetGravestonePlob later reads this number back to find the creature, so it must match the
  // owner's index.
  pGrave->SetNumber((int32_t)plob);
  pGrave->SetGraveType(graveType);
  pGrave->CreateGravestone();
  pGrave->SetPosition(position, true);
  // Clears any speed left from earlier use; with the at-rest flag off as well, the stone starts
  // from standstill as a moving body.
  pGrave->SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
  pGrave->SetAtRest(false);
}

void CourseObjectsService::BlastCivilian(CollidableEntity* pCivilian) {
  if (!pCivilian || !pCivilian->GetClass()->IsA(&CivilianPlob::c_class)) return;
  static_cast<CivilianPlob*>(pCivilian)->BlastCivilian(XVector3{0.0f, CivilianPlob::kBallBlastUp, 0.0f}, true);
}

bool CourseObjectsService::IsCourseObjectActive() {
  const InteractiveObjMan* p = InteractiveObjMan::c_pTheInstance;
  return p && p->IsAnObjectActive();
}

void CourseObjectsService::ZapSentryGun(CollidableEntity* pObject, uint32_t collisionClass,
                                        uint32_t strikerAlliedGroup) {
  if (collisionClass != SentryGun::kCollisionClass || !pObject || !pObject->GetClass()->IsA(&SentryGun::c_class))
    return;
  SentryGun* pGun = static_cast<SentryGun*>(pObject);
  // A gun already in the striker's group is left alone, so the group is set only when it changes.
  if (pGun->m_iAlliedGroup != (int32_t)strikerAlliedGroup)
    pGun->SetAlliedGroupIndex((int32_t)strikerAlliedGroup, false);
}

bool CourseObjectsService::GetGravestonePlob(CollidableEntity* pGravestone, uint32_t& plob) {
  CreaturesService* pPlobs = CreaturesService::Running();
  if (!pPlobs || !pGravestone || !pGravestone->GetClass()->IsA(&Gravestone::c_class))
    return CourseObjectsFallback::GetGravestonePlob(pGravestone, plob);
  const int32_t number = static_cast<Gravestone*>(pGravestone)->GetNumber();
  // Only a creature's own: a spectator's gravestone names no creature.
  if (number < 0 || (uint32_t)number >= pPlobs->GetNumPlobs() ||
      Gravestone::FindChildOf(pPlobs->GetPlob((uint32_t)number)) != pGravestone)
    return CourseObjectsFallback::GetGravestonePlob(pGravestone, plob);
  plob = (uint32_t)number;
  return true;
}

void CourseObjectsService::RemoveGravestone(CollidableEntity* pGravestone) {
  if (pGravestone && pGravestone->GetClass()->IsA(&Gravestone::c_class))
    static_cast<Gravestone*>(pGravestone)->RemoveGravestone();
}
