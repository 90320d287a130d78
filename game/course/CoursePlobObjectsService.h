// CoursePlobObjectsService: what the creature asks of the course objects,
// with the crates served by the running crate manager (CrateMan): the
// crates of the weapon, utility and health pools it touches, their records
// and their collection. Without a crate manager each answers as the
// unregistered interface does; and the creatures' own gravestones
// (Gravestone, one among each creature's child tasks); and the spectators
// (CivilianPlob) an explosion blasts. The program's composition registers
// Instance() in g_PlobCourseObjects.
#pragma once

#include "creatures/PlobCourseObjectsFallback.h"

class CoursePlobObjectsService final : public PlobCourseObjectsFallback {
 public:
  // The program's one service.
  static CoursePlobObjectsService& Instance();

  bool HasCrateManager() override;
  // The crate of the pool in the slot while it is in use, else null.
  CollidableEntity* GetCrate(uint32_t list, uint32_t slot) override;
  // False for a body that is not one of the manager's crates.
  bool GetCrateInfo(CollidableEntity* pBody, CrateInfo& info) override;
  void RemoveCrate(uint32_t kind, uint32_t slot) override;
  // The creature's gravestone takes its index and the type, is put up and
  // falls from the point; nothing for a creature without one.
  void RaiseGravestone(uint32_t plob, uint32_t graveType, const XVector3& position) override;
  // Nothing for a body that is no spectator.
  void BlastCivilian(CollidableEntity* pCivilian) override;
};
