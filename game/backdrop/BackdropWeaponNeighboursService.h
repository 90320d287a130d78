// BackdropWeaponNeighboursService: the rounds' and weapons' neighbours with
// the water's splashes served by the water manager; everything else is the
// turns area's service. The program's composition registers Instance() in
// g_WeaponNeighbours.
#pragma once

#include "turns/WeaponNeighboursService.h"

class BackdropWeaponNeighboursService final : public WeaponNeighboursService {
 public:
  static BackdropWeaponNeighboursService& Instance();

  // WaterMan::AddSplash when a water manager exists.
  void AddSplash(const XVector3& point) override;
};
