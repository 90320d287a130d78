// BattleWeaponNeighboursService: the weapons' neighbours with the battle
// rounds' part: whether the termite round can start its tunnels from the
// point where the weapon would fire it. Everything else is the course's,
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
};
