// CourseWeaponNeighboursService: the weapons' neighbours with the course
// hazards' part served by the running hazards manager (HazardsMan): whether
// it exists, the spectators' applause and disappointment, the safety test
// of a simulated shot's end and the magnets' steps during a simulated
// flight; and the interactive objects' steps during a simulated flight,
// served by the running object manager (InteractiveObjMan). Without the
// manager each answers as the unregistered interface does. The sentry gun
// weapon's placement is served by the gun itself (SentryGun). The program's
// composition registers Instance() in
// g_WeaponNeighbours.
#pragma once

#include "hud/HudWeaponNeighboursService.h"

class CourseWeaponNeighboursService : public HudWeaponNeighboursService {
 public:
  // The program's one service.
  static CourseWeaponNeighboursService& Instance();

  bool HasHazardMan() override;
  void TriggerCivilianApplause() override;
  void TriggerCivilianDisappointment() override;
  bool IsSafeHere(const XVector3& point) override;
  // The magnets' steps of a simulated flight.
  void SimulateHazards(uint32_t time) override;
  // The interactive objects' steps of a simulated flight.
  void SimulateInteractiveObjects(uint32_t time) override;
  // A sentry gun of the pool woken, Reset at the logic time, the point and
  // the facing, and joined to the alliance; nothing for any other object.
  void ResetSentryGun(TaskObject* pGun, const XVector3& point, uint32_t facing, uint32_t alliance) override;
};
