// TurnNeighboursService: the weapon manager's side of ITurnNeighbours, the
// interface the turn logic reaches the areas above and beside it through:
// the club in hand, the weapon manager's turn start and turn reset, whether
// the current creature can fire its selection, whether the weapon has fired,
// and the team's golf modifiers before each turn. It forwards to the
// running weapon manager (WeaponMan::c_pTheInstance); without one it
// answers as an unregistered interface does, and what the weapon manager
// does not serve keeps the interface's fallback until its owner lands.
#pragma once

#include "turns/TurnNeighboursFallback.h"

class TurnNeighboursService final : public TurnNeighboursFallback {
 public:
  // The program's one service.
  static TurnNeighboursService& Instance();

  void SetCurrentClub(uint32_t club, bool bAnnounce) override;
  void WeaponTurnStarted() override;
  void ResetWeaponTurn() override;
  // Whether the current creature can fire its selected weapon.
  bool CurrentPlobCanFire() override;
  bool CurrentPlobCanFireWeapon(uint32_t id) override;
  bool HasWeaponFired() override;
  // The clubs and tunables again, with the modifiers of the creature's team.
  void ApplyTeamModifiers(Plob* pPlob) override;
};
