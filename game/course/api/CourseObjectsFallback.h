// What callers of ICourseObjects get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "course/api/ICourseObjects.h"

class CourseObjectsFallback : public ICourseObjects {
 public:
  bool HasCrateManager() override;
  CollidableEntity* GetCrate(uint32_t list, uint32_t slot) override;
  bool GetCrateInfo(CollidableEntity* pBody, CrateInfo& info) override;
  void RemoveCrate(uint32_t kind, uint32_t slot) override;
  bool GetLiveCratePosition(uint32_t list, uint32_t slot, XVector3& position) override;
  bool GetWaitingCannon(bool& bReady, float& power, bool& bTapTap) override;
  bool IsBallCarried() override;
  void RaiseGravestone(uint32_t plob, uint32_t graveType, const XVector3& position) override;
  void BlastCivilian(CollidableEntity* pCivilian) override;
  bool IsCourseObjectActive() override;
  bool GetGravestonePlob(CollidableEntity* pGravestone, uint32_t& plob) override;
  void RemoveGravestone(CollidableEntity* pGravestone) override;
  void ZapSentryGun(CollidableEntity* pObject, uint32_t collisionClass, uint32_t strikerAlliedGroup) override;
};
