// BattleWeaponNeighboursService: the weapons' neighbours with the battle
// rounds' own part served by the rounds' classes: the fire button passed to
// the sheep in play, the super flag the sheep and bunker buster weapons set
// on their round, and whether the termite round can start its tunnels from
// the point where the weapon would fire it. Everything else is the course's
// service (CourseWeaponNeighboursService), from which it derives. The
// program's composition registers Instance() in g_WeaponNeighbours.
#pragma once

#include "course/CourseWeaponNeighboursService.h"

class BattleWeaponNeighboursService : public CourseWeaponNeighboursService {
 public:
  // The program's one service.
  static BattleWeaponNeighboursService& Instance();

  // SheepRound::HandleFireButton; nothing for any other round.
  void PassFireButtonToRound(Round* pRound, bool bDown) override;
  // The sheep's or the bunker buster's super flag; any other round as the
  // course's service does.
  void SetRoundSuperFlag(Round* pRound, bool bSuper) override;
  // TermiteRound::CanFireHere for the termite round; any other round may
  // fire anywhere.
  bool CanRoundFireAt(Round* pRound, const XVector3& point) override;
};
