// What callers of IHazards get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "course/api/IHazards.h"

// Overrides every pure virtual method of IHazards, so it can be instantiated and a fake needs to
// replace only what its test uses. A pure method added to IHazards needs an override here too, or
// the instance no longer compiles. The destructor is not virtual, so a derived fake must be
// destroyed as its own type.
class HazardsFallback : public IHazards {
 public:
  // On false neither count is written, so callers must initialise them or test the result first.
  bool GetCurrentPickups(uint32_t& coins, uint32_t& gifts) override;
  bool GetMagneticForce(const XVector3& point, XVector3& force) override;
  void ProdNearbyCrates(const XVector3& point, float radius) override;
  void ProdNearbyGravestones(const XVector3& point, float radius) override;
  // An override must write no more than max values to pX and return how many it wrote.
  uint32_t GetDropObstacleCrates(bool bAllCrates, float* pX, uint32_t max) override;
  bool HasHazardMan() override;
  bool HaveHazardsChanged() override;
  void TriggerCivilianApplause() override;
  void TriggerCivilianDisappointment() override;
  bool IsSafeHere(const XVector3& point) override;
  void SimulateHazards(uint32_t time) override;
  void SimulateInteractiveObjects(uint32_t time) override;
  void HazardsTurnStarted() override;
  void HazardsTurnEnded() override;
  void ResetHazardHits() override;
  bool AreSkillShotTargetsOpening() override;
  void HideSkillShotTargets() override;
  void UpdateSkillShotTargets() override;
  bool AreAllTargetHazardsDestroyed(bool bSkillShot) override;
  bool AreSkillShotTargetsLeft() override;
  bool IsInteractiveObjectRunning() override;
  void ForwardInputToInteractiveObjects(uint32_t time, uint32_t mask, uint32_t player) override;
  bool HasCrateMan() override;
  bool AddNewCrate(uint32_t kind) override;
  void PlaceCrateDrop(uint32_t drop) override;
  bool AreCratesLeft() override;
  bool AddCrateAt(uint32_t kind, float x, float y) override;
  uint32_t GetLiveCrateCount(uint32_t kind) override;
  bool CanPlobWalkHere(const XVector3& point) override;
  void SortOutPickups() override;
};
