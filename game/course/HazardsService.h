// HazardsService: the hole's hazards' answers to the areas below them
// (IHazards), served by the running hazards manager (HazardsMan): the
// pickups collected in this game and the magnets' pull; by the running
// crate manager (CrateMan): the crates woken near a point; and by the
// creatures' gravestones (Gravestone::ProdNearby). Without a manager there
// are no pickups, no pull and nothing to wake. The crates a dropped crate
// keeps clear of keep the fallback. The program's composition registers
// Instance() in g_Hazards.
#pragma once

#include "data/HazardsFallback.h"

class HazardsService final : public HazardsFallback {
 public:
  // The program's one service.
  static HazardsService& Instance();

  bool GetCurrentPickups(uint32_t& coins, uint32_t& gifts) override;
  bool GetMagneticForce(const XVector3& point, XVector3& force) override;
  void ProdNearbyCrates(const XVector3& point, float radius) override;
  void ProdNearbyGravestones(const XVector3& point, float radius) override;
};
