// WeaponNeighboursService: what the creatures and the teams tell the rounds
// and the weapon manager: the creature manager's current creature with its
// size, team, state, weapon, utility and aim, the first computer creature's
// pending damage, and the team logic's ammunition, turn counts and delays
// for the current creature's team, and the turn logic's main state and
// weapons panel. The shot events, scoring, statistics, explosions,
// hazards, the flag, the water, the shot planner, the battle rounds, the
// cosmetics store and the HUD are not reached from here: for them the
// service answers as the fallback does until their owners land.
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
  // The current creature's kPlobScale times m_fScale, m_uFlags, whether it
  // is invisible and not shown, whether a human controls it and its main
  // mesh; 1, 0, false, false and null without a current creature.
  float GetCurrentPlobScale() override;
  uint32_t GetCurrentPlobFlags() override;
  bool IsCurrentPlobHidden() override;
  bool IsCurrentPlobHuman() override;
  BaseMesh* GetCurrentPlobMesh() override;
  // The manager's creatures in table order: the pending damage of the first
  // one the computer controls.
  bool GetFirstAIPlobPendingDamage(int32_t& damage) override;
  // Whether TeamLogic runs; its GetAmmo, GetNumTurns and GetTurnDelay for
  // the current creature's team (0 without a team logic), and ReduceAmmo.
  bool HasTeamLogic() override;
  uint32_t GetTeamAmmo(uint32_t weapon) override;
  uint32_t GetTeamNumTurns() override;
  uint32_t GetTurnDelay(uint32_t weapon) override;
  void ReduceAmmo(uint32_t weapon) override;
  // TeamLogic::GetNumShotsEndedAsForfeit for the current creature's team;
  // 0 without a team logic.
  uint32_t GetTeamNumShotsEndedAsForfeit() override;
  // TurnLogic's main state and weapons-panel bit; 0 and false without one.
  uint32_t GetTurnMainState() override;
  bool IsWeaponsPanelOpen() override;
};
