// CoursePlobObjectsService: what the creature asks of the course objects,
// with the crates served by the running crate manager (CrateMan): the
// crates of the weapon, utility and health pools it touches, their records
// and their collection. Without a crate manager each answers as the
// unregistered interface does. The creatures' own gravestones are not
// served here yet: RaiseGravestone says so once in the log and puts none
// up. The program's composition registers Instance() in
// g_PlobCourseObjects.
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
  // Logs once that creatures' gravestones are not built; none stands.
  void RaiseGravestone(uint32_t plob, uint32_t graveType, const XVector3& position) override;
};
