// CourseObjectsService: what the creature asks of the course objects,
// with the crates served by the running crate manager (CrateMan): the
// crates of the weapon, utility and health pools it touches, their records
// and their collection. Without a crate manager each answers as the
// unregistered interface does; and the creatures' own gravestones
// (Gravestone, one among each creature's child tasks); and the spectators
// (CivilianPlob) an explosion blasts; whether an interactive object
// (InteractiveObjMan) holds the ball; and what a creature's lightning
// finds: its gravestones and the sentry guns (SentryGun) that take its
// side; for the computer player a live crate's place and the cannon that
// waits for its button. The program's composition registers Instance() in
// g_CourseObjects.
#pragma once

#include "course/api/CourseObjectsFallback.h"

class CourseObjectsService final : public CourseObjectsFallback {
 public:
  // The program's one service.
  static CourseObjectsService& Instance();

  bool HasCrateManager() override;
  // The crate of the pool in the slot while it is in use, else null.
  CollidableEntity* GetCrate(uint32_t list, uint32_t slot) override;
  // False for a body that is not one of the manager's crates.
  bool GetCrateInfo(CollidableEntity* pBody, CrateInfo& info) override;
  void RemoveCrate(uint32_t kind, uint32_t slot) override;
  bool GetLiveCratePosition(uint32_t list, uint32_t slot, XVector3& position) override;
  bool GetWaitingCannon(bool& bReady, float& power, bool& bTapTap) override;
  bool IsBallCarried() override;
  // The creature's gravestone takes its index and the type, is put up and
  // falls from the point; nothing for a creature without one.
  void RaiseGravestone(uint32_t plob, uint32_t graveType, const XVector3& position) override;
  // Nothing for a body that is no spectator.
  void BlastCivilian(CollidableEntity* pCivilian) override;
  // The running interactive object manager (InteractiveObjMan) has an
  // object that holds the ball; false without one.
  bool IsCourseObjectActive() override;
  // A creature's own gravestone that is put up names the creature.
  bool GetGravestonePlob(CollidableEntity* pGravestone, uint32_t& plob) override;
  // Gravestone::RemoveGravestone on a gravestone; nothing on other bodies.
  void RemoveGravestone(CollidableEntity* pGravestone) override;
  // Class 512: a gun (SentryGun) of another allied group than the
  // striker's takes the striker's group and colour. Other classes and
  // bodies that are not guns are left as they are.
  void ZapSentryGun(CollidableEntity* pObject, uint32_t collisionClass, uint32_t strikerAlliedGroup) override;
};
