// AIWeaponNeighboursService: the weapons' neighbours with the computer
// player's and the lessons' part: whether the shot planner is simulating a
// candidate shot (the rounds it runs then lay no path dots), its lucky-shot
// flag, which the held weapon reads for the shot's trail, and whether a
// lesson runs. Everything else is the battle rounds', the course's, the
// HUD's and the backdrop's answer, from whose service it derives. The
// program's composition registers Instance() in g_WeaponNeighbours.
#pragma once

#include "battle/BattleWeaponNeighboursService.h"

class AIWeaponNeighboursService final : public BattleWeaponNeighboursService {
 public:
  static AIWeaponNeighboursService& Instance();

  // ShotMan's simulating flag; false before the planner exists.
  bool IsShotPlannerSimulating() override;
  // ShotMan's lucky-shot flag; false before the planner exists.
  bool IsLuckyShot() override;
  // BaseTutorial::GetInstance.
  bool IsTutorialRunning() override;
};
