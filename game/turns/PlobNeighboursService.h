// PlobNeighboursService: the turns area's side of IPlobNeighbours, the
// interface the creatures reach the teams and the turn logic through. It
// forwards to the running team logic, turn logic and weapon manager (their
// c_pTheInstance); without them it answers as an unregistered interface
// does, and what the turns area does not serve keeps the interface's
// fallback until its owner lands. The program's composition registers
// Instance() in g_PlobNeighbours.
#pragma once

#include "creatures/PlobNeighboursFallback.h"

class PlobNeighboursService : public PlobNeighboursFallback {
 public:
  // The program's one service.
  static PlobNeighboursService& Instance();

  bool IsAITeam(uint32_t team) override;
  bool IsTeamLocal(uint32_t team) override;
  bool GetTurnLogicState(uint32_t& state) override;
  // TeamLogic::GetTeamStrength; 0 without a team logic.
  uint32_t GetTeamStrength(uint32_t team) override;
  // WeaponMan::GetCurrentActiveRound; null without a weapon manager.
  CollidableEntity* GetCurrentActiveRound() override;
  // GameLogic::SetSlowMo; nothing without a game logic.
  void SetSlowMo(bool bOn) override;
  // The team logic's ammunition, surrender and enemy, and the turn logic's
  // damage count; without them, as unregistered.
  void IncreaseAmmo(uint32_t team, uint32_t weapon, int32_t amount) override;
  void AddPlobDamage(int32_t amount, bool bOwn) override;
  void SurrenderTeam(uint32_t team) override;
  Plob* GetAnEnemy(const Plob* pPlob) override;
  // The team logic's winner and the team's allied group, dance index and
  // dead creatures; false without a team logic or a winner.
  bool GetVictoryDance(uint32_t team, uint32_t& dance, uint32_t& deadPlobs, uint32_t& numTeams) override;
  // ExitPointMan::AddExitPoint; the point is dropped without a manager.
  void AddExitPoint(const XVector3& point) override;
};
