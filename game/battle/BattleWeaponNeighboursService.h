// BattleWeaponNeighboursService: the weapons' neighbours with the battle
// rounds' part: whether the termite round can start its tunnels from the
// point where the weapon would fire it, and the fire button and the super
// flag the sheep weapons pass to the sheep. Everything else is the course's,
// the HUD's and the backdrop's answer, from whose service it derives. The
// program's composition registers Instance() in g_WeaponNeighbours.
#pragma once

#include "course/CourseWeaponNeighboursService.h"

class BattleWeaponNeighboursService : public CourseWeaponNeighboursService {
 public:
  // The program's one service.
  static BattleWeaponNeighboursService& Instance();

  // TermiteRound::CanFireHere for the termite round; any other round may
  // fire anywhere.
  bool CanRoundFireAt(Round* pRound, const XVector3& point) override;

  // SheepRound::HandleFireButton; nothing for any other round.
  void PassFireButtonToRound(Round* pRound, bool bDown) override;
  // The sheep's super flag; any other round as the course's service does.
  void SetRoundSuperFlag(Round* pRound, bool bSuper) override;
};
