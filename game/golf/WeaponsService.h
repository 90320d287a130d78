// WeaponsService: the weapon manager's answers to the areas below it
// (IWeapons), served by the running weapon manager (WeaponMan): the club in
// hand and the trackable id of its golf ball. Without a manager or a ball it
// answers as the fallback does. The program's composition registers
// Instance() in g_Weapons.
#pragma once

#include "camera/WeaponsFallback.h"

class WeaponsService final : public WeaponsFallback {
 public:
  // The program's one service.
  static WeaponsService& Instance();

  uint32_t GetCurrentClub() override;
  int32_t GetGolfBallTrackableId() override;
};
