// CoursePhysicsNeighboursService: what the physics bodies ask of the game
// above them, with the course hazards' magnets served by the running
// hazards manager (HazardsMan::GetCombinedMagneticForceAtPoint). Without a
// hazards manager there is no hazard force; the crates are woken by the
// running crate manager (CrateMan::ProdNearbyCrates), the creatures' own
// gravestones that are up and resting by themselves. Everything else is the turn
// area's answer. The program's composition registers Instance() in
// g_PhysicsNeighbours.
#pragma once

#include "turns/PhysicsNeighboursService.h"

class CoursePhysicsNeighboursService final : public PhysicsNeighboursService {
 public:
  // The program's one service.
  static CoursePhysicsNeighboursService& Instance();

  bool GetHazardMagneticForce(const XVector3& point, XVector3& force) override;
  void ProdNearbyCrates(const XVector3& point, float radius) override;
  // Wakes each creature's gravestone that is up and at rest and whose
  // volume reaches within the radius of the point.
  void ProdNearbyGravestones(const XVector3& point, float radius) override;
};
