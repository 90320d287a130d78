// WeaponNeighboursService: what the creature area tells the rounds and the
// weapon manager: the creature manager's current creature with its size,
// team, state, weapon, utility and aim, and the first computer creature's
// pending damage. The turn and team logic, the held weapon, the shot
// events, scoring, statistics, explosions, hazards, the flag, the water,
// the shot planner and the HUD are not reached from here: for them the
// service answers as the fallback does.
#pragma once

#include "golf/WeaponNeighboursFallback.h"

class WeaponNeighboursService : public WeaponNeighboursFallback {
 public:
  static WeaponNeighboursService& Instance();

  // PlobMan's current creature; null without a manager or a current one.
  CollidableEntity* GetCurrentPlob() override;
  // The creature's collision radius; 0 for a body that is no creature.
  float GetPlobCollisionRadius(CollidableEntity* pPlob) override;
  // The current creature's m_uTeam, m_eState, m_uWeapon and m_uUtility (-1
  // for none); 0, 0, -1 and -1 without a current creature.
  uint32_t GetCurrentPlobTeam() override;
  uint32_t GetCurrentPlobState() override;
  int32_t GetCurrentPlobWeapon() override;
  int32_t GetCurrentPlobUtility() override;
  // Sets the current creature's m_fAimAngle; nothing without one.
  void SetCurrentPlobAimAngle(float degrees) override;
  // The manager's creatures in table order: the pending damage of the first
  // one the computer controls.
  bool GetFirstAIPlobPendingDamage(int32_t& damage) override;
};
