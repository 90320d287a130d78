// AIPlobNeighboursService: the creatures' neighbours with the computer
// player's part: the golf aim preview of the shot planner (started by the
// creature, continued by the creature manager's update) and the jet-pack
// path of the A* planner that a computer creature's flight follows.
// Everything else is the battle weapons', the course's, the HUD's and the
// backdrop's answer, from whose service it derives. It also carries the
// running lesson's part: whether one runs, its input mask and the weapon a
// creature switched to by itself. The program's
// composition registers Instance() in g_PlobNeighbours.
#pragma once

#include "battle/BattlePlobNeighboursService.h"

class AIPlobNeighboursService : public BattlePlobNeighboursService {
 public:
  static AIPlobNeighboursService& Instance();

  // The shot planner is always at hand (made on first use): true.
  bool HasShotManager() override;
  // ShotMan::PreviewWeapon.
  void PreviewWeapon(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) override;
  // ShotMan::RedrawPreview.
  void RedrawPreview(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) override;
  // AStarMan's path stack: its size, the centre of its top chunk (the goal
  // point for the goal chunk), and dropping the top chunk.
  uint32_t GetAIPathChunkCount() override;
  XVector3 GetAIPathTopChunkCentre() override;
  void PopAIPathChunk() override;
  // The rope planner's own stack holds commands (AIRopeMan).
  bool IsAIRopePlannerBusy() override;

  // BaseTutorial::GetInstance (Tutorial3 is no lesson of this kind).
  bool IsTutorialRunning() override;
  // BaseTutorial::MaskInput on the running lesson.
  void MaskTutorialInput(GamePad& pad) override;
  // BaseTutorial::AlternateWeaponSelected with the current creature's new
  // weapon or utility.
  void TutorialAlternateWeaponSelected() override;
};
