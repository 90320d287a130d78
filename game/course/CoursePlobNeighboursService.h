// CoursePlobNeighboursService: the creatures' neighbours with the course's
// part served by the running interactive object manager (InteractiveObjMan):
// whether an object holds the ball, which keeps the creature from switching
// a golf utility on in flight; and a sentry gun (SentryGun) struck by a
// creature's lightning, which takes the striker's side; the creatures' own
// gravestones (Gravestone) a lightning strike finds. Without the manager
// or the gun it answers as the unregistered interface does; everything else
// is the HUD's service. The
// program's composition registers Instance() in g_PlobNeighbours.
#pragma once

#include "hud/HudPlobNeighboursService.h"

class CoursePlobNeighboursService : public HudPlobNeighboursService {
 public:
  // The program's one service.
  static CoursePlobNeighboursService& Instance();

  bool IsCourseObjectActive() override;
  // Class 512: a gun of another allied group than the striker's takes the
  // striker's group and colour. Other classes and bodies that are not guns
  // go to the HUD's service.
  // A creature's own gravestone that is put up names the creature.
  bool GetGravestonePlob(CollidableEntity* pGravestone, uint32_t& plob) override;
  // Gravestone::RemoveGravestone on a gravestone; nothing on other bodies.
  void RemoveGravestone(CollidableEntity* pGravestone) override;
  void ZapBattleObject(CollidableEntity* pObject, uint32_t collisionClass, uint32_t strikerAlliedGroup) override;
};
