/*
 * Handles the course's share of what creatures ask: interactive objects, sentry guns and
 * gravestones. A body's class is tested before it is cast, and bodies that do not match are passed
 * to the HUD service this class extends. No state is kept between calls.
 */
#include "course/CoursePlobNeighboursService.h"

#include "course/Gravestone.h"
#include "course/InteractiveObjMan.h"
#include "course/SentryGun.h"
#include "creatures/PlobMan.h"

CoursePlobNeighboursService& CoursePlobNeighboursService::Instance() {
  static CoursePlobNeighboursService s_instance;
  return s_instance;
}

bool CoursePlobNeighboursService::IsCourseObjectActive() {
  const InteractiveObjMan* p = InteractiveObjMan::c_pTheInstance;
  return p && p->IsAnObjectActive();
}

void CoursePlobNeighboursService::ZapBattleObject(CollidableEntity* pObject, uint32_t collisionClass,
                                                  uint32_t strikerAlliedGroup) {
  // The collision class is compared first, then the null test, and only then is the body's own
  // class read, so a null body goes to the base service.
  if (collisionClass != SentryGun::kCollisionClass || !pObject || !pObject->GetClass()->IsA(&SentryGun::c_class)) {
    HudPlobNeighboursService::ZapBattleObject(pObject, collisionClass, strikerAlliedGroup);
    return;
  }
  SentryGun* pGun = static_cast<SentryGun*>(pObject);
  // A gun already in the striker's group is left alone, so SetAlliedGroupIndex runs only on a real
  // change of side.
  if (pGun->m_iAlliedGroup != (int32_t)strikerAlliedGroup)
    pGun->SetAlliedGroupIndex((int32_t)strikerAlliedGroup, false);
}

bool CoursePlobNeighboursService::GetGravestonePlob(CollidableEntity* pGravestone, uint32_t& plob) {
  const PlobMan* pPlobs = PlobMan::c_pTheInstance;
  if (!pPlobs || !pGravestone || !pGravestone->GetClass()->IsA(&Gravestone::c_class))
    return HudPlobNeighboursService::GetGravestonePlob(pGravestone, plob);
  // The number alone is not enough: it must be in range, and that creature's child gravestone must
  // be this same object.
  const int32_t number = static_cast<Gravestone*>(pGravestone)->GetNumber();
  // Only a creature's own: a spectator's gravestone names no creature.
  if (number < 0 || (uint32_t)number >= pPlobs->GetNumPlobs() ||
      Gravestone::FindChildOf(pPlobs->GetPlob((uint32_t)number)) != pGravestone)
    return HudPlobNeighboursService::GetGravestonePlob(pGravestone, plob);
  plob = (uint32_t)number;
  return true;
}

void CoursePlobNeighboursService::RemoveGravestone(CollidableEntity* pGravestone) {
  if (pGravestone && pGravestone->GetClass()->IsA(&Gravestone::c_class)) {
    static_cast<Gravestone*>(pGravestone)->RemoveGravestone();
    return;
  }
  HudPlobNeighboursService::RemoveGravestone(pGravestone);
}
